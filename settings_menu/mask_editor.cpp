// The mask editor: the Exclude and Include lists side by side, 18 items, and the two
// switches that make the lists apply.
#include "platform/terminal/keyboard.h"
#include "platform/terminal/video.h"
#include "settings/defaults.h"
#include "settings_menu/settings_screens.h"
#include "ui/box_text.h"
#include "ui/keys.h"
#include "ui/line_editor.h"
#include "ui/toolkit.h"

namespace {

// Items 1 to 9 are the Include masks, 10 to 18 the Exclude masks.
constexpr int kItems = 2 * kMasksPerList;
// Each mask takes 12 columns: Exclude covers 49 to 60, Include 62 to 73, and the dividing line
// stands in 61.
constexpr int kExcludeCol = 49, kIncludeCol = 62;

// Returns a reference into the record, so assigning to it or clearing it changes the settings
// directly. Both lists share the index calculation: items 1 and 10 give index 0, items 9 and 18
// give index 8.
Str12& Mask(DefaultsRecord& settings, int item) {
    const auto index = static_cast<std::size_t>((item - 1) % kMasksPerList);
    return item <= kMasksPerList ? settings.MaskSet.Include[index] : settings.MaskSet.Exclude[index];
}
int MaskCol(int item) { return item <= kMasksPerList ? kIncludeCol : kExcludeCol; }
// Items 1 and 10 are on row 7, items 9 and 18 on row 15, the nine divided rows of the box.
int MaskRow(int item) { return 6 + (item - 1) % kMasksPerList + 1; }

// Going down from item 9, the foot of Include, leads to item 10, the head of Exclude; 18 % 18 + 1
// leads back to 1.
int NextItem(int item) { return item % kItems + 1; }
int PreviousItem(int item) { return item == 1 ? kItems : item - 1; }
// Keeps the row and changes the list, as from 4 to 13 and back; the 9 has to equal kMasksPerList.
int OtherColumn(int item) { return item <= kMasksPerList ? item + 9 : item - 9; }

void DrawBox(const ColorSet& colors) {
    WriteAttr(46, 4, BoxText("┌───────  Mask Settings ──────┐"), WindowAttr(colors));
    WriteAttr(46, 5, BoxText("│    Exclude       Include    │"), WindowAttr(colors));
    WriteAttr(46, 6, BoxText("│                             │"), WindowAttr(colors));
    for (int y = 7; y <= 15; ++y) WriteAttr(46, y, BoxText("│              │              │"), WindowAttr(colors));
    WriteAttr(46, 16, BoxText("├─────────────────────────────┤"), WindowAttr(colors));
    WriteAttr(46, 17, BoxText("│      »...«    selected      │"), WindowAttr(colors));
    WriteAttr(46, 18, BoxText("└─────────────────────────────┘"), WindowAttr(colors));
}

void DrawMask(DefaultsRecord& settings, int item, std::uint8_t attr) {
    // Padding to the full width right-aligns the mask and covers what a longer one left there.
    plat::WriteDirect(MaskCol(item), MaskRow(item), PadLeft(Mask(settings, item), 12), attr);
}

void DrawSwitch(const ColorSet& colors, bool on, int left, int right) {
    std::uint8_t a = WindowAttr(colors);
    // When the switch is off a blank is written, which removes the earlier marker.
    plat::WriteDirect(left, 5, on ? BoxText("»") : " ", a);
    plat::WriteDirect(right, 5, on ? BoxText("«") : " ", a);
}

void DrawItems(DefaultsRecord& settings, int bar) {
    const ColorSet& colors = settings.Colors;
    for (int item = 1; item <= kItems; ++item) DrawMask(settings, item, WindowAttr(colors));
    // The bar is drawn after the plain items because it repaints one of them; this also takes the
    // bar off its previous place.
    DrawMask(settings, bar, SelectColors(colors));
    DrawSwitch(colors, settings.ExcludeSwitch, 50, 58);
    DrawSwitch(colors, settings.IncludeSwitch, 64, 72);
}

// A typed mask is taken unless the entry was left with Esc or the text compares below
// "!" (empty, or beginning with a blank or a control character).
void EnterMask(DefaultsRecord& settings, int item) {
    const ColorSet& colors = settings.Colors;
    WriteAt(colors, 1, 24, "");
    WriteAt(colors, 1, 23, "input new mask spec -> ");
    Str80 text;
    // EditLine runs first and fills the text; when it ends with Esc the comparison is skipped and
    // the text is dropped.
    if (EditLine(colors, text, 12, MenuColors(colors)) != EditEnd::Esc && !(text.compare("!") < 0))
        Mask(settings, item) = UpperCase(text);
}

}  // namespace

void MaskEditor(DefaultsRecord& settings) {
    const ColorSet& colors = settings.Colors;
    DrawBox(colors);
    // Item 10 is the first Exclude mask, at the top left.
    int bar = 10;
    for (;;) {
        // Entering a mask overwrites both help lines, so they are written again on each pass.
        ClearMenuLines(colors);
        WriteAt(colors, 1, 23, "  Include-list  Exclude-list  Clear item");
        WriteAt(colors, 1, 24, "  UP/DN arrow moves bar                                          <ESC> to end");
        DrawItems(settings, bar);

        char key = UpCaseChar(GetKey());
        // A 0 announces a second code, which is read here and kept away from the letter switch
        // below; code 67, for instance, would otherwise count as 'C'.
        if (key == 0) {
            switch (static_cast<unsigned char>(UpCaseChar(plat::ReadKey()))) {
                case plat::scan::Home: bar = 10; break;
                case plat::scan::End: bar = 9; break;
                case plat::scan::Up: bar = PreviousItem(bar); break;
                case plat::scan::Down: bar = NextItem(bar); break;
                // With two columns, left and right come to the same move.
                case plat::scan::Left:
                case plat::scan::Right: bar = OtherColumn(bar); break;
                default: break;
            }
            continue;
        }
        switch (key) {
            case 13:
                EnterMask(settings, bar);
                // The bar moves on even when the entry was dropped, so repeated Enter walks
                // through the masks.
                bar = NextItem(bar);
                break;
            case 'C':
                // Leaves an empty string; DrawMask pads it, so on screen it looks the same as
                // twelve blanks.
                Mask(settings, bar).clear();
                bar = NextItem(bar);
                break;
            case 'E': settings.ExcludeSwitch = !settings.ExcludeSwitch; break;
            case 'I': settings.IncludeSwitch = !settings.IncludeSwitch; break;
            case key::Esc: return;
            default: break;
        }
    }
}
