/*
 * Ranks stored member names against a short list of description names, and leaves the reading
 * itself to the function in the kind's row.
 */
#include "archive/description_member.h"

#include <array>

#include "platform/base/ascii_case.h"

namespace arch {

namespace {
// The index here is the rank returned, so the order is the order of preference.
constexpr std::array<std::string_view, 2> kDescriptionNames{"FILE_ID.DIZ", "DESC.SDI"};

}  // namespace

std::optional<int> DescriptionRank(std::string_view storedName) {
    if (storedName.starts_with("./")) storedName.remove_prefix(2);  // as tar stores names
    for (std::size_t i = 0; i < kDescriptionNames.size(); ++i)
        if (plat::SameIgnoringAsciiCase(storedName, kDescriptionNames[i])) return static_cast<int>(i);
    return std::nullopt;
}

std::optional<std::string> ReadDescriptionMember(const ArchiveKind& kind, ByteSource& source) {
    if (kind.description == nullptr) return std::nullopt;
    return kind.description(source);
}

}  // namespace arch
