// Os-shell: the command processor on a cleared screen, then the View screen back as
// it was.
#include <optional>
#include <string>

#include "browse/dos_shell.h"
#include "platform/base/heap.h"
#include "platform/system/system.h"
#include "platform/terminal/keyboard.h"
#include "platform/terminal/video.h"
#include "settings/defaults.h"
#include "ui/palette.h"
#include "ui/toolkit.h"

namespace {

// A character and an attribute byte for each of 80 x 25 cells: 4000 bytes.
constexpr std::int64_t kScreenBytes = std::int64_t{80} * 25 * 2;

// Any code without a text here is shown as its bare number, so code 2 reads "2".
std::string ShellMessage(int code) {
    switch (code) {
        case -1: return "Insufficient memory to store free list.";
        case -2: return "  DOS setblock error before EXEC call  ";
        case -3: return "  DOS setblock error after EXEC call   ";
        case -4: return "Insufficient memory to run DOS command.";
        default: return std::to_string(code);
    }
}

}  // namespace

void DosShell(const ColorSet& colors) {
    std::optional<plat::SavedRect> saved;
    plat::HeapCharge buffer;
    // Exactly 4000 free bytes are not enough. Without the copy the shell still runs, and saved
    // stays empty, so the screen is left as it is at the end.
    if (plat::MemAvail() > kScreenBytes) {
        buffer = plat::HeapCharge(kScreenBytes);
        saved = plat::SaveRect(1, 1, 80, 25);
        plat::TextBackground(Color(colors, ScreenBackground));
    }
    plat::TextColor(Color(colors, ScreenText));
    plat::SetWindow(1, 1, 80, 24);
    plat::ClearWindow();
    ShowCursor();
    plat::WriteDirect(30, 1, "Type <EXIT> to return to Dexlo", 0x0C);

    int code = plat::ExecCommand("", true);
    if (code != 0) {
        plat::ClearWindow();
        plat::GotoXY(22, 13);
        plat::WriteText(ShellMessage(code) + "\r\n\r\n");
        plat::GotoXY(22, 15);
        plat::WriteText("        Press any key to continue      \r\n");
        HideCursor();
        // The key stays for the View screen's next GetKey to throw away.
        plat::WaitKeyAvailable();
    }
    // The copy goes back after an error message too, so no trace of it stays; the cursor, shown
    // for the shell, is hidden with or without a copy.
    if (saved) plat::RestoreRect(*saved);
    HideCursor();
}
