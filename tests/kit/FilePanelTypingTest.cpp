// The Open and Save panels used from the keyboard: a path typed into the path field and
// completed with Tab, Enter going into a folder or opening a file, typing in the list to pick
// an entry, and hidden files shown and hidden again.

#include "FilePanelFixture.h"

#include "kit/storage/FileListView.h"
#include "kit/storage/TypedPath.h"

#include <algorithm>
#include <cstdlib>

using namespace panel_test;

namespace {

// Clicks the middle of the panel's view of that name, as a user clicks a field or a box.
bool ClickView(HeadlessDriver& driver, BWindow* panel, const char* name)
{
    if (!panel->Lock())
        return false;
    BView* view = panel->FindView(name);
    BPoint where;
    if (view != nullptr) {
        BRect bounds = view->Bounds();
        where = view->ConvertToWindow(BPoint(bounds.left + 8, (bounds.top + bounds.bottom) / 2));
    }
    panel->Unlock();
    if (view == nullptr)
        return false;
    driver.Click(panel, where);
    return driver.WaitUntilIdle();
}

std::vector<std::string> SelectedNames(BWindow* panel)
{
    std::vector<std::string> names;
    if (!panel->Lock())
        return names;
    if (auto* list = dynamic_cast<FileListView*>(panel->FindView("files"))) {
        for (int32 index : list->Listing().Selection())
            names.push_back(list->Listing().EntryAt(index).name);
    }
    panel->Unlock();
    return names;
}

class FilePanelTypingTest : public FilePanelTest {
protected:
    void SetUp() override
    {
        FilePanelTest::SetUp();
        fs::create_directory(fRoot / "pics");
        for (const char* name : {"brave.png", "bravo.png", "Charlie.png", ".hidden"})
            std::ofstream(fRoot / "pics" / name) << name;
        fs::create_directory(fRoot / "pics" / ".cache");
    }

    // Clicks into the path field and types over what it holds.
    void TypePath(BWindow* panel, const std::string& text)
    {
        ASSERT_TRUE(ClickView(fDriver, panel, "path"));
        fDriver.PressKey('a', B_COMMAND_KEY);
        fDriver.Type(text.c_str());
        ASSERT_TRUE(fDriver.WaitUntilIdle());
    }
    void Press(uint32 key)
    {
        fDriver.PressKey(key);
        ASSERT_TRUE(fDriver.WaitUntilIdle());
    }
};

} // namespace

TEST_F(FilePanelTypingTest, CompletionIsTheLongestBeginningTheMatchesShare)
{
    const std::string root = fRoot.string();
    const std::string home = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "/";
    struct Case {
        std::string typed;
        bool hidden;
        std::string completed;
    };
    const Case cases[] = {
        {"su", false, "sub/"},                   // one folder: a separator follows
        {"pics/b", false, "pics/brav"},          // two files share "brav"
        {"pics/brave", false, "pics/brave.png"}, // a file: nothing follows
        {"pics/c", false, "pics/c"},             // case counts, as in a shell
        {"pics/.h", false, "pics/.hidden"},      // a dot asks for hidden entries
        {"pics/", false, "pics/"},               // hidden ones left out: no one match
        {"pics/.", true, "pics/."},              // ".cache" and ".hidden"
        {root + "/Z", false, root + "/Zdir/"},   // absolute paths
        {"sub/../sub/t", false, "sub/../sub/t"}, // "two" and "three" share only "t"
        {"nowhere/x", false, "nowhere/x"},       // no such folder
        {"~", false, "~/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TypedPath::Complete(c.typed, root, c.hidden), c.completed) << c.typed;
    EXPECT_EQ(TypedPath::Resolve("~/x/../y/", "/tmp"), (fs::path(home) / "y").string());
    EXPECT_EQ(TypedPath::Resolve("sub/./one", root), root + "/sub/one");
    EXPECT_EQ(TypedPath::Resolve("/", root), "/");
}

TEST_F(FilePanelTypingTest, APathTypedAndCompletedEntersFoldersAndOpensFiles)
{
    BFilePanel* panel = NewPanel();
    WithApp([&] {
        BWindow* window = ShowPanel(panel);
        ASSERT_NE(window, nullptr);
        // The field shows the folder, ready for a name after it.
        EXPECT_EQ(fWidgets.TextOf(window, "path"), fRoot.string() + "/");

        // Tab completes the one match; Enter goes into the folder.
        TypePath(window, "su");
        Press(B_TAB);
        EXPECT_EQ(fWidgets.TextOf(window, "path"), "sub/");
        Press(B_ENTER);
        EXPECT_EQ(fWidgets.PanelPath(window), (fRoot / "sub").string());
        EXPECT_EQ(fWidgets.TextOf(window, "path"), (fRoot / "sub").string() + "/");
        EXPECT_TRUE(fApp->Messages().empty());

        // Typing on after the folder: "t" matches two files, "th" one.
        fDriver.Type("t");
        Press(B_TAB);
        EXPECT_EQ(fWidgets.TextOf(window, "path"), (fRoot / "sub").string() + "/t");
        fDriver.Type("h");
        Press(B_TAB);
        EXPECT_EQ(fWidgets.TextOf(window, "path"), (fRoot / "sub" / "three").string());

        // In the list, "/" begins a path of its own in the field.
        ASSERT_TRUE(fWidgets.ClickPanelEntry(window, "one"));
        fDriver.Type("/");
        Press(B_TAB);
        EXPECT_EQ(fWidgets.TextOf(window, "path"), "/");
        fDriver.Type(fRoot.string().substr(1).c_str());
        Press(B_ENTER);
        EXPECT_EQ(fWidgets.PanelPath(window), fRoot.string());

        // A path that names nothing is left for the user to mend.
        TypePath(window, "../nothing.txt");
        Press(B_ENTER);
        EXPECT_TRUE(fApp->Messages().empty());
        EXPECT_FALSE(window->IsHidden());

        // Enter on a file opens it, wherever it is, and the panel goes.
        TypePath(window, "sub/../b.txt");
        Press(B_ENTER);
        ASSERT_TRUE(fDriver.WaitFor([&] { return fApp->Messages().size() == 1; }));
        EXPECT_EQ(RefNames(fApp->Messages()[0]),
                  std::vector<std::string>{(fRoot / "b.txt").string()});
        EXPECT_TRUE(fDriver.WaitFor([&] { return window->IsHidden(); }));
        EXPECT_EQ(fWidgets.PanelPath(window), fRoot.string());

        // Shown again, the field shows the folder once more.
        panel->Show();
        ASSERT_TRUE(fDriver.WaitFor([&] { return !window->IsHidden(); }));
        ASSERT_TRUE(fDriver.WaitUntilIdle());
        EXPECT_EQ(fWidgets.TextOf(window, "path"), fRoot.string() + "/");
    });
    delete panel;
}

TEST_F(FilePanelTypingTest, TypingInTheListSelectsTheFirstEntryStartingSo)
{
    BFilePanel* panel = NewPanel();
    panel->SetPanelDirectory((fRoot / "pics").string().c_str());
    WithApp([&] {
        BWindow* window = ShowPanel(panel);
        ASSERT_NE(window, nullptr);
        struct Step {
            const char* typed;
            const char* selected;
        };
        // Letters add up while typed in a run; case does not matter.
        const Step run[] = {{"b", "brave.png"}, {"r", "brave.png"}, {"avo", "bravo.png"}};
        for (const Step& step : run) {
            fDriver.Type(step.typed);
            ASSERT_TRUE(fDriver.WaitUntilIdle());
            EXPECT_EQ(SelectedNames(window), std::vector<std::string>{step.selected}) << step.typed;
        }
        // Typing that begins no name leaves the selection as it was.
        fDriver.Type("x");
        ASSERT_TRUE(fDriver.WaitUntilIdle());
        EXPECT_EQ(SelectedNames(window), std::vector<std::string>{"bravo.png"});
        // A key that moves starts the typing afresh.
        Press(B_UP_ARROW);
        fDriver.Type("c");
        ASSERT_TRUE(fDriver.WaitUntilIdle());
        EXPECT_EQ(SelectedNames(window), std::vector<std::string>{"Charlie.png"});
        // What typing picked, Enter opens.
        Press(B_ENTER);
        ASSERT_TRUE(fDriver.WaitFor([&] { return fApp->Messages().size() == 1; }));
        EXPECT_EQ(RefNames(fApp->Messages()[0]),
                  std::vector<std::string>{(fRoot / "pics" / "Charlie.png").string()});
    });
    delete panel;
}

TEST_F(FilePanelTypingTest, HiddenFilesAreShownAndHiddenAgain)
{
    BFilePanel* panel = NewPanel();
    panel->SetPanelDirectory((fRoot / "pics").string().c_str());
    WithApp([&] {
        BWindow* window = ShowPanel(panel);
        ASSERT_NE(window, nullptr);
        const std::vector<std::string> plain{"brave.png", "bravo.png", "Charlie.png"};
        const std::vector<std::string> all{".cache", ".hidden", "brave.png", "bravo.png",
                                           "Charlie.png"};
        EXPECT_EQ(fWidgets.PanelEntries(window), plain);
        ASSERT_TRUE(ClickView(fDriver, window, "hidden"));
        EXPECT_EQ(fWidgets.PanelEntries(window), all);
        // They stay shown in the next folder, and Tab completes to them.
        TypePath(window, "..");
        Press(B_ENTER);
        TypePath(window, "pics/");
        Press(B_TAB);
        EXPECT_EQ(fWidgets.TextOf(window, "path"), "pics/");
        Press(B_ENTER);
        EXPECT_EQ(fWidgets.PanelEntries(window), all);
        // A hidden file can be opened from the list once shown.
        ASSERT_TRUE(fWidgets.ClickPanelEntry(window, ".hidden", 0, 2));
        ASSERT_TRUE(fDriver.WaitFor([&] { return fApp->Messages().size() == 1; }));
        EXPECT_EQ(RefNames(fApp->Messages()[0]),
                  std::vector<std::string>{(fRoot / "pics" / ".hidden").string()});

        // Shown again, the panel remembers the choice; unticked, they go.
        panel->Show();
        ASSERT_TRUE(fDriver.WaitFor([&] { return !window->IsHidden(); }));
        ASSERT_TRUE(fDriver.WaitUntilIdle());
        EXPECT_EQ(fWidgets.PanelEntries(window), all);
        ASSERT_TRUE(ClickView(fDriver, window, "hidden"));
        EXPECT_EQ(fWidgets.PanelEntries(window), plain);
    });
    delete panel;
}

TEST_F(FilePanelTypingTest, ASavePanelSavesUnderATypedPath)
{
    BMessage saved;
    std::mutex savedMutex;
    BFilePanel* panel = nullptr;
    WithApp([&] {
        auto* target = new SaveTarget(&saved, &savedMutex);
        target->Show();
        BMessenger messenger(target);
        entry_ref start(fRoot.string());
        panel = new BFilePanel(B_SAVE_PANEL, &messenger, &start);
        panel->SetSaveText("image.txt");
        panel->Show();
        BWindow* window = fDriver.FindWindow("Save");
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(fDriver.WaitUntilIdle());
        // A folder typed and entered: the name field has the keys again, the name kept.
        TypePath(window, "pics");
        Press(B_ENTER);
        EXPECT_EQ(fWidgets.PanelPath(window), (fRoot / "pics").string());
        fDriver.Type("x");
        ASSERT_TRUE(fDriver.WaitUntilIdle());
        EXPECT_EQ(fWidgets.TextOf(window, "name"), "x.txt");
        // A whole path typed saves there under its name.
        TypePath(window, "../sub/new.png");
        Press(B_ENTER);
        ASSERT_TRUE(fDriver.WaitFor([&] {
            std::vector<uint32> received = target->Read(&RecordingWindow::fMessages);
            return std::find(received.begin(), received.end(), B_SAVE_REQUESTED) != received.end();
        }));
    });
    std::lock_guard<std::mutex> lock(savedMutex);
    entry_ref directory;
    EXPECT_EQ(saved.FindRef("directory", &directory), B_OK);
    EXPECT_EQ(directory.Path(), (fRoot / "sub").string());
    const char* name = nullptr;
    EXPECT_EQ(saved.FindString("name", &name), B_OK);
    EXPECT_STREQ(name != nullptr ? name : "", "new.png");
    delete panel;
}

// The name field takes a path too: absolute, from "~/" or from the folder shown. The panel goes
// to the folder and sends the name alone; a folder that is not there is said on its note line
// and nothing is sent.
TEST_F(FilePanelTypingTest, ASavePanelsNameFieldTakesAPath)
{
    struct Case {
        std::string typed;
        std::string folder; // empty: refused
        std::string name;
    };
    const std::string home = (fRoot / "sub").string();
    const Case cases[] = {
        {(fRoot / "pics" / "full.png").string(), (fRoot / "pics").string(), "full.png"},
        {"../sub/rel.png", home, "rel.png"},
        {"~/home.png", home, "home.png"},
        {"nothere/x.png", "", ""},
        {(fRoot / "no" / "x.png").string(), "", ""},
    };
    const char* hadHome = getenv("HOME");
    const std::string oldHome = hadHome != nullptr ? hadHome : "";
    setenv("HOME", home.c_str(), 1);
    BMessage saved;
    std::mutex savedMutex;
    BFilePanel* panel = nullptr;
    WithApp([&] {
        auto* target = new SaveTarget(&saved, &savedMutex);
        target->Show();
        BMessenger messenger(target);
        panel = new BFilePanel(B_SAVE_PANEL, &messenger);
        auto requests = [&] {
            std::vector<uint32> received = target->Read(&RecordingWindow::fMessages);
            return std::count(received.begin(), received.end(), B_SAVE_REQUESTED);
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed);
            panel->SetPanelDirectory((fRoot / "pics").string().c_str());
            panel->SetSaveText("image.png");
            panel->Show();
            BWindow* window = fDriver.FindWindow("Save");
            ASSERT_NE(window, nullptr);
            ASSERT_TRUE(fDriver.WaitUntilIdle());
            const auto before = requests();
            fDriver.PressKey('a', B_COMMAND_KEY);
            fDriver.Type(c.typed.c_str());
            Press(B_ENTER);
            const std::string note = fWidgets.TextOf(window, "note");
            const std::string field = fWidgets.TextOf(window, "name");
            if (c.folder.empty()) {
                const std::string folder =
                    fs::path(TypedPath::Resolve(c.typed, (fRoot / "pics").string()))
                        .parent_path()
                        .string();
                EXPECT_EQ(note, "There is no folder \xE2\x80\x9C" + folder + "\xE2\x80\x9D.");
                EXPECT_EQ(field, c.typed);
                EXPECT_EQ(requests(), before);
                EXPECT_TRUE(panel->IsShowing());
                continue;
            }
            ASSERT_TRUE(fDriver.WaitFor([&] { return requests() == before + 1; }));
            std::lock_guard<std::mutex> lock(savedMutex);
            entry_ref directory;
            EXPECT_EQ(saved.FindRef("directory", &directory), B_OK);
            EXPECT_EQ(directory.Path(), c.folder);
            const char* name = nullptr;
            EXPECT_EQ(saved.FindString("name", &name), B_OK);
            EXPECT_STREQ(name != nullptr ? name : "", c.name.c_str());
            EXPECT_EQ(note, "");
            EXPECT_EQ(field, c.name);
        }
    });
    delete panel;
    if (hadHome != nullptr)
        setenv("HOME", oldHome.c_str(), 1);
    else
        unsetenv("HOME");
}
