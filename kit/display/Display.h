#pragma once

#include "kit/app/EventPump.h"
#include "kit/display/DisplayClient.h"
#include "kit/display/DisplayEvent.h"
#include "kit/display/DisplayScale.h"
#include "kit/interface/GraphicsDefs.h"
#include "kit/interface/InterfaceDefs.h"
#include "kit/interface/Point.h"
#include "kit/interface/Rect.h"
#include "kit/support/SupportDefs.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// What a window asks of the display it is shown on.
struct DisplayWindowSpec {
    std::string title;
    // The content area in screen coordinates, inclusive edges.
    BRect frame;
    window_look look = B_TITLED_WINDOW_LOOK;
    window_feel feel = B_NORMAL_WINDOW_FEEL;
    uint32 flags = 0;
    // The window a modal window blocks, or 0. The desktop shows the modal window as a dialog
    // of that window: above it, without minimise or maximise, and with it when it comes back.
    int32 parent = 0;
};

// A window's frame as last presented: premultiplied ARGB, one uint32 per pixel, rows packed.
struct DisplayFrame {
    int32 width = 0;
    int32 height = 0;
    std::vector<uint32_t> pixels;

    rgb_color PixelAt(int32 x, int32 y) const;
};

// The internal contract between BWindow and the places windows are shown: the desktop through
// SDL, or the headless display in memory. One display serves the whole process. It is chosen
// at the first use: SDL when a display can be opened, the headless display otherwise or when
// HeadlessScreen::Use asked for it first.
//
// Every operation is thread-safe and none waits for the main thread, so windows may be made,
// shown and drawn from any thread, also while the main thread waits for something. A backend
// that must be driven from the main thread does that work in Pump, which BApplication::Run
// calls there.
//
// The base class keeps what both backends share: the windows' records and their clients, the
// last frame of every window, the stacking order, the rule that a modal window takes the input
// of the application's other windows, and the delivery of events.
class Display : public EventPump {
public:
    // The display of the process, choosing it on the first call.
    static Display& Current();
    // Makes the process use the display that `make` makes, unless one is chosen already, and
    // answers the display in use; `make` is called only when none is.
    static Display& Choose(const std::function<Display*()>& make);

    // The displays a program may run on offer themselves here as it starts, each from its own
    // library, which makes the linker keep its offer (see CMakeLists.txt): the desktop's
    // display, which Current opens first and only from the main thread (an opener answers
    // nullptr when it cannot), and the headless display, which Current makes otherwise. A
    // program that links neither, as vordane-render, never asks for a display.
    using Opener = Display* (*)();
    static void OfferDesktop(Opener open);
    static void OfferHeadless(Opener make);
    // True once a display has been chosen.
    static bool IsChosen();
    // Waits until the program is idle (IdleMonitor::WaitUntilIdle) and every frame handed to
    // the display has been presented; false when that took longer than `timeout`.
    static bool WaitUntilIdle(bigtime_t timeout);

    ~Display() override;

    virtual const char* Name() const = 0;
    bool IsHeadless() const;
    // The main screen, inclusive edges: (0, 0, 1279, 1023) for 1280 by 1024 pixels.
    virtual BRect ScreenFrame() const = 0;
    // How many of the display's pixels one unit of the program covers. Everything the display
    // takes and reports (frames, positions, the screen) is in its pixels; the windows convert.
    // VORDANE_SCALE chooses it, else the backend from the desktop's settings, else 1.
    DisplayScale Scale() const { return DisplayScale(fScale.load()); }

    // Windows. Ids are positive and never reused. After DestroyWindow returns, the client is
    // not called again.
    int32 CreateWindow(const DisplayWindowSpec& spec, DisplayClient* client);
    void DestroyWindow(int32 window);
    void SetWindowTitle(int32 window, const std::string& title);
    // Moves and resizes the window from the program's side; no event reports it back.
    void SetWindowFrame(int32 window, BRect frame);
    // Hiding a window lets go of its last frame: it is drawn anew when shown again.
    void SetWindowShown(int32 window, bool shown);
    void SetWindowParent(int32 window, int32 parent);
    // Makes the window the active one; a window with B_AVOID_FOCUS is only raised. A window
    // the desktop has minimised comes back first.
    void ActivateWindow(int32 window);
    void DeactivateWindow(int32 window);

    // Hands over a finished frame (premultiplied ARGB, `bytesPerRow` bytes a row). The pixels
    // are copied; the display presents them in its own time.
    void PresentFrame(int32 window, const void* pixels, int32 width, int32 height,
                      int32 bytesPerRow);
    // The last frame handed over for the window; false when there is none (none yet, or none
    // since the window was hidden).
    bool ReadFrame(int32 window, DisplayFrame* frame) const;
    // True when every frame handed over has reached the screen.
    virtual bool FramesPresented() const = 0;

    // Input state now. The pointer is in screen coordinates.
    virtual uint32 Modifiers() const = 0;
    virtual void GetMouse(BPoint* screenWhere, uint32* buttons) const = 0;
    // Waits until the pointer has moved or a button has changed since the state numbered
    // `*seen` (a number this call hands out), or until `timeout` has passed, and puts the
    // number of the state now in `*seen`. A first call with `*seen` 0 only numbers the state
    // now.
    virtual void WaitForMouse(uint64_t* seen, bigtime_t timeout) const = 0;

    // Plain text on the clipboard.
    virtual std::string ClipboardText() = 0;
    virtual void SetClipboardText(const std::string& text) = 0;

    // The visible windows from the bottom of the stack to the top; a window the desktop has
    // minimised is not visible.
    std::vector<int32> VisibleWindows() const;
    bool IsMinimized(int32 window) const;
    BRect WindowFrame(int32 window) const;
    std::string WindowTitle(int32 window) const;
    // The window a modal window blocks (DisplayWindowSpec::parent), or 0.
    int32 WindowParent(int32 window) const;

    // The picture the desktop shows for every window of the program (in its title bar, the
    // task bar and the window switcher), in a frame's layout: the windows there now take it,
    // and every window made later. WindowIcon gives the picture a window carries; false when
    // it has none.
    void SetIcon(const DisplayFrame& icon);
    bool WindowIcon(int32 window, DisplayFrame* icon) const;
    int32 ActiveWindow() const;
    // The topmost visible window that holds the screen point, or 0.
    int32 WindowAt(BPoint screenPoint) const;

protected:
    struct WindowRecord {
        DisplayWindowSpec spec;
        DisplayClient* client = nullptr;
        bool shown = false;
        // Shown by the program but minimised by the desktop.
        bool minimized = false;
        DisplayFrame frame;
        bool hasFrame = false;
        // Raised with every frame handed over; the backend records in presentedSerial the
        // serial of the frame it shows.
        uint64_t frameSerial = 0;
        uint64_t presentedSerial = 0;
        std::shared_ptr<const DisplayFrame> icon;

        // Frees the last frame's pixels; the window has no frame until it hands over another.
        void DropFrame()
        {
            frame = DisplayFrame();
            hasFrame = false;
        }
    };

    explicit Display(bool headless);

    // Backend hooks, called with fMutex not held, after the record has been changed.
    virtual void WindowCreated(int32 window, const DisplayWindowSpec& spec) = 0;
    virtual void WindowDestroyed(int32 window) = 0;
    virtual void WindowChanged(int32 window) = 0;
    virtual void FrameArrived(int32 window) = 0;
    // The program made the window active, or the active window went away (hidden or
    // destroyed); the backend tells the desktop, or picks the next active window itself.
    virtual void ActivationChanged(int32 window, bool active) = 0;

    // Reports an event of a window to its client, and marks the activation changes the event
    // implies. Input to the application's other windows while a modal window is shown is
    // dropped, and a press there activates the modal window instead.
    void Deliver(int32 window, const DisplayEvent& event);
    // Records that the window manager moved or resized a shown window and tells its client.
    void FrameChangedByUser(int32 window, BRect frame);
    // Records the active window as the desktop reports it, telling the old and the new one.
    void SetActive(int32 window);
    // Records that the desktop minimised the window or brought it back.
    void SetMinimized(int32 window, bool minimized);

    // Set before the first window is made: windows keep the pixels they were made with.
    void SetScale(float factor) { fScale.store(DisplayScale(factor).Factor()); }

    bool IsModalBlocked(int32 window) const;
    // The topmost shown modal window, or 0.
    int32 TopModalWindow() const;
    bool Record(int32 window, WindowRecord* copy) const;
    void Raise(int32 window);

    mutable std::mutex fMutex;
    std::map<int32, WindowRecord> fWindows;
    // Bottom to top.
    std::vector<int32> fStack;
    int32 fActive = 0;
    int32 fNextId = 1;
    // What SetIcon gave, for the windows still to be made.
    std::shared_ptr<const DisplayFrame> fIcon;

private:
    // Held while a client is called, so that DestroyWindow can wait for a delivery to finish.
    std::recursive_mutex fDeliveryMutex;
    bool fHeadless;
    std::atomic<float> fScale{1};
};
