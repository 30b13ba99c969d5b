#include "domain/MathView.h"

#include "mapping/ImageOpener.h"

#include "kit/interface/Window.h"

// Maps the domain's boundary into a new image window of the domain window's size: the first
// beside the domain window, each further one a step from the newest still open, so that they
// cascade instead of piling up at one place. Runs in the domain window's thread and returns once
// the new window is shown.
void MathView::Transform(const MapChoice& map)
{
    const DomainShape domain = Shape();
    ImageSource source;
    source.domain = &domain;
    source.window = Window();
    source.cascade = &fImageCascade;
    source.dataWindow = dataWindow;
    source.choices = Choices();
    source.addFollower = [this](BWindow* window) { return AddFollower(window); };
    ImageOpener::Open(map, source);
}
