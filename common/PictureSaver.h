#pragma once

#include "kit/support/SupportDefs.h"

#include <string>

class BFilePanel;
class BMessage;
class BView;
class BWindow;

// "Save Picture…" of a plane window: the save panel, and the writing of the window's plane
// view, at its size, as a PNG, SVG or PDF file when the panel sends B_SAVE_REQUESTED.
//
// The view is drawn by its own Draw, as the window shows it, so the file holds what the
// window shows; only what the view leaves out while it IsPrinting (a status note over the
// plane) is not part of the picture. The ending of the name chooses the format; a name
// without one of ".png", ".svg" or ".pdf" is refused on the panel's note line, naming the
// three, and the name stays in the field as typed. Before a file is replaced the user is
// asked; a folder that cannot be written is refused with an alert. Either way the panel stays
// open with the name as typed, so the user can choose again, and it goes only once the
// picture has been written, whole (see PartFile): a failed write leaves no file behind.
//
// The panel opens in the folder the last picture was saved in, by any window, or else in
// the folder the program was started in (its current folder). Shown again with no picture
// saved since, it stays in the folder the user left it in.
class PictureSaver {
public:
    static constexpr const char* kAlertTitle = "Save Picture";

    // The save panel sends its requests to `window`.
    explicit PictureSaver(BWindow* window);
    ~PictureSaver();

    PictureSaver(const PictureSaver&) = delete;
    PictureSaver& operator=(const PictureSaver&) = delete;

    // Shows the save panel, proposing a name made of the window's title.
    void ShowPanel();
    // Answers the panel's B_SAVE_REQUESTED with a picture of `view`. Call it in the window's
    // thread; it may ask and alert, and returns once the user has answered.
    void Save(const BMessage* request, BView* view);

    // The name proposed for a window of that title: the title without the characters that
    // file names cannot hold on common systems, with ".png".
    static std::string ProposedName(const char* title);
    // What the panel says of a name whose ending names no picture format; empty for a name
    // that does.
    static std::string EndingNote(const std::string& name);

private:
    BWindow* fWindow;
    BFilePanel* fPanel;
    // The last folder saved in when the panel was last shown.
    std::string fFolderSeen;
};
