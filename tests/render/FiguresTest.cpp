// The figures of a step: read from the log's text, and written as JSON.

#include "VordaneVersion.h"
#include "render/FiguresJson.h"
#include "render/StepFigures.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

// Checks both directions of a step's figures: text from the log is parsed into StepFigures, and
// filled StepFigures are written out by FiguresJson. The parsing cases feed ReadLog single log
// pieces, while the writing cases set the fields by hand, call ReadLog for the log part, and
// compare the JSON text exactly. The last case joins the two classes, letting TakeLines turn an
// ImageRecord into lines by family and copy before they are written.
TEST(StepFiguresTest, ReadsThePlanEntriesAndTheSampleIndexFromTheLog)
{
    // A piece counts as logged only with NP, nC and copies all present; N is optional, and text
    // before NP is passed over.
    const struct {
        const char* piece;
        bool logged;
        int32 np, nc, copies;
        bool hasN;
        int32 n;
    } cases[] = {
        // The first mapping after start-up continues the start-up notice.
        {"Vordane started, NP=1 nC=1 copies=1 N=187", true, 1, 1, 1, true, 187},
        {", NP=2 nC=2 copies=12 N=4410", true, 2, 2, 12, true, 4410},
        // An iterated mapping logs no N.
        {", NP=1 nC=2 copies=24", true, 1, 2, 24, false, 0},
        {", NP=1 nC=1", false, 1, 1, 0, false, 0},
        {"", false, 0, 0, 0, false, 0},
        {" bad code ", false, 0, 0, 0, false, 0},
    };
    for (const auto& c : cases) {
        StepFigures figures;
        EXPECT_EQ(figures.ReadLog(c.piece), c.logged) << c.piece;
        EXPECT_EQ(figures.logged, c.logged) << c.piece;
        EXPECT_EQ(figures.hasN, c.hasN) << c.piece;
        // The numbers are compared only for a logged piece, so the 1, 1, 0 in the row without
        // copies is never checked.
        if (c.logged) {
            EXPECT_EQ(figures.logNP, c.np) << c.piece;
            EXPECT_EQ(figures.logNC, c.nc) << c.piece;
            EXPECT_EQ(figures.logCopies, c.copies) << c.piece;
        }
        if (c.hasN) {
            EXPECT_EQ(figures.logN, c.n) << c.piece;
        }
    }
}

TEST(FiguresJsonTest, WritesEveryFigureOfEveryStep)
{
    StepFigures first;
    first.step = 1;
    first.code = 303;
    first.title = "1: W = sqrt(Z)";
    first.ReadLog(", NP=1 nC=1 copies=2 N=99");
    first.passes = 1;
    first.copies = 2;
    // The counts are fields of their own, not vector sizes: 100 and 4 are written although the
    // vectors below hold one point and two.
    first.outlineCount = 100;
    first.cornerCount = 4;
    first.corners = {PlanePoint(0.1f, -2), PlanePoint(1.5f, 0)};
    first.outline = {PlanePoint(1, 2)};

    StepFigures second;
    second.step = 2;
    second.code = 329;
    second.title = "2: W --> W + sqrt(W^2-1)";
    second.ReadLog(", NP=2 nC=2 copies=1");
    second.imageOutside = true;
    second.partial = true;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // JSON has no NaN, so one such coordinate turns the whole point into null, even though the
    // other is 1.
    second.corners = {PlanePoint(nan, 1)};

    std::string json = FiguresJson::Write({first, second}, false);
    const std::string version = std::string("{\"version\": \"") + kVordaneVersion + "\", ";
    // The match is exact, down to spacing and key order. 0.1f appears as 0.100000001, its value to
    // nine significant digits, and a missing N is null rather than left out.
    EXPECT_EQ(json,
              version +
                  "\"steps\": [\n"
                  "  {\"step\": 1, \"code\": 303, \"title\": \"1: W = sqrt(Z)\", "
                  "\"log\": {\"NP\": 1, \"nC\": 1, \"copies\": 2, \"N\": 99}, \"passes\": 1, "
                  "\"copies\": 2, \"imageOutside\": false, \"partial\": false, "
                  "\"outlineCount\": 100, \"cornerCount\": 4, "
                  "\"corners\": [[0.100000001, -2], [1.5, 0]]},\n"
                  "  {\"step\": 2, \"code\": 329, \"title\": \"2: W --> W + sqrt(W^2-1)\", "
                  "\"log\": {\"NP\": 2, \"nC\": 2, \"copies\": 1, \"N\": null}, \"passes\": 0, "
                  "\"copies\": 0, \"imageOutside\": true, \"partial\": true, "
                  "\"outlineCount\": 0, \"cornerCount\": 0, \"corners\": [null]}\n"
                  "]}\n");

    std::string withOutline = FiguresJson::Write({first}, true);
    EXPECT_NE(withOutline.find("\"outline\": [[1, 2]]"), std::string::npos) << withOutline;
    EXPECT_EQ(FiguresJson::Write({}, false), version + "\"steps\": []}\n");
}

TEST(FiguresJsonTest, QuotesTextsAsJsonStrings)
{
    EXPECT_EQ(FiguresJson::Quote("1: W = Z^2"), "\"1: W = Z^2\"");
    EXPECT_EQ(FiguresJson::Quote("a\"b\\c\nd\te"), "\"a\\\"b\\\\c\\u000ad\\u0009e\"");
    // Bytes beyond ASCII, here a two-byte UTF-8 character, pass through unescaped.
    EXPECT_EQ(FiguresJson::Quote("z \xc2\xb2"), "\"z \xc2\xb2\"");
}

TEST(StepFiguresTest, TakesTheLinesOfEveryCopyByFamily)
{
    // The square root of a region away from 0: the principal image and the one at -w.
    ImageRecord record(4, 1, 1, PlanePoint(0, 0), 25);
    record.map = MapChoice::ForCode(303);
    record.copies = 2;
    GridLine line;
    line.family = 1;
    line.pieces = {{PlanePoint(1, 2), PlanePoint(3, 4)}};
    record.lines.lines.push_back(line);

    StepFigures step;
    step.TakeLines(record);
    // Indexed by family, copy, piece, then point. Family 0 has no line in the record but keeps its
    // place, so the index stays the family number.
    ASSERT_EQ(step.lines.size(), 2u);
    EXPECT_TRUE(step.lines[0][0].empty());
    ASSERT_EQ(step.lines[1].size(), 2u);
    EXPECT_EQ(step.lines[1][0][0][1], PlanePoint(3, 4));
    // The second copy is the first negated: (3, 4) becomes (-3, -4).
    EXPECT_EQ(step.lines[1][1][0][1], PlanePoint(-3, -4));

    const std::string json = FiguresJson::Write({step}, true);
    EXPECT_NE(json.find("\"lines\": [{\"family\": 0, \"copies\": [[], []]}, {\"family\": 1, "
                        "\"copies\": [[[[1, 2], [3, 4]]], [[[-1, -2], [-3, -4]]]]}]"),
              std::string::npos)
        << json;
    // Without points asked for, no lines either.
    EXPECT_EQ(FiguresJson::Write({step}, false).find("lines"), std::string::npos);
}
