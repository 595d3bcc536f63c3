#include "app/app_state.h"
#include "app/commands.h"
#include "app/dexlo.h"
#include "app/mem_indicator.h"
#include "catalog/catalog_commands.h"
#include "platform/video.h"
#include "settings/defaults.h"
#include "ui/box_text.h"
#include "ui/toolkit.h"

namespace {

constexpr char kEsc = 27;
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
        App.MenuKey = UpCaseChar(GetKey());
        switch (App.MenuKey) {
            case 'V': ViewCatalog(); break;
            case 'U': UpdateScreen(); break;
            case 'D': DeleteVolumes(); break;
            case 'S': SetDefaultsMenu(); break;
            case 'R': ReadCatalog(kBoxCol, kBoxRow); break;
            case 'W': WriteCatalog(kBoxCol, kBoxRow); break;
            case kEsc: quit = ConfirmExit(); break;
            default: break;  // the loop draws the menu again
        }
    } while (!quit);
}

bool ConfirmExit() {
    ClearMenuLines();
    if (!ConfirmSaveChanges(kBoxCol, kBoxRow)) return false;
    CurrentAttr = WindowAttr();
    WriteAttr(27, 10, BoxText("┌───────────────────────┐"));
    WriteAttr(27, 11, BoxText("│      EXIT TO DOS      │"));
    WriteAttr(27, 12, BoxText("│                       │"));
    WriteAttr(27, 13, BoxText("│    Confirm: (Y/N)?    │"));
    WriteAttr(27, 14, BoxText("└───────────────────────┘"));
    plat::TextBackground(Color(WindowBackground));
    plat::TextColor(Color(WindowText) + 128);
    plat::WriteDirect(34, 11, "EXIT TO DOS", plat::TextAttr());
    do {
        App.MenuKey = UpCaseChar(GetKey());
    } while (App.MenuKey != 'Y' && App.MenuKey != 'N');
    ClearArea(27, 10, 80, 14, ScreenBackground);
    return App.MenuKey == 'Y';
}
