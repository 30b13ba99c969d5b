#include "common/PictureSaver.h"

#include "common/FileErrorText.h"

#include "kit/app/Message.h"
#include "kit/app/Messenger.h"
#include "kit/interface/Alert.h"
#include "kit/interface/InterfaceDefs.h"
#include "kit/interface/ViewPictureWriter.h"
#include "kit/interface/Window.h"
#include "kit/storage/Entry.h"
#include "kit/storage/FilePanel.h"

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <mutex>

namespace {

// The folder the last picture went to, by whichever window saved it: a user who saves a
// series of figures keeps finding the panel where the last one went.
std::mutex sFolderLock;
std::string sLastFolder;

std::string LastFolder()
{
    std::lock_guard<std::mutex> lock(sFolderLock);
    return sLastFolder;
}

void SetLastFolder(const std::string& folder)
{
    std::lock_guard<std::mutex> lock(sFolderLock);
    sLastFolder = folder;
}

void Refuse(const std::string& name, const std::string& folder, status_t status)
{
    std::string text = "\xE2\x80\x9C" + name + "\xE2\x80\x9D cannot be saved in " + folder + ": " +
                       FileErrorText(status) + ".";
    BAlert* alert = new BAlert(PictureSaver::kAlertTitle, text.c_str(), "OK", nullptr, nullptr,
                               B_WIDTH_AS_USUAL, B_STOP_ALERT);
    alert->SetShortcut(0, B_ESCAPE);
    alert->Go();
}

// Whether the user agrees to replace the file that has the name. "Cancel" is the default, so
// that an Enter pressed once too often keeps the file.
bool AgreeToReplace(const std::string& name, const std::string& folder)
{
    std::string text = "A file named \xE2\x80\x9C" + name + "\xE2\x80\x9D already exists in " +
                       folder + ". Replace it with this picture?";
    BAlert* alert = new BAlert(PictureSaver::kAlertTitle, text.c_str(), "Replace", "Cancel",
                               nullptr, B_WIDTH_AS_USUAL, B_WARNING_ALERT);
    alert->SetShortcut(1, B_ESCAPE);
    return alert->Go() == 0;
}

} // namespace

PictureSaver::PictureSaver(BWindow* window) : fWindow(window), fPanel(nullptr) {}

PictureSaver::~PictureSaver()
{
    delete fPanel;
}

void PictureSaver::ShowPanel()
{
    // Made at the first use, so that it opens where the last picture of any window went, or
    // else in the folder the program was started in.
    const std::string folder = LastFolder();
    std::error_code error;
    const bool there = !folder.empty() && std::filesystem::is_directory(folder, error);
    if (fPanel == nullptr) {
        BMessenger target(fWindow);
        std::string current = std::filesystem::current_path(error).string();
        entry_ref start(there ? folder : current);
        fPanel = new BFilePanel(B_SAVE_PANEL, &target, there || !current.empty() ? &start : nullptr,
                                0, false, nullptr, nullptr, false, false);
    } else if (there && folder != fFolderSeen) {
        // A picture was saved since, by this window or another: the panel goes where it went.
        // Otherwise it stays in the folder the user left it in.
        fPanel->SetPanelDirectory(folder.c_str());
    }
    fFolderSeen = folder;
    fPanel->SetNoteText("");
    fPanel->SetSaveText(ProposedName(fWindow->Title()).c_str());
    fPanel->Show();
}

void PictureSaver::Save(const BMessage* request, BView* view)
{
    entry_ref directory;
    const char* typed = nullptr;
    if (request->FindRef("directory", &directory) != B_OK ||
        request->FindString("name", &typed) != B_OK || typed == nullptr || typed[0] == '\0')
        return;
    const std::string name = typed;
    const std::string ending = EndingNote(name);
    if (!ending.empty()) {
        // Refused rather than given an ending of the saver's choosing: the panel keeps the
        // name as typed, to be mended.
        if (fPanel != nullptr)
            fPanel->SetNoteText(ending.c_str());
        return;
    }
    const std::string folder = directory.Path();
    const std::string path = (std::filesystem::path(folder) / name).string();

    // Asking whether to replace a file that could not be written anyway would be asking in
    // vain, so the folder is tried first.
    status_t status = ViewPictureWriter::CheckWritable(path.c_str());
    if (status != B_OK) {
        Refuse(name, folder, status);
        return;
    }
    struct stat info;
    if (lstat(path.c_str(), &info) == 0 && !AgreeToReplace(name, folder))
        return;
    status = ViewPictureWriter::Write(view, path.c_str(),
                                      ViewPictureWriter::FormatForPath(name.c_str()));
    if (status != B_OK) {
        Refuse(name, folder, status);
        return;
    }
    SetLastFolder(folder);
    if (fPanel != nullptr)
        fPanel->Hide();
}

std::string PictureSaver::ProposedName(const char* title)
{
    std::string name;
    for (const char* c = title != nullptr ? title : ""; *c != '\0'; c++) {
        const bool unfit =
            std::strchr("/\\:*?\"<>|", *c) != nullptr || static_cast<unsigned char>(*c) < 0x20;
        const char put = unfit ? ' ' : *c;
        // Runs of spaces, and those at either end, are left out.
        if (put == ' ' && (name.empty() || name.back() == ' '))
            continue;
        name += put;
    }
    while (!name.empty() && (name.back() == ' ' || name.back() == '.'))
        name.pop_back();
    if (name.empty())
        name = "Picture";
    return name + ".png";
}

std::string PictureSaver::EndingNote(const std::string& name)
{
    if (ViewPictureWriter::FormatForPath(name.c_str()) != B_PICTURE_UNKNOWN_FORMAT)
        return "";
    return "\xE2\x80\x9C" + name +
           "\xE2\x80\x9D is not saved: a picture\xE2\x80\x99s name ends in .png, .svg or .pdf.";
}
