#include "RenderSession.h"

#include "DataWindow.h"
#include "DebugWindow.h"
#include "MathView.h"
#include "MathWindow.h"
#include "TransformCatalogue.h"
#include "VordaneApplication.h"
#include "VordaneView.h"
#include "VordaneWindow.h"

#include "Alert.h"
#include "Application.h"
#include "Button.h"
#include "Errors.h"
#include "Message.h"
#include "OS.h"
#include "TextView.h"
#include "ViewPictureWriter.h"
#include "Window.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr const char* kDomainTitle = "Vordane, Z-plane";
constexpr const char* kSampleLimitTitle = "max pts";
// How long one wait for the program to settle lasts before the alerts are looked at again.
constexpr bigtime_t kSettleSlice = 250000;

const char* LabelOf(int32 code, bool ofDomain)
{
    const TransformEntry* entry = TransformCatalogue::Find(code);
    return ofDomain ? entry->domainLabel : entry->imageLabel;
}

std::string StepName(int32 step, int32 code)
{
    return "step " + std::to_string(step) + " (" + LabelOf(code, step == 1) + ")";
}

} // namespace

RenderSession::RenderSession(const RenderOptions& options)
    : fOptions(options), fApp(nullptr), fOutcome(kDone)
{
}

std::string RenderSession::StatusText(status_t status)
{
    switch (status) {
        case B_ENTRY_NOT_FOUND:
            return "no such folder";
        case B_PERMISSION_DENIED:
            return "permission denied";
        case B_IS_A_DIRECTORY:
            return "it is a folder";
        case B_NOT_A_DIRECTORY:
            return "a part of the path is not a folder";
        case B_READ_ONLY_DEVICE:
            return "the file system is read-only";
        case B_DEVICE_FULL:
            return "no space left on the device";
        case B_NAME_TOO_LONG:
            return "the name is too long";
        case B_NO_MEMORY:
            return "not enough memory for the picture";
        case B_NO_MORE_FDS:
            return "too many open files";
        case B_LINK_LIMIT:
            return "too many symbolic links";
        default:
            return "input/output error";
    }
}

RenderSession::Outcome RenderSession::Run()
{
    // The headless display even where a desktop is at hand: nothing may show, and the
    // pictures must not depend on the screen the program happens to meet.
    if (!HeadlessDriver::UseHeadless()) {
        Fail(kFailed, "the headless display is not available");
        return fOutcome;
    }
    fApp = new VordaneApplication();
    HeadlessDriver::RunApplication(fApp, [this] { Body(); });
    delete fApp;
    fApp = nullptr;
    if (fOutcome != kDone)
        RemoveWritten();
    return fOutcome;
}

bool RenderSession::Fail(Outcome outcome, const std::string& error)
{
    if (fOutcome == kDone) {
        fOutcome = outcome;
        fError = error;
    }
    return false;
}

void RenderSession::Body()
{
    Work();
    CloseImageWindows();
}

void RenderSession::Work()
{
    if (!Begin() || !SetDomain() || !SetConstants())
        return;
    for (size_t i = 0; i < fOptions.codes.size(); i++) {
        if (!MapStep(static_cast<int32>(i)))
            return;
    }
    for (int32 step : fOptions.StepsToDraw()) {
        if (!DrawStep(step))
            return;
    }
}

void RenderSession::CloseImageWindows()
{
    // As a user ends a session: the image windows first, the newest first, and then the
    // program. Each closing hands the activation to a window whose links are all alive.
    for (size_t i = fWindows.size(); i > 1; i--)
        fDriver.Close(fWindows[i - 1]);
    for (size_t i = fWindows.size(); i > 1; i--)
        WaitUntilGone(fWindows[i - 1]);
    // Erasing, not resize(1): resize keeps a growing path that GCC 12 at -O3 warns about.
    if (fWindows.size() > 1)
        fWindows.erase(fWindows.begin() + 1, fWindows.end());
}

bool RenderSession::Begin()
{
    BWindow* domainWindow = fDriver.FindWindow(kDomainTitle);
    if (domainWindow == nullptr || fApp->mathWindow == nullptr || fApp->dataWindow == nullptr ||
        fApp->debugWindow == nullptr)
        return Fail(kFailed, "the program's windows did not open");
    fWindows.push_back(domainWindow);
    std::vector<std::string> titles;
    std::vector<std::string> texts;
    return SettleAnsweringAlerts(&titles, &texts);
}

bool RenderSession::SetDomain()
{
    if (!fOptions.domainGiven)
        return true;
    BWindow* window = fWindows[0];
    if (!window->Lock())
        return Fail(kFailed, "the domain window went away");
    MathView* view = fApp->mathWindow->domainView;
    // The shape item's label follows the shape, as when the user changes it.
    if (view->isRectangle != fOptions.isRectangle)
        view->ChangeShape();
    double x = view->origin.x;
    double y = view->origin.y;
    double scale = view->pixelsPerUnit;
    BRect rect;
    if (fOptions.isRectangle) {
        rect.left = static_cast<float>(x + std::min(fOptions.re0, fOptions.re1) * scale);
        rect.right = static_cast<float>(x + std::max(fOptions.re0, fOptions.re1) * scale);
        rect.top = static_cast<float>(y - std::max(fOptions.im0, fOptions.im1) * scale);
        rect.bottom = static_cast<float>(y - std::min(fOptions.im0, fOptions.im1) * scale);
    } else {
        // A circle's square stays square to the last bit.
        float side = static_cast<float>(2 * fOptions.radius * scale);
        rect.left = static_cast<float>(x + (fOptions.centreRe - fOptions.radius) * scale);
        rect.top = static_cast<float>(y - (fOptions.centreIm + fOptions.radius) * scale);
        rect.right = rect.left + side;
        rect.bottom = rect.top + side;
    }
    view->domainRect = rect;
    if (fApp->dataWindow->Lock()) {
        view->DrawTopCorner();
        view->DrawBottomCorner();
        fApp->dataWindow->Unlock();
    }
    view->Invalidate();
    window->Unlock();
    std::vector<std::string> titles;
    std::vector<std::string> texts;
    return SettleAnsweringAlerts(&titles, &texts);
}

bool RenderSession::SetConstants()
{
    DataWindow* data = fApp->dataWindow;
    if (!data->Lock())
        return Fail(kFailed, "the constants window went away");
    data->a = fOptions.ConstantA();
    data->b = fOptions.ConstantB();
    data->c = fOptions.ConstantC();
    data->d = fOptions.ConstantD();
    data->DrawConstants();
    data->Unlock();
    return true;
}

bool RenderSession::MapStep(int32 index)
{
    int32 code = fOptions.codes[static_cast<size_t>(index)];
    int32 step = index + 1;
    const TransformEntry* entry = TransformCatalogue::Find(code);
    std::string title =
        step == 1 ? std::string(entry->domainTitle) : std::to_string(step) + entry->imageTitle;

    size_t logStart = LogLength();
    // What the menu item does: its message, to the window whose menu it is in.
    BMessage choice(static_cast<uint32>(code));
    if (fWindows.back()->PostMessage(&choice) != B_OK)
        return Fail(kFailed, "the window of step " + std::to_string(index) + " went away");
    std::vector<std::string> alertTitles;
    std::vector<std::string> alertTexts;
    if (!SettleAnsweringAlerts(&alertTitles, &alertTexts))
        return false;

    StepFigures figures;
    figures.step = step;
    figures.code = code;
    figures.title = title;
    for (size_t i = 0; i < alertTitles.size(); i++) {
        if (alertTitles[i] == kSampleLimitTitle) {
            figures.partial = true;
            fNotes.push_back(StepName(step, code) + ": " + alertTexts[i] +
                             "; the image is traced only in part");
        } else {
            // A refusal: the map was not made, for the reason the alert gave.
            return Fail(kBadInput, StepName(step, code) + ": " + alertTexts[i]);
        }
    }

    BWindow* window = fDriver.FindWindow(title.c_str(), 0);
    if (window == nullptr)
        return Fail(kFailed, StepName(step, code) + " opened no window titled \"" + title + "\"");
    if (!ReadRecord(window, &figures))
        return Fail(kFailed, StepName(step, code) + ": its window holds no image");
    if (!figures.ReadLog(LogSince(logStart)))
        return Fail(kFailed, StepName(step, code) + ": the log holds no figures of it");
    figures.passes = figures.logNC;
    fSteps.push_back(figures);
    fWindows.push_back(window);
    return true;
}

BAlert* RenderSession::ShownAlert() const
{
    for (int32 i = 0; i < be_app->CountWindows(); i++) {
        BWindow* window = be_app->WindowAt(i);
        // A window busy with a mapping keeps its lock; it is no alert, and waiting for it
        // would keep the one alert that holds it up from being answered.
        if (window == nullptr || window->LockWithTimeout(1000) != B_OK)
            continue;
        BAlert* alert = dynamic_cast<BAlert*>(window);
        bool shown = alert != nullptr && !alert->IsHidden();
        window->Unlock();
        if (shown)
            return alert;
    }
    return nullptr;
}

bool RenderSession::Answer(BAlert* alert, std::string* title, std::string* text)
{
    if (alert->LockWithTimeout(1000) != B_OK)
        return false;
    *title = alert->Title();
    *text = alert->Text();
    BPoint where;
    bool hasButton = false;
    // The rightmost button is the default, and the single button of every alert the program
    // shows is "OK".
    for (int32 i = 2; i >= 0 && !hasButton; i--) {
        if (BButton* button = alert->ButtonAt(i)) {
            BRect bounds = button->Bounds();
            where = button->ConvertToWindow(
                BPoint((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2));
            hasButton = true;
        }
    }
    alert->Unlock();
    if (!hasButton)
        return false;
    fDriver.Click(alert, where);
    return WaitUntilGone(alert);
}

bool RenderSession::WaitUntilGone(BWindow* window)
{
    // Only the pointer is compared: the window may be gone already. Waiting for the program
    // to settle while a window is still being taken apart would meet it half destroyed.
    return fDriver.WaitFor([window] {
        for (int32 i = 0; i < be_app->CountWindows(); i++) {
            if (be_app->WindowAt(i) == window)
                return false;
        }
        return true;
    });
}

bool RenderSession::SettleAnsweringAlerts(std::vector<std::string>* alertTitles,
                                          std::vector<std::string>* alertTexts)
{
    bigtime_t deadline = system_time() + kStepTimeout;
    for (;;) {
        if (BAlert* alert = ShownAlert()) {
            std::string title;
            std::string text;
            if (Answer(alert, &title, &text)) {
                alertTitles->push_back(title);
                alertTexts->push_back(text);
            }
        }
        if (fDriver.WaitUntilIdle(kSettleSlice) && ShownAlert() == nullptr)
            return true;
        if (system_time() > deadline)
            return Fail(kFailed, "the program did not finish a step within ten minutes");
    }
}

bool RenderSession::ReadRecord(BWindow* window, StepFigures* figures)
{
    if (!window->Lock())
        return false;
    VordaneWindow* imageWindow = dynamic_cast<VordaneWindow*>(window);
    VordaneView* view = imageWindow != nullptr ? imageWindow->view : nullptr;
    if (view == nullptr || view->outlinePoints == nullptr || view->cornerPoints == nullptr) {
        window->Unlock();
        return false;
    }
    figures->copies = view->copies;
    figures->imageOutside = view->imageOutside;
    figures->outlineCount = view->outlineCount;
    figures->cornerCount = view->cornerCount;
    long corners = std::min<long>(view->cornerCount, view->CornerCapacity());
    for (long i = 0; i < corners; i++)
        figures->corners.push_back(view->cornerPoints[i]);
    if (fOptions.points) {
        long points = std::min<long>(view->outlineCount, view->OutlineCapacity());
        figures->outline.assign(view->outlinePoints, view->outlinePoints + std::max(0L, points));
    }
    window->Unlock();
    return true;
}

size_t RenderSession::LogLength()
{
    return LogSince(0).size();
}

std::string RenderSession::LogSince(size_t length)
{
    std::string text;
    DebugWindow* log = fApp->debugWindow;
    if (!log->Lock())
        return text;
    const char* all = log->view->Text();
    size_t total = static_cast<size_t>(log->view->TextLength());
    if (all != nullptr && length < total)
        text.assign(all + length, total - length);
    log->Unlock();
    return text;
}

BView* RenderSession::ViewOf(int32 step) const
{
    if (step == 0)
        return fApp->mathWindow->domainView;
    VordaneWindow* window = dynamic_cast<VordaneWindow*>(fWindows[static_cast<size_t>(step)]);
    return window != nullptr ? window->view : nullptr;
}

int32 RenderSession::ZoomLevelOf(int32 step, BView* view) const
{
    if (step == 0)
        return static_cast<MathView*>(view)->zoomLevel;
    return static_cast<VordaneView*>(view)->zoomLevel;
}

bool RenderSession::DrawStep(int32 step)
{
    BWindow* window = fWindows[static_cast<size_t>(step)];
    std::string path = fOptions.OutputPathForStep(step);
    std::string what = step == 0 ? std::string("the domain")
                                 : StepName(step, fOptions.codes[static_cast<size_t>(step - 1)]);

    // The picture is the view at the size asked for: the window is resized as a user drags
    // its border, so the view follows by its own resizing rules.
    if (!window->Lock())
        return Fail(kFailed, "the window of " + what + " went away");
    BView* view = ViewOf(step);
    BRect bounds = view != nullptr ? view->Bounds() : BRect();
    BRect frame = window->Frame();
    window->Unlock();
    if (view == nullptr)
        return Fail(kFailed, "the window of " + what + " holds no view");
    float dx = static_cast<float>(fOptions.width - 1) - bounds.Width();
    float dy = static_cast<float>(fOptions.height - 1) - bounds.Height();
    std::vector<std::string> titles;
    std::vector<std::string> texts;
    if (dx != 0 || dy != 0) {
        fDriver.Resize(window, frame.Width() + dx, frame.Height() + dy);
        if (!SettleAnsweringAlerts(&titles, &texts))
            return false;
    }

    if (fOptions.zoomLevel != 0) {
        fDriver.Activate(window);
        if (!SettleAnsweringAlerts(&titles, &texts))
            return false;
        uint32 key = fOptions.zoomLevel > 0 ? '=' : '-';
        for (int32 i = 0; i < std::abs(fOptions.zoomLevel); i++)
            fDriver.PressKey(key);
        if (!SettleAnsweringAlerts(&titles, &texts))
            return false;
    }

    if (!window->Lock())
        return Fail(kFailed, "the window of " + what + " went away");
    bounds = view->Bounds();
    bool sized = bounds.Width() == static_cast<float>(fOptions.width - 1) &&
                 bounds.Height() == static_cast<float>(fOptions.height - 1);
    bool zoomed = ZoomLevelOf(step, view) == fOptions.zoomLevel;
    status_t status = B_OK;
    if (sized && zoomed) {
        status = ViewPictureWriter::Write(view, path.c_str(),
                                          ViewPictureWriter::FormatForPath(path.c_str()));
    }
    window->Unlock();
    if (!sized)
        return Fail(kFailed, "the window of " + what + " could not be given the picture's size");
    if (!zoomed)
        return Fail(kFailed, "the view of " + what + " did not take the zoom level");
    if (status != B_OK)
        return Fail(kBadInput, "cannot write '" + path + "': " + StatusText(status));
    fWritten.push_back(path);
    return true;
}

void RenderSession::RemoveWritten()
{
    for (const std::string& path : fWritten)
        std::remove(path.c_str());
    fWritten.clear();
}
