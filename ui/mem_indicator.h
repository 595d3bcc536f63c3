#pragma once

// The memory indicator in row 2 from column 60.
void ShowMemFree();
