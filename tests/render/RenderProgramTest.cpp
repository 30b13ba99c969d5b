// vordane-render run as a user runs it: the files it writes, the figures it prints, its help,
// and how it turns bad input away.

#include "RenderProgram.h"

#include "../support/ScratchDir.h"

#include <cairo/cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Each test starts the built program through RunRender, mostly in a ScratchDir of its own that is
// also the child's working folder, and then judges the exit status, the two output streams and the
// files left behind. The helpers ahead of the tests reduce those results to values that compare
// directly: a folder to a set of names, a pixel to a Colour, JSON text to counts, a help line to
// an argument list. Expected pixels are worked out by hand from the view's centre and its scale,
// 25 pixels a unit before zooming. A change to the default size, scale or colours therefore
// reaches several tests at once.
struct Colour {
    int red, green, blue;
    bool operator==(const Colour&) const = default;
};

// Both colours are compared exactly, so a sampled pixel has to lie clear of outlines and grid
// lines, whose edges may blend.
const Colour kBackground = {222, 222, 200};
const Colour kImage = {220, 220, 0};

// Looks at the top level only and lists folders along with files, which is why "dir.png" turns up
// in the expected sets. A set makes the comparison independent of the order in which the folder is
// read.
std::set<std::string> FilesIn(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Gives -1 for each part when the file can't be read or the point lies beyond the right or bottom
// edge; no real colour equals that. An inequality check would pass on a missing file, so establish
// first that the file exists. x and y must not be negative.
Colour PngPixel(const std::string& path, int x, int y)
{
    cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
    Colour colour = {-1, -1, -1};
    // On failure cairo returns an error surface, not null, so the status decides, and destroying
    // the surface is right on both paths.
    if (cairo_surface_status(png) == CAIRO_STATUS_SUCCESS &&
        x < cairo_image_surface_get_width(png) && y < cairo_image_surface_get_height(png)) {
        // Cairo requires a flush before its pixel memory is read directly.
        cairo_surface_flush(png);
        const unsigned char* data = cairo_image_surface_get_data(png);
        // Rows are a stride apart, which may be more than four times the width. Each pixel is read
        // as one 32-bit word with alpha on top, so 0xffdcdc00 gives 220, 220, 0.
        uint32_t argb = *reinterpret_cast<const uint32_t*>(
            data + y * cairo_image_surface_get_stride(png) + x * 4);
        colour = {int((argb >> 16) & 0xff), int((argb >> 8) & 0xff), int(argb & 0xff)};
    }
    cairo_surface_destroy(png);
    return colour;
}

// The brackets keep empty arguments and arguments with spaces recognisable in a failure message:
// "sqrt" and "w +* 2" become " [sqrt] [w +* 2]".
std::string Shown(const std::vector<std::string>& arguments)
{
    std::string text;
    for (const std::string& argument : arguments)
        text += " [" + argument + "]";
    return text;
}

// The words of a command line as a shell splits it, for the examples of the help text.
std::vector<std::string> Words(const std::string& line)
{
    std::vector<std::string> words;
    std::string word;
    bool quoted = false;
    bool inWord = false;
    for (char c : line) {
        // A quote is dropped from the text but starts a word, so "" yields an empty argument, and
        // a"b c"d yields the single word ab cd. Single quotes and backslashes are ordinary
        // characters here.
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (c == ' ' && !quoted) {
            // Without this check, a run of several spaces would add empty words.
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    // The last word has no space after it to end it.
    if (inWord)
        words.push_back(word);
    return words;
}

// Uses the first occurrence of the label and gives -1 when there is none. A label followed by null
// gives 0, because strtol finds no digits. To read a later occurrence, pass the text from that
// point on.
long NumberAfter(const std::string& text, const std::string& label)
{
    size_t at = text.find(label);
    return at == std::string::npos ? -1
                                   : std::strtol(text.c_str() + at + label.size(), nullptr, 10);
}

// How many entries the JSON array of points that starts after `at` holds.
long PointsIn(const std::string& json, size_t at)
{
    if (at == std::string::npos)
        return -1;
    size_t i = json.find('[', at);
    int depth = 0;
    long entries = 0;
    for (; i < json.size(); i++) {
        // Depth 1 is inside the array itself and depth 2 inside a point, so each point counts once
        // as it opens, and a null counts only between points. For [[1,2], null, [3,4]] the result
        // is 3; the bracket that returns the depth to 0 ends the scan.
        if (json[i] == '[' && ++depth == 2)
            entries++;
        else if (json[i] == ']' && --depth == 0)
            break;
        else if (depth == 1 && json.compare(i, 4, "null") == 0)
            entries++;
    }
    return entries;
}

} // namespace

TEST(RenderProgramTest, BadInputIsOneLineWithStatusTwoAndLeavesNoFile)
{
    ScratchDir dir;
    std::filesystem::create_directory(dir.Path("dir.png"));
    dir.Put("keep.png", "an older picture");
    // The second member is only a fragment of the expected message. The wording depends on the
    // step: a first step reports "C = A = 0" for mobius-inverse, a second one "A = C = 0".
    const struct {
        std::vector<std::string> arguments;
        const char* says;
    } cases[] = {
        {{"frobnicate", "-o", "out.png"}, "unknown map 'frobnicate'"},
        {{"--rect", "1,2,three,4", "sqrt", "-o", "out.png"}, "malformed number 'three' in --rect"},
        {{"-b", "2.5e", "sqrt", "-o", "out.png"}, "malformed number '2.5e' in constant b"},
        {{"-a", "250", "sqrt", "-o", "out.png"}, "constant a = 250 is out of range"},
        {{"-c", "0", "-d", "0", "mobius", "-o", "out.png"},
         "step 1 (z --> (az+b)/(cz+d)): C = D = 0, can't divide"},
        {{"-c", "0", "-d", "0,1e-11", "mobius", "-o", "keep.png"}, "C = D = 0, can't divide"},
        {{"-a", "1,0.5", "rotate", "-o", "out.svg"}, "a and b must be real, and b non-zero"},
        {{"-b", "0", "sqrt", "rotate", "-o", "out.svg"},
         "step 2 (w --> w*exp(2pi*i*a/b)): a and b must be real, and b non-zero"},
        {{"-a", "0", "-c", "0", "mobius-inverse", "-o", "out.pdf"}, "C = A = 0, can't divide"},
        {{"-a", "0", "-c", "0", "sqrt", "mobius-inverse", "-o", "out.pdf"},
         "step 2 (w --> -(dw-b)/(cw-a)): A = C = 0, can't divide"},
        {{"sqrt", "-o", "missing/out.png"}, "cannot write 'missing/out.png': no such folder"},
        {{"sqrt", "-o", "dir.png"}, "cannot write 'dir.png': it is a folder"},
        {{"sqrt", "log", "--step", "all", "-o", "missing/x.svg"},
         "cannot write 'missing/x-1.svg': no such folder"},
        {{"sqrt", "-o", "out.gif"}, "unknown file ending in 'out.gif'"},
        {{"sqrt", "--zoom", "two", "-o", "out.png"}, "malformed zoom level 'two'"},
        {{"sinn(z)", "-o", "out.png"}, "as a formula: unknown function 'sinn' at column 1"},
        {{"sqrt", "w +* 2", "-o", "out.png"}, "expected a value before '*' at column 4"},
        {{"log(0 z)", "-o", "out.png"},
         "step 1 (log(0 z)): The formula is undefined everywhere on the domain"},
    };
    // The cases share one folder, so its contents are checked after every run; a file left by one
    // case would also fail the ones after it.
    for (const auto& c : cases) {
        ProgramResult result = RunRender(c.arguments, dir.Path(""));
        EXPECT_EQ(result.status, 2) << Shown(c.arguments) << "\n" << result.err;
        std::vector<std::string> lines = result.ErrorLines();
        // This has to be an ASSERT, since the next checks index the first line.
        ASSERT_EQ(lines.size(), 1u) << Shown(c.arguments) << "\n" << result.err;
        EXPECT_EQ(lines[0].rfind("vordane-render: ", 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find(c.says), std::string::npos) << lines[0];
        EXPECT_EQ(result.out, "") << Shown(c.arguments);
        EXPECT_EQ(FilesIn(dir.Path("")), (std::set<std::string>{"dir.png", "keep.png"}))
            << Shown(c.arguments);
        EXPECT_EQ(dir.Get("keep.png"), "an older picture") << Shown(c.arguments);
    }
}

// Mode 0555 stops ordinary users from writing but not root, so the run asks for an unprivileged
// child. The child enters the folder before it gives up root.
TEST(RenderProgramTest, AFolderTheUserCannotWriteIsRefused)
{
    ScratchDir dir;
    std::filesystem::create_directory(dir.Path("locked"));
    chmod(dir.Path("locked").c_str(), 0555);
    ProgramResult result = RunRender({"sqrt", "-o", "locked/out.png"}, dir.Path(""), true);
    if (result.status == 125)
        GTEST_SKIP() << "running as root and unable to become another user";
    EXPECT_EQ(result.status, 2) << result.err;
    EXPECT_EQ(result.err, "vordane-render: cannot write 'locked/out.png': permission denied\n");
    EXPECT_TRUE(FilesIn(dir.Path("locked")).empty());
}

TEST(RenderProgramTest, WritesValidPngSvgAndPdfPictures)
{
    ScratchDir dir;
    // The square from 1 + i to 2 + 2i, squared: 1.5 + 1.2i goes to 0.81 + 3.6i, at pixel
    // (245.25, 135) of a 451 by 451 view whose origin is its centre.
    std::vector<std::string> square = {"--rect", "1,1,2,2", "square"};
    auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> arguments = square;
        arguments.insert(arguments.end(), more.begin(), more.end());
        return arguments;
    };
    for (const auto& arguments :
         {with({"-o", "square.png"}), with({"-o", "square.svg", "--size", "300x200"}),
          with({"--output=square.pdf"})}) {
        // The three runs also cover different ways to give options: a separate -o, an option after
        // the file name, and --output= with its value attached.
        ProgramResult result = RunRender(arguments, dir.Path(""));
        EXPECT_EQ(result.status, 0) << Shown(arguments) << "\n" << result.err;
        EXPECT_EQ(result.err, "") << Shown(arguments);
        EXPECT_EQ(result.out, "") << Shown(arguments);
    }
    EXPECT_EQ(FilesIn(dir.Path("")),
              (std::set<std::string>{"square.png", "square.svg", "square.pdf"}));

    std::string png = dir.Get("square.png");
    uint32_t width = 0;
    uint32_t height = 0;
    PngSize(png, &width, &height);
    EXPECT_EQ(width, 451u);
    EXPECT_EQ(height, 451u);
    // 225 + 0.81 * 25 = 245.25 and 225 - 3.6 * 25 = 135; pixel rows grow downwards, so the
    // imaginary part is subtracted.
    EXPECT_EQ(PngPixel(dir.Path("square.png"), 245, 135), kImage);
    EXPECT_EQ(PngPixel(dir.Path("square.png"), 2, 2), kBackground);

    std::string svg = dir.Get("square.svg");
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    // Depending on its version, cairo writes these sizes with or without the unit.
    EXPECT_TRUE(std::regex_search(svg, std::regex("<svg[^>]*width=\"300(pt)?\"[^>]*"
                                                  "height=\"200(pt)?\"")));
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
    // Outlines and grid circles are vector strokes, not pictures of pixels.
    EXPECT_EQ(svg.find("<image"), std::string::npos);

    std::string pdf = dir.Get("square.pdf");
    EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
    EXPECT_TRUE(std::regex_search(pdf, std::regex("/MediaBox \\[ *0 0 451 451 *\\]")));
    // Searching only the last 16 bytes shows that the file was written to its end. For a shorter
    // file the subtraction wraps round to a huge position, find gives npos, and the check still
    // fails.
    EXPECT_NE(pdf.find("%%EOF", pdf.size() - 16), std::string::npos);
}

TEST(RenderProgramTest, DrawsTheStepsAskedForAtTheZoomAskedFor)
{
    ScratchDir dir;
    // The small square from 0.2 + 0.2i to 0.4 + 0.4i, squared, lies within a few pixels of 0;
    // ten zoom steps in, the image of 0.3 + 0.25i is at pixel (231.4, 190.1).
    std::vector<std::string> chain = {"--rect", "0.2,0.2,0.4,0.4", "square", "sqrt", "--step"};
    // The shared arguments end in --step, so each run must begin with that option's value.
    std::vector<std::vector<std::string>> runs = {
        {"all", "--zoom", "10", "-o", "zoomed.png"},
        {"1", "-o", "near.png"},
    };
    for (auto& run : runs) {
        std::vector<std::string> arguments = chain;
        arguments.insert(arguments.end(), run.begin(), run.end());
        ProgramResult result = RunRender(arguments, dir.Path(""));
        EXPECT_EQ(result.status, 0) << Shown(arguments) << "\n" << result.err;
    }
    // With "all" the names are numbered from 1 and the domain view is left out; a single step
    // keeps the name as given.
    EXPECT_EQ(FilesIn(dir.Path("")),
              (std::set<std::string>{"zoomed-1.png", "zoomed-2.png", "near.png"}));
    // The square of 0.3 + 0.25i is 0.0275 + 0.15i. Ten zoom steps make 25 * 1.25^10 = 232.83
    // pixels a unit, hence 225 + 6.4 and 225 - 34.9.
    EXPECT_EQ(PngPixel(dir.Path("zoomed-1.png"), 231, 190), kImage);
    // Unzoomed, the image reaches at most 0.32 * 25 = 8 pixels above the centre, far short of row
    // 190. This shows that the zoom made the difference.
    EXPECT_NE(PngPixel(dir.Path("near.png"), 231, 190), kImage);
    // The square root brings the square back: 0.3 + 0.25i at zoom 10, 232.83 pixels a unit.
    EXPECT_EQ(PngPixel(dir.Path("zoomed-2.png"), 225 + 70, 225 - 58), kImage);
    // The domain view is drawn too: the rectangle from 1 + i to 3 + 2i at 25 pixels a unit,
    // from (250, 185) to (300, 210) in a view whose centre is (225, 235).
    ProgramResult domain = RunRender(
        {"--rect", "1,1,3,2", "square", "--step", "0", "--size", "451x471", "-o", "domain.png"},
        dir.Path(""));
    EXPECT_EQ(domain.status, 0) << domain.err;
    uint32_t width = 0;
    uint32_t height = 0;
    PngSize(dir.Get("domain.png"), &width, &height);
    EXPECT_EQ(width, 451u);
    EXPECT_EQ(height, 471u);
    // This pixel is the point 2 + 1.52i: (275 - 225) / 25 and (235 - 197) / 25.
    EXPECT_EQ(PngPixel(dir.Path("domain.png"), 275, 197), kImage);
}

TEST(RenderProgramTest, JsonHoldsTheFiguresOfEveryStep)
{
    // The desktop program's first domain, 2.4 + 2.4i to 5.6 + 5.6i, squared: its first
    // corner goes to 11.52i, in floats.
    ProgramResult squared = RunRender({"square", "--json"});
    ASSERT_EQ(squared.status, 0) << squared.err;
    EXPECT_EQ(squared.err, "");
    const std::string& json = squared.out;
    EXPECT_NE(json.find("\"title\": \"1: W = Z^2\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"log\": {\"NP\": 1, \"nC\": 1, \"copies\": 1, \"N\": "),
              std::string::npos)
        << json;
    EXPECT_NE(json.find("\"corners\": [[0, 11.5200005], "), std::string::npos) << json;
    long n = NumberAfter(json, "\"N\": ");
    EXPECT_GT(n, 100);
    EXPECT_EQ(NumberAfter(json, "\"outlineCount\": "), n + 1);
    // Without --points the outline is counted but not listed. The closing quote in the pattern
    // keeps it from matching "outlineCount".
    EXPECT_EQ(json.find("\"outline\""), std::string::npos);

    // The constants reach the maps: z + c with c = 1 + i moves the first corner to
    // 3.4 + 3.4i. The second step is titled with its ordinal and logs no N.
    ProgramResult shifted = RunRender({"-c", "1,1", "plus-c", "w --> w*", "--points"});
    ASSERT_EQ(shifted.status, 0) << shifted.err;
    EXPECT_NE(shifted.out.find("\"corners\": [[3.4000001, 3.4000001], "), std::string::npos)
        << shifted.out;
    EXPECT_NE(shifted.out.find("\"title\": \"2: W-->W*\""), std::string::npos);
    EXPECT_NE(shifted.out.find("\"N\": null"), std::string::npos);
    // The conjugate flips the sign of the imaginary part, which also shows that step 2 starts from
    // the result of step 1.
    EXPECT_NE(shifted.out.find("\"corners\": [[3.4000001, -3.4000001]"), std::string::npos);
    // Every outline point is printed: as many as outlineCount says, in both steps.
    size_t steps = 0;
    for (size_t at = shifted.out.find("\"outlineCount\": "); at != std::string::npos;
         at = shifted.out.find("\"outlineCount\": ", at + 1)) {
        // The search for the array starts at this step's count, so the count must come before the
        // points in the JSON. A missing array gives -1 and fails.
        EXPECT_EQ(PointsIn(shifted.out, shifted.out.find("\"outline\": [", at)),
                  NumberAfter(shifted.out.substr(at), "\"outlineCount\": "));
        steps++;
    }
    // Keeps the loop from passing without having compared anything.
    EXPECT_EQ(steps, 2u);
}

TEST(RenderProgramTest, AnImageThatRunsOutOfRoomIsDrawnInPartAndSaysSo)
{
    ScratchDir dir;
    // exp along a side 200 units long needs a sample at least every 0.05 units.
    ProgramResult result =
        RunRender({"--rect", "0,-100,1,100", "exp", "--json", "-o", "tall.png"}, dir.Path(""));
    // Running out of points is a warning, not an error: the status stays 0 and the picture is
    // still written. The rectangle has two such long sides, which alone need 2 * 200 / 0.05 = 8000
    // steps.
    ASSERT_EQ(result.status, 0) << result.err;
    std::vector<std::string> lines = result.ErrorLines();
    ASSERT_EQ(lines.size(), 1u) << result.err;
    EXPECT_EQ(lines[0], "vordane-render: step 1 (z --> exp(z)): Max # pts exceeded; the image is "
                        "traced only in part");
    EXPECT_NE(result.out.find("\"partial\": true"), std::string::npos);
    EXPECT_EQ(NumberAfter(result.out, "\"outlineCount\": "), 8001);
    EXPECT_EQ(FilesIn(dir.Path("")), std::set<std::string>{"tall.png"});
}

TEST(RenderProgramTest, HelpExplainsItselfAndItsExamplesWork)
{
    ProgramResult help = RunRender({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_EQ(help.out.rfind("Usage: vordane-render", 0), 0u);

    std::vector<std::vector<std::string>> examples;
    std::istringstream lines(help.out);
    for (std::string line; std::getline(lines, line);) {
        // Examples are recognised by exactly four spaces before the program's name, so the usage
        // line is passed over. Changing that indentation in the help text brings the count below
        // down.
        if (line.rfind("    vordane-render ", 0) == 0)
            examples.push_back(Words(line.substr(std::string("    vordane-render ").size())));
    }
    ASSERT_EQ(examples.size(), 4u) << help.out;
    for (const auto& example : examples) {
        // A fresh folder for each example, so that one example's files can't stand in for
        // another's.
        ScratchDir dir;
        ProgramResult result = RunRender(example, dir.Path(""));
        EXPECT_EQ(result.status, 0) << Shown(example) << "\n" << result.err;
        EXPECT_FALSE(FilesIn(dir.Path("")).empty()) << Shown(example);
        for (const std::string& name : FilesIn(dir.Path("")))
            EXPECT_GT(dir.Get(name).size(), 100u) << name;
    }
}
