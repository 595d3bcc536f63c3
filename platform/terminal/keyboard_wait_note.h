// For end-to-end tests: when DEXLO_TEST_KEYWAIT names a file, a line is appended to
// it each time the program blocks for a key, after the screen has been brought up
// to date. A test driver sends its next key once it sees the line, instead of
// guessing from outside when the program is idle.
#pragma once

namespace plat {

void NoteKeyWait();

}  // namespace plat
