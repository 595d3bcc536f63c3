#include "app/cli_error_text.h"

#include <cerrno>

#include "platform/system/standard_output.h"
#include "ui/messages.h"

namespace {

// The host error a DOS code stands for when it came from a host call (as
// platform/host/host_errors.cpp maps them); 0 for the faults of a disk.
int HostError(plat::dos::Result r) {
    using plat::dos::Result;
    switch (r) {
        case Result::FileNotFound:
        case Result::PathNotFound: return ENOENT;
        case Result::TooManyOpen: return EMFILE;
        case Result::AccessDenied: return EACCES;
        case Result::WriteProtected: return EROFS;
        case Result::WriteError: return ENOSPC;
        case Result::ReadError: return EIO;
        case Result::NotReady: return ENXIO;
        case Result::InvalidDrive: return ENODEV;
        default: return 0;
    }
}

}  // namespace

std::string ResultText(plat::dos::Result r) {
    if (const int error = HostError(r); error != 0) return plat::ErrorText(error);
    std::string text(IoErrorText(plat::dos::Number(r)));
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string ChoicesText(std::initializer_list<std::string_view> choices) {
    std::string text;
    std::size_t i = 0;
    for (std::string_view c : choices) {
        if (i > 0) text += i + 1 == choices.size() ? " or " : ", ";
        text += c;
        ++i;
    }
    return text;
}
