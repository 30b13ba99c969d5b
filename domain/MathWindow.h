#pragma once

#include "common/WindowCommands.h"
#include "kit/interface/Window.h"
#include "kit/storage/File.h"

class BFilePanel;
class BMenuBar;
class MathView;
class PictureSaver;

// The domain window, "Vordane, Z-plane": the menu bar at the top, built from the window
// commands, and the domain view below it. Closing it ends the application.
class MathWindow : public BWindow, public CommandHost {
public:
    explicit MathWindow(BRect frame);
    ~MathWindow() override;

    void MessageReceived(BMessage* message) override;
    // After every message, offers the domain to the image windows when the message changed it,
    // and brings the menus' check marks in line with the state.
    void DispatchMessage(BMessage* message, BHandler* target) override;
    void WindowActivated(bool active) override;
    bool QuitRequested() override;

    // Scans the clipboard's text for header lines (message 106).
    void ReadClipboard();

    // What the window's commands act on (WindowCommands).
    PlaneChoices Choices() const override;
    void SetChoices(const PlaneChoices& choices) override;
    bool HasGridLines() const override { return true; }
    void ShowFormulaDialog() override;
    void ShowSavePanel() override;
    void ShowOpenPanel() override;
    void ChangeShape() override;

    MathView* domainView;
    BFilePanel* openPanel;
    // "Save Picture…": its panel and the writing of the domain view.
    PictureSaver* pictureSaver;
    // The file the application is scanning, while it scans one.
    BFile openedFile;

private:
    BMenuBar* fMenuBar;
};
