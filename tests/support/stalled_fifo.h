// A printer that stops taking characters: a FIFO whose read end the test holds open
// and reads only when it says, so that writes to it wait once it is full.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

class StalledFifo {
public:
    explicit StalledFifo(std::string path) : path_(std::move(path)) {
        mkfifo(path_.c_str(), 0600);
        reader_ = open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        fcntl(reader_, F_SETPIPE_SZ, 4096);  // small, so that it fills at once
    }
    ~StalledFifo() {
        if (writer_ >= 0) close(writer_);
        if (reader_ >= 0) close(reader_);
    }
    StalledFifo(const StalledFifo&) = delete;
    StalledFifo& operator=(const StalledFifo&) = delete;

    const std::string& path() const { return path_; }
    // Fills it up from the test's side; returns how many bytes it took.
    std::size_t Fill() {
        if (writer_ < 0) writer_ = open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        std::string block(4096, '#');
        std::size_t taken = 0;
        for (ssize_t n; (n = write(writer_, block.data(), block.size())) > 0;) taken += static_cast<std::size_t>(n);
        return taken;
    }
    // Everything written so far and not yet read: the printer makes progress.
    std::string Drain() {
        std::string out;
        char buf[4096];
        for (ssize_t n; (n = read(reader_, buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(n));
        return out;
    }

private:
    std::string path_;
    int reader_ = -1;
    int writer_ = -1;
};
