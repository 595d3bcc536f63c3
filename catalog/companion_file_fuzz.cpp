// Fuzzes the companion file's reader with arbitrary contents beside a fixed catalog
// (fixtures/long_names.cat): it must never crash, hang or leak, and what it kept must
// write back into a companion that reads back whole to the same long names.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "catalog/catalog_node.h"
#include "catalog/catalog_reader.h"
#include "catalog/catalog_state.h"
#include "catalog/catalog_stream.h"
#include "catalog/catalog_writer.h"
#include "catalog/companion_file.h"
#include "catalog/long_names.h"
#include "platform/base/heap.h"
#include "platform/terminal/headless.h"

namespace {

constexpr std::string_view kCatalog =
    "24 72898068480 0 FFTSAGA:\r\n0        0 0 TTT\r\nSAGA:\\SPACEM~1\r\n32        3 24100 FFFSTRAND~1.TXT\r\n"
    "0        0 0 TFT\r\nSAGA:\r\n16       -1 24100 FFFSPACEM~1\r\n";

void Init() {
    plat::UseHeadless();  // NewCatalog writes its status line
    plat::SetHeapBudget(std::int64_t{4} * 1024 * 1024);
}

// Reads the catalog with bytes as its companion; the entry it differs from.
std::int64_t Read(CatalogState& catalog, std::string_view bytes) {
    NewCatalog(catalog, "CATALOG.CAT");
    MemorySource in(kCatalog), lines(bytes);
    companion::Reader companion(lines);
    Progress progress = NoProgress();
    return ReadCatalogText(in, catalog.Root, progress, &companion).companionDiffersFrom;
}

// The companion as a save writes it for the tree.
std::string Write(const CatalogState& catalog) {
    StringSink out, lines;
    CompanionSink sums{lines};
    Progress progress = NoProgress();
    if (WriteCatalogText(catalog.Root, out, progress, &sums).code != plat::dos::Result::Ok) std::abort();
    return companion::HeaderLine({sums.length, sums.crc}) + lines.bytes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = false;
    if (!ready) {
        Init();
        ready = true;
    }
    std::int64_t before = plat::HeapUsed();
    {
        CatalogState catalog;  // frees the tree read
        (void)Read(catalog, std::string_view(reinterpret_cast<const char*>(data), size));
        const std::string first = Write(catalog);
        if (Read(catalog, first) != 0) std::abort();
        if (Write(catalog) != first) std::abort();
    }
    if (plat::HeapUsed() != before || long_names::Any()) std::abort();
    return 0;
}
