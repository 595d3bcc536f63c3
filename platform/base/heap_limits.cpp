/*
 * Works out a default heap budget from the limits the system sets on the process. AddressSpaceLeft
 * and CgroupMemoryLimit read them from the system, and DefaultHeapBudget turns their results into
 * a number of bytes. An empty optional means that no limit was found, which is different from 0, a
 * limit with nothing left. The parsers take plain text, so they work without the system's files.
 */
#include "platform/base/heap_limits.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

#include "platform/base/heap.h"

namespace plat {
namespace {

// cgroup v1 shows a missing limit as a huge number, not as a word, so values from here up count as
// none.
constexpr std::uint64_t kNoV1Limit = std::uint64_t{1} << 62;

std::optional<std::string> FileText(const std::string& path) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

// Each limit can only lower the budget, and only half of it is used: 100 MiB of address space left
// gives 50 MiB, while 200 MiB leaves the default of 64 MiB.
std::int64_t DefaultHeapBudget(std::optional<std::uint64_t> addressSpaceLeft, std::optional<std::uint64_t> cgroupMax) {
    std::uint64_t budget = static_cast<std::uint64_t>(kDefaultHeapBudget);
    if (addressSpaceLeft) budget = std::min(budget, *addressSpaceLeft / 2);
    if (cgroupMax) budget = std::min(budget, *cgroupMax / 2);
    return static_cast<std::int64_t>(budget);
}

std::optional<std::uint64_t> AddressSpaceLeft() {
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return std::nullopt;
    const auto max = static_cast<std::uint64_t>(limit.rlim_cur);
    std::uint64_t pages = 0;
    // The first field of statm is the mapped size in pages. If it cannot be read, pages stays 0
    // and the whole limit counts as left.
    if (std::optional<std::string> statm = FileText("/proc/self/statm")) std::istringstream(*statm) >> pages;
    const std::uint64_t mapped = pages * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
    return mapped < max ? max - mapped : 0;
}

std::optional<std::uint64_t> ParseMemoryLimit(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.remove_suffix(1);
    std::uint64_t bytes = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), bytes);
    // The number must fill the whole text, so "512k" is refused, as is a value too large for 64
    // bits.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;  // "max"
    if (bytes >= kNoV1Limit) return std::nullopt;
    return bytes;
}

// Each line reads id:controllers:path, as in "4:cpu,memory:/app". Only the first two colons divide
// it, so the path may hold more.
std::optional<CgroupPath> MemoryCgroupOf(std::string_view procSelfCgroup) {
    std::optional<CgroupPath> v2;
    while (!procSelfCgroup.empty()) {
        std::size_t end = procSelfCgroup.find('\n');
        std::string_view line = procSelfCgroup.substr(0, end);
        procSelfCgroup.remove_prefix(end == std::string_view::npos ? procSelfCgroup.size() : end + 1);
        const std::size_t first = line.find(':');
        const std::size_t second = first == std::string_view::npos ? first : line.find(':', first + 1);
        if (second == std::string_view::npos) continue;
        const std::string_view controllers = line.substr(first + 1, second - first - 1);
        const std::string path(line.substr(second + 1));
        // Only remembered for now, since a later line may still name a v1 memory controller.
        if (line.substr(0, first) == "0" && controllers.empty()) v2 = CgroupPath{path, true};
        // A v1 memory controller is where the limit is, when there is one.
        std::string_view rest = controllers;
        while (!rest.empty()) {
            std::size_t comma = rest.find(',');
            if (rest.substr(0, comma) == "memory") return CgroupPath{path, false};
            rest.remove_prefix(comma == std::string_view::npos ? rest.size() : comma + 1);
        }
    }
    return v2;
}

std::optional<std::uint64_t> CgroupMemoryLimit() {
    std::optional<std::string> self = FileText("/proc/self/cgroup");
    if (!self) return std::nullopt;
    std::optional<CgroupPath> cgroup = MemoryCgroupOf(*self);
    if (!cgroup) return std::nullopt;
    const std::string root = cgroup->v2 ? "/sys/fs/cgroup" : "/sys/fs/cgroup/memory";
    const std::string file = cgroup->v2 ? "/memory.max" : "/memory.limit_in_bytes";
    std::optional<std::uint64_t> smallest;
    // The group's own limit and those of the groups above it.
    for (std::string path = cgroup->path;;) {
        std::string limitFile = root;
        // The root group's files lie directly in the mount directory, so its "/" is not added.
        if (path != "/") limitFile += path;
        limitFile += file;
        if (std::optional<std::string> text = FileText(limitFile))
            if (std::optional<std::uint64_t> limit = ParseMemoryLimit(*text))
                smallest = smallest ? std::min(*smallest, *limit) : *limit;
        if (path.empty() || path == "/") break;
        const std::size_t slash = path.rfind('/');
        // Goes up one group: "/a/b" becomes "/a", then "/", which is the last one read.
        path = slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
    }
    return smallest;
}

}  // namespace plat
