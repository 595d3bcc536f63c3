#include "platform/terminal/keyboard_wait_note.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

namespace plat {

void NoteKeyWait() {
    // Opened at the first wait and kept for the run; -2: not asked for.
    static int fd = [] {
        const char* path = std::getenv("DEXLO_TEST_KEYWAIT");
        if (path == nullptr || *path == '\0') return -2;
        return open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    }();
    if (fd < 0) return;
    static const char kLine[] = "key\n";
    if (write(fd, kLine, sizeof kLine - 1) < 0) {
    }
}

}  // namespace plat
