#include "RenderSession.h"

#include "FormulaParser.h"
#include "ImageMapping.h"
#include "PlanePicture.h"
#include "TransformCatalogue.h"
#include "TransformEvaluator.h"
#include "UnitScale.h"

#include "Errors.h"
#include "ViewPictureWriter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// The plane view of the desktop program's windows, in which every step is mapped: 450 pixels
// square below the menu bar, 0 at its centre, 25 pixels a unit.
constexpr float kViewSide = 450;
const BPoint kViewOrigin(kViewSide * 0.5f, kViewSide * 0.5f);
constexpr double kStartScale = 25.0;

const char* LabelOf(int32 code, bool ofDomain)
{
    const TransformEntry* entry = TransformCatalogue::Find(code);
    return ofDomain ? entry->domainLabel : entry->imageLabel;
}

std::string StepName(int32 step, int32 code)
{
    return "step " + std::to_string(step) + " (" + LabelOf(code, step == 1) + ")";
}

BPoint CentreOf(BRect bounds)
{
    return BPoint((bounds.left + bounds.right) * 0.5f, (bounds.top + bounds.bottom) * 0.5f);
}

} // namespace

RenderSession::RenderSession(const RenderOptions& options)
    : fOptions(options), fDomain(DomainOf(options)), fOutcome(kDone)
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
    shape.domainRect = rect;
    return shape;
}

RenderSession::Outcome RenderSession::Run()
{
    // Each picture is drawn as soon as its step is mapped, and a record is let go once the
    // next step has been mapped from it, so a long chain holds at most two images at a time.
    const std::vector<int32> toDraw = fOptions.StepsToDraw();
    auto drawn = [&toDraw](int32 step) {
        return std::find(toDraw.begin(), toDraw.end(), step) != toDraw.end();
    };
    bool going = !drawn(0) || DrawStep(0);
    for (size_t i = 0; going && i < fOptions.codes.size(); i++) {
        const int32 step = static_cast<int32>(i + 1);
        going = MapStep(static_cast<int32>(i)) && (!drawn(step) || DrawStep(step));
        if (fImages.size() > 1)
            fImages[fImages.size() - 2].reset();
    }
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

bool RenderSession::MapStep(int32 index)
{
    const int32 code = fOptions.codes[static_cast<size_t>(index)];
    const int32 step = index + 1;
    const bool byFormula = code == 0 && static_cast<size_t>(index) < fOptions.formulas.size();
    const TransformEntry* entry = TransformCatalogue::Find(code);
    if (!byFormula && (entry == nullptr || entry->domainTitle == nullptr))
        return Fail(kFailed, "step " + std::to_string(step) + ": no map has the code " +
                                 std::to_string(code));

    const TransformEvaluator constants = fOptions.Constants();
    MappedImage mapped;
    std::string name;
    std::string title;
    if (byFormula) {
        const FormulaParser::Result parsed =
            FormulaParser::Parse(fOptions.formulas[static_cast<size_t>(index)]);
        if (!parsed.ok)
            return Fail(kBadInput, "step " + std::to_string(step) + ": " + parsed.message);
        mapped =
            index == 0
                ? MapDomain(fDomain, constants, parsed.formula, kViewOrigin, kStartScale)
                : MapImage(*fImages.back(), constants, parsed.formula, kViewOrigin, kStartScale);
        name = "step " + std::to_string(step) + " (" + parsed.formula.Text() + ")";
        title = parsed.formula.Title(step);
    } else {
        mapped = index == 0 ? MapDomain(fDomain, constants, code, kViewOrigin, kStartScale)
                            : MapImage(*fImages.back(), constants, code, kViewOrigin, kStartScale);
        name = StepName(step, code);
        title =
            step == 1 ? std::string(entry->domainTitle) : std::to_string(step) + entry->imageTitle;
    }
    if (mapped.refusal.refused)
        return Fail(kBadInput, name + ": " + mapped.refusal.text);
    if (!mapped.Mapped())
        return Fail(kFailed, name + " mapped nothing");

    const ImageRecord& record = *mapped.record;
    StepFigures figures;
    figures.step = step;
    figures.code = code;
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
    const long corners = std::min<long>(record.cornerCount, record.CornerCapacity());
    figures.corners.assign(record.cornerPoints, record.cornerPoints + std::max(0L, corners));
    if (fOptions.points) {
        const long points = std::min<long>(record.outlineCount, record.OutlineCapacity());
        figures.outline.assign(record.outlinePoints, record.outlinePoints + std::max(0L, points));
    }
    if (!mapped.complete) {
        figures.partial = true;
        fNotes.push_back(name + ": " + kSampleLimitText + "; the image is traced only in part");
    }
    fSteps.push_back(std::move(figures));
    fImages.push_back(std::move(mapped.record));
    return true;
}

bool RenderSession::DrawStep(int32 step)
{
    const std::string path = fOptions.OutputPathForStep(step);
    const BRect bounds(0, 0, static_cast<float>(fOptions.width - 1),
                       static_cast<float>(fOptions.height - 1));
    // As the windows' views do when their window is given the picture's size, and then when
    // the zoom keys are pressed.
    const bool resized = bounds.Width() != kViewSide || bounds.Height() != kViewSide;
    const double factor =
        fOptions.zoomLevel > 0 ? UnitScale::kZoomFactor : 1 / UnitScale::kZoomFactor;
    const int32 zoomSteps = std::abs(fOptions.zoomLevel);

    DomainShape domain = fDomain;
    ImageRecord* image = step == 0 ? nullptr : fImages[static_cast<size_t>(step - 1)].get();
    if (resized) {
        if (image != nullptr)
            image->MoveOrigin(CentreOf(bounds));
        else
            domain.MoveOrigin(CentreOf(bounds));
    }
    for (int32 i = 0; i < zoomSteps; i++) {
        if (image != nullptr)
            image->ScaleBy(factor);
        else
            domain.Zoom(factor);
    }
    PlanePicture picture(bounds, image == nullptr ? &domain : nullptr, image);
    const status_t status = ViewPictureWriter::Write(
        &picture, path.c_str(), ViewPictureWriter::FormatForPath(path.c_str()));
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
