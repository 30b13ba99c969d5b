// "Follow Domain" on the headless display: with the chain log -> sqrt -> exp of the start-up
// domain open and following, the time from a change of the domain (a "Translate Domain" item's
// message reaching the domain window, alternately +Pi/2 and -Pi/2) to the moment all three
// image windows have handed the display a frame of their new image. The budget: a median of
// at most 8 ms and a 99th percentile of at most 16 ms, one frame at 60 Hz.
//
// Each iteration's span is timed by hand (manual time) and kept, and the median and the 99th
// percentile are reported as the counters median_ms and p99_ms. A frame counts as drawn once
// it differs from the window's frame before the change; frames are looked at every 100 us,
// so a figure is late by up to that much. Between iterations every window is left idle.

#include "HeadlessBenchmarks.h"
#include "app/VordaneApplication.h"
#include "common/MessageCodes.h"
#include "kit/testing/HeadlessDriver.h"
#include "kit/testing/WidgetDriver.h"

#include "kit/app/OS.h"
#include "kit/display/Display.h"
#include "kit/interface/Window.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <vector>

namespace {

constexpr const char* kDomainTitle = "Vordane, Z-plane";

bool OpenChain(HeadlessDriver& driver, WidgetDriver& widgets, std::array<BWindow*, 3>* chain)
{
    BWindow* domain = driver.FindWindow(kDomainTitle);
    if (domain == nullptr || !driver.WaitUntilIdle())
        return false;
    const char* const labels[] = {"z --> log(z)", "w --> sqrt(w)", "w --> exp(w)"};
    const char* const titles[] = {"1: W = log(Z)", "2: W-->sqrt(W)", "3: W-->exp(W)"};
    BWindow* source = domain;
    for (int i = 0; i < 3; i++) {
        driver.Activate(source);
        if (!driver.WaitUntilIdle() || !widgets.ChooseMenuItem(source, {"Transform", labels[i]}))
            return false;
        source = driver.FindWindow(titles[i]);
        if (source == nullptr)
            return false;
        (*chain)[i] = source;
    }
    driver.Activate(domain);
    return driver.WaitUntilIdle() && widgets.ChooseMenuItem(domain, {"Misc", "Follow Domain"}) &&
           driver.WaitUntilIdle();
}

double Percentile(std::vector<double> times, double fraction)
{
    std::sort(times.begin(), times.end());
    const size_t at = static_cast<size_t>(fraction * static_cast<double>(times.size() - 1) + 0.5);
    return times[std::min(at, times.size() - 1)];
}

void DomainChangeToChainDrawn(benchmark::State& state)
{
    HeadlessDriver driver;
    WidgetDriver widgets(driver);
    std::array<BWindow*, 3> chain{};
    if (!OpenChain(driver, widgets, &chain)) {
        state.SkipWithError("the chain of image windows did not open");
        return;
    }
    BWindow* domain = driver.FindWindow(kDomainTitle, 0);

    std::vector<double> times;
    bool forth = true;
    for (auto _ : state) {
        std::array<DisplayFrame, 3> before;
        for (int i = 0; i < 3; i++)
            driver.ReadFrame(chain[i], &before[i]);
        std::array<bool, 3> drawn{};
        int left = 3;

        const auto start = std::chrono::steady_clock::now();
        domain->PostMessage(forth ? kTranslateRealHalfPi : kTranslateRealMinusHalfPi);
        const auto deadline = start + std::chrono::seconds(2);
        while (left > 0 && std::chrono::steady_clock::now() < deadline) {
            for (int i = 0; i < 3; i++) {
                DisplayFrame now;
                if (!drawn[i] && driver.ReadFrame(chain[i], &now) &&
                    now.pixels != before[i].pixels) {
                    drawn[i] = true;
                    left--;
                }
            }
            if (left > 0)
                snooze(100);
        }
        const auto end = std::chrono::steady_clock::now();
        if (left > 0) {
            state.SkipWithError("an image window never drew the new domain");
            return;
        }
        const double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        times.push_back(seconds * 1e3);
        forth = !forth;
        if (!driver.WaitUntilIdle()) {
            state.SkipWithError("the windows did not settle");
            return;
        }
    }
    state.counters["median_ms"] = Percentile(times, 0.5);
    state.counters["p99_ms"] = Percentile(times, 0.99);
}

BENCHMARK(DomainChangeToChainDrawn)
    ->UseManualTime()
    ->Iterations(400)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunHeadlessBenchmarks(argc, argv, [] { return new VordaneApplication(); });
}
