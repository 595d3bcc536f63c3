// Fuzzes the catalog reader with arbitrary file contents, fed from memory: it must
// never crash, hang or leak, and a catalog it could keep must write back in a form
// that reads back whole and writes back to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "catalog/catalog_node.h"
#include "catalog/catalog_reader.h"
#include "catalog/catalog_state.h"
#include "catalog/catalog_stream.h"
#include "catalog/catalog_writer.h"
#include "platform/base/heap.h"
#include "platform/terminal/headless.h"

namespace {

void Init() {
    plat::UseHeadless();  // NewCatalog writes its status line
    plat::SetHeapBudget(std::int64_t{4} * 1024 * 1024);
}

ReadResult Read(CatalogState& catalog, std::string_view bytes) {
    NewCatalog(catalog, "CATALOG.CAT");
    MemorySource in(bytes);
    return ReadCatalogText(in, catalog.Root, NoProgress());
}

std::string Write(const CatalogState& catalog) {
    StringSink out;
    if (WriteCatalogText(catalog.Root, out, NoProgress()).code != plat::dos::Result::Ok) std::abort();
    return out.bytes();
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
        if (Read(catalog, std::string_view(reinterpret_cast<const char*>(data), size)).Usable()) {
            const std::string first = Write(catalog);
            if (!Read(catalog, first).whole) std::abort();
            if (Write(catalog) != first) std::abort();
        }
    }
    if (plat::HeapUsed() != before) std::abort();
    return 0;
}
