#pragma once

#include "kit/app/Looper.h"
#include "kit/app/Messenger.h"
#include "kit/support/SupportDefs.h"

#include <atomic>
#include <string>
#include <vector>

class BMessage;
class BWindow;
class EventPump;

// The application object. Its loop runs in the thread that calls Run (the main thread), which
// also pumps the display's events when a display has installed an event pump.
//
// At launch, Run first delivers the command line: B_ARGV_RECEIVED (ArgvReceived) when there are
// arguments, then one B_REFS_RECEIVED (RefsReceived) holding an entry_ref under "refs" for each
// argument after the program's name, since the program takes no options; then B_READY_TO_RUN
// (ReadyToRun). These come before anything posted earlier. B_QUIT_REQUESTED asks QuitRequested
// and, when it agrees, Quit ends the loop; Run then closes the windows that are still open and
// returns. Delete the object after Run returns; the destructor quits any looper still running.
class BApplication : public BLooper {
public:
    // The signature is a MIME type of the form "application/...".
    explicit BApplication(const char* signature);
    BApplication(const char* signature, status_t* error);
    ~BApplication() override;

    // B_OK, B_BAD_VALUE for a malformed signature, B_NOT_ALLOWED when another application
    // object exists (be_app then stays the other one).
    status_t InitCheck() const;
    const char* Signature() const;

    thread_id Run() override;
    // Ends the loop after the message being handled, without deleting the object. From another
    // thread it asks the loop to end and returns at once.
    void Quit() override;
    // The default asks every window's QuitRequested (each window locked), quits each window
    // that agrees, and answers false at the first one that refuses.
    bool QuitRequested() override;
    void DispatchMessage(BMessage* message, BHandler* handler) override;
    void MessageReceived(BMessage* message) override;

    virtual void ReadyToRun();
    virtual void ArgvReceived(int32 argc, char** argv);
    virtual void RefsReceived(BMessage* message);
    virtual void AboutRequested();

    // True until ReadyToRun has returned.
    bool IsLaunching() const;

    // The windows that registered themselves (BLooper::RegisterWindow), oldest first.
    int32 CountWindows() const;
    BWindow* WindowAt(int32 index) const;

    // Kit-internal. The display installs its pump before Run and removes it (nullptr) after
    // Run returns, from the application's thread. Once SetEventPump returns, no post wakes the
    // previous pump any more. Run waits at most half a second in one Pump call.
    static void SetEventPump(EventPump* pump);
    static EventPump* CurrentEventPump();
    // Kit-internal, for tests: the argument list Run delivers, argv[0] first, instead of the
    // process's own command line.
    static void SetLaunchArguments(const std::vector<std::string>& argv);
    static void UseProcessLaunchArguments();

private:
    void PostLaunchMessages();
    // Quits every looper but this one, windows first, and waits for their threads to end.
    void QuitWindows();
    void QuitLoopers();

    std::string fSignature;
    status_t fInitStatus;
    std::atomic<bool> fLaunching;
    bool fRan;
};

// The application object, set by its constructor and cleared by its destructor.
extern BApplication* be_app;
// A messenger to be_app.
extern BMessenger be_app_messenger;
