/*
 * Brackets one run of the screen program: the cursor and colour found in the terminal are
 * recorded, the session is prepared, the main menu runs, and the recorded state is put back. The
 * RunDexlo overloads all end in the one taking a session and options. Memory running out on the
 * way leads to LeaveOutOfMemory instead of ShutDown, with the directory noted before the run.
 */
#include <new>
#include "app/dexlo.h"
#include "app/recovery_file.h"
#include "app/screen_options.h"

#include "app/session.h"
#include "app/signal_exit.h"
#include "catalog/catalog_node.h"
#include "catalog_dialogs/catalog_commands.h"
#include "platform/dos_api/dos.h"
#include "platform/system/system.h"
#include "platform/terminal/video.h"
#include "reader/reader.h"
#include "settings/defaults.h"
#include "settings/defaults_file.h"
#include "ui/palette.h"
#include "ui/toolkit.h"

StartScreen SaveStartScreen() {
    StartScreen found;
    found.attr = plat::AttrAtCursor();
    found.col = plat::CursorCol();
    found.row = plat::CursorRow();
    plat::GetCursorType(found.cursorStart, found.cursorEnd);
    return found;
}

void StartUp(Session& session, const ScreenOptions& options) {
    const ColorSet& colors = session.Settings.Colors;
    ArmSignalExit(session.Catalog);
    plat::SetWindow(1, 1, 80, 25);
    plat::ClearWindow();
    // Row 25 is cleared along with the rest and then left outside the window, so the clear in
    // ShutDown reaches rows 1 to 24 only.
    plat::SetWindow(1, 1, 80, 24);
    HideCursor();
    DefaultsRecord& settings = session.Settings;
    session.Reader.Descriptions = options.descriptions;
    ReadDefaults(settings, settings.DefFile);
    // Comes after ReadDefaults, so that a name from the command line wins over the one in the
    // defaults file.
    if (!options.catalog.empty()) settings.CatFilename = UpperCase(options.catalog);
    if (settings.TitleScreen) ShowTitleScreen();
    ClearArea(colors, 1, 1, 80, 24, ScreenBackground);
    StartNewCatalog(colors, session.Catalog, settings.CatFilename);
    ShowRecoveryNotice(colors, session.Catalog);
    ReadCatalog(colors, session.Catalog, settings.CatFilename, 17, 8);  // as if R had been pressed in the main menu
}

void ShutDown(const StartScreen& found) {
    ShowCursor();
    plat::SetCursorType(found.cursorStart, found.cursorEnd);
    plat::GotoXY(found.col, found.row);
    // Set before the clear, which fills the window with the current attribute.
    plat::SetTextAttr(found.attr);
    plat::ClearWindow();
    plat::FlushScreen();
}

int RunDexlo(Session& session, const ScreenOptions& options) {
    Str80 home;
    (void)plat::dos::GetDir(0, home);  // the current drive is mounted
    try {
        const StartScreen found = SaveStartScreen();
        StartUp(session, options);
        MainMenu(session);
        ShutDown(found);
        return 0;
    } catch (const std::bad_alloc&) {
        return LeaveOutOfMemory(session.Catalog, home.view());
    }
}

int RunDexlo(Session& session) { return RunDexlo(session, ScreenOptions{}); }

int RunDexlo(const ScreenOptions& options) {
    Session session;
    const int status = RunDexlo(session, options);
    session.LeaveToExit();
    return status;
}
