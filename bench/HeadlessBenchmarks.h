#pragma once

// The main of a benchmark program whose benchmarks use windows: they run in a thread of their
// own on the headless display while the application's loop runs in the main thread, as the
// kit requires, and the application is asked to quit when they are done.

#include "kit/app/Application.h"
#include "kit/testing/HeadlessDriver.h"

#include <benchmark/benchmark.h>

#include <functional>

inline int RunHeadlessBenchmarks(int argc, char** argv,
                                 const std::function<BApplication*()>& makeApplication)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    HeadlessDriver::UseHeadless();
    BApplication* application = makeApplication();
    HeadlessDriver::RunApplication(application, [] { benchmark::RunSpecifiedBenchmarks(); });
    delete application;
    benchmark::Shutdown();
    return 0;
}
