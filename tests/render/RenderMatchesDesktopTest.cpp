// vordane-render against the desktop program: a chain of maps chosen from the windows'
// Transform menus gives the very figures and pictures that the program prints and writes for
// the same domain.

#include "RenderProgram.h"

#include "../support/ImageWindows.h"
#include "../support/ScratchDir.h"
#include "../support/VordaneSession.h"

#include "core/DomainLines.h"
#include "core/TransformCatalogue.h"
#include "domain/MathView.h"
#include "domain/MathWindow.h"
#include "image/VordaneView.h"
#include "image/VordaneWindow.h"
#include "render/FiguresJson.h"
#include "render/RenderOptions.h"
#include "render/RenderSession.h"
#include "render/StepFigures.h"

#include "common/PlaneMenus.h"
#include "constants/FormulaDialog.h"
#include "core/FormulaParser.h"
#include "kit/display/Display.h"
#include "kit/interface/TextView.h"

#include <cairo/cairo.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Chain {
    // Empty for the desktop program's first domain; otherwise the "Misc" item that makes it
    // and the same domain as vordane-render's option.
    const char* shapeItem;
    std::vector<std::string> domainOption;
    // The Transform menu labels, the domain window's first.
    std::vector<std::string> labels;
    // The domain is laid into the domain view as the option gives it, rather than made by
    // the shape item alone.
    bool placed = false;
    // The domain window shows its coordinate lines (as many as it starts with), and the
    // renderer draws as many.
    bool lines = false;
    // The domain window's "Axes" and "Print Palette" are on, and the renderer is given
    // --axes and --palette print.
    bool dressed = false;
};

struct DesktopStep {
    StepFigures figures;
    DisplayFrame frame;
};

StepFigures ReadRecord(BWindow* window)
{
    StepFigures figures;
    EXPECT_TRUE(window->Lock());
    VordaneView* view = dynamic_cast<VordaneWindow*>(window)->view;
    figures.copies = view->Image().copies;
    figures.imageOutside = view->Image().imageOutside;
    figures.outlineCount = view->Image().outlineCount;
    figures.cornerCount = view->Image().cornerCount;
    figures.corners.assign(view->Image().cornerPoints,
                           view->Image().cornerPoints + view->Image().cornerCount);
    figures.outline.assign(view->Image().outlinePoints,
                           view->Image().outlinePoints + view->Image().outlineCount);
    figures.TakeLines(view->Image());
    window->Unlock();
    return figures;
}

std::vector<DesktopStep> RunOnTheDesktop(const Chain& chain)
{
    std::vector<DesktopStep> steps;
    std::vector<BWindow*> windows;
    VordaneSession::Run([&](VordaneSession& s) {
        if (chain.shapeItem != nullptr) {
            ASSERT_TRUE(image_test::ChooseMenu(s, s.domainWindow, {"Misc", chain.shapeItem}));
        }
        if (chain.placed) {
            // The domain the renderer makes of the option, laid into the domain view as a
            // drag would leave it.
            RenderOptions options;
            std::string error;
            std::vector<std::string> arguments = chain.domainOption;
            arguments.push_back(chain.labels[0]);
            arguments.push_back("--json");
            ASSERT_EQ(RenderOptions::Parse(arguments, &options, &error), RenderOptions::kRun)
                << error;
            const DomainShape shape = RenderSession::DomainOf(options);
            ASSERT_TRUE(s.domainWindow->Lock());
            MathView* view = s.app->mathWindow->domainView;
            EXPECT_EQ(view->Shape().origin, shape.origin);
            view->SetShape(shape);
            s.domainWindow->Unlock();
            s.Idle();
        }
        if (chain.lines) {
            ASSERT_TRUE(image_test::ChooseMenu(s, s.domainWindow, {"Misc", "Grid Lines"}));
        }
        if (chain.dressed) {
            ASSERT_TRUE(image_test::ChooseMenu(s, s.domainWindow, {"Misc", "Axes"}));
            ASSERT_TRUE(image_test::ChooseMenu(s, s.domainWindow, {"Misc", "Print Palette"}));
        }
        BWindow* source = s.domainWindow;
        for (size_t i = 0; i < chain.labels.size(); i++) {
            int32 step = static_cast<int32>(i + 1);
            const TransformEntry* entry = TransformCatalogue::FindByLabel(chain.labels[i].c_str());
            size_t logStart = s.LogText().size();
            std::string title;
            if (entry == nullptr) {
                // A formula, typed into the dialog of "Formula...".
                const FormulaParser::Result formula = FormulaParser::Parse(chain.labels[i]);
                ASSERT_TRUE(formula.ok) << chain.labels[i];
                title = formula.formula.Title(step);
                ASSERT_TRUE(image_test::ChooseMenu(s, source, {"Transform", kFormulaLabel}));
                FormulaDialog* dialog = image_test::FindFormulaDialog(s, source);
                ASSERT_NE(dialog, nullptr);
                image_test::EnterFormula(s, dialog, chain.labels[i].c_str());
            } else {
                title = step == 1 ? std::string(entry->domainTitle)
                                  : std::to_string(step) + entry->imageTitle;
                ASSERT_TRUE(image_test::ChooseMenu(s, source, {"Transform", chain.labels[i]}))
                    << chain.labels[i];
            }
            s.Idle();
            BWindow* window = s.driver.FindWindow(title.c_str());
            ASSERT_NE(window, nullptr) << title;
            DesktopStep desktop;
            desktop.figures = ReadRecord(window);
            desktop.figures.step = step;
            desktop.figures.code = entry != nullptr ? entry->code : 0;
            desktop.figures.title = title;
            EXPECT_TRUE(desktop.figures.ReadLog(s.LogText().substr(logStart))) << title;
            desktop.figures.passes = desktop.figures.logNC;
            EXPECT_TRUE(s.driver.ReadFrame(window, &desktop.frame));
            steps.push_back(desktop);
            windows.push_back(window);
            source = window;
        }
        // The user closes the image windows, the newest first, before the program ends.
        for (size_t i = windows.size(); i > 0; i--)
            image_test::CloseWindow(s, windows[i - 1]);
    });
    return steps;
}

// The pixels of a PNG that differ from the view part of a window's frame, which starts 20
// pixels down, below the menu bar.
int DifferingPixels(const std::string& path, const DisplayFrame& frame)
{
    cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(png) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(png);
        return -1;
    }
    int width = cairo_image_surface_get_width(png);
    int height = cairo_image_surface_get_height(png);
    if (width != frame.width || height + 20 != frame.height) {
        cairo_surface_destroy(png);
        return -2;
    }
    cairo_surface_flush(png);
    const unsigned char* data = cairo_image_surface_get_data(png);
    int stride = cairo_image_surface_get_stride(png);
    int differing = 0;
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            uint32_t argb = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
            rgb_color colour =
                make_color((argb >> 16) & 0xff, (argb >> 8) & 0xff, argb & 0xff, argb >> 24);
            if (colour != frame.PixelAt(x, y + 20))
                differing++;
        }
    }
    cairo_surface_destroy(png);
    return differing;
}

void ExpectSameFiguresAndPictures(const Chain& chain)
{
    std::vector<DesktopStep> desktop = RunOnTheDesktop(chain);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_EQ(desktop.size(), chain.labels.size());

    ScratchDir dir;
    std::vector<std::string> arguments = chain.domainOption;
    arguments.insert(arguments.end(), chain.labels.begin(), chain.labels.end());
    for (const char* more : {"--points", "--step", "all", "-o", "step.png"})
        arguments.push_back(more);
    if (chain.lines) {
        arguments.push_back("--lines");
        arguments.push_back(std::to_string(DomainLines::kStart));
    }
    if (chain.dressed) {
        for (const char* more : {"--axes", "--palette", "print"})
            arguments.push_back(more);
    }
    ProgramResult result = RunRender(arguments, dir.Path(""));
    ASSERT_EQ(result.status, 0) << result.err;

    std::vector<StepFigures> figures;
    for (const DesktopStep& step : desktop)
        figures.push_back(step.figures);
    EXPECT_EQ(result.out, FiguresJson::Write(figures, true)) << chain.labels[0];

    for (size_t i = 0; i < desktop.size(); i++) {
        std::string path = dir.Path("step-" + std::to_string(i + 1) + ".png");
        EXPECT_EQ(DifferingPixels(path, desktop[i].frame), 0) << chain.labels[i];
    }
}

} // namespace

// Every map of the catalogue, once as the image of the domain and once as the image of an
// image: the renderer's figures and pictures are the windows' to the pixel.
TEST(RenderMatchesDesktopTest, EveryMapDrawsAsInItsWindow)
{
    const auto order = TransformCatalogue::MenuOrder();
    for (size_t i = 0; i < order.size(); i++) {
        const TransformEntry* first = TransformCatalogue::Find(order[i]);
        const TransformEntry* second = TransformCatalogue::Find(order[(i + 1) % order.size()]);
        // Around 0, where the roots and the logarithm wind and the poles of the reciprocals
        // lie, and the first domain of the program, away from it, by turns.
        const Chain chain = i % 2 == 0
                                ? Chain{"Use Circle Shape",
                                        {"--circle", "0.3,0.2,1.2"},
                                        {first->domainLabel, second->imageLabel},
                                        true}
                                : Chain{nullptr, {}, {first->domainLabel, second->imageLabel}};
        ExpectSameFiguresAndPictures(chain);
    }
}

TEST(RenderMatchesDesktopTest, AChainGivesTheWindowsFiguresAndPictures)
{
    const Chain chains[] = {
        // The first domain of the program, away from 0: the square root with its second
        // copy, its logarithm (twelve copies each), and an arc sine with its switch point.
        {nullptr, {}, {"z --> sqrt(z)", "w --> log(w)", "w --> arc sin(w)"}},
        // The same square made a circle: the arc tangent starts at its right point; the
        // Joukowski map follows.
        {"Use Circle Shape", {"--circle", "4,4,1.6"}, {"z --> arc tan(z)", "w --> w+c/w"}},
    };
    for (const Chain& chain : chains)
        ExpectSameFiguresAndPictures(chain);
}

// The coordinate lines, in the windows and in the renderer: the log of a circle around 0, whose
// lines break at the cut, mapped again by the square root, whose image maps them again.
TEST(RenderMatchesDesktopTest, TheGridLinesDrawAsInTheWindows)
{
    ExpectSameFiguresAndPictures(Chain{"Use Circle Shape",
                                       {"--circle", "0.3,0.2,1.2"},
                                       {"z --> log(z)", "w --> sqrt(w)"},
                                       true,
                                       true});
    ExpectSameFiguresAndPictures(Chain{nullptr, {}, {"z --> exp(z)", "w --> c/w"}, false, true});
}

// Formulas, typed into the dialog and given to the renderer: the same figures and pictures,
// the sheets included.
TEST(RenderMatchesDesktopTest, FormulasDrawAsInTheirWindows)
{
    const Chain chains[] = {
        {nullptr, {}, {"sqrt(z) cbrt(z)", "w --> w^2", "sin(w)^2 + c/w"}},
        {"Use Circle Shape", {"--circle", "0.3,0.2,1.2"}, {"log z", "sqrt(w)"}, true},
    };
    for (const Chain& chain : chains)
        ExpectSameFiguresAndPictures(chain);
}

// Axes, tick numbers, titles and the print palette, chosen in the windows and asked of the
// renderer: the same painter draws the same figure, text and all.
TEST(RenderMatchesDesktopTest, AxesAndThePrintPaletteDrawAsInTheWindows)
{
    ExpectSameFiguresAndPictures(
        Chain{nullptr, {}, {"z --> log(z)", "w --> w^2"}, false, true, true});
}
