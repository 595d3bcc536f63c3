/*
 * Maps the errno of a failed host call to the DOS code a program expects, using the kind of
 * operation where errno alone is ambiguous.
 */
#include "platform/host/host_errors.h"

#include <cerrno>

#include "platform/dos_api/dos.h"

namespace plat {

int DosCodeFromErrno(int e, HostOp op) {
    namespace err = dos::err;
    switch (e) {
        // The same error means a missing directory when one was being opened or read, and a
        // missing file otherwise.
        case ENOENT: return op == HostOp::Dir ? err::PathNotFound : err::FileNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP: return err::PathNotFound;
        case EMFILE:
        case ENFILE: return err::TooManyOpen;
        case EACCES:
        case EPERM:
        case EISDIR:
        case ETXTBSY:
        case EBUSY: return err::AccessDenied;
        case EROFS: return err::WriteProtected;
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return err::WriteError;
        case ENXIO:
        case ENODEV:
        case ENOMEDIUM: return err::NotReady;
        // Only a write gives the write code; open, read and directory calls share the read code.
        case EIO: return op == HostOp::Write ? err::WriteError : err::ReadError;
        default:
            switch (op) {
                case HostOp::Read: return err::ReadError;
                case HostOp::Write: return err::WriteError;
                case HostOp::Open: return err::AccessDenied;
                case HostOp::Dir: return err::ReadError;
            }
    }
    // Reached only with a value outside the four enumerators, since each of them returns above.
    return err::GeneralFailure;
}

}  // namespace plat
