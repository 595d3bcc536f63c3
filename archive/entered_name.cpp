#include "archive/entered_name.h"

#include <array>
#include <cstddef>

#include "platform/base/ascii_case.h"
#include "platform/media/image_kind.h"

namespace arch {

namespace {

// As long as any extension entered (".IMG", ".ZIP", ".7Z" and the like; the test of
// entered names holds every kind to it).
constexpr std::size_t kLongestExtension = 4;

// A name's extension in capitals, held without an allocation: this is asked of every
// member listed and every row shown.
class UpperExtension {
public:
    explicit UpperExtension(std::string_view name) {
        const std::size_t dot = name.find_last_of("./\\");
        if (dot == std::string_view::npos || name[dot] != '.' || name.size() - dot > kLongestExtension) return;
        for (std::size_t i = dot; i < name.size(); ++i) {
            text_[length_++] = plat::AsciiUpper(name[i]);
        }
    }
    std::string_view View() const { return {text_.data(), length_}; }

private:
    std::array<char, kLongestExtension> text_{};
    std::size_t length_ = 0;
};

}  // namespace

bool IsImageName(std::string_view name) { return plat::fat::IsEnteredImageExtension(UpperExtension(name).View()); }

bool IsSheetName(std::string_view name) { return plat::fat::IsSheetExtension(UpperExtension(name).View()); }

bool HeadMayHoldImage(plat::fat::ImageIo& head, std::uint64_t size, std::string_view name) {
    return plat::fat::HeadMayHoldMedium(head, size, UpperExtension(name).View());
}

std::optional<EnteredAs> EnteredAsOf(std::string_view name) {
    const UpperExtension ext(name);
    if (ext.View().empty()) return std::nullopt;
    if (plat::fat::IsEnteredImageExtension(ext.View())) return EnteredAs{.image = true};
    const ArchiveKind* kind = ArchiveKindOfExtension(ext.View());
    if (kind == nullptr || kind->entering != Entering::Listed) return std::nullopt;
    return EnteredAs{.kind = kind};
}

}  // namespace arch
