// A Transform chosen from the domain window's menu on the headless display, from the click on
// "z --> z^2" to the new image window's first presented frame that shows its view drawn: the
// path bench/desktop-timing.py times on a real desktop, without the X server, the window
// manager and SDL, so that the two figures can be set side by side. Only that span is timed
// (manual time); opening the menu before and closing the image window after are not.
//
// The frame is looked for every 2 ms, as HeadlessDriver::WaitFor does, so each iteration is
// late by up to that much.

#include "HeadlessBenchmarks.h"
#include "app/VordaneApplication.h"
#include "kit/interface/MenuWindow.h"
#include "kit/interface/Window.h"
#include "kit/testing/HeadlessDriver.h"
#include "kit/testing/WidgetDriver.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

namespace {

constexpr const char* kDomainTitle = "Vordane, Z-plane";
constexpr const char* kImageTitle = "1: W = Z^2";

bool Near(rgb_color a, rgb_color b)
{
    return std::abs(a.red - b.red) <= 2 && std::abs(a.green - b.green) <= 2 &&
           std::abs(a.blue - b.blue) <= 2;
}

// The image of the start-up square lies outside the first image view, which then shows its
// background and the grid's axes: points in window coordinates, below the 20-pixel menu bar,
// clear of the grid's circles and slanted lines.
bool ShowsDrawnView(const HeadlessDriver& driver, BWindow* window)
{
    const rgb_color background = make_color(222, 222, 200);
    const rgb_color axis = make_color(0, 0, 255);
    return Near(driver.Pixel(window, BPoint(40, 443)), background) &&
           Near(driver.Pixel(window, BPoint(420, 62)), background) &&
           Near(driver.Pixel(window, BPoint(10, 245)), axis) &&
           Near(driver.Pixel(window, BPoint(225, 460)), axis);
}

void TransformToDrawnWindow(benchmark::State& state)
{
    HeadlessDriver driver;
    WidgetDriver widgets(driver);
    BWindow* domain = driver.FindWindow(kDomainTitle);
    if (domain == nullptr || !driver.WaitUntilIdle()) {
        state.SkipWithError("the domain window did not come up");
        return;
    }
    for (auto _ : state) {
        BPoint where;
        MenuWindow* menu = nullptr;
        if (widgets.OpenMenu(domain, "Transform"))
            menu = widgets.OpenMenuWindow(domain);
        if (menu == nullptr || !widgets.MenuItemPoint(menu, "z --> z^2", &where)) {
            state.SkipWithError("the Transform menu did not open");
            return;
        }
        const auto start = std::chrono::steady_clock::now();
        driver.Click(menu, where);
        BWindow* image = nullptr;
        const bool drawn = driver.WaitFor([&] {
            image = driver.FindWindow(kImageTitle, 0);
            return image != nullptr && ShowsDrawnView(driver, image);
        });
        const auto end = std::chrono::steady_clock::now();
        if (!drawn) {
            state.SkipWithError("no drawn image window");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        driver.Close(image);
        if (!widgets.WaitUntilGone(kImageTitle) || !driver.WaitUntilIdle()) {
            state.SkipWithError("the image window did not close");
            return;
        }
    }
}

// One choice an iteration, repeated, so that the median and the least of the choices are
// reported beside the mean.
BENCHMARK(TransformToDrawnWindow)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(10)
    ->ComputeStatistics("min",
                        [](const std::vector<double>& times) {
                            return *std::min_element(times.begin(), times.end());
                        })
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunHeadlessBenchmarks(argc, argv, [] { return new VordaneApplication(); });
}
