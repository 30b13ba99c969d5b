#include "common/WindowCascade.h"

#include "kit/interface/Window.h"

WindowCascade::Member::~Member()
{
    std::lock_guard<std::mutex> lock(fPlace->mutex);
    fPlace->window = nullptr;
}

BRect WindowCascade::NextFrame(BRect first)
{
    while (!fPlaces.empty()) {
        {
            const std::shared_ptr<Member::Place> place = fPlaces.back();
            std::lock_guard<std::mutex> lock(place->mutex);
            if (place->window != nullptr) {
                BRect frame = place->window->Frame();
                frame.OffsetBy(kStep, kStep);
                return frame;
            }
        }
        // A window that has gone no longer places the next one; the one before it does.
        fPlaces.pop_back();
    }
    return first;
}

std::unique_ptr<WindowCascade::Member> WindowCascade::Join(const BWindow* window)
{
    auto place = std::make_shared<Member::Place>();
    place->window = window;
    fPlaces.push_back(place);
    return std::unique_ptr<Member>(new Member(place));
}
