#include "archive/description_member.h"

#include <array>

namespace arch {

namespace {
constexpr std::array<std::string_view, 2> kDescriptionNames{"FILE_ID.DIZ", "DESC.SDI"};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char c = a[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != b[i]) return false;
    }
    return true;
}
}  // namespace

std::optional<int> DescriptionRank(std::string_view storedName) {
    if (storedName.starts_with("./")) storedName.remove_prefix(2);  // as tar stores names
    for (std::size_t i = 0; i < kDescriptionNames.size(); ++i)
        if (SameIgnoringCase(storedName, kDescriptionNames[i])) return static_cast<int>(i);
    return std::nullopt;
}

std::optional<std::string> ReadDescriptionMember(const ArchiveKind& kind, ByteSource& source) {
    if (kind.description == nullptr) return std::nullopt;
    return kind.description(source);
}

}  // namespace arch
