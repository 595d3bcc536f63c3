// Volume labels through extended FCBs: search, create and rename of the label entry.
#include <cstring>

#include "platform/base/cp437_names.h"
#include "platform/dos/dos_table.h"
#include "platform/dos_api/dos.h"

namespace plat::dos {
namespace {

constexpr std::uint8_t kExtended = fcb::ExtendedFlag;
constexpr std::size_t kFlag = fcb::Flag, kAttr = fcb::Attr, kDrive = fcb::Drive, kName = fcb::Name;
constexpr std::size_t kNewName = fcb::NewName, kNameLen = fcb::NameLen;

bool IsExtendedLabelFcb(const std::uint8_t* fcb) {
    return fcb[kFlag] == kExtended && (fcb[kAttr] & attr::VolumeId) != 0;
}

// The drive an extended label FCB names, ready for use; nullptr with the failure in
// failure (notLabel when the FCB is no extended label FCB).
Drive* LabelFcbDrive(const std::uint8_t* fcb, Result notLabel, int& index, Result& failure) {
    if (!IsExtendedLabelFcb(fcb)) {
        failure = notLabel;
        return nullptr;
    }
    int drive = fcb[kDrive];
    index = drive == 0 ? CurrentIndex() : drive - 1;
    if (index < 0 || index > 25 || !Slot(index).drive) {
        failure = Result::InvalidDrive;
        return nullptr;
    }
    Drive* d = Slot(index).drive.get();
    if (Result code = d->Ready(); Failed(code)) {
        failure = code;
        return nullptr;
    }
    return d;
}

// The eleven characters of a label field, as given.
std::string LabelField(const std::uint8_t* p) { return std::string(reinterpret_cast<const char*>(p), kNameLen); }

bool LabelMatches(const std::uint8_t* pattern, const Str11& label) {
    char padded[kNameLen];
    std::memset(padded, ' ', kNameLen);
    std::memcpy(padded, label.data(), label.size());
    for (std::size_t i = 0; i < kNameLen; ++i) {
        char p = static_cast<char>(names::DosUpper(pattern[i]));
        if (p != '?' && p != static_cast<char>(names::DosUpper(static_cast<unsigned char>(padded[i])))) return false;
    }
    return true;
}

// The drive's label when the FCB's name field matches it; else the failure (notFound
// when there is no label or it does not match).
Result MatchingLabel(Drive& d, const std::uint8_t* fcb, Result notFound, Str11& label) {
    bool found = false;
    if (Result code = d.GetLabel(label, found); Failed(code)) return code;
    if (!found || !LabelMatches(fcb + kName, label)) return notFound;
    return Result::Ok;
}

}  // namespace

Result FcbSearchFirst(const std::uint8_t* fcb, std::uint8_t* dta) {
    int index = 0;
    Result failure = Result::Ok;
    Drive* d = LabelFcbDrive(fcb, Result::NoMoreFiles, index, failure);
    if (d == nullptr) return failure;
    Str11 label;
    if (Result r = MatchingLabel(*d, fcb, Result::NoMoreFiles, label); Failed(r)) return r;
    std::memset(dta, 0, kFcbSize);
    dta[kFlag] = kExtended;
    dta[kAttr] = attr::VolumeId;
    dta[kDrive] = static_cast<std::uint8_t>(index + 1);
    std::memset(dta + kName, ' ', kNameLen);
    std::memcpy(dta + kName, label.data(), label.size());
    dta[kName + kNameLen] = attr::VolumeId;  // the entry's attribute byte follows its name
    return Result::Ok;
}

Result FcbCreate(const std::uint8_t* fcb) {
    int index = 0;
    Result failure = Result::Ok;
    Drive* d = LabelFcbDrive(fcb, Result::AccessDenied, index, failure);
    if (d == nullptr) return failure;
    return d->SetLabel(LabelField(fcb + kName));
}

Result FcbRename(const std::uint8_t* fcb) {
    int index = 0;
    Result failure = Result::Ok;
    Drive* d = LabelFcbDrive(fcb, Result::AccessDenied, index, failure);
    if (d == nullptr) return failure;
    Str11 label;
    if (Result r = MatchingLabel(*d, fcb, Result::FileNotFound, label); Failed(r)) return r;
    return d->SetLabel(LabelField(fcb + kNewName));
}

}  // namespace plat::dos
