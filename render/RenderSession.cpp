/*
 * Applies a chain of maps to a domain one step at a time, draws the steps asked for into temporary
 * files, and then gives those files their names or copies them to standard output. Run maps a step
 * with MapStep, which appends its figures and its image, and then DrawStep reads both back by step
 * number, so mapping has to come before drawing. A finished picture and its name join two lists at
 * the same index, and Commit relies on that pairing. The first failure is kept as the outcome, and
 * Commit then hands it back without writing anything. Run therefore comes first and Commit last.
 */
#include "render/RenderSession.h"

#include "common/FileErrorText.h"
#include "common/KitGeometry.h"
#include "common/WindowTitles.h"
#include "core/ImageMapping.h"
#include "core/TransformEvaluator.h"
#include "core/UnitScale.h"
#include "render/PlanePicture.h"

#include "kit/interface/ViewPictureWriter.h"
#include "kit/support/Errors.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

// The plane view of the desktop program's windows, in which every step is mapped: 450 pixels
// square below the menu bar, 0 at its centre, 25 pixels a unit.
constexpr float kViewSide = 450;
const PlanePoint kViewOrigin(kViewSide * 0.5f, kViewSide * 0.5f);

// "step 2 (w --> sqrt(w))": the map as its menu item names it, or the formula as typed.
std::string StepName(int32 step, const MapChoice& map)
{
    // A formula typed by the user has no entry, so its own text is the name. An entry carries two
    // labels, and step 1 takes the domain's because its map is applied to the domain rather than
    // to an image.
    const TransformEntry* entry = map.Entry();
    const std::string named = entry == nullptr ? map.Text()
                              : step == 1      ? entry->domainLabel
                                               : entry->imageLabel;
    return "step " + std::to_string(step) + " (" + named + ")";
}

BPoint CentreOf(BRect bounds)
{
    return BPoint((bounds.left + bounds.right) * 0.5f, (bounds.top + bounds.bottom) * 0.5f);
}

} // namespace

// The help text gives both numbers.
static_assert(ImageRecord::kMaxOutlinePoints == 1048576 &&
              RenderSession::kChainPointLimit == 33554432);

// The options are held by reference and read again during Run and Commit, so they must outlive the
// session.
RenderSession::RenderSession(const RenderOptions& options, long chainPointLimit)
    : fOptions(options), fDomain(DomainOf(options)), fOutcome(kDone),
      fChainPointLimit(chainPointLimit), fChainPoints(0), fStoppedAt(0)
{
}

std::string RenderSession::StatusText(status_t status)
{
    return FileErrorText(status);
}

// Stops at the first name that fails and leaves `error` alone on success. Standard output has no
// name to try, so it passes at once.
bool RenderSession::CheckOutputs(const RenderOptions& options, std::string* error)
{
    if (options.ToStandardOutput())
        return true;
    for (int32 step : options.StepsToDraw()) {
        const std::string path = options.OutputPathForStep(step);
        // Making the file is the only sure test; it is removed again at once.
        PartFile probe;
        // Opened in the same mode as OpenOutput uses for a named file, so a link is treated here
        // as it will be when the picture is made.
        const status_t status = probe.SetTo(path.c_str(), PartFile::kFollowLink);
        if (status != B_OK) {
            *error = "cannot write '" + path + "': " + StatusText(status);
            return false;
        }
    }
    return true;
}

// Turns plane coordinates into pixels. Pixels grow downwards and imaginary parts upwards, so the
// larger imaginary part becomes the top edge. With the origin at (225, 225) and 25 pixels a unit,
// corners -1+0i and 2+1i give left 200, right 275, top 200 and bottom 225, whichever corner was
// given first.
DomainShape RenderSession::DomainOf(const RenderOptions& options)
{
    DomainShape shape = DomainShape::Start(kViewOrigin);
    if (!options.domainGiven)
        return shape;
    shape.isRectangle = options.isRectangle;
    const double x = shape.origin.x;
    const double y = shape.origin.y;
    const double scale = shape.pixelsPerUnit;
    BRect rect;
    if (options.isRectangle) {
        rect.left = static_cast<float>(x + std::min(options.re0, options.re1) * scale);
        rect.right = static_cast<float>(x + std::max(options.re0, options.re1) * scale);
        rect.top = static_cast<float>(y - std::max(options.im0, options.im1) * scale);
        rect.bottom = static_cast<float>(y - std::min(options.im0, options.im1) * scale);
    } else {
        // A circle's square stays square to the last bit.
        const float side = static_cast<float>(2 * options.radius * scale);
        rect.left = static_cast<float>(x + (options.centreRe - options.radius) * scale);
        rect.top = static_cast<float>(y - (options.centreIm + options.radius) * scale);
        rect.right = rect.left + side;
        rect.bottom = rect.top + side;
    }
    shape.SetPixels(FromKit(rect));
    return shape;
}

RenderSession::Outcome RenderSession::Run()
{
    // Each picture is drawn as soon as its step is mapped, and a record is let go once the
    // next step has been mapped from it, so a long chain holds at most two images at a time.
    const std::vector<int32> toDraw = fOptions.StepsToDraw();
    auto drawn = [this, &toDraw](int32 step) {
        // The step a chain stopped at stands in for a later single step asked for.
        const bool standsIn = fStoppedAt > 0 && fStoppedAt == step && !fOptions.allSteps &&
                              !toDraw.empty() && toDraw.back() > step;
        return standsIn || std::find(toDraw.begin(), toDraw.end(), step) != toDraw.end();
    };
    // The domain is drawn before any map is applied, as it needs no image record.
    bool going = !drawn(0) || DrawStep(0);
    for (size_t i = 0; going && fStoppedAt == 0 && i < fOptions.maps.size(); i++) {
        const int32 step = static_cast<int32>(i + 1);
        // MapStep has to run first: it appends the record that DrawStep reads and may set
        // fStoppedAt, which `drawn` looks at. A step that stops the chain is still drawn here,
        // since the loop tests fStoppedAt only before the next one.
        going = MapStep(static_cast<int32>(i)) && (!drawn(step) || DrawStep(step));
        // The record is freed but its slot stays, so the image of step n remains at index n - 1.
        if (fImages.size() > 1)
            fImages[fImages.size() - 2].reset();
    }
    if (fOutcome == kDone && fPages != nullptr) {
        const status_t status = fPages->Finish();
        if (status != B_OK)
            Fail(kBadInput,
                 "cannot write " + OutputName(fOptions.output) + ": " + StatusText(status));
    }
    // The document writes onto a file owned by fPictures, so it is let go before that list may be
    // cleared.
    fPages.reset();
    if (fOutcome != kDone) {
        fPictures.clear();
        fNames.clear();
    }
    return fOutcome;
}

// Keeps the first failure and ignores later ones. It returns false so that a step can fail and
// leave in one statement.
bool RenderSession::Fail(Outcome outcome, const std::string& error)
{
    if (fOutcome == kDone) {
        fOutcome = outcome;
        fError = error;
    }
    return false;
}

// `index` counts maps from 0 and `step` from 1. Past the first map the source is the last record
// in fImages, so the calls must be made in order, with no index left out.
bool RenderSession::MapStep(int32 index)
{
    const MapChoice& map = fOptions.maps[static_cast<size_t>(index)];
    const int32 step = index + 1;
    const MappingDriver driver = index == 0 ? MappingDriver::kDomain : MappingDriver::kImage;
    if (!map.OfferedBy(driver))
        return Fail(kFailed, "step " + std::to_string(step) + ": no map has the code " +
                                 std::to_string(map.Code()));

    const TransformEvaluator constants = fOptions.Constants();
    MappedImage mapped;
    const std::string name = StepName(step, map);
    const std::string title = map.Title(driver, step);
    // Running out of memory becomes a failed run with a message; other exceptions pass through to
    // the caller.
    try {
        mapped = index == 0 ? MapDomain(fDomain, constants, map, kViewOrigin,
                                        UnitScale::kStartScale, fOptions.lines)
                            : MapImage(*fImages.back(), constants, map, kViewOrigin,
                                       UnitScale::kStartScale);
    } catch (const std::bad_alloc&) {
        return Fail(kFailed, name + ": memory ran out for its image");
    }
    // A refusal comes with a reason the user can act on, so it counts as bad input; an image
    // missing without one counts as a failure of the program.
    if (mapped.refusal.refused)
        return Fail(kBadInput, name + ": " + mapped.refusal.text);
    if (!mapped.Mapped())
        return Fail(kFailed, name + " mapped nothing");

    const ImageRecord& record = *mapped.record;
    StepFigures figures;
    figures.step = step;
    figures.code = static_cast<int32>(map.Code());
    figures.title = title;
    figures.logged = true;
    figures.logNP = mapped.plan.switchCount;
    figures.logNC = mapped.plan.passes;
    figures.logCopies = record.copies;
    figures.hasN = step == 1;
    figures.logN = step == 1 ? record.outlineCount - 1 : 0;
    figures.passes = mapped.plan.passes;
    figures.copies = record.copies;
    figures.imageOutside = record.imageOutside;
    figures.outlineCount = record.outlineCount;
    figures.cornerCount = record.cornerCount;
    // The copy is held to what the record can store, while cornerCount above keeps the figure as
    // recorded. A count of 10 with room for 8 copies 8, and a negative count copies none.
    const long corners = std::min<long>(record.cornerCount, record.CornerCapacity());
    figures.corners.assign(record.cornerPoints, record.cornerPoints + std::max(0L, corners));
    // An outline can run to a million points, so it is copied only when the points were asked for.
    if (fOptions.points) {
        const long points = std::min<long>(record.outlineCount, record.OutlineCapacity());
        figures.outline.assign(record.outlinePoints, record.outlinePoints + std::max(0L, points));
        figures.TakeLines(record);
    }
    const bool more = static_cast<size_t>(step) < fOptions.maps.size();
    // Points of images already freed still count, so the limit bounds the total traced in a run
    // rather than what is held at once. At the default limit, 32 images of 1048576 points each
    // reach it.
    fChainPoints += record.outlineCount;
    // A partial image is noted even at the end of the chain, but it stops the chain only if
    // another map would have been applied to it.
    if (!mapped.complete) {
        figures.partial = true;
        fNotes.push_back(name + ": " + kSampleLimitText + "; the image is traced only in part" +
                         (more ? ", and the chain stops at this step" : ""));
        if (more)
            fStoppedAt = step;
    } else if (more && fChainPoints >= fChainPointLimit) {
        fNotes.push_back(name + ": the chain's images hold " + std::to_string(fChainPoints) +
                         " points, as many as one run traces; " + "the chain stops at this step");
        fStoppedAt = step;
    }
    // One entry goes into each list per step mapped; StyleOf and DrawStep look both up at step -
    // 1.
    fSteps.push_back(std::move(figures));
    fImages.push_back(std::move(mapped.record));
    return true;
}

void RenderSession::FrameView(const RenderOptions& options, BRect bounds, BPoint* origin,
                              double* pixelsPerUnit)
{
    // Pixel i covers [i - 0.5, i + 0.5], so a picture of w pixels spans w of them and its
    // centre lies at (w - 1) / 2.
    const double width = bounds.Width() + 1;
    const double height = bounds.Height() + 1;
    // The smaller ratio wins, so the whole view fits and the other direction has room to spare.
    // For 451 by 451 pixels and a view from -2 to 2 by -1 to 1, the ratios are 112.75 and 225.5,
    // so the scale is 112.75 and the origin lies at (225, 225). The view's edges must be in
    // ascending order and apart, or the division fails.
    const double scale = std::min(width / (options.viewRe1 - options.viewRe0),
                                  height / (options.viewIm1 - options.viewIm0));
    const double centreRe = (options.viewRe0 + options.viewRe1) / 2;
    const double centreIm = (options.viewIm0 + options.viewIm1) / 2;
    *origin = BPoint(static_cast<float>(bounds.left + (width - 1) / 2 - centreRe * scale),
                     static_cast<float>(bounds.top + (height - 1) / 2 + centreIm * scale));
    *pixelsPerUnit = scale;
}

// A title given wins, even without axes. With neither title nor axes the style keeps its default
// title. For a step above 0 the step must have been mapped, as its title comes from the figures.
PictureStyle RenderSession::StyleOf(int32 step) const
{
    PictureStyle style;
    style.axes = fOptions.axes;
    style.palette = fOptions.palette;
    style.scale = fOptions.scale;
    if (fOptions.title.has_value())
        style.title = *fOptions.title;
    else if (fOptions.axes)
        style.title = step == 0 ? kDomainWindowTitle : fSteps[static_cast<size_t>(step - 1)].title;
    return style;
}

std::string RenderSession::OutputName(const std::string& path) const
{
    return fOptions.ToStandardOutput() ? "a temporary file for standard output" : "'" + path + "'";
}

status_t RenderSession::OpenOutput(PartFile* file, const std::string& path) const
{
    if (!fOptions.ToStandardOutput())
        return file->SetTo(path.c_str(), PartFile::kFollowLink);
    // Standard output takes the picture only once the run has succeeded, so it is kept in a
    // file of its own until then, and removed after.
    const char* folder = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset.
    return file->SetToUnique(folder != nullptr && folder[0] != '\0' ? folder : "/tmp",
                             ".vordane-render-", ".part");
}

// Works on the image if there is one and on the domain otherwise, changing it in place.
void RenderSession::Place(BRect bounds, DomainShape* domain, ImageRecord* image) const
{
    if (fOptions.viewGiven) {
        BPoint origin;
        double pixelsPerUnit = 0;
        FrameView(fOptions, bounds, &origin, &pixelsPerUnit);
        if (image != nullptr) {
            // ScaleBy takes a factor, not a scale: going from 25 to 112.75 pixels a unit is a
            // factor of 4.51.
            image->ScaleBy(pixelsPerUnit / image->pixelsPerUnit);
            image->MoveOrigin(FromKit(origin));
        } else {
            domain->Zoom(pixelsPerUnit / domain->pixelsPerUnit);
            domain->MoveOrigin(FromKit(origin));
        }
    } else {
        // As the windows' views do when their window is given the picture's size, and then
        // when the zoom keys are pressed.
        const bool resized = bounds.Width() != kViewSide || bounds.Height() != kViewSide;
        const double factor =
            fOptions.zoomLevel > 0 ? UnitScale::kZoomFactor : 1 / UnitScale::kZoomFactor;
        // A level of -3 applies the reciprocal factor three times; level 0 applies none.
        const int32 zoomSteps = std::abs(fOptions.zoomLevel);
        if (resized) {
            if (image != nullptr)
                image->MoveOrigin(FromKit(CentreOf(bounds)));
            else
                domain->MoveOrigin(FromKit(CentreOf(bounds)));
        }
        for (int32 i = 0; i < zoomSteps; i++) {
            if (image != nullptr)
                image->ScaleBy(factor);
            else
                domain->Zoom(factor);
        }
    }
}

bool RenderSession::DrawStep(int32 step)
{
    const std::string path = fOptions.OutputPathForStep(step);
    // The edges name the first and last pixel, so 451 pixels run from 0 to 450.
    const BRect bounds(0, 0, static_cast<float>(fOptions.width - 1),
                       static_cast<float>(fOptions.height - 1));
    // The domain is placed on a copy, because step 1 is still to be mapped from fDomain after step
    // 0 is drawn. An image is placed in its own record.
    DomainShape domain = fDomain;
    ImageRecord* image = step == 0 ? nullptr : fImages[static_cast<size_t>(step - 1)].get();
    Place(bounds, &domain, image);
    PlanePicture picture(bounds, image == nullptr ? &domain : nullptr, image, fOptions.lines,
                         StyleOf(step));
    const float scale = static_cast<float>(fOptions.scale);
    status_t status = B_OK;
    if (fOptions.OneDocument()) {
        // The first step drawn opens the document and later ones add pages to it. Moving the
        // owning pointer into fPictures does not move the file, so the pointer given to fPages
        // stays good.
        if (fPages == nullptr) {
            auto file = std::make_unique<PartFile>();
            status = OpenOutput(file.get(), path);
            if (status == B_OK) {
                fPages = std::make_unique<PicturePages>(file.get(), scale);
                fPictures.push_back(std::move(file));
                fNames.push_back(path);
            }
        }
        // Skipped if the file could not be opened, as fPages is still null then.
        if (status == B_OK)
            status = fPages->AddPage(&picture);
    } else {
        auto file = std::make_unique<PartFile>();
        status = OpenOutput(file.get(), path);
        if (status == B_OK)
            status = ViewPictureWriter::Write(&picture, file.get(), fOptions.Format(), scale);
        // A picture that failed is not listed; its file is let go at the end of this block.
        if (status == B_OK) {
            fPictures.push_back(std::move(file));
            fNames.push_back(path);
        }
    }
    if (status != B_OK) {
        const std::string where =
            fOptions.ToStandardOutput() ? "a temporary file for standard output" : "'" + path + "'";
        return Fail(kBadInput, "cannot write " + where + ": " + StatusText(status));
    }
    return true;
}

RenderSession::Outcome RenderSession::CopyToStandardOutput(const PartFile& file,
                                                           const sigset_t& waiting)
{
    // The handled signals are held; they are taken only while waiting for the reader to make
    // room, so that once the last byte is out none can end the run. A write of PIPE_BUF bytes
    // into a pipe that has room never waits.
    const int in = open(file.TemporaryPath().c_str(), O_RDONLY | O_CLOEXEC);
    int error = in < 0 ? errno : 0;
    char buffer[PIPE_BUF];
    while (error == 0) {
        const ssize_t got = read(in, buffer, sizeof buffer);
        // Zero is the end of the file. An interrupted read is tried again, and any other error
        // ends the copy.
        if (got <= 0) {
            if (got < 0 && errno != EINTR)
                error = errno;
            if (got == 0 || error != 0)
                break;
            continue;
        }
        // A write may take fewer bytes than offered, so `at` moves on by what was accepted until
        // the buffer is out.
        for (ssize_t at = 0; error == 0 && at < got;) {
            pollfd out = {STDOUT_FILENO, POLLOUT, 0};
            // ppoll swaps in the mask and waits as one action, so a signal that arrived just
            // before is taken here instead of being left pending through the wait.
            if (ppoll(&out, 1, nullptr, &waiting) < 0) {
                if (errno != EINTR)
                    error = errno;
                continue;
            }
            // The poll's result is not examined. If the reader has gone, the write fails and gives
            // the reason, with SIGPIPE held so that it shows up as an error. A full pipe (EAGAIN)
            // leads back to the wait.
            const ssize_t put = write(STDOUT_FILENO, buffer + at, static_cast<size_t>(got - at));
            if (put >= 0)
                at += put;
            else if (errno != EINTR && errno != EAGAIN)
                error = errno;
        }
    }
    if (in >= 0)
        close(in);
    if (error != 0)
        Fail(kFailed, "the picture could not be written to standard output: " +
                          StatusText(StatusFromErrno(error)));
    return fOutcome;
}

RenderSession::Outcome RenderSession::Commit()
{
    // A failed run has already dropped its pictures, so its outcome is passed on unchanged.
    if (fOutcome != kDone)
        return fOutcome;
    if (fOptions.ToStandardOutput()) {
        // One picture, or one document of pages; its temporary file goes with the session.
        const sigset_t waiting = PartFile::HoldSignals();
        for (const std::unique_ptr<PartFile>& file : fPictures) {
            if (CopyToStandardOutput(*file, waiting) != kDone)
                break;
        }
        fPictures.clear();
        return fOutcome;
    }
    // Each picture is written out to the disk while a signal may still end the run; then the
    // signals wait for good, as a run whose pictures have their names has succeeded whatever
    // comes after.
    std::vector<PartFile*> files;
    // Every file is closed before any takes its name, so a full disk shows up while the old files
    // are still in place.
    for (size_t i = 0; i < fPictures.size(); i++) {
        const status_t status = fPictures[i]->Close();
        if (status != B_OK) {
            Fail(kBadInput, "cannot write '" + fNames[i] + "': " + StatusText(status));
            fPictures.clear();
            return fOutcome;
        }
        // Kept in the order of fPictures, so that the index CommitAll reports in `failed` also
        // finds the name in fNames.
        files.push_back(fPictures[i].get());
    }
    // The earlier mask is not kept, because the signals are not let through again.
    PartFile::HoldSignals();
    size_t failed = 0;
    const status_t status = PartFile::CommitAll(files, &failed);
    if (status != B_OK)
        Fail(kBadInput, "cannot write '" + fNames[failed] + "': " + StatusText(status));
    fPictures.clear();
    return fOutcome;
}
