// Reading vordane-render's command line: what is accepted, what each bad input says, and the
// help text.

#include "render/RenderOptions.h"
#include "core/TransformCatalogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Arguments = std::vector<std::string>;

// Parses arguments that must be accepted and hands back the options. A refusal fails the test with
// the parser's own message, but as EXPECT_EQ does not stop the test, the caller's later checks
// still run on whatever Parse left in the options.
RenderOptions ParseOk(const Arguments& arguments)
{
    RenderOptions options;
    std::string error;
    EXPECT_EQ(RenderOptions::Parse(arguments, &options, &error), RenderOptions::kRun) << error;
    return options;
}

// The catalogue code of each step's map, 0 for a formula.
std::vector<int32> Codes(const RenderOptions& options)
{
    std::vector<int32> codes;
    // One entry a step, in chain order, so comparing the whole vector checks the number and order
    // of the maps as well as their codes.
    for (const MapChoice& map : options.maps)
        codes.push_back(static_cast<int32>(map.Code()));
    return codes;
}

// The formula of each step that maps by one, as typed; empty for a catalogue map.
std::vector<std::string> Formulas(const RenderOptions& options)
{
    std::vector<std::string> formulas;
    for (const MapChoice& map : options.maps)
        formulas.push_back(map.IsFormula() ? map.Text() : "");
    return formulas;
}

} // namespace

TEST(RenderOptionsTest, MapsByCodeShortNameOrEitherMenuLabel)
{
    // The last two labels both name map 331, so the expected chain holds that code twice: a
    // repeated map stays a step of its own.
    RenderOptions options =
        ParseOk({"303", "log", "w --> exp(w)", "z --> z + c/z", "w --> w+c/w", "--json"});
    // The parentheses keep the commas inside the braces from being read as further macro
    // arguments; a list of one element needs none.
    EXPECT_EQ(Codes(options), (std::vector<int32>{303, 308, 307, 331, 331}));
    EXPECT_FALSE(options.domainGiven);
    EXPECT_TRUE(options.json);
    EXPECT_FALSE(options.points);

    // A whole number is a code however it is written, never a formula for a constant; a
    // number with a fraction is one.
    for (const char* code : {"301 ", " 301", "301.0", "3.01e2", "\t301\n"})
        EXPECT_EQ(Codes(ParseOk({code, "--json"})), std::vector<int32>{301}) << "[" << code << "]";
    RenderOptions constant = ParseOk({"2.5", "--json"});
    EXPECT_EQ(Codes(constant), std::vector<int32>{0});
    EXPECT_EQ(Formulas(constant), std::vector<std::string>{"2.5"});

    // A formula may start with a "-" that begins no option; one that does, as "-a" and "--z"
    // do, is a formula after "--".
    RenderOptions negative = ParseOk({"-z", "-2z^2", "-sin z", "- z", "-a z", "--json"});
    EXPECT_EQ(Codes(negative), (std::vector<int32>{0, 0, 0, 0, 0}));
    EXPECT_EQ(Formulas(negative),
              (std::vector<std::string>{"-z", "-2z^2", "-sin z", "- z", "-a z"}));
    // The same "-a" is read twice in different ways: before "--" it sets the constant to 2, after
    // it the text is a map. --json has to come before "--" to count as an option.
    RenderOptions options_ended = ParseOk({"-a", "2", "--json", "--", "-a", "--z"});
    EXPECT_EQ(Formulas(options_ended), (std::vector<std::string>{"-a", "--z"}));
    EXPECT_EQ(options_ended.ConstantA().real, 2);

    // Every item of the Transform menus can be named by its label.
    for (int32 code : TransformCatalogue::MenuOrder()) {
        // Find must know each code that MenuOrder lists, as the entry is read without a check.
        const TransformEntry* entry = TransformCatalogue::Find(code);
        for (const char* label : {entry->domainLabel, entry->imageLabel, entry->name}) {
            RenderOptions named = ParseOk({label, "--json"});
            EXPECT_EQ(Codes(named), std::vector<int32>{code}) << label;
        }
    }
}

TEST(RenderOptionsTest, DomainConstantsPictureAndSteps)
{
    // The value of --rect starts with "-" and is still taken as its value, not as an option. The
    // corners keep the order given: im0 stays 2.5 although im1 is -4.
    RenderOptions rect = ParseOk({"--rect", "-1,2.5,3,-4", "sqrt", "-o", "out.png"});
    EXPECT_TRUE(rect.domainGiven);
    EXPECT_TRUE(rect.isRectangle);
    EXPECT_DOUBLE_EQ(rect.re0, -1);
    EXPECT_DOUBLE_EQ(rect.im0, 2.5);
    EXPECT_DOUBLE_EQ(rect.re1, 3);
    EXPECT_DOUBLE_EQ(rect.im1, -4);
    // Without --size the picture is 451 pixels a side, and without --step a chain of one map draws
    // step 1.
    EXPECT_EQ(rect.width, 451);
    EXPECT_EQ(rect.height, 451);
    EXPECT_EQ(rect.StepsToDraw(), std::vector<int32>{1});
    EXPECT_EQ(rect.lines, 0);

    // Values may be joined with "=" or follow as the next argument, and options may stand before,
    // between or after the maps without breaking the chain of exp and cube.
    RenderOptions circle =
        ParseOk({"--circle=2,1,0.5", "--size=640x480", "--zoom", "-3", "exp", "cube", "--step",
                 "all", "--output=fig.pdf", "--points", "--lines", "32"});
    EXPECT_FALSE(circle.isRectangle);
    EXPECT_DOUBLE_EQ(circle.centreRe, 2);
    EXPECT_DOUBLE_EQ(circle.centreIm, 1);
    EXPECT_DOUBLE_EQ(circle.radius, 0.5);
    EXPECT_EQ(circle.width, 640);
    EXPECT_EQ(circle.height, 480);
    EXPECT_EQ(circle.zoomLevel, -3);
    // The arguments hold no --json, so another option given here must turn it on. The reverse does
    // not hold: --json alone leaves points false in the test above.
    EXPECT_TRUE(circle.json);
    EXPECT_TRUE(circle.points);
    EXPECT_EQ(circle.lines, 32);
    // Maps count from 1, so "all" gives 1 and 2 for two maps. Step 0 is not part of it and has to
    // be asked for by number, as further down.
    EXPECT_EQ(circle.StepsToDraw(), (std::vector<int32>{1, 2}));
    // Every step of a PDF is a page of one document; other formats write a file a step.
    EXPECT_TRUE(circle.OneDocument());
    EXPECT_EQ(circle.OutputPathForStep(2), "fig.pdf");
    // With one file a step, the number goes before the ending: step 2 of fig.png becomes
    // fig-2.png.
    EXPECT_EQ(ParseOk({"exp", "cube", "--step", "all", "-o", "fig.png"}).OutputPathForStep(2),
              "fig-2.png");

    // Constants take a short or a long option, and a lone real part leaves the imaginary part 0.
    // The values 100 and -100 are the ends of the accepted range; 101 and -100.5 are refused in
    // the bad input table.
    RenderOptions constants = ParseOk({"-a", "2", "--b=1,-3.5", "-c", "100", "--d", "-100,0.5",
                                       "square", "--size", "300", "--step", "0", "-o", "d.svg"});
    EXPECT_DOUBLE_EQ(constants.ConstantA().real, 2);
    EXPECT_DOUBLE_EQ(constants.ConstantA().imag, 0);
    EXPECT_DOUBLE_EQ(constants.ConstantB().imag, -3.5);
    EXPECT_DOUBLE_EQ(constants.ConstantC().real, 100);
    EXPECT_DOUBLE_EQ(constants.ConstantD().real, -100);
    EXPECT_DOUBLE_EQ(constants.ConstantD().imag, 0.5);
    // A single number for --size sets both sides.
    EXPECT_EQ(constants.width, 300);
    EXPECT_EQ(constants.height, 300);
    EXPECT_EQ(constants.StepsToDraw(), std::vector<int32>{0});

    // Constants not given keep the constants window's start values.
    RenderOptions plain = ParseOk({"square", "--json"});
    EXPECT_DOUBLE_EQ(plain.ConstantB().real, 3);
    EXPECT_DOUBLE_EQ(plain.ConstantD().imag, 1);
    // With only --json there is no picture to write, so no step is drawn even though the chain has
    // a map.
    EXPECT_TRUE(plain.StepsToDraw().empty());

    // "last" resolves to the length of the chain, here 3. Only one step is drawn, so the path
    // comes back without a number.
    RenderOptions last = ParseOk({"square", "sqrt", "sqrt", "--step", "last", "-o", "a.b/c.svg"});
    EXPECT_EQ(last.StepsToDraw(), std::vector<int32>{3});
    EXPECT_EQ(last.OutputPathForStep(3), "a.b/c.svg");
}

TEST(RenderOptionsTest, FigureOptions)
{
    RenderOptions plain = ParseOk({"sqrt", "-o", "a.png"});
    EXPECT_FALSE(plain.axes);
    // The title is optional, which keeps "no title given" apart from a title that is an empty
    // string.
    EXPECT_FALSE(plain.title.has_value());
    EXPECT_EQ(plain.palette, PaletteKind::kScreen);
    EXPECT_EQ(plain.scale, 1);
    EXPECT_FALSE(plain.viewGiven);
    EXPECT_FALSE(plain.ToStandardOutput());

    RenderOptions dressed =
        ParseOk({"sqrt", "--axes", "--title", "Roots", "--palette=print", "--scale", "2.5",
                 "--view", "3,-1,2,-2", "--format", "svg", "-o", "-"});
    EXPECT_TRUE(dressed.axes);
    // Comparing the optional with a string also checks that it is set, since an empty optional
    // equals no string.
    EXPECT_EQ(dressed.title, "Roots");
    EXPECT_EQ(dressed.palette, PaletteKind::kPrint);
    EXPECT_DOUBLE_EQ(dressed.scale, 2.5);
    // The edges in either order.
    EXPECT_TRUE(dressed.viewGiven);
    // --view lists both real edges and then both imaginary ones, unlike --rect, which lists corner
    // by corner. Each pair is sorted: 3,-1 becomes -1 to 3, and 2,-2 becomes -2 to 2.
    EXPECT_DOUBLE_EQ(dressed.viewRe0, -1);
    EXPECT_DOUBLE_EQ(dressed.viewRe1, 3);
    EXPECT_DOUBLE_EQ(dressed.viewIm0, -2);
    EXPECT_DOUBLE_EQ(dressed.viewIm1, 2);
    EXPECT_TRUE(dressed.ToStandardOutput());
    EXPECT_EQ(dressed.Format(), B_PICTURE_SVG);

    // Standard output is PNG unless told otherwise; a file's ending names its format.
    EXPECT_EQ(ParseOk({"sqrt", "-o", "-"}).Format(), B_PICTURE_PNG);
    // The ending is matched whatever its case.
    EXPECT_EQ(ParseOk({"sqrt", "-o", "x.PDF"}).Format(), B_PICTURE_PDF);
    // A name without an ending is accepted only because --format settles the format; "figure"
    // alone is refused in the table below.
    EXPECT_EQ(ParseOk({"sqrt", "--format", "pdf", "-o", "figure"}).Format(), B_PICTURE_PDF);
    // Several steps can share standard output only as the pages of one PDF; the same request
    // without --format pdf is bad input.
    EXPECT_TRUE(
        ParseOk({"sqrt", "log", "--step", "all", "--format", "pdf", "-o", "-"}).OneDocument());
}

TEST(RenderOptionsTest, EachBadInputIsNamedInOneLine)
{
    // Each row pairs arguments with a telling part of the message. Most rows include --json so
    // that "nothing to write" does not hide the fault being tested. Some values are easy to
    // misread: "0x10" is a width of 0 and a height of 10, not a hexadecimal number, and 4096 at
    // scale 3 makes 12288 pixels, over the limit of 8192. A two-byte UTF-8 character counts as one
    // column, while a byte that is not valid UTF-8 is shown escaped.
    const struct {
        Arguments arguments;
        const char* says;
    } cases[] = {
        {{}, "no map given"},
        {{"--json"}, "no map given"},
        {{"frobnicate", "--json"}, "unknown map 'frobnicate'"},
        {{"300", "--json"}, "unknown map '300'"},
        {{"330", "--json"}, "unknown map '330'"},
        {{"z-minus-root", "--json"}, "unknown map 'z-minus-root'"},
        {{"z --> sqrt(w)", "--json"}, "unknown map 'z --> sqrt(w)'"},
        {{"7.0", "--json"}, "unknown map '7.0' (give a code from 301 to 331"},
        {{"z\xc2\xb2", "--json"}, "as a formula: unexpected '\xc2\xb2' at column 2"},
        {{"z+\xff", "--json"}, "unknown map 'z+\\xff'"},
        {{"sqrt", "-x"}, "unknown option '-x' (put -- before a formula that starts with -"},
        {{"sqrt", "--z", "--json"}, "unknown option '--z' (put -- before a formula"},
        {{"sqrt", "--json", "--2z"}, "unknown option '--2z' (put -- before a formula"},
        {{"--rect", "1,2,3", "sqrt", "--json"}, "--rect takes four numbers"},
        {{"--rect", "1,2,x,4", "sqrt", "--json"}, "malformed number 'x' in --rect"},
        {{"--rect", "1,2,3,4e999", "sqrt", "--json"}, "malformed number '4e999' in --rect"},
        {{"--rect", "1,,3,4", "sqrt", "--json"}, "malformed number '' in --rect"},
        {{"--rect", "1, 2,3,4", "sqrt", "--json"}, "malformed number ' 2' in --rect"},
        {{"--circle", "0,0,nan", "sqrt", "--json"}, "malformed number 'nan' in --circle"},
        {{"--circle", "0,0,-1", "sqrt", "--json"}, "radius -1 is negative"},
        {{"-a", "101", "sqrt", "--json"}, "constant a = 101 is out of range"},
        {{"-c", "0,-100.5", "sqrt", "--json"}, "constant c = 0,-100.5 is out of range"},
        {{"-d", "1,2,3", "sqrt", "--json"}, "constant d takes RE or RE,IM"},
        {{"-b", "1i", "sqrt", "--json"}, "malformed number '1i' in constant b"},
        {{"--size", "0x10", "sqrt", "--json"}, "picture size 0x10 is out of range"},
        {{"--size", "5000x10", "sqrt", "--json"}, "picture size 5000x10 is out of range"},
        {{"--size", "10x", "sqrt", "--json"}, "malformed size '10x'"},
        {{"--zoom", "1.5", "sqrt", "--json"}, "malformed zoom level '1.5'"},
        {{"--zoom", "51", "sqrt", "--json"}, "zoom level 51 is out of range"},
        {{"--lines", "33", "sqrt", "--json"}, "malformed line count '33'"},
        {{"--lines=-1", "sqrt", "--json"}, "malformed line count '-1'"},
        {{"--step", "first", "sqrt", "--json"}, "malformed step 'first'"},
        {{"--step", "-1", "sqrt", "--json"}, "malformed step '-1'"},
        {{"--step", "3", "sqrt", "log", "--json"}, "step 3 does not exist: the chain has 2 maps"},
        {{"sqrt", "-o", "figure.jpg"}, "unknown file ending in 'figure.jpg'"},
        {{"sqrt", "-o", "figure"}, "unknown file ending in 'figure'"},
        {{"sqrt", "-o", ""}, "needs a file name"},
        {{"sqrt"}, "nothing to write"},
        {{"sqrt", "--bogus"}, "unknown option '--bogus'"},
        {{"sqrt", "--rect"}, "option --rect needs a value"},
        {{"sqrt", "--view", "0,1,2", "--json"}, "--view takes four numbers RE0,RE1,IM0,IM1"},
        {{"sqrt", "--view", "1,1,0,2", "--json"}, "the view 1,1,0,2 must be from 1e-9"},
        {{"sqrt", "--view", "0,1,0,1", "--zoom", "2", "--json"}, "--view and --zoom both"},
        {{"sqrt", "--scale", "0", "--json"}, "scale 0 is out of range (0.1 to 10)"},
        {{"sqrt", "--scale", "two", "--json"}, "malformed scale 'two'"},
        {{"sqrt", "--size", "4096", "--scale", "3", "-o", "a.png"}, "over 8192 pixels a side"},
        {{"sqrt", "--palette", "grey", "--json"}, "unknown palette 'grey'"},
        {{"sqrt", "--format", "bmp", "-o", "-"}, "unknown format 'bmp'"},
        {{"sqrt", "--format", "svg", "-o", "a.png"}, "names another format than --format"},
        {{"sqrt", "-o", "-", "--json"}, "-o - and --json both write to standard output"},
        {{"sqrt", "log", "--step", "all", "-o", "-"}, "--step all with -o - needs --format pdf"},
    };
    for (const auto& c : cases) {
        // Fresh options and error for each row, so nothing left by one row can satisfy the next.
        RenderOptions options;
        std::string error;
        std::string shown;
        // The brackets make empty arguments and stray spaces visible in a failure: the row with an
        // empty file name shows as [sqrt] [-o] [].
        for (const std::string& argument : c.arguments)
            shown += " [" + argument + "]";
        EXPECT_EQ(RenderOptions::Parse(c.arguments, &options, &error), RenderOptions::kBadInput)
            << shown;
        EXPECT_NE(error.find(c.says), std::string::npos) << shown << " said: " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << shown;
    }
}

// However long the formula, its error quotes a short piece of it, about the place the
// reason names, in one line.
TEST(RenderOptionsTest, AnErrorQuotesALongFormulaInPart)
{
    // 64000 times two characters, plus the final "z", gives 128001, far over the limit of 10000;
    // the error names column 10001, the first one past it.
    std::string sums;
    for (int n = 0; n < 64000; n++)
        sums += "z+";
    // The leading spaces count as columns: "z" is at 3001, "+" at 3003 and "q" at 3005. With 6005
    // characters the text stays under the length limit, so the unknown name is what gets reported.
    const std::string bad = std::string(3000, ' ') + "z + q" + std::string(3000, ' ');
    const struct {
        std::string formula;
        const char* says;
    } cases[] = {
        {sums + "z", "formula too long (over 10000 characters) at column 10001"},
        {bad, "unknown name 'q' at column 3005"},
        {std::string(9000, 'x'), "unknown name 'xxxxxxxxxx"},
    };
    for (const auto& c : cases) {
        RenderOptions options;
        std::string error;
        EXPECT_EQ(RenderOptions::Parse({c.formula, "--json"}, &options, &error),
                  RenderOptions::kBadInput);
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        // The bound holds for the whole message, so the 9000-letter name must be cut as well as
        // the quoted formula.
        EXPECT_LT(error.size(), 400u) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
    RenderOptions options;
    std::string error;
    RenderOptions::Parse({bad, "--json"}, &options, &error);
    // The quoted piece is 16 + 5 + 39 = 60 characters, columns 2985 to 3044, which puts 20
    // characters before the "q" at 3005. The dots on both sides show that text was left out at
    // each end.
    EXPECT_NE(error.find("'..." + std::string(16, ' ') + "z + q" + std::string(39, ' ') + "...'"),
              std::string::npos)
        << error;
}

TEST(RenderOptionsTest, HelpWinsAndListsEveryMap)
{
    RenderOptions options;
    std::string error;
    // The unknown map comes first, yet help is still returned, so a bad argument before --help
    // must not end the parse early.
    EXPECT_EQ(RenderOptions::Parse({"frobnicate", "--help"}, &options, &error),
              RenderOptions::kHelp);
    EXPECT_EQ(RenderOptions::Parse({"-h"}, &options, &error), RenderOptions::kHelp);

    std::string help = RenderOptions::HelpText();
    // rfind with position 0 can match only at the very start, which makes this a prefix test.
    EXPECT_EQ(help.rfind("Usage: vordane-render", 0), 0u);
    for (int32 code : TransformCatalogue::MenuOrder()) {
        const TransformEntry* entry = TransformCatalogue::Find(code);
        EXPECT_NE(help.find(entry->domainLabel), std::string::npos) << code;
        EXPECT_NE(help.find(entry->imageLabel), std::string::npos) << code;
    }
    EXPECT_NE(help.find("Examples"), std::string::npos);
    for (const char* option : {"--rect", "--circle", "--size", "--zoom", "--step", "--output",
                               "--json", "--points", "--lines"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
    // It fits a terminal.
    size_t start = 0;
    // The walk relies on the text ending in a newline: find then has a result for each line, and
    // start reaches the size after the last one.
    while (start < help.size()) {
        size_t end = help.find('\n', start);
        EXPECT_LE(end - start, 88u) << help.substr(start, end - start);
        start = end + 1;
    }
}

TEST(RenderOptionsTest, VersionWinsLikeHelpButNotAfterTheEndOfOptions)
{
    RenderOptions options;
    std::string error;
    // "x" is no rectangle and no output is named, yet --version still wins.
    EXPECT_EQ(RenderOptions::Parse({"sqrt", "--rect", "x", "--version"}, &options, &error),
              RenderOptions::kVersion);
    // After "--" the word is read as a map, and it names none.
    EXPECT_EQ(RenderOptions::Parse({"--", "--version"}, &options, &error),
              RenderOptions::kBadInput);
    // The spaces on both sides look for the option's own entry in the list, not a mention within a
    // sentence.
    EXPECT_NE(RenderOptions::HelpText().find("  --version  "), std::string::npos);
}
