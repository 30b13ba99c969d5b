// "Save Picture…" as a user meets it in the domain window and in an image window: the save
// panel opens with a name proposed, the ending of the name chooses PNG, SVG or PDF, the file
// holds the window's own picture, an existing file is replaced only when the user agrees, and
// a folder that cannot be written is refused with an alert and left as it was.

#include "../support/ChildProcess.h"
#include "../support/ImageWindows.h"
#include "../support/ScratchDir.h"

#include "common/PictureSaver.h"
#include "domain/MathWindow.h"

#include "kit/display/Display.h"
#include "kit/interface/ViewPictureWriter.h"

#include <cairo/cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace image_test;

namespace {

const char* const kPanelTitle = "Save";
const char* const kImageTitle = "1: W = Z^2";

// The save panels first start in the folder the program was started in: for the test, a
// scratch folder of its own. The home folder is another, so that "~/" is told apart.
class StartFolder {
public:
    explicit StartFolder(const std::string& path, const std::string& home)
    {
        const char* had = getenv("HOME");
        fHadHome = had != nullptr;
        if (fHadHome)
            fOldHome = had;
        setenv("HOME", home.c_str(), 1);
        fOld = std::filesystem::current_path();
        std::filesystem::current_path(path);
    }
    ~StartFolder()
    {
        std::filesystem::current_path(fOld);
        if (fHadHome)
            setenv("HOME", fOldHome.c_str(), 1);
        else
            unsetenv("HOME");
    }

private:
    std::filesystem::path fOld;
    bool fHadHome = false;
    std::string fOldHome;
};

// The folder of a scratch folder's path, as a panel shows it.
std::string FolderOf(const ScratchDir& dir)
{
    return std::filesystem::path(dir.Path("")).parent_path().string();
}

// The shown window with that title, or nullptr: each plane window has a save panel of its
// own, all titled alike, and only the one the user opened is on the screen.
BWindow* ShownWindow(const char* title)
{
    for (int32 i = 0; i < be_app->CountWindows(); i++) {
        BWindow* window = be_app->WindowAt(i);
        if (window->Lock()) {
            const bool match = !window->IsHidden() && std::string(window->Title()) == title;
            window->Unlock();
            if (match)
                return window;
        }
    }
    return nullptr;
}

bool PanelShowing()
{
    return ShownWindow(kPanelTitle) != nullptr;
}

// Opens the save panel of `window` by its Misc item or by Ctrl+S, as a user may.
BWindow* OpenSavePanel(VordaneSession& s, BWindow* window, bool byShortcut)
{
    if (byShortcut) {
        s.driver.Activate(window);
        s.Idle();
        s.driver.PressKey('s', B_COMMAND_KEY);
    } else {
        EXPECT_TRUE(ChooseMenu(s, window, {"Misc", "Save Picture\xE2\x80\xA6"}));
    }
    BWindow* panel = nullptr;
    s.driver.WaitFor([&] { return (panel = ShownWindow(kPanelTitle)) != nullptr; });
    s.Idle();
    return panel;
}

// Gives the panel a name, typed over the proposed one's stem or over all of it, and presses
// Enter, which saves.
void TypeNameAndSave(VordaneSession& s, const std::string& typed, bool replaceAll)
{
    if (replaceAll)
        s.driver.PressKey('a', B_COMMAND_KEY);
    s.driver.Type(typed.c_str());
    s.driver.PressKey(B_ENTER);
}

// Every entry of a folder, hidden ones (a part file left behind) included.
std::vector<std::string> Entries(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

DisplayFrame PngFrame(const std::string& path)
{
    DisplayFrame frame;
    cairo_surface_t* image = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
        cairo_surface_flush(image);
        frame.width = cairo_image_surface_get_width(image);
        frame.height = cairo_image_surface_get_height(image);
        const unsigned char* data = cairo_image_surface_get_data(image);
        const int stride = cairo_image_surface_get_stride(image);
        for (int32 y = 0; y < frame.height; y++) {
            const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
            frame.pixels.insert(frame.pixels.end(), row, row + frame.width);
        }
    }
    cairo_surface_destroy(image);
    return frame;
}

// How many pixels of the picture differ from the window's, the picture standing at the
// view's place in the window; -1 when the picture is not of the view's size.
int32 DifferingPixels(const DisplayFrame& picture, const DisplayFrame& window, BRect viewFrame)
{
    if (picture.width != viewFrame.IntegerWidth() + 1 ||
        picture.height != viewFrame.IntegerHeight() + 1)
        return -1;
    int32 differing = 0;
    for (int32 y = 0; y < picture.height; y++) {
        for (int32 x = 0; x < picture.width; x++) {
            if (picture.PixelAt(x, y) !=
                window.PixelAt(x + int32(viewFrame.left), y + int32(viewFrame.top)))
                differing++;
        }
    }
    return differing;
}

// The name of the root element of an XML file, as Python's XML parser reads it; empty when the
// file is not well-formed XML.
std::string XmlRoot(const std::string& path)
{
    const std::string command = "python3 -c 'import sys, xml.etree.ElementTree as E; "
                                "print(E.parse(sys.argv[1]).getroot().tag)' '" +
                                path + "' 2>/dev/null";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe) != nullptr)
            out += buffer;
        if (pclose(pipe) != 0)
            return "";
    }
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

BRect ViewFrame(BWindow* window, BView* view)
{
    BRect frame;
    if (window->Lock()) {
        frame = view->Frame();
        window->Unlock();
    }
    return frame;
}

} // namespace

TEST(SavePicture, EachEndingFromBothWindowsWritesTheWindowsOwnPicture)
{
    ScratchDir home;
    ScratchDir elsewhere;
    StartFolder startFolder(home.Path(""), elsewhere.Path(""));
    VordaneSession::Run([&](VordaneSession& s) {
        // With the coordinate lines shown, so that the picture carries them too.
        s.Choose({"Misc", "Grid Lines"});
        VordaneWindow* image = MapDomain(s, "z --> z^2", kImageTitle);
        ASSERT_NE(image, nullptr);
        s.Idle();

        struct Case {
            bool ofDomain;
            bool byShortcut;
            const char* typed;
            bool replaceAll;
            const char* saved;
        };
        const Case cases[] = {
            // The proposed ".png" stays when only the stem is typed over.
            {true, false, "domain", false, "domain.png"},
            {true, true, "domain.svg", true, "domain.svg"},
            {true, false, "domain.PDF", true, "domain.PDF"},
            {false, true, "image", false, "image.png"},
            {false, false, "image.svg", true, "image.svg"},
            {false, true, "image.pdf", true, "image.pdf"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.saved);
            BWindow* window = c.ofDomain ? s.domainWindow : image;
            BView* view = c.ofDomain ? static_cast<BView*>(s.app->mathWindow->domainView)
                                     : static_cast<BView*>(image->view);
            BWindow* panel = OpenSavePanel(s, window, c.byShortcut);
            ASSERT_NE(panel, nullptr);
            EXPECT_EQ(s.widgets.PanelPath(panel),
                      std::filesystem::path(home.Path("")).parent_path());
            EXPECT_EQ(s.widgets.TextOf(panel, "name"),
                      c.ofDomain ? "Vordane, Z-plane.png" : "1 W = Z^2.png");
            TypeNameAndSave(s, c.typed, c.replaceAll);
            const std::string path = home.Path(c.saved);
            ASSERT_TRUE(s.driver.WaitFor([&] { return !PanelShowing(); }))
                << "the panel stays open after saving";
            s.Idle();
            ASSERT_TRUE(std::filesystem::exists(path));

            const std::string contents = home.Get(c.saved);
            const picture_format format = ViewPictureWriter::FormatForPath(c.saved);
            if (format == B_PICTURE_PNG) {
                EXPECT_EQ(contents.rfind("\x89PNG\r\n\x1a\n", 0), 0u);
                DisplayFrame shown;
                ASSERT_TRUE(s.driver.ReadFrame(window, &shown));
                EXPECT_EQ(DifferingPixels(PngFrame(path), shown, ViewFrame(window, view)), 0);
            } else if (format == B_PICTURE_SVG) {
                EXPECT_EQ(XmlRoot(path), "{http://www.w3.org/2000/svg}svg");
            } else {
                EXPECT_EQ(contents.rfind("%PDF-", 0), 0u);
                EXPECT_NE(contents.find("%%EOF", contents.size() > 16 ? contents.size() - 16 : 0),
                          std::string::npos);
            }
        }
        // Every file under its own name, and no part file left beside them.
        std::vector<std::string> expected;
        for (const Case& c : cases)
            expected.push_back(c.saved);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Entries(home.Path("")), expected);
    });
}

// The panel first opens in the current folder and then where the last picture went; it takes a
// name with a folder in it (absolute, "~/" or relative to the folder shown), says on its note
// line when that folder is not there, and refuses a name without a picture's ending, naming the
// endings, with the name kept as typed. Whatever it refuses, it writes nothing.
TEST(SavePicture, TypedPathsTheStartFolderAndEndingsAreSaidInThePanel)
{
    ScratchDir start;
    ScratchDir home;
    ScratchDir other;
    std::filesystem::create_directory(other.Path("sub"));
    StartFolder startFolder(start.Path(""), home.Path(""));
    VordaneSession::Run([&](VordaneSession& s) {
        BWindow* panel = OpenSavePanel(s, s.domainWindow, false);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(s.widgets.PanelPath(panel), FolderOf(start));
        EXPECT_EQ(s.widgets.TextOf(panel, "note"), "");

        struct Case {
            std::string typed;
            // The note the panel shows; empty when the picture is written.
            std::string note;
            // Where the picture goes, or the name left in the field when refused.
            std::string result;
        };
        const std::string missing = other.Path("missing");
        const Case cases[] = {
            {"log.jpg",
             "\xE2\x80\x9Clog.jpg\xE2\x80\x9D is not saved: a picture\xE2\x80\x99s name ends "
             "in .png, .svg or .pdf.",
             "log.jpg"},
            {"noending", "", "noending"},
            {missing + "/x.png", "There is no folder \xE2\x80\x9C" + missing + "\xE2\x80\x9D.",
             missing + "/x.png"},
            {other.Path("sub/full.png"), "", other.Path("sub/full.png")},
            // Relative to the folder shown, which is now where the last picture went.
            {"../rel.png", "", other.Path("rel.png")},
            {"~/fromhome.svg", "", home.Path("fromhome.svg")},
            {"nothere/y.png",
             "There is no folder \xE2\x80\x9C" + home.Path("nothere") + "\xE2\x80\x9D.",
             "nothere/y.png"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed);
            if (c.typed == "noending") {
                // The same refusal for a name without any ending.
                TypeNameAndSave(s, c.typed, true);
                s.Idle();
                EXPECT_NE(s.widgets.TextOf(panel, "note").find(".png, .svg or .pdf"),
                          std::string::npos);
                EXPECT_EQ(s.widgets.TextOf(panel, "name"), c.result);
                continue;
            }
            if (!PanelShowing())
                panel = OpenSavePanel(s, s.domainWindow, true);
            ASSERT_NE(panel, nullptr);
            TypeNameAndSave(s, c.typed, true);
            s.Idle();
            if (c.note.empty()) {
                ASSERT_TRUE(s.driver.WaitFor([&] { return !PanelShowing(); }));
                s.Idle();
                EXPECT_TRUE(std::filesystem::exists(c.result)) << c.result;
                std::filesystem::remove(c.result);
                // Opened again, the panel is where the picture went.
                panel = OpenSavePanel(s, s.domainWindow, true);
                ASSERT_NE(panel, nullptr);
                EXPECT_EQ(s.widgets.PanelPath(panel),
                          std::filesystem::path(c.result).parent_path().string());
            } else {
                EXPECT_TRUE(PanelShowing());
                EXPECT_EQ(s.widgets.TextOf(panel, "note"), c.note);
                EXPECT_EQ(s.widgets.TextOf(panel, "name"), c.result);
            }
        }
        EXPECT_TRUE(Entries(start.Path("")).empty());
        EXPECT_FALSE(std::filesystem::exists(missing));
    });
}

TEST(SavePicture, AFileIsReplacedOnlyWhenTheUserAgrees)
{
    ScratchDir home;
    ScratchDir elsewhere;
    StartFolder startFolder(home.Path(""), elsewhere.Path(""));
    const std::string kept = "the figure of last week";
    const std::string path = home.Put("figure.png", kept);
    VordaneSession::Run([&](VordaneSession& s) {
        BWindow* panel = OpenSavePanel(s, s.domainWindow, true);
        ASSERT_NE(panel, nullptr);
        TypeNameAndSave(s, "figure", false);

        // Cancel keeps the file, and the panel with the name, to choose again.
        BWindow* alert = s.driver.FindWindow(PictureSaver::kAlertTitle);
        ASSERT_NE(alert, nullptr);
        ASSERT_TRUE(alert->Lock());
        const std::string question = static_cast<BAlert*>(alert)->Text();
        alert->Unlock();
        EXPECT_NE(question.find("figure.png"), std::string::npos) << question;
        EXPECT_NE(question.find("Replace"), std::string::npos) << question;
        ASSERT_TRUE(s.widgets.AnswerAlert(PictureSaver::kAlertTitle, "Cancel"));
        s.Idle();
        EXPECT_EQ(home.Get("figure.png"), kept);
        EXPECT_TRUE(PanelShowing());
        EXPECT_EQ(s.widgets.TextOf(panel, "name"), "figure.png");

        // Escape answers as Cancel does.
        ASSERT_TRUE(s.widgets.ClickButton(panel, "Save"));
        ASSERT_NE(s.driver.FindWindow(PictureSaver::kAlertTitle), nullptr);
        s.Idle();
        s.driver.PressKey(B_ESCAPE);
        ASSERT_TRUE(s.widgets.WaitUntilGone(PictureSaver::kAlertTitle));
        s.Idle();
        EXPECT_EQ(home.Get("figure.png"), kept);

        ASSERT_TRUE(s.widgets.ClickButton(panel, "Save"));
        ASSERT_TRUE(s.widgets.AnswerAlert(PictureSaver::kAlertTitle, "Replace"));
        ASSERT_TRUE(s.driver.WaitFor([&] { return !PanelShowing(); }));
        s.Idle();
        EXPECT_EQ(home.Get("figure.png").rfind("\x89PNG", 0), 0u);
        EXPECT_EQ(Entries(home.Path("")), std::vector<std::string>{"figure.png"});
    });
}

TEST(SavePicture, AFolderThatCannotBeWrittenIsRefusedAndLeftEmpty)
{
    // Root may write any folder, so the program runs as "nobody" in a process of its own;
    // first make sure that this user can be become at all.
    if (!CanRunUnprivileged())
        GTEST_SKIP() << "running as root and unable to become another user";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ScratchDir home;
            if (geteuid() == 0 && (chown(home.Path("").c_str(), 65534, 65534) != 0 ||
                                   setgid(65534) != 0 || setuid(65534) != 0))
                _exit(77);
            std::filesystem::create_directory(home.Path("locked"));
            chmod(home.Path("locked").c_str(), 0555);
            StartFolder startFolder(home.Path(""), home.Path(""));
            std::string text;
            bool stayed = false;
            VordaneSession::Run([&](VordaneSession& s) {
                BWindow* panel = OpenSavePanel(s, s.domainWindow, false);
                if (panel == nullptr || !s.widgets.ClickPanelEntry(panel, "locked", 0, 2))
                    return;
                s.Idle();
                TypeNameAndSave(s, "figure", false);
                text = AnswerAlert(s, PictureSaver::kAlertTitle);
                stayed = PanelShowing();
            });
            const bool empty = Entries(home.Path("locked")).empty();
            fprintf(stderr, "alert \"%s\" panel stayed %d folder empty %d\n", text.c_str(), stayed,
                    empty);
            chmod(home.Path("locked").c_str(), 0755);
            // _exit runs no destructor.
            std::error_code ignored;
            std::filesystem::remove_all(home.Path(""), ignored);
            const bool told = text.find("figure.png") != std::string::npos &&
                              text.find("permission denied") != std::string::npos;
            _exit(told && stayed && empty ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}
