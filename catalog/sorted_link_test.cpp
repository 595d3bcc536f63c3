/*
 * Builds each list of names twice, once with InsertChild node by node and once with
 * LinkSortedChildren in one go, and compares the two child lists as text. InsertChild is thus the
 * reference, and no expected order is written down.
 */
#include "catalog/sorted_link.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/catalog_node.h"

namespace {

// Each node's name and its number in the order made, in list order.
std::string Order(const CatalogNode* parent) {
    std::string s;
    for (const CatalogNode* c = parent->Child(); c != nullptr; c = c->Next()) {
        EXPECT_EQ(c->Parent(), parent);
        s += c->Name.str() + "#" + std::to_string(c->Attr) + " ";
    }
    return s;
}

// For B A C A B A both parents must give A#5 A#3 A#1 B#4 B#0 C#2: names ascending, and among equal
// ones the higher number, made later, first.
TEST(SortedLink, GivesTheOrderOfRepeatedInsertChild) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"ONE"},
        {"B", "A", "C", "A", "B", "A"},        // equal names: newest first
        {"a", "B", "\xE4", "", "Z", "", "b"},  // byte order, empty names
        {"F3", "F2", "F1", "F0"},
        {"X", "X", "X"},
    };
    for (const auto& names : cases) {
        CatalogNode* inserted = NewNode();
        CatalogNode* linked = NewNode();
        std::vector<CatalogNode*> made;
        for (std::size_t i = 0; i < names.size(); ++i) {
            for (CatalogNode* parent : {inserted, linked}) {
                CatalogNode* n = NewNode();
                n->Name = names[i];
                // The number tells equal names apart in Order().
                n->Attr = static_cast<std::uint8_t>(i);
                if (parent == inserted)
                    InsertChild(n, parent);
                else
                    made.push_back(n);
            }
        }
        LinkSortedChildren(linked, made);
        EXPECT_EQ(Order(linked), Order(inserted));
        DeleteSubtree(inserted);
        DeleteSubtree(linked);
    }
}

}  // namespace
