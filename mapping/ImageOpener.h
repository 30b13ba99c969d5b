#pragma once

#include "common/FollowSlot.h"
#include "common/PlaneChoices.h"
#include "core/DomainShape.h"
#include "core/MapChoice.h"
#include "kit/interface/Rect.h"

#include <functional>
#include <memory>

class BWindow;
class DataWindow;
class ImageRecord;
class WindowCascade;

// What a new image window is mapped from, and what it takes over from the window it is
// mapped from: the domain window, or an image window with its record and step.
struct ImageSource {
    // The domain, for an image of the domain; or the image, for an image of an image.
    const DomainShape* domain = nullptr;
    const ImageRecord* image = nullptr;
    // The source window: a new image of an image opens 60 right of and 20 below it; an image
    // of the domain beside it, or a step from the newest image still open in `cascade`.
    const BWindow* window = nullptr;
    WindowCascade* cascade = nullptr;
    DataWindow* dataWindow = nullptr;
    // The window's choices, which the new window takes over: "Axes", "Print Palette" and the
    // coordinate lines (of the domain, as many of each family as it shows; an image of an
    // image carries its source's).
    PlaneChoices choices;
    // Links the new window to the source's followers, before it is shown.
    std::function<std::shared_ptr<FollowSlot>(BWindow*)> addFollower;
};

// The window side of every mapping: takes a map and a source, reads the constants once under
// the constants window's lock, calls the core, writes the log, shows the refusal's alert or
// opens the image window with everything it takes over from its source. Both Transform
// menus, the Formula dialog and whatever else maps come here. Runs in the source window's
// thread and returns once the new window is shown (or nothing was made).
class ImageOpener {
public:
    // The new window, or null when nothing was mapped.
    static BWindow* Open(const MapChoice& map, const ImageSource& source);

    // Where the image window of a source opens, before the screen keeps its bar on it.
    static BRect FrameFor(const ImageSource& source);
};
