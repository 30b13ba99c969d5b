// Chains whose images the tables of conformal maps fix, as a user types them for vordane-render:
// the room of an image mapped again, the cut excursions of a source, poles far from 0, and
// domains that pass a branch point within the margin around their edge.

#include "render/RenderOptions.h"
#include "render/RenderSession.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Whether a stored point is a cut excursion, far out at +-1000.
bool IsExcursion(PlanePoint p)
{
    return std::fabs(p.x) == 1000 || std::fabs(p.y) == 1000;
}

std::string Shown(const std::vector<std::string>& arguments)
{
    std::string text;
    for (const std::string& argument : arguments)
        text += " " + argument;
    return text;
}

} // namespace

TEST(ConformalImages, ChainsDrawTheImagesTheMapsMake)
{
    constexpr int kAny = -1;
    const struct {
        std::vector<std::string> chain;
        int passes;
        int copies;
        bool outside;
        bool partial;
        // The excursion points of the last image, or kAny.
        int excursions;
        // The last image's outline ends where it began.
        bool closes;
        // No sample of the last image lies within 1e-3 of 0.
        bool awayFromZero;
    } cases[] = {
        // z^2 winds twice around 0: its logarithm crosses the cut twice, and the record
        // grows for both excursions.
        {{"--rect", "-1,-1,2,1", "square", "log"}, 1, 12, false, false, 4, true, false},
        // exp of the logarithm's excursions would be spikes to 0; they are left out, as by
        // every map that brings them in.
        {{"--circle", "0.5,0,2", "log", "w --> exp(w)"}, 1, 12, false, false, 0, true, true},
        {{"--circle", "0.5,0,2", "log", "log"}, 1, 144, false, false, kAny, true, false},
        {{"--circle", "0.5,0,2", "log", "c-over-z"}, 1, 12, false, false, 0, true, false},
        // A map that keeps them far out carries them: the half-strip stays a half-strip.
        {{"--circle", "0.5,0,2", "log", "conjugate"}, 1, 12, false, false, 2, true, false},
        // The poles 21 pi / 2 = 32.99, -21 pi / 2, and i 21 pi / 2 for tanh; in domains and
        // in outlines.
        {{"--rect", "32.5,-1,33.5,1", "tan"}, 1, 1, true, false, 0, false, false},
        {{"--rect", "-33.5,-1,-32.5,1", "tan"}, 1, 1, true, false, 0, false, false},
        {{"--circle", "33,0,0.5", "tan"}, 1, 1, true, false, 0, false, false},
        {{"--rect", "32.5,-1,33.5,1", "conjugate", "tan"}, 1, 1, true, false, 0, false, false},
        {{"--rect", "33,-1,34,1", "tan"}, 1, 1, false, false, 0, true, false},
        {{"--rect", "33,-1,34,1", "conjugate", "tan"}, 1, 1, false, false, 0, true, false},
        {{"--rect", "-1,32.5,1,33.5", "tanh"}, 1, 1, true, false, 0, false, false},
        {{"--rect", "-1,32.5,1,33.5", "conjugate", "tanh"}, 1, 1, true, false, 0, false, false},
        {{"--rect", "1000,-1,1003,1", "tan"}, 1, 1, true, false, 0, false, false},
        // A circle that misses 0 by less than the margin: both roots, and no excursion.
        {{"--circle", "1,0,0.999995", "sqrt"}, 1, 2, false, false, 0, true, false},
        {{"--circle", "1,0,0.9995", "cbrt"}, 1, 3, false, false, 0, true, false},
        {{"--circle", "1,0,0.9995", "log"}, 1, 12, false, false, 0, true, false},
        // A half-plane's root touches 0 on its edge without winding around it.
        {{"--rect", "-1,0,1,1", "sqrt"}, 1, 2, false, false, 0, true, false},
        // Where the walk passes around a branch point on the edge, the margin still holds it.
        {{"--circle", "1,0,1", "sqrt"}, 2, 1, false, false, 0, true, false},
        {{"--rect", "0,-1,1,1", "log"}, 1, 12, false, false, 2, true, false},
        // An outline that winds twice around 0 the other way: its root closes in one pass.
        {{"--rect", "-1,-1,2,1", "square", "conjugate", "sqrt"},
         1,
         2,
         false,
         false,
         0,
         true,
         false},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = c.chain;
        arguments.push_back("--points");
        RenderOptions options;
        std::string error;
        ASSERT_EQ(RenderOptions::Parse(arguments, &options, &error), RenderOptions::kRun) << error;
        RenderSession session(options);
        ASSERT_EQ(session.Run(), RenderSession::kDone) << session.Error();
        ASSERT_EQ(session.Steps().size(), options.maps.size());
        const StepFigures& last = session.Steps().back();
        const std::string shown = Shown(c.chain);
        EXPECT_EQ(last.passes, c.passes) << shown;
        EXPECT_EQ(last.copies, c.copies) << shown;
        EXPECT_EQ(last.imageOutside, c.outside) << shown;
        EXPECT_EQ(last.partial, c.partial) << shown;

        const std::vector<PlanePoint>& outline = last.outline;
        ASSERT_EQ(static_cast<int32>(outline.size()), last.outlineCount) << shown;
        int excursions = 0;
        bool nearZero = false;
        for (const PlanePoint& p : outline) {
            excursions += IsExcursion(p) ? 1 : 0;
            nearZero = nearZero || std::hypot(p.x, p.y) < 1e-3;
        }
        if (c.excursions != kAny) {
            EXPECT_EQ(excursions, c.excursions) << shown;
        }
        if (c.awayFromZero) {
            EXPECT_FALSE(nearZero) << shown;
        }
        if (c.closes) {
            const PlanePoint gap = outline.back() - outline.front();
            EXPECT_LT(std::hypot(gap.x, gap.y), 0.1) << shown;
        }
    }
}
