/*
 * Runs the application's own message loop and brings the other loopers down with it. The
 * constructor claims the be_app globals, and Run puts the launch messages at the head of the
 * queue, loops until told to quit and then quits the windows. DispatchMessage turns the launch
 * messages into the ArgvReceived, RefsReceived and ReadyToRun hooks. Windows are closed through
 * one shared walk that locks them in turn, politely in QuitRequested and without asking in
 * QuitWindows. The destructor quits whatever loopers remain and waits for their threads.
 */
#include "kit/app/Application.h"

#include "kit/app/AppDefs.h"
#include "kit/app/LooperRegistry.h"
#include "kit/app/LooperState.h"
#include "kit/app/MemoryArenas.h"
#include "kit/app/Message.h"
#include "kit/storage/Entry.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>
#include <utility>

// Set by the first application made and cleared by the destructor of that same one; a second
// leaves both globals alone.
BApplication* be_app = nullptr;
BMessenger be_app_messenger;

namespace {

// How long quitting waits for one window's lock before it goes on to the others.
const bigtime_t kQuitLockSlice = 20000;

// Locks the application's windows one after another and hands each to `act`, which unlocks
// or quits it and answers whether to go on. A window whose lock is not free within a slice is
// tried again after the others: its thread may be waiting in an alert's Go, which holds the
// lock until the alert goes, and the alert may be one of the windows further on. Windows made
// meanwhile are taken too. Answers false when `act` stopped.
bool ForEachWindowLocked(const std::function<bool(BLooper*)>& act)
{
    std::set<BLooper*> taken;
    for (;;) {
        bool waiting = false;
        bool tookAny = false;
        // The list is fetched afresh each round. With A free and B busy, round one takes A, round
        // two takes B once its lock is free, and round three finds nothing left and ends the walk.
        for (BLooper* window : LooperRegistry::Default().WindowLoopers()) {
            if (taken.count(window) != 0)
                continue;
            const status_t status = LooperRegistry::Default().Lock(window, kQuitLockSlice);
            if (status == B_TIMED_OUT) {
                waiting = true;
                continue;
            }
            // Marked before the status is looked at, so a window whose lock fails for another
            // reason than time is not tried for ever.
            taken.insert(window);
            if (status != B_OK)
                continue;
            tookAny = true;
            if (!act(window))
                return false;
        }
        // A round that took a window is followed by another, as `act` may have led to new windows.
        // Waiting costs no busy loop: each held lock takes up its slice of 20 ms.
        if (!waiting && !tookAny)
            return true;
    }
}

std::mutex sLaunchArgumentsMutex;
// Empty means that the process's own arguments are read; a vector that was set counts even when it
// has no elements.
std::optional<std::vector<std::string>> sLaunchArguments;

std::vector<std::string> ProcessArguments()
{
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    if (!file)
        return {};
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    std::vector<std::string> arguments;
    size_t start = 0;
    // Each argument ends in a zero byte. For "app", 0, "-x", 0 the ends are found at 3 and 6,
    // giving "app" and "-x", and start becomes 7, the size, which stops the loop. Empty arguments
    // are kept.
    while (start < text.size()) {
        size_t end = text.find('\0', start);
        if (end == std::string::npos)
            end = text.size();
        arguments.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return arguments;
}

std::vector<std::string> LaunchArguments()
{
    std::lock_guard<std::mutex> lock(sLaunchArgumentsMutex);
    return sLaunchArguments ? *sLaunchArguments : ProcessArguments();
}

bool IsApplicationSignature(const char* signature)
{
    if (signature == nullptr)
        return false;
    const std::string_view prefix = "application/";
    const std::string_view text(signature);
    // Something must follow the prefix, so "application/" alone is refused. The prefix itself
    // matches in either case.
    if (text.size() <= prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); i++) {
        // The cast matters: tolower is undefined for negative values, which a plain char above 127
        // can have.
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    }
    return true;
}

} // namespace

BApplication::BApplication(const char* signature) : BApplication(signature, nullptr) {}

BApplication::BApplication(const char* signature, status_t* error)
    : BLooper(signature), fSignature(signature != nullptr ? signature : ""), fInitStatus(B_OK),
      fLaunching(true), fRan(false)
{
    // The application's loop belongs to the thread that made it until Run takes it over.
    fState->AdoptCallingThread();
    fState->SetWakesEventPump(true);
    LimitMemoryArenas();
    if (!IsApplicationSignature(signature))
        fInitStatus = B_BAD_VALUE;
    if (be_app == nullptr) {
        be_app = this;
        be_app_messenger = BMessenger(this);
    } else {
        // Replaces a bad signature's error, if there was one: a second application reports
        // B_NOT_ALLOWED either way.
        fInitStatus = B_NOT_ALLOWED;
    }
    if (error != nullptr)
        *error = fInitStatus;
}

BApplication::~BApplication()
{
    // Comes before be_app is cleared, because windows and loopers may still use it while they
    // close.
    QuitLoopers();
    if (be_app == this) {
        be_app_messenger = BMessenger();
        be_app = nullptr;
    }
}

status_t BApplication::InitCheck() const
{
    return fInitStatus;
}

const char* BApplication::Signature() const
{
    return fSignature.c_str();
}

thread_id BApplication::Run()
{
    const thread_id thread = find_thread(nullptr);
    // The loop can be run once per object; later calls return at once without touching the queue.
    if (fRan)
        return B_NOT_ALLOWED;
    fRan = true;
    fState->AdoptCallingThread();
    // Queued before the lock is released and the loop starts, so launch messages come ahead of
    // anything posted since construction.
    PostLaunchMessages();
    fState->ReleaseConstructorLock();
    // Quit before Run (from this thread) leaves nothing to run.
    if (!fQuitting && Loop())
        Unlock();
    QuitWindows();
    return thread;
}

void BApplication::Quit()
{
    // On the application's own thread a flag is enough, and it also works before Run. Another
    // thread posts a quit envelope instead and returns without waiting for the loop to end.
    if (fState->Thread() == find_thread(nullptr)) {
        fQuitting = true;
        return;
    }
    LooperState::Envelope quit;
    quit.quit = true;
    fState->Post(std::move(quit));
}

bool BApplication::QuitRequested()
{
    // Each window that agrees is quit at once, so a refusal does not bring back those already
    // closed. If the second of three free windows refuses, the first is gone and the third is
    // never asked.
    return ForEachWindowLocked([](BLooper* window) {
        if (!window->QuitRequested()) {
            window->Unlock();
            return false;
        }
        window->Quit();
        return true;
    });
}

void BApplication::DispatchMessage(BMessage* message, BHandler* handler)
{
    if (handler != this) {
        BLooper::DispatchMessage(message, handler);
        return;
    }
    switch (message->what) {
    case B_ARGV_RECEIVED: {
        int32 argc = 0;
        if (message->FindInt32("argc", &argc) != B_OK)
            argc = 0;
        // All strings are collected before any pointer is taken, since a growing vector moves its
        // strings and would leave earlier pointers dangling. The pointers are good only during
        // ArgvReceived.
        std::vector<std::string> strings;
        const char* argument = nullptr;
        for (int32 i = 0; i < argc && message->FindString("argv", i, &argument) == B_OK; i++)
            strings.emplace_back(argument);
        std::vector<char*> argv;
        for (std::string& string : strings)
            argv.push_back(string.data());
        // Ends the array with a null pointer, as for main. The count passed on is that of the
        // strings really found, which can be less than "argc".
        argv.push_back(nullptr);
        ArgvReceived(static_cast<int32>(strings.size()), argv.data());
        break;
    }
    case B_REFS_RECEIVED:
        RefsReceived(message);
        break;
    case B_READY_TO_RUN:
        // ReadyToRun is called for the first such message only. The flag falls after the hook, so
        // IsLaunching still answers true inside it.
        if (fLaunching) {
            ReadyToRun();
            fLaunching = false;
        }
        break;
    case B_ABOUT_REQUESTED:
        AboutRequested();
        break;
    default:
        BLooper::DispatchMessage(message, handler);
        break;
    }
}

void BApplication::MessageReceived(BMessage* message)
{
    BLooper::MessageReceived(message);
}

void BApplication::ReadyToRun() {}

void BApplication::ArgvReceived(int32 /*argc*/, char** /*argv*/) {}

void BApplication::RefsReceived(BMessage* /*message*/) {}

void BApplication::AboutRequested() {}

bool BApplication::IsLaunching() const
{
    return fLaunching;
}

int32 BApplication::CountWindows() const
{
    return LooperRegistry::Default().CountWindows();
}

BWindow* BApplication::WindowAt(int32 index) const
{
    return LooperRegistry::Default().WindowAt(index);
}

void BApplication::SetEventPump(EventPump* pump)
{
    LooperRegistry::Default().SetEventPump(pump);
}

EventPump* BApplication::CurrentEventPump()
{
    return LooperRegistry::Default().CurrentEventPump();
}

void BApplication::SetLaunchArguments(const std::vector<std::string>& argv)
{
    std::lock_guard<std::mutex> lock(sLaunchArgumentsMutex);
    // Read when Run posts the launch messages, so a change made after that has no effect on this
    // run.
    sLaunchArguments = argv;
}

void BApplication::UseProcessLaunchArguments()
{
    std::lock_guard<std::mutex> lock(sLaunchArgumentsMutex);
    sLaunchArguments.reset();
}

void BApplication::PostLaunchMessages()
{
    const std::vector<std::string> arguments = LaunchArguments();
    std::vector<std::unique_ptr<BMessage>> launch;
    // The first argument is the program's name; alone it leads to neither an argument message nor
    // refs.
    if (arguments.size() > 1) {
        auto argv = std::make_unique<BMessage>(B_ARGV_RECEIVED);
        argv->AddInt32("argc", static_cast<int32>(arguments.size()));
        for (const std::string& argument : arguments)
            argv->AddString("argv", argument);
        std::error_code error;
        // The error_code form does not throw; if the directory cannot be read, the message goes
        // out without "cwd".
        const std::filesystem::path cwd = std::filesystem::current_path(error);
        if (!error)
            argv->AddString("cwd", cwd.string());
        launch.push_back(std::move(argv));

        auto refs = std::make_unique<BMessage>(B_REFS_RECEIVED);
        // Every non-empty argument becomes a ref, options included, so a receiver has to sort out
        // which ones are files.
        for (size_t i = 1; i < arguments.size(); i++) {
            if (arguments[i].empty())
                continue;
            const entry_ref ref(arguments[i]);
            refs->AddRef("refs", &ref);
        }
        if (!refs->IsEmpty())
            launch.push_back(std::move(refs));
    }
    launch.push_back(std::make_unique<BMessage>(B_READY_TO_RUN));

    // Pushed to the front in reverse, so they come first and in launch order.
    for (auto it = launch.rbegin(); it != launch.rend(); ++it) {
        LooperState::Envelope envelope;
        envelope.message = std::move(*it);
        envelope.target = this;
        fState->PostFront(std::move(envelope));
    }
}

void BApplication::QuitWindows()
{
    // Nobody is asked here, so this walk always goes on to the last window.
    ForEachWindowLocked([](BLooper* window) {
        window->Quit();
        return true;
    });
}

void BApplication::QuitLoopers()
{
    QuitWindows();
    // Quitting a looper may make new ones, so go round until a pass finds none.
    std::set<BLooper*> quit;
    for (;;) {
        bool quitAny = false;
        for (BLooper* looper : LooperRegistry::Default().Loopers()) {
            // The insert marks a looper as tried even when its lock then fails, so the rounds come
            // to an end. The application skips itself, as it is the one being destroyed.
            if (looper == this || !quit.insert(looper).second ||
                LooperRegistry::Default().Lock(looper, B_INFINITE_TIMEOUT) != B_OK)
                continue;
            looper->Quit();
            quitAny = true;
        }
        if (!quitAny)
            break;
    }
    // Quit loopers may still be finishing on their own threads; the destructor must not go on
    // before they have ended.
    LooperRegistry::Default().WaitForLoopThreads();
}
