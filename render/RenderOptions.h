#pragma once

#include "complex/Complex.h"
#include "core/MapChoice.h"
#include "core/TransformEvaluator.h"
#include "kit/interface/ViewPictureWriter.h"
#include "kit/support/SupportDefs.h"
#include "paint/PictureStyle.h"

#include <optional>
#include <string>
#include <vector>

// What vordane-render is asked to do, read from its command line: the domain, the chain of
// maps, the constants, the picture and where it goes. Everything is checked here, before any
// window exists, so that bad input costs nothing and is reported in one line.
class RenderOptions {
public:
    enum ParseResult {
        kRun,
        kHelp,
        kVersion,
        kBadInput,
    };

    // Reads the arguments after the program's name. On kBadInput `error` holds one line that
    // says what is wrong, without the program's name.
    static ParseResult Parse(const std::vector<std::string>& arguments, RenderOptions* options,
                             std::string* error);

    // The text of --help.
    static std::string HelpText();

    // Which step a path is for when every step is drawn: "out.png" becomes "out-2.png"; a PDF
    // of every step is one document, a page a step, at the path given.
    std::string OutputPathForStep(int32 step) const;
    // The pictures go to standard output: "-o -", or a name of standard output's own file.
    bool ToStandardOutput() const { return output == "-" || outputIsStream; }
    // "-", or a path that names the file standard output is (as /dev/stdout does): the
    // picture is written to the stream, never by a file put in place of it.
    static bool NamesStandardOutput(const std::string& path);
    // The pictures' format: --format, else the ending of the output's name.
    picture_format Format() const;
    // Every step is drawn as a page of one PDF document.
    bool OneDocument() const { return allSteps && Format() == B_PICTURE_PDF; }

    // The steps to draw, 0 being the domain, 1 the image of the domain; empty when no file
    // is to be written.
    std::vector<int32> StepsToDraw() const;

    // The constants with those not given at their start values.
    Complex ConstantA() const;
    Complex ConstantB() const;
    Complex ConstantC() const;
    Complex ConstantD() const;
    // All four, as the maps read them.
    TransformEvaluator Constants() const;

    static constexpr int32 kMaxSide = 4096;
    static constexpr int32 kMaxZoom = 50;
    static constexpr double kMaxConstant = 100;
    // The image view of the desktop program's windows: 451 by 451 pixels.
    static constexpr int32 kDefaultSide = 451;

    // No domain given: the desktop program's initial domain, as its domain view starts.
    bool domainGiven = false;
    bool isRectangle = true;
    // The rectangle, its corners in any order as given; or the circle.
    double re0 = 0;
    double im0 = 0;
    double re1 = 0;
    double im1 = 0;
    double centreRe = 0;
    double centreIm = 0;
    double radius = 0;

    std::optional<Complex> a;
    std::optional<Complex> b;
    std::optional<Complex> c;
    std::optional<Complex> d;

    // The map of each step, the domain's first.
    std::vector<MapChoice> maps;

    int32 width = kDefaultSide;
    int32 height = kDefaultSide;
    int32 zoomLevel = 0;
    // The step to draw; kLastStep for the last of the chain.
    static constexpr int32 kLastStep = -1;
    int32 step = kLastStep;
    bool allSteps = false;

    std::string output;
    // The output names standard output's file (NamesStandardOutput when parsed).
    bool outputIsStream = false;
    bool json = false;
    bool points = false;
    // The coordinate lines of each family drawn in the domain and mapped with it; 0 for none.
    static constexpr int32 kMaxLines = 32;
    int32 lines = 0;

    // --axes, --title and --palette: what a picture shows beside the plane. Without a title
    // given, a picture with axes is titled as its window would be.
    bool axes = false;
    std::optional<std::string> title;
    PaletteKind palette = PaletteKind::kScreen;
    // --scale: the picture is this many times as large each way, its lines, dots and text
    // with it.
    static constexpr double kMinScale = 0.1;
    static constexpr double kMaxScale = 10;
    static constexpr int32 kMaxScaledSide = 8192;
    double scale = 1;
    // --view: the rectangle of the plane the picture frames, its edges in units.
    bool viewGiven = false;
    double viewRe0 = 0;
    double viewRe1 = 0;
    double viewIm0 = 0;
    double viewIm1 = 0;
    // --format; unknown when the output's ending chooses.
    picture_format format = B_PICTURE_UNKNOWN_FORMAT;
};
