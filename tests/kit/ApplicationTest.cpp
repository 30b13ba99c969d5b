#include "Latch.h"

#include "kit/app/Application.h"
#include "kit/app/EventPump.h"
#include "kit/app/Message.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

enum : uint32 { kLog = 100001, kPing = 'P' };

class ApplicationTest : public testing::Test {
protected:
    void SetUp() override { BApplication::SetLaunchArguments({"vordane"}); }
    void TearDown() override
    {
        BApplication::SetEventPump(nullptr);
        BApplication::UseProcessLaunchArguments();
    }
};

// An application that records its hooks in order.
class RecordingApp : public BApplication {
public:
    RecordingApp() : BApplication("application/x-vordane-test") {}

    std::vector<std::string> hooks;
    std::vector<std::string> argv;
    std::vector<std::string> refs;
    int32 refsMessages = 0;
    int32 hooksOutsideRunThread = 0;
    thread_id runThread = find_thread(nullptr);
    bool quitOnReady = true;

    void ArgvReceived(int32 argc, char** arguments) override
    {
        Note("argv");
        for (int32 i = 0; i < argc; i++)
            argv.emplace_back(arguments[i]);
    }
    void RefsReceived(BMessage* message) override
    {
        Note("refs");
        refsMessages++;
        type_code type = 0;
        int32 count = 0;
        if (message->GetInfo("refs", &type, &count) != B_OK || type != B_REF_TYPE)
            return;
        for (int32 i = 0; i < count; i++) {
            entry_ref ref;
            if (message->FindRef("refs", i, &ref) == B_OK)
                refs.push_back(ref.Path());
        }
    }
    void ReadyToRun() override
    {
        Note("ready");
        if (quitOnReady)
            PostMessage(B_QUIT_REQUESTED);
    }
    void MessageReceived(BMessage* message) override
    {
        Note(message->what == kLog ? "log" : "message");
    }

private:
    void Note(const char* hook)
    {
        hooks.emplace_back(hook);
        if (find_thread(nullptr) != runThread || !IsLocked())
            hooksOutsideRunThread++;
    }
};

// What a window-like looper saw, kept by the test beyond the looper's life.
struct WindowRecord {
    std::atomic<bool> destroyed{false};
    std::atomic<bool> agree{true};
    std::atomic<int32> asked{0};
    std::atomic<thread_id> askedIn{-1};
    std::atomic<bool> askedLocked{false};
};

// A looper that stands in for a window: it registers itself in the application's window list
// and answers QuitRequested as its record says.
class WindowLike : public BLooper {
public:
    explicit WindowLike(WindowRecord* record) : BLooper("window"), fRecord(record)
    {
        RegisterWindow(Tag());
    }
    ~WindowLike() override { fRecord->destroyed = true; }

    // Stands in for the BWindow pointer; it is only ever compared.
    BWindow* Tag() { return reinterpret_cast<BWindow*>(this); }

    bool QuitRequested() override
    {
        fRecord->asked++;
        fRecord->askedIn = find_thread(nullptr);
        fRecord->askedLocked = IsLocked();
        return fRecord->agree;
    }

private:
    WindowRecord* fRecord;
};

class PlainLooper : public BLooper {
public:
    explicit PlainLooper(std::atomic<bool>* destroyed) : fDestroyed(destroyed) {}
    ~PlainLooper() override { *fDestroyed = true; }

private:
    std::atomic<bool>* fDestroyed;
};

// A display's pump as the application sees it: waits for Wake or the time given, and can hand
// the application an event on its first call.
class TestPump : public EventPump {
public:
    std::atomic<int32> pumps{0};
    std::atomic<int32> wakes{0};
    // Pump calls that ended because another thread posted.
    std::atomic<int32> wokenPumps{0};
    std::atomic<int32> pumpsOutsideMainThread{0};
    std::atomic<bool> endlessWait{false};
    thread_id mainThread = find_thread(nullptr);
    BLooper* firstEventTarget = nullptr;
    // Signalled once the loop waits in the pump with nothing to wake it yet, so that a post
    // from then on has to wake it.
    Latch pumped;

    void Pump(bigtime_t maxWait) override
    {
        if (find_thread(nullptr) != mainThread)
            pumpsOutsideMainThread++;
        if (maxWait <= 0 || maxWait == B_INFINITE_TIMEOUT)
            endlessWait = true;
        if (pumps++ == 0 && firstEventTarget != nullptr)
            firstEventTarget->PostMessage(kPing);
        std::unique_lock<std::mutex> lock(fMutex);
        // The first pump returns at once for the ping it posted; signalling then would let the
        // posters post while the loop handles the ping, and no post would have to wake it.
        if (!fWoken)
            pumped.Signal();
        if (fChanged.wait_for(lock, std::chrono::microseconds(maxWait),
                              [this] { return fWoken; }) &&
            fWokenFromOutside)
            wokenPumps++;
        fWoken = false;
        fWokenFromOutside = false;
    }

    void Wake() override
    {
        wakes++;
        {
            std::lock_guard<std::mutex> lock(fMutex);
            fWoken = true;
            fWokenFromOutside = fWokenFromOutside || find_thread(nullptr) != mainThread;
        }
        fChanged.notify_all();
    }

private:
    std::mutex fMutex;
    std::condition_variable fChanged;
    bool fWoken = false;
    bool fWokenFromOutside = false;
};

} // namespace

TEST_F(ApplicationTest, RunReturnsInTheCallingThreadAfterAQuitRequest)
{
    {
        RecordingApp app;
        EXPECT_EQ(app.InitCheck(), B_OK);
        EXPECT_EQ(be_app, &app);
        EXPECT_STREQ(app.Signature(), "application/x-vordane-test");
        app.quitOnReady = false;

        // The quit request comes from another thread, as a window's would.
        std::thread quitter([&] {
            while (be_app->IsLaunching())
                snooze(1000);
            EXPECT_EQ(be_app->PostMessage(B_QUIT_REQUESTED), B_OK);
        });
        EXPECT_EQ(app.Run(), find_thread(nullptr));
        quitter.join();
        EXPECT_EQ(app.hooks, std::vector<std::string>{"ready"});
        EXPECT_EQ(app.hooksOutsideRunThread, 0);
        EXPECT_EQ(app.refsMessages, 0);
        EXPECT_FALSE(app.IsLaunching());
    }
    EXPECT_EQ(be_app, nullptr);
    EXPECT_FALSE(be_app_messenger.IsValid());
}

TEST_F(ApplicationTest, CommandLinePathsArriveAsOneRefsReceivedBeforeReadyToRun)
{
    BApplication::SetLaunchArguments({"vordane", "first.txt", "/tmp/second file", "../third"});
    RecordingApp app;
    // Posted before Run, like the start-up notice; the launch messages still come first.
    app.PostMessage(kLog);
    app.Run();

    const std::vector<std::string> hooks = {"argv", "refs", "ready", "log"};
    EXPECT_EQ(app.hooks, hooks);
    EXPECT_EQ(app.refsMessages, 1);
    const std::vector<std::string> refs = {entry_ref("first.txt").Path(), "/tmp/second file",
                                           entry_ref("../third").Path()};
    EXPECT_EQ(app.refs, refs);
    for (const std::string& path : app.refs)
        EXPECT_EQ(path.front(), '/') << path;
    const std::vector<std::string> argv = {"vordane", "first.txt", "/tmp/second file", "../third"};
    EXPECT_EQ(app.argv, argv);
}

TEST_F(ApplicationTest, ByDefaultTheProcessCommandLineIsRead)
{
    BApplication::UseProcessLaunchArguments();
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    std::vector<std::string> paths;
    for (size_t start = text.find('\0') + 1; start < text.size();) {
        const size_t end = text.find('\0', start);
        paths.push_back(entry_ref(text.substr(start, end - start)).Path());
        start = end + 1;
    }

    RecordingApp app;
    app.Run();
    EXPECT_EQ(app.refs, paths);
    EXPECT_EQ(app.refsMessages, paths.empty() ? 0 : 1);
}

TEST_F(ApplicationTest, DefaultQuitRequestedAsksEveryWindowAndQuitsThoseThatAgree)
{
    WindowRecord firstRecord;
    WindowRecord secondRecord;
    RecordingApp app;
    app.quitOnReady = false;
    auto* first = new WindowLike(&firstRecord);
    auto* second = new WindowLike(&secondRecord);
    first->Run();
    second->Run();
    ASSERT_EQ(app.CountWindows(), 2);
    EXPECT_EQ(app.WindowAt(0), first->Tag());
    EXPECT_EQ(app.WindowAt(1), second->Tag());
    EXPECT_EQ(app.WindowAt(2), nullptr);
    secondRecord.agree = false;

    // The first quit request is refused by the second window; the first one has quit by then.
    std::thread user([&] {
        while (app.IsLaunching())
            snooze(1000);
        app.PostMessage(B_QUIT_REQUESTED);
        while (secondRecord.asked == 0)
            snooze(1000);
        EXPECT_TRUE(firstRecord.destroyed);
        EXPECT_FALSE(secondRecord.destroyed);
        ASSERT_TRUE(second->Lock());
        EXPECT_EQ(app.CountWindows(), 1);
        secondRecord.agree = true;
        second->Unlock();
        app.PostMessage(B_QUIT_REQUESTED);
    });
    app.Run();
    user.join();

    EXPECT_TRUE(firstRecord.destroyed);
    EXPECT_TRUE(secondRecord.destroyed);
    EXPECT_EQ(app.CountWindows(), 0);
    // Asked in the application's thread, with the window locked.
    EXPECT_EQ(firstRecord.asked, 1);
    EXPECT_EQ(secondRecord.asked, 2);
    EXPECT_EQ(secondRecord.askedIn, find_thread(nullptr));
    EXPECT_TRUE(secondRecord.askedLocked);
}

TEST_F(ApplicationTest, RunClosesRemainingWindowsAndTheDestructorQuitsOtherLoopers)
{
    class AgreeingApp : public RecordingApp {
    public:
        bool QuitRequested() override { return true; }
    };

    WindowRecord window;
    WindowRecord hidden;
    std::atomic<bool> looperGone{false};
    {
        AgreeingApp app;
        // Closing does not ask: the application already agreed to quit.
        window.agree = false;
        (new WindowLike(&window))->Run();
        (new PlainLooper(&looperGone))->Run();
        // A window that was never shown has no thread; it is deleted all the same.
        new WindowLike(&hidden);
        app.Run();
        EXPECT_TRUE(window.destroyed);
        EXPECT_EQ(window.asked, 0);
        EXPECT_TRUE(hidden.destroyed);
        EXPECT_FALSE(looperGone);
    }
    EXPECT_TRUE(looperGone);
}

TEST_F(ApplicationTest, PostingWakesTheEventPumpAndMessagesKeepEachPostersOrder)
{
    constexpr int32 kPosters = 4;
    constexpr int32 kPerPoster = 500;

    class Counting : public BApplication {
    public:
        Counting() : BApplication("application/x-vordane-test") {}
        std::vector<std::vector<int32>> sequences = std::vector<std::vector<int32>>(kPosters);
        int32 received = 0;
        int32 pings = 0;
        Latch idleAndReady;
        void ReadyToRun() override { idleAndReady.Signal(); }
        void MessageReceived(BMessage* message) override
        {
            if (message->what == kPing) {
                pings++;
                return;
            }
            int32 poster = 0;
            int32 sequence = 0;
            if (message->FindInt32("poster", &poster) == B_OK &&
                message->FindInt32("sequence", &sequence) == B_OK)
                sequences[poster].push_back(sequence);
            if (++received == kPosters * kPerPoster)
                PostMessage(B_QUIT_REQUESTED);
        }
    };

    TestPump pump;
    BApplication::SetEventPump(&pump);
    Counting app;
    pump.firstEventTarget = &app;

    std::vector<std::thread> posters;
    for (int32 p = 0; p < kPosters; p++) {
        posters.emplace_back([&, p] {
            ASSERT_TRUE(app.idleAndReady.Wait());
            // Post only once the loop has gone to the pump, so the posts must wake it.
            ASSERT_TRUE(pump.pumped.Wait());
            BMessage message(kLog);
            message.AddInt32("poster", p);
            message.AddInt32("sequence", 0);
            for (int32 i = 0; i < kPerPoster; i++) {
                message.ReplaceInt32("sequence", i);
                be_app->PostMessage(&message);
            }
        });
    }
    app.Run();
    for (std::thread& poster : posters)
        poster.join();

    for (int32 p = 0; p < kPosters; p++) {
        ASSERT_EQ(app.sequences[p].size(), static_cast<size_t>(kPerPoster));
        for (int32 i = 0; i < kPerPoster; i++)
            ASSERT_EQ(app.sequences[p][i], i);
    }
    // The event the pump posted was handled like any other message.
    EXPECT_EQ(app.pings, 1);
    EXPECT_GT(pump.pumps, 0);
    EXPECT_GT(pump.wakes, 0);
    EXPECT_GT(pump.wokenPumps, 0);
    EXPECT_EQ(pump.pumpsOutsideMainThread, 0);
    EXPECT_FALSE(pump.endlessWait);
}

TEST_F(ApplicationTest, SignatureAndSingleInstanceAreChecked)
{
    status_t status = B_OK;
    BApplication bad("text/plain", &status);
    EXPECT_EQ(status, B_BAD_VALUE);
    EXPECT_EQ(bad.InitCheck(), B_BAD_VALUE);
    EXPECT_EQ(be_app, &bad);

    BApplication second("application/x-second", &status);
    EXPECT_EQ(status, B_NOT_ALLOWED);
    EXPECT_EQ(be_app, &bad);
}
