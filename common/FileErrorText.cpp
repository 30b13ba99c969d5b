/*
 * Chooses a short phrase for a storage status, to be put into a longer message. Every status gets
 * some text, and B_OK too would fall to the default, so call it only after a failure.
 */
#include "common/FileErrorText.h"

#include "kit/support/Errors.h"

std::string FileErrorText(status_t status)
{
    switch (status) {
    // A file about to be written need not exist yet, so a missing entry is put down to its folder.
    case B_ENTRY_NOT_FOUND:
        return "no such folder";
    case B_PERMISSION_DENIED:
        return "permission denied";
    case B_IS_A_DIRECTORY:
        return "it is a folder";
    case B_NOT_A_DIRECTORY:
        return "a part of the path is not a folder";
    case B_READ_ONLY_DEVICE:
        return "the file system is read-only";
    case B_DEVICE_FULL:
        return "no space left on the device";
    case B_NAME_TOO_LONG:
        return "the name is too long";
    case B_NO_MEMORY:
        return "not enough memory for the picture";
    case B_NO_MORE_FDS:
        return "too many open files";
    case B_LINK_LIMIT:
        return "too many symbolic links";
    case B_BAD_TYPE:
        return "it is a device, a pipe or a socket, not a file";
    case B_FILE_NOT_FOUND:
        return "the link leads to no file";
    case B_BUSTED_PIPE:
        return "the reader has closed the pipe";
    default:
        return "input/output error";
    }
}
