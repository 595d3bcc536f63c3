/*
 * Turns an errno value from a host call into a DOS result, with op telling what was being done.
 * Listed codes map directly, except that ENOENT and EIO also depend on op, as do the codes not
 * listed.
 */
#include "platform/host/host_errors.h"

#include <cerrno>

#include "platform/dos_api/dos.h"

namespace plat {

dos::Result DosCodeFromErrno(int e, HostOp op) {
    switch (e) {
        case ENOENT: return op == HostOp::Dir ? dos::Result::PathNotFound : dos::Result::FileNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP: return dos::Result::PathNotFound;
        case EMFILE:
        case ENFILE: return dos::Result::TooManyOpen;
        case EACCES:
        case EPERM:
        case EISDIR:
        case ETXTBSY:
        case EBUSY: return dos::Result::AccessDenied;
        case EROFS: return dos::Result::WriteProtected;
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return dos::Result::WriteError;
        case ENXIO:
        case ENODEV:
        case ENOMEDIUM: return dos::Result::NotReady;
        case EIO: return op == HostOp::Write ? dos::Result::WriteError : dos::Result::ReadError;
        // An unlisted code still gets a result that fits the operation; a failed open counts as
        // access denied.
        default:
            switch (op) {
                case HostOp::Read: return dos::Result::ReadError;
                case HostOp::Write: return dos::Result::WriteError;
                case HostOp::Open: return dos::Result::AccessDenied;
                case HostOp::Dir: return dos::Result::ReadError;
            }
    }
    // Reached when op is none of the four values above.
    return dos::Result::GeneralFailure;
}

}  // namespace plat
