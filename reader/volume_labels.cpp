#include <algorithm>
#include <cassert>
#include <ranges>

#include "catalog/catalog_node.h"
#include "catalog/catalog_state.h"
#include "platform/dos_api/dos.h"
#include "reader/reader.h"
#include "settings/defaults.h"

namespace {

constexpr std::size_t kLabelLength = 11;
constexpr std::string_view kForbidden = ".\\?*/ +[];:\"<>|=";

}  // namespace

// The colon is forbidden too, so a label with its closing colon fails; an empty one passes.
bool LabelValid(std::string_view label) { return label.find_first_of(kForbidden) == std::string_view::npos; }

Str80 GenerateLabel(ReaderState& reader) {
    const std::string_view prefix = reader.Settings->AutoName.view();
    CatalogState& catalog = *reader.Catalog;
    const unsigned n = catalog.Volumes.LowestFree(catalog.Root, prefix);
    // The volumes are linked and deleted through LinkVolume and DeleteVolume, or the
    // numbers would not be those of the catalog: checked against trying 1, 2, 3 ...
    assert(
        std::ranges::all_of(std::views::iota(1U, n),
                            [&](unsigned k) { return FindChild(NumberedLabel(prefix, k), catalog.Root) != nullptr; }) &&
        FindChild(NumberedLabel(prefix, n), catalog.Root) == nullptr);
    return Str80(NumberedLabel(prefix, n));
}

std::optional<std::string_view> WriteLabel(const plat::dos::Dir& root, std::string_view label) {
    std::string field(label.substr(0, label.find(':')));
    field.resize(kLabelLength, ' ');

    // A disk whose label cannot be read has its label created, as DOS would try.
    Str11 old;
    bool found = false;
    const bool renamed = !Failed(root.DiskLabel(old, found)) && found;
    const plat::dos::Result r = root.SetDiskLabel(field);
    if (!Failed(r)) return std::nullopt;
    if (r == plat::dos::Result::SectorNotFound) return kLabelNotFitted;
    return renamed ? "Volume relabel process failed" : "Volume label write failed";
}
