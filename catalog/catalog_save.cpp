#include "catalog/catalog_save.h"

#include <string_view>

#include "catalog/catalog_writer.h"
#include "catalog/file_handle_stream.h"
#include "platform/dos_api/drive.h"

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
