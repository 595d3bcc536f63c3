/*
 * Pins the exact wording of the messages, host errors through the system's own error text and
 * choices through their separators.
 */
#include "app/cli_error_text.h"

#include <gtest/gtest.h>

namespace {

// Host errors in the system's words, a disk's faults in plain ones; never a number.
TEST(CliErrorText, ResultsInAUnixToolsWords) {
    using plat::dos::Result;
    EXPECT_EQ(ResultText(Result::FileNotFound), "No such file or directory");
    EXPECT_EQ(ResultText(Result::AccessDenied), "Permission denied");
    // A DOS write error counts as a full disk (ENOSPC), not as EIO.
    EXPECT_EQ(ResultText(Result::WriteError), "No space left on device");
    EXPECT_EQ(ResultText(Result::WriteProtected), "Read-only file system");
    // ReadError takes the system's text for EIO; a code with no host error takes the lower-cased
    // disk text.
    for (Result r : {Result::ReadError, Result::CrcError, Result::SectorNotFound, Result::SeekError,
                     Result::GeneralFailure, Result::BadNumber}) {
        const std::string text = ResultText(r);
        EXPECT_FALSE(text.empty());
        EXPECT_EQ(text.find_first_of("0123456789"), std::string::npos) << text;
    }
}

TEST(CliErrorText, ChoicesAsTyped) {
    EXPECT_EQ(ChoicesText({"name", "name,size", "name,size,date"}), "name, name,size or name,size,date");
    // The last choice is joined by "or" alone, so two choices have no comma.
    EXPECT_EQ(ChoicesText({"tsv", "csv"}), "tsv or csv");
    EXPECT_EQ(ChoicesText({"tsv"}), "tsv");
}

}  // namespace
