// An image window following its source: the domain, or the image it was mapped from. Each
// step maps itself again in its own window's thread from the newest state its source offers,
// and offers its own new image to the windows mapped from it, so a change runs down every
// chain one window at a time while the windows above it are already drawing.

#include "image/VordaneView.h"

#include "constants/DataWindow.h"
#include "core/ImageMapping.h"
#include "log/Write.h"
#include "mapping/MappingSetup.h"

#include "kit/interface/Window.h"

#include <utility>

namespace {

constexpr const char* kKeptImageNote = "Last image kept: ";
constexpr const char* kPartialImageNote = "Max # pts exceeded: the image is traced in part";
constexpr const char* kChainBrokenNote = "An earlier step was closed: this image no longer follows";

} // namespace

std::shared_ptr<FollowSlot> VordaneView::AddFollower(BWindow* follower)
{
    return fFollowers.Add(follower, fSource ? fSource->Switch() : nullptr);
}

void VordaneView::FollowFrom(std::shared_ptr<FollowSlot> source)
{
    fSource = std::move(source);
}

bool VordaneView::Following() const
{
    return fSource != nullptr && fSource->Following();
}

void VordaneView::FollowSource()
{
    if (!fSource)
        return;
    SourceState state;
    const FollowSlot::Taken taken = fSource->Take(&state);
    if (taken == FollowSlot::Taken::kNothing)
        return;
    if (taken == FollowSlot::Taken::kSourceClosed) {
        // The image stays as it is, a snapshot, and so do the steps after it. Only a user who
        // has the images follow needs telling; with "Follow Domain" off every image is one.
        const bool following = fSource->Following();
        fSource.reset();
        fFollowers.CloseAll();
        if (following)
            SetFollowNote(kChainBrokenNote);
        return;
    }

    const MappingDriver driver = state.image ? MappingDriver::kImage : MappingDriver::kDomain;
    TransformEvaluator constants;
    if (!LockDataWindow())
        return; // the application is ending
    MappingSetup::CopyConstants(dataWindow, fMap, driver, &constants);
    dataWindow->UnlockLooper();

    const ImageRecord& shown = *fImage;
    MappedImage mapped =
        state.image ? MapImage(*state.image, constants, fMap, shown.origin, shown.pixelsPerUnit)
                    : MapDomain(state.domain, constants, fMap, shown.origin, shown.pixelsPerUnit,
                                shown.lines.perFamily);
    const std::string title = fMap.Title(driver, shown.iteration);
    if (!mapped.Mapped()) {
        // No alert while the user drags or types: the window keeps its last image and says
        // why, until the source or the constants allow the map again.
        if (mapped.refusal.refused) {
            std::string note = kKeptImageNote;
            note.append(mapped.refusal.text);
            SetFollowNote(note);
        }
        return;
    }
    if (!state.image)
        MappedFrom(state.domain, constants, fDomainLines);
    // The lines stay as this window's user left them: shown or hidden.
    TakeMapping(std::move(mapped.record), shown.lines.shown);

    if (!title.empty() && title != Window()->Title())
        Window()->SetTitle(title.c_str());
    SetFollowNote(mapped.complete ? "" : kPartialImageNote);
    Invalidate();
    // The steps after this one map from the new image while this window draws it.
    OfferImage();
}

void VordaneView::TakeMapping(std::unique_ptr<ImageRecord> record, bool linesShown)
{
    if (fMovedRe != 0)
        record->MoveImage(fMovedRe);
    if (fMovedIm != 0)
        record->MoveImage_i(-fMovedIm);
    record->lines.shown = linesShown;
    TakeImage(std::move(record));
}

bool VordaneView::MapLines()
{
    if (!fDomain || fDomainLines <= 0)
        return false;
    // By the constants the image was mapped with, so that only its lines are new, even when
    // the constants changed since and the image does not follow.
    const ImageRecord& shown = *fImage;
    MappedImage mapped = MapDomain(*fDomain, fDomainConstants, fMap, shown.origin,
                                   shown.pixelsPerUnit, fDomainLines);
    if (!mapped.Mapped() || mapped.record->lines.Empty())
        return false;
    TakeMapping(std::move(mapped.record), true);
    Invalidate();
    // The images mapped from this one, made without lines as it was, map theirs from these,
    // following or not: the image they map from is the one they show, now with lines.
    OfferImage();
    return true;
}

void VordaneView::OfferImage()
{
    if (fFollowers.IsEmpty())
        return;
    fFollowers.Offer(SourceState{{}, std::shared_ptr<const ImageRecord>(fImage->Copy())});
}

void VordaneView::SetFollowNote(const std::string& note)
{
    if (note == fFollowNote)
        return;
    fFollowNote = note;
    // Logged once as it appears, not again at every step of a drag that keeps it.
    if (!note.empty()) {
        std::string line = " ";
        line.append(Window()->Title()).append(": ").append(note);
        Write(line.c_str());
    }
    Invalidate();
}
