// vordane-render takes a formula wherever it takes a map: the same figures as the catalogue
// map it writes, and a picture with every sheet in its copy colour.

#include "RenderProgram.h"

#include "../kit/PngPixel.h"
#include "../support/ScratchDir.h"

#include "ImageCopies.h"

#include <gtest/gtest.h>

namespace {

// The JSON of one step without its code and title, which name the map differently.
std::string Figures(const std::string& json)
{
    const size_t log = json.find("\"log\"");
    return log == std::string::npos ? json : json.substr(log);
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
    const rgb_color expected = ImageCopies::Colour(2, false);
    EXPECT_EQ(second.red, expected.red);
    EXPECT_EQ(second.green, expected.green);
    EXPECT_EQ(second.blue, expected.blue);
    EXPECT_FALSE(principal.red == expected.red && principal.green == expected.green &&
                 principal.blue == expected.blue);
}
