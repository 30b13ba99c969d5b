#pragma once

#include "kit/app/Handler.h"
#include "kit/interface/Font.h"
#include "kit/interface/GraphicsDefs.h"
#include "kit/interface/InterfaceDefs.h"
#include "kit/interface/Point.h"
#include "kit/interface/Rect.h"

#include <string>
#include <vector>

class BMessage;
class BPolygon;
class BWindow;
class Painter;

// A rectangle of a window that draws and takes input. Views form a tree: each has a frame in
// its parent's coordinates and bounds in its own, normally with (0, 0) at its left top corner.
// Every hook runs in the window's thread with the window locked; so must every call below once
// the view belongs to a window. Before that, a view is a plain object of the thread that made
// it, and needs no application, display or window: it can be made, set up and deleted anywhere.
//
// Drawing calls paint the window's back buffer at once, clipped to the view. Inside Draw they
// are also clipped to the area being updated. What is drawn outside Draw (a mouse-tracking loop,
// say) reaches the screen at the next GetMouse, Flush, or when the current message is done.
//
// A view tree that belongs to no window draws only while ViewPictureWriter draws it into a
// picture, and then exactly as it would in a window whose left top corner is the origin of the
// tree root's parent coordinates: same origin, same clipping to the view and its ancestors, same
// colours, pen and font. At any other time its drawing calls paint nothing.
class BView : public BHandler {
public:
    BView(BRect frame, const char* name, uint32 resizingMode, uint32 flags);
    virtual ~BView();

    // Hooks.
    virtual void AttachedToWindow();
    virtual void AllAttached();
    virtual void DetachedFromWindow();
    virtual void AllDetached();
    virtual void Draw(BRect updateRect);
    virtual void MouseDown(BPoint where);
    virtual void MouseUp(BPoint where);
    virtual void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage);
    virtual void KeyDown(const char* bytes, int32 numBytes);
    virtual void KeyUp(const char* bytes, int32 numBytes);
    // Called only for views with B_FRAME_EVENTS; the arguments are the new Width() and
    // Height().
    virtual void FrameResized(float newWidth, float newHeight);
    virtual void FrameMoved(BPoint newPosition);
    virtual void WindowActivated(bool active);
    // Called for views with B_PULSE_NEEDED at the window's pulse rate.
    virtual void Pulse();
    virtual void MakeFocus(bool focus = true);
    virtual void MessageReceived(BMessage* message) override;

    // The tree.
    void AddChild(BView* child, BView* before = nullptr);
    bool RemoveChild(BView* child);
    bool RemoveSelf();
    int32 CountChildren() const;
    BView* ChildAt(int32 index) const;
    BView* NextSibling() const;
    BView* PreviousSibling() const;
    BView* Parent() const;
    BWindow* Window() const;
    // This view or the first of its descendants, depth first, with that name.
    BView* FindView(const char* name) const;

    // Geometry.
    BRect Bounds() const;
    BRect Frame() const;
    void MoveTo(BPoint where);
    void MoveTo(float x, float y);
    void MoveBy(float dx, float dy);
    void ResizeTo(float width, float height);
    void ResizeBy(float dx, float dy);
    // Moves the bounds' left top corner to `where`, so that point of the view's own coordinates
    // shows at the frame's left top corner.
    void ScrollTo(BPoint where);
    void ScrollTo(float x, float y) { ScrollTo(BPoint(x, y)); }
    void ScrollBy(float dx, float dy);

    uint32 ResizingMode() const;
    void SetResizingMode(uint32 mode);
    uint32 Flags() const;
    void SetFlags(uint32 flags);

    void Show();
    void Hide();
    // True when the view or one of its ancestors is hidden, or the window is.
    bool IsHidden() const;
    // True while ViewPictureWriter draws the view into a picture, in a window or in none: Draw
    // can then leave out what belongs to the window on the screen rather than to the picture.
    bool IsPrinting() const;

    // Conversion between the view's coordinates and its parent's, its window's and the
    // screen's.
    void ConvertToParent(BPoint* point) const;
    BPoint ConvertToParent(BPoint point) const;
    void ConvertFromParent(BPoint* point) const;
    BPoint ConvertFromParent(BPoint point) const;
    void ConvertToParent(BRect* rect) const;
    BRect ConvertToParent(BRect rect) const;
    void ConvertFromParent(BRect* rect) const;
    BRect ConvertFromParent(BRect rect) const;
    void ConvertToWindow(BPoint* point) const;
    BPoint ConvertToWindow(BPoint point) const;
    void ConvertFromWindow(BPoint* point) const;
    BPoint ConvertFromWindow(BPoint point) const;
    void ConvertToWindow(BRect* rect) const;
    BRect ConvertToWindow(BRect rect) const;
    void ConvertFromWindow(BRect* rect) const;
    BRect ConvertFromWindow(BRect rect) const;
    void ConvertToScreen(BPoint* point) const;
    BPoint ConvertToScreen(BPoint point) const;
    void ConvertFromScreen(BPoint* point) const;
    BPoint ConvertFromScreen(BPoint point) const;
    void ConvertToScreen(BRect* rect) const;
    BRect ConvertToScreen(BRect rect) const;
    void ConvertFromScreen(BRect* rect) const;
    BRect ConvertFromScreen(BRect rect) const;

    // Keyboard focus: at most one view of a window is the focus view; key messages go to it.
    bool IsFocus() const;

    // The pointer's position in this view's coordinates (it may lie outside the view or the
    // window) and the buttons held, as they are now, whatever the window's queue holds; the
    // mouse messages stay queued. Call it with the window locked. It also presents what has
    // been drawn so far, so a loop that draws and polls the mouse is seen as it goes. A view in
    // no window has no pointer over it: it reports (0, 0) and no buttons, and leaves the
    // display alone.
    void GetMouse(BPoint* location, uint32* buttons, bool checkMessageQueue = true);
    // GetMouse for a loop that tracks the pointer: waits until the pointer has moved or a
    // button has changed since this view last read it (here or with GetMouse), at most
    // `timeout`, then reads it as GetMouse does. The window stays locked while it waits. A
    // view in no window waits the whole timeout.
    void WaitForMouse(BPoint* location, uint32* buttons, bigtime_t timeout);

    // Marks the area (view coordinates) to be drawn again; Draw follows through the window's
    // message loop.
    void Invalidate();
    void Invalidate(BRect rect);
    // Presents what has been drawn into the window so far.
    void Flush() const;
    void Sync() const;

    // Colours. The high colour is black, the low and view colours white until set. The view
    // colour fills the view before Draw is called; B_TRANSPARENT_COLOR leaves it unfilled.
    void SetHighColor(rgb_color color);
    void SetHighColor(uint8 red, uint8 green, uint8 blue, uint8 alpha = 255);
    rgb_color HighColor() const;
    void SetLowColor(rgb_color color);
    void SetLowColor(uint8 red, uint8 green, uint8 blue, uint8 alpha = 255);
    rgb_color LowColor() const;
    void SetViewColor(rgb_color color);
    void SetViewColor(uint8 red, uint8 green, uint8 blue, uint8 alpha = 255);
    rgb_color ViewColor() const;

    void SetPenSize(float size);
    float PenSize() const;
    // B_OP_COPY until set.
    void SetDrawingMode(drawing_mode mode);
    drawing_mode DrawingMode() const;
    void MovePenTo(BPoint where);
    void MovePenTo(float x, float y);
    void MovePenBy(float dx, float dy);
    BPoint PenLocation() const;

    // Fonts. SetFont copies only the attributes that mask names.
    void SetFont(const BFont* font, uint32 mask = B_FONT_ALL);
    void GetFont(BFont* font) const;
    void SetFontSize(float size);
    void GetFontHeight(font_height* height) const;
    float StringWidth(const char* string) const;
    float StringWidth(const char* string, int32 length) const;

    // Shapes, in view coordinates, with the pattern's high and low colours. Rectangles have
    // inclusive whole-pixel edges; ellipses are inscribed in the same block of pixels;
    // polygons fill by the non-zero winding rule. StrokeLine(to) starts at the pen and every
    // StrokeLine leaves the pen at its end.
    void StrokeLine(BPoint to, ::pattern p = B_SOLID_HIGH);
    void StrokeLine(BPoint from, BPoint to, ::pattern p = B_SOLID_HIGH);
    void StrokeRect(BRect rect, ::pattern p = B_SOLID_HIGH);
    void FillRect(BRect rect, ::pattern p = B_SOLID_HIGH);
    void StrokeEllipse(BRect rect, ::pattern p = B_SOLID_HIGH);
    void StrokeEllipse(BPoint center, float xRadius, float yRadius, ::pattern p = B_SOLID_HIGH);
    void FillEllipse(BRect rect, ::pattern p = B_SOLID_HIGH);
    void FillEllipse(BPoint center, float xRadius, float yRadius, ::pattern p = B_SOLID_HIGH);
    void StrokePolygon(const BPolygon* polygon, bool closed = true, ::pattern p = B_SOLID_HIGH);
    void StrokePolygon(const BPoint* points, int32 count, bool closed = true,
                       ::pattern p = B_SOLID_HIGH);
    void FillPolygon(const BPolygon* polygon, ::pattern p = B_SOLID_HIGH);
    void FillPolygon(const BPoint* points, int32 count, ::pattern p = B_SOLID_HIGH);

    // Text in the high colour, with the pen point on the base line at the left of the first
    // glyph. Without a point the text starts at the pen; either way the pen moves to its end.
    void DrawString(const char* string);
    void DrawString(const char* string, BPoint where);
    void DrawString(const char* string, int32 length);
    void DrawString(const char* string, int32 length, BPoint where);

private:
    friend class BWindow;
    friend class ViewPictureWriter;

    // The top view of a window: it covers the window, and views added to the window are its
    // children (their Parent() is nullptr, as for any view added to a window directly).
    struct TopViewTag {};
    BView(TopViewTag, BRect bounds);

    void AttachTree(BWindow* window);
    void DetachTree();
    void CallAttached();
    void CallAllAttached();
    void CallDetached();
    void CallAllDetached();
    bool ContainsView(const BView* view) const;
    // Changes the frame in the parent's coordinates, lays out the children by their resizing
    // modes and calls the frame hooks.
    void SetFrame(BRect frame);
    void ParentResized(float dx, float dy);
    // This view's bounds in window coordinates, cut by every ancestor; invalid when hidden.
    BRect VisibleInWindow() const;
    BView* ViewAt(BPoint windowPoint);
    void DrawTree(BRect updateInWindow);
    void CollectNavigable(std::vector<BView*>* views);
    void WindowActivatedTree(bool active);
    void PulseTree();
    bool WantsPulse() const;

    // The painter set up for this view, or nullptr when nothing of it can be painted now.
    Painter* PreparePainter();
    // The painter that ViewPictureWriter has given this view or its nearest ancestor that has
    // one, for a tree in no window; nullptr when there is none.
    Painter* OffscreenPainter() const;
    template <typename DrawFunction> void DrawWithPattern(const ::pattern& p, DrawFunction draw);

    BWindow* fWindow;
    BView* fParent;
    std::vector<BView*> fChildren;
    BRect fFrame;
    BPoint fScroll;
    uint32 fResizingMode;
    uint32 fFlags;
    int32 fHideLevel;
    bool fIsTopView;
    // The display's number of the pointer's state this view last read.
    uint64_t fMouseSeen = 0;

    rgb_color fHighColor;
    rgb_color fLowColor;
    rgb_color fViewColor;
    float fPenSize;
    drawing_mode fDrawingMode;
    BPoint fPen;
    BFont fFont;
    // Set only while ViewPictureWriter draws this view, and only when it is in no window.
    Painter* fOffscreen;
};
