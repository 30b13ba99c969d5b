// The two mapping drivers as a user reaches them: through the Transform menus of the domain
// window and of the image windows. Where the image windows stand, their titles, the log
// entries of every mapping, the refusals and limits with their alerts.

#include "../support/ImageWindows.h"

#include "core/TransformCatalogue.h"

#include <cstdio>

using namespace image_test;

namespace {

std::string Plan(int np, int nc, int copies)
{
    char text[64];
    std::snprintf(text, sizeof(text), ", NP=%d nC=%d copies=%d", np, nc, copies);
    return text;
}

std::string Count(const Record& record)
{
    return " N=" + std::to_string(static_cast<long>(record.points.size()) - 1);
}

// Moves the initial domain by -pi along both axes, so that it holds 0 (and 1 and i).
void DomainOverZero(VordaneSession& s)
{
    for (const char* item : {"-Pi/2", "-Pi/2", "-i*Pi/2", "-i*Pi/2"})
        ASSERT_TRUE(ChooseMenu(s, s.domainWindow, {"Misc", "Translate Domain", item}));
}

int32 ImageWindowCount(VordaneSession& s)
{
    int32 count = 0;
    for (int32 i = 0; i < s.app->CountWindows(); i++)
        count += dynamic_cast<VordaneWindow*>(s.app->WindowAt(i)) != nullptr ? 1 : 0;
    return count;
}

template <typename Change> void ChangeConstants(VordaneSession& s, Change change)
{
    ASSERT_TRUE(s.app->dataWindow->Lock());
    change(s.app->dataWindow);
    s.app->dataWindow->Unlock();
}

} // namespace

TEST(MappingWindows, ImagesStandBesideTheDomainAndStepDownFromTheirSource)
{
    VordaneSession::Run([](VordaneSession& s) {
        VordaneWindow* first = MapDomain(s, "z --> sqrt(z)", "1: W = sqrt(Z)");
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(s.Frame(s.domainWindow), BRect(150, 60, 600, 530));
        EXPECT_EQ(s.Frame(first), BRect(640, 60, 1090, 530));

        VordaneWindow* second = MapImage(s, first, "w --> w^2", "2: W-->W^2");
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(s.Frame(second), BRect(700, 80, 1150, 550));

        VordaneWindow* third = MapImage(s, second, "w --> sqrt(w)", "3: W-->sqrt(W)");
        ASSERT_NE(third, nullptr);
        EXPECT_EQ(s.Frame(third), BRect(760, 100, 1210, 570));
        EXPECT_EQ(ReadRecord(third).iteration, 3);

        // The labels that differ from the titles' spelling open their maps too.
        EXPECT_NE(MapImage(s, third, "w --> w+c/w", "4: W-->W+c/W"), nullptr);
        EXPECT_NE(MapImage(s, first, "w --> w+sqrt(w^2-1)", "2: W --> W + sqrt(W^2-1)"), nullptr);

        // Each window is on its own: closing the first leaves the others.
        CloseWindow(s, first);
        EXPECT_EQ(FindImage(s, "1: W = sqrt(Z)", 200000), nullptr);
        EXPECT_NE(FindImage(s, "3: W-->sqrt(W)", 200000), nullptr);
        EXPECT_NE(s.driver.FindWindow(VordaneSession::kDomainTitle, 0), nullptr);
    });
}

// Every item of the domain window's Transform menu opens its image of the initial domain (the
// square from 2.4 + 2.4i to 5.6 + 5.6i) and logs the passes, copies and switch count of its
// family of maps.
TEST(MappingWindows, EveryMapOfTheDomainLogsItsPlan)
{
    struct Expected {
        int np, nc, copies;
    };
    auto expected = [](int32 code) -> Expected {
        switch (code) {
        case 303:
        case 305:
        case 306:
            return {1, 1, 2};
        case 304:
            return {1, 1, 3};
        case 308:
        case 325:
        case 328:
            return {1, 1, 12};
        case 323:
        case 324:
        case 326:
        case 327:
            return {2, 2, 12};
        case 329:
            return {2, 2, 1};
        default:
            return {1, 1, 1};
        }
    };
    VordaneSession::Run([&](VordaneSession& s) {
        for (int32 code : TransformCatalogue::MenuOrder()) {
            const TransformEntry* entry = TransformCatalogue::Find(code);
            SCOPED_TRACE(entry->domainLabel);
            const std::string before = s.LogText();
            VordaneWindow* image = MapDomain(s, entry->domainLabel, entry->domainTitle);
            ASSERT_NE(image, nullptr);
            const Record record = ReadRecord(image);
            const Expected e = expected(code);
            EXPECT_EQ(record.transformCode, code);
            EXPECT_EQ(record.iteration, 1);
            EXPECT_EQ(record.copies, e.copies);
            EXPECT_FALSE(record.imageOutside);
            EXPECT_EQ(record.corners.size(), 4u * e.nc);
            EXPECT_EQ(s.LogText(), before + Plan(e.np, e.nc, e.copies) + Count(record));
            CloseWindow(s, image);
        }
    });
}

TEST(MappingWindows, LogEntriesOfEachMappingFollowInOrder)
{
    VordaneSession::Run([](VordaneSession& s) {
        EXPECT_EQ(s.LogText(), "Vordane started");
        VordaneWindow* squared = MapDomain(s, "z --> z^2", "1: W = Z^2");
        ASSERT_NE(squared, nullptr);
        const Record first = ReadRecord(squared);
        std::string log = "Vordane started" + Plan(1, 1, 1) + Count(first);
        EXPECT_EQ(s.LogText(), log);

        // The root of a squared image that does not wind around 0: one pass, two copies, and
        // no " N=" entry for an iterated image.
        ASSERT_NE(MapImage(s, squared, "w --> sqrt(w)", "2: W-->sqrt(W)"), nullptr);
        log += Plan(1, 1, 2);
        EXPECT_EQ(s.LogText(), log);

        VordaneWindow* arcsine = MapDomain(s, "z --> arc sin(z)", "1: W = arc sin(Z)");
        ASSERT_NE(arcsine, nullptr);
        log += Plan(2, 2, 12) + Count(ReadRecord(arcsine));
        EXPECT_EQ(s.LogText(), log);
    });
}

TEST(MappingWindows, IteratedImagesMultiplyCopiesAndToggleTheOutside)
{
    VordaneSession::Run([](VordaneSession& s) {
        DomainOverZero(s);
        VordaneWindow* cube = MapDomain(s, "z --> z^3", "1: W = Z^3");
        VordaneWindow* shifted = MapDomain(s, "z --> z+c", "1: W = Z+c");
        VordaneWindow* reciprocal = MapDomain(s, "z --> c/z", "1: W = c/Z");
        ASSERT_NE(cube, nullptr);
        ASSERT_NE(shifted, nullptr);
        ASSERT_NE(reciprocal, nullptr);
        EXPECT_TRUE(ReadRecord(reciprocal).imageOutside);

        struct Case {
            VordaneWindow* source;
            const char* label;
            const char* title;
            std::string plan;
            int32 copies;
            bool outside;
            size_t passes; // the sample count is 1 + passes (n - 1), plus a switch point
            bool switchPoint;
        };
        const Case cases[] = {
            // z + 1 moves the region off 0: its square has no branches, its root two
            // copies.
            {shifted, "w --> w^2", "2: W-->W^2", Plan(1, 1, 1), 1, false, 1, false},
            {shifted, "w --> sqrt(w)", "2: W-->sqrt(W)", Plan(1, 1, 2), 2, false, 1, false},
            // The cube of a region around 0 winds three times and was not made by squaring:
            // its root is walked twice.
            {cube, "w --> sqrt(w)", "2: W-->sqrt(W)", Plan(1, 2, 1), 1, false, 2, false},
            // c/w of c/z holds 0 again: the outside of an outside is an inside.
            {reciprocal, "w --> c/w", "2: W-->c/W", Plan(1, 1, 1), 1, false, 1, false},
            // The outline of c/z holds -1 (whose reciprocal lies outside the domain) but not
            // 1: two passes and no switch point; the image stays an outside.
            {reciprocal, "w --> arc sin(w)", "2: W-->arc sin(W)", Plan(1, 2, 12), 12, true, 2,
             false},
        };
        for (const Case& test : cases) {
            SCOPED_TRACE(test.label);
            const Record source = ReadRecord(test.source);
            const std::string before = s.LogText();
            VordaneWindow* image = MapImage(s, test.source, test.label, test.title);
            ASSERT_NE(image, nullptr);
            const Record record = ReadRecord(image);
            EXPECT_EQ(record.iteration, 2);
            EXPECT_EQ(record.copies, test.copies);
            EXPECT_EQ(record.imageOutside, test.outside);
            EXPECT_EQ(record.points.size(),
                      1 + test.passes * (source.points.size() - 1) + (test.switchPoint ? 1 : 0));
            EXPECT_EQ(s.LogText(), before + test.plan);
            CloseWindow(s, image);
        }
    });
}

TEST(MappingWindows, RefusedConstantsShowTheirAlertAndCreateNothing)
{
    struct Case {
        const char* what;
        void (*change)(DataWindow*);
        const char* label;
        const char* title;
        const char* text;
    };
    const Case cases[] = {
        {"a not real",
         [](DataWindow* d) {
             d->constants.a = {1, 0.5};
         },
         "z*exp(2pi*i*a/b)", "a/b", "a and b must be real, and b non-zero"},
        {"b zero",
         [](DataWindow* d) {
             d->constants.b = {0, 0};
         },
         "z*exp(2pi*i*a/b)", "a/b", "a and b must be real, and b non-zero"},
        {"c = d = 0",
         [](DataWindow* d) {
             d->constants.c = {0, 0}, d->constants.d = {0, 0};
         },
         "(az+b)/(cz+d)", "0-divide", "C = D = 0, can't divide"},
        {"c, d tiny",
         [](DataWindow* d) {
             d->constants.c = {1e-11, 0}, d->constants.d = {0, 5e-11};
         },
         "(az+b)/(cz+d)", "0-divide", "C = D = 0, can't divide"},
        {"c = a = 0",
         [](DataWindow* d) {
             d->constants.c = {0, 0}, d->constants.a = {0, 0};
         },
         "-(dz-b)/(cz-a)", "0-divide", "C = A = 0, can't divide"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        VordaneSession::Run([&](VordaneSession& s) {
            // An image window to refuse from as well, made while the constants allow it.
            VordaneWindow* image = MapDomain(s, "z --> z^2", "1: W = Z^2");
            ASSERT_NE(image, nullptr);
            ChangeConstants(s, test.change);
            const std::string log = s.LogText();
            const int32 windows = ImageWindowCount(s);

            const std::string domainLabel = std::string("z --> ") + test.label;
            ASSERT_TRUE(ChooseMenu(s, s.domainWindow, {"Transform", domainLabel}, false));
            EXPECT_EQ(AnswerAlert(s, test.title), test.text);

            // The image window words the third refusal the other way round.
            std::string imageLabel = std::string("w --> ") + test.label;
            for (char& ch : imageLabel)
                ch = ch == 'z' ? 'w' : ch;
            ASSERT_TRUE(ChooseMenu(s, image, {"Transform", imageLabel}, false));
            const std::string imageText = std::string(test.text) == "C = A = 0, can't divide"
                                              ? "A = C = 0, can't divide"
                                              : test.text;
            EXPECT_EQ(AnswerAlert(s, test.title), imageText);

            s.Idle();
            EXPECT_EQ(ImageWindowCount(s), windows);
            EXPECT_EQ(s.LogText(), log);
        });
    }
}

TEST(MappingWindows, RotationIsDerivedWhenItsConstantsAllowIt)
{
    VordaneSession::Run([](VordaneSession& s) {
        ChangeConstants(s, [](DataWindow* d) {
            d->constants.a = {1, 0};
            d->constants.b = {4, 0};
        });
        VordaneWindow* image = MapDomain(s, "z --> z*exp(2pi*i*a/b)", "1: W = Z*exp(2pi*i*a/b)");
        ASSERT_NE(image, nullptr);
        // A quarter turn: the first sample 2.4 + 2.4i goes to -2.4 + 2.4i.
        const Record record = ReadRecord(image);
        EXPECT_NEAR(record.points[0].x, -2.4, 1e-5);
        EXPECT_NEAR(record.points[0].y, 2.4, 1e-5);
        ASSERT_TRUE(s.app->dataWindow->Lock());
        EXPECT_NEAR(s.app->dataWindow->constants.rotationAngle, 6.283185307 / 4, 1e-12);
        s.app->dataWindow->Unlock();
    });
}

TEST(MappingWindows, HiddenCodeLogsBadCodeAndOpensNothing)
{
    VordaneSession::Run([](VordaneSession& s) {
        VordaneWindow* image = MapDomain(s, "z --> z^2", "1: W = Z^2");
        ASSERT_NE(image, nullptr);
        const int32 windows = ImageWindowCount(s);
        const std::string log = s.LogText();
        s.domainWindow->PostMessage(330);
        s.Idle();
        EXPECT_EQ(s.LogText(), log + " bad code ");
        image->PostMessage(330);
        s.Idle();
        EXPECT_EQ(s.LogText(), log + " bad code " + " bad code ");
        EXPECT_EQ(ImageWindowCount(s), windows);
    });
}

TEST(MappingWindows, DomainImageStopsAtTheSampleLimit)
{
    VordaneSession::Run([](VordaneSession& s) {
        // Zoomed out ten steps the domain is a few pixels wide; dragging its corners to the
        // view's corners makes it 160 units wide, far more than 8000 samples of exp.
        s.Keys({'-', '-', '-', '-', '-', '-', '-', '-', '-', '-'});
        VordaneSession::Model model = s.DomainModel();
        const BRect r = model.domainRect;
        s.Drag(BPoint(r.right - 1.5f, r.bottom - 1.5f), {{BPoint(440, 440)}});
        s.Drag(BPoint(r.left + 1.5f, r.top + 1.5f), {{BPoint(10, 10)}});
        model = s.DomainModel();
        ASSERT_EQ(model.domainRect, BRect(10, 10, 440, 440));

        const std::string log = s.LogText();
        ASSERT_TRUE(ChooseMenu(s, s.domainWindow, {"Transform", "z --> exp(z)"}, false));
        EXPECT_EQ(AnswerAlert(s, "max pts"), "Max # pts exceeded");
        VordaneWindow* image = FindImage(s, "1: W = exp(Z)");
        ASSERT_NE(image, nullptr);
        const Record record = ReadRecord(image);
        EXPECT_EQ(record.points.size(), 8001u);
        EXPECT_EQ(record.vertices.size(), 8001u);
        EXPECT_EQ(s.LogText(), log + Plan(1, 1, 1) + " N=8000");
    });
}

TEST(MappingWindows, IteratedImageGrowsAsItsCutsNeed)
{
    VordaneSession::Run([](VordaneSession& s) {
        DomainOverZero(s);
        VordaneWindow* cube = MapDomain(s, "z --> z^3", "1: W = Z^3");
        ASSERT_NE(cube, nullptr);
        const Record source = ReadRecord(cube);
        // The cube winds three times around 0: its logarithm crosses the cut three times and
        // needs two points more each time than the source has samples. The window opens with
        // all of them and without the "max pts" alert, which would hold it back.
        const std::string log = s.LogText();
        VordaneWindow* image = MapImage(s, cube, "w --> log(w)", "2: W-->log(W)");
        ASSERT_NE(image, nullptr);
        const Record record = ReadRecord(image);
        EXPECT_EQ(record.points.size(), source.points.size() + 6);
        EXPECT_EQ(record.vertices.size(), record.points.size());
        EXPECT_EQ(s.LogText(), log + Plan(1, 1, 12));
    });
}
