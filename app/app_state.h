// Restores the run's state to its start-up values (start-up and tests).
#pragma once

#include "catalog/catalog_state.h"

void ResetAppState();
