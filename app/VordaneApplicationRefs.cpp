#include "app/VordaneApplication.h"

#include "domain/MathWindow.h"
#include "text/FileScan.h"

#include "kit/app/Message.h"
#include "kit/app/Messenger.h"
#include "kit/interface/Alert.h"

void VordaneApplication::RefsReceived(BMessage* message)
{
    type_code type = 0;
    int32 count = 0;
    if (message->GetInfo("refs", &type, &count) != B_OK || type != B_REF_TYPE)
        return;

    for (int32 index = count - 1; index >= 0; --index) {
        entry_ref ref;
        if (message->FindRef("refs", index, &ref) != B_OK)
            continue;
        FileScan scan(ref);
        if (scan.CurrentState() == FileScan::kEmpty) {
            BAlert* alert = new BAlert("file error", "Attempt to read empty file.", "OK", nullptr,
                                       nullptr, B_WIDTH_AS_USUAL, B_INFO_ALERT);
            alert->Go();
            return;
        }
        if (scan.CurrentState() != FileScan::kReady)
            continue;

        // The domain window's file refers to the open file while it is scanned. The window
        // may have closed since the files were handed over, and the scan reads through its
        // own copy of the file, so a window closing meanwhile takes nothing from under it.
        bool shared = BMessenger(mathWindow).IsValid();
        if (shared)
            mathWindow->openedFile = scan.File();
        scan.Scan();
        if (shared && BMessenger(mathWindow).IsValid())
            mathWindow->openedFile.Unset();
    }
}
