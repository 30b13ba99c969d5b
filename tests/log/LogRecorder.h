#pragma once

#include "kit/app/Application.h"
#include "kit/app/Message.h"
#include "log/Write.h"

#include <functional>
#include <thread>
#include <vector>

// A real application object that runs its loop, lets `writes` run in a thread of its own once
// the loop is ready, and keeps a copy of every log message that reaches it, in arrival order.
class LogRecorder : public BApplication {
public:
    static std::vector<BMessage> Capture(std::function<void()> writes)
    {
        BApplication::SetLaunchArguments({"vordane-test"});
        std::vector<BMessage> received;
        {
            LogRecorder recorder(std::move(writes));
            recorder.Run();
            recorder.fWriter.join();
            received = std::move(recorder.fReceived);
        }
        BApplication::UseProcessLaunchArguments();
        return received;
    }

    void ReadyToRun() override
    {
        // The quit request follows the writer's messages from the same thread, so it arrives
        // after all of them.
        fWriter = std::thread([this] {
            fWrites();
            be_app->PostMessage(B_QUIT_REQUESTED);
        });
    }

    void MessageReceived(BMessage* message) override
    {
        if (IsLogMessage(message->what))
            fReceived.push_back(*message);
        else
            BApplication::MessageReceived(message);
    }

private:
    explicit LogRecorder(std::function<void()> writes)
        : BApplication("application/x-vordane-log-test"), fWrites(std::move(writes))
    {
    }

    std::function<void()> fWrites;
    std::thread fWriter;
    std::vector<BMessage> fReceived;
};
