// Long chains of maps end: they run to their last step, or stop at the step whose image can no
// longer be traced, say so in one line and write that step's picture.

#include "RenderProgram.h"
#include "render/RenderOptions.h"
#include "render/RenderSession.h"

#include "../support/ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Chain(std::vector<std::string> arguments, const char* map, int count)
{
    for (int i = 0; i < count; i++)
        arguments.push_back(map);
    return arguments;
}

int StepsInFigures(const std::string& json)
{
    const std::regex step("\"step\": ");
    return static_cast<int>(std::distance(std::sregex_iterator(json.begin(), json.end(), step),
                                          std::sregex_iterator()));
}

} // namespace

TEST(LongChains, EndAtTheirLastStepOrWhereTheImageCanNoLongerBeTraced)
{
    // The root of a square around 0 doubles its points at every step; the thirteenth would
    // need more than 2^20.
    const std::vector<std::string> roots = Chain({"--rect", "-1,-1,1,1"}, "sqrt", 1000);
    const std::string stop = "vordane-render: step 13 (w --> sqrt(w)): Max # pts exceeded; the "
                             "image is traced only in part, and the chain stops at this step";
    const struct {
        std::vector<std::string> arguments;
        std::vector<std::string> extra;
        int steps;
        std::vector<std::string> errorLines;
        std::vector<std::string> files;
    } cases[] = {
        {roots, {"-o", "out.png"}, 13, {stop}, {"out.png"}},
        // A later step asked for gets the picture of the step the chain stopped at.
        {roots, {"--step", "20", "-o", "out.png"}, 13, {stop}, {"out.png"}},
        {roots, {"--step", "5", "-o", "out.png"}, 13, {stop}, {"out.png"}},
        // Every step up to the stop, and none beyond.
        {Chain({"--rect", "-1,-1,1,1"}, "sqrt", 15),
         {"--step", "all", "-o", "s.png"},
         13,
         {stop},
         {"s-1.png", "s-2.png", "s-3.png", "s-4.png", "s-5.png", "s-6.png", "s-7.png", "s-8.png",
          "s-9.png", "s-10.png", "s-11.png", "s-12.png", "s-13.png"}},
        // At its last step an image out of room ends the chain anyway.
        {Chain({"--rect", "-1,-1,1,1"}, "sqrt", 13),
         {"-o", "out.png"},
         13,
         {"vordane-render: step 13 (w --> sqrt(w)): Max # pts exceeded; the image is traced "
          "only in part"},
         {"out.png"}},
        // A chain that stays traceable runs through.
        {Chain({}, "conjugate", 1000), {"-o", "out.png"}, 1000, {}, {"out.png"}},
    };
    for (const auto& c : cases) {
        ScratchDir folder;
        std::vector<std::string> arguments = c.arguments;
        arguments.insert(arguments.end(), c.extra.begin(), c.extra.end());
        arguments.push_back("--json");
        const ProgramResult result = RunRender(arguments, folder.Path(""));
        std::string shown =
            std::to_string(c.arguments.size()) + " arguments, the last " + c.arguments.back() + ",";
        for (const std::string& argument : c.extra)
            shown += " " + argument;
        EXPECT_EQ(result.status, 0) << shown << "\n" << result.err;
        EXPECT_EQ(result.ErrorLines(), c.errorLines) << shown;
        EXPECT_EQ(StepsInFigures(result.out), c.steps) << shown;
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path("")))
            files.push_back(entry.path().filename().string());
        std::sort(files.begin(), files.end());
        std::vector<std::string> expected = c.files;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(files, expected) << shown;
        for (const std::string& file : files) {
            uint32_t width = 0;
            uint32_t height = 0;
            PngSize(ReadWholeFile(folder.Path(file)), &width, &height);
            EXPECT_EQ(width, 451u) << shown << " " << file;
        }
    }
}

TEST(LongChains, StopOnceTheirImagesHoldTheRunsPoints)
{
    // With room for 20000 points in all, a chain of images of the first domain's outline
    // stops at the step that reaches it.
    RenderOptions options;
    std::string error;
    ASSERT_EQ(RenderOptions::Parse(Chain({"--json"}, "conjugate", 100), &options, &error),
              RenderOptions::kRun);
    RenderSession session(options, 20000);
    ASSERT_EQ(session.Run(), RenderSession::kDone) << session.Error();
    const int32 points = session.Steps().front().outlineCount;
    const int32 stop = (20000 + points - 1) / points;
    ASSERT_EQ(static_cast<int32>(session.Steps().size()), stop);
    EXPECT_FALSE(session.Steps().back().partial);
    ASSERT_EQ(session.Notes().size(), 1u);
    EXPECT_EQ(session.Notes()[0], "step " + std::to_string(stop) +
                                      " (w --> w*): the chain's images hold " +
                                      std::to_string(stop * points) +
                                      " points, as many as one run traces; the chain stops at "
                                      "this step");

    // A chain that ends before it reaches the points says nothing.
    RenderOptions shorter;
    ASSERT_EQ(RenderOptions::Parse(Chain({"--json"}, "conjugate", stop - 1), &shorter, &error),
              RenderOptions::kRun);
    RenderSession whole(shorter, 20000);
    ASSERT_EQ(whole.Run(), RenderSession::kDone);
    EXPECT_EQ(static_cast<int32>(whole.Steps().size()), stop - 1);
    EXPECT_TRUE(whole.Notes().empty());
}
