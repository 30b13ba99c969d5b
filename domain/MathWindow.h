#pragma once

#include "File.h"
#include "Window.h"

class BFilePanel;
class MathView;
class PictureSaver;

// The domain window, "Vordane, Z-plane": the menu bar at the top (built by the application)
// and the domain view below it. Closing it ends the application.
class MathWindow : public BWindow {
public:
    explicit MathWindow(BRect frame);
    ~MathWindow() override;

    void MessageReceived(BMessage* message) override;
    // After every message, offers the domain to the image windows when the message changed it.
    void DispatchMessage(BMessage* message, BHandler* target) override;
    void WindowActivated(bool active) override;
    bool QuitRequested() override;

    // Scans the clipboard's text for header lines (message 106).
    void ReadClipboard();

    MathView* domainView;
    BFilePanel* openPanel;
    // "Save Picture…": its panel and the writing of the domain view.
    PictureSaver* pictureSaver;
    // The file the application is scanning, while it scans one.
    BFile openedFile;
};
