// A member's long name and path as the adapter keeps them, for names of every length up
// to 16 bytes with a byte that matters (a separator, a control character, one beyond
// ASCII) at every place: the names are looked through a word at a time, and a fault
// at a word's edge shows for some length and place only.
#include <gtest/gtest.h>

#include <algorithm>

#include "archive/archive_test_support.h"
#include "catalog/long_names.h"
#include "platform/base/cp437.h"
#include "platform/base/unicode_text.h"

namespace {

struct Kept {
    std::string name, path;
    bool operator==(const Kept&) const = default;
};

void PrintTo(const Kept& k, std::ostream* os) { *os << "name '" << k.name << "' path '" << k.path << "'"; }

// What a member named stored keeps, said the long way: the stored name, taken as CP437
// (a DOS host's) unless it is ASCII, cut at '/' and '\'; its last part unless the node's name says
// it, the parts joined by '\' when there are two or more.
Kept Expected(const std::string& stored, const CatalogNode& node) {
    const bool ascii = std::all_of(stored.begin(), stored.end(), [](char c) { return (c & 0x80) == 0; });
    const std::string utf8 = plat::ComposedNfc(ascii ? stored : plat::Cp437ToUtf8(stored));
    std::vector<std::string> parts;
    std::string part;
    for (char c : utf8 + "/") {
        if (c != '/' && c != '\\') {
            part += c;
        } else if (!part.empty()) {
            parts.push_back(part);
            part.clear();
        }
    }
    Kept k;
    if (parts.empty()) return k;
    if (parts.back() != node.Name.view()) k.name = parts.back();
    if (parts.size() > 1)
        for (const std::string& p : parts) k.path += (k.path.empty() ? "" : "\\") + p;
    return k;
}

class MemberLongNames : public ArchiveTest {};

TEST_F(MemberLongNames, AreKeptWhereTheyDifferFromTheNameAtEveryLengthAndPlace) {
    std::vector<RawZipEntry> entries;
    for (std::size_t length = 1; length <= 16; ++length)
        for (std::size_t at = 0; at <= length; ++at)  // at == length: none
            for (char special : {'/', '\\', '\n', '\x1a', '\x01', '\x82', ' '}) {
                std::string name(length, 'b');
                for (std::size_t i = 0; i < length; ++i) name[i] = static_cast<char>('a' + (i + at) % 26);
                if (at == length && special != '/') continue;  // the one name with none
                if (at < length) name[at] = special;
                entries.push_back({name, static_cast<std::uint32_t>(entries.size())});
            }
    WriteFile("NAMES.ZIP", ZipBytes(entries));
    Read("NAMES.ZIP");
    ASSERT_EQ(Archives().size(), 1u);
    std::size_t seen = 0;
    for (const CatalogNode* n = Archives()[0]->Child(); n; n = n->Next(), ++seen) {
        const std::string& stored = entries.at(static_cast<std::size_t>(n->Size)).name;
        std::string dosName = stored.substr(0, 12);
        for (char& c : dosName)
            if (c == '\n' || c == '\r' || c == '\x1a') c = '_';
        EXPECT_EQ(n->Name.str(), dosName) << stored;
        const Kept kept{std::string(long_names::Get(n, long_names::kName)),
                        std::string(long_names::Get(n, long_names::kPath))};
        EXPECT_EQ(kept, Expected(stored, *n)) << stored;
    }
    EXPECT_EQ(seen, entries.size());
}

}  // namespace
