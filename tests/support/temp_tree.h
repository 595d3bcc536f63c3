// A temporary host directory tree for tests, removed with everything in it at the end.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <stdlib.h>

// The whole content of a host file; empty when it cannot be read.
inline std::string HostFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class TempTree {
public:
    TempTree() {
        std::string pattern = (std::filesystem::temp_directory_path() / "dexlo-XXXXXX").string();
        root_ = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempTree() {
        std::error_code ec;
        std::filesystem::permissions(root_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(root_, ec);
    }
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    const std::string& path() const { return root_; }
    std::string operator/(const std::string& rel) const { return root_ + "/" + rel; }

    // Writes a file (making its directories); size bytes of 'x' unless content is given.
    void File(const std::string& rel, const std::string& content = "x") const {
        std::filesystem::path p = std::filesystem::path(root_) / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << content;
    }
    // The whole content of a file in the tree.
    std::string Read(const std::string& rel) const { return HostFileText(*this / rel); }
    void Dir(const std::string& rel) const { std::filesystem::create_directories(std::filesystem::path(root_) / rel); }

private:
    std::string root_;
};
