/*
 * Sets up the headless display, runs an application beside a worker thread, and saves a window or
 * the whole screen as a PNG. Pictures are made from the frames that Display::ReadFrame returns,
 * wrapped in cairo surfaces. They are written through a PartFile, and Commit is called only after
 * the writing succeeded.
 */
#include "kit/display/headless/HeadlessScreen.h"

#include "kit/app/AppDefs.h"
#include "kit/app/Application.h"
#include "kit/display/Display.h"
#include "kit/display/headless/HeadlessDisplay.h"
#include "kit/interface/PartFileStream.h"
#include "kit/interface/WindowPort.h"
#include "kit/storage/PartFile.h"
#include "kit/support/Errors.h"

#include <cairo.h>

#include <thread>

namespace {

// Writes the picture beside `path` and renames it over the name, as every file of the kit is
// written: a link at `path` is replaced, never followed.
status_t WritePng(cairo_surface_t* surface, const char* path)
{
    PartFile file;
    status_t status = file.SetTo(path);
    if (status == B_OK)
        status = PartFileStream::WritePng(surface, &file);
    return status == B_OK ? file.Commit() : status;
}

// The surface borrows the frame's pixels and does not copy them, so the frame must outlive it and
// its vector must not be resized meanwhile. The stride of width * 4 takes the rows as packed, four
// bytes a pixel.
cairo_surface_t* SurfaceFor(DisplayFrame& frame)
{
    return cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(frame.pixels.data()), CAIRO_FORMAT_ARGB32, frame.width,
        frame.height, frame.width * 4);
}

} // namespace

status_t HeadlessScreen::Use(int32 screenWidth, int32 screenHeight)
{
    bool made = false;
    // The maker runs only if Choose needs a new display, so `made` tells a fresh one, which
    // already has the size, from an existing one that must be resized.
    Display& display = Display::Choose([&] {
        made = true;
        return new HeadlessDisplay(screenWidth, screenHeight);
    });
    if (!display.IsHeadless())
        return B_NOT_ALLOWED;
    if (!made)
        static_cast<HeadlessDisplay&>(display).SetScreenSize(screenWidth, screenHeight);
    return B_OK;
}

status_t HeadlessScreen::UseScale(float factor)
{
    // With no display chosen yet, Use picks the headless one first; Display::Current could settle
    // on the desktop's.
    if (!Display::IsChosen()) {
        status_t status = Use();
        if (status != B_OK)
            return status;
    }
    Display& display = Display::Current();
    if (!display.IsHeadless())
        return B_NOT_ALLOWED;
    static_cast<HeadlessDisplay&>(display).SetScale(factor);
    return B_OK;
}

// Run occupies the calling thread while `body` works in the other, and the posted quit request is
// what ends Run. The join keeps `body`, captured by reference, alive until the worker is done,
// even if the application quits earlier.
void HeadlessScreen::RunApplication(BApplication* application, std::function<void()> body)
{
    std::thread worker([application, &body] {
        body();
        application->PostMessage(B_QUIT_REQUESTED);
    });
    application->Run();
    worker.join();
}

// `atIdle` runs after a timeout too; the result tells the cases apart. Reading `idle` needs no
// lock because the worker has been joined by then.
bool HeadlessScreen::RunUntilIdle(BApplication* application, const std::function<void()>& atIdle,
                                  bigtime_t timeout)
{
    bool idle = false;
    RunApplication(application, [&] {
        idle = Display::WaitUntilIdle(timeout);
        atIdle();
    });
    return idle;
}

status_t HeadlessScreen::SaveWindow(BWindow* window, const char* path)
{
    DisplayFrame frame;
    int32 id = WindowPort::DisplayIdOf(window);
    if (path == nullptr || id == 0 || !Display::Current().ReadFrame(id, &frame))
        return B_BAD_VALUE;
    cairo_surface_t* surface = SurfaceFor(frame);
    status_t status = WritePng(surface, path);
    cairo_surface_destroy(surface);
    return status;
}

status_t HeadlessScreen::SaveScreen(const char* path, rgb_color background)
{
    if (path == nullptr)
        return B_BAD_VALUE;
    PartFile file;
    status_t status = file.SetTo(path);
    if (status == B_OK)
        status = SaveScreen(&file, background);
    return status == B_OK ? file.Commit() : status;
}

// Leaves the Commit to the caller, who owns the file.
status_t HeadlessScreen::SaveScreen(PartFile* file, rgb_color background)
{
    if (file == nullptr)
        return B_BAD_VALUE;
    Display& display = Display::Current();
    BRect screen = display.ScreenFrame();
    // Inclusive edges again: 0 to 1279 is 1280 pixels.
    int width = static_cast<int>(screen.Width()) + 1;
    int height = static_cast<int>(screen.Height()) + 1;
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* context = cairo_create(target);
    cairo_set_source_rgb(context, background.red / 255.0, background.green / 255.0,
                         background.blue / 255.0);
    cairo_paint(context);
    // Windows come bottom first, so those higher up paint over those below.
    for (int32 id : display.VisibleWindows()) {
        DisplayFrame frame;
        // A window with no frame to read is left out and does not fail the picture.
        if (!display.ReadFrame(id, &frame))
            continue;
        BRect where = display.WindowFrame(id);
        cairo_surface_t* source = SurfaceFor(frame);
        cairo_set_source_surface(context, source, where.left - screen.left, where.top - screen.top);
        cairo_paint(context);
        cairo_surface_destroy(source);
    }
    cairo_destroy(context);
    status_t status = PartFileStream::WritePng(target, file);
    cairo_surface_destroy(target);
    return status;
}
