#include "image/VordaneView.h"

#include "mapping/ImageOpener.h"

#include "kit/interface/Window.h"

// Maps this image once more into a further image window, 60 pixels right of and 20 below
// this one. Runs in this window's thread and returns once the new window is shown.
void VordaneView::Transform(const MapChoice& map)
{
    ImageSource source;
    source.image = fImage.get();
    source.window = Window();
    source.dataWindow = dataWindow;
    source.choices = Choices();
    source.addFollower = [this](BWindow* window) { return AddFollower(window); };
    ImageOpener::Open(map, source);
}
