#pragma once

#include "core/DomainShape.h"
#include "core/ImageRecord.h"
#include "kit/interface/PicturePages.h"
#include "kit/interface/Point.h"
#include "kit/interface/Rect.h"
#include "kit/storage/PartFile.h"
#include "paint/PictureStyle.h"
#include "render/RenderOptions.h"
#include "render/StepFigures.h"

#include <memory>
#include <string>
#include <vector>

// One run of vordane-render on the mapping core: the domain and the constants as the options
// give them, each map of the chain applied to the image before (the domain for the first),
// exactly as the desktop program's windows map; the figures taken from the records, and the
// pictures drawn by the plane painter that the windows draw with, onto offscreen pages. No
// application, window or display is involved.
class RenderSession {
public:
    enum Outcome {
        kDone = 0,
        // The program failed in a way no input explains.
        kFailed = 1,
        // Input that only running could find wrong: a map refused, a file not written.
        kBadInput = 2,
    };

    // The most points the images of one chain may hold together. A chain whose image can no
    // longer be traced stops at that step and draws it in place of a later step asked for:
    // when the step ran out of room at ImageRecord::kMaxOutlinePoints (what follows would be
    // the image of a fragment), or when its images together reach this many points, which
    // keeps a run of any chain within seconds.
    static constexpr long kChainPointLimit = 1L << 25;

    // `chainPointLimit` is the most points the chain's images may hold together.
    explicit RenderSession(const RenderOptions& options, long chainPointLimit = kChainPointLimit);

    // Maps the chain and writes the pictures asked for, each under a temporary name beside
    // its own; none has its name until Commit. Call it once.
    Outcome Run();
    // Gives every picture of a run that succeeded its name, all or none: a file of one of the
    // names keeps its contents unless every picture took its place; or, for "-o -", copies
    // the picture to standard output. A session let go without Commit leaves every file as it
    // found it. From the moment the pictures start taking their names (or the copy starts,
    // taking a signal only while it waits for the reader) SIGINT, SIGTERM, SIGHUP and SIGPIPE
    // are held in the calling thread for good (PartFile::HoldSignals): the program's status is
    // this one, so call it last.
    Outcome Commit();

    const std::vector<StepFigures>& Steps() const { return fSteps; }
    // Why the run did not succeed, in one line.
    const std::string& Error() const { return fError; }
    // What the user should know of a run that succeeded: images traced only in part, and
    // where a chain stopped.
    const std::vector<std::string>& Notes() const { return fNotes; }

    // Whether every picture the options ask for can be written, tried before anything is
    // drawn: each name must be new or a regular file, a link followed to one, in a folder
    // the program may write. On false `error` says which cannot be, and why, in one line.
    static bool CheckOutputs(const RenderOptions& options, std::string* error);

    // A file system status as a reader understands it ("no such folder").
    static std::string StatusText(status_t status);

    // The domain of a run: the options' rectangle or circle, or the domain window's first
    // domain, in a domain view of the desktop program's size.
    static DomainShape DomainOf(const RenderOptions& options);

    // The origin and scale at which a picture of `bounds` frames the options' --view: the
    // view's centre at the picture's centre, at the largest scale at which the whole view fits.
    static void FrameView(const RenderOptions& options, BRect bounds, BPoint* origin,
                          double* pixelsPerUnit);

private:
    bool Fail(Outcome outcome, const std::string& error);
    bool MapStep(int32 index);
    bool DrawStep(int32 step);
    // Makes the file a picture is written onto: beside its name, or a temporary one for
    // standard output.
    status_t OpenOutput(PartFile* file, const std::string& path) const;
    // How the output is named in a message.
    std::string OutputName(const std::string& path) const;
    // Places the domain or the image in a picture of `bounds`: framed to --view, or as the
    // windows' views do when their window is given the picture's size and then zoomed.
    void Place(BRect bounds, DomainShape* domain, ImageRecord* image) const;
    PictureStyle StyleOf(int32 step) const;
    // Copies the picture to standard output with the handled signals held, taking them only
    // while waiting for the reader, under the mask `waiting`.
    Outcome CopyToStandardOutput(const PartFile& file, const sigset_t& waiting);

    const RenderOptions& fOptions;
    DomainShape fDomain;
    // The record of every step, the image of the domain first; only the last is kept.
    std::vector<std::unique_ptr<ImageRecord>> fImages;
    std::vector<StepFigures> fSteps;
    std::vector<std::string> fNotes;
    // The pictures written, under their temporary names until Commit.
    std::vector<std::unique_ptr<PartFile>> fPictures;
    // The name each was given, which a link may lead on from.
    std::vector<std::string> fNames;
    // The document of a PDF of every step, written onto the last of fPictures.
    std::unique_ptr<PicturePages> fPages;
    Outcome fOutcome;
    std::string fError;
    // The points of the chain's images so far, and the step it stopped at (0 while going).
    const long fChainPointLimit;
    long fChainPoints;
    int32 fStoppedAt;
};
