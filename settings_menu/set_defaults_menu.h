// The Set-defaults menu.
#pragma once

struct DefaultsRecord;

// The Set-defaults menu until Esc.
void SetDefaultsMenu(DefaultsRecord& settings);
