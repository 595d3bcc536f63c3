// The fields of nodes against a plain model: a field set again keeps its place, one
// set empty goes, a new one comes last; values that point into the store itself, long
// values and enough changes to make the store copy its live records together.
#include "catalog/long_names.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "catalog/catalog_node.h"
#include "tests/support/screen_test.h"

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

Fields FieldsOf(const CatalogNode* node) {
    Fields out;
    std::string_view key, value;
    for (std::size_t at = 0; long_names::Field(node, at, key, value);) out.emplace_back(key, value);
    return out;
}

void SetInModel(Fields& fields, const std::string& key, const std::string& value) {
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        if (it->first != key) continue;
        if (value.empty())
            fields.erase(it);
        else
            it->second = value;
        return;
    }
    if (!value.empty()) fields.emplace_back(key, value);
}

class LongNamesTest : public ScreenTest {};

TEST_F(LongNamesTest, FieldsFollowTheirSetsAndDropsThroughCompaction) {
    std::vector<CatalogNode*> nodes;
    nodes.reserve(5000);
    for (int i = 0; i < 5000; ++i) nodes.push_back(NewNode());  // more than one table's run
    std::map<const CatalogNode*, Fields> model;
    const std::vector<std::string> keys = {std::string(long_names::kName), std::string(long_names::kPath),
                                           std::string(long_names::kDos), "given", "a-key-of-32-bytes-xxxxxxxxxxxxxx"};
    std::mt19937 random(31);
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    for (int step = 0; step < 20000; ++step) {
        CatalogNode* node = nodes[pick(step < 10000 ? 40 : nodes.size())];
        const std::string& key = keys[pick(keys.size())];
        const std::size_t kind = pick(10);
        if (kind == 0) {
            long_names::Drop(node);
            model[node].clear();
            continue;
        }
        if (kind == 1 && !model[node].empty()) {
            // A value that is another field of the same record.
            const auto [from, value] = model[node][pick(model[node].size())];
            long_names::Set(node, key, long_names::Get(node, from));
            SetInModel(model[node], key, value);
            continue;
        }
        const std::size_t length = kind == 2 ? 0 : kind == 3 ? 200 + pick(3000) : pick(20);
        std::string value(length, static_cast<char>('a' + pick(26)));
        long_names::Set(node, key, value);
        SetInModel(model[node], key, value);
    }
    for (CatalogNode* node : nodes) {
        EXPECT_EQ(FieldsOf(node), model[node]);
        EXPECT_EQ(long_names::Has(node), !model[node].empty());
        for (const auto& [key, value] : model[node]) EXPECT_EQ(long_names::Get(node, key), value);
        EXPECT_EQ(long_names::Name(node), long_names::Get(node, long_names::kName));
    }
    for (CatalogNode* node : nodes) DeleteSubtree(node);
    EXPECT_FALSE(long_names::Any());
    EXPECT_EQ(long_names::BytesHeld(), 0);
}

}  // namespace
