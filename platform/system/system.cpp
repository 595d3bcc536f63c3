// Bringing the machine up for the real program and taking it down again.
#include "platform/system/system.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/base/heap.h"
#include "platform/base/heap_limits.h"
#include "platform/base/nest_limits.h"
#include "platform/base/printable_text.h"
#include "platform/dos_api/dos.h"
#include "platform/system/standard_output.h"
#include "platform/terminal/console.h"
#include "platform/terminal/headless.h"
#include "platform/terminal/terminal_console.h"
#include "platform/terminal/video.h"

namespace plat {
namespace {

constexpr std::int64_t kMaxHeap = 2147483647;  // MemAvail is a signed 32-bit count

// Unset and empty both mean the default, worked out from the address space left and the cgroup's
// memory limit. A set value must be all digits: a sign, blank or suffix is refused.
bool HeapFromEnvironment(std::string& error) {
    const char* value = std::getenv("DEXLO_HEAP");
    if (value == nullptr || *value == '\0') {
        SetHeapBudget(DefaultHeapBudget(AddressSpaceLeft(), CgroupMemoryLimit()));
        return true;
    }
    std::int64_t bytes = 0;
    for (const char* p = value; *p != '\0'; ++p) {
        // Checking the size before each multiplication keeps the sum inside 64 bits: at most
        // 2147483647 * 10 + 9. A value that passes the limit on its last digit, such as
        // 2147483648, is caught after the loop.
        if (*p < '0' || *p > '9' || bytes > kMaxHeap) {
            bytes = -1;
            break;
        }
        bytes = bytes * 10 + (*p - '0');
    }
    if (bytes < 0 || bytes > kMaxHeap) {
        error = "DEXLO_HEAP must be a number of bytes from 0 to 2147483647";
        return false;
    }
    SetHeapBudget(bytes);
    return true;
}

// DEXLO_DRIVES first, then each --drive: the command line wins.
bool DrivesFromSettings(const MachineOptions& cl, std::string& error) {
    // Starts from the default drives, so nothing mounted earlier remains under the new settings.
    dos::ResetDrives();
    const char* env = std::getenv("DEXLO_DRIVES");
    if (env != nullptr && !dos::MountDriveList(env, error)) {
        error = "DEXLO_DRIVES: " + error;
        return false;
    }
    for (const std::string& item : cl.drives) {
        if (!dos::MountDriveSpec(item, error)) {
            error.insert(0, "--drive: ");
            return false;
        }
    }
    for (const std::string& item : cl.changers) {
        if (!dos::MountChangerSpec(item, error)) {
            error.insert(0, "--changer: ");
            return false;
        }
    }
    return true;
}

}  // namespace

// The terminal is tested before anything is changed, and the console is opened last, so errors in
// the settings are reported while the terminal is still untouched.
bool StartMachine(const MachineOptions& cl, std::string& error) {
    if (!TerminalUsable(error)) return false;
    if (!HeapFromEnvironment(error) || !NestLimitsFromEnvironment(error)) return false;
    if (!DrivesFromSettings(cl, error)) return false;
    std::string printer = cl.printer;
    if (printer.empty()) {
        const char* env = std::getenv("DEXLO_PRINTER");
        if (env != nullptr) printer = env;
    }
    // Only records the target; a wrong path shows up as a printer not ready, not as a failed
    // start.
    SetPrinterTarget(printer);
    signal(SIGPIPE, SIG_IGN);  // a printer pipe whose command ended is a failed write
    ResetVideo();
    std::unique_ptr<Console> console = OpenTerminalConsole(error);
    if (console == nullptr) return false;
    SetConsole(std::move(console));
    return true;
}

bool StartScreenlessMachine(std::string& error) {
    if (!HeapFromEnvironment(error) || !NestLimitsFromEnvironment(error)) return false;
    // Empty options leave DEXLO_DRIVES as the only source of drives.
    if (!DrivesFromSettings(MachineOptions{}, error)) return false;
    ResetVideo();
    SetConsole(nullptr);  // nothing on a subcommand's way shows or waits for a key
    return true;
}

bool StderrIsTerminal() { return isatty(STDERR_FILENO) == 1; }

void StopMachine() {
    // Comes before the console is replaced, because the wait for a printer command uses the
    // current console's clock and sleep.
    ReleasePrinter();
    SetConsole(std::make_unique<HeadlessConsole>());  // the terminal console gives the terminal back
}

int RunProgram(const MachineOptions& options, const std::function<int()>& program) {
    std::string error;
    if (!StartMachine(options, error)) {
        // The message can contain text from the environment or the command line, so it goes
        // through Printable before reaching the terminal.
        std::fprintf(stderr, "dexlo: %s\n", Printable(error).c_str());
        return 1;
    }
    // The result is held until the machine is stopped, so the terminal is back before the caller
    // acts on it.
    int code = program();
    StopMachine();
    return code;
}

}  // namespace plat
