/*
 * Translates errno values into the toolkit's status codes through one switch, in which several
 * values can share a code.
 */
#include "kit/support/Errors.h"

#include <cerrno>

int32_t StatusFromErrno(int error)
{
    switch (error) {
    case 0:
        return B_OK;
    case ENOENT:
        return B_ENTRY_NOT_FOUND;
    case EACCES:
    case EPERM:
        return B_PERMISSION_DENIED;
    case EEXIST:
        return B_FILE_EXISTS;
    case ENOMEM:
        return B_NO_MEMORY;
    case EISDIR:
        return B_IS_A_DIRECTORY;
    case ENOTDIR:
        return B_NOT_A_DIRECTORY;
    case ENAMETOOLONG:
        return B_NAME_TOO_LONG;
    case ENOSPC:
        return B_DEVICE_FULL;
    case EROFS:
        return B_READ_ONLY_DEVICE;
    case EMFILE:
    case ENFILE:
        return B_NO_MORE_FDS;
    case EPIPE:
        return B_BUSTED_PIPE;
    case ELOOP:
        return B_LINK_LIMIT;
    case EINTR:
        return B_INTERRUPTED;
    // EWOULDBLOCK equals EAGAIN on Linux and macOS, so a label of its own would not compile there.
    case EAGAIN:
        return B_WOULD_BLOCK;
    case EINVAL:
        return B_BAD_VALUE;
    case EIO:
        return B_IO_ERROR;
    // Unlisted values end here, so a nonzero errno never comes back as B_OK.
    default:
        return B_ERROR;
    }
}
