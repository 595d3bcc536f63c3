#include "app/cli_catalog_file.h"

#include <memory>

#include "catalog/catalog_node.h"
#include "catalog/catalog_reader.h"
#include "catalog/catalog_state.h"
#include "catalog/catalog_writer.h"
#include "platform/dos.h"
#include "platform/host_file.h"

namespace {

// The most one block call of a file handle moves.
constexpr std::size_t kMaxBlock = 1u << 28;

std::uint32_t BlockOf(std::size_t bytes) { return static_cast<std::uint32_t>(bytes < kMaxBlock ? bytes : kMaxBlock); }

// A host file handle as the catalog reader's byte source.
class HandleSource final : public ByteSource {
public:
    explicit HandleSource(plat::FileHandle& file) : file_(file) {}
    plat::dos::Result Read(char* buf, std::size_t max, std::size_t& got) override {
        std::uint32_t n = 0;
        int code = file_.Read(buf, BlockOf(max), n);
        got = n;
        return plat::dos::ResultOf(code);
    }

private:
    plat::FileHandle& file_;
};

class HandleSink final : public ByteSink {
public:
    explicit HandleSink(plat::FileHandle& file) : file_(file) {}
    plat::dos::Result Write(std::string_view bytes) override {
        while (!bytes.empty()) {
            std::uint32_t count = BlockOf(bytes.size());
            if (int code = file_.Write(bytes.data(), count); code != 0) return plat::dos::ResultOf(code);
            bytes.remove_prefix(count);
        }
        return plat::dos::Result::Ok;
    }

private:
    plat::FileHandle& file_;
};

std::string DosError(plat::dos::Result r) { return "DOS error " + std::to_string(plat::dos::Number(r)); }

}  // namespace

CatalogLoad LoadCatalogFile(CatalogState& catalog, const std::string& path, bool missingIsEmpty) {
    NewCatalog(catalog, path.substr(0, 80));
    std::unique_ptr<plat::FileHandle> file;
    using plat::dos::Result;
    Result opened = plat::dos::ResultOf(plat::OpenHostFile(path, plat::dos::FileMode::Read, false, file));
    if (opened == Result::FileNotFound || opened == Result::PathNotFound) {
        if (missingIsEmpty) return {};
        return {CliStatus::Usage, path + ": no such catalog file"};
    }
    if (Failed(opened)) return {CliStatus::Damaged, path + ": cannot be read (" + DosError(opened) + ")"};
    HandleSource source(*file);
    ReadResult r = ReadCatalogText(source, catalog.Root, NoProgress());
    file->Close();
    std::string where = path + ": line " + std::to_string(r.line) + ": ";
    if (r.code == Result::BadNumber) return {CliStatus::Damaged, where + "improper numeric format"};
    if (Failed(r.code)) return {CliStatus::Damaged, where + "cannot be read (" + DosError(r.code) + ")"};
    if (r.lowMemory) return {CliStatus::Damaged, path + ": not enough memory to read this catalog (DEXLO_HEAP)"};
    if (!r.whole) return {CliStatus::Damaged, where + "the catalog is cut short or damaged"};
    return {};
}

std::string SaveCatalogFile(const CatalogState& catalog, const std::string& path) {
    std::unique_ptr<plat::FileHandle> file;
    if (int code = plat::ReplaceHostFile(path, file); code != 0)
        return path + ": cannot be written (" + DosError(plat::dos::ResultOf(code)) + ")";
    HandleSink sink(*file);
    if (WriteResult r = WriteCatalogText(catalog.Root, sink, NoProgress()); Failed(r.code))
        return path + ": cannot be written (" + DosError(r.code) + "); the old file is kept";
    if (int code = file->Close(); code != 0)
        return path + ": cannot be written (" + DosError(plat::dos::ResultOf(code)) + "); the old file is kept";
    return {};
}
