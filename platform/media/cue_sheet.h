// CUE sheets, the text that comes with a CD image dumped as BIN files: which file holds
// each track, the track's mode, and where in its file the track begins. Lines are a
// keyword and its operands, blanks between; the keywords read are
//   FILE "name" BINARY          the file the tracks below are in (MOTOROLA, WAVE, MP3
//                               and AIFF files hold audio and are passed over)
//   TRACK nn MODE              a track: AUDIO, MODE1/2048, MODE1/2352, MODE2/2336,
//                               MODE2/2352, CDG, CDI/2336, CDI/2352
//   INDEX nn mm:ss:ff           a place in the file, in frames (75 to a second) of the
//                               track's sectors: 00 the pregap, 01 the track itself
// and every other line (REM, TITLE, PREGAP, FLAGS and the like) is passed over.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat::cd {

struct CueTrack {
    int number = 0;
    std::string file;                     // as the sheet names it
    bool binary = false;                  // in a BINARY file
    std::uint32_t sectorBytes = 0;        // 2048, 2336, 2352 or 2448
    std::optional<std::uint32_t> dataAt;  // where the 2048 bytes of a data sector start: 0, 16, 24; none for audio
    std::uint64_t firstFrame = 0;         // its first index (00 when given, else 01), from the start of its file
    std::uint64_t startFrame = 0;         // index 01
};

// The tracks of a sheet in its order; nothing when the text is no CUE sheet (a line
// that is not one, a TRACK before any FILE, a track without INDEX 01, no track).
std::optional<std::vector<CueTrack>> ParseCueSheet(std::string_view text);

// Where the first data track lies in its file: its name, the bytes it starts at and
// how many it spans (to the next track of the same file; none: to the end of the file).
struct DataTrack {
    std::string file;
    std::uint32_t sectorBytes = 0;
    std::uint32_t dataAt = 0;
    std::uint64_t startByte = 0;
    std::optional<std::uint64_t> bytes;
};

// The first MODE1/2048, MODE1/2352 or MODE2/2352 track in a BINARY file.
std::optional<DataTrack> FirstDataTrack(const std::vector<CueTrack>& tracks);

}  // namespace plat::cd
