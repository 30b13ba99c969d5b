/*
 * Maintains a tree of rectangles inside a window and turns changes to it into window areas to be
 * drawn again. Moves and resizes end in SetFrame, which hands size changes down the tree through
 * ParentResized, while coordinate conversions climb the fParent links to the root. VisibleInWindow
 * joins hiding and clipping, and Invalidate, ViewAt and RemoveChild build on it. AddChild sets
 * fWindow in the whole subtree before it calls the attach hooks, and RemoveChild calls the detach
 * hooks before clearing it. Without a window the same calls still keep their state, but focus and
 * redraw requests do nothing.
 */
#include "kit/interface/View.h"

#include "kit/app/Message.h"
#include "kit/app/OS.h"
#include "kit/display/Display.h"
#include "kit/interface/Window.h"
#include "kit/interface/WindowPort.h"

#include <algorithm>
#include <cstring>

namespace {

// The rule of one edge in a resizing mode.
enum EdgeRule { kStays = 0, kFollowsNear = 1, kFollowsFar = 2, kFollowsCentre = 3 };

// Moves one edge by the parent's change in size. kStays and kFollowsNear both leave the edge
// alone, because frames are measured from the parent's left top corner. With a delta of 40,
// kFollowsFar moves the edge by 40 and kFollowsCentre by 20.
void ApplyRule(uint32 rule, float* edge, float delta)
{
    if (rule == kFollowsFar)
        *edge += delta;
    else if (rule == kFollowsCentre)
        *edge += delta / 2;
}

} // namespace

BView::BView(BRect frame, const char* name, uint32 resizingMode, uint32 flags)
    : BHandler(name), fWindow(nullptr), fParent(nullptr), fFrame(frame), fScroll(0, 0),
      fResizingMode(resizingMode), fFlags(flags), fHideLevel(0), fIsTopView(false),
      fHighColor(make_color(0, 0, 0)), fLowColor(make_color(255, 255, 255)),
      fViewColor(make_color(255, 255, 255)), fPenSize(1), fDrawingMode(B_OP_COPY), fPen(0, 0),
      fFont(be_plain_font), fOffscreen(nullptr)
{
}

BView::BView(TopViewTag, BRect bounds) : BView(bounds, "top view", B_FOLLOW_ALL_SIDES, 0)
{
    // Set in the body because a constructor that delegates cannot initialise members itself. The
    // flag keeps this view out of Parent(), FindView, focus navigation and the activation hooks.
    fIsTopView = true;
    // The colour a window shows where none of its views draws.
    fViewColor = make_color(216, 216, 216);
}

BView::~BView()
{
    // RemoveChild detaches the whole subtree from the window while the children are still linked.
    // The virtual hooks it calls on this view run the versions in this class, since the derived
    // part is already destroyed.
    if (fParent != nullptr)
        fParent->RemoveChild(this);
    // Children go with their parent.
    std::vector<BView*> children;
    // The list is emptied first and each fParent cleared before its delete, so a child's
    // destructor does not call back into RemoveChild on a parent that is being destroyed.
    children.swap(fChildren);
    for (BView* child : children) {
        child->fParent = nullptr;
        delete child;
    }
}

void BView::AttachedToWindow() {}
void BView::AllAttached() {}
void BView::DetachedFromWindow() {}
void BView::AllDetached() {}
void BView::Draw(BRect) {}
void BView::MouseDown(BPoint) {}
void BView::MouseUp(BPoint) {}
void BView::MouseMoved(BPoint, uint32, const BMessage*) {}
void BView::KeyUp(const char*, int32) {}
void BView::FrameResized(float, float) {}
void BView::FrameMoved(BPoint) {}
void BView::WindowActivated(bool) {}
void BView::Pulse() {}

// Keys other than Tab end here without effect. Derived classes pass on the keys they do not use,
// which is how Tab reaches the focus navigation.
void BView::KeyDown(const char* bytes, int32 numBytes)
{
    // Tab moves the focus through the window's navigable views, backwards with Shift.
    if (fWindow != nullptr && numBytes > 0 && bytes[0] == B_TAB) {
        // Stays 0 when there is no current message or it has no modifiers field, which means
        // forward navigation.
        int32 mods = 0;
        if (BMessage* message = fWindow->CurrentMessage())
            message->FindInt32("modifiers", &mods);
        fWindow->NavigateFocus((mods & B_SHIFT_KEY) == 0);
    }
}

void BView::MakeFocus(bool focus)
{
    if (fWindow == nullptr)
        return;
    // Giving up the focus clears it only if this view holds it, so MakeFocus(false) cannot take it
    // from another view.
    if (focus)
        fWindow->SetFocus(this);
    else if (fWindow->fFocus == this)
        fWindow->SetFocus(nullptr);
}

void BView::MessageReceived(BMessage* message)
{
    BHandler::MessageReceived(message);
}

// --- The tree ---

void BView::AddChild(BView* child, BView* before)
{
    // Refused without notice: a view that already has a parent must be removed from it first, and
    // adding an ancestor would make a cycle that the loops over fParent would never leave.
    if (child == nullptr || child == this || child->fParent != nullptr || child->fIsTopView ||
        child->ContainsView(this))
        return;
    // A null `before`, or one that is not a child of this view, is not found and gives end(), so
    // the child is appended and lies on top.
    auto position = std::find(fChildren.begin(), fChildren.end(), before);
    fChildren.insert(position, child);
    child->fParent = this;
    if (fWindow != nullptr) {
        // The order matters: every view of the subtree knows its window before any hook runs.
        // AttachedToWindow then goes from parent to children, and AllAttached from children to
        // parent.
        child->AttachTree(fWindow);
        child->CallAttached();
        child->CallAllAttached();
        child->Invalidate();
    }
}

bool BView::RemoveChild(BView* child)
{
    auto it = std::find(fChildren.begin(), fChildren.end(), child);
    if (child == nullptr || it == fChildren.end())
        return false;
    if (fWindow != nullptr) {
        // Taken while the child is still linked and has its window, since both are needed to work
        // out the area it leaves uncovered.
        BRect area = child->VisibleInWindow();
        child->CallDetached();
        child->CallAllDetached();
        // Told before DetachTree, while the child's subtree still points to the window.
        fWindow->ViewRemoved(child);
        child->DetachTree();
        if (area.IsValid())
            fWindow->InvalidateInWindow(area);
    }
    // Searched again because the hooks may have added or removed siblings, which would leave `it`
    // stale.
    fChildren.erase(std::find(fChildren.begin(), fChildren.end(), child));
    child->fParent = nullptr;
    return true;
}

bool BView::RemoveSelf()
{
    // Uses fParent rather than Parent(), so it also works for a view added directly to the window,
    // where Parent() is null.
    return fParent != nullptr && fParent->RemoveChild(this);
}

int32 BView::CountChildren() const
{
    return static_cast<int32>(fChildren.size());
}

BView* BView::ChildAt(int32 index) const
{
    if (index < 0 || index >= CountChildren())
        return nullptr;
    return fChildren[index];
}

BView* BView::NextSibling() const
{
    if (fParent == nullptr)
        return nullptr;
    const auto& siblings = fParent->fChildren;
    auto it = std::find(siblings.begin(), siblings.end(), this);
    return it == siblings.end() || it + 1 == siblings.end() ? nullptr : *(it + 1);
}

BView* BView::PreviousSibling() const
{
    if (fParent == nullptr)
        return nullptr;
    const auto& siblings = fParent->fChildren;
    auto it = std::find(siblings.begin(), siblings.end(), this);
    return it == siblings.end() || it == siblings.begin() ? nullptr : *(it - 1);
}

// Hides the top view from callers; code in this class that must reach the real root follows
// fParent instead.
BView* BView::Parent() const
{
    return fParent != nullptr && fParent->fIsTopView ? nullptr : fParent;
}

BWindow* BView::Window() const
{
    return fWindow;
}

BView* BView::FindView(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    // The top view's own name is not matched, so searching for "top view" finds only an added view
    // of that name.
    if (!fIsTopView && Name() != nullptr && std::strcmp(Name(), name) == 0)
        return const_cast<BView*>(this);
    for (BView* child : fChildren) {
        if (BView* found = child->FindView(name))
            return found;
    }
    return nullptr;
}

// Climbs from `view` towards the root, so the cost depends on depth and not on the size of the
// subtree. A view contains itself, and null gives false.
bool BView::ContainsView(const BView* view) const
{
    for (const BView* v = view; v != nullptr; v = v->fParent) {
        if (v == this)
            return true;
    }
    return false;
}

void BView::AttachTree(BWindow* window)
{
    fWindow = window;
    window->AddHandler(this);
    // Messages a view does not handle go up to its parent, and from the top to the window.
    SetNextHandler(fParent != nullptr && !fParent->fIsTopView ? static_cast<BHandler*>(fParent)
                                                              : window);
    if ((fFlags & B_PULSE_NEEDED) != 0)
        window->PulseWanted();
    for (BView* child : fChildren)
        child->AttachTree(window);
}

// Children are detached before their parent, and each view leaves the window's handlers while
// fWindow is still set.
void BView::DetachTree()
{
    for (BView* child : fChildren)
        child->DetachTree();
    if (fWindow != nullptr)
        fWindow->RemoveHandler(this);
    fWindow = nullptr;
}

void BView::CallAttached()
{
    AttachedToWindow();
    // Indexed, with the size read again each time round, because a hook may change fChildren and
    // invalidate iterators. The other hook loops do the same.
    for (size_t i = 0; i < fChildren.size(); i++)
        fChildren[i]->CallAttached();
}

void BView::CallAllAttached()
{
    for (size_t i = 0; i < fChildren.size(); i++)
        fChildren[i]->CallAllAttached();
    AllAttached();
}

void BView::CallDetached()
{
    for (size_t i = 0; i < fChildren.size(); i++)
        fChildren[i]->CallDetached();
    DetachedFromWindow();
}

void BView::CallAllDetached()
{
    for (size_t i = 0; i < fChildren.size(); i++)
        fChildren[i]->CallAllDetached();
    AllDetached();
}

// --- Geometry ---

BRect BView::Bounds() const
{
    // The scroll position is the left top corner and the frame gives the size. A frame of (10, 20,
    // 110, 70) scrolled to (0, 30) has bounds (0, 30, 100, 80).
    return BRect(fScroll.x, fScroll.y, fScroll.x + fFrame.Width(), fScroll.y + fFrame.Height());
}

BRect BView::Frame() const
{
    return fFrame;
}

void BView::SetFrame(BRect frame)
{
    BRect old = fFrame;
    if (frame == old)
        return;
    // Must be read before fFrame changes, or the area the view moves away from would not be
    // redrawn.
    BRect oldArea = VisibleInWindow();
    fFrame = frame;
    float dx = frame.Width() - old.Width();
    float dy = frame.Height() - old.Height();
    // A pure move leaves the children's frames alone, since they are relative to this view. A
    // change of size reaches each child through ParentResized, which calls SetFrame again and so
    // works down the tree.
    if (dx != 0 || dy != 0) {
        for (size_t i = 0; i < fChildren.size(); i++)
            fChildren[i]->ParentResized(dx, dy);
    }
    if (fWindow != nullptr && !fIsTopView) {
        if (oldArea.IsValid())
            fWindow->InvalidateInWindow(oldArea);
        Invalidate();
    }
    // Called last, when this view's frame and its children's layout are settled; children have had
    // their own frame hooks by then.
    if ((fFlags & B_FRAME_EVENTS) != 0) {
        if (frame.LeftTop() != old.LeftTop())
            FrameMoved(frame.LeftTop());
        if (dx != 0 || dy != 0)
            FrameResized(frame.Width(), frame.Height());
    }
}

// Each edge has four bits of the mode: left from bit 12, top from 8, right from 4 and bottom from
// 0. For a child spanning 10 to 50 whose parent widens by 40, a near left edge and a far right
// edge give 10 to 90, while two far edges give 50 to 90.
void BView::ParentResized(float dx, float dy)
{
    BRect frame = fFrame;
    uint32 mode = fResizingMode;
    ApplyRule((mode >> 12) & 0xf, &frame.left, dx);
    ApplyRule((mode >> 4) & 0xf, &frame.right, dx);
    ApplyRule((mode >> 8) & 0xf, &frame.top, dy);
    ApplyRule(mode & 0xf, &frame.bottom, dy);
    SetFrame(frame);
}

void BView::MoveTo(BPoint where)
{
    SetFrame(fFrame.OffsetByCopy(where.x - fFrame.left, where.y - fFrame.top));
}

void BView::MoveTo(float x, float y)
{
    MoveTo(BPoint(x, y));
}

void BView::MoveBy(float dx, float dy)
{
    SetFrame(fFrame.OffsetByCopy(dx, dy));
}

void BView::ResizeTo(float width, float height)
{
    SetFrame(BRect(fFrame.left, fFrame.top, fFrame.left + width, fFrame.top + height));
}

void BView::ResizeBy(float dx, float dy)
{
    SetFrame(BRect(fFrame.left, fFrame.top, fFrame.right + dx, fFrame.bottom + dy));
}

void BView::ScrollTo(BPoint where)
{
    if (where == fScroll)
        return;
    // Children move on the screen too, although their frames stay the same, because
    // ConvertToParent subtracts fScroll.
    fScroll = where;
    Invalidate();
}

void BView::ScrollBy(float dx, float dy)
{
    ScrollTo(BPoint(fScroll.x + dx, fScroll.y + dy));
}

uint32 BView::ResizingMode() const
{
    return fResizingMode;
}

void BView::SetResizingMode(uint32 mode)
{
    fResizingMode = mode;
}

uint32 BView::Flags() const
{
    return fFlags;
}

void BView::SetFlags(uint32 flags)
{
    fFlags = flags;
    // Only setting the flag tells the window. After it is cleared, PulseTree and WantsPulse simply
    // read the new value.
    if (fWindow != nullptr && (flags & B_PULSE_NEEDED) != 0)
        fWindow->PulseWanted();
}

// Hiding is counted: after two calls of Hide the first Show only lowers the level from 2 to 1.
// Show on a view that is not hidden does nothing, so the level does not go below 0.
void BView::Show()
{
    if (fHideLevel > 0 && --fHideLevel == 0)
        Invalidate();
}

void BView::Hide()
{
    if (fHideLevel++ == 0 && fWindow != nullptr) {
        BRect area = VisibleInWindow();
        // A hidden view must not keep receiving keys, so the focus is dropped if it lies anywhere
        // in this subtree.
        if (fWindow->CurrentFocus() != nullptr && ContainsView(fWindow->CurrentFocus()))
            fWindow->SetFocus(nullptr);
        if (area.IsValid())
            fWindow->InvalidateInWindow(area);
    }
}

bool BView::IsHidden() const
{
    for (const BView* v = this; v != nullptr; v = v->fParent) {
        if (v->fHideLevel > 0)
            return true;
    }
    return fWindow != nullptr && fWindow->IsHidden();
}

// Starts with this view's bounds and cuts them by each ancestor in turn, all in window
// coordinates. One hidden view on the way up is enough to return the default rectangle, which
// callers detect with IsValid.
BRect BView::VisibleInWindow() const
{
    BRect visible = ConvertToWindow(Bounds());
    for (const BView* v = this; v != nullptr; v = v->fParent) {
        if (v->fHideLevel > 0)
            return BRect();
        if (v != this)
            visible = visible & v->ConvertToWindow(v->Bounds());
    }
    return visible;
}

// The point stays in window coordinates at every level. A child's part outside its parent cannot
// be hit, because the test uses the clipped area; if no child takes the point, this view does.
BView* BView::ViewAt(BPoint windowPoint)
{
    if (fHideLevel > 0 || !VisibleInWindow().Contains(windowPoint))
        return nullptr;
    // The last child added lies on top.
    for (auto it = fChildren.rbegin(); it != fChildren.rend(); ++it) {
        if (BView* found = (*it)->ViewAt(windowPoint))
            return found;
    }
    return this;
}

// --- Coordinates ---

BPoint BView::ConvertToParent(BPoint point) const
{
    // With a scroll of 30 and a frame top of 20, y = 35 in the view becomes 35 - 30 + 20 = 25 in
    // the parent. ConvertFromParent must stay the exact reverse.
    return BPoint(point.x - fScroll.x + fFrame.left, point.y - fScroll.y + fFrame.top);
}

void BView::ConvertToParent(BPoint* point) const
{
    *point = ConvertToParent(*point);
}

BPoint BView::ConvertFromParent(BPoint point) const
{
    return BPoint(point.x - fFrame.left + fScroll.x, point.y - fFrame.top + fScroll.y);
}

void BView::ConvertFromParent(BPoint* point) const
{
    *point = ConvertFromParent(*point);
}

BRect BView::ConvertToParent(BRect rect) const
{
    return BRect(ConvertToParent(rect.LeftTop()), ConvertToParent(rect.RightBottom()));
}

void BView::ConvertToParent(BRect* rect) const
{
    *rect = ConvertToParent(*rect);
}

BRect BView::ConvertFromParent(BRect rect) const
{
    return BRect(ConvertFromParent(rect.LeftTop()), ConvertFromParent(rect.RightBottom()));
}

void BView::ConvertFromParent(BRect* rect) const
{
    *rect = ConvertFromParent(*rect);
}

BPoint BView::ConvertToWindow(BPoint point) const
{
    // Includes the root's own step, so for a tree in no window the result is in the root's parent
    // coordinates.
    for (const BView* v = this; v != nullptr; v = v->fParent)
        point = v->ConvertToParent(point);
    return point;
}

void BView::ConvertToWindow(BPoint* point) const
{
    *point = ConvertToWindow(*point);
}

BPoint BView::ConvertFromWindow(BPoint point) const
{
    // Every step up the tree only shifts a point, so subtracting where this view's (0, 0) lands
    // undoes the whole chain. The rectangle versions rely on the same fact; scaling in a view
    // would break them.
    return point - ConvertToWindow(BPoint(0, 0));
}

void BView::ConvertFromWindow(BPoint* point) const
{
    *point = ConvertFromWindow(*point);
}

BRect BView::ConvertToWindow(BRect rect) const
{
    BPoint offset = ConvertToWindow(BPoint(0, 0));
    return rect.OffsetByCopy(offset.x, offset.y);
}

void BView::ConvertToWindow(BRect* rect) const
{
    *rect = ConvertToWindow(*rect);
}

BRect BView::ConvertFromWindow(BRect rect) const
{
    BPoint offset = ConvertToWindow(BPoint(0, 0));
    return rect.OffsetByCopy(-offset.x, -offset.y);
}

void BView::ConvertFromWindow(BRect* rect) const
{
    *rect = ConvertFromWindow(*rect);
}

BPoint BView::ConvertToScreen(BPoint point) const
{
    point = ConvertToWindow(point);
    // Without a window, the coordinates of the root's parent stand in for the screen's, and
    // ConvertFromScreen matches that.
    return fWindow != nullptr ? fWindow->ConvertToScreen(point) : point;
}

void BView::ConvertToScreen(BPoint* point) const
{
    *point = ConvertToScreen(*point);
}

BPoint BView::ConvertFromScreen(BPoint point) const
{
    if (fWindow != nullptr)
        point = fWindow->ConvertFromScreen(point);
    return ConvertFromWindow(point);
}

void BView::ConvertFromScreen(BPoint* point) const
{
    *point = ConvertFromScreen(*point);
}

BRect BView::ConvertToScreen(BRect rect) const
{
    BPoint offset = ConvertToScreen(BPoint(0, 0));
    return rect.OffsetByCopy(offset.x, offset.y);
}

void BView::ConvertToScreen(BRect* rect) const
{
    *rect = ConvertToScreen(*rect);
}

BRect BView::ConvertFromScreen(BRect rect) const
{
    BPoint offset = ConvertToScreen(BPoint(0, 0));
    return rect.OffsetByCopy(-offset.x, -offset.y);
}

void BView::ConvertFromScreen(BRect* rect) const
{
    *rect = ConvertFromScreen(*rect);
}

// --- Focus, mouse, updates ---

bool BView::IsFocus() const
{
    return fWindow != nullptr && fWindow->CurrentFocus() == this;
}

void BView::GetMouse(BPoint* location, uint32* buttons, bool)
{
    BPoint where(0, 0);
    uint32 held = 0;
    // Asking the display would choose one, and start SDL, in a program that draws views only
    // into pictures.
    if (fWindow != nullptr) {
        // Presents pending drawing before the pointer is read, so a tracking loop shows its
        // progress without calling Flush itself.
        Flush();
        BPoint screen;
        Display& display = Display::Current();
        // Numbered before it is read, so that a change in between is not missed by the next
        // WaitForMouse.
        uint64_t seen = 0;
        display.WaitForMouse(&seen, 0);
        fMouseSeen = seen;
        display.GetMouse(&screen, &held);
        if (WindowPort* port = WindowPort::Of(fWindow))
            screen = port->ScreenFromDisplay(screen);
        where = ConvertFromScreen(screen);
    }
    if (location != nullptr)
        *location = where;
    if (buttons != nullptr)
        *buttons = held;
}

void BView::WaitForMouse(BPoint* location, uint32* buttons, bigtime_t timeout)
{
    if (fWindow != nullptr) {
        // Drawing must be presented before the wait, not only in GetMouse after it, or it would
        // stay unseen for up to the timeout.
        Flush();
        // A view that has not read the pointer yet reads it at once.
        if (fMouseSeen != 0)
            Display::Current().WaitForMouse(&fMouseSeen, timeout);
    } else if (timeout > 0) {
        snooze(timeout);
    }
    // Also stores a fresh number in fMouseSeen, so the next wait starts from the state reported
    // here.
    GetMouse(location, buttons, false);
}

void BView::Invalidate()
{
    Invalidate(Bounds());
}

void BView::Invalidate(BRect rect)
{
    if (fWindow == nullptr)
        return;
    // Cut to the visible part, so a hidden view, or one scrolled fully out of its parent, asks for
    // no redraw.
    BRect area = ConvertToWindow(rect) & VisibleInWindow();
    if (area.IsValid())
        fWindow->InvalidateInWindow(area);
}

void BView::Flush() const
{
    if (fWindow != nullptr)
        fWindow->Flush();
}

void BView::Sync() const
{
    Flush();
}

// Lists a view before its children and children in fChildren order, so inserting with `before`
// changes a view's place here. A hidden view leaves out its whole subtree.
void BView::CollectNavigable(std::vector<BView*>* views)
{
    if (fHideLevel > 0)
        return;
    if (!fIsTopView && (fFlags & (B_NAVIGABLE | B_NAVIGABLE_JUMP)) != 0)
        views->push_back(this);
    for (BView* child : fChildren)
        child->CollectNavigable(views);
}

// Hidden views are told too, unlike in PulseTree, so their idea of the window's state is current
// when they are shown.
void BView::WindowActivatedTree(bool active)
{
    if (!fIsTopView)
        WindowActivated(active);
    for (size_t i = 0; i < fChildren.size(); i++)
        fChildren[i]->WindowActivatedTree(active);
}

void BView::PulseTree()
{
    if (fHideLevel > 0)
        return;
    if ((fFlags & B_PULSE_NEEDED) != 0)
        Pulse();
    for (size_t i = 0; i < fChildren.size(); i++)
        fChildren[i]->PulseTree();
}

// Ignores hiding: a hidden view with the flag still counts, though PulseTree skips it until it is
// shown.
bool BView::WantsPulse() const
{
    if ((fFlags & B_PULSE_NEEDED) != 0)
        return true;
    for (const BView* child : fChildren) {
        if (child->WantsPulse())
            return true;
    }
    return false;
}

// --- State ---

void BView::SetHighColor(rgb_color color)
{
    fHighColor = color;
}

void BView::SetHighColor(uint8 red, uint8 green, uint8 blue, uint8 alpha)
{
    fHighColor = make_color(red, green, blue, alpha);
}

rgb_color BView::HighColor() const
{
    return fHighColor;
}

void BView::SetLowColor(rgb_color color)
{
    fLowColor = color;
}

void BView::SetLowColor(uint8 red, uint8 green, uint8 blue, uint8 alpha)
{
    fLowColor = make_color(red, green, blue, alpha);
}

rgb_color BView::LowColor() const
{
    return fLowColor;
}

// Only stores the colour. The view keeps its old background on the screen until it is next drawn,
// so call Invalidate to show the change at once.
void BView::SetViewColor(rgb_color color)
{
    fViewColor = color;
}

void BView::SetViewColor(uint8 red, uint8 green, uint8 blue, uint8 alpha)
{
    fViewColor = make_color(red, green, blue, alpha);
}

rgb_color BView::ViewColor() const
{
    return fViewColor;
}

void BView::SetPenSize(float size)
{
    fPenSize = size;
}

float BView::PenSize() const
{
    return fPenSize;
}

void BView::SetDrawingMode(drawing_mode mode)
{
    fDrawingMode = mode;
}

drawing_mode BView::DrawingMode() const
{
    return fDrawingMode;
}

void BView::MovePenTo(BPoint where)
{
    fPen = where;
}

void BView::MovePenTo(float x, float y)
{
    fPen = BPoint(x, y);
}

void BView::MovePenBy(float dx, float dy)
{
    fPen = BPoint(fPen.x + dx, fPen.y + dy);
}

BPoint BView::PenLocation() const
{
    return fPen;
}

void BView::SetFont(const BFont* font, uint32 mask)
{
    if (font == nullptr)
        return;
    // A partial mask merges the named attributes into the current font and leaves the others as
    // they were.
    if (mask == B_FONT_ALL)
        fFont = *font;
    else
        fFont.SetAttributesFrom(*font, mask);
}

void BView::GetFont(BFont* font) const
{
    if (font != nullptr)
        *font = fFont;
}

// Changes this view's own copy of the font; the BFont once given to SetFont is not touched.
void BView::SetFontSize(float size)
{
    fFont.SetSize(size);
}

void BView::GetFontHeight(font_height* height) const
{
    fFont.GetHeight(height);
}

float BView::StringWidth(const char* string) const
{
    // A null string measures 0, so callers need not check before laying out text.
    return string == nullptr ? 0 : fFont.StringWidth(string);
}

float BView::StringWidth(const char* string, int32 length) const
{
    return string == nullptr ? 0 : fFont.StringWidth(string, length);
}
