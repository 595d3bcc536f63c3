#include "app/app_state.h"
#include "app/dexlo.h"
#include "browse/delete_volumes.h"
#include "browse/view_catalog.h"
#include "catalog_dialogs/catalog_commands.h"
#include "platform/video.h"
#include "update/update_screen.h"
#include "settings/defaults.h"
#include "settings_menu/set_defaults_menu.h"
#include "ui/box_text.h"
#include "ui/keys.h"
#include "ui/mem_indicator.h"
#include "ui/toolkit.h"

namespace {

constexpr int kBoxCol = 17, kBoxRow = 8;

void DrawMenu() {
    ClearArea(1, 1, 80, 22, ScreenBackground);
    ShowMemFree();
    WriteAt(1, 23, "  View  Update  Delete-volumes  Set-defaults");
    WriteAt(1, 24, "  Read  Write");
    WriteAt(65, 24, "<ESC> to quit");
}

}  // namespace

void MainMenu() {
    bool quit = false;
    do {
        DrawMenu();
        switch (UpCaseChar(GetKey())) {
            case 'V': ViewCatalog(Catalog, Defaults); break;
            case 'U': UpdateScreen(Catalog, Defaults); break;
            case 'D': DeleteVolumes(Catalog, Defaults); break;
            case 'S': SetDefaultsMenu(); break;
            case 'R': ReadCatalog(Catalog, Defaults.CatFilename, kBoxCol, kBoxRow); break;
            case 'W': WriteCatalog(Catalog, kBoxCol, kBoxRow); break;
            case key::Esc: quit = ConfirmExit(); break;
            default: break;  // the loop draws the menu again
        }
    } while (!quit);
}

bool ConfirmExit() {
    ClearMenuLines();
    if (!ConfirmSaveChanges(Catalog, kBoxCol, kBoxRow)) return false;
    WriteAttr(27, 10, BoxText("┌───────────────────────┐"), WindowAttr());
    WriteAttr(27, 11, BoxText("│      EXIT TO DOS      │"), WindowAttr());
    WriteAttr(27, 12, BoxText("│                       │"), WindowAttr());
    WriteAttr(27, 13, BoxText("│    Confirm: (Y/N)?    │"), WindowAttr());
    WriteAttr(27, 14, BoxText("└───────────────────────┘"), WindowAttr());
    plat::TextBackground(Color(WindowBackground));
    plat::TextColor(Color(WindowText) + 128);
    plat::WriteDirect(34, 11, "EXIT TO DOS", plat::TextAttr());
    char answer = 0;
    do answer = UpCaseChar(GetKey());
    while (answer != 'Y' && answer != 'N');
    ClearArea(27, 10, 80, 14, ScreenBackground);
    return answer == 'Y';
}
