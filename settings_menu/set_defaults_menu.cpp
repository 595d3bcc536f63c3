// The Set-defaults menu: every setting shown, three switches toggled by one key each,
// three names typed in, the three editors, and the defaults file read and written.
#include <algorithm>
#include <string>

#include "platform/base/heap.h"
#include "platform/terminal/keyboard.h"
#include "platform/terminal/video.h"
#include "settings/defaults.h"
#include "settings/defaults_file.h"
#include "settings_menu/set_defaults_menu.h"
#include "settings_menu/settings_screens.h"
#include "ui/keys.h"
#include "ui/line_editor.h"
#include "ui/mem_indicator.h"
#include "ui/messages.h"
#include "ui/palette.h"
#include "ui/toolkit.h"

namespace {

constexpr std::uint8_t kWhiteOnBlack = 0x0F;
// The area the mask and print layout editors draw over: columns 45 to 79, rows 3 to 18.
constexpr int kAreaX1 = 45, kAreaY1 = 3, kAreaX2 = 79, kAreaY2 = 18;
constexpr std::int64_t kAreaBytes = std::int64_t{kAreaX2 - kAreaX1 + 1} * (kAreaY2 - kAreaY1 + 1) * 2;

const char* OnOff(bool on) { return on ? "ON   " : "OFF   "; }

void DrawStatusRows(const DefaultsRecord& settings) {
    plat::WriteDirect(1, 2, std::string(59, ' '), kWhiteOnBlack);
    plat::WriteDirect(1, 2, "Default catalog: " + settings.CatFilename.str(), kWhiteOnBlack);
    // Padded so that a shorter name typed after a longer one leaves nothing behind.
    plat::WriteDirect(
        1, 3,
        "Active DEF-File: " +
            PadRight(settings.DefFile, std::max<int>(40, static_cast<int>(settings.DefFile.size()))).str() +
            std::string(18, ' '),
        kWhiteOnBlack);
    plat::WriteDirect(1, 4, "AutoDisk# Name : " + PadRight(settings.AutoName, 5).str(), kWhiteOnBlack);
    plat::WriteDirect(1, 5, std::string("Archive-read: ") + OnOff(settings.ArchiveRead), kWhiteOnBlack);
    plat::WriteDirect(20, 5, std::string("Title Screen: ") + OnOff(settings.TitleScreen), kWhiteOnBlack);
    plat::WriteDirect(1, 6, std::string("auto-Sort: ") + OnOff(settings.AutoSort), kWhiteOnBlack);
    plat::WriteDirect(1, 12, "Colors:", kWhiteOnBlack);
}

void DrawMenuLines(const ColorSet& colors) {
    WriteAt(colors, 1, 23, " Colors  cat-Filename  Def-file  Title-screen  Print-set  Mask-set  auto-Name");
    WriteAt(colors, 1, 24, " Read-defaults  Write-defaults  auto-Sort  Archive-read ");
    WriteAt(colors, 65, 24, "<ESC> to exit");
}

// Asks for a name on line 23; an entry left with Esc or empty changes nothing.
template <std::size_t N>
void AskName(const ColorSet& colors, std::string_view prompt, int maxLen, PString<N>& setting) {
    WriteAt(colors, 1, 24, "");
    WriteAt(colors, 65, 24, "<ESC> to abort");
    WriteAt(colors, 1, 23, prompt);
    Str80 text;
    if (EditLine(colors, text, maxLen, MenuColors(colors)) != EditEnd::Esc && !text.empty()) setting = UpperCase(text);
}

// Runs an editor over the saved right half of the screen; without the memory to
// save it the editor is not run.
template <typename Editor>
void RunOverSavedArea(Editor editor) {
    if (plat::MemAvail() < kAreaBytes) return;
    plat::HeapCharge charge(kAreaBytes);
    plat::SavedRect saved = plat::SaveRect(kAreaX1, kAreaY1, kAreaX2, kAreaY2);
    editor();
    plat::RestoreRect(saved);
}

}  // namespace

void SetDefaultsMenu(DefaultsRecord& settings) {
    const ColorSet& colors = settings.Colors;
    plat::TextBackground(0);
    plat::ClearWindow();
    for (;;) {
        ShowMemFree(colors);
        DrawStatusRows(settings);
        ShowColourPreview(colors, 9, 7);
        DrawMenuLines(colors);

        char key = UpCaseChar(GetKey());
        if (key == 0 && plat::KeyPressed()) key = UpCaseChar(plat::ReadKey());
        // Extended keys act by their second code: Down arrow (80) is P, F9 (67) is C ...
        switch (key) {
            case 'A': settings.ArchiveRead = !settings.ArchiveRead; break;
            case 'C': ColourEditor(settings.Colors); break;
            case 'D': AskName(colors, "Enter alternate default filename: ", 40, settings.DefFile); break;
            case 'F': AskName(colors, "Enter default catalog file: ", 40, settings.CatFilename); break;
            case 'M': RunOverSavedArea([&] { MaskEditor(settings); }); break;
            case 'N': AskName(colors, "Enter Automatic Disk Name desired : ", 5, settings.AutoName); break;
            case 'P': RunOverSavedArea([&] { PrintLayoutEditor(colors, settings.PrintSet); }); break;
            case 'R': ReadDefaults(settings, settings.DefFile); break;
            case 'S': settings.AutoSort = !settings.AutoSort; break;
            case 'T': settings.TitleScreen = !settings.TitleScreen; break;
            case 'W':
                ClearMenuLines(colors);
                CheckIo(colors, WriteDefaults(settings, settings.DefFile));
                break;
            case key::Esc: return;
            default: break;
        }
    }
}
