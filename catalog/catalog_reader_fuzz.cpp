// Fuzzes the catalog reader with arbitrary file contents: it must never crash, hang
// or leak, and a catalog it read completely must write back in a form that reads
// back to the same file.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "catalog/catalog_state.h"
#include "catalog/catalog_file.h"
#include "catalog/catalog_node.h"
#include "catalog/catalog_stream.h"
#include "platform/dos.h"
#include "platform/dos_file.h"
#include "platform/headless.h"
#include "platform/heap.h"
#include "settings/defaults.h"

namespace {

std::string hostDir;

void RemoveHostDir() {
    for (const char* name : {"IN.CAT", "A.CAT", "B.CAT"}) std::remove((hostDir + "/" + name).c_str());
    rmdir(hostDir.c_str());
}

void Init() {
    // In memory when the machine has it: every run writes three small files.
    char shm[] = "/dev/shm/dexlo-fuzz-XXXXXX";
    char tmp[] = "/tmp/dexlo-fuzz-XXXXXX";
    const char* dir = mkdtemp(shm);
    if (dir == nullptr) dir = mkdtemp(tmp);
    if (dir == nullptr) abort();
    hostDir = dir;
    std::atexit(RemoveHostDir);
    plat::dos::MountDrive('T', hostDir);
    // Messages wait for a key that is never taken, so one key serves them all.
    plat::UseHeadless().Push("x");
    Defaults = BuiltInDefaults();
    plat::SetHeapBudget(4 * 1024 * 1024);
}

void HostWrite(const std::string& name, const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen((hostDir + "/" + name).c_str(), "wb");
    if (f == nullptr) abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size) abort();
    std::fclose(f);
}

std::string HostRead(const std::string& name) {
    std::string s;
    std::FILE* f = std::fopen((hostDir + "/" + name).c_str(), "rb");
    if (f == nullptr) return s;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
    std::fclose(f);
    return s;
}

// Reads name into a fresh catalog; true when it was read completely.
bool Read(const char* name) {
    NewCatalog(Catalog, Defaults.CatFilename);
    CatalogIoError = false;
    plat::dos::TextFile f;
    if (f.Open(name) != 0) abort();
    SetCatalogFile(&f);
    ReadLevel(Catalog.Root, Catalog.LowMem);
    SetCatalogFile(nullptr);
    f.Close();
    plat::dos::IoResult();
    return !CatalogIoError && !Catalog.LowMem;
}

std::string Write(const char* dosName, const char* hostName) {
    plat::dos::TextFile f;
    if (f.Create(dosName) != 0) abort();
    SetCatalogFile(&f);
    WriteLevel(Catalog.Root);
    SetCatalogFile(nullptr);
    if (CatalogIoError || f.Close() != 0) abort();
    return HostRead(hostName);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (hostDir.empty()) Init();
    std::int64_t before = plat::HeapUsed();
    HostWrite("IN.CAT", data, size);
    if (Read("T:\\IN.CAT")) {
        std::string first = Write("T:\\A.CAT", "A.CAT");
        if (!Read("T:\\A.CAT")) abort();
        if (Write("T:\\B.CAT", "B.CAT") != first) abort();
    }
    DeleteSubtree(Catalog.Root);
    Catalog.Root = nullptr;
    if (plat::HeapUsed() != before) abort();
    return 0;
}
