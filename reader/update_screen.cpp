/*
 * Runs the screen on which the user picks a source, reads disks into the catalog and relabels a
 * disk. UpdateScreen draws the frame once, then repeats DrawPass and one key until Esc, keeping
 * the chosen source between passes so that Enter can read disk after disk from it. The directory
 * that was current on entry is restored at the end.
 */
#include <string>

#include "app/app_state.h"
#include "app/commands.h"
#include "app/mem_indicator.h"
#include "catalog/catalog_node.h"
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "platform/video.h"
#include "reader/reader.h"
#include "settings/defaults.h"
#include "ui/box_text.h"
#include "ui/messages.h"
#include "ui/toolkit.h"

namespace {

// The inside is 57 columns wide, as in the title row: 17 blanks, 23 characters of text and 17
// blanks. The labels end at column 27, which leaves column 29 for the values DrawPass writes.
void DrawUpdateBox() {
    CurrentAttr = WindowAttr();
    const std::string blank = BoxRule("│", " ", "│", 57);
    WriteAttr(10, 4, BoxRule("┌", "─", "┐", 57));
    WriteAttr(10, 5, BoxText("│                 Read disks into catalog                 │"));
    WriteAttr(10, 6, blank);
    WriteAttr(10, 7, BoxText("│  Catalog file  :                                        │"));
    WriteAttr(10, 8, BoxText("│  Last Vol. Read:                                        │"));
    WriteAttr(10, 9, BoxText("│  Source drive  :                                        │"));
    WriteAttr(10, 10, BoxRule("├", "─", "┤", 57));
    for (int y = 11; y <= 19; ++y) WriteAttr(10, y, blank);
    WriteAttr(10, 20, BoxRule("└", "─", "┘", 57));
}

// Both texts are nine characters long, so either one fully covers the other when redrawn.
const char* ActiveText(bool on) { return on ? " Active  " : " Inactive"; }

void DrawPass(const Str80& source) {
    ShowMemFree();
    CurrentAttr = WindowAttr();
    plat::TextColor(Color(WindowText));
    plat::TextBackground(Color(WindowBackground));
    WriteAttr(29, 7, App.CatalogName.view());
    // Padding to 12 wipes what a longer name left from the pass before.
    WriteAttr(29, 8, PadRight(Names.LastVolumeRead.view(), 12).view());
    WriteAttr(29, 9, source.view());
    ClearMenuLines();
    WriteAt(65, 24, "<ESC> to exit");
    ClearArea(13, 12, 66, 19, WindowBackground);
    CurrentAttr = WindowAttr();
    WriteAttr(12, 13, BoxText("Press A-D to select source drive │ '#' to Change Label"));
    WriteAttr(12, 15, "Press <ENTER> to begin reading source diskette");
    WriteAttr(20, 17, "      Exclude mask:         ");
    WriteAttr(20, 18, "      Include mask:         ");
    WriteAttr(20, 19, "      Archive read:         ");
    WriteAttr(39, 17, ActiveText(Defaults.ExcludeSwitch));
    WriteAttr(39, 18, ActiveText(Defaults.IncludeSwitch));
    WriteAttr(39, 19, ActiveText(Defaults.ArchiveRead));
}

// "#": relabels the disk in the source drive; the catalog is not changed.
void ChangeLabel(const Str80& source) {
    // Holds only the drive, such as "C:" for drive number 2, to make it current again after the
    // relabelling.
    Str80 back;
    back += static_cast<char>('A' + plat::dos::CurrentDrive());
    back += ":";
    Str80 root = source;
    root += ":\\";
    plat::dos::ChDir(root.view());
    if (CheckIo()) return;
    CatalogNode* temp = NewNode();
    // With PathMode left on, the node would be named after the typed path instead of the disk's
    // label.
    Reader.PathMode = false;
    IdentifyVolume(temp);
    LabelPrompt(temp);
    DeleteSubtree(temp);
    plat::dos::ChDir(back.view());
    plat::dos::IoResult();
}

// Expects a key already in upper case. It accepts A to Z, more than the A-D of the prompt.
bool IsLetter(char c) { return c >= 'A' && c <= 'Z'; }

}  // namespace

void UpdateScreen() {
    ShowMemFree();
    Str80 saved;
    plat::dos::GetDir(0, saved);
    plat::dos::IoResult();
    Str80 source;
    DrawUpdateBox();

    char key;
    // Esc leaves only when no further key is waiting; otherwise the loop goes on and takes that
    // key.
    do {
        DrawPass(source);
        key = UpCaseChar(GetKey());
        if (IsLetter(key) || key == '*') {
            source = std::string_view(&key, 1);
        } else if (key == '#') {
            // A source of "*" or none at all has no drive letter to relabel, so the key does
            // nothing then.
            if (source.size() == 1 && IsLetter(source[0])) ChangeLabel(source);
            key = 0;
        } else if (key == 13 && !source.empty()) {
            Str80 shown = "\x01";  // not a name a read can give: tells whether it was set
            ReadOneVolume(source, shown);
            if (!(shown == std::string_view("\x01"))) {
                // The name is shown without the catalog's colon: "DISK1:" becomes "DISK1". If the
                // read never set shown, the last name stays.
                std::string_view s = shown.view();
                if (!s.empty() && s.back() == ':') s.remove_suffix(1);
                Names.LastVolumeRead = s;
            }
        }
    } while (!(key == 27 && !plat::KeyPressed()));

    plat::dos::ChDir(saved.view());
    plat::dos::IoResult();
    ClearArea(10, 4, 70, 20, ScreenBackground);
}
