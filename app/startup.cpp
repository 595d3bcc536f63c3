#include <new>

#include "app/app_state.h"
#include "app/dexlo.h"
#include "app/recovery_file.h"
#include "app/signal_exit.h"
#include "catalog/catalog_commands.h"
#include "catalog/catalog_node.h"
#include "platform/dos.h"
#include "platform/system.h"
#include "platform/video.h"
#include "reader/reader.h"
#include "settings/defaults.h"
#include "settings/defaults_file.h"
#include "ui/toolkit.h"

namespace {

// The screen as the program found it, given back at shutdown.
struct StartScreen {
    std::uint8_t attr = 0x07;
    int col = 1, row = 1;
    std::uint8_t cursorStart = 6, cursorEnd = 7;
};
StartScreen Found;

void SaveStartScreen() {
    Found.attr = plat::AttrAtCursor();
    Found.col = plat::CursorCol();
    Found.row = plat::CursorRow();
    plat::GetCursorType(Found.cursorStart, Found.cursorEnd);
}

}  // namespace

void SetRunTimeDefaults() {
    Defaults.TitleScreen = true;
    Defaults.AutoSort = false;
    Defaults.ArchiveRead = true;
    Defaults.IncludeSwitch = false;
    Defaults.ExcludeSwitch = false;
    Defaults.DefFile = "DEXLO.DEF";
    Defaults.CatFilename = "CATALOG.CAT";
    Defaults.AutoName = "DISK";
    ResetAppState();  // listing name, search pattern, last volume, View flags
}

void StartUp() {
    ArmSignalExit();
    SaveStartScreen();
    plat::SetWindow(1, 1, 80, 25);
    plat::ClearWindow();
    plat::SetWindow(1, 1, 80, 24);
    HideCursor();
    SetRunTimeDefaults();
    Reader.Descriptions = plat::DescriptionsAsked();
    ReadDefaults(Defaults.DefFile);
    if (plat::ParamCount() >= 1) Defaults.CatFilename = UpperCase(plat::ParamStr(1));
    if (Defaults.TitleScreen) ShowTitleScreen();
    ClearArea(1, 1, 80, 24, ScreenBackground);
    Catalog.Root = nullptr;
    StartNewCatalog(Catalog, Defaults.CatFilename);
    ShowRecoveryNotice();
    ReadCatalog(Catalog, Defaults.CatFilename, 17, 8);  // as if R had been pressed in the main menu
}

void ShutDown() {
    ShowCursor();
    plat::SetCursorType(Found.cursorStart, Found.cursorEnd);
    plat::GotoXY(Found.col, Found.row);
    plat::SetTextAttr(Found.attr);
    plat::ClearWindow();
    plat::FlushScreen();
}

int RunDexlo() {
    Str80 home;
    (void)plat::dos::GetDir(0, home);  // the current drive is mounted
    try {
        StartUp();
        MainMenu();
        ShutDown();
        return 0;
    } catch (const std::bad_alloc&) {
        return LeaveOutOfMemory(home.view());
    }
}
