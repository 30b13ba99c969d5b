/*
 * Paints a one-pixel edge around the list of entries and moves it along when the window is
 * resized.
 */
#include "kit/storage/FilePanelBackground.h"

namespace {

const rgb_color kListEdge = {160, 160, 160, 255};

} // namespace

const rgb_color FilePanelBackground::kColor = {236, 236, 236, 255};

FilePanelBackground::FilePanelBackground(BRect frame)
    : BView(frame, "background", B_FOLLOW_ALL_SIDES, B_WILL_DRAW | B_FRAME_EVENTS)
{
    SetViewColor(kColor);
}

void FilePanelBackground::SetListFrame(BRect frame)
{
    fListFrame = frame;
    Invalidate();
}

void FilePanelBackground::Draw(BRect)
{
    if (!fListFrame.IsValid())
        return;
    rgb_color saved = HighColor();
    SetHighColor(kListEdge);
    // Negative insets enlarge the rectangle: a list spanning 11 to 528 gets its edge at 10 and
    // 529, clear of the list's own drawing.
    StrokeRect(fListFrame.InsetByCopy(-1, -1));
    SetHighColor(saved);
}

void FilePanelBackground::FrameResized(float, float)
{
    // The list follows the window's size; its frame follows the list.
    BView* list = FindView("files");
    if (list != nullptr)
        SetListFrame(list->Frame());
}
