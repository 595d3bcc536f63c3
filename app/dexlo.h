// The program's top level: start-up, the main menu and shutdown.
#pragma once

#include "settings/colour_set.h"

#include <cstdint>

struct CatalogState;
struct ScreenOptions;
struct Session;

// The whole run on the console that is installed (the terminal for the real
// program, the headless one in tests); returns the exit code: 0, or kOutOfMemoryStatus
// when memory the system refused ended it (app/signal_exit.h).
int RunDexlo(const ScreenOptions& options);
// The same run on session, made by the caller (with no options: the tests).
int RunDexlo(Session& session, const ScreenOptions& options);
int RunDexlo(Session& session);

// The screen as the program found it, given back at shutdown.
struct StartScreen {
    std::uint8_t attr = 0x07;
    int col = 1, row = 1;
    std::uint8_t cursorStart = 6, cursorEnd = 7;
};
StartScreen SaveStartScreen();

// Start-up of session up to and including the Read dialog.
void StartUp(Session& session, const ScreenOptions& options);
// The main menu until leaving is confirmed.
void MainMenu(Session& session);
// The cursor and the screen as they were found at start-up.
void ShutDown(const StartScreen& found);

// True when the program is to end.
bool ConfirmExit(const ColorSet& colors, CatalogState& catalog);
void ShowTitleScreen();
