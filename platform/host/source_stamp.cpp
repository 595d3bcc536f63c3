/*
 * Identifies a source by stat and realpath, so that stamps taken at different times can be
 * compared field by field. A directory test and the clock in whole seconds stand beside it.
 */
#include "platform/host/source_stamp.h"

#include <sys/stat.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <memory>

namespace plat {
namespace {

std::int64_t Nanoseconds(const struct timespec& t) {
    // Widened before multiplying, so the product is 64-bit: 2 s and 5 ns give 2000000005.
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + static_cast<std::int64_t>(t.tv_nsec);
}

}  // namespace

std::optional<SourceStamp> StampOfSource(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    // realpath allocates its result with malloc, hence free as the deleter.
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
    if (!real) return std::nullopt;
    SourceStamp stamp;
    stamp.real = real.get();
    stamp.dev = static_cast<std::uint64_t>(st.st_dev);
    stamp.ino = static_cast<std::uint64_t>(st.st_ino);
    stamp.directory = S_ISDIR(st.st_mode);
    // A directory's size and times stay 0, so adding or removing entries in it does not change its
    // stamp.
    if (!stamp.directory) {
        stamp.size = static_cast<std::uint64_t>(st.st_size);
        stamp.mtimeNs = Nanoseconds(st.st_mtim);
        stamp.ctimeNs = Nanoseconds(st.st_ctim);
    }
    return stamp;
}

bool HostDirectoryExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::int64_t UnixTimeNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace plat
