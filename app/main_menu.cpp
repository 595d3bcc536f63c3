/*
 * Draws the main menu, waits for a key and runs the screen it names, until an exit is confirmed.
 * The screens work on the one session, and colors refers into its settings, so a colour changed
 * there shows at the next draw. Leaving takes two steps in ConfirmExit: unsaved changes first,
 * then the exit box; a refusal at either returns to the loop, which draws the menu afresh.
 */
#include "app/dexlo.h"
#include "app/session.h"
#include "browse/delete_volumes.h"
#include "browse/view_catalog.h"
#include "catalog_dialogs/catalog_commands.h"
#include "platform/terminal/video.h"
#include "settings/defaults.h"
#include "settings_menu/set_defaults_menu.h"
#include "ui/box_text.h"
#include "ui/keys.h"
#include "ui/mem_indicator.h"
#include "ui/palette.h"
#include "ui/toolkit.h"
#include "update/update_screen.h"

namespace {

constexpr int kBoxCol = 17, kBoxRow = 8;

void DrawMenu(const ColorSet& colors) {
    // Cleared before the memory indicator is shown, as that lies on row 2 and would be wiped. Rows
    // 23 and 24 are outside this area.
    ClearArea(colors, 1, 1, 80, 22, ScreenBackground);
    ShowMemFree(colors);
    WriteAt(colors, 1, 23, "  View  Update  Delete-volumes  Set-defaults");
    WriteAt(colors, 1, 24, "  Read  Write");
    WriteAt(colors, 65, 24, "<ESC> to quit");
}

}  // namespace

void MainMenu(Session& session) {
    const ColorSet& colors = session.Settings.Colors;
    CatalogState& catalog = session.Catalog;
    DefaultsRecord& settings = session.Settings;
    bool quit = false;
    do {
        DrawMenu(colors);
        switch (UpCaseChar(GetKey())) {
            case 'V': ViewCatalog(session.Browse, catalog, settings, session.Printing); break;
            case 'U': UpdateScreen(session.Reader, catalog, settings); break;
            case 'D': DeleteVolumes(session.Browse, catalog, settings, session.Printing); break;
            case 'S': SetDefaultsMenu(settings); break;
            case 'R': ReadCatalog(colors, catalog, settings.CatFilename, kBoxCol, kBoxRow); break;
            case 'W': WriteCatalog(colors, catalog, kBoxCol, kBoxRow); break;
            case key::Esc: quit = ConfirmExit(colors, catalog); break;
            default: break;  // the loop draws the menu again
        }
    } while (!quit);
}

bool ConfirmExit(const ColorSet& colors, CatalogState& catalog) {
    ClearMenuLines(colors);
    // False means the user backed out of the save prompt, so the exit box is not shown; the menu
    // lines stay blank until MainMenu draws them again.
    if (!ConfirmSaveChanges(colors, catalog, kBoxCol, kBoxRow)) return false;
    WriteAttr(27, 10, BoxText("┌───────────────────────┐"), WindowAttr(colors));
    WriteAttr(27, 11, BoxText("│      EXIT TO DOS      │"), WindowAttr(colors));
    WriteAttr(27, 12, BoxText("│                       │"), WindowAttr(colors));
    WriteAttr(27, 13, BoxText("│    Confirm: (Y/N)?    │"), WindowAttr(colors));
    WriteAttr(27, 14, BoxText("└───────────────────────┘"), WindowAttr(colors));
    plat::TextBackground(Color(colors, WindowBackground));
    // Adding 128 sets the blink bit of the attribute. The title is then written over the steady
    // one at column 34: the box begins at 27, and its edge and six spaces come before the text.
    plat::TextColor(Color(colors, WindowText) + 128);
    plat::WriteDirect(34, 11, "EXIT TO DOS", plat::TextAttr());
    char answer = 0;
    do answer = UpCaseChar(GetKey());
    while (answer != 'Y' && answer != 'N');
    // After a yes the menu is not drawn again, so the box has to be removed here. It ends at
    // column 51; the clearing runs on to 80.
    ClearArea(colors, 27, 10, 80, 14, ScreenBackground);
    return answer == 'Y';
}
