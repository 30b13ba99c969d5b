// vordane-render: Vordane's pictures and figures from the command line.

#include "core/TransformEvaluator.h"
#include "render/FiguresJson.h"
#include "render/MessageLine.h"
#include "render/RenderOptions.h"
#include "render/RenderSession.h"

#include "VordaneVersion.h"
#include "kit/storage/PartFile.h"
#include "kit/support/Errors.h"

#include <signal.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Every message goes out here, one line each.
void Say(const std::string& message)
{
    std::fprintf(stderr, "vordane-render: %s\n", MessageLine::Escaped(message).c_str());
}

int BadInput(const std::string& message)
{
    Say(message);
    return RenderSession::kBadInput;
}

} // namespace

int main(int argc, char** argv)
{
    // A reader of standard output that goes away fails the write, which is reported and
    // ends the run with status 1, rather than ending it silently by SIGPIPE.
    signal(SIGPIPE, SIG_IGN);
    // An interrupted run leaves no half-written picture behind, nor a file made to test that
    // a folder can be written.
    PartFile::RemoveOnSignals();
    std::vector<std::string> arguments(argv + 1, argv + argc);
    RenderOptions options;
    std::string error;
    switch (RenderOptions::Parse(arguments, &options, &error)) {
    case RenderOptions::kHelp:
        std::fputs(RenderOptions::HelpText().c_str(), stdout);
        return 0;
    case RenderOptions::kVersion:
        std::fputs(VordaneVersionText("vordane-render").c_str(), stdout);
        return 0;
    case RenderOptions::kBadInput:
        return BadInput(error);
    case RenderOptions::kRun:
        break;
    }

    // The constants do not change during a run, so a map they refuse is known before any map
    // is made; the message is the text of the alert the desktop program would show.
    const TransformEvaluator constants = options.Constants();
    for (size_t i = 0; i < options.maps.size(); i++) {
        MappingDriver driver = i == 0 ? MappingDriver::kDomain : MappingDriver::kImage;
        const TransformEntry* entry = options.maps[i].Entry();
        TransformRefusal refusal = constants.CheckTransform(entry, driver);
        if (refusal.refused) {
            return BadInput("step " + std::to_string(i + 1) + " (" +
                            (i == 0 ? entry->domainLabel : entry->imageLabel) +
                            "): " + refusal.text);
        }
    }

    if (!RenderSession::CheckOutputs(options, &error))
        return BadInput(error);

    RenderSession session(options);
    RenderSession::Outcome outcome = session.Run();
    if (outcome != RenderSession::kDone) {
        Say(session.Error());
        return outcome;
    }
    // The pictures take their names only once everything else has gone well, so a run that
    // fails, even at its last output, leaves every file as it found it.
    if (options.json) {
        std::string json = FiguresJson::Write(session.Steps(), options.points);
        if (std::fputs(json.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
            Say("the figures could not be written out: " +
                RenderSession::StatusText(StatusFromErrno(errno)));
            return RenderSession::kFailed;
        }
    }
    outcome = session.Commit();
    if (outcome != RenderSession::kDone) {
        Say(session.Error());
        return outcome;
    }
    for (const std::string& note : session.Notes())
        Say(note);
    return 0;
}
