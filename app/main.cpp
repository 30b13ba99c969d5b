// The program: Vordane on the desktop. Without a display it still starts as a user would meet
// it, on the headless display of a 1280 by 1024 screen, saves a picture of that start-up
// screen, says where, and ends.

#include "VordaneApplication.h"

#include "Screen.h"
#include "headless/HeadlessScreen.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

const char* const kPictureName = "vordane-start-up.png";

// Where the picture goes: the current folder, or the temporary folder when that cannot be
// written.
std::string PicturePath()
{
    char folder[PATH_MAX];
    if (access(".", W_OK) == 0 && getcwd(folder, sizeof folder) != nullptr)
        return std::string(folder) + "/" + kPictureName;
    const char* temporary = getenv("TMPDIR");
    return std::string(temporary && temporary[0] ? temporary : "/tmp") + "/" + kPictureName;
}

int RunHeadless(int argc, char** argv)
{
    printf("No display found: running Vordane on the headless display.\n");
    // A file that cannot be read would raise an alert that no one here can answer, so the
    // headless start-up opens no files.
    if (argc > 1)
        printf("Without a display the files named on the command line are not opened.\n");
    fflush(stdout);
    BApplication::SetLaunchArguments({argv[0]});
    VordaneApplication* application = new VordaneApplication();
    int status = 0;
    HeadlessScreen::RunUntilIdle(application, [&] {
        std::string path = PicturePath();
        if (HeadlessScreen::SaveScreen(path.c_str()) == B_OK) {
            printf("The start-up screen is in %s\n", path.c_str());
            fflush(stdout);
        } else {
            fprintf(stderr, "Could not write the start-up screen to %s\n", path.c_str());
            status = 1;
        }
    });
    delete application;
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    // Asking for the screen chooses the display: the desktop's when there is one. The
    // headless display can then only be had when there is none.
    BScreen().Frame();
    if (HeadlessScreen::Use(1280, 1024) == B_OK)
        return RunHeadless(argc, argv);

    VordaneApplication* application = new VordaneApplication();
    application->Run();
    delete application;
    return 0;
}
