/*
 * Checks that deleting a CharBuffer whose itsFile is still set shows an alert and then ends the
 * process. The deletion runs in a death test's child process, where a second thread finds the
 * alert, prints its text for the parent to match and presses OK.
 */
#include "text/CharBuffer.h"

#include "kit/app/Application.h"
#include "kit/interface/Alert.h"
#include "kit/testing/HeadlessDriver.h"
#include "kit/testing/WidgetDriver.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>

namespace {

// Shows the alert's title and text on the error stream once it appears, then answers it.
void AnswerAlert()
{
    HeadlessDriver driver;
    BWindow* alert = driver.FindWindow("file not null");
    if (alert == nullptr || !alert->Lock())
        return;
    std::string text = static_cast<BAlert*>(alert)->Text();
    alert->Unlock();
    fprintf(stderr, "alert shown: %s\n", text.c_str());
    WidgetDriver(driver).AnswerAlert("file not null", "OK");
}

TEST(CharBufferAlertDeathTest, ABufferDestroyedWithItsFileAttachedAlertsAndStops)
{
    // This style runs the test program anew for the child, so no thread or application state is
    // carried over into it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            HeadlessDriver::UseHeadless();
            BApplication::SetLaunchArguments({"vordane-test"});
            BApplication* application = new BApplication("application/x-vordane-text-test");
            HeadlessDriver::RunApplication(application, [] {
                // Started before the delete, because the alert appears while this thread is inside
                // the destructor.
                std::thread answer(AnswerAlert);
                answer.detach();
                BFile file;
                CharBuffer* buffer = new CharBuffer();
                buffer->itsFile = &file;
                delete buffer;
            });
        },
        "alert shown: itsFile not null!!!!.* asdf");
}

} // namespace
