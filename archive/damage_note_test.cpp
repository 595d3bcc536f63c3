// The damage mark beside a comment the entry already holds: the comment is kept whole,
// the mark follows as far as the 80 characters of a comment leave room, once.
#include <gtest/gtest.h>

#include <string>

#include "archive/archive_node.h"
#include "tests/support/catalog_nodes.h"

namespace {

TEST(DamageNote, FollowsTheCommentOnceAndComesOffAgain) {
    const std::string mark(arch::kCorruptedArchive);
    const std::string game = "My favourite game";
    const struct {
        std::string comment;  // "": none
        std::string marked;
        std::string unmarked;
    } cases[] = {
        {"", mark, ""},
        {game, game + " " + mark, game},
        {std::string(54, 'c'), std::string(54, 'c') + " " + mark, std::string(54, 'c')},                // just fits
        {std::string(60, 'd'), std::string(60, 'd') + " " + mark.substr(0, 19), std::string(60, 'd')},  // cut
        {std::string(78, 'e'), std::string(78, 'e'), std::string(78, 'e')},  // no room for "***"
        {game + " " + mark, game + " " + mark, game},                        // marked once
    };
    for (const auto& c : cases) {
        CatalogNode* entry = MakeNode("GAME.ZIP", 0x20, 1, 0, c.comment.empty() ? nullptr : c.comment.c_str());
        arch::NoteDamage(entry, arch::kCorruptedArchive);
        EXPECT_EQ(CommentOf(entry), c.marked) << c.comment;
        arch::NoteDamage(entry, arch::kCorruptedArchive);
        EXPECT_EQ(CommentOf(entry), c.marked) << c.comment << " marked twice";
        EXPECT_EQ(arch::WithoutDamageNote(entry->Comment()), c.unmarked) << c.comment;
        DeleteSubtree(entry);
    }
}

}  // namespace
