/*
 * Runs the screen that reads disks into the catalog, as a loop of one repaint and one key per
 * turn. A letter or "*" sets the source, Enter hands it to ReadOneVolume, and "#" relabels the
 * disk in a source drive. The chosen source lives in UpdateScreen's loop, while the settings, the
 * catalog and the last volume's name are reached through the ReaderState, which must be tied to
 * them before the first repaint. The current directory is noted on entry and restored on exit,
 * since reading a drive can change it.
 */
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

// Draws the fixed frame, columns 10 to 68 and rows 4 to 20: 57 inner columns and two borders. It
// is drawn once per screen; DrawPass fills in the values and wipes the lower part on later turns.
void DrawUpdateBox(const ColorSet& colors) {
    const std::string blank = BoxRule("│", " ", "│", 57);
    WriteAttr(10, 4, BoxRule("┌", "─", "┐", 57), WindowAttr(colors));
    WriteAttr(10, 5, BoxText("│                 Read disks into catalog                 │"), WindowAttr(colors));
    WriteAttr(10, 6, blank, WindowAttr(colors));
    WriteAttr(10, 7, BoxText("│  Catalog file  :                                        │"), WindowAttr(colors));
    WriteAttr(10, 8, BoxText("│  Last Vol. Read:                                        │"), WindowAttr(colors));
    WriteAttr(10, 9, BoxText("│  Source drive  :                                        │"), WindowAttr(colors));
    WriteAttr(10, 10, BoxRule("├", "─", "┤", 57), WindowAttr(colors));
    for (int y = 11; y <= 19; ++y) WriteAttr(10, y, blank, WindowAttr(colors));
    WriteAttr(10, 20, BoxRule("└", "─", "┘", 57), WindowAttr(colors));
}

// Both texts are nine characters long, so either one fully covers the other.
const char* ActiveText(bool on) { return on ? " Active  " : " Inactive"; }

// Repaints what a turn may have changed or a dialog may have covered. It reads reader.Settings and
// reader.Catalog, so both must be set.
void DrawPass(ReaderState& reader, const Str80& source) {
    const ColorSet& colors = reader.Settings->Colors;
    ShowMemFree(colors);
    plat::TextColor(Color(colors, WindowText));
    plat::TextBackground(Color(colors, WindowBackground));
    WriteAttr(29, 7, reader.Catalog->Name.view(), WindowAttr(colors));
    // Padding to 12 columns wipes the tail of a longer name shown before.
    WriteAttr(29, 8, PadRight(reader.LastVolumeRead.view(), 12).view(), WindowAttr(colors));
    WriteAttr(29, 9, source.view(), WindowAttr(colors));
    ClearMenuLines(colors);
    WriteAt(colors, 65, 24, "<ESC> to exit");
    ClearArea(colors, 13, 12, 66, 19, WindowBackground);
    WriteAttr(12, 13, BoxText("Press A-D to select source drive │ '#' to Change Label"), WindowAttr(colors));
    WriteAttr(12, 15, "Press <ENTER> to begin reading source diskette", WindowAttr(colors));
    // The captions start at column 20 and take 19 columns up to the colon, so the state texts
    // written below at column 39 land on their nine trailing blanks.
    WriteAttr(20, 17, "      Exclude mask:         ", WindowAttr(colors));
    WriteAttr(20, 18, "      Include mask:         ", WindowAttr(colors));
    WriteAttr(20, 19, "      Archive read:         ", WindowAttr(colors));
    WriteAttr(39, 17, ActiveText(reader.Settings->ExcludeSwitch), WindowAttr(colors));
    WriteAttr(39, 18, ActiveText(reader.Settings->IncludeSwitch), WindowAttr(colors));
    WriteAttr(39, 19, ActiveText(reader.Settings->ArchiveRead), WindowAttr(colors));
}

// "#": relabels the disk in the source drive; the catalog is not changed.
void ChangeLabel(ReaderState& reader, const Str80& source) {
    const ColorSet& colors = reader.Settings->Colors;
    Str80 back;
    // Drives count from 0 for A, so a current drive of 3 gives "D:".
    back += static_cast<char>('A' + plat::dos::CurrentDrive());
    back += ":";
    Str80 root = source;
    root += ":\\";
    // A failed change of directory ends the relabelling before a directory is opened or a label
    // asked for.
    if (CheckIo(colors, plat::dos::ChDir(root.view()))) return;
    plat::dos::Dir rootDir;
    OwnedSubtree temp = NewOwnedNode();  // the label read, never placed
    reader.PathMode = false;
    ReadingProgress report(colors);
    if (plat::dos::Result r = plat::dos::OpenDir(root.view(), rootDir); Failed(r)) {
        report.DiskError(r);
    } else if (VolumeLabel label; IdentifyVolume(reader, rootDir, temp.get(), label, report)) {
        // The prompt's result is dropped, so the last-volume line keeps its old name. The prompt
        // names the temporary node, which is freed on return.
        LabelPrompt(reader, temp.get(), label);
    }
    (void)plat::dos::ChDir(back.view());  // the drive that was current a moment ago
}

bool IsLetter(char c) { return c >= 'A' && c <= 'Z'; }

}  // namespace

void UpdateScreen(ReaderState& reader, CatalogState& catalog, const DefaultsRecord& settings) {
    const ColorSet& colors = settings.Colors;
    // Comes before the first DrawPass, which follows the reader's pointers to the settings and the
    // catalog.
    UseReaderSession(reader, catalog, settings);
    ShowMemFree(colors);
    Str80 saved;
    (void)plat::dos::GetDir(0, saved);  // the current drive is mounted
    Str80 source;
    DrawUpdateBox(colors);

    char key;
    // Esc ends the loop when no other key is waiting; with type-ahead behind it, the loop goes
    // round again.
    do {
        DrawPass(reader, source);
        key = UpCaseChar(GetKey());
        // Selecting a source touches no disk, so a drive that can't be read shows up at Enter.
        if (IsLetter(key) || key == '*') {
            source = std::string_view(&key, 1);
        } else if (key == '#') {
            // "*" is a valid source for reading but names no drive, so "#" does nothing for it,
            // nor before a source is chosen.
            if (source.size() == 1 && IsLetter(source[0])) ChangeLabel(reader, source);
            key = 0;
        } else if (key == 13 && !source.empty()) {
            Str80 shown = "\x01";  // not a name a read can give: tells whether it was set
            ReadOneVolume(reader, source, shown);
            if (!(shown == std::string_view("\x01"))) {
                std::string_view s = shown.view();
                // Drops one closing colon: "DISK001:" is shown as "DISK001", and "D:\SUB:" keeps
                // the colon after its drive letter.
                if (!s.empty() && s.back() == ':') s.remove_suffix(1);
                reader.LastVolumeRead = s;
            }
        }
    } while (!(key == key::Esc && !plat::KeyPressed()));

    (void)plat::dos::ChDir(saved.view());  // back where the screen started, when it is still there
    ClearArea(colors, 10, 4, 70, 20, ScreenBackground);
}
