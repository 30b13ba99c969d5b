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
