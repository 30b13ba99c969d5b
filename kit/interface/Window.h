#pragma once

#include "kit/app/Looper.h"
#include "kit/interface/InterfaceDefs.h"
#include "kit/interface/Point.h"
#include "kit/interface/Rect.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

class BMessage;
class BView;
class WindowPort;

// A window: a looper whose thread starts at the first Show and runs every hook of its views,
// with the window locked. The frame is the content area in screen coordinates, without the
// title bar and border the desktop adds. Windows may be constructed and shown from any
// thread.
//
// Input arrives as messages: B_MOUSE_DOWN, B_MOUSE_UP and B_MOUSE_MOVED ("where" in window
// coordinates, turned into the view's own when the message reaches a view; "screen_where",
// "buttons", "modifiers", "clicks") go to the deepest view under the pointer, or to the view
// that took the press while a button is held; B_MOUSE_WHEEL_CHANGED goes to MessageReceived
// of the view under the pointer; B_KEY_DOWN ("bytes", "key", "modifiers", "raw_char") goes to
// the focus view, or to the window's shortcuts when Command is held; B_WINDOW_ACTIVATED
// ("active"), B_WINDOW_MOVED ("where") and B_WINDOW_RESIZED ("width", "height") are handled
// by the window itself. The close box posts B_QUIT_REQUESTED; with B_QUIT_ON_WINDOW_CLOSE a
// window that agrees to quit asks the application to quit too.
class BWindow : public BLooper {
public:
    BWindow(BRect frame, const char* title, window_type type, uint32 flags,
            uint32 workspace = B_CURRENT_WORKSPACE);
    BWindow(BRect frame, const char* title, window_look look, window_feel feel, uint32 flags,
            uint32 workspace = B_CURRENT_WORKSPACE);
    virtual ~BWindow();

    // Closes the window, ends its thread and deletes it. Call it with the window locked; from
    // another thread it waits for the window's thread to finish.
    void Quit() override;
    bool QuitRequested() override;
    void DispatchMessage(BMessage* message, BHandler* target) override;
    void MessageReceived(BMessage* message) override;

    // Hooks.
    virtual void WindowActivated(bool active);
    virtual void FrameMoved(BPoint newPosition);
    virtual void FrameResized(float newWidth, float newHeight);

    // The first Show starts the window's thread. Hide and Show nest: after n Hides it takes n
    // Shows to show the window again.
    virtual void Show();
    virtual void Hide();
    bool IsHidden() const;

    void AddChild(BView* child, BView* before = nullptr);
    bool RemoveChild(BView* child);
    int32 CountChildren() const;
    BView* ChildAt(int32 index) const;
    // The first view of the window, depth first, with that name.
    BView* FindView(const char* name) const;
    // The deepest visible view under a point in window coordinates.
    BView* FindView(BPoint point) const;
    BView* CurrentFocus() const;

    // Bounds are the content in window coordinates, with (0, 0) at its left top corner.
    BRect Bounds() const;
    BRect Frame() const;
    void MoveTo(BPoint where);
    void MoveTo(float x, float y);
    void MoveBy(float dx, float dy);
    void ResizeTo(float width, float height);
    void ResizeBy(float dx, float dy);

    const char* Title() const;
    void SetTitle(const char* title);

    window_type Type() const;
    window_look Look() const;
    window_feel Feel() const;
    uint32 Flags() const;
    uint32 Workspaces() const;

    bool IsActive() const;
    // Makes the window the active one (the one that takes the keys), or gives that up.
    void Activate(bool active = true);

    void ConvertToScreen(BPoint* point) const;
    BPoint ConvertToScreen(BPoint point) const;
    void ConvertFromScreen(BPoint* point) const;
    BPoint ConvertFromScreen(BPoint point) const;
    void ConvertToScreen(BRect* rect) const;
    BRect ConvertToScreen(BRect rect) const;
    void ConvertFromScreen(BRect* rect) const;
    BRect ConvertFromScreen(BRect rect) const;

    // Draws every pending invalid area now and presents the result. A window thread that
    // waits for something (an alert, say) calls it in a loop to keep the window drawn.
    void UpdateIfNeeded();
    // Presents what has been drawn so far.
    void Flush() const;
    void Sync() const;

    // Key shortcuts: Command (Ctrl) with `key`, plus exactly the other modifiers given
    // (B_SHIFT_KEY, B_OPTION_KEY), posts a copy of `message` to `target` (the window when
    // null). Letters match either case. The window owns the message. Command-Q posts
    // B_QUIT_REQUESTED to the application unless a shortcut replaces it, and Command-X, -C,
    // -V, -A and -Z send B_CUT, B_COPY, B_PASTE, B_SELECT_ALL and B_UNDO to the focus view.
    void AddShortcut(uint32 key, uint32 modifiers, BMessage* message, BHandler* target = nullptr);
    void RemoveShortcut(uint32 key, uint32 modifiers);
    bool HasShortcut(uint32 key, uint32 modifiers);

    // The view that takes B_ENTER when the focus view is another one. A button sets itself
    // here when it is made the default.
    void SetDefaultButton(BView* button);
    BView* DefaultButton() const;

    // How often views with B_PULSE_NEEDED get Pulse; 0 stops it. 500 000 µs by default.
    void SetPulseRate(bigtime_t rate);
    bigtime_t PulseRate() const;

    // Kit-internal: while set, every press and key of the window goes to `filter` first,
    // which returns true for what it took. A menu bar sets it while its menus are open, so
    // that a click elsewhere in the window closes them and the keys move through them.
    void SetInputFilter(std::function<bool(BMessage*)> filter);

protected:
    // Presents what the message drew.
    void AfterDispatch() override;

private:
    friend class BView;
    friend class WindowPort;

    struct Shortcut {
        uint32 key;
        uint32 modifiers;
        BMessage* message;
        BHandler* target;
    };

    void Init(BRect frame, const char* title, window_type type, window_look look, window_feel feel,
              uint32 flags, uint32 workspace);
    void HandleMouse(BMessage* message);
    void HandleKey(BMessage* message);
    bool HandleShortcut(BMessage* message);
    void HandleResized(float width, float height);
    void HandleMoved(BPoint where);
    void HandleActivated(bool active);
    void Relayout(BRect frame);
    void SendMouseMoved(BView* view, BPoint windowWhere, uint32 transit);
    void SetFocus(BView* view);
    void NavigateFocus(bool forward);
    void ViewRemoved(BView* view);
    void InvalidateInWindow(BRect rect);
    void DrawPending();
    void DrawnOutsideLoop();
    void PulseWanted();
    bool IsOwnThread() const;

    WindowPort* fPort;
    BView* fTopView;
    BView* fFocus;
    // The view that took the press while buttons are held, and the view last under the
    // pointer.
    BView* fMouseView;
    BView* fLastMouseView;
    BView* fDefaultButton;
    std::string fTitle;
    window_type fType;
    window_look fLook;
    window_feel fFeel;
    uint32 fFlags;
    uint32 fWorkspaces;
    std::atomic<int32> fShowLevel;
    std::atomic<bool> fStarted;
    std::atomic<bool> fActive;
    bigtime_t fPulseRate;
    std::atomic<bool> fPulseWanted;
    std::vector<Shortcut> fShortcuts;
    std::function<bool(BMessage*)> fInputFilter;

    // The area being drawn while an update runs, in window coordinates.
    bool fInUpdate;
    BRect fUpdateRect;
    // What is invalid and not drawn yet; other threads may add to it.
    std::mutex fUpdateMutex;
    BRect fPendingUpdate;
    bool fUpdatePosted;
    std::atomic<bool> fFlushPosted;
};
