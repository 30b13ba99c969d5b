// The constants window's evaluator, the one the windows map through, logs a code it has no map
// for; the mapping core reports nothing itself.

#include "../log/LogRecorder.h"
#include "../support/CatalogueEntry.h"

#include "constants/DataWindow.h"
#include "core/DomainShape.h"
#include "core/TransformEvaluator.h"

#include <gtest/gtest.h>

#include <vector>

TEST(DataWindowEvaluator, UnknownCodeIsLoggedByTheConstantsWindowOnly)
{
    const std::vector<BMessage> log = LogRecorder::Capture([] {
        Complex z = {1, 1}, w = {0, 0}, cutTrack, innerTrack, branch, innerBranch;
        // The mapping core reports nothing itself; the evaluator of the constants window,
        // which the windows map through, logs the code it has no map for.
        TransformEvaluator evaluator;
        evaluator.TransformZ(&z, &w, &cutTrack, &innerTrack, &branch, &innerBranch, EntryOf(332));
        const DomainShape domain = DomainShape::Start(PlanePoint(225, 225));
        DataWindow* window = new DataWindow(BRect(6, 550, 250, 800), domain);
        window->TransformZ(&z, &w, &cutTrack, &innerTrack, &branch, &innerBranch, 332);
        window->TransformZ(&z, &w, &cutTrack, &innerTrack, &branch, &innerBranch, 301);
        window->Lock();
        window->Quit();
    });
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].what, 100001u);
    const char* text = nullptr;
    ASSERT_EQ(log[0].FindString("T", &text), B_OK);
    EXPECT_STREQ(text, " bad code ");
}
