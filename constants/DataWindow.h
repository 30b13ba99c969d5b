#pragma once

#include "common/ConstantsLink.h"
#include "common/MessageCodes.h"
#include "common/ReturningWindow.h"
#include "core/TransformEvaluator.h"
#include "kit/app/Messenger.h"

class BStringView;
class DataView;
struct DomainShape;

// The constants window, "Data". It shows and edits the constants a, b, c, d (held by its
// evaluator, `constants`, which the mappings copy under this window's lock), the domain's corner
// read-outs and the grid figures of the active window. It lives until the application ends: closing
// it only hides it, because the domain view, the image views and the mapping drivers keep links to
// it, and "Show Data Window" brings it back.
//
// Other windows call DrawGridSize and DrawPixels from their own threads with this window
// locked (LockLooper); this window's thread never locks another window.
class DataWindow : public ReturningWindow {
public:
    // The corner read-outs start with the corners of `domain`.
    DataWindow(BRect frame, const DomainShape& domain);

    // The evaluator as the constants window offers it: its own, which maps nothing for a
    // code without a map, and such a code logged as " bad code ".
    int TransformZ(Complex* z, Complex* w, Complex* cutTrack, Complex* innerTrack, Complex* branch,
                   Complex* innerBranch, long code) const;

    void DrawConstants();
    // The domain window's link to this window: its read-outs, the watch for entered
    // constants, the domain's formula dialog.
    ConstantsLink DomainLink();

    // Tells the watcher set through the domain's link (ConstantsLink::Watch) with
    // kConstantsEntered; telling is posting, so this window still locks no other.
    void ConstantsEntered();
    void DrawGridSize(float units);
    void DrawPixels(float pixels);

    // The constants the user edits, and the rotation values the last mapping derived.
    TransformEvaluator constants;

    DataView* view;
    BStringView* gridView;
    BStringView* pixelsView;

private:
    BMessenger fConstantsWatcher;
};
