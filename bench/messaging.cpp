// Message round trips between two loopers: each message bounces from one looper to the other
// until its hop count runs out. With one message in flight this measures the latency of a
// hand-over between threads; with many in flight, the throughput of the queues.

#include "kit/app/Looper.h"
#include "kit/app/Message.h"

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <mutex>

namespace {

enum : uint32 { kBounce = 1 };

class Bouncer : public BLooper {
public:
    Bouncer* partner = nullptr;
    std::mutex* mutex = nullptr;
    std::condition_variable* finished = nullptr;
    int64* finishedCount = nullptr;

    void MessageReceived(BMessage* message) override
    {
        int32 left = 0;
        message->FindInt32("left", &left);
        if (left == 0) {
            {
                std::lock_guard<std::mutex> lock(*mutex);
                ++*finishedCount;
            }
            finished->notify_one();
            return;
        }
        message->ReplaceInt32("left", left - 1);
        partner->PostMessage(message);
    }
};

void RoundTrip(benchmark::State& state)
{
    const int32 inFlight = static_cast<int32>(state.range(0));
    constexpr int32 kMessagesPerBatch = 20000;
    const int32 hops = kMessagesPerBatch / inFlight - 1;

    std::mutex mutex;
    std::condition_variable finished;
    int64 finishedCount = 0;
    auto* ping = new Bouncer;
    auto* pong = new Bouncer;
    for (Bouncer* bouncer : {ping, pong}) {
        bouncer->mutex = &mutex;
        bouncer->finished = &finished;
        bouncer->finishedCount = &finishedCount;
    }
    ping->partner = pong;
    pong->partner = ping;
    ping->Run();
    pong->Run();

    // Shaped like the log's messages: a text and a number.
    BMessage message(kBounce);
    message.AddString("T", " copies=");
    message.AddInt32("left", hops);

    int64 target = 0;
    for (auto _ : state) {
        target += inFlight;
        for (int32 i = 0; i < inFlight; i++)
            ping->PostMessage(&message);
        std::unique_lock<std::mutex> lock(mutex);
        finished.wait(lock, [&] { return finishedCount >= target; });
    }
    state.SetItemsProcessed(state.iterations() * inFlight * (hops + 1));
    state.counters["in_flight"] = inFlight;

    for (Bouncer* bouncer : {ping, pong}) {
        bouncer->Lock();
        bouncer->Quit();
    }
}

} // namespace

BENCHMARK(RoundTrip)->Arg(1)->Arg(16)->Arg(256)->UseRealTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
