#pragma once

#include "kit/app/TypeConstants.h"
#include "kit/interface/View.h"
#include "kit/storage/DirectoryListing.h"

#include <string>

// The list of a file panel: the entries of one folder, folders first, one row each, with
// the selection that clicks, Ctrl-clicks and Shift-clicks make. A double click or Enter asks
// the panel to open; Backspace asks it to go to the parent folder. A scroll bar at the right
// edge, the mouse wheel and the keys scroll a folder longer than the view. Typing selects the
// first entry whose name starts with what was typed, regardless of case; a pause of
// kTypeAheadPause, a click or another key starts the typing afresh.
class FileListView : public BView {
public:
    enum : uint32 {
        kSelectionChanged = FourCharCode("flSe"),
        kOpenRequested = FourCharCode("flOp"),
        kParentRequested = FourCharCode("flPa"),
        // "/" or "~" typed to the list begins a path: the panel's path field takes it, under
        // "text".
        kPathTyped = FourCharCode("flPt"),
    };

    static constexpr bigtime_t kTypeAheadPause = 1000000;

    FileListView(BRect frame, const char* name);

    DirectoryListing& Listing() { return fListing; }
    const DirectoryListing& Listing() const { return fListing; }
    // Shows the listing after it was loaded or changed, from the top.
    void ListingChanged();
    // Entries that the panel would not open are drawn dimmed.
    void SetFilesEnabled(bool enabled);

    // The row of an entry in view coordinates, for the headless driver's helpers.
    BRect RowFrame(int32 index) const;
    int32 IndexAt(BPoint where) const;
    void ScrollToIndex(int32 index);

    void Draw(BRect updateRect) override;
    void MouseDown(BPoint where) override;
    void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
    void MouseUp(BPoint where) override;
    void KeyDown(const char* bytes, int32 numBytes) override;
    void MessageReceived(BMessage* message) override;
    void MakeFocus(bool focus = true) override;
    void FrameResized(float newWidth, float newHeight) override;

private:
    float RowHeight() const;
    float ContentHeight() const;
    float MaxScroll() const;
    void SetScroll(float y);
    BRect ScrollBarFrame() const;
    BRect ThumbFrame() const;
    void DrawRow(int32 index, BRect frame);
    void Notify(uint32 what);
    // Adds typed text to what was typed just before, and selects the entry it begins.
    void TypeAhead(const char* bytes, int32 numBytes);

    DirectoryListing fListing;
    float fScroll;
    bool fFilesEnabled;
    // Dragging the scroll bar's thumb: the pointer's offset into it.
    bool fDraggingThumb;
    float fThumbGrab;
    // The entry the last click was on, in the listing as it is now; -1 after the listing
    // changed. A double click counts only on the entry its first click was on.
    int32 fLastClicked;
    // What has been typed so far, and when it was last typed to.
    std::string fTyped;
    bigtime_t fLastTyped = 0;
};
