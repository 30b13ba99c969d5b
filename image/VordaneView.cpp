/*
 * Turns keys, wheel notches, presses and drags into changes of the image record, and tells the
 * constants window the grid figures. Keys and wheel notches come through PlaneBindings to Act,
 * which zooms or asks for the keys help. Drags and the translate calls all end in MoveBy, which
 * shifts the record, adds up the move for later mappings and, while following, offers the moved
 * image on. Zooming changes the record's scale and the level in the menu, and is not offered on.
 */
#include "image/VordaneView.h"

#include "common/KitGeometry.h"
#include "common/MessageCodes.h"
#include "common/PlaneBindings.h"
#include "constants/DataWindow.h"
#include "core/UnitScale.h"
#include "kit/interface/Menu.h"
#include "kit/interface/MenuItem.h"

#include "kit/app/Application.h"
#include "kit/app/Message.h"
#include "kit/interface/Window.h"

#include <cstdio>

namespace {

BPoint CentreOf(BRect bounds)
{
    return BPoint((bounds.left + bounds.right) * 0.5f, (bounds.top + bounds.bottom) * 0.5f);
}

} // namespace

// The origin is worked out in the view's own coordinates, so the frame's position is dropped: a
// frame of (10, 20, 210, 120) gives bounds of 200 by 100 and puts 0 at (100, 50).
VordaneView::VordaneView(BRect frame, long outlineLimit, long cornersPerPass, long passes)
    : VordaneView(frame, std::make_unique<ImageRecord>(
                             outlineLimit, cornersPerPass, passes,
                             FromKit(StartOrigin(BRect(0, 0, frame.Width(), frame.Height()))),
                             UnitScale::kStartScale))
{
}

VordaneView::VordaneView(BRect frame, std::unique_ptr<ImageRecord> image)
    : BView(frame, "VordaneView", B_FOLLOW_ALL_SIDES, B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE),
      zoomLevel(0), gridPixels(40.0), dataWindow(nullptr), miscMenu(nullptr),
      fImage(std::move(image))
{
}

BPoint VordaneView::StartOrigin(BRect bounds)
{
    return CentreOf(bounds);
}

void VordaneView::TakeImage(std::unique_ptr<ImageRecord> image)
{
    // The old record is deleted here, so a reference taken earlier from Image() must not be used
    // afterwards. Neither the zoom level nor the screen is touched.
    fImage = std::move(image);
}

VordaneView::~VordaneView()
{
    // Its source stops offering to it; the windows mapped from it hear that it has gone
    // (fFollowers tells them as it goes).
    if (fSource)
        fSource->FollowerClosed();
}

void VordaneView::AttachedToWindow()
{
    BView::AttachedToWindow();
    SetFont(be_plain_font, B_FONT_ALL);
    // Comes after SetFont with B_FONT_ALL, which would put the plain font's own size back. Below,
    // the font is read back so that just its face and spacing change.
    SetFontSize(7);
    BFont font;
    GetFont(&font);
    font.SetFace(B_CONDENSED_FACE);
    font.SetSpacing(B_STRING_SPACING);
    SetFont(&font, B_FONT_FACE | B_FONT_SPACING);
}

void VordaneView::KeyDown(const char* bytes, int32 numBytes)
{
    if (const PlaneBinding* binding =
            PlaneBindings::ForKeyDown(kImageWindow, this, bytes, numBytes))
        Act(*binding);
}

void VordaneView::MessageReceived(BMessage* message)
{
    if (!PlaneBindings::TakeWheel(kImageWindow, message, &fWheelRest,
                                  [this](const PlaneBinding& binding) { Act(binding); }))
        BView::MessageReceived(message);
}

void VordaneView::Act(const PlaneBinding& binding)
{
    switch (binding.action) {
    case PlaneAction::kZoomIn:
        Zoom(UnitScale::kZoomFactor, 1);
        break;
    case PlaneAction::kZoomOut:
        Zoom(1 / UnitScale::kZoomFactor, -1);
        break;
    case PlaneAction::kShowKeys:
        be_app->PostMessage(kKeysHelpCommand);
        break;
    // A pan starts from a press in MouseDown, so it has nothing to do here; the other two have no
    // effect on an image.
    case PlaneAction::kNudge:
    case PlaneAction::kEditDomain:
    case PlaneAction::kPan:
        break;
    }
}

void VordaneView::MouseDown(BPoint where)
{
    const PlaneBinding* binding = PlaneBindings::ForPress(kImageWindow, this);
    // Set anew at each press, so a press that is not bound to panning also ends a drag whose
    // release never arrived.
    fPanning = binding != nullptr && binding->action == PlaneAction::kPan;
    fPanFrom = where;
}

void VordaneView::MouseMoved(BPoint where, uint32, const BMessage*)
{
    if (fPanning)
        PanTo(where);
}

void VordaneView::MouseUp(BPoint where)
{
    if (!fPanning)
        return;
    // The release may lie further on than the last reported move; this adds the remaining
    // distance.
    PanTo(where);
    fPanning = false;
}

void VordaneView::PanTo(BPoint where)
{
    const double dx = where.x - fPanFrom.x;
    const double dy = where.y - fPanFrom.y;
    if (dx == 0 && dy == 0)
        return;
    // Steps are measured from the last position, not from the press, or the earlier part of the
    // drag would be added again. At 40 pixels per unit, going 20 right and 10 down moves the image
    // by 0.5 and 0.25 units.
    fPanFrom = where;
    MoveBy(dx / fImage->pixelsPerUnit, dy / fImage->pixelsPerUnit);
}

void VordaneView::Zoom(double factor, int32 step)
{
    fImage->ScaleBy(factor);
    // `factor` and `step` must match, as in Act, or the level shown drifts away from the real
    // scale.
    zoomLevel += step;
    ChangeZoomMenu();
    Invalidate();
}

void VordaneView::ChangeZoomMenu()
{
    if (miscMenu == nullptr)
        return;
    BMenuItem* item = miscMenu->FindItem(kZoomLabelCommand);
    if (item == nullptr)
        return;
    char label[64];
    std::snprintf(label, sizeof(label), "Zoom level = %ld", static_cast<long>(zoomLevel));
    item->SetLabel(label);
}

void VordaneView::FrameResized(float, float)
{
    fImage->MoveOrigin(FromKit(CentreOf(Bounds())));
    Invalidate();
}

void VordaneView::Translate(double d)
{
    MoveBy(d, 0);
}

void VordaneView::Translate_i(double d)
{
    MoveBy(0, d);
}

void VordaneView::MoveBy(double re, double down)
{
    if (re != 0) {
        fImage->MoveImage(re);
        fMovedRe += static_cast<float>(re);
    }
    // `down` grows towards the bottom of the screen while the imaginary axis points up, hence the
    // minus: Translate_i(0.5) leaves fMovedIm at -0.5.
    if (down != 0) {
        fImage->MoveImage_i(down);
        fMovedIm -= static_cast<float>(down);
    }
    Invalidate();
    if (Following())
        OfferImage();
}

void VordaneView::SetDataWindow(DataWindow* window)
{
    dataWindow = window;
    fDataMessenger = BMessenger(window);
}

bool VordaneView::LockDataWindow() const
{
    // The messenger is asked before anyone follows the raw pointer, which may outlive its window.
    // After true, the caller must unlock.
    return dataWindow != nullptr && fDataMessenger.LockTarget();
}

void VordaneView::ReportGrid()
{
    BWindow* window = Window();
    // Called at the end of each Draw; an inactive window stays silent so that it does not replace
    // the active one's figures. A spacing of 40 pixels at 80 pixels per unit is reported as 0.5.
    if (window == nullptr || !window->IsActive() || !LockDataWindow())
        return;
    dataWindow->DrawPixels(static_cast<float>(gridPixels));
    dataWindow->DrawGridSize(static_cast<float>(gridPixels / fImage->pixelsPerUnit));
    dataWindow->UnlockLooper();
}
