#pragma once

#include "kit/interface/Point.h"
#include "kit/interface/Rect.h"

#include <memory>
#include <mutex>
#include <vector>

class BWindow;

// The windows one window opens one after another, each placed a step down and to the right of
// the newest of them that is still open, so that none hides the one before it: the domain
// window's image windows. Closing the newest lets the next one take its place.
//
// The cascade belongs to the thread of the window that opens the windows. Each window it
// places lives in a thread of its own and holds a Member, which it lets go as it is deleted;
// the member's mutex keeps the window from going while the cascade reads its frame.
class WindowCascade {
public:
    // The step from one window of the cascade to the next.
    static constexpr float kStep = 30;
    // Room above a window's frame for the title bar the desktop adds, and the margin a window
    // moved or shrunk onto the screen keeps from its edges.
    static constexpr float kTitleRoom = 20;
    static constexpr float kMargin = 6;
    // Where a cascade on the screen starts, from the screen's top left.
    static constexpr float kFirstLeft = 6;
    static constexpr float kFirstTop = 30;

    // Whether a window at `frame` lies whole on `screen`, its title bar included.
    static bool OnScreen(BRect frame, BRect screen);
    // The title bar above a window at `frame`.
    static BRect TitleBar(BRect frame);
    // `frame` as it opens on `screen`: as it is when it lies on it; else shrunk to the screen
    // (less its margins and the title bar's room) where it is larger, and moved as little as
    // takes it onto the screen.
    static BRect Fitted(BRect frame, BRect screen);
    // `frame` at the `step`-th place of a cascade from the screen's top left, shrunk where it
    // would reach past the screen's right or bottom margin.
    static BRect Cascaded(BRect frame, BRect screen, int step);
    // The frames of windows shown one after another in this order, on `screen`: each where it
    // is asked for when it lies on the screen; those that do not cascade from the screen's top
    // left in their order, and so does one whose title bar a cascaded window would cover, so
    // that every title bar stays in sight.
    static std::vector<BRect> Arranged(const std::vector<BRect>& frames, BRect screen);

    class Member {
    public:
        ~Member();
        Member(const Member&) = delete;
        Member& operator=(const Member&) = delete;

    private:
        friend class WindowCascade;
        struct Place {
            std::mutex mutex;
            const BWindow* window;
        };
        explicit Member(std::shared_ptr<Place> place) : fPlace(std::move(place)) {}

        std::shared_ptr<Place> fPlace;
    };

    // The frame for a new window: a step from where the newest window still open stands now
    // (the user may have moved it), or `first` while none is open.
    BRect NextFrame(BRect first);
    // Makes `window`, made at the frame NextFrame gave, the newest of the cascade. The window
    // keeps the member until it is deleted.
    std::unique_ptr<Member> Join(const BWindow* window);

private:
    std::vector<std::shared_ptr<Member::Place>> fPlaces;
};
