/*
 * Checks the exact text that each style writes, with a string stream in place of stderr.
 * TwoSources replays one run for all the styles, so their outputs differ by style and by the
 * outcome of the save alone. The other tests look at the count shown during a read and at the cut
 * to the line's width.
 */
#include "app/cli_add_progress.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Two sources read, with a message about the second between, then the catalog saved
// (or not).
std::string TwoSources(AddProgressStyle style, bool saved = true) {
    std::ostringstream err;
    AddProgress progress(style, 2, err);
    progress.Reading(1, "images/a.img");
    progress.Read(1, "images/a.img", "GAMES", 30);
    progress.Reading(2, "b");
    progress.Say("dexlo add: b: note");
    progress.Read(2, "b", "DISK001", 1);
    // The text is taken before the destructor runs, so the bar's last line end must come from this
    // call. In the other styles no bar was drawn and it writes nothing.
    progress.Finish();
    progress.Saved(saved);
    return err.str();
}

TEST(AddProgress, EachStyleWritesItsOwnWay) {
    // A volume's line says it is in the catalog file: only once the save succeeded.
    EXPECT_EQ(TwoSources(AddProgressStyle::Lines),
              "dexlo add: b: note\n"
              "[1/2] GAMES (30 entries) from images/a.img\n"
              "[2/2] DISK001 (1 entry) from b\n");
    EXPECT_EQ(TwoSources(AddProgressStyle::Lines, false),
              "dexlo add: b: note\n"
              "[1/2] GAMES (30 entries) from images/a.img: not saved\n"
              "[2/2] DISK001 (1 entry) from b: not saved\n");
    EXPECT_EQ(TwoSources(AddProgressStyle::Quiet), "dexlo add: b: note\n");
    const std::string a0 = "[....................] 0/2 volumes, 0 files  images/a.img";
    const std::string a1 = "[##########..........] 1/2 volumes, 30 files  images/a.img";
    const std::string b1 = "[##########..........] 1/2 volumes, 30 files  b";
    const std::string b2 = "[####################] 2/2 volumes, 31 files  b";
    // a1 is 11 characters longer than b1, so b1 is followed by 11 blanks. The message then clears
    // only b1's own width, because drawn_ leaves the padding out, and b2 starts on an empty line.
    EXPECT_EQ(TwoSources(AddProgressStyle::Bar),
              "\r" + a0 + "\r" + a1 + "\r" + b1 + std::string(a1.size() - b1.size(), ' ') + "\r" +
                  std::string(b1.size(), ' ') + "\r" + "dexlo add: b: note\n" + "\r" + b2 + "\n");
}

TEST(AddProgress, TheBarCountsTheFilesOfTheVolumeBeingRead) {
    std::ostringstream err;
    AddProgress progress(AddProgressStyle::Bar, 2, err);
    progress.Read(1, "a", "A", 30);
    // The 1200 entries are added for this drawing only, to the 30 already in files_, which gives
    // 1230.
    progress.Counting("b", 1200);
    EXPECT_NE(err.str().rfind("\r[##########..........] 1/2 volumes, 1230 files  b"), std::string::npos) << err.str();
    std::ostringstream lines;
    AddProgress quietly(AddProgressStyle::Lines, 2, lines);
    quietly.Counting("b", 1200);
    EXPECT_EQ(lines.str(), "") << "lines are written per volume only";
}

TEST(AddProgress, TheBarFitsAnEightyColumnLine) {
    std::ostringstream err;
    AddProgress progress(AddProgressStyle::Bar, 1, err);
    progress.Reading(1, std::string(200, 'x'));
    // One carriage return and 79 characters; the line end from the destructor is not written yet.
    EXPECT_EQ(err.str().size(), 1u + 79u);
}

}  // namespace
