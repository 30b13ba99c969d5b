/*
 * Computes frames for windows in two separate ways. Arranged places a whole list at once, working
 * on plain rectangles through OnScreen, Cascaded and Fitted. NextFrame and Join follow windows as
 * they open: Join appends a Place shared with the new Member, the Member's destructor clears the
 * window pointer in it, and NextFrame drops cleared entries from the end of fPlaces until it finds
 * an open window.
 */
#include "common/WindowCascade.h"

#include "kit/interface/Window.h"

#include <algorithm>
#include <cmath>

bool WindowCascade::OnScreen(BRect frame, BRect screen)
{
    return frame.left >= screen.left && frame.right <= screen.right &&
           frame.top - kTitleRoom >= screen.top && frame.bottom <= screen.bottom;
}

BRect WindowCascade::TitleBar(BRect frame)
{
    return BRect(frame.left, frame.top - kTitleRoom, frame.right, frame.top - 1);
}

BRect WindowCascade::Fitted(BRect frame, BRect screen)
{
    if (OnScreen(frame, screen))
        return frame;
    const float left = screen.left + kMargin;
    const float top = screen.top + kTitleRoom;
    // A screen of a fractional scale ends inside a unit; the window ends a whole unit before.
    const float right = std::floor(screen.right) - kMargin;
    const float bottom = std::floor(screen.bottom) - kMargin;
    frame.right = frame.left + std::min(frame.Width(), std::max(0.0f, right - left));
    frame.bottom = frame.top + std::min(frame.Height(), std::max(0.0f, bottom - top));
    // The right and bottom edges are pulled in first, then left and top pushed out, so the top
    // left wins on a screen too small for both margins. With a screen from 0 to 799 across, a
    // frame from 700 to 900 moves by 793 - 900 = -107 and spans 593 to 793.
    frame.OffsetBy(std::min(0.0f, right - frame.right), std::min(0.0f, bottom - frame.bottom));
    frame.OffsetBy(std::max(0.0f, left - frame.left), std::max(0.0f, top - frame.top));
    return frame;
}

BRect WindowCascade::Cascaded(BRect frame, BRect screen, int step)
{
    frame.OffsetTo(screen.left + kFirstLeft + kStep * static_cast<float>(step),
                   screen.top + kFirstTop + kStep * static_cast<float>(step));
    // Shrinking keeps the top left on its step; the inner max stops a far step from giving a
    // negative size, and Fitted then moves such a frame back.
    frame.right = std::min(frame.right, std::max(frame.left, std::floor(screen.right) - kMargin));
    frame.bottom = std::min(frame.bottom, std::max(frame.top, std::floor(screen.bottom) - kMargin));
    return Fitted(frame, screen);
}

std::vector<BRect> WindowCascade::Arranged(const std::vector<BRect>& frames, BRect screen)
{
    std::vector<bool> cascaded;
    for (const BRect& frame : frames)
        cascaded.push_back(!OnScreen(frame, screen));
    std::vector<BRect> placed(frames);
    // Each pass renumbers the steps from 0, since a window taken in pushes the cascaded ones after
    // it a step down, where they may cover other title bars. Flags only turn from false to true,
    // so the loop ends.
    for (bool changed = true; changed;) {
        int step = 0;
        for (size_t i = 0; i < frames.size(); i++)
            placed[i] = cascaded[i] ? Cascaded(frames[i], screen, step++) : frames[i];
        // A window shown later lies over one shown before it: a cascaded one that would hide
        // an earlier one's title bar takes that one into the cascade, ahead of it.
        changed = false;
        for (size_t later = 0; later < frames.size(); later++) {
            for (size_t earlier = 0; cascaded[later] && earlier < later; earlier++) {
                if (!cascaded[earlier] && placed[later].Intersects(TitleBar(placed[earlier]))) {
                    cascaded[earlier] = true;
                    changed = true;
                }
            }
        }
    }
    return placed;
}

WindowCascade::Member::~Member()
{
    // Waits while NextFrame reads this window's frame. The Place itself lives on in fPlaces.
    std::lock_guard<std::mutex> lock(fPlace->mutex);
    fPlace->window = nullptr;
}

BRect WindowCascade::NextFrame(BRect first)
{
    while (!fPlaces.empty()) {
        {
            // The inner block releases the lock before pop_back can destroy the Place and its
            // mutex.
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
