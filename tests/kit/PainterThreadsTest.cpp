/*
 * Draws the same busy scene on eight canvases from eight threads at once and compares the pixels
 * with references drawn one after another on a single thread. The scene depends only on its
 * variant number, so equal numbers must give equal pictures, and a difference points to state that
 * painters, fonts or layouts share between threads. The references are finished before the first
 * thread starts, and the canvases are read only after the threads are joined.
 */
#include "PainterCanvas.h"

#include "kit/interface/Font.h"
#include "kit/interface/Painter.h"
#include "kit/interface/TextLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <thread>
#include <vector>

using namespace painter_test;

namespace {

// One window's worth of drawing: shapes, a string, a wrapped text block, measuring.
void DrawScene(Canvas& canvas, int variant)
{
    Painter painter(canvas.Surface());
    // The fill covers the whole canvas, so a repeated call starts afresh and the twelfth round
    // ends with the same picture as a single drawing.
    painter.FillRect(BRect(0, 0, canvas.Width() - 1, canvas.Height() - 1),
                     make_color(222, 222, 200));
    std::vector<BPoint> outline;
    for (int i = 0; i < 300; i++) {
        double t = 2 * M_PI * i / 300;
        // The radius stays between 28 and 52 around (80, 60), so the outline fits the canvas; the
        // variant shifts its five lobes.
        double r = 40 + 12 * std::sin(5 * t + variant);
        outline.push_back(BPoint(static_cast<float>(80 + r * std::cos(t)),
                                 static_cast<float>(60 + r * std::sin(t))));
    }
    painter.FillPolygon(outline.data(), static_cast<int32_t>(outline.size()),
                        make_color(220, 220, 0));
    painter.StrokePolygon(outline.data(), static_cast<int32_t>(outline.size()), true, kBlack);
    for (int r = 10; r < 120; r += 20)
        painter.StrokeEllipse(BRect(80 - r, 60 - r, 80 + r, 60 + r), make_color(0, 200, 255));
    painter.StrokeLine(BPoint(0, 60), BPoint(199, 60), kBlue);

    // More faces than cairo keeps open at once, so that they are evicted and opened again
    // while other threads draw.
    static const struct {
        const char* family;
        uint16 face;
    } kFaces[] = {
        {"DejaVu Sans", B_REGULAR_FACE},
        {"DejaVu Sans", B_BOLD_FACE},
        {"DejaVu Sans", B_ITALIC_FACE},
        {"DejaVu Sans", B_BOLD_FACE | B_ITALIC_FACE},
        {"DejaVu Sans", B_CONDENSED_FACE},
        {"DejaVu Sans", B_CONDENSED_FACE | B_BOLD_FACE},
        {"DejaVu Sans", B_CONDENSED_FACE | B_ITALIC_FACE},
        {"DejaVu Sans Mono", B_REGULAR_FACE},
        {"DejaVu Sans Mono", B_BOLD_FACE},
        {"DejaVu Sans Mono", B_ITALIC_FACE},
        {"DejaVu Serif", B_REGULAR_FACE},
        {"DejaVu Serif", B_BOLD_FACE},
        {"DejaVu Serif", B_ITALIC_FACE},
    };
    BFont font;
    int y = 12;
    for (size_t i = 0; i < std::size(kFaces); i++) {
        // The family comes from row i but the face from a row shifted by the variant, so threads
        // at the same step tend to ask for different fonts: with variant 1, row 6 is DejaVu Sans
        // in row 7's regular face.
        font.SetFamilyAndFace(kFaces[i].family,
                              kFaces[(i + static_cast<size_t>(variant)) % std::size(kFaces)].face);
        font.SetSize(static_cast<float>(8 + (variant + static_cast<int>(i)) % 5));
        char label[32];
        // The measured width becomes part of the drawn text, so a wrong measurement shows up as
        // differing pixels.
        std::snprintf(label, sizeof(label), "w%d: %.0f", variant, font.StringWidth("w"));
        painter.DrawString(label, static_cast<int32_t>(std::strlen(label)), BPoint(5, y), font,
                           kBlack);
        y += 8;
    }
    font = BFont();
    if (variant % 2 == 1)
        font.SetFace(B_CONDENSED_FACE);
    TextLayout layout("The image of the domain under the logarithm, with its copies.", font, 90);
    font_height height;
    font.GetHeight(&height);
    layout.Draw(painter, BPoint(105, 20 + height.leading), kBlack, 4, 9);
}

} // namespace

TEST(PainterThreads, ManyWindowsDrawShapesAndTextAtOnce)
{
    constexpr int kThreads = 8;
    constexpr int kRounds = 12;
    std::vector<Canvas*> references;
    for (int i = 0; i < kThreads; i++) {
        references.push_back(new Canvas(200, 120));
        DrawScene(*references.back(), i);
    }

    std::vector<Canvas*> canvases;
    for (int i = 0; i < kThreads; i++)
        canvases.push_back(new Canvas(200, 120));
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; i++) {
        // The index is captured by value because the loop changes it while threads run. The vector
        // can be shared by reference because it no longer grows and each thread draws only on its
        // own canvas.
        threads.emplace_back([&canvases, i] {
            for (int round = 0; round < kRounds; round++)
                DrawScene(*canvases[static_cast<size_t>(i)], i);
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    // Every thread drew exactly what the same drawing gives on its own.
    for (int i = 0; i < kThreads; i++) {
        int differing = 0;
        for (int y = 0; y < 120; y++) {
            for (int x = 0; x < 200; x++)
                differing += canvases[static_cast<size_t>(i)]->At(x, y) !=
                             references[static_cast<size_t>(i)]->At(x, y);
        }
        EXPECT_EQ(differing, 0) << "window " << i;
        delete canvases[static_cast<size_t>(i)];
        delete references[static_cast<size_t>(i)];
    }
}
