// The program's top level: start-up, the main menu and shutdown.
#pragma once

// The whole run on the console that is installed (the terminal for the real
// program, the headless one in tests); returns the exit code: 0, or kOutOfMemoryStatus
// when memory the system refused ended it (app/signal_exit.h).
int RunDexlo();

// The switches and names every run starts with, before the defaults file (the screen
// and the subcommands alike).
void SetRunTimeDefaults();
// Start-up up to and including the Read dialog.
void StartUp();
// The main menu until leaving is confirmed.
void MainMenu();
// The cursor and the screen as they were found at start-up.
void ShutDown();

// True when the program is to end.
bool ConfirmExit();
void ShowTitleScreen();
