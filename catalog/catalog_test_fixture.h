// Shared by the catalog file tests: a headless screen, a fresh empty catalog and a
// temporary host directory mounted as drive T:.
#pragma once

#include <fstream>
#include <string>

#include "catalog/catalog_node.h"
#include "catalog/catalog_state.h"
#include "catalog_dialogs/catalog_commands.h"
#include "platform/base/heap.h"
#include "platform/dos_api/dos.h"
#include "tests/support/catalog_nodes.h"
#include "tests/support/screen_test.h"
#include "tests/support/session_test.h"
#include "tests/support/temp_tree.h"

class CatalogFileFixture : public SessionTest {
public:
    // Lines joined with CR LF after each.
    static std::string CrLf(std::initializer_list<std::string> lines) {
        std::string s;
        for (const std::string& l : lines) s += l + "\r\n";
        return s;
    }

protected:
    void SetUp() override {
        SessionTest::SetUp();
        plat::dos::MountDrive('T', tree_.path());
        Defaults.CatFilename = "T:\\CATALOG.CAT";
        NewCatalog(Catalog, Defaults.CatFilename);
    }
    void TearDown() override { plat::dos::ResetDrives(); }

    // Host side of drive T:.
    void HostWrite(const std::string& name, const std::string& bytes) const { tree_.File(name, bytes); }
    std::string HostRead(const std::string& name) const { return tree_.Read(name); }
    bool HostExists(const std::string& name) const { return std::ifstream(tree_ / name).good(); }

    CatalogNode* Add(CatalogNode* parent, std::string_view name, std::uint8_t attr, double size, std::uint16_t date,
                     const char* comment = nullptr) {
        CatalogNode* n = MakeNode(name, attr, size, date, comment);
        // Appended, so a test builds lists in file order.
        n->SetParent(parent);
        CatalogNode* last = parent->Child();
        while (last != nullptr && last->Next() != nullptr) last = last->Next();
        if (last != nullptr)
            last->SetNext(n);
        else
            parent->SetChild(n);
        return n;
    }

    // The tree below the root as one line: name(attr,size,date)"comment"{children}.
    static std::string Dump(const CatalogNode* parent) {
        std::string s;
        for (const CatalogNode* c = parent->Child(); c != nullptr; c = c->Next()) {
            s += c->Name.str() + "(" + std::to_string(c->Attr) + "," + std::to_string(static_cast<long long>(c->Size)) +
                 "," + std::to_string(c->Date) + ")";
            if (c->HasComment()) s += "\"" + std::string(c->Comment()) + "\"";
            if (c->Child() != nullptr) s += "{" + Dump(c) + "}";
            if (c->Next() != nullptr) s += " ";
        }
        return s;
    }

    TempTree tree_;
};

// A small catalog file as the program writes it, and its tree as Dump shows it.
inline const std::string kExampleCatalog = CatalogFileFixture::CrLf({
    "24  1213952 0 FFTDISK001:",
    "0        0 0 TTT",
    "DISK001:\\UTIL",
    "32      512 4753 FFFTOOL.COM",
    "0        0 0 TFT",
    "DISK001:",
    "32     1234 4753 FTFREADME.TXT",
    "16       -1 4753 FFFUTIL",
});
inline const char* const kExampleTree =
    "DISK001:(24,1213952,0){(0,0,0)\"DISK001:\\UTIL\"{TOOL.COM(32,512,4753)} "
    "(0,0,0)\"DISK001:\"{README.TXT(32,1234,4753) UTIL(16,-1,4753)}}";
