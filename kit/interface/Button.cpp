/*
 * Implements a push button whose clicks and keys end in BControl's Invoke. A mouse press sets
 * fTracking, which lasts until release, while fPressed follows whether the pointer is over the
 * button and decides how Draw paints it. Which button is the default is kept by the window;
 * fWantsDefault stands in for it while the button has no window and is applied on attachment.
 */
#include "kit/interface/Button.h"

#include "kit/interface/Window.h"

#include <cmath>

namespace {

const rgb_color kFaceColor = {236, 236, 236, 255};
const rgb_color kPressedColor = {196, 204, 218, 255};
const rgb_color kBorderColor = {150, 150, 150, 255};
const rgb_color kDefaultBorderColor = {48, 48, 48, 255};
const rgb_color kFocusColor = {70, 120, 210, 255};
const rgb_color kLabelColor = {0, 0, 0, 255};
const rgb_color kDisabledLabelColor = {150, 150, 150, 255};

// Room around the label for the borders and a comfortable click target.
const float kHorizontalPadding = 12;
const float kVerticalPadding = 6;

} // namespace

BButton::BButton(BRect frame, const char* name, const char* label, BMessage* message,
                 uint32 resizingMode, uint32 flags)
    : BControl(frame, name, label, message, resizingMode, flags), fWantsDefault(false),
      fTracking(false), fPressed(false)
{
}

BButton::~BButton() = default;

void BButton::MakeDefault(bool flag)
{
    fWantsDefault = flag;
    BWindow* window = Window();
    if (window == nullptr)
        return;
    BView* current = window->DefaultButton();
    if (flag) {
        if (current == this)
            return;
        // The window is told before either button is invalidated, because Draw asks it through
        // IsDefault which border to paint.
        window->SetDefaultButton(this);
        // The button that was the default loses its heavier border.
        if (current != nullptr)
            current->Invalidate();
    } else if (current == this) {
        window->SetDefaultButton(nullptr);
    }
    Invalidate();
}

bool BButton::IsDefault() const
{
    BWindow* window = Window();
    return window != nullptr ? window->DefaultButton() == this : fWantsDefault;
}

void BButton::GetPreferredSize(float* width, float* height)
{
    font_height fontHeight;
    GetFontHeight(&fontHeight);
    // Either pointer may be null when the caller wants just one dimension.
    if (width != nullptr)
        *width = std::ceil(StringWidth(Label()) + 2 * kHorizontalPadding);
    if (height != nullptr)
        *height = std::ceil(fontHeight.ascent + fontHeight.descent + 2 * kVerticalPadding);
}

void BButton::ResizeToPreferred()
{
    float width, height;
    GetPreferredSize(&width, &height);
    ResizeTo(width, height);
}

void BButton::AttachedToWindow()
{
    BControl::AttachedToWindow();
    if (fWantsDefault)
        MakeDefault(true);
}

void BButton::DetachedFromWindow()
{
    // The window must not keep a default button that has left it.
    BWindow* window = Window();
    if (window != nullptr && window->DefaultButton() == this) {
        window->SetDefaultButton(nullptr);
        // Remembers the role, so the button claims it again when it is next attached to a window.
        fWantsDefault = true;
    }
    fTracking = false;
    fPressed = false;
    BControl::DetachedFromWindow();
}

void BButton::Draw(BRect)
{
    BRect bounds = Bounds();
    rgb_color savedHigh = HighColor();

    SetHighColor(fPressed ? kPressedColor : kFaceColor);
    FillRect(bounds);
    bool isDefault = IsDefault();
    SetHighColor(isDefault ? kDefaultBorderColor : kBorderColor);
    StrokeRect(bounds);
    // Borders nest inwards: a default button strokes two rings and moves the focus ring to the
    // third, while an ordinary one has its focus ring on the second. IsValid guards buttons too
    // small to hold them.
    BRect inner = bounds.InsetByCopy(1, 1);
    if (isDefault && inner.IsValid()) {
        StrokeRect(inner);
        inner.InsetBy(1, 1);
    }
    if (IsFocus() && IsEnabled() && inner.IsValid()) {
        SetHighColor(kFocusColor);
        StrokeRect(inner);
    }

    font_height fontHeight;
    GetFontHeight(&fontHeight);
    float width = StringWidth(Label());
    // Width is one less than the pixels covered: for bounds 0 to 99 and a label 40 wide, x is (99
    // + 1 - 40) / 2 = 30.
    float x = std::floor(bounds.left + (bounds.Width() + 1 - width) / 2);
    float baseline =
        std::floor(bounds.top + (bounds.Height() + 1 - fontHeight.ascent - fontHeight.descent) / 2 +
                   fontHeight.ascent + 0.5f);
    // A pressed button's label sinks by a pixel, as a key does.
    if (fPressed) {
        x += 1;
        baseline += 1;
    }
    SetHighColor(IsEnabled() ? kLabelColor : kDisabledLabelColor);
    DrawString(Label(), BPoint(x, baseline));
    SetHighColor(savedHigh);
}

void BButton::SetPressed(bool pressed)
{
    // Mouse moves call this repeatedly, so an unchanged state must not cause a redraw.
    if (pressed == fPressed)
        return;
    fPressed = pressed;
    Invalidate();
}

void BButton::MouseDown(BPoint where)
{
    if (!IsEnabled())
        return;
    fTracking = true;
    SetPressed(Bounds().Contains(where));
}

void BButton::MouseMoved(BPoint where, uint32, const BMessage*)
{
    // Dragging off the button lifts it and dragging back presses it again, as long as the press
    // lasts.
    if (fTracking)
        SetPressed(Bounds().Contains(where));
}

void BButton::MouseUp(BPoint where)
{
    if (!fTracking)
        return;
    // The press is over before Invoke runs. If the button was disabled meanwhile, BControl's
    // Invoke refuses with B_NOT_ALLOWED.
    fTracking = false;
    SetPressed(false);
    // Releasing away from the button is how a user takes a press back.
    if (Bounds().Contains(where))
        Invoke();
}

void BButton::KeyDown(const char* bytes, int32 numBytes)
{
    if (numBytes == 1 && (bytes[0] == B_ENTER || bytes[0] == B_SPACE)) {
        // A disabled button still swallows Enter and Space instead of passing them on.
        if (IsEnabled())
            Invoke();
        return;
    }
    BControl::KeyDown(bytes, numBytes);
}

void BButton::WindowActivated(bool active)
{
    // Losing activation cancels the press, so a release that arrives later finds fTracking false
    // and invokes nothing.
    if (!active && fTracking) {
        fTracking = false;
        SetPressed(false);
    }
    BControl::WindowActivated(active);
}
