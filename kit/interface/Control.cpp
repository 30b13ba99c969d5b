#include "kit/interface/Control.h"

#include "kit/app/Message.h"
#include "kit/app/OS.h"
#include "kit/interface/Window.h"

BControl::BControl(BRect frame, const char* name, const char* label, BMessage* message,
                   uint32 resizingMode, uint32 flags)
    : BView(frame, name, resizingMode, flags), BInvoker(message, nullptr),
      fLabel(label != nullptr ? label : ""), fValue(B_CONTROL_OFF), fEnabled(true),
      fTargetSet(false)
{
}

BControl::~BControl() = default;

void BControl::SetLabel(const char* label)
{
    std::string newLabel = label != nullptr ? label : "";
    if (newLabel == fLabel)
        return;
    fLabel = std::move(newLabel);
    Invalidate();
}

void BControl::SetValue(int32 value)
{
    if (value == fValue)
        return;
    fValue = value;
    Invalidate();
}

void BControl::SetEnabled(bool enabled)
{
    if (enabled == fEnabled)
        return;
    fEnabled = enabled;
    if (!fEnabled && IsFocus())
        MakeFocus(false);
    Invalidate();
}

status_t BControl::SetTarget(const BHandler* handler, const BLooper* looper)
{
    fTargetSet = true;
    return BInvoker::SetTarget(handler, looper);
}

status_t BControl::SetTarget(BMessenger messenger)
{
    fTargetSet = true;
    return BInvoker::SetTarget(messenger);
}

void BControl::AttachedToWindow()
{
    BView::AttachedToWindow();
    // The window is the target only until the application names another one, and only for
    // the window the control is in now.
    if (!fTargetSet)
        BInvoker::SetTarget(Window());
}

void BControl::MakeFocus(bool focus)
{
    // Also called after the window has moved the focus elsewhere, to say so: redraw then too.
    BView::MakeFocus(focus);
    Invalidate();
}

status_t BControl::Invoke(BMessage* message)
{
    if (!fEnabled)
        return B_NOT_ALLOWED;
    if (message == nullptr)
        message = Message();
    if (message == nullptr)
        return B_BAD_VALUE;
    BMessage copy(*message);
    copy.AddInt64("when", system_time());
    copy.AddPointer("source", this);
    copy.AddInt32("be:value", fValue);
    return BInvoker::Invoke(&copy);
}
