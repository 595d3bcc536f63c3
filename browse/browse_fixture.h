// A small catalog for the browser's tests: volumes, directory nodes and entries made
// with the tree's own operations, on the headless screen.
#pragma once

#include <string>
#include <string_view>

#include "browse/browse_state.h"
#include "browse/entry_list.h"
#include "browse/list_window.h"
#include "catalog/catalog_node.h"
#include "catalog/catalog_state.h"
#include "platform/terminal/keyboard.h"
#include "platform/terminal/video.h"
#include "tests/support/catalog_nodes.h"
#include "tests/support/screen_test.h"
#include "tests/support/session_test.h"

class BrowseTest : public SessionTest {
protected:
    // Table tests call SetUp again for each case.
    void SetUp() override {
        SessionTest::SetUp();
        NewCatalog(Catalog, Defaults.CatFilename);
        plat::ResetVideo();
    }

    CatalogNode* AddVolume(std::string_view name, double freeSpace = 0) {
        CatalogNode* v = MakeNode(name, kVolumeAttr, freeSpace);
        InsertChild(v, Catalog.Root);
        return v;
    }
    // Directory nodes go to the front of the volume's children, as the scan leaves them.
    static CatalogNode* AddDir(CatalogNode* volume, std::string_view path) {
        CatalogNode* d = NewNode();
        SetComment(d, path);
        InsertChild(d, volume);
        return d;
    }
    static CatalogNode* AddFile(CatalogNode* dir, std::string_view name, double size = 100, std::uint16_t date = 0,
                                std::uint8_t attr = 0x20) {
        CatalogNode* f = MakeNode(name, attr, size, date);
        InsertChild(f, dir);
        return f;
    }
    static CatalogNode* AddSubdir(CatalogNode* dir, std::string_view name) { return AddFile(dir, name, -1, 0, 0x10); }
    // A directory node holding files F01.TXT ... Fnn.TXT.
    static CatalogNode* AddNumberedFiles(CatalogNode* dir, int n) {
        for (int i = 1; i <= n; ++i) {
            std::string name = (i < 10 ? "F0" : "F") + std::to_string(i) + ".TXT";
            AddFile(dir, name);
        }
        return dir;
    }

    EntryListPtr ChildList(const CatalogNode* node) const {
        return ListEntries(Defaults, node, CountEntries(Defaults, node));
    }
    EntryListPtr WholeList() const {
        return ListAllEntries(Defaults, Catalog.Root, CountAllEntries(Defaults, Catalog.Root));
    }

    static void Mark(CatalogNode* e) {
        e->MarkErased();
        e->Name = kDeletedName;
    }
    static void DiscardKeys() {
        while (plat::KeyPressed()) plat::ReadKey();
    }

    // The text of an entry line of a window at column c, row r, page line k (0-11).
    std::string LineAt(int c, int r, int k) const { return Text(c + 1, r + 2 + k, 20); }
    // The page line (0-11) that carries the bar in a window at c, r; -1 for none.
    int BarLine(int c, int r) const {
        for (int k = 0; k < kPageLines; ++k)
            if (AttrAt(c + 1, r + 2 + k) == SelectColors(kBuiltInColors)) return k;
        return -1;
    }
};
