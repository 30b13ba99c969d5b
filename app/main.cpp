// The program: Vordane on the desktop. Without a display it still starts as a user would meet
// it, on the headless display of a 1280 by 1024 screen, saves a picture of that start-up
// screen, says where, and ends.

#include "VordaneVersion.h"
#include "app/VordaneApplication.h"

#include "kit/display/headless/HeadlessScreen.h"
#include "kit/interface/Screen.h"
#include "kit/storage/PartFile.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

const char* const kHelpText =
    "Usage: vordane [FILE ...]\n"
    "\n"
    "Vordane studies maps of the complex plane: mark a region in the z-plane window, pick a\n"
    "map from its Transform menu, and an image window shows the image of the region.\n"
    "\n"
    "Each FILE is read as if it were chosen in the Open panel. Without a display, Vordane\n"
    "starts on a headless display, saves a picture of its start-up screen as\n"
    "vordane-start-up.png in the current folder (the temporary folder when that cannot be\n"
    "written), names the file and ends; files are then not opened.\n"
    "\n"
    "  -h, --help  show this text\n"
    "  --version   show the version and the licence\n"
    "\n"
    "vordane-render draws the same pictures from the command line.\n";

const char* const kPictureName = "vordane-start-up.png";

// Makes the file the picture goes to: "vordane-start-up.png" in the current folder, written
// beside it and renamed over it; or, when the current folder cannot be written, a file of a
// name drawn at random in the temporary folder, which every user writes to, so that no one can
// have set a link or a file in its way.
status_t MakePictureFile(PartFile* file)
{
    char folder[PATH_MAX];
    if (getcwd(folder, sizeof folder) != nullptr) {
        status_t status = file->SetTo((std::string(folder) + "/" + kPictureName).c_str());
        if (status != B_PERMISSION_DENIED && status != B_READ_ONLY_DEVICE)
            return status;
    }
    const char* temporary = getenv("TMPDIR");
    return file->SetToUnique(temporary && temporary[0] ? temporary : "/tmp", "vordane-start-up-",
                             ".png");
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
    PartFile::RemoveOnSignals();
    HeadlessScreen::RunUntilIdle(application, [&] {
        PartFile picture;
        status_t saved = MakePictureFile(&picture);
        if (saved == B_OK)
            saved = HeadlessScreen::SaveScreen(&picture);
        if (saved == B_OK)
            saved = picture.Commit();
        if (saved == B_OK) {
            printf("The start-up screen is in %s\n", picture.Path().c_str());
            fflush(stdout);
        } else {
            fprintf(stderr, "Could not write the start-up screen to %s\n",
                    picture.Path().empty() ? kPictureName : picture.Path().c_str());
            status = 1;
        }
    });
    delete application;
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    // These two answer and end before any display or window exists. A file with such a name
    // is opened as ./--help.
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::fputs(VordaneVersionText("vordane").c_str(), stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kHelpText, stdout);
            return 0;
        }
    }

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
