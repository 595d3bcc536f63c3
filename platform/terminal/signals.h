// Signals that end the program (SIGHUP, SIGTERM, SIGQUIT, SIGINT). The handler only records
// the signal; the program acts on it at its next key wait, key poll or progress
// report, where its own state is whole: there the exit the program installed runs
// (it keeps unsaved work and leaves).
#pragma once

#include <functional>
#include <optional>

namespace plat {

// Installs the handlers: SIGHUP, SIGTERM, SIGQUIT and SIGINT are recorded (the screen
// reads Ctrl+C as a key, so a SIGINT comes from kill); SIGXFSZ is
// ignored, so that a write past the file-size limit fails like one to a full disk
// instead of killing the program mid-save. Called once by the real program.
void CatchSignals();

// The signal recorded and not yet served.
std::optional<int> PendingSignal();
// Records sig as the handler does: a terminal that hung up, and tests.
void RecordSignal(int sig);

// A signal asks the work under way to stop: long loops (a subcommand's catalog read
// and write, its rows, its volumes) ask here at each entry, row or volume, stop where
// their state is whole, and leave it to the top to end the program (ReRaise). While
// the installed exit runs (it keeps unsaved work) nothing is asked to stop.
bool StopRequested();

// What the program does about a recorded signal; expected to leave the program.
using SignalExit = std::function<void(int sig)>;
void SetSignalExit(SignalExit exit);

// Runs the installed exit when a signal is pending. Returns at once when none is, when
// no exit is installed yet (the signal stays pending) or while the exit is running.
void ServePendingSignal();

// Readable once a signal has been recorded, until it is served: a wait in poll()
// watches it so that it cannot sleep through a signal. -1 before CatchSignals.
int SignalWakeFd();

// For the exit: gives the terminal back (mode, cursor, rows 1 to 24 cleared) and
// leaves no console: whatever the exit runs shows nothing, and a key wait after it is
// a lost terminal (EndForLostTerminal), never a wait.
void LeaveTerminal();

// A key wait with no terminal to answer it: a hang-up, served as SIGHUP is (the
// installed exit keeps unsaved work and ends the run with 129); when no exit can
// serve it, the run ends with 129 at once.
[[noreturn]] void EndForLostTerminal();

// Ends the program after a signal: status 128 + sig, as a shell reports it.
[[noreturn]] void EndAfterSignal(int sig);

// Ends a subcommand after a signal: the signal again, with its default action, so that
// a shell loop around it stops too and $? is 128 + sig.
[[noreturn]] void ReRaise(int sig);

}  // namespace plat
