/*
 * Turns the messages of a window's loop into calls on its view tree and carries what the views
 * draw to the display through fPort, which also holds the frame. Invalidated rectangles gather
 * under fUpdateMutex into one pending rectangle; a single posted message then leads the loop to
 * DrawPending, and the tree draws only that part. A window is built hidden and without a running
 * loop; the first Show calls Run. Drawing by another thread that holds the lock is presented
 * through a posted flush message.
 */
#include "kit/interface/Window.h"

#include "kit/app/AppDefs.h"
#include "kit/app/Application.h"
#include "kit/app/IdleMonitor.h"
#include "kit/app/Message.h"
#include "kit/app/OS.h"
#include "kit/display/Display.h"
#include "kit/interface/PulseTimer.h"
#include "kit/interface/View.h"
#include "kit/interface/WindowPort.h"

#include <algorithm>

namespace {

constexpr bigtime_t kDefaultPulseRate = 500000;

// The feel stays normal unless a case sets another. Unknown values share the titled look, so both
// outputs are set for any input.
void LookAndFeelOf(window_type type, window_look* look, window_feel* feel)
{
    *feel = B_NORMAL_WINDOW_FEEL;
    switch (type) {
    case B_DOCUMENT_WINDOW:
        *look = B_DOCUMENT_WINDOW_LOOK;
        break;
    case B_MODAL_WINDOW:
        *look = B_MODAL_WINDOW_LOOK;
        *feel = B_MODAL_APP_WINDOW_FEEL;
        break;
    case B_FLOATING_WINDOW:
        *look = B_FLOATING_WINDOW_LOOK;
        *feel = B_FLOATING_APP_WINDOW_FEEL;
        break;
    case B_BORDERED_WINDOW:
        *look = B_BORDERED_WINDOW_LOOK;
        break;
    case B_NO_BORDER_WINDOW:
        *look = B_NO_BORDER_WINDOW_LOOK;
        break;
    case B_TITLED_WINDOW:
    case B_UNTYPED_WINDOW:
    default:
        *look = B_TITLED_WINDOW_LOOK;
        break;
    }
}

// Reverses LookAndFeelOf by trying each type: the document look with the normal feel gives
// B_DOCUMENT_WINDOW. A pair that no type has, such as the document look with the modal feel, gives
// B_UNTYPED_WINDOW.
window_type TypeOf(window_look look, window_feel feel)
{
    for (window_type type : {B_TITLED_WINDOW, B_DOCUMENT_WINDOW, B_MODAL_WINDOW, B_FLOATING_WINDOW,
                             B_BORDERED_WINDOW, B_NO_BORDER_WINDOW}) {
        window_look typeLook;
        window_feel typeFeel;
        LookAndFeelOf(type, &typeLook, &typeFeel);
        if (typeLook == look && typeFeel == feel)
            return type;
    }
    return B_UNTYPED_WINDOW;
}

} // namespace

BWindow::BWindow(BRect frame, const char* title, window_type type, uint32 flags, uint32 workspace)
    : BLooper(title)
{
    window_look look;
    window_feel feel;
    LookAndFeelOf(type, &look, &feel);
    Init(frame, title, type, look, feel, flags, workspace);
}

BWindow::BWindow(BRect frame, const char* title, window_look look, window_feel feel, uint32 flags,
                 uint32 workspace)
    : BLooper(title)
{
    Init(frame, title, TypeOf(look, feel), look, feel, flags, workspace);
}

// Shared by both constructors. fPort stays null until near the end, and InvalidateInWindow returns
// early on that, so setting up the top view cannot post an update.
void BWindow::Init(BRect frame, const char* title, window_type type, window_look look,
                   window_feel feel, uint32 flags, uint32 workspace)
{
    fPort = nullptr;
    fFocus = nullptr;
    fMouseView = nullptr;
    fLastMouseView = nullptr;
    fDefaultButton = nullptr;
    fTitle = title != nullptr ? title : "";
    fType = type;
    fLook = look;
    fFeel = feel;
    fFlags = flags;
    fWorkspaces = workspace == B_CURRENT_WORKSPACE ? 1 : workspace;
    // Counts the hides still in force; above zero the window is hidden. Starting at 1 means that
    // one Show is needed.
    fShowLevel = 1;
    fStarted = false;
    fActive = false;
    fPulseRate = kDefaultPulseRate;
    fPulseWanted = false;
    fInUpdate = false;
    fUpdatePosted = false;
    fFlushPosted = false;

    // A frame with non-finite or inverted edges would make no window; such a frame becomes a
    // one-pixel window at its left top corner, or at the origin.
    auto finite = [](float v) { return v == v && v - v == 0; };
    // NaN differs from itself and infinity minus itself is NaN, so `finite` rejects both. The left
    // top corner is mended first because the fallback below is built on it.
    if (!finite(frame.left) || !finite(frame.top))
        frame.OffsetTo(0, 0);
    if (!finite(frame.right) || !finite(frame.bottom) || frame.right < frame.left ||
        frame.bottom < frame.top)
        frame = BRect(frame.left, frame.top, frame.left, frame.top);

    fTopView = new BView(BView::TopViewTag(), BRect(0, 0, frame.Width(), frame.Height()));
    fTopView->fWindow = this;
    AddHandler(fTopView);

    DisplayWindowSpec spec;
    spec.title = fTitle;
    spec.frame = frame;
    spec.look = look;
    spec.feel = feel;
    spec.flags = flags;
    fPort = new WindowPort(this, spec);
    RegisterWindow(this);
}

BWindow::~BWindow()
{
    // The timer forgets the window before the views that a pulse would reach are gone.
    PulseTimer::Default().Remove(this);
    // The window owns the views still attached: each is detached and then deleted, last child
    // first.
    while (fTopView->CountChildren() > 0) {
        BView* child = fTopView->ChildAt(fTopView->CountChildren() - 1);
        fTopView->RemoveChild(child);
        delete child;
    }
    RemoveHandler(fTopView);
    delete fTopView;
    fTopView = nullptr;
    // No event from the display reaches the window from here on.
    delete fPort;
    fPort = nullptr;
    for (Shortcut& shortcut : fShortcuts)
        delete shortcut.message;
}

void BWindow::Quit()
{
    if (fPort != nullptr)
        Display::Current().SetWindowShown(fPort->Id(), false);
    BLooper::Quit();
}

bool BWindow::QuitRequested()
{
    return true;
}

bool BWindow::IsOwnThread() const
{
    // Before the first Show no thread runs the loop, so no caller counts as the window's own.
    return fStarted && Thread() == find_thread(nullptr);
}

void BWindow::DispatchMessage(BMessage* message, BHandler* target)
{
    // Lives until the method returns, so it spans the filter and every case below.
    IdleMonitor::WindowDispatch counted(message->what);
    if ((message->what == B_MOUSE_DOWN || message->what == B_KEY_DOWN) && fInputFilter) {
        // A copy, since the filter may clear itself while it runs.
        std::function<bool(BMessage*)> filter = fInputFilter;
        if (filter(message))
            return;
    }
    switch (message->what) {
    case B_MOUSE_DOWN:
    case B_MOUSE_UP:
    case B_MOUSE_MOVED:
        HandleMouse(message);
        return;
    // The wheel goes to the view under the pointer, not to the focus; the window itself takes it
    // when no view is there.
    case B_MOUSE_WHEEL_CHANGED: {
        BPoint where;
        message->FindPoint("where", &where);
        BView* view = FindView(where);
        BHandler* handler = view != nullptr ? static_cast<BHandler*>(view) : this;
        BLooper::DispatchMessage(message, handler);
        return;
    }
    case B_KEY_DOWN:
    case B_KEY_UP:
        HandleKey(message);
        return;
    case B_WINDOW_ACTIVATED: {
        bool active = false;
        if (message->FindBool("active", &active) == B_OK)
            HandleActivated(active);
        return;
    }
    case B_WINDOW_RESIZED: {
        float width = 0;
        float height = 0;
        if (message->FindFloat("width", &width) == B_OK &&
            message->FindFloat("height", &height) == B_OK)
            HandleResized(width, height);
        return;
    }
    case B_WINDOW_MOVED: {
        BPoint where;
        if (message->FindPoint("where", &where) == B_OK)
            HandleMoved(where);
        return;
    }
    case kWindowUpdateMessage:
        DrawPending();
        return;
    case kWindowFlushMessage:
        // Nothing is drawn here: the loop presents in AfterDispatch once the message is handled.
        // Clearing the flag lets the next drawing from another thread post again.
        fFlushPosted = false;
        return;
    case kWindowRedrawMessage:
        InvalidateInWindow(Bounds());
        return;
    case B_PULSE:
        fTopView->PulseTree();
        return;
    case B_QUIT_REQUESTED:
        // Only a request aimed at the window itself closes it; one for another handler goes on to
        // BLooper. The application is told before Quit, after which nothing here touches the
        // window.
        if (target == this) {
            if (QuitRequested()) {
                if ((fFlags & B_QUIT_ON_WINDOW_CLOSE) != 0 && be_app != nullptr)
                    be_app->PostMessage(B_QUIT_REQUESTED);
                Quit();
            }
            return;
        }
        break;
    default:
        break;
    }
    BLooper::DispatchMessage(message, target);
}

void BWindow::MessageReceived(BMessage* message)
{
    BLooper::MessageReceived(message);
}

void BWindow::AfterDispatch()
{
    if (fPort != nullptr)
        fPort->Present();
}

void BWindow::WindowActivated(bool) {}
void BWindow::FrameMoved(BPoint) {}
void BWindow::FrameResized(float, float) {}

void BWindow::HandleActivated(bool active)
{
    // Stored before the hooks run, so IsActive already gives the new state inside them.
    fActive = active;
    WindowActivated(active);
    fTopView->WindowActivatedTree(active);
}

// Serves both ResizeTo and B_WINDOW_RESIZED. The port's frame is set first because Bounds(), used
// for the final redraw, reads it. When the size is unchanged, storing the frame is all that
// happens.
void BWindow::Relayout(BRect frame)
{
    BRect old = fPort->Frame();
    fPort->SetFrame(frame);
    if (frame.Width() == old.Width() && frame.Height() == old.Height())
        return;
    // A hidden window keeps no buffer (see Hide); the first drawing after Show makes one.
    if (IsHidden())
        fPort->FreeBuffer();
    else
        fPort->ResizeBuffer();
    fTopView->SetFrame(BRect(0, 0, frame.Width(), frame.Height()));
    FrameResized(frame.Width(), frame.Height());
    InvalidateInWindow(Bounds());
}

void BWindow::HandleResized(float width, float height)
{
    BRect frame = fPort->Frame();
    Relayout(BRect(frame.left, frame.top, frame.left + width, frame.top + height));
}

void BWindow::HandleMoved(BPoint where)
{
    BRect frame = fPort->Frame();
    // MoveTo stores the frame before it tells the display, so a message that only echoes that move
    // ends here and FrameMoved does not run twice.
    if (frame.LeftTop() == where)
        return;
    frame.OffsetTo(where);
    fPort->SetFrame(frame);
    FrameMoved(where);
}

void BWindow::SetFocus(BView* view)
{
    if (view == fFocus)
        return;
    BView* previous = fFocus;
    // Stored before the old view's hook runs, so CurrentFocus already names the new view there.
    fFocus = view;
    // The view that lost the focus hears of it through its own hook.
    if (previous != nullptr)
        previous->MakeFocus(false);
}

void BWindow::NavigateFocus(bool forward)
{
    std::vector<BView*> views;
    fTopView->CollectNavigable(&views);
    if (views.empty())
        return;
    auto it = std::find(views.begin(), views.end(), fFocus);
    size_t count = views.size();
    size_t next;
    // With no focused view in the list, forward starts at the first and backward at the last.
    // Otherwise the step wraps: with 4 views and index 0, backward gives (0 + 3) % 4 = 3. Adding
    // count - 1 keeps the unsigned sum from going below zero.
    if (it == views.end())
        next = forward ? 0 : count - 1;
    else
        next = (static_cast<size_t>(it - views.begin()) + (forward ? 1 : count - 1)) % count;
    views[next]->MakeFocus(true);
}

// Forgets the remembered views that lie in the removed subtree, so that these pointers do not
// outlive them. Descendants count too: removing a panel drops the focus held by a view inside it.
void BWindow::ViewRemoved(BView* view)
{
    auto inside = [view](BView* other) { return other != nullptr && view->ContainsView(other); };
    if (inside(fFocus))
        fFocus = nullptr;
    if (inside(fMouseView))
        fMouseView = nullptr;
    if (inside(fLastMouseView))
        fLastMouseView = nullptr;
    if (inside(fDefaultButton))
        fDefaultButton = nullptr;
}

// --- Showing ---

void BWindow::Show()
{
    if (!fStarted) {
        // The first Show starts the thread; the constructing thread still holds the lock.
        fStarted = true;
        // A Hide before the first Show raises the level to 2, so this Show leaves the window
        // hidden at 1 but still starts its loop.
        if (--fShowLevel == 0) {
            Display::Current().SetWindowShown(fPort->Id(), true);
            if ((fFlags & B_AVOID_FOCUS) == 0)
                Display::Current().ActivateWindow(fPort->Id());
            InvalidateInWindow(Bounds());
        }
        if (fPulseWanted)
            PulseTimer::Default().Add(this, fPulseRate);
        Run();
        return;
    }
    if (!Lock())
        return;
    if (--fShowLevel == 0) {
        Display::Current().SetWindowShown(fPort->Id(), true);
        if ((fFlags & B_AVOID_FOCUS) == 0)
            Display::Current().ActivateWindow(fPort->Id());
        InvalidateInWindow(Bounds());
    }
    Unlock();
}

void BWindow::Hide()
{
    if (!Lock())
        return;
    // Only the step from 0 to 1 reaches the display. After two Hides, one Show brings the level
    // from 2 to 1 and the window stays hidden.
    if (fShowLevel++ == 0) {
        Display::Current().SetWindowShown(fPort->Id(), false);
        // Nothing is drawn while hidden, and Show redraws everything: the back buffer is
        // given up until then. A bar's menu windows and a closed window that only hides
        // spend most of their life this way.
        fPort->FreeBuffer();
    }
    Unlock();
}

bool BWindow::IsHidden() const
{
    return fShowLevel > 0;
}

// --- Views ---

void BWindow::AddChild(BView* child, BView* before)
{
    fTopView->AddChild(child, before);
}

bool BWindow::RemoveChild(BView* child)
{
    return fTopView->RemoveChild(child);
}

int32 BWindow::CountChildren() const
{
    return fTopView->CountChildren();
}

BView* BWindow::ChildAt(int32 index) const
{
    return fTopView->ChildAt(index);
}

BView* BWindow::FindView(const char* name) const
{
    return fTopView->FindView(name);
}

BView* BWindow::FindView(BPoint point) const
{
    return fTopView->ViewAt(point);
}

BView* BWindow::CurrentFocus() const
{
    return fFocus;
}

// --- Geometry ---

BRect BWindow::Bounds() const
{
    // The frame moved to the origin: (100, 50, 299, 149) gives (0, 0, 199, 99).
    BRect frame = fPort->Frame();
    return BRect(0, 0, frame.Width(), frame.Height());
}

BRect BWindow::Frame() const
{
    return fPort->Frame();
}

void BWindow::MoveTo(BPoint where)
{
    BRect frame = fPort->Frame();
    if (frame.LeftTop() == where)
        return;
    frame.OffsetTo(where);
    // The port has the new frame before the display and the hook hear of it, so Frame() is right
    // inside FrameMoved.
    fPort->SetFrame(frame);
    fPort->ShowFrame(frame);
    FrameMoved(where);
}

void BWindow::MoveTo(float x, float y)
{
    MoveTo(BPoint(x, y));
}

void BWindow::MoveBy(float dx, float dy)
{
    BRect frame = fPort->Frame();
    MoveTo(BPoint(frame.left + dx, frame.top + dy));
}

void BWindow::ResizeTo(float width, float height)
{
    // The negated comparisons catch NaN as well as negative sizes, and the subtractions catch
    // infinity. ResizeBy relies on this: a width of 100 changed by -150 is refused, and the window
    // keeps its size.
    if (!(width >= 0) || !(height >= 0) || width - width != 0 || height - height != 0)
        return;
    BRect frame = fPort->Frame();
    frame.right = frame.left + width;
    frame.bottom = frame.top + height;
    Relayout(frame);
    fPort->ShowFrame(frame);
}

void BWindow::ResizeBy(float dx, float dy)
{
    BRect frame = fPort->Frame();
    ResizeTo(frame.Width() + dx, frame.Height() + dy);
}

const char* BWindow::Title() const
{
    return fTitle.c_str();
}

void BWindow::SetTitle(const char* title)
{
    fTitle = title != nullptr ? title : "";
    SetName(fTitle.c_str());
    Display::Current().SetWindowTitle(fPort->Id(), fTitle);
}

window_type BWindow::Type() const
{
    return fType;
}

window_look BWindow::Look() const
{
    return fLook;
}

window_feel BWindow::Feel() const
{
    return fFeel;
}

uint32 BWindow::Flags() const
{
    return fFlags;
}

uint32 BWindow::Workspaces() const
{
    return fWorkspaces;
}

bool BWindow::IsActive() const
{
    return fActive;
}

void BWindow::Activate(bool active)
{
    // This only asks the display; fActive changes when B_WINDOW_ACTIVATED arrives.
    if (active)
        Display::Current().ActivateWindow(fPort->Id());
    else
        Display::Current().DeactivateWindow(fPort->Id());
}

void BWindow::ConvertToScreen(BPoint* point) const
{
    *point = ConvertToScreen(*point);
}

BPoint BWindow::ConvertToScreen(BPoint point) const
{
    // In a window at (200, 100), the point (10, 5) is (210, 105) on the screen.
    return point + fPort->Frame().LeftTop();
}

void BWindow::ConvertFromScreen(BPoint* point) const
{
    *point = ConvertFromScreen(*point);
}

BPoint BWindow::ConvertFromScreen(BPoint point) const
{
    return point - fPort->Frame().LeftTop();
}

void BWindow::ConvertToScreen(BRect* rect) const
{
    *rect = ConvertToScreen(*rect);
}

BRect BWindow::ConvertToScreen(BRect rect) const
{
    BPoint offset = fPort->Frame().LeftTop();
    return rect.OffsetByCopy(offset.x, offset.y);
}

void BWindow::ConvertFromScreen(BRect* rect) const
{
    *rect = ConvertFromScreen(*rect);
}

BRect BWindow::ConvertFromScreen(BRect rect) const
{
    BPoint offset = fPort->Frame().LeftTop();
    return rect.OffsetByCopy(-offset.x, -offset.y);
}

// --- Drawing ---

void BWindow::InvalidateInWindow(BRect rect)
{
    if (fPort == nullptr || fTopView == nullptr)
        return;
    rect = rect & Bounds();
    if (!rect.IsValid())
        return;
    {
        std::lock_guard<std::mutex> lock(fUpdateMutex);
        // The pending rectangle grows to enclose both: (0, 0, 9, 9) and (50, 50, 59, 59) become
        // (0, 0, 59, 59). While a message is waiting, a new area only joins it.
        fPendingUpdate = fPendingUpdate.IsValid() ? (fPendingUpdate | rect) : rect;
        if (fUpdatePosted)
            return;
        fUpdatePosted = true;
    }
    PostMessage(kWindowUpdateMessage);
}

void BWindow::DrawPending()
{
    BRect update;
    {
        std::lock_guard<std::mutex> lock(fUpdateMutex);
        // Area and flag are reset under one lock, so an area invalidated while the views draw
        // posts a new message instead of being lost. A hidden window drops the area, since Show
        // invalidates everything.
        update = fPendingUpdate;
        fPendingUpdate = BRect();
        fUpdatePosted = false;
    }
    if (!update.IsValid() || IsHidden())
        return;
    // Hide gives up the buffer, so there may be none to draw into yet.
    fPort->ResizeBuffer();
    // While this is set, PreparePainter clips to fUpdateRect, which keeps the Draw hooks inside
    // the update.
    fInUpdate = true;
    fUpdateRect = update;
    fTopView->DrawTree(update);
    fInUpdate = false;
    fPort->Present();
}

void BWindow::DrawnOutsideLoop()
{
    // Drawing from another thread that holds the lock reaches the screen through a message,
    // since this window's loop flushes only after its own messages.
    if (!fStarted || IsOwnThread() || fFlushPosted.exchange(true))
        return;
    // The exchange stands last in the test above, so the flag is set only when a message is really
    // posted. Further strokes then post none until the loop clears it.
    PostMessage(kWindowFlushMessage);
}

void BWindow::UpdateIfNeeded()
{
    // Before the first Show there is no loop thread, so any caller may go on. Afterwards other
    // threads are turned away, and the posted update message does the work.
    if (!IsOwnThread() && fStarted)
        return;
    DrawPending();
    fPort->Present();
}

void BWindow::Flush() const
{
    fPort->Present();
}

void BWindow::Sync() const
{
    Flush();
}

// --- Pulse ---

void BWindow::SetPulseRate(bigtime_t rate)
{
    fPulseRate = std::max<bigtime_t>(rate, 0);
    PulseTimer::Default().SetRate(this, fPulseRate);
}

bigtime_t BWindow::PulseRate() const
{
    return fPulseRate;
}

void BWindow::PulseWanted()
{
    // Only the first call acts. Before the first Show the wish is just remembered, and Show then
    // adds the window to the timer.
    if (fPulseWanted.exchange(true))
        return;
    if (fStarted)
        PulseTimer::Default().Add(this, fPulseRate);
}
