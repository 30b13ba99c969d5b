#pragma once

#include "kit/app/Application.h"
#include "kit/interface/GraphicsDefs.h"
#include "kit/interface/Rect.h"

class DataWindow;
class DebugWindow;
class HelpWindow;
class MathWindow;

// The application object. Its constructor builds the colour table and every window that
// exists at start-up (log, domain, constants), wires the domain view to the
// constants window, shows the constants, log and domain windows in that order and logs
// "Vordane started". It forwards log messages to the log window, answers the desktop items of
// the "Misc" menus (their rows in WindowCommands) (showing the constants or log window again, the
// list of keys, the About window) and drops every other message.
class VordaneApplication : public BApplication {
public:
    VordaneApplication();

    void MessageReceived(BMessage* message) override;
    bool QuitRequested() override;
    // Reads and scans the files handed to the application: from the command line, dropped
    // on a window, or chosen in the domain window's Open panel.
    void RefsReceived(BMessage* message) override;

    void InitColours();

    // Entry `index` of the running application's colour table. Outside a VordaneApplication
    // (a view tested on its own) it answers the shared ColourTable's entry.
    static rgb_color TableColour(int32 index);

    MathWindow* mathWindow;
    DebugWindow* debugWindow;
    DataWindow* dataWindow;
    // Made when first asked for.
    HelpWindow* keysWindow = nullptr;
    HelpWindow* aboutWindow = nullptr;
    rgb_color colourTable[256];

private:
    void ShowHelp(HelpWindow** window, HelpWindow* (*make)(BRect screen));
};
