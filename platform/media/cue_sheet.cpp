/*
 * Reads the text of a CUE sheet into a list of tracks and works out which bytes of which file hold
 * the first data track. ParseCueSheet goes line by line, carrying the current FILE and the
 * progress of the newest track from one line to the next, and gives nothing at the first line it
 * cannot accept. FirstDataTrack takes the finished list and turns frames into bytes, which depends
 * on the earlier tracks of the same file because their sector sizes may differ.
 */
#include "platform/media/cue_sheet.h"

#include <algorithm>

#include "platform/base/ascii_case.h"

namespace plat::cd {
namespace {

constexpr std::uint64_t kFramesPerSecond = 75, kSecondsPerMinute = 60;
// More is no sheet: a disc holds at most 99 tracks.
constexpr std::size_t kMaxTracks = 99;

struct Mode {
    std::string_view name;
    std::uint32_t sectorBytes;
    std::optional<std::uint32_t> dataAt;  // of the sectors read as ISO 9660
};

// MODE2/2336, CDI and CDG tracks are known for their sizes, not read.
constexpr Mode kModes[] = {
    {"AUDIO", 2352, std::nullopt},    {"CDG", 2448, std::nullopt},        {"MODE1/2048", 2048, 0},
    {"MODE1/2352", 2352, 16},         {"MODE2/2336", 2336, std::nullopt}, {"MODE2/2352", 2352, 24},
    {"CDI/2336", 2336, std::nullopt}, {"CDI/2352", 2352, std::nullopt},
};

bool SameWord(std::string_view a, std::string_view b) { return SameIgnoringAsciiCase(a, b); }

// Splits a line into words; a word in double quotes keeps its blanks.
std::optional<std::vector<std::string>> Words(std::string_view line) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
            continue;
        }
        if (line[i] == '"') {
            // A quoted word runs to the next quote and may be empty. Lines are split before their
            // keyword is looked at, so an unclosed quote refuses even a REM or TITLE line.
            std::size_t end = line.find('"', i + 1);
            if (end == std::string_view::npos) return std::nullopt;
            out.emplace_back(line.substr(i + 1, end - i - 1));
            i = end + 1;
        } else {
            // A quote inside a bare word is an ordinary character: ab"c d gives the words ab"c and
            // d.
            std::size_t end = line.find_first_of(" \t", i);
            if (end == std::string_view::npos) end = line.size();
            out.emplace_back(line.substr(i, end - i));
            i = end;
        }
    }
    return out;
}

std::optional<std::uint64_t> Number(std::string_view s, std::uint64_t max) {
    // Six digits at most, leading zeros included, keep n below 1000000, so the sum cannot
    // overflow.
    if (s.empty() || s.size() > 6) return std::nullopt;
    std::uint64_t n = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return n <= max ? std::optional(n) : std::nullopt;
}

// mm:ss:ff as frames.
std::optional<std::uint64_t> Frames(std::string_view s) {
    std::size_t a = s.find(':'), b = s.rfind(':');
    // Equal positions mean a single colon. With more than two, the extra ones fall into the middle
    // part, where Number refuses them.
    if (a == std::string_view::npos || a == b) return std::nullopt;
    auto m = Number(s.substr(0, a), 99999), sec = Number(s.substr(a + 1, b - a - 1), 59),
         f = Number(s.substr(b + 1), kFramesPerSecond - 1);
    if (!m || !sec || !f) return std::nullopt;
    // For 00:02:16 this is (0 * 60 + 2) * 75 + 16 = 166 frames.
    return (*m * kSecondsPerMinute + *sec) * kFramesPerSecond + *f;
}

}  // namespace

std::optional<std::vector<CueTrack>> ParseCueSheet(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a UTF-8 byte order mark
    std::vector<CueTrack> tracks;
    std::optional<std::string> file;
    bool binary = false;
    bool hasIndex00 = false;
    bool awaitingStart = false;  // the last track has no INDEX 01 yet
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.find('\0') != std::string_view::npos) return std::nullopt;
        std::optional<std::vector<std::string>> w = Words(line);
        if (!w) return std::nullopt;
        if (w->empty()) continue;
        const std::string& key = (*w)[0];
        if (SameWord(key, "FILE")) {
            if (w->size() != 3) return std::nullopt;
            // Name and type hold until the next FILE line. Each TRACK copies them, so a later FILE
            // leaves the tracks already read alone.
            file = (*w)[1];
            binary = SameWord((*w)[2], "BINARY");
        } else if (SameWord(key, "TRACK")) {
            if (!file || w->size() != 3 || tracks.size() == kMaxTracks) return std::nullopt;
            auto n = Number((*w)[1], 99);
            auto mode = std::find_if(std::begin(kModes), std::end(kModes),
                                     [&](const Mode& m) { return SameWord(m.name, (*w)[2]); });
            if (!n || mode == std::end(kModes)) return std::nullopt;
            // The track before must have had its INDEX 01; the check after the loop does the same
            // for the last track.
            if (awaitingStart) return std::nullopt;
            CueTrack t;
            t.number = static_cast<int>(*n);
            t.file = *file;
            t.binary = binary;
            t.sectorBytes = mode->sectorBytes;
            t.dataAt = mode->dataAt;
            tracks.push_back(std::move(t));
            hasIndex00 = false;
            awaitingStart = true;
        } else if (SameWord(key, "INDEX")) {
            if (tracks.empty() || w->size() != 3) return std::nullopt;
            auto n = Number((*w)[1], 99);
            auto at = Frames((*w)[2]);
            if (!n || !at) return std::nullopt;
            CueTrack& t = tracks.back();
            if (*n == 0) {
                t.firstFrame = *at;
                hasIndex00 = true;
            } else if (*n == 1 && awaitingStart) {
                t.startFrame = *at;
                if (!hasIndex00) t.firstFrame = *at;
                awaitingStart = false;
            }
        } else if (!SameWord(key, "REM") && !SameWord(key, "CATALOG") && !SameWord(key, "CDTEXTFILE") &&
                   !SameWord(key, "TITLE") && !SameWord(key, "PERFORMER") && !SameWord(key, "SONGWRITER") &&
                   !SameWord(key, "FLAGS") && !SameWord(key, "ISRC") && !SameWord(key, "PREGAP") &&
                   !SameWord(key, "POSTGAP")) {
            return std::nullopt;
        }
    }
    if (tracks.empty() || awaitingStart) return std::nullopt;
    return tracks;
}

std::optional<DataTrack> FirstDataTrack(const std::vector<CueTrack>& tracks) {
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const CueTrack& t = tracks[i];
        if (!t.binary || !t.dataAt || t.sectorBytes == 2336) continue;
        // Its place in its file: the frames before each track of that file counted in
        // the sector size of the track they belong to.
        std::uint64_t byte = 0, frame = 0;
        std::uint32_t size = 0;
        for (std::size_t j = 0; j <= i; ++j) {
            const CueTrack& k = tracks[j];
            if (k.file != t.file) continue;
            // Frames before the first track of the file are counted in that track's own sector
            // size.
            if (size == 0) size = k.sectorBytes;
            // Frames must not run backwards within a file, or the unsigned subtractions here and
            // below would wrap to huge offsets.
            if (k.firstFrame < frame || k.startFrame < k.firstFrame) return std::nullopt;
            byte += (k.firstFrame - frame) * size;
            frame = k.firstFrame;
            size = k.sectorBytes;
        }
        DataTrack d;
        d.file = t.file;
        d.sectorBytes = t.sectorBytes;
        d.dataAt = *t.dataAt;
        // An AUDIO track at frame 0, then a MODE1/2048 track with index 00 at 300 and index 01 at
        // 450: 300 * 2352 + 150 * 2048 = 1012800.
        d.startByte = byte + (t.startFrame - t.firstFrame) * t.sectorBytes;
        // The span stops at the next track's first index, so that track's pregap is left out. If
        // the next track is in another file, or there is none, bytes stays empty.
        if (i + 1 < tracks.size() && tracks[i + 1].file == t.file) {
            if (tracks[i + 1].firstFrame < t.startFrame) return std::nullopt;
            d.bytes = (tracks[i + 1].firstFrame - t.startFrame) * t.sectorBytes;
        }
        return d;
    }
    return std::nullopt;
}

}  // namespace plat::cd
