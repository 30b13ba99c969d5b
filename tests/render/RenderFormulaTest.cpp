// vordane-render takes a formula wherever it takes a map: the same figures as the catalogue
// map it writes, and a picture with every sheet in its copy colour.

#include "RenderProgram.h"

#include "../kit/PngPixel.h"
#include "../support/ScratchDir.h"

#include "common/KitGeometry.h"
#include "core/ImageCopies.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The JSON of one step without its code and title, which name the map differently.
std::string Figures(const std::string& json)
{
    const size_t log = json.find("\"log\"");
    return log == std::string::npos ? json : json.substr(log);
}

// The entries of the `copies` array of one family of a step's lines, each as its text.
std::vector<std::string> LineCopies(const std::string& json, int family)
{
    std::vector<std::string> copies;
    const std::string key = "{\"family\": " + std::to_string(family) + ", \"copies\": [";
    const size_t at = json.find(key);
    if (at == std::string::npos)
        return copies;
    int depth = 1;
    size_t start = 0;
    for (size_t i = at + key.size(); i < json.size() && depth > 0; i++) {
        if (json[i] == '[' && ++depth == 2)
            start = i;
        else if (json[i] == ']' && --depth == 1)
            copies.push_back(json.substr(start, i + 1 - start));
    }
    return copies;
}

// The first point of a copy's text, [[[re, im], ...
Complex FirstPoint(const std::string& copy)
{
    const size_t at = copy.find_first_not_of('[');
    char* end = nullptr;
    const double re = std::strtod(copy.c_str() + at, &end);
    const double im = std::strtod(end + 1, nullptr);
    return {re, im};
}

} // namespace

TEST(RenderFormula, FormulasGiveTheFiguresOfTheMapsTheyWrite)
{
    const struct {
        std::vector<std::string> map;
        std::vector<std::string> formula;
        const char* title;
    } cases[] = {
        {{"sqrt"}, {"sqrt(z)"}, "1: W = sqrt(Z)"},
        {{"--circle", "0,0,1.5", "square"}, {"--circle", "0,0,1.5", "z^2"}, "1: W = Z^2"},
        {{"exp", "w --> sqrt(w)"}, {"exp(z)", "sqrt w"}, "2: W-->sqrt W"},
        {{"exp"}, {"e^z"}, "1: W = e^Z"}, // exp, one sheet, not a power of e
        {{"-c", "2,1", "z --> z + c/z"}, {"-c", "2,1", "z + c/z"}, "1: W = Z + c/Z"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> map = c.map;
        std::vector<std::string> formula = c.formula;
        map.insert(map.end(), {"--json", "--points"});
        formula.insert(formula.end(), {"--json", "--points"});
        const ProgramResult byMap = RunRender(map);
        const ProgramResult byFormula = RunRender(formula);
        ASSERT_EQ(byMap.status, 0) << byMap.err;
        ASSERT_EQ(byFormula.status, 0) << byFormula.err;
        // The last step's figures, points included, are the catalogue map's to the digit.
        const size_t mapLast = byMap.out.rfind("{\"step\"");
        const size_t formulaLast = byFormula.out.rfind("{\"step\"");
        EXPECT_EQ(Figures(byFormula.out.substr(formulaLast)), Figures(byMap.out.substr(mapLast)))
            << c.title;
        EXPECT_NE(byFormula.out.find(std::string("\"title\": \"") + c.title + "\""),
                  std::string::npos)
            << byFormula.out.substr(0, 200);
    }
}

TEST(RenderFormula, AFormulasLinesAreThoseOfTheMapItWrites)
{
    const ProgramResult byMap = RunRender({"exp", "--lines", "4", "--json", "--points"});
    const ProgramResult byFormula = RunRender({"exp(z)", "--lines", "4", "--json", "--points"});
    ASSERT_EQ(byMap.status, 0) << byMap.err;
    ASSERT_EQ(byFormula.status, 0) << byFormula.err;
    const std::string figures = Figures(byFormula.out);
    EXPECT_NE(figures.find("\"lines\": [{\"family\": 0, \"copies\": [[["), std::string::npos)
        << figures.substr(0, 300);
    EXPECT_EQ(figures, Figures(byMap.out));
}

TEST(RenderFormula, EverySheetIsDrawnInItsCopyColour)
{
    // The square from 2.4 + 2.4i to 5.6 + 5.6i: sqrt(z) has its principal sheet about
    // 2 + 0.5i... 2.4 + 1.1i and its second sheet at minus that, in the colour of copy 2.
    ScratchDir dir;
    const ProgramResult result = RunRender({"sqrt(z)", "-o", dir.Path("sheets.png")});
    ASSERT_EQ(result.status, 0) << result.err;
    // The image of 4 + 4i is 2.197 + 0.910i; 25 pixels a unit about the centre (225, 225).
    const rgb_color principal = PngPixel(dir.Path("sheets.png"), 225 + 55, 225 - 23);
    const rgb_color second = PngPixel(dir.Path("sheets.png"), 225 - 55, 225 + 23);
    const rgb_color expected = ToKit(ImageCopies::Colour(2, false));
    EXPECT_EQ(second.red, expected.red);
    EXPECT_EQ(second.green, expected.green);
    EXPECT_EQ(second.blue, expected.blue);
    EXPECT_FALSE(principal.red == expected.red && principal.green == expected.green &&
                 principal.blue == expected.blue);
}

TEST(RenderFormula, ASingleValuedFormulaKeepsTheImageColour)
{
    // sqrt(z)^2 is z on both roots: one sheet, so nothing in a copy's colour covers the image
    // of 1.3 + 1.7i, which keeps the fill of an image.
    ScratchDir dir;
    const ProgramResult result =
        RunRender({"--rect", "1,1,2,2", "sqrt(z)^2", "-o", dir.Path("one.png"), "--json"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("\"copies\": 1, \"imageOutside\""), std::string::npos) << result.out;
    const rgb_color inside = PngPixel(dir.Path("one.png"), 225 + 32, 225 - 42);
    EXPECT_EQ(inside.red, 220);
    EXPECT_EQ(inside.green, 220);
    EXPECT_EQ(inside.blue, 0);
}

TEST(RenderFormula, EveryCopysLinesAreInThePoints)
{
    // One entry of each family's lines for every copy drawn: a catalogue map's copies placed
    // from its principal image, a formula's sheets with their own lines.
    const struct {
        const char* map;
        int copies;
    } cases[] = {
        {"sqrt", 2},    {"cbrt", 3},      {"sqrt(z)", 2},           {"cbrt(z)", 3},
        {"log(z)", 12}, {"sqrt(z)^2", 1}, {"sqrt(z)*sqrt(z-1)", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.map);
        const ProgramResult result =
            RunRender({"--rect", "1,1,2,2", "--lines", "3", c.map, "--points"});
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_NE(result.out.find(", \"copies\": " + std::to_string(c.copies) + ", "),
                  std::string::npos);
        for (int family = 0; family < 2; family++) {
            const std::vector<std::string> copies = LineCopies(result.out, family);
            EXPECT_EQ(copies.size(), static_cast<size_t>(c.copies)) << "family " << family;
            for (const std::string& copy : copies)
                EXPECT_EQ(copy.rfind("[[[", 0), 0u) << "family " << family << ": " << copy;
        }
    }

    // The second sheet of sqrt(z) is minus the first, its lines with it.
    const ProgramResult root =
        RunRender({"--rect", "1,1,2,2", "--lines", "3", "sqrt(z)", "--points"});
    ASSERT_EQ(root.status, 0) << root.err;
    for (int family = 0; family < 2; family++) {
        const std::vector<std::string> copies = LineCopies(root.out, family);
        ASSERT_EQ(copies.size(), 2u);
        const Complex first = FirstPoint(copies[0]);
        const Complex second = FirstPoint(copies[1]);
        EXPECT_GT(std::hypot(first.real, first.imag), 0.5);
        EXPECT_NEAR(second.real, -first.real, 1e-6) << "family " << family;
        EXPECT_NEAR(second.imag, -first.imag, 1e-6) << "family " << family;
    }
}
