#include <algorithm>
#include <array>
#include <cassert>
#include <ranges>

#include "catalog/catalog_node.h"
#include "catalog/catalog_state.h"
#include "platform/dos_api/dos.h"
#include "reader/reader.h"
#include "settings/defaults.h"

namespace {

namespace Fcb = plat::dos::fcb;

constexpr std::string_view kForbidden = ".\\?*/ +[];:\"<>|=";

}  // namespace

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

LabelFcb LabelSearchFcb(int drive) {
    LabelFcb fcb{};
    fcb[Fcb::Flag] = Fcb::ExtendedFlag;
    fcb[Fcb::Attr] = plat::dos::attr::VolumeId;
    fcb[Fcb::Drive] = static_cast<std::uint8_t>(drive);
    for (std::size_t i = 0; i < Fcb::NameLen; ++i) fcb[Fcb::Name + i] = '?';
    return fcb;
}

std::optional<std::string_view> WriteLabel(int drive, std::string_view label) {
    std::string field(label.substr(0, label.find(':')));
    field.resize(Fcb::NameLen, ' ');

    auto fcb = LabelSearchFcb(drive);
    LabelFcb dta{};
    plat::dos::Result r = plat::dos::Result::Ok;
    const bool renamed = plat::dos::FcbSearchFirst(fcb.data(), dta.data()) == plat::dos::Result::Ok;
    if (renamed) {
        for (std::size_t i = 0; i < Fcb::NameLen; ++i) dta[Fcb::NewName + i] = static_cast<std::uint8_t>(field[i]);
        r = plat::dos::FcbRename(dta.data());
    } else {
        for (std::size_t i = 0; i < Fcb::NameLen; ++i) fcb[Fcb::Name + i] = static_cast<std::uint8_t>(field[i]);
        r = plat::dos::FcbCreate(fcb.data());
    }
    if (!Failed(r)) return std::nullopt;
    if (r == plat::dos::Result::SectorNotFound) return kLabelNotFitted;
    return renamed ? "Volume relabel process failed" : "Volume label write failed";
}
