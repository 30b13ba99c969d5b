#pragma once

#include "kit/display/Display.h"

#include <chrono>
#include <condition_variable>

// The display in memory: windows have frames, a stacking order, an active window and the
// frames they presented, and nothing is shown. Input comes from the Inject calls, which act as
// the desktop does for real input: the pointer's window gets the press (and becomes active and
// raised), the window that took a press keeps the mouse until every button is up, keys go to
// the active window. Events are delivered in the injecting thread, so they arrive whether or
// not an application loop pumps.
class HeadlessDisplay : public Display {
public:
    HeadlessDisplay(int32 screenWidth, int32 screenHeight);
    ~HeadlessDisplay() override;

    const char* Name() const override { return "headless"; }
    BRect ScreenFrame() const override;
    void SetScreenSize(int32 screenWidth, int32 screenHeight);
    // The display's scale (VORDANE_SCALE, else 1 as made); set it before any window is made.
    using Display::SetScale;

    bool FramesPresented() const override { return true; }
    uint32 Modifiers() const override;
    void GetMouse(BPoint* screenWhere, uint32* buttons) const override;
    void WaitForMouse(uint64_t* seen, bigtime_t timeout) const override;
    std::string ClipboardText() override;
    void SetClipboardText(const std::string& text) override;

    void Pump(bigtime_t maxWait) override;
    void Wake() override;

    // `buttons` is the set held after the event: a press adds to it, a release takes away.
    void InjectMouse(DisplayEvent::Kind kind, BPoint screenWhere, uint32 buttons, float wheelX = 0,
                     float wheelY = 0);
    void InjectKey(bool down, const char* bytes, int32 numBytes, int32 key, int32 rawChar);
    void SetModifiers(uint32 modifiers);
    // What the user does to a window's frame on the desktop. A window's flags may forbid a
    // change of size or place; that part of the change is then not made.
    // Activating a window that a modal window blocks activates the modal window instead.
    void InjectActivate(int32 window);
    // The desktop's minimise button (none for B_NOT_MINIMIZABLE): the window leaves the
    // screen until it is activated.
    void InjectMinimize(int32 window);
    void InjectFrame(int32 window, BRect frame);
    void InjectClose(int32 window);
    void InjectDrop(int32 window, const std::vector<std::string>& paths);

protected:
    void WindowCreated(int32, const DisplayWindowSpec&) override {}
    void WindowDestroyed(int32) override {}
    void WindowChanged(int32) override {}
    void FrameArrived(int32) override {}
    void ActivationChanged(int32 window, bool active) override;

private:
    BPoint ToWindow(int32 window, BPoint screenWhere) const;
    int32 CountClicks(int32 window, BPoint screenWhere);

    // Serialises injected input, so events reach the windows in the order they were made.
    std::mutex fInjectMutex;

    mutable std::mutex fStateMutex;
    BRect fScreen;
    BPoint fMouse;
    uint32 fButtons = 0;
    // Raised with every change of fMouse or fButtons, which wakes the waiters.
    uint64_t fMouseSerial = 1;
    mutable std::condition_variable fMouseChanged;
    std::atomic<uint32> fModifiers{0};
    int32 fCapture = 0;
    int32 fHover = 0;
    std::string fClipboard;

    int32 fClickWindow = 0;
    int32 fClickCount = 0;
    BPoint fClickWhere;
    std::chrono::steady_clock::time_point fClickTime;

    std::mutex fPumpMutex;
    std::condition_variable fPumpWake;
    bool fWoken = false;
};
