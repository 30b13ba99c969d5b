#include "VordaneWindow.h"

#include "DataWindow.h"
#include "Menu.h"
#include "MenuBar.h"
#include "MenuItem.h"
#include "Message.h"
#include "MessageCodes.h"
#include "TransformCatalogue.h"
#include "VordaneView.h"

namespace {

constexpr double kHalfPi = 1.5707963267;
constexpr double kTwoPi = 6.283185307;

struct TranslateItem {
    const char* label;
    uint32 code;
};

constexpr TranslateItem kTranslateItems[] = {
    {"+Pi/2", kTranslateRealHalfPi},       {"+2Pi", kTranslateRealTwoPi},
    {"-Pi/2", kTranslateRealMinusHalfPi},  {"-2Pi", kTranslateRealMinusTwoPi},
    {"+i*Pi/2", kTranslateImagHalfPi},     {"+i*2Pi", kTranslateImagTwoPi},
    {"-i*Pi/2", kTranslateImagMinusHalfPi}, {"-i*2Pi", kTranslateImagMinusTwoPi},
};

} // namespace

VordaneWindow::VordaneWindow(BRect frame, long outlineLimit, long cornersPerPass, long passes,
                             const char* title)
    : BWindow(frame, title, B_TITLED_WINDOW, 0, B_CURRENT_WORKSPACE)
{
    BMenuBar* menuBar = new BMenuBar(Bounds(), "Menu Bar", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP,
                                     B_ITEMS_IN_ROW, true);

    BMenu* transformMenu = new BMenu("Transform", B_ITEMS_IN_COLUMN);
    for (int32 code : TransformCatalogue::MenuOrder()) {
        const TransformEntry* entry = TransformCatalogue::Find(code);
        transformMenu->AddItem(new BMenuItem(entry->imageLabel, new BMessage(code)));
    }
    menuBar->AddItem(transformMenu);

    BMenu* miscMenu = new BMenu("Misc", B_ITEMS_IN_COLUMN);
    miscMenu->AddItem(new BMenuItem("Zoom level = 0", new BMessage(kZoomLabelCommand)));
    BMenu* translateMenu = new BMenu("Translate Domain", B_ITEMS_IN_COLUMN);
    for (const TranslateItem& item : kTranslateItems)
        translateMenu->AddItem(new BMenuItem(item.label, new BMessage(item.code)));
    miscMenu->AddItem(translateMenu);
    menuBar->AddItem(miscMenu);

    AddChild(menuBar);

    const BRect bounds = Bounds();
    view = new VordaneView(BRect(0, 20, bounds.right, bounds.bottom), outlineLimit,
                           cornersPerPass, passes);
    view->miscMenu = miscMenu;
    AddChild(view);
}

void VordaneWindow::MessageReceived(BMessage* message)
{
    const uint32 code = message->what;
    if (code >= kFirstTransformCode && code <= kLastTransformCode) {
        view->Transform(code);
        return;
    }
    switch (code) {
    case kTranslateRealHalfPi:
        view->Translate(kHalfPi);
        break;
    case kTranslateRealTwoPi:
        view->Translate(kTwoPi);
        break;
    case kTranslateRealMinusHalfPi:
        view->Translate(-kHalfPi);
        break;
    case kTranslateRealMinusTwoPi:
        view->Translate(-kTwoPi);
        break;
    case kTranslateImagHalfPi:
        view->Translate_i(-kHalfPi);
        break;
    case kTranslateImagTwoPi:
        view->Translate_i(-kTwoPi);
        break;
    case kTranslateImagMinusHalfPi:
        view->Translate_i(kHalfPi);
        break;
    case kTranslateImagMinusTwoPi:
        view->Translate_i(kTwoPi);
        break;
    default:
        // The zoom label and everything else carry no action here.
        break;
    }
}

bool VordaneWindow::QuitRequested()
{
    return true;
}

void VordaneWindow::WindowActivated(bool)
{
    view->MakeFocus(true);
    if (!view->LockDataWindow())
        return;
    DataWindow* dataWindow = view->dataWindow;
    dataWindow->DrawGridSize(static_cast<float>(view->gridPixels / view->pixelsPerUnit));
    dataWindow->DrawPixels(static_cast<float>(view->gridPixels));
    dataWindow->UnlockLooper();
}
