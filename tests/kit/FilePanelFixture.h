#pragma once

// The fixture of the file panel tests: a folder of files and subfolders in a temporary
// place, and an application that keeps the refs its panels send it.

#include "WindowTestSupport.h"

#include "kit/storage/FilePanel.h"
#include "kit/testing/WidgetDriver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

namespace panel_test {

namespace fs = std::filesystem;
using namespace window_test;

const uint32 kOpenCommand = 102;
const uint32 kPickMessage = FourCharCode("pick");

// An application that keeps the refs messages it receives.
class RefsApp : public BApplication {
public:
    RefsApp() : BApplication("application/x-vnd.vordane-panel-test") {}

    void RefsReceived(BMessage* message) override
    {
        std::lock_guard<std::mutex> lock(fMutex);
        fMessages.push_back(*message);
    }
    void MessageReceived(BMessage* message) override
    {
        {
            std::lock_guard<std::mutex> lock(fMutex);
            fOthers.push_back(message->what);
        }
        BApplication::MessageReceived(message);
    }

    std::vector<BMessage> Messages()
    {
        std::lock_guard<std::mutex> lock(fMutex);
        return fMessages;
    }
    std::vector<uint32> Others()
    {
        std::lock_guard<std::mutex> lock(fMutex);
        return fOthers;
    }

    std::mutex fMutex;
    std::vector<BMessage> fMessages;
    std::vector<uint32> fOthers;
};

inline std::vector<std::string> RefNames(const BMessage& message)
{
    std::vector<std::string> names;
    entry_ref ref;
    for (int32 i = 0; message.FindRef("refs", i, &ref) == B_OK; i++)
        names.push_back(ref.Path());
    return names;
}

// A window that keeps a copy of the last message it received, under the caller's mutex: the
// target of a save panel.
class SaveTarget : public RecordingWindow {
public:
    SaveTarget(BMessage* into, std::mutex* mutex)
        : RecordingWindow(BRect(0, 0, 99, 99), "save target"), fInto(into), fIntoMutex(mutex)
    {
    }
    void MessageReceived(BMessage* message) override
    {
        {
            std::lock_guard<std::mutex> lock(*fIntoMutex);
            *fInto = *message;
        }
        RecordingWindow::MessageReceived(message);
    }

private:
    BMessage* fInto;
    std::mutex* fIntoMutex;
};

class FilePanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(HeadlessDriver::UseHeadless(1024, 768));
        std::string pattern = (fs::temp_directory_path() / "panel-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        fRoot = fs::path(pattern).lexically_normal();
        for (const char* name : {"b.txt", "A.txt", "c.txt"})
            std::ofstream(fRoot / name) << name;
        fs::create_directory(fRoot / "sub");
        fs::create_directory(fRoot / "Zdir");
        for (const char* name : {"one", "two", "three"})
            std::ofstream(fRoot / "sub" / name) << name;
        // Only the panel hands this application files; the test's own arguments are not refs.
        BApplication::SetLaunchArguments({"panel-test"});
        fApp = new RefsApp;
    }
    void TearDown() override
    {
        delete fApp;
        BApplication::UseProcessLaunchArguments();
        fs::remove_all(fRoot);
    }

    // Runs `body` while the application's loop runs, so the refs reach RefsReceived.
    void WithApp(const std::function<void()>& body)
    {
        HeadlessDriver::RunApplication(fApp, [&] {
            body();
            EXPECT_TRUE(fDriver.WaitUntilIdle());
        });
    }

    BFilePanel* NewPanel(bool hideWhenDone = true)
    {
        entry_ref start(fRoot.string());
        BMessage message(B_REFS_RECEIVED);
        message.AddInt32("command", kOpenCommand);
        return new BFilePanel(B_OPEN_PANEL, nullptr, &start, 0, true, &message, nullptr, false,
                              hideWhenDone);
    }

    BWindow* ShowPanel(BFilePanel* panel)
    {
        panel->Show();
        BWindow* window = fDriver.FindWindow("Open");
        EXPECT_NE(window, nullptr);
        EXPECT_TRUE(fDriver.WaitUntilIdle());
        return window;
    }

    fs::path fRoot;
    RefsApp* fApp = nullptr;
    HeadlessDriver fDriver;
    WidgetDriver fWidgets{fDriver};
};

} // namespace panel_test
