/*
 * Turns the words of the command line into one checked set of options, then answers what follows
 * from them: the steps to draw, the format, the path of each picture and the constants. Parsing
 * fills a local copy and hands it to the caller only when every check has passed, so a failed
 * parse leaves the caller's object as it was. The small readers return false on bad input, and
 * those given an error string put the message there. A value is checked as it is read, while
 * checks that compare options wait for the end of the line, so options and maps may come in any
 * order.
 */
#include "render/RenderOptions.h"

#include "core/FormulaParser.h"
#include "core/TransformCatalogue.h"
#include "core/TransformEvaluator.h"
#include "kit/interface/ViewPictureWriter.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string FormatScale(double scale)
{
    // %g drops trailing zeros, so a scale of 2 appears in the message as 2, where std::to_string
    // would give 2.000000.
    char text[32];
    std::snprintf(text, sizeof text, "%g", scale);
    return text;
}

// A number as a person writes it: the whole text is one finite decimal number.
bool ReadNumber(const std::string& text, double* value)
{
    // strtod skips leading white space, so that is refused here. An empty text must be refused as
    // well: strtod would stop at its start, which is also its end, and the test below would take
    // it for a full match.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0])))
        return false;
    // strtod sets errno on a range error but does not clear it on success, so a value left by an
    // earlier call would make a good number look out of range.
    errno = 0;
    char* end = nullptr;
    double number = std::strtod(text.c_str(), &end);
    // Each test catches a different text: "2x" stops before the end, "1e999" overflows and sets
    // ERANGE, and "inf" or "nan" is read in full without an error but is not finite.
    if (end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(number))
        return false;
    *value = number;
    return true;
}

// The range is part of the test, so a caller that wants separate messages for a malformed number
// and one out of range passes LONG_MIN and LONG_MAX and compares afterwards. `value` is written
// only on success.
bool ReadInteger(const std::string& text, long minimum, long maximum, long* value)
{
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0])))
        return false;
    errno = 0;
    char* end = nullptr;
    // The base is fixed at 10, so 010 is ten, not eight, and 0x10 stops at the x and is refused.
    long number = std::strtol(text.c_str(), &end, 10);
    if (end != text.c_str() + text.size() || errno == ERANGE || number < minimum ||
        number > maximum)
        return false;
    *value = number;
    return true;
}

// Empty parts are kept: "1,,2" gives three parts and an empty text gives one empty part, so the
// list is never empty. The callers rely on this, since an empty part then reaches the number
// reader and is reported as malformed instead of vanishing.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string::npos ? at : at - start));
        if (at == std::string::npos)
            return parts;
        // After a trailing separator this equals the length of the text, which substr allows: the
        // last part is then empty.
        start = at + 1;
    }
}

// A list of `count` numbers separated by commas, for the option `name`.
bool ReadNumbers(const std::string& name, const std::string& text, size_t count, const char* shape,
                 double* values, std::string* error)
{
    std::vector<std::string> parts = Split(text, ',');
    if (parts.size() != count) {
        *error = name + " takes " + shape + ", not '" + text + "'";
        return false;
    }
    // The numbers are stored as they are read, so `values` may be partly filled on failure;
    // callers must use it only after a true result.
    for (size_t i = 0; i < count; i++) {
        if (!ReadNumber(parts[i], &values[i])) {
            *error = "malformed number '" + parts[i] + "' in " + name;
            return false;
        }
    }
    return true;
}

// A constant as RE or RE,IM, each part within the range the constants window accepts.
bool ReadConstant(const std::string& name, const std::string& text, std::optional<Complex>* out,
                  std::string* error)
{
    std::vector<std::string> parts = Split(text, ',');
    if (parts.size() > 2) {
        *error = "constant " + name + " takes RE or RE,IM, not '" + text + "'";
        return false;
    }
    // A constant given as RE alone keeps the zero here as its imaginary part: "2" gives 2+0i.
    double values[2] = {0, 0};
    for (size_t i = 0; i < parts.size(); i++) {
        if (!ReadNumber(parts[i], &values[i])) {
            *error = "malformed number '" + parts[i] + "' in constant " + name;
            return false;
        }
    }
    // The limit holds for each part, not for the modulus, and includes its ends: 100,100 passes
    // though its modulus is about 141.4. `out` is set only after this test, so a constant has a
    // value only if it was given and accepted.
    for (double value : values) {
        if (std::fabs(value) > RenderOptions::kMaxConstant) {
            *error = "constant " + name + " = " + text +
                     " is out of range: its real and imaginary parts must lie within "
                     "[-100, 100]";
            return false;
        }
    }
    *out = Complex{values[0], values[1]};
    return true;
}

bool ReadSize(const std::string& text, int32* width, int32* height, std::string* error)
{
    std::vector<std::string> parts = Split(text, 'x');
    // A single number stands for a square: "451" is read as 451x451.
    if (parts.size() == 1)
        parts.push_back(parts[0]);
    long sides[2] = {0, 0};
    for (size_t i = 0; i < 2; i++) {
        // There are at least two parts by now, so the index is valid; the count is tested to
        // refuse three or more, such as 1x2x3. The sides may be any long here so that 0x10, read
        // as 0 by 10, is reported below as out of range and not as malformed.
        if (parts.size() != 2 || !ReadInteger(parts[i], LONG_MIN, LONG_MAX, &sides[i])) {
            *error = "malformed size '" + text + "' (give WIDTHxHEIGHT in pixels, such as 451x451)";
            return false;
        }
    }
    for (long side : sides) {
        if (side < 1 || side > RenderOptions::kMaxSide) {
            *error = "picture size " + text + " is out of range (1 to 4096 pixels a side)";
            return false;
        }
    }
    *width = static_cast<int32>(sides[0]);
    *height = static_cast<int32>(sides[1]);
    return true;
}

// A whole number however it is written ("301", " 301 ", "301.0", "3.01e2"): a map's code, and
// never a formula that stands for a constant.
bool ReadWholeNumber(const std::string& text, long* value)
{
    // The surrounding white space goes first because ReadNumber refuses a text that starts with
    // it.
    const size_t first = text.find_first_not_of(" \t\n\v\f\r");
    if (first == std::string::npos)
        return false;
    const size_t last = text.find_last_not_of(" \t\n\v\f\r");
    const std::string trimmed = text.substr(first, last + 1 - first);
    // This keeps out words strtod would accept, such as "inf". It is only a coarse sieve: "e" and
    // "3-1" get through, and ReadNumber turns them away because it cannot read the whole text as
    // one number.
    if (trimmed.find_first_not_of("0123456789.eE+-") != std::string::npos)
        return false;
    // 3.01e2 reads as 301 and equals its rounded value; 301.5 does not, so it is no whole number
    // and may still be read as a formula.
    double number = 0;
    if (!ReadNumber(trimmed, &number) || number != std::round(number))
        return false;
    // Too large to be any code: still a number, naming no map.
    *value = std::fabs(number) <= INT32_MAX ? static_cast<long>(number) : 0;
    return true;
}

// A map as the user names it: its code, its short name, or a Transform menu label.
const TransformEntry* FindMap(const std::string& text)
{
    // The look-ups run in a fixed order, code, short name, then menu label, and each is tried only
    // when those before found nothing. Null means that the text names no map the menus offer, and
    // the caller then decides whether it is a formula.
    const TransformEntry* entry = nullptr;
    long code = 0;
    if (ReadWholeNumber(text, &code) && code >= TransformCatalogue::kFirstCode &&
        code <= TransformCatalogue::kLastCode)
        entry = TransformCatalogue::Find(code);
    if (entry == nullptr)
        entry = TransformCatalogue::FindByName(text.c_str());
    if (entry == nullptr)
        entry = TransformCatalogue::FindByLabel(text.c_str());
    // A code that no menu offers cannot be chosen in the program either.
    if (entry != nullptr && entry->domainLabel == nullptr)
        return nullptr;
    return entry;
}

// The short options; every other argument that starts with a single "-" and reads as a
// formula is one ("-z", "-2z", "-sin z", "-a z"); "-a" alone is the option.
constexpr const char* kShortOptions[] = {"-a", "-b", "-c", "-d", "-o", "-h"};

bool IsOption(const std::string& argument)
{
    // A lone "-" is not an option here. As the value of -o it never reaches this test, because the
    // option loop takes it together with its option.
    if (argument.size() < 2 || argument[0] != '-')
        return false;
    // Everything with two dashes counts as an option, even a text like "--z" that would parse as a
    // formula; the caller reports it with a hint to put -- before it.
    if (argument[1] == '-')
        return true;
    // The short options must be compared before the parser is asked, since "-a" is a valid formula
    // too and would otherwise become a map.
    for (const char* option : kShortOptions) {
        if (argument == option)
            return true;
    }
    // A text that is neither a short option nor a formula is called an option so that a typo is
    // reported as an unknown option and not as an unknown map.
    return !FormulaParser::Parse(argument).ok;
}

// The width and height a --view rectangle may have, in units of the plane, both ends included.
constexpr double kMinViewSide = 1e-9;
constexpr double kMaxViewSide = 1e9;

// Where the pictures go, and in what format, agree with each other and with the rest of the
// line.
bool CheckOutput(const RenderOptions& options, std::string* error)
{
    const picture_format ending = ViewPictureWriter::FormatForPath(options.output.c_str());
    // Standard output is tested first because names such as - or /dev/stdout have no ending to
    // judge. It carries a single document, so the figures and a picture cannot share it, nor can
    // several one-page pictures.
    if (options.ToStandardOutput()) {
        if (options.json) {
            *error = "-o " + options.output +
                     " and --json both write to standard output; give one of them";
            return false;
        }
        // Format() is asked, not the bare --format, because without that option it falls back to
        // PNG for standard output, and that must be refused for several steps just as an explicit
        // png is.
        if (options.allSteps && options.Format() != B_PICTURE_PDF) {
            *error = "--step all with -o " + options.output +
                     " needs --format pdf: one document, a page a step";
            return false;
        }
    } else if (!options.output.empty() && ending == B_PICTURE_UNKNOWN_FORMAT &&
               options.format == B_PICTURE_UNKNOWN_FORMAT) {
        *error = "unknown file ending in '" + options.output + "' (use .png, .svg or .pdf)";
        return false;
    } else if (!options.output.empty() && ending != B_PICTURE_UNKNOWN_FORMAT &&
               options.format != B_PICTURE_UNKNOWN_FORMAT && ending != options.format) {
        *error = "the ending of '" + options.output + "' names another format than --format";
        return false;
    }
    // A zoom level of 0 counts as not given, so --view together with --zoom 0 is accepted.
    if (options.viewGiven && options.zoomLevel != 0) {
        *error = "--view and --zoom both choose the part of the plane shown; give one of them";
        return false;
    }
    for (int32 side : {options.width, options.height}) {
        // The side and the scale each have a limit of their own, but together they could still
        // reach 4096 x 10 = 40960 pixels, so the product is checked too. The half pixel leaves
        // room for rounding: 4096 at scale 2.0001 is 8192.4 and passes, at 2.001 it is 8196.1 and
        // fails.
        if (side * options.scale > RenderOptions::kMaxScaledSide + 0.5) {
            *error = "the picture at scale " + FormatScale(options.scale) +
                     " would be over 8192 pixels a side";
            return false;
        }
    }
    return true;
}

} // namespace

RenderOptions::ParseResult RenderOptions::Parse(const std::vector<std::string>& arguments,
                                                RenderOptions* options, std::string* error)
{
    // Asking for help or the version is never an error, whatever else the line holds.
    for (const std::string& argument : arguments) {
        // Words after -- are maps or formulas, so a "-h" there is no call for help.
        if (argument == "--")
            break;
        if (argument == "-h" || argument == "--help")
            return kHelp;
        if (argument == "--version")
            return kVersion;
    }

    RenderOptions parsed;
    bool stepGiven = false;
    bool optionsEnded = false;
    for (size_t i = 0; i < arguments.size(); i++) {
        std::string argument = arguments[i];
        // Whatever is not an option, and everything after --, adds one map to the chain; the order
        // on the line is the order in which the maps are applied.
        if (optionsEnded || !IsOption(argument)) {
            const TransformEntry* entry = FindMap(argument);
            if (entry == nullptr) {
                // Anything else that is not a map's name is read as a formula in z; a whole
                // number is a code, one that no map has.
                long code = 0;
                // The number test must come before the formula is accepted: an unknown code such
                // as 9999 would otherwise be taken as a constant formula and the mistyped code
                // would go unnoticed. For a number the message also leaves out the parser's
                // complaint, as there may be none.
                const bool number = ReadWholeNumber(argument, &code);
                FormulaParser::Result formula = FormulaParser::Parse(argument);
                if (number || !formula.ok) {
                    *error = "unknown map '" +
                             FormulaParser::Excerpt(argument, number ? 0 : formula.column - 1) +
                             "' (give a code from " +
                             std::to_string(TransformCatalogue::kFirstCode) + " to " +
                             std::to_string(TransformCatalogue::kLastCode) +
                             ", a short name, a Transform menu "
                             "label or a formula in z" +
                             (number ? std::string() : "; as a formula: " + formula.message) +
                             "; see --help)";
                    return kBadInput;
                }
                parsed.maps.push_back(MapChoice(std::move(formula.formula)));
                continue;
            }
            parsed.maps.push_back(MapChoice(*entry));
            continue;
        }
        // From here on even "-a" is read as a map or formula, and so is a second "--".
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (argument == "--json") {
            parsed.json = true;
            continue;
        }
        // Setting json as well lets the later checks on output look at that one flag.
        if (argument == "--points") {
            parsed.json = true;
            parsed.points = true;
            continue;
        }
        if (argument == "--axes") {
            parsed.axes = true;
            continue;
        }

        // The options with a value, as "--name value" or "--name=value".
        std::string name = argument;
        std::string value;
        bool hasValue = false;
        // Only names with two dashes are split, and at the first "=", so --title=a=b gives the
        // title "a=b". `hasValue` is kept apart from the value so that --title= means an empty
        // title and does not swallow the next word.
        size_t equals = argument.find('=');
        if (argument.compare(0, 2, "--") == 0 && equals != std::string::npos) {
            name = argument.substr(0, equals);
            value = argument.substr(equals + 1);
            hasValue = true;
        }
        static const char* const kValued[] = {
            "--rect",   "--circle", "-a",     "--a",     "-b",      "--b",       "-c",
            "--c",      "-d",       "--d",    "--size",  "--zoom",  "--step",    "-o",
            "--output", "--lines",  "--view", "--scale", "--title", "--palette", "--format"};
        // The name is checked before a value is fetched, so a mistyped option is reported as
        // unknown and not as lacking a value. The options without a value were matched above by
        // their exact text, so --json=1 ends up here as unknown.
        bool known = false;
        for (const char* option : kValued)
            known = known || name == option;
        if (!known) {
            // "--z" is an option to the eye, "-x" a typo of one; either may have been meant
            // as a formula.
            const bool formula =
                argument.compare(0, 2, "--") != 0 || FormulaParser::Parse(argument).ok;
            *error = "unknown option '" + FormulaParser::Excerpt(argument) + "' (" +
                     (formula ? "put -- before a formula that starts with -; " : "") +
                     "see --help)";
            return kBadInput;
        }
        if (!hasValue) {
            if (i + 1 >= arguments.size()) {
                *error = "option " + name + " needs a value (see --help)";
                return kBadInput;
            }
            // The next word is taken whatever it looks like, which is what lets -a -2 and --zoom
            // -3 work; advancing i keeps the loop from reading it again as an option or a map.
            value = arguments[++i];
        }

        if (name == "--rect") {
            double corners[4];
            if (!ReadNumbers(name, value, 4, "four numbers RE0,IM0,RE1,IM1", corners, error))
                return kBadInput;
            // The last --rect or --circle on the line decides the shape, since each sets
            // `isRectangle` anew. The corners are kept in the order given.
            parsed.domainGiven = true;
            parsed.isRectangle = true;
            parsed.re0 = corners[0];
            parsed.im0 = corners[1];
            parsed.re1 = corners[2];
            parsed.im1 = corners[3];
        } else if (name == "--circle") {
            double circle[3];
            if (!ReadNumbers(name, value, 3, "three numbers RE,IM,RADIUS", circle, error))
                return kBadInput;
            // A radius of 0 is accepted. The message quotes only what follows the last comma, so
            // "1,2,-3" is reported as -3; the comma is sure to be there once three numbers have
            // been read.
            if (circle[2] < 0) {
                *error =
                    "the circle's radius " + value.substr(value.rfind(',') + 1) + " is negative";
                return kBadInput;
            }
            parsed.domainGiven = true;
            parsed.isRectangle = false;
            parsed.centreRe = circle[0];
            parsed.centreIm = circle[1];
            parsed.radius = circle[2];
        } else if (name == "-a" || name == "--a") {
            if (!ReadConstant("a", value, &parsed.a, error))
                return kBadInput;
        } else if (name == "-b" || name == "--b") {
            if (!ReadConstant("b", value, &parsed.b, error))
                return kBadInput;
        } else if (name == "-c" || name == "--c") {
            if (!ReadConstant("c", value, &parsed.c, error))
                return kBadInput;
        } else if (name == "-d" || name == "--d") {
            if (!ReadConstant("d", value, &parsed.d, error))
                return kBadInput;
        } else if (name == "--size") {
            // Width and height are written only when both sides pass, so one cannot change without
            // the other.
            if (!ReadSize(value, &parsed.width, &parsed.height, error))
                return kBadInput;
        } else if (name == "--zoom") {
            long zoom = 0;
            // The full range of long is allowed here so that 99 is called out of range below, and
            // only a text like "2x" malformed.
            if (!ReadInteger(value, LONG_MIN, LONG_MAX, &zoom)) {
                *error = "malformed zoom level '" + value + "' (give a whole number)";
                return kBadInput;
            }
            if (zoom < -kMaxZoom || zoom > kMaxZoom) {
                *error = "zoom level " + value + " is out of range (-50 to 50)";
                return kBadInput;
            }
            parsed.zoomLevel = static_cast<int32>(zoom);
        } else if (name == "--step") {
            long step = 0;
            stepGiven = true;
            // This is set afresh each time, so in --step all --step 2 the later choice wins and
            // only step 2 is drawn.
            parsed.allSteps = value == "all";
            // "last" is stored as a marker, not a number, because maps may still follow and the
            // length of the chain is not known yet.
            if (value == "all" || value == "last") {
                parsed.step = kLastStep;
            } else if (ReadInteger(value, 0, LONG_MAX, &step) && step <= INT32_MAX) {
                parsed.step = static_cast<int32>(step);
            } else {
                *error = "malformed step '" + value + "' (give a number, last or all)";
                return kBadInput;
            }
        } else if (name == "--lines") {
            long lines = 0;
            if (!ReadInteger(value, 0, kMaxLines, &lines)) {
                *error = "malformed line count '" + value + "' (give a whole number from 0 to " +
                         std::to_string(kMaxLines) + ")";
                return kBadInput;
            }
            parsed.lines = static_cast<int32>(lines);
        } else if (name == "--view") {
            double edges[4];
            // The order differs from that of --rect: here both real edges come first, then both
            // imaginary ones.
            if (!ReadNumbers(name, value, 4, "four numbers RE0,RE1,IM0,IM1", edges, error))
                return kBadInput;
            parsed.viewGiven = true;
            // The edges are sorted, so 3,-1 frames the same span as -1,3 and the widths below are
            // never negative.
            parsed.viewRe0 = std::min(edges[0], edges[1]);
            parsed.viewRe1 = std::max(edges[0], edges[1]);
            parsed.viewIm0 = std::min(edges[2], edges[3]);
            parsed.viewIm1 = std::max(edges[2], edges[3]);
            for (double side : {parsed.viewRe1 - parsed.viewRe0, parsed.viewIm1 - parsed.viewIm0}) {
                // Equal edges give a side of 0 and fail the lower limit. Two finite edges can also
                // differ by more than a double holds, as -1e308 and 1e308 do; the side is then
                // infinite and fails the upper one.
                if (!(side >= kMinViewSide && side <= kMaxViewSide)) {
                    *error = "the view " + value + " must be from 1e-9 to 1e9 units wide and high";
                    return kBadInput;
                }
            }
        } else if (name == "--scale") {
            double scale = 0;
            if (!ReadNumber(value, &scale)) {
                *error = "malformed scale '" + value + "' (give a number, such as 2)";
                return kBadInput;
            }
            if (scale < kMinScale || scale > kMaxScale) {
                *error = "scale " + value + " is out of range (0.1 to 10)";
                return kBadInput;
            }
            parsed.scale = scale;
        } else if (name == "--title") {
            // An empty text is accepted, unlike for -o: it asks for a picture without a title.
            parsed.title = value;
        } else if (name == "--palette") {
            if (value != "screen" && value != "print") {
                *error = "unknown palette '" + value + "' (give screen or print)";
                return kBadInput;
            }
            parsed.palette = value == "print" ? PaletteKind::kPrint : PaletteKind::kScreen;
        } else if (name == "--format") {
            // The format's name is tried as the ending of a made-up file name, so --format and the
            // endings of output files are understood by the same function and cannot drift apart.
            parsed.format = ViewPictureWriter::FormatForPath(("picture." + value).c_str());
            if (parsed.format == B_PICTURE_UNKNOWN_FORMAT) {
                *error = "unknown format '" + value + "' (give png, svg or pdf)";
                return kBadInput;
            }
        } else if (name == "-o" || name == "--output") {
            // An empty name must be refused, because an empty `output` means elsewhere that no
            // picture is wanted.
            if (value.empty()) {
                *error = "option " + name + " needs a file name";
                return kBadInput;
            }
            parsed.output = value;
            // The file system is asked once for each -o and the answer kept beside the path; a
            // later -o replaces both.
            parsed.outputIsStream = NamesStandardOutput(value);
        }
    }

    if (parsed.maps.empty()) {
        *error = "no map given (name at least one map; see --help)";
        return kBadInput;
    }
    // This has to wait for the whole line, as --step may stand before the maps. With two maps,
    // steps 0 (the domain), 1 and 2 exist and 3 is refused; the marker for the last step is no
    // number to compare and is left out.
    if (stepGiven && !parsed.allSteps && parsed.step != kLastStep &&
        parsed.step > static_cast<int32>(parsed.maps.size())) {
        *error = "step " + std::to_string(parsed.step) + " does not exist: the chain has " +
                 std::to_string(parsed.maps.size()) + (parsed.maps.size() == 1 ? " map" : " maps");
        return kBadInput;
    }
    if (!CheckOutput(parsed, error))
        return kBadInput;
    // A run must produce a picture, figures or both. CheckOutput lets an empty output through, so
    // the case is caught here.
    if (parsed.output.empty() && !parsed.json) {
        *error = "nothing to write: give an output file (-o FILE) or --json";
        return kBadInput;
    }
    *options = parsed;
    return kRun;
}

picture_format RenderOptions::Format() const
{
    // An explicit --format comes first. For a file it cannot contradict a known ending, since
    // CheckOutput has refused that; for standard output it overrides whatever the name suggests.
    if (format != B_PICTURE_UNKNOWN_FORMAT)
        return format;
    const picture_format ending = ViewPictureWriter::FormatForPath(output.c_str());
    // PNG is assumed only for standard output. In other cases the ending is returned as found,
    // even when it is unknown.
    return ending == B_PICTURE_UNKNOWN_FORMAT && ToStandardOutput() ? B_PICTURE_PNG : ending;
}

std::vector<int32> RenderOptions::StepsToDraw() const
{
    std::vector<int32> steps;
    // Without an output file only figures are printed, so there is nothing to draw.
    if (output.empty())
        return steps;
    int32 last = static_cast<int32>(maps.size());
    if (allSteps) {
        // Steps count from 1, so "all" leaves out the domain, which is step 0 and is drawn only
        // when asked for by number. For three maps this gives 1, 2, 3.
        for (int32 i = 1; i <= last; i++)
            steps.push_back(i);
    } else {
        // The marker for the last step is resolved here, where the number of maps is final.
        steps.push_back(step == kLastStep ? last : step);
    }
    return steps;
}

bool RenderOptions::NamesStandardOutput(const std::string& path)
{
    // The dash is compared as text before the file system is asked; a file that really has this
    // name can be given as ./-.
    if (path == "-")
        return true;
    // The same file as standard output: /dev/stdout, /dev/fd/1, /proc/self/fd/1, the
    // terminal's own name, or a file standard output was sent to.
    struct stat named;
    struct stat out;
    // Device and inode number together identify a file, and stat follows links, so a link to
    // standard output's file is recognised too. A path that does not exist yet fails stat and is
    // an ordinary new file.
    return stat(path.c_str(), &named) == 0 && fstat(STDOUT_FILENO, &out) == 0 &&
           named.st_dev == out.st_dev && named.st_ino == out.st_ino;
}

std::string RenderOptions::OutputPathForStep(int32 forStep) const
{
    // The step number goes into the name only when each step has a file of its own; otherwise the
    // path is used as given.
    if (!allSteps || OneDocument())
        return output;
    // The number goes before the last dot: steps.svg becomes steps-2.svg for step 2. A dot before
    // the last slash belongs to a directory, so out.d/steps has no ending; the dot is then placed
    // at the end of the text and the result is out.d/steps-2.
    size_t slash = output.rfind('/');
    size_t dot = output.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        dot = output.size();
    return output.substr(0, dot) + "-" + std::to_string(forStep) + output.substr(dot);
}

TransformEvaluator RenderOptions::Constants() const
{
    // All four constants go through their getters, so the evaluator holds the given values where
    // there are any and its own defaults elsewhere.
    TransformEvaluator constants;
    constants.a = ConstantA();
    constants.b = ConstantB();
    constants.c = ConstantC();
    constants.d = ConstantD();
    return constants;
}

Complex RenderOptions::ConstantA() const
{
    // The default is read from a fresh evaluator and not repeated here, so the two cannot
    // disagree; the getters for b, c and d work alike. The help text does spell the defaults out
    // and must be changed along with them.
    return a.value_or(TransformEvaluator().a);
}

Complex RenderOptions::ConstantB() const
{
    return b.value_or(TransformEvaluator().b);
}

Complex RenderOptions::ConstantC() const
{
    return c.value_or(TransformEvaluator().c);
}

Complex RenderOptions::ConstantD() const
{
    return d.value_or(TransformEvaluator().d);
}

std::string RenderOptions::HelpText()
{
    // The limits on formulas are put in from the parser's constants and follow them by themselves.
    // The other limits, such as 4096 pixels a side, scales from 0.1 to 10 and 32 lines, are plain
    // text here and have to be edited by hand when their constants change.
    std::string text =
        "Usage: vordane-render [options] MAP [MAP ...]\n"
        "\n"
        "Draws Vordane's pictures without a screen. The domain is mapped through a chain\n"
        "of maps, one step per map, exactly as if each map were chosen from the Transform\n"
        "menu of the window before; the picture of one step, or of every step, is written\n"
        "to a file, and --json prints the figures of every step.\n"
        "\n"
        "Maps\n"
        "  Name each map by its code, its short name or the text of its Transform menu\n"
        "  label, in quotes (\"z --> sqrt(z)\"); a whole number, even as \"301 \" or 301.0,\n"
        "  is a code. The first map is applied to the domain, each further one to the\n"
        "  image of the step before. Any other text is read as a formula in z (or w), as\n"
        "  the Transform menus' \"Formula...\" takes it, with + - * / ^, implicit\n"
        "  products, sqrt cbrt exp log sin cos tan asin acos atan sinh cosh tanh asinh\n"
        "  acosh atanh conj, a b c d, i, pi, e (e^z is exp(z)) and decimals (0.5, 1e-3,\n"
        "  2.5E+1): vordane-render \"sin(z)^2 + c/z\"; every sheet of a formula is drawn.\n"
        "  A formula holds at most " +
        std::to_string(FormulaParser::kMaxCharacters) + " characters, nests at most " +
        std::to_string(FormulaParser::kMaxNesting) +
        " deep and takes at\n"
        "  most " +
        std::to_string(Formula::kMaxSteps) +
        " steps to evaluate. It may start with - (\"-z^2\") unless it reads as an\n"
        "  option (\"-a\", \"--z\"): then put -- before it (vordane-render -- -a).\n"
        "\n"
        "  code  short name          domain window menu      image window menu\n";
    // The table of maps is built from the catalogue in menu order, so a map added to the menus
    // appears without a change here. Each code in that order must have an entry, as the result of
    // the look-up is used directly.
    for (int32 code : TransformCatalogue::MenuOrder()) {
        const TransformEntry* entry = TransformCatalogue::Find(code);
        char line[160];
        // The column widths of 5, 19 and 23 match the heading above and must change with it. They
        // are minimums: a longer name pushes the rest to the right, and a line over 159 characters
        // would be cut, its newline included. The cast makes the code fit %ld whatever type int32
        // stands for.
        std::snprintf(line, sizeof line, "  %-5ld %-19s %-23s %s\n", long(entry->code), entry->name,
                      entry->domainLabel, entry->imageLabel);
        text += line;
    }
    text +=
        "\n"
        "Domain (default: the first domain of the desktop program, the square from\n"
        "2.4+2.4i to 5.6+5.6i)\n"
        "  --rect RE0,IM0,RE1,IM1  a rectangle, by two opposite corners\n"
        "  --circle RE,IM,R        a circle, by its centre and radius\n"
        "\n"
        "Constants (default: a = 1, b = 3, c = 1, d = i)\n"
        "  -a RE[,IM]  -b RE[,IM]  -c RE[,IM]  -d RE[,IM]\n"
        "                          real and imaginary parts, each within [-100, 100]\n"
        "\n"
        "Picture\n"
        "  -o, --output FILE       write the picture to FILE; its ending, .png, .svg or\n"
        "                          .pdf, chooses the format; - writes it to standard\n"
        "                          output instead (PNG unless --format says otherwise),\n"
        "                          as does a name of standard output's own file, such\n"
        "                          as /dev/stdout; FILE must be a new name or a regular\n"
        "                          file (a link is followed to the file it leads to)\n"
        "  --format png|svg|pdf    the format, for standard output or a FILE of another\n"
        "                          ending\n"
        "  --size WxH              the picture's size, up to 4096 a side (default 451x451,\n"
        "                          the image view of the desktop program): pixels for PNG,\n"
        "                          points (1/72 inch) for the pages of SVG and PDF\n"
        "  --scale F               draw the picture F times as large each way, from 0.1 to\n"
        "                          10, its lines, dots and text with it: --scale 4\n"
        "                          makes an 1804-pixel PNG that looks as the 451-pixel\n"
        "                          one, only sharper (at most 8192 pixels a side in all)\n"
        "  --view RE0,RE1,IM0,IM1  frame exactly this rectangle of the plane: from RE0 to\n"
        "                          RE1 along the real axis, IM0 to IM1 along the imaginary\n"
        "                          one, the scale the same both ways; where the picture's\n"
        "                          shape is not the view's, more of the plane fills it\n"
        "  --zoom N                the zoom level: N presses of \"=\" in the window, or of\n"
        "                          \"-\" when N is negative (default 0)\n"
        "  --step K|last|all       the step to draw: K from 1 to the number of maps, 0 for\n"
        "                          the domain, last (the default), or all: every step,\n"
        "                          step K to FILE with -K before its ending, or for a PDF\n"
        "                          every step as a page of the one document FILE\n"
        "  --lines N               draw N coordinate lines of each family in the domain\n"
        "                          and their images in every step, up to 32 (default 0:\n"
        "                          none)\n"
        "  --axes                  draw the real and imaginary axes with tick marks at the\n"
        "                          grid's spacing, numbers, a note of the spacing, and the\n"
        "                          window's title above the picture\n"
        "  --title TEXT            the picture's title (with or without --axes; \"\" for\n"
        "                          none)\n"
        "  --palette screen|print  the colours: the desktop program's (the default), or for\n"
        "                          print: a white page, fills that stay apart in grey and\n"
        "                          for readers who cannot tell red from green\n"
        "\n"
        "Figures\n"
        "  --json                  print the figures of every step as JSON: the program's\n"
        "                          version; for each step its number, code and window\n"
        "                          title; NP, nC, copies and N as the log shows them (N\n"
        "                          is logged for step 1 only); and from the image record\n"
        "                          passes, copies, imageOutside, partial, outlineCount,\n"
        "                          cornerCount and the corner images (every field is\n"
        "                          described in docs/json.md)\n"
        "  --points                as --json, with every outline point as well, and the\n"
        "                          points of every coordinate line's image, by family\n"
        "                          and copy\n"
        "\n"
        "  -h, --help              show this text\n"
        "  --version               show the version and the licence\n"
        "\n"
        "Bad input (an unknown map, a malformed number, a constant out of range, a map\n"
        "that the constants do not allow, an output file that cannot be written, an\n"
        "unknown file ending) is reported in one line on standard error, with exit\n"
        "status 2, and no file is written. A standard output that cannot be written\n"
        "(a pipe whose reader has gone, a full disk) is reported in one line, with exit\n"
        "status 1. A run that fails for any reason, or is interrupted, leaves every\n"
        "file as it found it; a signal that comes once the pictures start taking their\n"
        "names waits, and the run ends with its own status.\n"
        "\n"
        "A chain stops early at a step whose image can no longer be traced: when the\n"
        "image ran out of room (1048576 points), or when the chain's images hold\n"
        "33554432 points in all. A note on standard error names the step; its figures\n"
        "are the last printed, and its picture is written in place of a later one.\n"
        "\n"
        "Examples\n"
        "  The square root of a rectangle around 0, as a PNG picture:\n"
        "    vordane-render --rect -1,-1,2,1 sqrt -o sqrt.png\n"
        "\n"
        "  A circle mapped by log and then by \"w --> exp(w)\", each step on its own SVG\n"
        "  page (steps-1.svg, steps-2.svg), with the figures of both steps:\n"
        "    vordane-render --circle 2,1,1 log \"w --> exp(w)\" --step all -o steps.svg --json\n"
        "\n"
        "  The same two steps as the two pages of one PDF, with axes, for print:\n"
        "    vordane-render --circle 2,1,1 log exp --step all --axes --palette print -o steps.pdf\n"
        "\n"
        "  The square of the unit square, framed from -1 to 3 each way, twice as large:\n"
        "    vordane-render --rect 0,0,1,1 square --view -1,3,-1,3 --axes --scale 2 -o "
        "square.png\n";
    return text;
}
