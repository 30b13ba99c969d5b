// The Open panel used as a user uses it: browse a folder, go into a subfolder and back, pick
// files with Ctrl- and Shift-clicks, Open or Cancel.

#include "FilePanelFixture.h"

#include "kit/storage/RefFilter.h"

#include <thread>

using namespace panel_test;

TEST_F(FilePanelTest, BrowseIntoASubfolderPickTwoFilesAndOpenThem)
{
    // The panel is given no target, so its refs go to the application, and its message carries a
    // "command" field that has to come back with them.
    BFilePanel* panel = NewPanel();
    WithApp([&] {
        BWindow* window = ShowPanel(panel);
        // A failed ASSERT leaves only this lambda, not the test, so the code after WithApp still
        // runs and must check sizes again before it indexes.
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(panel->IsShowing());
        EXPECT_EQ(fWidgets.PanelPath(window), fRoot.string());
        // Folders come first and case is ignored: in byte order "Zdir" would stand before "sub".
        EXPECT_EQ(fWidgets.PanelEntries(window),
                  (std::vector<std::string>{"sub", "Zdir", "A.txt", "b.txt", "c.txt"}));
        fDriver.SaveScreen(VORDANE_BINARY_DIR "/file-panel.png");

        // Double-click enters the folder.
        ASSERT_TRUE(fWidgets.ClickPanelEntry(window, "sub", 0, 2));
        EXPECT_EQ(fWidgets.PanelPath(window), (fRoot / "sub").string());
        EXPECT_EQ(fWidgets.PanelEntries(window), (std::vector<std::string>{"one", "three", "two"}));

        ASSERT_TRUE(fWidgets.ClickPanelEntry(window, "one"));
        // B_COMMAND_KEY plays the part of Ctrl, adding "two" to "one" and leaving out "three",
        // which lies between them in the list.
        ASSERT_TRUE(fWidgets.ClickPanelEntry(window, "two", B_COMMAND_KEY));
        fDriver.SaveScreen(VORDANE_BINARY_DIR "/file-panel-selection.png");
        ASSERT_TRUE(fWidgets.ClickButton(window, "Open"));
        ASSERT_TRUE(fDriver.WaitFor([&] { return fApp->Messages().size() == 1; }));
        // The message having arrived does not prove that the window is already hidden, so this is
        // waited for separately.
        EXPECT_TRUE(fDriver.WaitFor([&] { return window->IsHidden(); }));
        EXPECT_FALSE(panel->IsShowing());
    });
    std::vector<BMessage> messages = fApp->Messages();
    // Counted again once the loop has ended, so a second message sent after the wait above would
    // show up here.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].what, B_REFS_RECEIVED);
    int32 command = 0;
    // The panel adds the refs to the message it was set up with, so the caller's own fields arrive
    // beside them.
    EXPECT_EQ(messages[0].FindInt32("command", &command), B_OK);
    EXPECT_EQ(command, static_cast<int32>(kOpenCommand));
    // Both files come in one message, in the order of the list.
    EXPECT_EQ(RefNames(messages[0]), (std::vector<std::string>{(fRoot / "sub" / "one").string(),
                                                               (fRoot / "sub" / "two").string()}));
    delete panel;
}

TEST_F(FilePanelTest, TheParentButtonShiftClicksAndReopeningWhereItWas)
{
    BFilePanel* panel = NewPanel();
    WithApp([&] {
        BWindow* window = ShowPanel(panel);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(fWidgets.ClickPanelEntry(window, "Zdir", 0, 2));
        EXPECT_EQ(fWidgets.PanelPath(window), (fRoot / "Zdir").string());
        ASSERT_TRUE(fWidgets.ClickButton(window, "Parent"));
        ASSERT_TRUE(fDriver.WaitUntilIdle());
        EXPECT_EQ(fWidgets.PanelPath(window), fRoot.string());

        // A Shift-click takes the range from the last click.
        ASSERT_TRUE(fWidgets.ClickPanelEntry(window, "A.txt"));
        // The list is sub, Zdir, A.txt, b.txt, c.txt, so the range from A.txt to c.txt also takes
        // b.txt, which is never clicked.
        ASSERT_TRUE(fWidgets.ClickPanelEntry(window, "c.txt", B_SHIFT_KEY));
        // Enter opens, as the Open button does.
        fDriver.PressKey(B_ENTER);
        ASSERT_TRUE(fDriver.WaitFor([&] { return fApp->Messages().size() == 1; }));
        // Lets the panel finish closing before the folder changes, so that the new file can only
        // be seen by a later read.
        ASSERT_TRUE(fDriver.WaitUntilIdle());

        // Shown again, the panel is where it was, with the folder read afresh.
        std::ofstream(fRoot / "d.txt") << "new";
        // Opening hid the window without destroying it, so the pointer from the first showing is
        // still good here.
        panel->Show();
        ASSERT_TRUE(fDriver.WaitFor([&] { return !window->IsHidden(); }));
        ASSERT_TRUE(fDriver.WaitUntilIdle());
        EXPECT_EQ(fWidgets.PanelPath(window), fRoot.string());
        std::vector<std::string> entries = fWidgets.PanelEntries(window);
        // "d.txt" sorts after "c.txt", so finding it last shows that the folder was read again.
        EXPECT_EQ(entries.back(), "d.txt");
    });
    std::vector<BMessage> messages = fApp->Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(RefNames(messages[0]),
              (std::vector<std::string>{(fRoot / "A.txt").string(), (fRoot / "b.txt").string(),
                                        (fRoot / "c.txt").string()}));
    delete panel;
}

TEST_F(FilePanelTest, CancelEscapeAndTheCloseBoxSendNothing)
{
    BFilePanel* panel = NewPanel();
    WithApp([&] {
        struct Case {
            const char* name;
            std::function<void(BWindow*)> dismiss;
        };
        const Case cases[] = {
            {"Cancel", [&](BWindow* window) { fWidgets.ClickButton(window, "Cancel"); }},
            {"Escape", [&](BWindow*) { fDriver.PressKey(B_ESCAPE); }},
            {"close box", [&](BWindow* window) { fDriver.Close(window); }},
        };
        // One panel serves all three cases, so each way of dismissing it must leave it able to be
        // shown again; the close box may hide the window but not destroy it.
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            BWindow* window = ShowPanel(panel);
            ASSERT_NE(window, nullptr);
            ASSERT_TRUE(fDriver.WaitFor([&] { return !window->IsHidden(); }));
            // With a file selected there is something to send, so the empty lists checked at the
            // end mean that dismissing really discards it.
            ASSERT_TRUE(fWidgets.ClickPanelEntry(window, "b.txt"));
            c.dismiss(window);
            EXPECT_TRUE(fDriver.WaitFor([&] { return window->IsHidden(); }));
            EXPECT_TRUE(fDriver.WaitUntilIdle());
        }
    });
    EXPECT_TRUE(fApp->Messages().empty());
    // Others() holds what reached MessageReceived instead of RefsReceived, so a notice of the
    // cancelling sent to the application would fail here too.
    EXPECT_TRUE(fApp->Others().empty());
    delete panel;
}

TEST_F(FilePanelTest, ATargetAMessageCopyAndStayingOpen)
{
    entry_ref start(fRoot.string());
    RecordingWindow* target = nullptr;
    BFilePanel* panel = nullptr;
    WithApp([&] {
        target = new RecordingWindow(BRect(0, 0, 99, 99), "target");
        target->Show();
        BMessenger messenger(target);
        // The first false turns multiple selection off and the last one keeps the panel up after
        // Open. The message is left null because SetMessage supplies it next.
        panel = new BFilePanel(B_OPEN_PANEL, &messenger, &start, 0, false, nullptr, nullptr, false,
                               false);
        // The panel keeps a copy of the message it is given.
        BMessage* message = new BMessage(kPickMessage);
        panel->SetMessage(message);
        delete message;
        BWindow* window = ShowPanel(panel);
        ASSERT_NE(window, nullptr);
        // Without multiple selection a Ctrl-click replaces the selection.
        ASSERT_TRUE(fWidgets.ClickPanelEntry(window, "A.txt"));
        ASSERT_TRUE(fWidgets.ClickPanelEntry(window, "b.txt", B_COMMAND_KEY));
        ASSERT_TRUE(fWidgets.ClickButton(window, "Open"));
        // Compares the whole list of received codes, so the pick message has to arrive once and
        // with nothing beside it.
        ASSERT_TRUE(fDriver.WaitFor([&] {
            return target->Read(&RecordingWindow::fMessages) == std::vector<uint32>{kPickMessage};
        }));
        ASSERT_TRUE(fDriver.WaitUntilIdle());
        // Not hidden when done: the panel stays for more.
        EXPECT_FALSE(window->IsHidden());
        // Open on a folder alone goes into it.
        ASSERT_TRUE(fWidgets.ClickPanelEntry(window, "sub"));
        ASSERT_TRUE(fWidgets.ClickButton(window, "Open"));
        ASSERT_TRUE(fDriver.WaitUntilIdle());
        // With 0 as the node flavours a folder cannot be the thing opened, so Open enters it; the
        // B_DIRECTORY_NODE panel in a later test sends the folder instead.
        EXPECT_EQ(fWidgets.PanelPath(window), (fRoot / "sub").string());
        entry_ref directory;
        panel->GetPanelDirectory(&directory);
        EXPECT_EQ(directory.Path(), (fRoot / "sub").string());
    });
    // A panel with a target sends its refs there and not to the application as well.
    EXPECT_TRUE(fApp->Messages().empty());
    delete panel;
}

TEST_F(FilePanelTest, APanelMadeInOneThreadIsShownAndDeletedFromOthers)
{
    // As the system does: made by the application's constructor, used and deleted by a
    // window's thread, or never shown at all.
    BFilePanel* unused = NewPanel();
    BFilePanel* used = NewPanel();
    WithApp([&] {
        // Each thread is joined before the next starts, so the calls come from different threads
        // but never overlap. What is tested is that the panel is not tied to the thread that made
        // it.
        std::thread([&] { delete unused; }).join();
        std::thread([&] { ShowPanel(used); }).join();
        EXPECT_TRUE(fDriver.WaitFor([&] { return used->IsShowing(); }));
        std::thread([&] { delete used; }).join();
        // Neither panel may leave its window behind, whether it was shown or not.
        EXPECT_EQ(fDriver.FindWindow("Open", 0), nullptr);
    });
}

TEST_F(FilePanelTest, FolderFlavoursAndAFilterChooseWhatCanBeOpened)
{
    // A filter that shows folders and text files whose names start with a capital.
    class CapitalsOnly : public BRefFilter {
    public:
        // Folders pass by their type, which is why the lower-case "sub" stays in the list; other
        // entries need a first letter from A to Z, so b.txt and c.txt are refused.
        bool Filter(const entry_ref* ref, BNode*, struct stat*, const char* type) override
        {
            std::string name = ref->Name();
            return std::string(type) == "application/x-vnd.Be-directory" ||
                   (!name.empty() && name[0] >= 'A' && name[0] <= 'Z');
        }
    } filter;
    entry_ref start(fRoot.string());
    // The filter is a local object passed by pointer, so the panel is deleted at the end of the
    // test while the filter still exists.
    BFilePanel* panel =
        new BFilePanel(B_OPEN_PANEL, nullptr, &start, B_DIRECTORY_NODE, true, nullptr, &filter);
    WithApp([&] {
        BWindow* window = ShowPanel(panel);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(fWidgets.PanelEntries(window),
                  (std::vector<std::string>{"sub", "Zdir", "A.txt"}));
        // A panel for folders opens the folder chosen; a double click still goes into it.
        ASSERT_TRUE(fWidgets.ClickPanelEntry(window, "Zdir"));
        ASSERT_TRUE(fWidgets.ClickButton(window, "Open"));
        // No message was given, yet the application gets this one in RefsReceived, so the panel
        // falls back to a refs message of its own.
        ASSERT_TRUE(fDriver.WaitFor([&] { return fApp->Messages().size() == 1; }));
    });
    std::vector<BMessage> messages = fApp->Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(RefNames(messages[0]), std::vector<std::string>{(fRoot / "Zdir").string()});
    delete panel;
}

TEST_F(FilePanelTest, ASavePanelSendsTheFolderAndTheName)
{
    entry_ref start(fRoot.string());
    RecordingWindow* target = nullptr;
    // The target window writes here through a pointer while the loop runs, and the test reads it
    // afterwards, so both the message and its mutex are declared outside the lambda.
    BMessage saved;
    std::mutex savedMutex;
    BFilePanel* panel = nullptr;
    WithApp([&] {
        target = new SaveTarget(&saved, &savedMutex);
        target->Show();
        BMessenger messenger(target);
        panel = new BFilePanel(B_SAVE_PANEL, &messenger, &start);
        panel->SetSaveText("image.txt");
        panel->Show();
        BWindow* window = fDriver.FindWindow("Save");
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(fDriver.WaitUntilIdle());
        EXPECT_EQ(fWidgets.TextOf(window, "name"), "image.txt");
        // The name field has the keys, with the name's stem selected: typing keeps the ending.
        fDriver.Type("picture");
        ASSERT_TRUE(fDriver.WaitUntilIdle());
        EXPECT_EQ(fWidgets.TextOf(window, "name"), "picture.txt");
        // Clicking a file takes its name; a double click on a folder goes into it, and the
        // keys go to the name again.
        ASSERT_TRUE(fWidgets.ClickPanelEntry(window, "b.txt"));
        EXPECT_EQ(fWidgets.TextOf(window, "name"), "b.txt");
        ASSERT_TRUE(fWidgets.ClickPanelEntry(window, "sub", 0, 2));
        // Only the stem of "b.txt" is selected again after entering the folder, so typing "c"
        // makes "c.txt", the name checked at the end.
        fDriver.Type("c");
        ASSERT_TRUE(fDriver.WaitUntilIdle());
        ASSERT_TRUE(fWidgets.ClickButton(window, "Save"));
        // SaveTarget stores its copy before it passes the message on to RecordingWindow, so the
        // copy is complete once the base class has recorded the message.
        ASSERT_TRUE(
            fDriver.WaitFor([&] { return !target->Read(&RecordingWindow::fMessages).empty(); }));
    });
    std::lock_guard<std::mutex> lock(savedMutex);
    EXPECT_EQ(saved.what, B_SAVE_REQUESTED);
    entry_ref directory;
    EXPECT_EQ(saved.FindRef("directory", &directory), B_OK);
    // The folder is the one entered by the double click, not the one the panel started in, and the
    // name travels in a field of its own because the file need not exist yet.
    EXPECT_EQ(directory.Path(), (fRoot / "sub").string());
    const char* name = nullptr;
    EXPECT_EQ(saved.FindString("name", &name), B_OK);
    EXPECT_STREQ(name, "c.txt");
    delete panel;
}
