/*
 * Opens a new image window for a map applied to a domain or to another image. The mapping is
 * computed before any window exists, so a refused or failed map returns nullptr with no window to
 * take down. The finished record then moves into the window, which is tied to its cascade, its
 * source and its choices before it is shown. source.image decides the path throughout: when it is
 * null, source.domain must be set.
 */
#include "mapping/ImageOpener.h"

#include "common/KitGeometry.h"
#include "common/WindowCascade.h"
#include "core/ImageMapping.h"
#include "core/UnitScale.h"
#include "image/VordaneView.h"
#include "image/VordaneWindow.h"
#include "log/Write.h"
#include "mapping/MappingSetup.h"

#include "kit/interface/Screen.h"

BRect ImageOpener::FrameFor(const ImageSource& source)
{
    BRect frame = source.window->Frame();
    if (source.image != nullptr) {
        frame.OffsetBy(60, 20);
        return frame;
    }
    // Leaves a gap of 40 to the right of the domain window: a frame from 100 to 500 moves by 440
    // and starts at 540. The cascade, if there is one, may choose another place.
    frame.OffsetBy(frame.right - frame.left + 40, 0);
    return source.cascade != nullptr ? source.cascade->NextFrame(frame) : frame;
}

BWindow* ImageOpener::Open(const MapChoice& map, const ImageSource& source)
{
    const MappingDriver driver =
        source.image != nullptr ? MappingDriver::kImage : MappingDriver::kDomain;
    if (!map.OfferedBy(driver)) {
        Write(" bad code ");
        return nullptr;
    }
    TransformEvaluator constants;
    if (!MappingSetup::TakeConstants(source.dataWindow, map, driver, &constants))
        return nullptr;

    // Where the window will stand once it is kept on the screen, so that 0 lies at its view's
    // centre even when the screen made it smaller.
    const BRect frame = VordaneWindow::PlacedOnScreen(FrameFor(source), BScreen().Frame());
    // Computed from the same frame the window is later made with; a different frame there would
    // put 0 off the view's centre.
    const PlanePoint origin = FromKit(VordaneView::StartOrigin(VordaneWindow::ViewBounds(frame)));
    MappedImage mapped =
        source.image != nullptr
            ? MapImage(*source.image, constants, map, origin, UnitScale::kStartScale)
            : MapDomain(*source.domain, constants, map, origin, UnitScale::kStartScale,
                        source.choices.LinesShown());
    if (mapped.refusal.refused) {
        // A formula defined nowhere on the region; the catalogue's refusals were alerted
        // above, with the constants.
        MappingSetup::Alert(mapped.refusal.title, mapped.refusal.text);
        return nullptr;
    }
    if (!mapped.Mapped()) {
        Write(" bad code ");
        return nullptr;
    }

    // This refers to the record that mapped still owns, so the title and counts are taken before
    // the record moves into the window.
    const ImageRecord& record = *mapped.record;
    const std::string title = map.Title(driver, record.iteration);
    const long copies = record.copies;
    const long samples = record.outlineCount - 1;
    VordaneWindow* window = new VordaneWindow(frame, title.c_str(), std::move(mapped.record));
    if (source.cascade != nullptr)
        window->cascadePlace = source.cascade->Join(window);
    VordaneView* image = window->view;
    image->MapBy(map);
    image->SetDataWindow(source.dataWindow);
    // Registers the new window with its source and keeps the returned slot, through which the
    // image later takes the source's newer states.
    image->FollowFrom(source.addFollower(window));
    // Only an image made straight from the domain keeps the domain and constants, which MapLines
    // needs to add grid lines later.
    if (source.image == nullptr)
        image->MappedFrom(*source.domain, constants, source.choices.gridLineCount);
    image->SetChoices(source.choices);

    MappingSetup::LogPlan(mapped.plan, copies);
    if (map.IsFormula())
        MappingSetup::LogSheets(mapped.sheetsCapped, copies);
    // Reaching the sample limit is no failure: the user is told, and the partly traced image is
    // still shown.
    if (!mapped.complete)
        MappingSetup::AlertSampleLimit();
    if (driver == MappingDriver::kDomain)
        Write(" N=", samples);
    window->Show();
    return window;
}
