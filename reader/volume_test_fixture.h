// What the tests of placing and updating volumes share: the session's catalog made new,
// and volumes, directory nodes and entries made by hand as a read leaves them.
#pragma once

#include <string_view>

#include "catalog/catalog_node.h"
#include "catalog/catalog_state.h"
#include "catalog/owned_subtree.h"
#include "tests/support/catalog_nodes.h"
#include "tests/support/session_test.h"

class VolumeTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        NewCatalog(Catalog, Defaults.CatFilename);
    }

    // A volume named name (":" for none) as a read leaves it, its root's directory node
    // (path "") below it; not in the catalog. A test keeps one it does not place in an
    // OwnedSubtree.
    static CatalogNode* ReadVolumeNamed(std::string_view name) {
        CatalogNode* v = NewNode();
        v->Name = name;
        InsertChild(MakeNode("", 0, 0, 0, ""), v);
        return v;
    }
    // A node named name under parent in name order (a directory node when the name is
    // empty and the comment its path), with a comment unless none.
    static CatalogNode* Add(CatalogNode* parent, std::string_view name, const char* comment = nullptr) {
        CatalogNode* n = NewNode();
        n->Name = name;
        if (comment != nullptr) SetComment(n, comment);
        InsertChild(n, parent);
        return n;
    }
};
