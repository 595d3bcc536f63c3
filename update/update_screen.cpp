#include <string>

#include "catalog/catalog_node.h"
#include "catalog/catalog_state.h"
#include "catalog/owned_subtree.h"
#include "platform/dos_api/dos.h"
#include "platform/terminal/keyboard.h"
#include "platform/terminal/video.h"
#include "reader/reader.h"
#include "settings/defaults.h"
#include "ui/box_text.h"
#include "ui/keys.h"
#include "ui/mem_indicator.h"
#include "ui/messages.h"
#include "ui/palette.h"
#include "ui/reading_progress.h"
#include "ui/toolkit.h"
#include "update/update_screen.h"
#include "update/volume_dialogs.h"

namespace {

void DrawUpdateBox() {
    const std::string blank = BoxRule("│", " ", "│", 57);
    WriteAttr(10, 4, BoxRule("┌", "─", "┐", 57), WindowAttr());
    WriteAttr(10, 5, BoxText("│                 Read disks into catalog                 │"), WindowAttr());
    WriteAttr(10, 6, blank, WindowAttr());
    WriteAttr(10, 7, BoxText("│  Catalog file  :                                        │"), WindowAttr());
    WriteAttr(10, 8, BoxText("│  Last Vol. Read:                                        │"), WindowAttr());
    WriteAttr(10, 9, BoxText("│  Source drive  :                                        │"), WindowAttr());
    WriteAttr(10, 10, BoxRule("├", "─", "┤", 57), WindowAttr());
    for (int y = 11; y <= 19; ++y) WriteAttr(10, y, blank, WindowAttr());
    WriteAttr(10, 20, BoxRule("└", "─", "┘", 57), WindowAttr());
}

const char* ActiveText(bool on) { return on ? " Active  " : " Inactive"; }

void DrawPass(ReaderState& reader, const Str80& source) {
    ShowMemFree();
    plat::TextColor(Color(WindowText));
    plat::TextBackground(Color(WindowBackground));
    WriteAttr(29, 7, reader.Catalog->Name.view(), WindowAttr());
    WriteAttr(29, 8, PadRight(reader.LastVolumeRead.view(), 12).view(), WindowAttr());
    WriteAttr(29, 9, source.view(), WindowAttr());
    ClearMenuLines();
    WriteAt(65, 24, "<ESC> to exit");
    ClearArea(13, 12, 66, 19, WindowBackground);
    WriteAttr(12, 13, BoxText("Press A-D to select source drive │ '#' to Change Label"), WindowAttr());
    WriteAttr(12, 15, "Press <ENTER> to begin reading source diskette", WindowAttr());
    WriteAttr(20, 17, "      Exclude mask:         ", WindowAttr());
    WriteAttr(20, 18, "      Include mask:         ", WindowAttr());
    WriteAttr(20, 19, "      Archive read:         ", WindowAttr());
    WriteAttr(39, 17, ActiveText(reader.Settings->ExcludeSwitch), WindowAttr());
    WriteAttr(39, 18, ActiveText(reader.Settings->IncludeSwitch), WindowAttr());
    WriteAttr(39, 19, ActiveText(reader.Settings->ArchiveRead), WindowAttr());
}

// "#": relabels the disk in the source drive; the catalog is not changed.
void ChangeLabel(ReaderState& reader, const Str80& source) {
    Str80 back;
    back += static_cast<char>('A' + plat::dos::CurrentDrive());
    back += ":";
    Str80 root = source;
    root += ":\\";
    if (CheckIo(plat::dos::ChDir(root.view()))) return;
    plat::dos::Dir rootDir;
    OwnedSubtree temp = NewOwnedNode();  // the label read, never placed
    reader.PathMode = false;
    ReadingProgress report;
    if (plat::dos::Result r = plat::dos::OpenDir(root.view(), rootDir); Failed(r)) {
        report.DiskError(r);
    } else if (VolumeLabel label; IdentifyVolume(reader, rootDir, temp.get(), label, report)) {
        LabelPrompt(reader, temp.get(), label);
    }
    (void)plat::dos::ChDir(back.view());  // the drive that was current a moment ago
}

bool IsLetter(char c) { return c >= 'A' && c <= 'Z'; }

}  // namespace

void UpdateScreen(ReaderState& reader, CatalogState& catalog, const DefaultsRecord& settings) {
    UseReaderSession(reader, catalog, settings);
    ShowMemFree();
    Str80 saved;
    (void)plat::dos::GetDir(0, saved);  // the current drive is mounted
    Str80 source;
    DrawUpdateBox();

    char key;
    do {
        DrawPass(reader, source);
        key = UpCaseChar(GetKey());
        if (IsLetter(key) || key == '*') {
            source = std::string_view(&key, 1);
        } else if (key == '#') {
            if (source.size() == 1 && IsLetter(source[0])) ChangeLabel(reader, source);
            key = 0;
        } else if (key == 13 && !source.empty()) {
            Str80 shown = "\x01";  // not a name a read can give: tells whether it was set
            ReadOneVolume(reader, source, shown);
            if (!(shown == std::string_view("\x01"))) {
                std::string_view s = shown.view();
                if (!s.empty() && s.back() == ':') s.remove_suffix(1);
                reader.LastVolumeRead = s;
            }
        }
    } while (!(key == key::Esc && !plat::KeyPressed()));

    (void)plat::dos::ChDir(saved.view());  // back where the screen started, when it is still there
    ClearArea(10, 4, 70, 20, ScreenBackground);
}
