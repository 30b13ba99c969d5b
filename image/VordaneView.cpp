#include "VordaneView.h"

#include "DataWindow.h"
#include "Menu.h"
#include "MenuItem.h"
#include "MessageCodes.h"
#include "PlaneMapping.h"
#include "Polygon.h"

#include <algorithm>
#include <cstdio>

namespace {

long Capacity(long perPass, long passes, long extra, long ceiling)
{
    const long long wanted =
        static_cast<long long>(std::max(perPass, 0L)) * std::max(passes, 1L) + extra;
    return static_cast<long>(std::min<long long>(wanted, ceiling));
}

} // namespace

VordaneView::VordaneView(BRect frame, long outlineLimit, long cornersPerPass, long passes)
    : BView(frame, "VordaneView", B_FOLLOW_ALL_SIDES, B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE),
      outline(nullptr),
      pixelsPerUnit(25.0),
      zoomLevel(0),
      gridPixels(40.0),
      transformCode(0),
      copies(1),
      outlineCount(0),
      iteration(0),
      cornerCount(0),
      imageOutside(false),
      dataWindow(nullptr),
      miscMenu(nullptr),
      fOutlineCapacity(Capacity(outlineLimit, passes, 2, kMaxOutlinePoints)),
      fCornerCapacity(Capacity(cornersPerPass, passes, 1, kMaxOutlinePoints))
{
    const BRect bounds = Bounds();
    origin.Set((bounds.left + bounds.right) * 0.5f, (bounds.top + bounds.bottom) * 0.5f);
    outlinePoints = new BPoint[fOutlineCapacity];
    cornerPoints = new BPoint[fCornerCapacity];
    cornerSamples = new int32[fCornerCapacity]();
    cornerCount = static_cast<int32>(fCornerCapacity);
}

VordaneView::~VordaneView()
{
    delete outline;
    delete[] outlinePoints;
    delete[] cornerPoints;
    delete[] cornerSamples;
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

void VordaneView::MouseDown(BPoint)
{
}

void VordaneView::KeyDown(const char* bytes, int32 numBytes)
{
    if (numBytes < 1)
        return;
    if (bytes[0] == '=')
        Zoom(1.25, 1);
    else if (bytes[0] == '-')
        Zoom(0.8, -1);
}

void VordaneView::Zoom(double factor, int32 step)
{
    pixelsPerUnit *= factor;
    zoomLevel += step;
    ChangeZoomMenu();
    PlaceOutline();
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
    const BRect bounds = Bounds();
    origin.Set((bounds.left + bounds.right) * 0.5f, (bounds.top + bounds.bottom) * 0.5f);
    PlaceOutline();
    Invalidate();
}

void VordaneView::Translate(double d)
{
    const float shift = static_cast<float>(d);
    for (int32 i = 0; i < outlineCount; i++)
        outlinePoints[i].x += shift;
    for (int32 i = 0; i < cornerCount; i++)
        cornerPoints[i].x += shift;
    PlaceOutline();
    Invalidate();
}

void VordaneView::Translate_i(double d)
{
    const float shift = static_cast<float>(d);
    for (int32 i = 0; i < outlineCount; i++)
        outlinePoints[i].y -= shift;
    for (int32 i = 0; i < cornerCount; i++)
        cornerPoints[i].y -= shift;
    PlaceOutline();
    Invalidate();
}

void VordaneView::PlaceOutline()
{
    if (outline == nullptr)
        return;
    BPolygon* placed = new BPolygon();
    for (int32 i = 0; i < outlineCount; i++) {
        const BPoint pixel =
            UnitToPixel(origin, pixelsPerUnit, outlinePoints[i].x, outlinePoints[i].y);
        placed->AddPoints(&pixel, 1);
    }
    delete outline;
    outline = placed;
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
