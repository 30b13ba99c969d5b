/*
 * Drives a whole application session and checks which files it opens, reads and closes again. The
 * tests put their files into the scratch directory first and only then make the FileWatch that
 * looks at it, so the counts begin before the application can touch a file. Paths reach the
 * application by launch arguments, drops, the Open panel or posted messages. SettledQuietly then
 * waits for the work to end before the watch is asked, because reading goes on apart from the
 * test's own steps. Tests that expect the error alert look for it by its title instead.
 */
#include "../support/ChildProcess.h"
#include "../support/FileWatch.h"
#include "../support/ScratchDir.h"
#include "../support/VordaneSession.h"

#include "kit/app/Message.h"
#include "kit/interface/Alert.h"
#include "kit/storage/FilePanel.h"
#include "kit/storage/FilePanelWindow.h"
#include "kit/testing/WidgetDriver.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Must equal the alert's title exactly. SettledQuietly takes the absence of a window with this
// title as success, so with another title it would no longer notice an alert.
const char* const kErrorTitle = "file error";

// A header that the scan recognises, as the files the program reads begin.
const std::string kHeader = "$ a comment\n&NBody 3\n";

class OpeningFiles : public testing::Test {
protected:
    // The launch arguments outlive a single test, so each one starts from the bare program name
    // and no file is opened at start-up unless the test names one.
    void SetUp() override { BApplication::SetLaunchArguments({"vordane"}); }
    // Gives back the process's real arguments, also after a test that replaced those from SetUp
    // with its own.
    void TearDown() override { BApplication::UseProcessLaunchArguments(); }

    std::string Put(const std::string& name, const std::string& text)
    {
        return fDir.Put(name, text);
    }

    // The names as paths of the scratch directory, in order.
    std::vector<std::string> Paths(std::initializer_list<const char*> names)
    {
        // Only joins names to the directory, so a name may belong to a file that is already gone.
        // The order is kept because it decides the index of each ref in a drop, and with it the
        // order of reading.
        std::vector<std::string> paths;
        for (const char* name : names)
            paths.push_back(fDir.Path(name));
        return paths;
    }

    // GoogleTest makes a new fixture for each test, so files of one test are never seen by
    // another.
    ScratchDir fDir;
};

// The text is copied while the window is locked, since the window's own thread may change it. The
// result is empty when the lock fails or the window is not a BAlert; the pointer itself must not
// be null.
std::string AlertText(BWindow* alert)
{
    std::string text;
    if (alert->Lock()) {
        if (auto* asAlert = dynamic_cast<BAlert*>(alert))
            text = asAlert->Text();
        alert->Unlock();
    }
    return text;
}

// True when the application is done with what it was given and shows no alert about it.
bool SettledQuietly(VordaneSession& s)
{
    // The wait has to come first: before the application is idle, a missing alert could simply be
    // one that is not up yet. A wait that fails gives false as well.
    return s.driver.WaitUntilIdle() && s.driver.FindWindow(kErrorTitle, 0) == nullptr;
}

// Chooses files in the domain window's Open panel as a user does: "Open..." in the File
// menu, a click on the first file, Ctrl-clicks on the others, then `before` (the user's
// files may change meanwhile) and the panel's Open button.
void OpenInPanel(VordaneSession& s, const std::string& directory,
                 const std::vector<std::string>& names, const std::function<void()>& before = {})
{
    WidgetDriver widgets(s.driver);
    // Set before the menu item is chosen, so that the panel already lists this directory when its
    // entries are clicked.
    s.app->mathWindow->openPanel->SetPanelDirectory(directory.c_str());
    ASSERT_TRUE(widgets.ChooseMenuItem(s.domainWindow, {"File", "Open..."}));
    auto* panel = dynamic_cast<FilePanelWindow*>(s.driver.FindWindow("Open"));
    ASSERT_NE(panel, nullptr);
    // Finding the window is not enough, as it can exist without being shown; entries are clicked
    // only once it shows and the session is idle.
    ASSERT_TRUE(s.driver.WaitFor([&] { return panel->IsShowingPanel(); }));
    s.Idle();
    for (size_t i = 0; i < names.size(); i++) {
        // The first click carries no modifier and starts a new selection; the later ones carry the
        // command key to add to it. For {"staying", "vanishing"} the modifiers are 0 and then
        // B_COMMAND_KEY.
        ASSERT_TRUE(widgets.ClickPanelEntry(panel, names[i].c_str(), i == 0 ? 0 : B_COMMAND_KEY))
            << names[i];
        s.Idle();
    }
    if (before)
        before();
    // A failed ASSERT_ here or above leaves only this function, which must return void for that;
    // the calling test still goes on to its own checks.
    ASSERT_TRUE(widgets.ClickButton(panel, "Open"));
}

// All four files lie in the directory from the start, and each way of opening names just one of
// them. The checks for zero openings show that a file is not touched before its turn.
TEST_F(OpeningFiles, FilesArriveByTheCommandLineADropAndTheOpenPanel)
{
    Put("named", kHeader + "x\n");
    Put("dropped", kHeader + "x\n");
    Put("chosen", kHeader + "x\n");
    Put("on-data", kHeader);
    FileWatch watch(fDir.Path(""));
    // Replaces the arguments from SetUp, and must come before Run, which starts the application
    // that reads them.
    BApplication::SetLaunchArguments({"vordane", fDir.Path("named")});

    VordaneSession::Run([&](VordaneSession& s) {
        EXPECT_TRUE(SettledQuietly(s));
        EXPECT_TRUE(watch.Of("named").read) << "the file named on the command line";
        EXPECT_TRUE(watch.LetGo("named"));
        EXPECT_EQ(watch.Of("dropped").opened, 0);

        s.driver.DropFiles(s.domainWindow, Paths({"dropped"}));
        EXPECT_TRUE(SettledQuietly(s));
        EXPECT_TRUE(watch.Of("dropped").read) << "the file dropped on the domain window";
        EXPECT_TRUE(watch.LetGo("dropped"));
        EXPECT_EQ(watch.Of("chosen").opened, 0);

        OpenInPanel(s, fDir.Path(""), {"chosen"});
        EXPECT_TRUE(SettledQuietly(s));
        EXPECT_TRUE(watch.Of("chosen").read) << "the file chosen in the Open panel";
        EXPECT_TRUE(watch.LetGo("chosen"));

        // A drop on another window reaches the application the same way.
        s.driver.DropFiles(s.dataWindow, Paths({"on-data"}));
        EXPECT_TRUE(SettledQuietly(s));
        EXPECT_TRUE(watch.Of("on-data").read);

        EXPECT_EQ(s.app->mathWindow->openedFile.InitCheck(), B_NO_INIT)
            << "the domain window's file is let go after each scan";
    });
}

TEST_F(OpeningFiles, APathTypedInTheOpenPanelIsOpened)
{
    Put("typed-file", kHeader + "x\n");
    FileWatch watch(fDir.Path(""));
    VordaneSession::Run([&](VordaneSession& s) {
        WidgetDriver widgets(s.driver);
        s.app->mathWindow->openPanel->SetPanelDirectory("/");
        ASSERT_TRUE(widgets.ChooseMenuItem(s.domainWindow, {"File", "Open..."}));
        auto* panel = dynamic_cast<FilePanelWindow*>(s.driver.FindWindow("Open"));
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(s.driver.WaitFor([&] { return panel->IsShowingPanel(); }));
        s.Idle();
        // Into the field after "/", the folder's path and the name's beginning; Tab finishes
        // the name and Enter opens the file, as the Open button would.
        BPoint field;
        // The view belongs to the panel's thread, so its bounds are read under the lock. The lock
        // is given back before the click, which the panel needs it to handle.
        ASSERT_TRUE(panel->Lock());
        BView* view = panel->FindView("path");
        ASSERT_NE(view, nullptr);
        field = view->ConvertToWindow(BPoint(view->Bounds().right - 4, 6));
        panel->Unlock();
        s.driver.Click(panel, field);
        // The field already holds "/", so the path is typed without its first character:
        // "/tmp/d/typed-" would go in as "tmp/d/typed-". Only one file begins with "typed-", which
        // leaves Tab a single way to finish the name.
        s.driver.Type((fDir.Path("typed-").substr(1)).c_str());
        s.driver.PressKey(B_TAB);
        s.Idle();
        // Checked before Enter, so that a completion that fails is told apart from a file that
        // fails to open.
        EXPECT_EQ(widgets.TextOf(panel, "path"), fDir.Path("typed-file"));
        s.driver.PressKey(B_ENTER);
        EXPECT_TRUE(s.driver.WaitFor([&] { return !panel->IsShowingPanel(); }));
        EXPECT_TRUE(SettledQuietly(s));
        EXPECT_TRUE(watch.Of("typed-file").read) << "the file typed in the Open panel";
        EXPECT_TRUE(watch.LetGo("typed-file"));
    });
}

TEST_F(OpeningFiles, EveryFileIsReadAndLetGoWhateverItsSize)
{
    // The sizes lie around 32768: one byte below it, exactly on it, and 7232 bytes past it. The
    // ten-byte file ends inside the header's first line, at "$ a commen", without a line end.
    struct Case {
        const char* name;
        size_t size;
    } cases[] = {{"ten", 10}, {"just-below", 32767}, {"piece", 32768}, {"larger", 40000}};
    // The header and `size` more characters are always enough to cut from: for "piece", 21 + 32768
    // = 32789 characters are cut to 32768.
    for (const Case& c : cases)
        Put(c.name, (kHeader + std::string(c.size, 'x')).substr(0, c.size));
    FileWatch watch(fDir.Path(""));

    VordaneSession::Run([&](VordaneSession& s) {
        for (const Case& c : cases) {
            s.driver.DropFiles(s.domainWindow, Paths({c.name}));
            EXPECT_TRUE(SettledQuietly(s)) << c.name;
            FileWatch::Use use = watch.Of(c.name);
            // One opening per drop, also for the file of 40000 bytes. All sizes go through one
            // session, so the count is kept per name.
            EXPECT_EQ(use.opened, 1) << c.name;
            EXPECT_TRUE(use.read) << c.name;
            EXPECT_TRUE(watch.LetGo(c.name)) << c.name;
        }
    });
}

TEST_F(OpeningFiles, AnEmptyFileIsReportedAndEndsTheReadingOfItsMessage)
{
    Put("first", kHeader);
    Put("empty", "");
    Put("third", kHeader);
    FileWatch watch(fDir.Path(""));

    VordaneSession::Run([&](VordaneSession& s) {
        // The refs are read from the last index down: the third first, then the empty one.
        s.driver.DropFiles(s.domainWindow, Paths({"first", "empty", "third"}));
        // SettledQuietly would be false here, since the alert is meant to be up. The checks down
        // to the answer are made while it still waits.
        BWindow* alert = s.driver.FindWindow(kErrorTitle);
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(AlertText(alert), "Attempt to read empty file.");
        EXPECT_TRUE(watch.Of("third").read);
        EXPECT_TRUE(watch.LetGo("third"));
        EXPECT_EQ(watch.Of("empty").opened, 1);
        EXPECT_FALSE(watch.Of("empty").read);
        EXPECT_TRUE(watch.LetGo("empty")) << "closed before the alert waits for the user";
        // "first" has index 0 and would come after "empty" at index 1, so it stays unopened once
        // the empty file ends the reading.
        EXPECT_EQ(watch.Of("first").opened, 0);

        ASSERT_TRUE(WidgetDriver(s.driver).AnswerAlert(kErrorTitle, "OK"));
        EXPECT_TRUE(SettledQuietly(s));
        EXPECT_EQ(watch.Of("first").opened, 0) << "nor after the alert";

        // The next message is read as usual, and an empty file alone gets the alert too.
        s.driver.DropFiles(s.domainWindow, Paths({"first"}));
        EXPECT_TRUE(SettledQuietly(s));
        EXPECT_TRUE(watch.Of("first").read);
        s.driver.DropFiles(s.domainWindow, Paths({"empty"}));
        EXPECT_TRUE(WidgetDriver(s.driver).AnswerAlert(kErrorTitle, "OK"));
        EXPECT_TRUE(SettledQuietly(s));
    });
}

TEST_F(OpeningFiles, WhatIsNotAFileToReadIsPassedOverWithoutAWord)
{
    Put("good", kHeader);
    ASSERT_EQ(mkdir(fDir.Path("folder").c_str(), 0755), 0);
    // Opening a FIFO for reading normally blocks until something opens it for writing, and nothing
    // here does. A program that did so would never settle.
    ASSERT_EQ(mkfifo(fDir.Path("fifo").c_str(), 0644), 0);
    Put("vanished", kHeader);
    ASSERT_EQ(unlink(fDir.Path("vanished").c_str()), 0);
    // Zero bytes with "&\n$" written over the first three of every seven. The last round, at 4998,
    // has only two bytes left to replace, so the string grows to 5001.
    std::string zeros(5000, '\0');
    for (size_t i = 0; i < zeros.size(); i += 7)
        zeros.replace(i, 3, "&\n$");
    Put("zeros", zeros);
    Put("huge", kHeader);
    // Extends the file to 16 GiB without writing the added bytes, which read as zeros after the
    // header. The cast comes before the shift because 16 << 30 does not fit a 32-bit int.
    ASSERT_EQ(truncate(fDir.Path("huge").c_str(), off_t(16) << 30), 0);
    Put("long-line", "&" + std::string(200000, 'l') + "\n&NBody\n");
    Put("long-dollar", "$" + std::string(200000, 'l') + "\n&NBody\n");
    Put("unnamed", kHeader);
    FileWatch watch(fDir.Path(""));

    VordaneSession::Run([&](VordaneSession& s) {
        std::vector<std::string> paths = Paths(
            {"good", "folder", "fifo", "vanished", "zeros", "huge", "long-line", "long-dollar"});
        // These two never reach an end of file, so reading them until the end would not finish.
        paths.push_back("/dev/zero");
        paths.push_back("/dev/urandom");
        paths.push_back("");
        s.driver.DropFiles(s.domainWindow, paths);
        EXPECT_TRUE(SettledQuietly(s));
        // Refs are read from the last index down, so "good" at index 0 is reached only if none of
        // the others ended the reading of the message.
        EXPECT_TRUE(watch.Of("good").read) << "the first ref, read last";
        for (const char* name :
             {"good", "folder", "fifo", "zeros", "huge", "long-line", "long-dollar"})
            EXPECT_TRUE(watch.LetGo(name)) << name;
        EXPECT_FALSE(watch.Of("fifo").read);

        // Messages that carry no refs, or carry them under another type, are ignored.
        BMessage strings(B_REFS_RECEIVED);
        strings.AddString("refs", fDir.Path("unnamed").c_str());
        BMessage none(B_REFS_RECEIVED);
        none.AddInt32("command", 102);
        be_app->PostMessage(&strings);
        be_app->PostMessage(&none);
        EXPECT_TRUE(SettledQuietly(s));
        EXPECT_EQ(watch.Of("unnamed").opened, 0);
    });
}

TEST_F(OpeningFiles, AFileThatVanishesBetweenThePanelAndTheReadIsPassedOver)
{
    Put("vanishing", kHeader);
    Put("staying", kHeader);
    FileWatch watch(fDir.Path(""));

    VordaneSession::Run([&](VordaneSession& s) {
        // The unlink runs when both names are already selected and before Open is clicked, so the
        // panel still hands over a name whose file is gone.
        OpenInPanel(s, fDir.Path(""), {"staying", "vanishing"},
                    [&] { ASSERT_EQ(unlink(fDir.Path("vanishing").c_str()), 0); });
        EXPECT_TRUE(SettledQuietly(s));
        EXPECT_EQ(watch.Of("vanishing").opened, 0);
        EXPECT_TRUE(watch.Of("staying").read) << "the other chosen file is read all the same";
        EXPECT_TRUE(watch.LetGo("staying"));
    });
}

TEST_F(OpeningFiles, AFileThatMayOnlyBeReadIsSkippedSilently)
{
    Put("read-only", kHeader);
    ASSERT_EQ(chmod(fDir.Path("read-only").c_str(), 0444), 0);
    Put("writable", kHeader);
    ASSERT_EQ(chmod(fDir.Path("writable").c_str(), 0666), 0);

    // Root may open any file for writing, so the program runs as "nobody" in a process of its
    // own; first make sure that this user can be become at all.
    if (!CanRunUnprivileged())
        GTEST_SKIP() << "running as root and unable to become another user";

    // In this style the child process runs the test binary anew up to EXPECT_EXIT instead of
    // continuing from a bare fork. It therefore goes through SetUp and the lines above itself, and
    // has a scratch directory of its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // This process's own scratch directory goes to "nobody", who can then clear it up.
            std::filesystem::path directory = std::filesystem::path(fDir.Path("x")).parent_path();
            if (geteuid() == 0 && (chown(directory.c_str(), 65534, 65534) != 0 ||
                                   setgid(65534) != 0 || setuid(65534) != 0))
                _exit(77);
            bool skipped = false;
            bool quiet = false;
            bool readOther = false;
            {
                FileWatch watch(fDir.Path(""));
                VordaneSession::Run([&](VordaneSession& s) {
                    // "read-only" has the higher index and is met first, so reading "writable"
                    // afterwards shows that the skipped file did not end the message.
                    s.driver.DropFiles(s.domainWindow, Paths({"writable", "read-only"}));
                    // Results are kept in plain flags because a failed expectation in the child
                    // would not reach the parent; only the exit code and the error output do.
                    quiet = SettledQuietly(s);
                    skipped = watch.Of("read-only").opened == 0;
                    readOther = watch.Of("writable").read;
                });
            }
            bool unchanged = fDir.Get("read-only") == kHeader;
            fprintf(stderr, "skipped %d quiet %d other read %d unchanged %d\n", skipped, quiet,
                    readOther, unchanged);
            std::error_code ignored;
            std::filesystem::remove_all(directory, ignored);
            _exit(skipped && quiet && readOther && unchanged ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
