#pragma once

#include "common/WindowCascade.h"
#include "common/WindowCommands.h"
#include "kit/interface/Window.h"

#include <memory>

class BMenuBar;
class ImageRecord;
class PictureSaver;
class VordaneView;

// An image window: a menu bar with the "Transform" and "Misc" menus above one image view.
// The image opener makes it hidden, gives the view its record and shows it; from then on it
// lives until the user closes it and depends on no other window. Its Transform menu maps the
// image once more into a further window.
//
// A new window stands at the frame it is given as long as it lies whole on the screen, title
// bar included; one that would leave it starts again at the screen's top left (shrunk where
// the screen is smaller than it), so that windows made one from another cascade down from
// there instead of walking off the screen.
class VordaneWindow : public BWindow, public CommandHost {
public:
    VordaneWindow(BRect frame, long outlineLimit, long cornersPerPass, long passes,
                  const char* title);
    // A window showing `image`, mapped for its view (see VordaneView).
    VordaneWindow(BRect frame, const char* title, std::unique_ptr<ImageRecord> image);
    ~VordaneWindow() override;

    // The bounds of the image view of a window of `frame`, below its menu bar.
    static BRect ViewBounds(BRect frame);
    // Where a window asked for at `frame` is placed on a screen of that frame.
    static BRect PlacedOnScreen(BRect frame, BRect screen);

    void MessageReceived(BMessage* message) override;
    // After every message, brings the menus' check marks in line with the state.
    void DispatchMessage(BMessage* message, BHandler* target) override;
    bool QuitRequested() override;
    void WindowActivated(bool active) override;
    // Marks the menus' items by the choices and lines the filled image took, then shows.
    void Show() override;

    // What the window's commands act on (WindowCommands).
    PlaneChoices Choices() const override;
    void SetChoices(const PlaneChoices& choices) override;
    bool HasGridLines() const override;
    std::string WhyNoGridLines() const override;
    void ShowFormulaDialog() override;
    void ShowSavePanel() override;

    VordaneView* view;
    // Its place in the domain's cascade of images, for an image of the domain; let go as the
    // window is deleted.
    std::unique_ptr<WindowCascade::Member> cascadePlace;

private:
    std::unique_ptr<PictureSaver> fPictureSaver;
    BMenuBar* fMenuBar;
};
