// The DOS shell of the View screen.
#pragma once

// Runs the command processor in the current DOS directory and restores the screen.
void DosShell();
