#include "kit/app/IdleMonitor.h"

#include "kit/app/AppDefs.h"
#include "kit/app/Handler.h"
#include "kit/app/Looper.h"
#include "kit/app/LooperRegistry.h"
#include "kit/app/LooperState.h"
#include "kit/app/Message.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <vector>

namespace {

// Raised as every message a window dispatches starts and as it ends, except the timer's pulses
// and idle probes.
std::atomic<uint64_t> sActivity{0};

// The loopers marked as waiting. A mark holds the looper's state, so that no other looper can
// take over its address while it is marked.
std::mutex sWaitingMutex;
std::vector<std::shared_ptr<LooperState>> sWaiting;

bool IsWaiting(const LooperState* state)
{
    std::lock_guard<std::mutex> lock(sWaitingMutex);
    return std::any_of(
        sWaiting.begin(), sWaiting.end(),
        [state](const std::shared_ptr<LooperState>& marked) { return marked.get() == state; });
}

// How long a wait takes a looper's lock at a time, to give it a probe handler, before it looks
// again at the others' answers: a looper that waits in an alert's Go holds its lock until the
// alert is answered.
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

// Lives in a looper's handler list and answers the probes. Probes are never deleted: a looper
// that quits forgets its handlers without deleting them, and a probe costs little.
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
                       [](const LooperState* state) { return IsWaiting(state); });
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

IdleMonitor::WindowDispatch::WindowDispatch(uint32 what)
    : fCounts(what != B_PULSE && what != kIdleProbeMessage)
{
    if (fCounts)
        sActivity.fetch_add(1);
}

IdleMonitor::WindowDispatch::~WindowDispatch()
{
    if (fCounts)
        sActivity.fetch_add(1);
}

void IdleMonitor::SetWaiting(const std::shared_ptr<LooperState>& looper, bool waiting)
{
    if (looper == nullptr)
        return;
    // A state that loses its mark is let go only once the mutex is free.
    std::shared_ptr<LooperState> unmarked;
    std::lock_guard<std::mutex> lock(sWaitingMutex);
    auto it = std::find(sWaiting.begin(), sWaiting.end(), looper);
    if (waiting && it == sWaiting.end()) {
        sWaiting.push_back(looper);
    } else if (!waiting && it != sWaiting.end()) {
        unmarked = std::move(*it);
        sWaiting.erase(it);
    }
}

bool IdleMonitor::WaitUntilIdle(bigtime_t timeout, const std::function<bool()>& displaySettled)
{
    bigtime_t deadline = system_time() + timeout;
    thread_id self = find_thread(nullptr);
    LooperRegistry& registry = LooperRegistry::Default();
    for (;;) {
        uint64_t before = sActivity.load();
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
        if (sActivity.load() == before && (!displaySettled || displaySettled()))
            return true;
        if (!TimeLeft(deadline))
            return false;
        snooze(1000);
    }
}
