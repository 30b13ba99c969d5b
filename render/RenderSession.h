#pragma once

#include "HeadlessDriver.h"
#include "RenderOptions.h"
#include "StepFigures.h"

#include <string>
#include <vector>

class BAlert;
class BView;
class BWindow;
class VordaneApplication;

// One run of vordane-render: the whole desktop program on the headless display, worked as a
// user works it. The domain and the constants are set in their windows, each map of the chain
// is chosen for the window of the step before (the domain window for the first), so the
// program's own drivers map, log and draw; the figures are read from the log and the new
// windows' records, and the pictures are drawn by the windows' own views.
//
// A modal alert that a mapping shows is answered as a user would, by its "OK" button, so
// nothing waits for a person.
class RenderSession {
public:
    enum Outcome {
        kDone = 0,
        // The program failed in a way no input explains.
        kFailed = 1,
        // Input that only running could find wrong: a map refused, a file not written.
        kBadInput = 2,
    };

    explicit RenderSession(const RenderOptions& options);

    // Runs the program in the calling thread, which must be the process's main thread, and
    // returns once it has quit. Call it once.
    Outcome Run();

    const std::vector<StepFigures>& Steps() const { return fSteps; }
    // Why the run did not succeed, in one line.
    const std::string& Error() const { return fError; }
    // What the user should know of a run that succeeded: images traced only in part.
    const std::vector<std::string>& Notes() const { return fNotes; }

    // A file system status as a reader understands it ("no such folder").
    static std::string StatusText(status_t status);

    // How long one step may take, alerts answered; beyond it the run has failed.
    static constexpr bigtime_t kStepTimeout = 600000000;

private:
    void Body();
    void Work();
    void CloseImageWindows();
    bool Fail(Outcome outcome, const std::string& error);
    bool Begin();
    bool SetDomain();
    bool SetConstants();
    bool MapStep(int32 index);
    // Waits until the program is idle, answering the alerts that come up meanwhile; the
    // titles and texts of those answered are added to the two lists.
    bool SettleAnsweringAlerts(std::vector<std::string>* alertTitles,
                               std::vector<std::string>* alertTexts);
    BAlert* ShownAlert() const;
    // Reads the alert and chooses its default button; true once the alert has gone.
    bool Answer(BAlert* alert, std::string* title, std::string* text);
    bool WaitUntilGone(BWindow* window);
    bool ReadRecord(BWindow* window, StepFigures* figures);
    size_t LogLength();
    std::string LogSince(size_t length);
    bool DrawStep(int32 step);
    BView* ViewOf(int32 step) const;
    int32 ZoomLevelOf(int32 step, BView* view) const;
    void RemoveWritten();

    const RenderOptions& fOptions;
    HeadlessDriver fDriver;
    VordaneApplication* fApp;
    // The window of every step: the domain window, then the image windows.
    std::vector<BWindow*> fWindows;
    std::vector<StepFigures> fSteps;
    std::vector<std::string> fNotes;
    std::vector<std::string> fWritten;
    Outcome fOutcome;
    std::string fError;
};
