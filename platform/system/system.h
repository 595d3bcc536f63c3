// The rest of the machine: its start from the options and the environment's settings, LPT1 and
// the program-execution service.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// --- The machine ---------------------------------------------------------------
// What the screen's command line sets up (app/screen_options.h reads it).
struct MachineOptions {
    std::vector<std::string> drives;    // "L=PATH" items, after those of DEXLO_DRIVES
    std::vector<std::string> changers;  // "L=FOLDER" items, mounted after the drives
    std::string printer;                // empty: DEXLO_PRINTER or none
};

// Brings up the machine for the real program: heap budget (DEXLO_HEAP), drives
// (DEXLO_DRIVES, then --drive), printer (DEXLO_PRINTER, then --printer), and the
// terminal console. False with a message when the terminal cannot be used (not a
// terminal, or smaller than 80 x 25).
bool StartMachine(const MachineOptions& cl, std::string& error);
// The machine for a subcommand, which needs no terminal: the heap budget and the
// drives (DEXLO_DRIVES), and no console. False with a message on a bad setting.
bool StartScreenlessMachine(std::string& error);
// Whether stderr is a terminal (progress drawn in place) or a file or pipe.
bool StderrIsTerminal();
// Gives the terminal back (rows 1 to 24 cleared in default colours, cursor shown
// at the top left) and the printer (waiting at most 2 seconds for its command).
void StopMachine();

// The whole run of the real program: starts the machine (failure: a message on
// stderr, 1), runs program and stops the machine.
int RunProgram(const MachineOptions& options, const std::function<int()>& program);

// --- Printer LPT1 --------------------------------------------------------------
// Target: a file or device path (appended to) or "|command" (a pipe). Empty: none.
// Closing the old target waits for its command to end.
void SetPrinterTarget(const std::string& target);
// Closes LPT1 at exit: waits at most 2 seconds for a printer command to end, then
// leaves it to end alone.
void ReleasePrinter();
// Closes LPT1 (a printer command is waited for at most 2 seconds), so that the next
// status check or write opens the target again: a retry after a rejected write.
void ReopenPrinter();
// INT 17h function 02h: 90h when open and well, bit 3 (08h) set when not ready,
// bit 4 (10h, selected) lost after a failed write; 09h (time-out and I/O error)
// after 10 seconds in which the printer took nothing, until it takes more.
std::uint8_t PrinterStatus();
// INT 17h function 00h: sends one character; returns the status after the write.
// While the printer does not take it, the screen is brought up to date and the
// keyboard watched: a key ends the wait with 01h (time-out, the character not
// taken), 10 seconds without progress with 09h.
std::uint8_t PrinterWrite(std::uint8_t ch);
// At the end of a listing: true when the printer command has ended (looked at without
// waiting) with a non-zero status or by a signal, so that what its pipe took may never
// have been printed. An ended command is not looked at again.
bool PrinterCommandFailed();

// --- Program execution ---------------------------------------------------------
// Runs COMSPEC, else SHELL, else /bin/sh, with no arguments when command is empty,
// in the host directory of the current DOS directory, handing the terminal over and
// taking it back. Returns the DOS code: 0 success, 2 not found, 5 access denied,
// 8 not enough memory.
int ExecCommand(std::string_view command, bool useCommandProcessor);

}  // namespace plat
