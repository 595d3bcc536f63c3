// The Update screen.
#pragma once

// The Update screen ("Read disks into catalog") until Esc.
void UpdateScreen();
