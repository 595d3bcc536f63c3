#include "catalog/catalog_save.h"

#include <string_view>

#include "catalog/catalog_stream.h"
#include "catalog/catalog_writer.h"
#include "platform/drive.h"

namespace {

// The most one write call of a file handle moves.
constexpr std::size_t kMaxBlock = std::size_t{1} << 28;

class HandleSink final : public ByteSink {
public:
    explicit HandleSink(plat::FileHandle& file) : file_(file) {}
    plat::dos::Result Write(std::string_view bytes) override {
        while (!bytes.empty()) {
            const std::size_t count = bytes.size() < kMaxBlock ? bytes.size() : kMaxBlock;
            if (int code = file_.Write(bytes.data(), static_cast<std::uint32_t>(count)); code != 0)
                return plat::dos::ResultOf(code);
            bytes.remove_prefix(count);
        }
        return plat::dos::Result::Ok;
    }

private:
    plat::FileHandle& file_;
};

}  // namespace

SaveResult SaveCatalog(const CatalogNode* root, const MakeSaveFile& make, Progress& progress) {
    std::unique_ptr<plat::FileHandle> file;
    if (int code = make(file); code != 0) return {plat::dos::ResultOf(code)};
    HandleSink sink(*file);
    // A file dropped without Close is removed by its handle: the old one stays.
    WriteResult r = WriteCatalogText(root, sink, progress);
    if (Failed(r.code)) return {r.code};
    if (r.stopped) return {plat::dos::Result::Ok, true};
    return {plat::dos::ResultOf(file->Close())};
}
