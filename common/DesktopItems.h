#pragma once

class BMenu;

// The items at the end of both plane windows' "Misc" menus that the application answers,
// whichever window they are chosen in: "Show Data Window", "Show Debug Window",
// "Keys and Mouse…" (also F1) and "About Vordane".
class DesktopItems {
public:
    // Adds them to `misc`, aimed at the running application.
    static void AddTo(BMenu* misc);
};
