// CUE sheets: what is a sheet, and where its first data track lies in its file.
#include "platform/media/cue_sheet.h"

#include <gtest/gtest.h>

namespace {

// One sheet text and what parsing it must give. A sheet with audio tracks alone is still valid, so
// true with a null file means that it parses but has no data track.
struct SheetCase {
    const char* what;
    const char* text;
    bool sheet;
    const char* file;  // of the first data track; nullptr when there is none
    std::uint64_t startByte;
    // No value when no later track in the same file bounds the data track.
    std::optional<std::uint64_t> bytes;
};

// A position mm:ss:ff counts 75 frames a second. In the row after audio, INDEX 01 at 00:04:00 is
// frame 4 * 75 = 300, so the track starts at byte 300 * 2352 = 705600; the next track at 01:00:00
// is frame 4500, which leaves 4200 frames. The pregap at 00:02:00 does not move the start.
const SheetCase kSheets[] = {
    {"one data track", "FILE \"A B.BIN\" BINARY\r\nTRACK 01 MODE1/2352\r\nINDEX 01 00:00:00\r\n", true, "A B.BIN", 0,
     std::nullopt},
    {"keywords in any case, no quotes", "file a.iso binary\n track 1 mode1/2048\n  index 1 00:00:00\n", true, "a.iso",
     0, std::nullopt},
    {"after audio in the same file, its pregap in audio-sized frames",
     "FILE \"D.BIN\" BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nTRACK 02 MODE2/2352\nINDEX 00 00:02:00\nINDEX 01 "
     "00:04:00\nTRACK 03 AUDIO\nINDEX 01 01:00:00\n",
     true, "D.BIN", 300ull * 2352, (4500ull - 300) * 2352},
    {"in a file of its own after an audio file",
     "FILE \"1.WAV\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nFILE \"2.BIN\" BINARY\nTRACK 02 MODE1/2352\nINDEX 01 "
     "00:00:00\n",
     true, "2.BIN", 0, std::nullopt},
    {"audio only", "FILE \"A.BIN\" BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n", true, nullptr, 0, std::nullopt},
    {"a track before any file", "TRACK 01 MODE1/2352\nINDEX 01 00:00:00\n", false, nullptr, 0, std::nullopt},
    {"a track without INDEX 01", "FILE \"A.BIN\" BINARY\nTRACK 01 MODE1/2352\nINDEX 00 00:00:00\n", false, nullptr, 0,
     std::nullopt},
    {"an unknown mode", "FILE \"A.BIN\" BINARY\nTRACK 01 MODE3/2352\nINDEX 01 00:00:00\n", false, nullptr, 0,
     std::nullopt},
    {"seconds past 59", "FILE \"A.BIN\" BINARY\nTRACK 01 MODE1/2352\nINDEX 01 00:60:00\n", false, nullptr, 0,
     std::nullopt},
    {"an unclosed quote", "FILE \"A.BIN BINARY\nTRACK 01 MODE1/2352\nINDEX 01 00:00:00\n", false, nullptr, 0,
     std::nullopt},
    {"plain text", "This is not a sheet.\n", false, nullptr, 0, std::nullopt},
    {"empty", "", false, nullptr, 0, std::nullopt},
};

TEST(CueSheet, TracksAndTheFirstDataTrack) {
    for (const SheetCase& c : kSheets) {
        SCOPED_TRACE(c.what);
        auto tracks = plat::cd::ParseCueSheet(c.text);
        // ASSERT rather than EXPECT, since the lines below dereference the result; a mismatch ends
        // the test and later rows do not run.
        ASSERT_EQ(tracks.has_value(), c.sheet);
        if (!tracks) continue;
        auto data = plat::cd::FirstDataTrack(*tracks);
        ASSERT_EQ(data.has_value(), c.file != nullptr);
        if (!data) continue;
        EXPECT_EQ(data->file, c.file);
        EXPECT_EQ(data->startByte, c.startByte);
        EXPECT_EQ(data->bytes, c.bytes);
    }
}

}  // namespace
