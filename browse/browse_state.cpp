#include "browse/browse_state.h"

BrowseFlags Browse;

void ResetBrowseState() { Browse = BrowseFlags{}; }
