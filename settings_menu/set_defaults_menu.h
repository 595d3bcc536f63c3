// The Set-defaults menu.
#pragma once

// The Set-defaults menu until Esc.
void SetDefaultsMenu();
