/*
 * Checks the subcommand table through what is made from it: the guess at a mistyped name and the
 * overview text.
 */
#include <gtest/gtest.h>

#include "app/cli_subcommand.h"

namespace {

TEST(SubcommandTable, AMistypedNameIsTheNameMeant) {
    struct Case {
        const char* word;
        const char* meant;  // nullptr: no subcommand meant
    };
    // The words without a meaning cover each way out: an exact name, a name in capitals (four
    // edits from "list"), a dot or slash, a word too far from every name, and the empty word.
    const Case cases[] = {
        {"lsit", "list"},  {"lst", "list"},    {"lisst", "list"},    {"fnd", "find"},   {"exprot", "export"},
        {"dupe", "dupes"}, {"hlep", "help"},   {"list", nullptr},    {"LIST", nullptr}, {"lsit.cat", nullptr},
        {"l/st", nullptr}, {"l\\st", nullptr}, {"catalog", nullptr}, {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        const std::optional<std::string_view> meant = MeantSubcommand(c.word);
        if (c.meant == nullptr) {
            EXPECT_FALSE(meant) << *meant;
        } else {
            EXPECT_EQ(meant.value_or("(none)"), c.meant);
        }
    }
}

TEST(SubcommandTable, TheOverviewNamesEverySubcommandWithItsSummary) {
    const std::string overview = SubcommandOverview();
    // Requiring two blanks after the name limits names to six letters, as in "export", within the
    // ten columns of the overview.
    for (const Subcommand& s : Subcommands())
        EXPECT_NE(overview.find(std::string(s.name) + "  "), std::string::npos) << s.name;
    for (const Subcommand& s : Subcommands()) EXPECT_NE(overview.find(s.summary), std::string::npos) << s.name;
}

}  // namespace
