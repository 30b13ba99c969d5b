#pragma once

#include "kit/display/Display.h"

#include <condition_variable>
#include <deque>
#include <unordered_map>

struct SDL_Window;
union SDL_Event;

// The desktop through SDL. SDL is only ever called from the main thread, inside Pump (and in
// Open): calls from other threads record what they want in a queue of commands, update the
// shared records, and wake the pump, which creates, changes and destroys the OS windows,
// copies the newest frames to them and turns SDL's events into DisplayEvents.
//
// Other threads wake the pump through a pipe of the display's own, never through SDL: SDL's
// thread-safe SDL_PushEvent wakes a waiting X11 loop by sending a message to one of the
// program's windows, which the main thread may be destroying at that moment; the message then
// fails with BadWindow (and reads the destroyed window's data). So the pump waits in poll() on
// the X connection and the pipe together.
class SdlDisplay : public Display {
public:
    // Starts SDL's video in the calling (main) thread; nullptr when no display can be opened.
    static SdlDisplay* Open();
    ~SdlDisplay() override;

    const char* Name() const override { return "sdl"; }
    BRect ScreenFrame() const override { return fScreen; }
    bool FramesPresented() const override;
    uint32 Modifiers() const override;
    void GetMouse(BPoint* screenWhere, uint32* buttons) const override;
    void WaitForMouse(uint64_t* seen, bigtime_t timeout) const override;
    std::string ClipboardText() override;
    void SetClipboardText(const std::string& text) override;

    void Pump(bigtime_t maxWait) override;
    void Wake() override;

protected:
    void WindowCreated(int32 window, const DisplayWindowSpec& spec) override;
    void WindowDestroyed(int32 window) override;
    void WindowChanged(int32 window) override;
    void FrameArrived(int32 window) override;
    void ActivationChanged(int32 window, bool active) override;

private:
    enum CommandKind { kCreate, kChange, kDestroy, kRaise };
    struct Command {
        CommandKind kind;
        int32 window;
    };
    // What the main thread has applied to an OS window.
    struct Native {
        SDL_Window* window = nullptr;
        std::string title;
        BRect frame;
        bool shown = false;
        int32 parent = 0;
        // From the moment the desktop maps the window until it first exposes it, the window
        // manager is still placing it and may put it beside its frame; the display puts it
        // back, up to this many times. A move after the window has been seen is the user's.
        int32 placements = 0;
        // The icon given to the OS window.
        std::shared_ptr<const DisplayFrame> icon;
        // SDL answers its own SDL_ShowWindow with a SHOWN event, queued until the next round
        // of events: that one is the program's show, not the desktop mapping the window again.
        bool showPending = false;
    };

    SdlDisplay(BRect screen, int wakeRead, int wakeWrite);

    // Empties the wake pipe; a Wake from here on shows in the pipe again.
    void TakeWakes();
    // Waits until SDL has events, a Wake arrives or waitMs milliseconds pass.
    void WaitForEvents(int waitMs);

    void Queue(CommandKind kind, int32 window);
    void RunCommands();
    void Create(int32 window);
    void Apply(int32 window);
    // Gives the OS window the record's icon when it has not got it yet.
    static void ApplyIcon(Native& native, const WindowRecord& record);
    void Restore(int32 window);
    void HandleFrameEvent(const SDL_Event& event, int32 window, Native& native);
    void HandleFocusGained(int32 window);
    // Hands the focus back to the chosen window once a stray map's focus has waited long
    // enough for the program's own activation.
    void HandFocusBack();
    // Copies each shown window's newest frame to its surface and lets go of the frame: from
    // then on the surface is the only copy the display keeps.
    void PresentFrames();
    // After the desktop lost what a window showed (an expose), or SDL may have made its
    // surface anew (a new size, a show): pushes the surface to the desktop again, or, when SDL
    // has let go of it and no frame is on its way, asks the window to draw itself again.
    void ShowAgain(int32 window, Native& native);
    // Gives up a hidden popup's surface.
    static void ReleaseSurface(Native& native);
    void ServeClipboard();
    // Asks the desktop where the pointer is, unless the events already say so.
    void RefreshMouse();
    // Records the pointer's state, main thread only.
    void SetMouse(BPoint screen, uint32 buttons);
    void Handle(const SDL_Event& event);
    void HandleWindowEvent(const SDL_Event& event);
    void HandleKey(const SDL_Event& event);
    void HandleText(const SDL_Event& event);
    void FlushMotion();
    void SendKey(int32 window, bool down, const char* bytes, int32 numBytes, int32 key,
                 int32 rawChar);
    int32 WindowForSdl(uint32 sdlWindow) const;
    BPoint ScreenToWindow(int32 window, BPoint screenPoint) const;

    BRect fScreen;
    int fWakeRead;
    int fWakeWrite;
    std::atomic<bool> fWakePending{false};
    // The desktop connection's descriptor, or -1 while none is known.
    int fDesktopFd = -1;

    std::mutex fCommandMutex;
    std::deque<Command> fCommands;

    // Main thread only.
    std::unordered_map<int32, Native> fNatives;
    std::unordered_map<uint32, int32> fBySdlId;
    bool fHaveMotion = false;
    int32 fMotionWindow = 0;
    DisplayEvent fMotion;
    int32 fTextKey = 0;
    bool fSwallowText = false;
    std::vector<std::string> fDropped;
    int32 fDropWindow = 0;
    // The window that should have the keys: the one the program activated last, or the one
    // the user chose since. Window managers give the focus to each window they map, also to
    // windows they map again of their own accord; a focus that follows such a map is handed
    // back to this window.
    int32 fChosenActive = 0;
    // The window last mapped that the program had not activated, and when.
    int32 fStrayWindow = 0;
    uint32 fStrayMapTicks = 0;
    // A focus to hand back to the chosen window, and when (SDL ticks).
    static constexpr uint32 kFocusBackDelay = 100;
    uint32 fFocusBackTicks = 0;
    bool fFocusBackPending = false;

    // Input state, written by the main thread. Every change of the pointer's position or
    // buttons raises fMouseSerial and wakes the threads waiting for one.
    mutable std::mutex fInputMutex;
    mutable std::condition_variable fMouseChanged;
    BPoint fMouse;
    uint32 fButtons = 0;
    uint64_t fMouseSerial = 1;
    // The buttons pressed in the program's windows, by their events alone. While one is held
    // the desktop sends the pointer's every move to the window pressed, so the position and
    // the buttons are the events' and the desktop is not asked (under XTEST its answer lags
    // the events).
    uint32 fPressedHere = 0;
    std::atomic<uint32> fModifiers{0};
    mutable std::atomic<bool> fMouseWanted{false};

    std::mutex fClipboardMutex;
    std::condition_variable fClipboardServed;
    std::string fClipboard;
    bool fClipboardToSet = false;
    uint64_t fClipboardRequests = 0;
    uint64_t fClipboardAnswers = 0;
};
