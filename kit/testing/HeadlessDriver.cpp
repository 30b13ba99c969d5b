#include "HeadlessDriver.h"

#include "AppDefs.h"
#include "Application.h"
#include "Display.h"
#include "Handler.h"
#include "Looper.h"
#include "LooperRegistry.h"
#include "LooperState.h"
#include "Message.h"
#include "OS.h"
#include "Window.h"
#include "WindowPort.h"
#include "headless/HeadlessDisplay.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// How long the driver waits for a looper's lock at a time, to give it a probe handler, before
// it looks again at the others' answers: a looper that waits in an alert's Go holds its lock
// until the alert is answered.
constexpr bigtime_t kLockSlice = 5000;

// A looper to probe. It may be deleted at any moment and a new looper may take its address, so
// it is known by its state, which no other looper can take over; the address serves as a key,
// and is called through only with the looper's lock held.
struct Probed {
    BLooper* looper;
    std::shared_ptr<LooperState> state;
};

// One round of idle probes: each looper probed has an entry, named in its probe message.
struct ProbeRound {
    struct Entry {
        Probed probed;
        // Set by the waiting thread alone.
        bool posted = false;
        // Set by the probe handler, under the mutex.
        bool answered = false;
    };

    std::mutex mutex;
    std::condition_variable answered;
    std::vector<Entry> entries;
};

std::mutex sRoundsMutex;
std::map<int64, std::weak_ptr<ProbeRound>> sRounds;
int64 sNextRound = 1;

// Lives in a looper's handler list and answers the driver's probes. Probes are never deleted:
// a looper that quits forgets its handlers without deleting them, and a probe costs little.
class IdleProbe : public BHandler {
public:
    IdleProbe() : BHandler("idle probe") {}

    void MessageReceived(BMessage* message) override
    {
        int64 round = 0;
        int32 entry = -1;
        if (message->what != kIdleProbeMessage || message->FindInt64("round", &round) != B_OK ||
            message->FindInt32("entry", &entry) != B_OK) {
            BHandler::MessageReceived(message);
            return;
        }
        std::shared_ptr<ProbeRound> probe;
        {
            std::lock_guard<std::mutex> lock(sRoundsMutex);
            auto it = sRounds.find(round);
            if (it != sRounds.end())
                probe = it->second.lock();
        }
        if (probe == nullptr)
            return;
        std::lock_guard<std::mutex> lock(probe->mutex);
        if (entry >= 0 && static_cast<size_t>(entry) < probe->entries.size())
            probe->entries[static_cast<size_t>(entry)].answered = true;
        probe->answered.notify_all();
    }
};

std::mutex sProbesMutex;
std::map<const BLooper*, IdleProbe*> sProbes;

// The probe handler of the looper now at that address, or nullptr.
IdleProbe* ProbeOf(const BLooper* looper)
{
    std::lock_guard<std::mutex> lock(sProbesMutex);
    auto it = sProbes.find(looper);
    if (it == sProbes.end() || !LooperRegistry::Default().HandlerBelongsTo(it->second, looper))
        return nullptr;
    return it->second;
}

HeadlessDisplay* Headless()
{
    Display& display = Display::Current();
    return display.IsHeadless() ? static_cast<HeadlessDisplay*>(&display) : nullptr;
}

// The modifiers a user gets from the keys named: on this platform the shortcut key is Ctrl,
// which is also the control key.
uint32 AsPressed(uint32 modifiers)
{
#ifndef __APPLE__
    if ((modifiers & B_COMMAND_KEY) != 0)
        modifiers |= B_CONTROL_KEY;
#endif
    return modifiers;
}

// The key's position code (its USB HID usage) for the keys tests type.
int32 KeyCodeFor(uint32 byte)
{
    if (byte >= 'a' && byte <= 'z')
        return 0x04 + static_cast<int32>(byte - 'a');
    if (byte >= 'A' && byte <= 'Z')
        return 0x04 + static_cast<int32>(byte - 'A');
    if (byte >= '1' && byte <= '9')
        return 0x1e + static_cast<int32>(byte - '1');
    switch (byte) {
        case '0': return 0x27;
        case B_ENTER: return 0x28;
        case B_ESCAPE: return 0x29;
        case B_BACKSPACE: return 0x2a;
        case B_TAB: return 0x2b;
        case B_SPACE: return 0x2c;
        case '-': return 0x2d;
        case '=': return 0x2e;
        case B_INSERT: return 0x49;
        case B_HOME: return 0x4a;
        case B_PAGE_UP: return 0x4b;
        case B_DELETE: return 0x4c;
        case B_END: return 0x4d;
        case B_PAGE_DOWN: return 0x4e;
        case B_RIGHT_ARROW: return 0x4f;
        case B_LEFT_ARROW: return 0x50;
        case B_DOWN_ARROW: return 0x51;
        case B_UP_ARROW: return 0x52;
        default: return 0;
    }
}

int32 RawCharFor(uint32 byte)
{
    if (byte >= 'A' && byte <= 'Z')
        return static_cast<int32>(byte - 'A' + 'a');
    return static_cast<int32>(byte);
}

// How long modifier keys stay down at most, waiting for a busy window to take the key.
constexpr bigtime_t kModifierHold = 2000000;

bool TimeLeft(bigtime_t deadline)
{
    return system_time() < deadline;
}

// Posts the entry's probe, first giving the looper a probe handler if it has none. False
// when that has to wait: the looper's lock was not free for a slice.
bool PostProbe(ProbeRound::Entry& entry, int64 round, int32 index, bigtime_t deadline)
{
    const Probed& probed = entry.probed;
    IdleProbe* probe = ProbeOf(probed.looper);
    if (probe == nullptr) {
        bigtime_t wait = std::clamp<bigtime_t>(deadline - system_time(), 0, kLockSlice);
        status_t locked = probed.state->Lock(wait);
        if (locked == B_TIMED_OUT)
            return false;
        // A looper that died has nothing left to do; the round sees it dead.
        if (locked != B_OK)
            return true;
        // Holding the lock of a live state, the looper is alive and still at its address.
        probe = ProbeOf(probed.looper);
        if (probe == nullptr) {
            probe = new IdleProbe;
            probed.looper->AddHandler(probe);
            std::lock_guard<std::mutex> lock(sProbesMutex);
            sProbes[probed.looper] = probe;
        }
        probed.state->Unlock();
    }
    // Posted to the state, so that it reaches this looper and no other; the post fails only
    // when the looper has died.
    LooperState::Envelope envelope;
    envelope.message = std::make_unique<BMessage>(kIdleProbeMessage);
    envelope.message->AddInt64("round", round);
    envelope.message->AddInt32("entry", index);
    envelope.target = probe;
    probed.state->Post(std::move(envelope));
    return true;
}

// True when every looper of the round has answered its probe, has died, or waits in an alert's
// Go. The waiting marks are read after the answers: an answered alert clears its caller's mark
// before it answers a probe or dies.
bool Settled(const ProbeRound& round)
{
    std::vector<const LooperState*> unanswered;
    for (const ProbeRound::Entry& entry : round.entries) {
        if (!entry.answered && !entry.probed.state->IsDead())
            unanswered.push_back(entry.probed.state.get());
    }
    return std::all_of(unanswered.begin(), unanswered.end(),
                       [](const LooperState* state) { return state->IsWaiting(); });
}

// Probes each looper and waits until the round has settled. False when it did not in time.
bool ProbeAll(std::vector<Probed> loopers, bigtime_t deadline)
{
    if (loopers.empty())
        return true;
    auto round = std::make_shared<ProbeRound>();
    for (Probed& probed : loopers)
        round->entries.push_back(ProbeRound::Entry{std::move(probed)});
    int64 id;
    {
        std::lock_guard<std::mutex> lock(sRoundsMutex);
        id = sNextRound++;
        sRounds[id] = round;
    }
    bool settled = false;
    for (;;) {
        for (size_t i = 0; i < round->entries.size(); i++) {
            ProbeRound::Entry& entry = round->entries[i];
            if (!entry.posted)
                entry.posted = PostProbe(entry, id, static_cast<int32>(i), deadline);
        }
        std::unique_lock<std::mutex> lock(round->mutex);
        settled = Settled(*round);
        if (settled || !TimeLeft(deadline))
            break;
        // Deaths and waits are not announced, so the round is looked at now and then.
        round->answered.wait_for(lock, std::chrono::milliseconds(5));
    }
    std::lock_guard<std::mutex> lock(sRoundsMutex);
    sRounds.erase(id);
    return settled;
}

} // namespace

bool HeadlessDriver::UseHeadless(int32 screenWidth, int32 screenHeight)
{
    return Display::UseHeadless(screenWidth, screenHeight) == B_OK;
}

void HeadlessDriver::RunApplication(BApplication* application, std::function<void()> body)
{
    std::thread worker([application, &body] {
        body();
        application->PostMessage(B_QUIT_REQUESTED);
    });
    application->Run();
    worker.join();
}

BWindow* HeadlessDriver::FindWindow(const char* title, bigtime_t timeout) const
{
    if (title == nullptr)
        return nullptr;
    bigtime_t deadline = system_time() + timeout;
    for (;;) {
        if (be_app != nullptr) {
            for (int32 i = 0; i < be_app->CountWindows(); i++) {
                BWindow* window = be_app->WindowAt(i);
                int32 id = WindowPort::DisplayIdOf(window);
                if (id != 0 && Display::Current().WindowTitle(id) == title)
                    return window;
            }
        }
        if (!TimeLeft(deadline))
            return nullptr;
        snooze(5000);
    }
}

BPoint HeadlessDriver::ToScreen(BWindow* window, BPoint where) const
{
    return window != nullptr ? window->ConvertToScreen(where) : where;
}

void HeadlessDriver::InjectMouse(DisplayEvent::Kind kind, BPoint screenWhere, uint32 buttons)
{
    if (HeadlessDisplay* display = Headless())
        display->InjectMouse(kind, screenWhere, buttons);
}

void HeadlessDriver::MouseDown(BWindow* window, BPoint where, uint32 buttons)
{
    MouseDownOnScreen(ToScreen(window, where), buttons);
}

void HeadlessDriver::MouseMoveTo(BWindow* window, BPoint where)
{
    MouseMoveOnScreen(ToScreen(window, where));
}

void HeadlessDriver::MouseUp(BWindow* window, BPoint where)
{
    MouseUpOnScreen(ToScreen(window, where));
}

void HeadlessDriver::Click(BWindow* window, BPoint where, uint32 buttons)
{
    MouseDown(window, where, buttons);
    MouseUp(window, where);
}

void HeadlessDriver::MouseDownOnScreen(BPoint where, uint32 buttons)
{
    uint32 held = 0;
    Display::Current().GetMouse(nullptr, &held);
    InjectMouse(DisplayEvent::kMouseDown, where, held | buttons);
}

void HeadlessDriver::MouseMoveOnScreen(BPoint where)
{
    uint32 held = 0;
    Display::Current().GetMouse(nullptr, &held);
    InjectMouse(DisplayEvent::kMouseMoved, where, held);
}

void HeadlessDriver::MouseUpOnScreen(BPoint where)
{
    InjectMouse(DisplayEvent::kMouseUp, where, 0);
}

void HeadlessDriver::ScrollWheel(BWindow* window, BPoint where, float dx, float dy)
{
    HeadlessDisplay* display = Headless();
    if (display == nullptr)
        return;
    uint32 held = 0;
    display->GetMouse(nullptr, &held);
    BPoint screen = ToScreen(window, where);
    display->InjectMouse(DisplayEvent::kMouseMoved, screen, held);
    display->InjectMouse(DisplayEvent::kMouseWheel, screen, held, dx, dy);
}

void HeadlessDriver::Type(const char* text, uint32 modifiers)
{
    HeadlessDisplay* display = Headless();
    if (display == nullptr || text == nullptr)
        return;
    uint32 held = display->Modifiers();
    ChangeModifiers(held | AsPressed(modifiers));
    size_t length = std::strlen(text);
    for (size_t i = 0; i < length;) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        size_t size = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 1;
        size = std::min(size, length - i);
        int32 key = size == 1 ? KeyCodeFor(lead) : 0;
        int32 raw = size == 1 ? RawCharFor(lead) : 0;
        display->InjectKey(true, text + i, static_cast<int32>(size), key, raw);
        display->InjectKey(false, text + i, static_cast<int32>(size), key, raw);
        i += size;
    }
    ChangeModifiers(held);
}

void HeadlessDriver::PressKey(uint32 byte, uint32 modifiers)
{
    HeadlessDisplay* display = Headless();
    if (display == nullptr || byte == 0 || byte > 0x7f)
        return;
    uint32 held = display->Modifiers();
    ChangeModifiers(held | AsPressed(modifiers));
    char bytes[1] = {static_cast<char>(byte)};
    display->InjectKey(true, bytes, 1, KeyCodeFor(byte), RawCharFor(byte));
    display->InjectKey(false, bytes, 1, KeyCodeFor(byte), RawCharFor(byte));
    ChangeModifiers(held);
}

void HeadlessDriver::ChangeModifiers(uint32 modifiers)
{
    HeadlessDisplay* display = Headless();
    if (display == nullptr || display->Modifiers() == modifiers)
        return;
    // Keys sent before are handled under the modifiers they were sent with.
    WaitUntilIdle(kModifierHold);
    display->SetModifiers(modifiers);
}

void HeadlessDriver::HoldModifiers(uint32 modifiers)
{
    ChangeModifiers(AsPressed(modifiers));
}

void HeadlessDriver::Activate(BWindow* window)
{
    if (HeadlessDisplay* display = Headless())
        display->InjectActivate(WindowPort::DisplayIdOf(window));
}

void HeadlessDriver::Close(BWindow* window)
{
    if (HeadlessDisplay* display = Headless())
        display->InjectClose(WindowPort::DisplayIdOf(window));
}

// Both start from the frame on the desktop, which the window's own frame follows only once it
// has handled the changes before.
void HeadlessDriver::Resize(BWindow* window, float width, float height)
{
    HeadlessDisplay* display = Headless();
    int32 id = WindowPort::DisplayIdOf(window);
    if (display == nullptr || id == 0)
        return;
    BRect frame = display->WindowFrame(id);
    display->InjectFrame(id, BRect(frame.left, frame.top, frame.left + width, frame.top + height));
}

void HeadlessDriver::MoveTo(BWindow* window, BPoint screenWhere)
{
    HeadlessDisplay* display = Headless();
    int32 id = WindowPort::DisplayIdOf(window);
    if (display == nullptr || id == 0)
        return;
    BRect frame = display->WindowFrame(id);
    frame.OffsetTo(screenWhere);
    display->InjectFrame(id, frame);
}

void HeadlessDriver::DropFiles(BWindow* window, const std::vector<std::string>& paths)
{
    if (HeadlessDisplay* display = Headless())
        display->InjectDrop(WindowPort::DisplayIdOf(window), paths);
}

bool HeadlessDriver::WaitUntilIdle(bigtime_t timeout) const
{
    bigtime_t deadline = system_time() + timeout;
    thread_id self = find_thread(nullptr);
    LooperRegistry& registry = LooperRegistry::Default();
    for (;;) {
        uint64_t before = WindowPort::sActivity.load();
        // Loopers other than windows first: what they post to windows is then seen by the
        // windows' probes, and what windows post anywhere shows in the activity count.
        std::vector<Probed> others;
        std::vector<Probed> windows;
        std::vector<BLooper*> windowLoopers = registry.WindowLoopers();
        for (BLooper* looper : registry.Loopers()) {
            std::shared_ptr<LooperState> state = registry.StateOf(looper);
            if (state == nullptr)
                continue;
            // A looper whose loop does not run, or runs in this very thread, has nothing to
            // wait for.
            thread_id thread = state->Thread();
            if (thread < 0 || thread == self)
                continue;
            bool isWindow = std::find(windowLoopers.begin(), windowLoopers.end(), looper) !=
                            windowLoopers.end();
            (isWindow ? windows : others).push_back(Probed{looper, std::move(state)});
        }
        if (!ProbeAll(std::move(others), deadline) || !ProbeAll(std::move(windows), deadline))
            return false;
        if (WindowPort::sActivity.load() == before && Display::Current().FramesPresented())
            return true;
        if (!TimeLeft(deadline))
            return false;
        snooze(1000);
    }
}

bool HeadlessDriver::WaitFor(const std::function<bool()>& condition, bigtime_t timeout) const
{
    bigtime_t deadline = system_time() + timeout;
    for (;;) {
        if (condition())
            return true;
        if (!TimeLeft(deadline))
            return false;
        snooze(2000);
    }
}

bool HeadlessDriver::ReadFrame(BWindow* window, DisplayFrame* frame) const
{
    int32 id = WindowPort::DisplayIdOf(window);
    return id != 0 && Display::Current().ReadFrame(id, frame);
}

rgb_color HeadlessDriver::Pixel(BWindow* window, BPoint where) const
{
    DisplayFrame frame;
    if (!ReadFrame(window, &frame))
        return make_color(0, 0, 0, 0);
    return frame.PixelAt(static_cast<int32>(std::lround(where.x)),
                         static_cast<int32>(std::lround(where.y)));
}

namespace {

status_t WritePng(cairo_surface_t* surface, const char* path)
{
    cairo_status_t status = cairo_surface_write_to_png(surface, path);
    return status == CAIRO_STATUS_SUCCESS ? B_OK : B_IO_ERROR;
}

cairo_surface_t* SurfaceFor(DisplayFrame& frame)
{
    return cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(
                                                   frame.pixels.data()),
                                               CAIRO_FORMAT_ARGB32, frame.width, frame.height,
                                               frame.width * 4);
}

} // namespace

status_t HeadlessDriver::SaveWindow(BWindow* window, const char* path) const
{
    DisplayFrame frame;
    if (path == nullptr || !ReadFrame(window, &frame))
        return B_BAD_VALUE;
    cairo_surface_t* surface = SurfaceFor(frame);
    status_t status = WritePng(surface, path);
    cairo_surface_destroy(surface);
    return status;
}

status_t HeadlessDriver::SaveScreen(const char* path, rgb_color background) const
{
    if (path == nullptr)
        return B_BAD_VALUE;
    Display& display = Display::Current();
    BRect screen = display.ScreenFrame();
    int width = static_cast<int>(screen.Width()) + 1;
    int height = static_cast<int>(screen.Height()) + 1;
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* context = cairo_create(target);
    cairo_set_source_rgb(context, background.red / 255.0, background.green / 255.0,
                         background.blue / 255.0);
    cairo_paint(context);
    for (int32 id : display.VisibleWindows()) {
        DisplayFrame frame;
        if (!display.ReadFrame(id, &frame))
            continue;
        BRect where = display.WindowFrame(id);
        cairo_surface_t* source = SurfaceFor(frame);
        cairo_set_source_surface(context, source, where.left - screen.left,
                                 where.top - screen.top);
        cairo_paint(context);
        cairo_surface_destroy(source);
    }
    cairo_destroy(context);
    status_t status = WritePng(target, path);
    cairo_surface_destroy(target);
    return status;
}

std::string HeadlessDriver::ClipboardText() const
{
    return Display::Current().ClipboardText();
}

void HeadlessDriver::SetClipboardText(const std::string& text) const
{
    Display::Current().SetClipboardText(text);
}
