/*
 * Turns a name given by an image into a host path beside that image and opens it. SiblingFilePath
 * splits the name at either slash and has EntryNamed find the spelling of each part in the folder
 * reached so far, so a folder is settled before the part below it. OpenSiblingFile gives nullptr
 * for a refused name and for a failed open alike.
 */
#include "platform/media/sibling_file.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <vector>

namespace plat {
namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameInAnyCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

// The entry of folder named part, in any case when there is none of that exact name.
std::string EntryNamed(const std::string& folder, const std::string& part) {
    struct stat st {};
    if (stat((folder + "/" + part).c_str(), &st) == 0) return part;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.empty() ? "." : folder.c_str()), closedir);
    // A folder that cannot be listed, like one without a match, gives part back unchanged, so a
    // path can come out for a file that does not exist.
    if (!dir) return part;
    std::vector<std::string> matches;
    while (dirent* e = readdir(dir.get())) {
        if (SameInAnyCase(e->d_name, part)) matches.emplace_back(e->d_name);
    }
    std::sort(matches.begin(), matches.end());  // the same choice whatever the folder's order
    return matches.empty() ? part : matches.front();
}

}  // namespace

std::optional<std::string> SiblingFilePath(const std::string& imagePath, std::string_view name) {
    if (name.empty() || name[0] == '/' || name[0] == '\\' || name.find(':') != std::string_view::npos)
        return std::nullopt;
    std::size_t slash = imagePath.rfind('/');
    std::string path = slash == std::string::npos ? std::string(".") : imagePath.substr(0, slash);
    std::size_t at = 0;
    // For /a/x.cue and Sub\T.BIN, path grows from /a to /a/SUB to /a/SUB/t.bin if the folders
    // spell them so. After the last part, at becomes name.size() + 1, which ends the loop.
    while (at <= name.size()) {
        std::size_t end = std::min(name.find_first_of("/\\", at), name.size());
        std::string part(name.substr(at, end - at));
        if (part == "..") return std::nullopt;
        if (!part.empty() && part != ".") path += "/" + EntryNamed(path, part);
        at = end + 1;
    }
    return path;
}

std::shared_ptr<fat::ImageIo> OpenSiblingFile(const std::string& imagePath, std::string_view name) {
    const std::optional<std::string> path = SiblingFilePath(imagePath, name);
    std::unique_ptr<fat::ImageIo> file;
    if (!path || Failed(fat::OpenHostImage(*path, file))) return nullptr;
    return file;
}

}  // namespace plat
