#include "VordaneView.h"

#include "DataWindow.h"
#include "Menu.h"
#include "MenuItem.h"
#include "MessageCodes.h"
#include "UnitScale.h"

#include <cstdio>

namespace {

BPoint CentreOf(BRect bounds)
{
    return BPoint((bounds.left + bounds.right) * 0.5f, (bounds.top + bounds.bottom) * 0.5f);
}

} // namespace

VordaneView::VordaneView(BRect frame, long outlineLimit, long cornersPerPass, long passes)
    : BView(frame, "VordaneView", B_FOLLOW_ALL_SIDES, B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE),
      ImageRecord(outlineLimit, cornersPerPass, passes,
                  CentreOf(BRect(0, 0, frame.Width(), frame.Height())), 25.0),
      zoomLevel(0), gridPixels(40.0), dataWindow(nullptr), miscMenu(nullptr)
{
    origin = CentreOf(Bounds());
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
    SetFontSize(7);
    BFont font;
    GetFont(&font);
    font.SetFace(B_CONDENSED_FACE);
    font.SetSpacing(B_STRING_SPACING);
    SetFont(&font, B_FONT_FACE | B_FONT_SPACING);
}

void VordaneView::MouseDown(BPoint) {}

void VordaneView::KeyDown(const char* bytes, int32 numBytes)
{
    if (numBytes < 1)
        return;
    if (bytes[0] == '=')
        Zoom(UnitScale::kZoomFactor, 1);
    else if (bytes[0] == '-')
        Zoom(1 / UnitScale::kZoomFactor, -1);
}

void VordaneView::Zoom(double factor, int32 step)
{
    ScaleBy(factor);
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
    MoveOrigin(CentreOf(Bounds()));
    Invalidate();
}

void VordaneView::Translate(double d)
{
    MoveImage(d);
    fMovedRe += static_cast<float>(d);
    Invalidate();
    if (Following())
        OfferImage();
}

void VordaneView::Translate_i(double d)
{
    MoveImage_i(d);
    fMovedIm -= static_cast<float>(d);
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
    return dataWindow != nullptr && fDataMessenger.LockTarget();
}

void VordaneView::ReportGrid()
{
    BWindow* window = Window();
    if (window == nullptr || !window->IsActive() || !LockDataWindow())
        return;
    dataWindow->DrawPixels(static_cast<float>(gridPixels));
    dataWindow->DrawGridSize(static_cast<float>(gridPixels / pixelsPerUnit));
    dataWindow->UnlockLooper();
}
