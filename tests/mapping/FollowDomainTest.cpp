// "Follow Domain": image windows that map their steps again whenever the domain changes or
// constants are entered, down every chain, each compared with a fresh mapping of the final
// domain by the core; refusals while following, a closed middle window, and a fast drag over
// five windows (run under ThreadSanitizer too).

#include "../support/ConstantFields.h"
#include "../support/ImageWindows.h"

#include "common/KitGeometry.h"
#include "common/MessageCodes.h"
#include "complex/MathConstants.h"
#include "core/ImageMapping.h"
#include "core/TransformCatalogue.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace image_test;
using namespace constant_fields;

namespace {

constexpr const char* kLogTitle = "1: W = log(Z)";
constexpr const char* kSqrtTitle = "2: W-->sqrt(W)";
constexpr const char* kExpTitle = "3: W-->exp(W)";

// The chain log -> sqrt -> exp of the start-up domain.
std::vector<VordaneWindow*> OpenChain(VordaneSession& s)
{
    VordaneWindow* log = MapDomain(s, "z --> log(z)", kLogTitle);
    VordaneWindow* root = log ? MapImage(s, log, "w --> sqrt(w)", kSqrtTitle) : nullptr;
    VordaneWindow* exp = root ? MapImage(s, root, "w --> exp(w)", kExpTitle) : nullptr;
    EXPECT_NE(exp, nullptr);
    return {log, root, exp};
}

// Maps an image of the domain again through the map of `code`, by its menu label.
VordaneWindow* MapSecondStep(VordaneSession& s, VordaneWindow* source, int32 code)
{
    const TransformEntry* entry = TransformCatalogue::Find(code);
    const std::string title = std::string("2") + entry->imageTitle;
    return MapImage(s, source, entry->imageLabel, title.c_str());
}

void ChooseFollowDomain(VordaneSession& s)
{
    s.Choose({"Misc", "Follow Domain"});
}

bool FollowDomainMarked(VordaneSession& s)
{
    bool marked = false;
    EXPECT_TRUE(s.domainWindow->Lock());
    if (BMenuItem* item = s.app->mathWindow->domainView->miscMenu->FindItem(kFollowDomainCommand))
        marked = item->IsMarked();
    s.domainWindow->Unlock();
    return marked;
}

std::string NoteOf(VordaneWindow* window)
{
    std::string note = "(window gone)";
    if (window->Lock()) {
        note = window->view->FollowNote();
        window->Unlock();
    }
    return note;
}

// How often `piece` stands in `text`.
size_t Occurrences(const std::string& text, const std::string& piece)
{
    size_t count = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
        count++;
    return count;
}

// A fresh mapping of the domain as it stands now, by the core, through the codes of the
// windows of a chain, each step placed as its window places it; `moved` gives a step's
// translations in units (real, imaginary) made in its window.
struct Moved {
    double re = 0;
    double im = 0;
};

std::vector<std::unique_ptr<ImageRecord>> FreshChain(VordaneSession& s,
                                                     const std::vector<VordaneWindow*>& windows,
                                                     const std::vector<Moved>& moved = {})
{
    const VordaneSession::Model model = s.DomainModel();
    const DomainShape domain = model.shape;
    EXPECT_TRUE(s.app->dataWindow->Lock());
    const TransformEvaluator constants = s.app->dataWindow->constants;
    s.app->dataWindow->Unlock();

    std::vector<std::unique_ptr<ImageRecord>> chain;
    for (size_t i = 0; i < windows.size(); i++) {
        const Record shown = ReadRecord(windows[i]);
        MappedImage mapped =
            i == 0 ? ::MapDomain(domain, constants, MapChoice::ForCode(shown.transformCode),
                                 FromKit(shown.origin), shown.pixelsPerUnit)
                   : ::MapImage(*chain.back(), constants, MapChoice::ForCode(shown.transformCode),
                                FromKit(shown.origin), shown.pixelsPerUnit);
        EXPECT_TRUE(mapped.Mapped()) << "step " << i + 1;
        if (!mapped.Mapped())
            break;
        if (i < moved.size() && moved[i].re != 0)
            mapped.record->MoveImage(moved[i].re);
        if (i < moved.size() && moved[i].im != 0)
            mapped.record->MoveImage_i(-moved[i].im);
        chain.push_back(std::move(mapped.record));
    }
    return chain;
}

std::vector<BPoint> PointsOf(const PlanePoint* points, int32 count)
{
    std::vector<BPoint> kit;
    ToKit(points, count, &kit);
    return kit;
}

// Every window of the chain shows what a fresh mapping of the domain gives, to the bit.
void ExpectChainFollows(VordaneSession& s, const std::vector<VordaneWindow*>& windows,
                        const std::vector<Moved>& moved = {})
{
    const auto fresh = FreshChain(s, windows, moved);
    ASSERT_EQ(fresh.size(), windows.size());
    for (size_t i = 0; i < windows.size(); i++) {
        SCOPED_TRACE("step " + std::to_string(i + 1));
        const Record shown = ReadRecord(windows[i]);
        const ImageRecord& expected = *fresh[i];
        EXPECT_EQ(shown.transformCode, expected.map.Code());
        EXPECT_EQ(shown.iteration, expected.iteration);
        EXPECT_EQ(shown.copies, expected.copies);
        EXPECT_EQ(shown.imageOutside, expected.imageOutside);
        EXPECT_TRUE(shown.points == PointsOf(expected.outlinePoints, expected.outlineCount));
        EXPECT_TRUE(shown.corners == PointsOf(expected.cornerPoints, expected.cornerCount));
        EXPECT_TRUE(shown.vertices == ToKit(*expected.outline));
    }
}

std::vector<Record> Records(const std::vector<VordaneWindow*>& windows)
{
    std::vector<Record> records;
    for (VordaneWindow* window : windows)
        records.push_back(ReadRecord(window));
    return records;
}

// Moves the start-up domain by dragging it, then drags its lower right corner outwards.
void DragDomain(VordaneSession& s)
{
    // From (285, 85, 365, 165) to (295, 80, 375, 160), then to (307, 73, 387, 153).
    s.Drag({300, 100}, {{{310, 95}, {370, 120}}, {{322, 88}, {383, 100}}});
    const BRect rect = s.DomainModel().domainRect;
    const BPoint corner(rect.right - 1, rect.bottom - 1);
    s.Drag(corner, {{{corner.x + 15, corner.y + 12}, {corner.x + 12, corner.y + 10}}});
}

bool DarkPixelIn(VordaneSession& s, BWindow* window, BRect area)
{
    for (float y = area.top; y <= area.bottom; y++) {
        for (float x = area.left; x <= area.right; x++) {
            const rgb_color c = s.driver.Pixel(window, BPoint(x, y));
            if (c.red < 90 && c.green < 90 && c.blue < 90)
                return true;
        }
    }
    return false;
}

} // namespace

TEST(FollowDomain, IsOffAtStartAndOnlyWhileOnDoImagesFollow)
{
    VordaneSession::Run([](VordaneSession& s) {
        const std::vector<VordaneWindow*> chain = OpenChain(s);
        ASSERT_NE(chain.back(), nullptr);
        EXPECT_FALSE(FollowDomainMarked(s));

        // Off: the images stay the snapshots they were.
        const std::vector<Record> snapshots = Records(chain);
        DragDomain(s);
        for (size_t i = 0; i < chain.size(); i++)
            EXPECT_TRUE(ReadRecord(chain[i]).points == snapshots[i].points) << "step " << i + 1;

        // On: the images catch up with the domain at once, then follow it.
        ChooseFollowDomain(s);
        EXPECT_TRUE(FollowDomainMarked(s));
        for (size_t i = 0; i < chain.size(); i++)
            EXPECT_FALSE(ReadRecord(chain[i]).points == snapshots[i].points) << "step " << i + 1;
        ExpectChainFollows(s, chain);
        s.Keys({B_LEFT_ARROW, B_UP_ARROW});
        ExpectChainFollows(s, chain);

        // Off again: the next change leaves them.
        ChooseFollowDomain(s);
        EXPECT_FALSE(FollowDomainMarked(s));
        const std::vector<Record> followed = Records(chain);
        s.Keys({B_RIGHT_ARROW});
        for (size_t i = 0; i < chain.size(); i++)
            EXPECT_TRUE(ReadRecord(chain[i]).points == followed[i].points) << "step " << i + 1;
    });
}

// The test of the issue: drag the start-up domain with log -> sqrt -> exp open, and every
// window shows a fresh mapping of the final domain; so do the arrow keys, the circle and a
// move over 0, which changes the copies. Each window keeps its frame, title, zoom and the
// translation made in it.
TEST(FollowDomain, EveryStepOfAChainFollowsTheDomainAndKeepsItsView)
{
    VordaneSession::Run([](VordaneSession& s) {
        const std::vector<VordaneWindow*> chain = OpenChain(s);
        ASSERT_NE(chain.back(), nullptr);
        // Zoom the middle step in once and move the last one up by 2 pi.
        s.driver.Activate(chain[1]);
        s.Idle();
        s.driver.PressKey('=');
        s.Idle();
        ASSERT_TRUE(ChooseMenu(s, chain[2], {"Misc", "Translate Domain", "+i*2Pi"}));
        s.Idle();
        const std::vector<Moved> moved = {{}, {}, {0, static_cast<float>(kTwoPi)}};
        std::vector<BRect> frames;
        for (VordaneWindow* window : chain)
            frames.push_back(s.Frame(window));
        const std::vector<Record> before = Records(chain);

        ChooseFollowDomain(s);
        DragDomain(s);
        ExpectChainFollows(s, chain, moved);
        for (size_t i = 0; i < chain.size(); i++)
            EXPECT_FALSE(ReadRecord(chain[i]).points == before[i].points) << "step " << i + 1;

        s.Keys({B_DOWN_ARROW, B_DOWN_ARROW, B_RIGHT_ARROW}, B_SHIFT_KEY);
        ExpectChainFollows(s, chain, moved);
        s.Choose({"Misc", "Use Circle Shape"});
        ExpectChainFollows(s, chain, moved);

        // Over 0 the logarithm is walked around its branch point.
        for (const char* item : {"-Pi/2", "-Pi/2", "-Pi/2", "-i*Pi/2", "-i*Pi/2", "-i*Pi/2"})
            s.Choose({"Misc", "Translate Domain", item});
        ExpectChainFollows(s, chain, moved);
        EXPECT_NE(ReadRecord(chain[0]).points.size(), before[0].points.size());

        const char* const titles[] = {kLogTitle, kSqrtTitle, kExpTitle};
        for (size_t i = 0; i < chain.size(); i++) {
            EXPECT_EQ(s.Frame(chain[i]), frames[i]) << titles[i];
            EXPECT_EQ(FindImage(s, titles[i], 0), chain[i]);
        }
        const Record zoomed = ReadRecord(chain[1]);
        EXPECT_EQ(zoomed.zoomLevel, 1);
        EXPECT_DOUBLE_EQ(zoomed.pixelsPerUnit, before[1].pixelsPerUnit);
    });
}

TEST(FollowDomain, EnteredConstantsMapTheChainAgain)
{
    VordaneSession::Run([](VordaneSession& s) {
        VordaneWindow* shifted = MapDomain(s, "z --> z+c", "1: W = Z+c");
        ASSERT_NE(shifted, nullptr);
        VordaneWindow* scaled = MapSecondStep(s, shifted, 315);
        ASSERT_NE(scaled, nullptr);
        const std::vector<VordaneWindow*> chain = {shifted, scaled};
        ChooseFollowDomain(s);
        const std::vector<Record> before = Records(chain);

        Retype(s, "creal", "-2");
        Retype(s, "cimag", "1.5");
        PressEnterIn(s, "cimag");
        ExpectChainFollows(s, chain);
        for (size_t i = 0; i < chain.size(); i++)
            EXPECT_FALSE(ReadRecord(chain[i]).points == before[i].points) << "step " << i + 1;
    });
}

// c = d = 0 makes the Moebius map divide by zero: while following, no alert opens, the window
// keeps its last image and says why, the log says it once, and the window maps again as soon
// as the constants allow it.
TEST(FollowDomain, ARefusalKeepsTheLastImageSaysWhyOnceAndRecovers)
{
    VordaneSession::Run([](VordaneSession& s) {
        const char* const mobiusTitle = "1: W = (aZ+b)/(cZ+d)";
        VordaneWindow* mobius = MapDomain(s, "z --> (az+b)/(cz+d)", mobiusTitle);
        ASSERT_NE(mobius, nullptr);
        VordaneWindow* exp = MapImage(s, mobius, "w --> exp(w)", "2: W-->exp(W)");
        ASSERT_NE(exp, nullptr);
        const std::vector<VordaneWindow*> chain = {mobius, exp};
        ChooseFollowDomain(s);
        const std::vector<Record> kept = Records(chain);
        EXPECT_EQ(NoteOf(mobius), "");

        Retype(s, "creal", "0");
        Retype(s, "dimag", "0");
        PressEnterIn(s, "dimag");
        DragDomain(s);
        EXPECT_EQ(s.driver.FindWindow("0-divide", 300000), nullptr) << "no alert while following";
        const std::string note = "Last image kept: C = D = 0, can't divide";
        EXPECT_EQ(NoteOf(mobius), note);
        EXPECT_EQ(NoteOf(exp), "");
        for (size_t i = 0; i < chain.size(); i++)
            EXPECT_TRUE(ReadRecord(chain[i]).points == kept[i].points) << "step " << i + 1;
        EXPECT_EQ(Occurrences(s.LogText(), std::string(" ") + mobiusTitle + ": " + note), 1u)
            << s.LogText();
        // The note stands on a strip of its own along the top of the view: dark text at its
        // start, background at the strip's far end.
        EXPECT_TRUE(DarkPixelIn(s, mobius, BRect(4, 21, 60, 34)));
        EXPECT_TRUE(ColourNear(s, mobius, BPoint(440, 24), kBackgroundColour, 0));

        Retype(s, "dimag", "1");
        PressEnterIn(s, "dimag");
        EXPECT_EQ(NoteOf(mobius), "");
        ExpectChainFollows(s, chain);
    });
}

// An image that outgrows its room while following shows as far as it was traced, as a fresh
// mapping does, but with a line in the window instead of the "max pts" alert.
TEST(FollowDomain, AnImageOutOfRoomSaysSoInsteadOfAnAlert)
{
    VordaneSession::Run([](VordaneSession& s) {
        VordaneWindow* exp = MapDomain(s, "z --> exp(z)", "1: W = exp(Z)");
        ASSERT_NE(exp, nullptr);
        ChooseFollowDomain(s);
        // Zoomed out ten steps the domain is a few pixels wide; dragging its corners to the
        // view's corners makes it 160 units wide, far more than 8000 samples of exp.
        s.Keys({'-', '-', '-', '-', '-', '-', '-', '-', '-', '-'});
        const BRect r = s.DomainModel().domainRect;
        s.Drag(BPoint(r.right - 1.5f, r.bottom - 1.5f), {{BPoint(440, 440)}});
        s.Drag(BPoint(r.left + 1.5f, r.top + 1.5f), {{BPoint(10, 10)}});
        ASSERT_EQ(s.DomainModel().domainRect, BRect(10, 10, 440, 440));

        EXPECT_EQ(s.driver.FindWindow("max pts", 300000), nullptr);
        const std::string note = "Max # pts exceeded: the image is traced in part";
        EXPECT_EQ(NoteOf(exp), note);
        EXPECT_EQ(Occurrences(s.LogText(), note), 1u) << s.LogText();
        EXPECT_EQ(ReadRecord(exp).points.size(), 8001u);
        ExpectChainFollows(s, {exp});

        s.Drag(BPoint(438.5f, 438.5f), {{BPoint(30, 30)}});
        EXPECT_EQ(NoteOf(exp), "");
        ExpectChainFollows(s, {exp});
    });
}

TEST(FollowDomain, ClosingAMiddleWindowLeavesTheLaterStepsAsSnapshotsThatSaySo)
{
    VordaneSession::Run([](VordaneSession& s) {
        const std::vector<VordaneWindow*> chain = OpenChain(s);
        ASSERT_NE(chain.back(), nullptr);
        VordaneWindow* last = MapImage(s, chain[2], "w --> w^2", "4: W-->W^2");
        ASSERT_NE(last, nullptr);
        ChooseFollowDomain(s);

        CloseWindow(s, chain[1]);
        const std::string note = "An earlier step was closed: this image no longer follows";
        EXPECT_EQ(NoteOf(chain[2]), note);
        EXPECT_EQ(NoteOf(last), note);
        EXPECT_EQ(NoteOf(chain[0]), "");
        const Record exp = ReadRecord(chain[2]);
        const Record squared = ReadRecord(last);

        DragDomain(s);
        ExpectChainFollows(s, {chain[0]});
        EXPECT_TRUE(ReadRecord(chain[2]).points == exp.points);
        EXPECT_TRUE(ReadRecord(last).points == squared.points);
        EXPECT_TRUE(DarkPixelIn(s, last, BRect(4, 21, 60, 34)));
    });
}

// Five image windows, on two chains, follow a drag whose mouse moves far faster than they
// draw: in the end each shows the last domain. Under ThreadSanitizer this is the check that
// the windows share nothing but their slots and the constants under their lock.
TEST(FollowDomain, AFastDragLeavesFiveWindowsShowingTheLastDomain)
{
    VordaneSession::Run([](VordaneSession& s) {
        const std::vector<VordaneWindow*> chain = OpenChain(s);
        ASSERT_NE(chain.back(), nullptr);
        VordaneWindow* square = MapDomain(s, "z --> z^2", "1: W = Z^2");
        ASSERT_NE(square, nullptr);
        VordaneWindow* shifted = MapSecondStep(s, square, 316);
        ASSERT_NE(shifted, nullptr);
        ChooseFollowDomain(s);

        s.driver.Activate(s.domainWindow);
        s.Idle();
        const BPoint from = VordaneSession::InWindow(BPoint(300, 100));
        s.driver.MouseDown(s.domainWindow, from);
        for (int step = 1; step <= 120; step++) {
            const float t = static_cast<float>(step);
            s.driver.MouseMoveTo(s.domainWindow,
                                 BPoint(from.x - t * 0.8f, from.y + 30 * std::sin(t / 9)));
            snooze(2000);
        }
        snooze(50000);
        s.driver.MouseUp(s.domainWindow, BPoint(from.x - 96, from.y + 30 * std::sin(120.f / 9)));
        s.Idle();

        EXPECT_NE(s.DomainModel().domainRect, BRect(285, 85, 365, 165));
        ExpectChainFollows(s, chain);
        ExpectChainFollows(s, {square, shifted});
    });
}

// With the coordinate lines shown, a following chain maps them again at every change, as many
// as the first image was made with, and an image whose user hid its lines keeps them hidden.
TEST(FollowDomain, TheGridLinesFollowToo)
{
    VordaneSession::Run([](VordaneSession& s) {
        s.Choose({"Misc", "Grid Lines"});
        const std::vector<VordaneWindow*> chain = OpenChain(s);
        ASSERT_NE(chain.back(), nullptr);
        ASSERT_TRUE(ChooseMenu(s, chain[1], {"Misc", "Grid Lines"}));
        s.Idle();
        ChooseFollowDomain(s);
        DragDomain(s);

        const VordaneSession::Model model = s.DomainModel();
        const DomainShape domain = model.shape;
        ASSERT_TRUE(s.app->dataWindow->Lock());
        const TransformEvaluator constants = s.app->dataWindow->constants;
        s.app->dataWindow->Unlock();
        std::unique_ptr<ImageRecord> fresh;
        for (size_t i = 0; i < chain.size(); i++) {
            SCOPED_TRACE("step " + std::to_string(i + 1));
            const Record shown = ReadRecord(chain[i]);
            MappedImage mapped =
                i == 0 ? ::MapDomain(domain, constants, MapChoice::ForCode(shown.transformCode),
                                     FromKit(shown.origin), shown.pixelsPerUnit, 8)
                       : ::MapImage(*fresh, constants, MapChoice::ForCode(shown.transformCode),
                                    FromKit(shown.origin), shown.pixelsPerUnit);
            ASSERT_TRUE(mapped.Mapped());
            fresh = std::move(mapped.record);
            ASSERT_FALSE(fresh->lines.Empty());
            ASSERT_TRUE(chain[i]->Lock());
            const GridLines& lines = chain[i]->view->Image().lines;
            EXPECT_EQ(lines.shown, i != 1);
            ASSERT_EQ(lines.lines.size(), fresh->lines.lines.size());
            for (size_t l = 0; l < lines.lines.size(); l++)
                EXPECT_TRUE(lines.lines[l].pieces == fresh->lines.lines[l].pieces) << "line " << l;
            chain[i]->Unlock();
        }
    });
}

namespace {

std::string GridLinesLabel(VordaneWindow* window)
{
    std::string label;
    if (window->Lock()) {
        if (BMenuItem* item = window->view->miscMenu->FindItem(kGridLinesCommand))
            label = item->Label();
        window->Unlock();
    }
    return label;
}

} // namespace

// A chain mapped without lines: the later steps can have none, and say why, until the first
// step maps the domain's lines; they then run down the chain, each step's lines those of the
// chain mapped afresh with lines, hidden where the user has not asked for them, and a drag of
// the domain that the chain follows keeps them.
TEST(FollowDomain, LinesMappedInTheFirstStepRunDownAFollowingChain)
{
    VordaneSession::Run([](VordaneSession& s) {
        const std::vector<VordaneWindow*> chain = OpenChain(s);
        ASSERT_NE(chain.back(), nullptr);
        for (size_t i = 1; i < chain.size(); i++)
            EXPECT_EQ(GridLinesLabel(chain[i]), "Grid Lines (none: its source has none)");
        ASSERT_TRUE(ChooseMenu(s, chain[0], {"Misc", "Grid Lines"}));
        s.Idle();
        ChooseFollowDomain(s);
        DragDomain(s);

        ASSERT_TRUE(s.app->dataWindow->Lock());
        const TransformEvaluator constants = s.app->dataWindow->constants;
        s.app->dataWindow->Unlock();
        const DomainShape domain = s.DomainModel().shape;
        std::unique_ptr<ImageRecord> fresh;
        for (size_t i = 0; i < chain.size(); i++) {
            SCOPED_TRACE("step " + std::to_string(i + 1));
            EXPECT_EQ(GridLinesLabel(chain[i]), "Grid Lines");
            const Record shown = ReadRecord(chain[i]);
            MappedImage mapped =
                i == 0
                    ? ::MapDomain(domain, constants, MapChoice::ForCode(shown.transformCode),
                                  FromKit(shown.origin), shown.pixelsPerUnit, DomainLines::kStart)
                    : ::MapImage(*fresh, constants, MapChoice::ForCode(shown.transformCode),
                                 FromKit(shown.origin), shown.pixelsPerUnit);
            ASSERT_TRUE(mapped.Mapped());
            fresh = std::move(mapped.record);
            ASSERT_FALSE(fresh->lines.Empty());
            ASSERT_TRUE(chain[i]->Lock());
            const GridLines& lines = chain[i]->view->Image().lines;
            EXPECT_EQ(lines.shown, i == 0);
            EXPECT_EQ(lines.lines.size(), fresh->lines.lines.size());
            for (size_t l = 0; l < lines.lines.size() && l < fresh->lines.lines.size(); l++)
                EXPECT_TRUE(lines.lines[l].pieces == fresh->lines.lines[l].pieces) << "line " << l;
            chain[i]->Unlock();
        }
    });
}
