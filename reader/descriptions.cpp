/*
 * Fills in missing comments on catalog entries from the description files found on the disk that
 * was read. TakeDescriptions walks the volume's directories, parses each one's DESCRIPT.ION into a
 * map by name, and looks up every entry that has no comment. An entry the map does not name is
 * tried as an archive, whose own description is used if it has one. Unreadable files and malformed
 * lines give empty strings, which are skipped without a message.
 */
#include "reader/descriptions.h"

#include <unordered_map>

#include "archive/archive_file.h"
#include "archive/archive_kind.h"
#include "archive/description_member.h"
#include "catalog/catalog_node.h"
#include "platform/base/cp437_names.h"
#include "platform/base/text_case.h"
#include "platform/dos_api/dos.h"
#include "platform/dos_api/dos_dir.h"
#include "platform/dos_api/dos_file.h"

namespace {

constexpr std::string_view kFileName = "DESCRIPT.ION";
// A file of exactly this size is still read; a larger one is treated as if it were absent.
constexpr std::uint32_t kMaxBytes = 1u << 20;  // far more than any directory's lines
constexpr std::size_t kMaxDescription = 80;

// Trimming comes after filtering, so blanks made from tabs go too, and the cut to 80 comes last,
// so leading blanks don't use up room. For example, "\t Game \x04junk" gives "Game".
std::string CleanDescription(std::string_view text) {
    std::size_t end = text.find('\x04');
    if (end != std::string_view::npos) text = text.substr(0, end);
    std::string clean;
    for (char c : text) {
        // The cast below keeps CP437 characters from 128 up, which a signed char would make
        // negative and drop.
        if (c == '\t')
            clean += ' ';  // a tab spaces words apart
        else if (static_cast<unsigned char>(c) >= 32 && c != '\x7f')
            clean += c;
    }
    std::size_t first = clean.find_first_not_of(' ');
    // Without this return, substr would throw on text that is empty or all blanks.
    if (first == std::string::npos) return {};
    clean = clean.substr(first, clean.find_last_not_of(' ') - first + 1);
    if (clean.size() > kMaxDescription) clean.resize(kMaxDescription);
    return clean;
}

// A line such as "my game.txt" Fun, with the quotes, gives MY GAME.TXT and Fun. A missing closing
// quote, or an unquoted line without a blank, returns an empty record that ParseDescriptIon drops.
FileDescription ParseLine(std::string_view line) {
    FileDescription d;
    std::string_view rest;
    if (!line.empty() && line[0] == '"') {
        std::size_t close = line.find('"', 1);
        if (close == std::string_view::npos) return {};
        d.name = line.substr(1, close - 1);
        rest = line.substr(close + 1);
    } else {
        std::size_t blank = line.find_first_of(" \t");
        if (blank == std::string_view::npos) return {};
        d.name = line.substr(0, blank);
        rest = line.substr(blank);
    }
    d.name = plat::names::DosUpper(d.name);  // as DOS folds names: café.txt is CAFÉ.TXT
    d.description = CleanDescription(rest);
    return d;
}

// The file's bytes, or empty when it cannot be read (no message: most directories
// have none).
std::string ReadWhole(const plat::dos::Dir& root, const std::string& path) {
    plat::dos::DosFile file;
    std::string bytes;
    // A directory without the file is no error.
    if (!Failed(file.Open(root, path))) {
        std::uint64_t size = 0;
        if (!Failed(file.FileSize(size)) && size <= kMaxBytes) {
            bytes.resize(static_cast<std::size_t>(size));
            std::uint32_t got = 0;
            // A failed read discards everything, while a short one keeps just the bytes that
            // arrived.
            if (Failed(file.BlockRead(bytes.data(), static_cast<std::uint32_t>(size), got))) got = 0;
            bytes.resize(got);
        }
        (void)file.Close();  // only read
    }
    return bytes;
}

// The path of an entry of dir from the scan's root ("SUB\\NAME"; dir's own path is
// "\\SUB", or "" at the root).
std::string EntryPath(const CatalogNode* dir, std::string_view name) {
    // A directory node holds its path as its comment. The leading backslash goes because the path
    // is opened relative to the scan's root.
    std::string_view at = CommentText(dir);
    if (at.starts_with('\\')) at.remove_prefix(1);
    std::string path(at);
    if (!path.empty()) path += '\\';
    path += name;
    return path;
}

// The comment the FILE_ID.DIZ inside an archive entry gives, or empty.
std::string ArchiveDescription(const plat::dos::Dir& root, const CatalogNode* dir, const CatalogNode& entry) {
    // A directory may be named like an archive, so the attribute is tested before the name.
    if ((entry.Attr & kDirAttr) != 0) return {};
    const arch::ArchiveKind* kind = arch::ArchiveKindOf(entry.Name.view());
    if (kind == nullptr || kind->description == nullptr) return {};
    arch::ArchiveFile file;
    if (file.Open(root, EntryPath(dir, entry.Name.view())) != arch::ArchiveFile::OpenResult::Opened) return {};
    const std::optional<std::string> text = arch::ReadDescriptionMember(*kind, file);
    return text ? DizComment(*text) : std::string{};
}

// Looks in the catalog just read, which saves trying to open the file in every directory on the
// disk.
bool HasDescriptIon(const CatalogNode& dir) {
    for (const CatalogNode* e = dir.Child(); e != nullptr; e = e->Next())
        if ((e->Attr & kDirAttr) == 0 && e->Name.view() == kFileName) return true;
    return false;
}

}  // namespace

std::vector<FileDescription> ParseDescriptIon(std::string_view text) {
    // ^Z marks the end of a DOS text file, so anything after it is ignored.
    std::size_t end = text.find('\x1a');
    if (end != std::string_view::npos) text = text.substr(0, end);
    std::vector<FileDescription> out;
    while (!text.empty()) {
        std::size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        // A last line without a newline is still parsed; emptying text then ends the loop.
        text = eol == std::string_view::npos ? std::string_view{} : text.substr(eol + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        FileDescription d = ParseLine(line);
        if (!d.name.empty() && !d.description.empty()) out.push_back(std::move(d));
    }
    return out;
}

// "  Fun \r\n\r\nGame" gives "Fun Game": the carriage returns are dropped as control characters
// and the blank line adds nothing.
std::string DizComment(std::string_view text) {
    std::size_t end = text.find('\x1a');
    if (end != std::string_view::npos) text = text.substr(0, end);
    std::string joined;
    // Stops reading once 80 characters are gathered. The last line added can run past that, hence
    // the cut after the loop.
    while (!text.empty() && joined.size() < kMaxDescription) {
        std::size_t eol = text.find('\n');
        std::string line;
        for (char c : text.substr(0, eol))
            if (static_cast<unsigned char>(c) >= 32 && c != '\x7f') line += c;
        text = eol == std::string_view::npos ? std::string_view{} : text.substr(eol + 1);
        const std::size_t first = line.find_first_not_of(' ');
        if (first == std::string::npos) continue;
        if (!joined.empty()) joined += ' ';
        joined += line.substr(first, line.find_last_not_of(' ') - first + 1);
    }
    if (joined.size() > kMaxDescription) joined.resize(kMaxDescription);
    return joined;
}

void TakeDescriptions(CatalogNode* volume, std::string_view scanRoot) {
    plat::dos::Dir root;
    if (Failed(plat::dos::OpenDir(scanRoot, root))) return;  // gone since it was read: nothing to take
    for (CatalogNode* dir = volume->Child(); dir != nullptr; dir = dir->Next()) {
        // Built anew for each directory, so a name applies only to files beside its DESCRIPT.ION.
        // When a name is listed twice, emplace keeps the first description.
        std::unordered_map<std::string, std::string> byName;
        if (HasDescriptIon(*dir))
            for (FileDescription& d : ParseDescriptIon(ReadWhole(root, EntryPath(dir, kFileName))))
                byName.emplace(d.name, std::move(d.description));
        for (CatalogNode* e = dir->Child(); e != nullptr; e = e->Next()) {
            if (e->HasComment()) continue;  // a comment the user typed wins
            // ParseLine folded the keys with the same function, so both sides compare equal
            // whatever their case.
            auto found = byName.find(plat::names::DosUpper(e->Name.view()));
            if (found != byName.end()) {
                // DESCRIPT.ION comes first, so an archive is opened only when that file has
                // nothing for it.
                SetComment(e, found->second);
            } else if (std::string diz = ArchiveDescription(root, dir, *e); !diz.empty()) {
                SetComment(e, diz);
            }
        }
    }
}
