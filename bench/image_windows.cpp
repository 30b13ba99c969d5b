// Image windows and memory, on the headless display, driven as a user drives them. Two parts:
//
//   cost:  w --> sqrt(w) chosen again and again from the newest image window, twelve steps;
//          after each, the growth of the resident memory against the bytes of the records'
//          points (an image window may cost at most 3 MB beyond them);
//   soak:  200 image windows, opened by chained Transform choices (four chains of fifty, each
//          from the domain window on) and closed again, newest first, while a constant is
//          edited in the constants window between the steps: afterwards the resident memory
//          must be within 10 % of where it stood after a first warm-up chain, and the process
//          must hold no more threads or descriptors than it did then.
//
// Prints its figures and exits with status 1 when a budget is not met. It measures; no test
// runs it.
//
//   bench_image_windows [--windows N]

#include "app/VordaneApplication.h"
#include "constants/DataWindow.h"
#include "image/VordaneView.h"
#include "image/VordaneWindow.h"
#include "kit/interface/InterfaceDefs.h"
#include "kit/testing/HeadlessDriver.h"
#include "kit/testing/WidgetDriver.h"

#include "kit/app/Application.h"
#include "kit/interface/Window.h"

#include <dirent.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char* const kDomainTitle = "Vordane, Z-plane";
const int kChainLength = 50;
const int kCostSteps = 12;
const double kWindowBudget = 3.0 * 1024 * 1024;

double ResidentBytes()
{
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

int CountEntries(const char* folder)
{
    int count = 0;
    if (DIR* dir = opendir(folder)) {
        while (dirent* entry = readdir(dir))
            count += entry->d_name[0] != '.';
        closedir(dir);
    }
    return count;
}

double Megabytes(double bytes)
{
    return bytes / (1024.0 * 1024.0);
}

class Session {
public:
    explicit Session(VordaneApplication* app) : fApp(app) {}

    bool Idle() { return fDriver.WaitUntilIdle(30000000); }

    // Chooses an item of a window's Transform menu and gives the window it opened.
    BWindow* Transform(BWindow* from, const char* label)
    {
        const int32 before = be_app->CountWindows();
        fDriver.Activate(from);
        if (!Idle() || !fWidgets.ChooseMenuItem(from, {"Transform", label}) || !Idle())
            return nullptr;
        BWindow* made = nullptr;
        fDriver.WaitFor([&] {
            for (int32 i = be_app->CountWindows() - 1; i >= 0 && be_app->CountWindows() > before;
                 i--) {
                if (auto* image = dynamic_cast<VordaneWindow*>(be_app->WindowAt(i))) {
                    if (std::find(fOpen.begin(), fOpen.end(), image) == fOpen.end()) {
                        made = image;
                        return true;
                    }
                }
            }
            return false;
        });
        if (made != nullptr)
            fOpen.push_back(made);
        return made;
    }

    // Closes the image windows this session opened, newest first.
    bool CloseAll()
    {
        while (!fOpen.empty()) {
            BWindow* window = fOpen.back();
            fOpen.pop_back();
            fDriver.Close(window);
            if (!fDriver.WaitFor([&] { return !Listed(window); }, 30000000))
                return false;
        }
        return Idle();
    }

    // Replaces the real part of a with `text` and presses Enter, as a user types it.
    void EditConstant(const char* text)
    {
        BWindow* data = fApp->dataWindow;
        BPoint centre;
        if (!data->Lock())
            return;
        if (BView* field = data->FindView("areal")) {
            BRect frame = field->ConvertToWindow(field->Bounds());
            centre = BPoint((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
        }
        data->Unlock();
        fDriver.Click(data, centre);
        Idle();
        fDriver.PressKey('a', B_COMMAND_KEY);
        fDriver.PressKey(B_BACKSPACE);
        fDriver.Type(text);
        fDriver.PressKey(B_ENTER);
        Idle();
    }

    // The bytes the records of the open image windows hold for their points: outline points,
    // the outline polygon's vertices, corner points and their sample indices.
    double RecordBytes()
    {
        double bytes = 0;
        for (BWindow* window : fOpen) {
            auto* image = static_cast<VordaneWindow*>(window);
            if (!image->Lock())
                continue;
            const VordaneView* view = image->view;
            bytes += static_cast<double>(view->Image().OutlineCapacity()) * sizeof(BPoint) * 2 +
                     static_cast<double>(view->Image().CornerCapacity()) * (sizeof(BPoint) + 4);
            image->Unlock();
        }
        return bytes;
    }

    BWindow* Domain() { return fDriver.FindWindow(kDomainTitle); }

private:
    static bool Listed(BWindow* window)
    {
        for (int32 i = 0; i < be_app->CountWindows(); i++) {
            if (be_app->WindowAt(i) == window)
                return true;
        }
        return false;
    }

    VordaneApplication* fApp;
    HeadlessDriver fDriver;
    WidgetDriver fWidgets{fDriver};
    std::vector<BWindow*> fOpen;
};

// The chained choices of a soak chain: one map from the domain window, then maps of the
// image, a mix that keeps the records small.
const char* const kChain[] = {"w --> sqrt(w)", "w --> w^2", "w --> exp(w)", "w --> log(w)",
                              "w --> c/w",     "w --> w+c", "w --> cw"};

bool Chain(Session& s, int windows)
{
    BWindow* source = s.Transform(s.Domain(), "z --> sqrt(z)");
    for (int i = 1; i < windows && source != nullptr; i++)
        source = s.Transform(source, kChain[i % (sizeof kChain / sizeof kChain[0])]);
    return source != nullptr;
}

int Run(VordaneApplication* app, int soakWindows)
{
    Session s(app);
    if (s.Domain() == nullptr || !s.Idle()) {
        std::printf("the domain window did not come up\n");
        return 1;
    }
    int status = 0;

    // The cost of an image window.
    const double start = ResidentBytes();
    BWindow* source = s.Transform(s.Domain(), "z --> sqrt(z)");
    double worst = 0;
    for (int step = 1; step <= kCostSteps && source != nullptr; step++) {
        if (step > 1)
            source = s.Transform(source, "w --> sqrt(w)");
        if (source == nullptr)
            break;
        const double grown = ResidentBytes() - start;
        const double records = s.RecordBytes();
        const double perWindow = (grown - records) / step;
        worst = std::max(worst, perWindow);
        std::printf("cost: %2d image windows: resident +%7.1f MB, records' points %7.1f MB, "
                    "%5.2f MB a window beyond them\n",
                    step, Megabytes(grown), Megabytes(records), Megabytes(perWindow));
    }
    if (source == nullptr) {
        std::printf("cost: a Transform opened no window\n");
        return 1;
    }
    if (worst > kWindowBudget) {
        std::printf("cost: FAIL: %.2f MB a window beyond its record's points, budget 3 MB\n",
                    Megabytes(worst));
        status = 1;
    }
    if (!s.CloseAll())
        return 1;

    // The soak, after one warm-up chain that starts what the process keeps.
    if (!Chain(s, kChainLength) || !s.CloseAll())
        return 1;
    malloc_trim(0);
    const double before = ResidentBytes();
    const int threadsBefore = CountEntries("/proc/self/task");
    const int descriptorsBefore = CountEntries("/proc/self/fd");
    int opened = 0;
    for (int chain = 0; opened < soakWindows; chain++) {
        const int length = std::min(kChainLength, soakWindows - opened);
        char text[32];
        std::snprintf(text, sizeof text, "%d.5", chain % 7 + 1);
        s.EditConstant(text);
        if (!Chain(s, length)) {
            std::printf("soak: a Transform opened no window in chain %d\n", chain + 1);
            return 1;
        }
        opened += length;
        s.EditConstant("1");
        if (!s.CloseAll())
            return 1;
    }
    malloc_trim(0);
    const double after = ResidentBytes();
    const int threadsAfter = CountEntries("/proc/self/task");
    const int descriptorsAfter = CountEntries("/proc/self/fd");
    const double change = (after - before) / before;
    std::printf("soak: %d image windows opened and closed: resident %.1f MB -> %.1f MB "
                "(%+.1f %%), threads %d -> %d, descriptors %d -> %d\n",
                opened, Megabytes(before), Megabytes(after), change * 100, threadsBefore,
                threadsAfter, descriptorsBefore, descriptorsAfter);
    if (change > 0.10 || threadsAfter > threadsBefore || descriptorsAfter > descriptorsBefore) {
        std::printf("soak: FAIL: memory must come back within 10 %%, and no thread or "
                    "descriptor may stay behind\n");
        status = 1;
    }
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    int windows = 200;
    for (int i = 1; i + 1 < argc; i++) {
        if (std::strcmp(argv[i], "--windows") == 0)
            windows = std::max(1, std::atoi(argv[i + 1]));
    }
    HeadlessDriver::UseHeadless();
    auto* application = new VordaneApplication();
    int status = 1;
    HeadlessDriver::RunApplication(application, [&] { status = Run(application, windows); });
    delete application;
    return status;
}
