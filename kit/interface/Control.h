#pragma once

#include "kit/app/Invoker.h"
#include "kit/interface/View.h"

#include <string>

enum { B_CONTROL_OFF = 0, B_CONTROL_ON = 1 };

// A view the user works to make something happen: it has a label, a value, and a message it
// sends through its invoker. Until a target is set, the message goes to the control's window.
class BControl : public BView, public BInvoker {
public:
    BControl(BRect frame, const char* name, const char* label, BMessage* message,
             uint32 resizingMode, uint32 flags);
    ~BControl() override;

    virtual void SetLabel(const char* label);
    const char* Label() const { return fLabel.c_str(); }

    virtual void SetValue(int32 value);
    int32 Value() const { return fValue; }

    virtual void SetEnabled(bool enabled);
    bool IsEnabled() const { return fEnabled; }

    // Sends a copy of the message with "when" (the time, in microseconds), "source" (this
    // control) and "be:value" added. A disabled control sends nothing.
    status_t Invoke(BMessage* message = nullptr) override;
    status_t SetTarget(const BHandler* handler, const BLooper* looper = nullptr) override;
    status_t SetTarget(BMessenger messenger) override;

    void AttachedToWindow() override;
    void MakeFocus(bool focus = true) override;

private:
    std::string fLabel;
    int32 fValue;
    bool fEnabled;
    bool fTargetSet;
};
