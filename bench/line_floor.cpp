// The floor of a pass over a catalog file: read it in large blocks and find every line
// end with memchr, doing nothing else; prints the number of lines. stream_bench.sh
// times it beside find, list and export, which do that and parse, test and write.
// Usage: line_floor FILE
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: line_floor FILE\n");
        return 2;
    }
    const int fd = open(argv[1], O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        std::perror(argv[1]);
        return 2;
    }
    std::vector<char> block(1 << 20);
    long long lines = 0;
    for (ssize_t got; (got = read(fd, block.data(), block.size())) > 0;) {
        const char* p = block.data();
        const char* end = p + got;
        while (const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(end - p))) {
            ++lines;
            p = static_cast<const char*>(lf) + 1;
        }
    }
    close(fd);
    std::printf("%lld\n", lines);
    return 0;
}
