// Restores a run's state to its start-up values, the settings aside (tests).
#pragma once

#include "app/session.h"

void ResetAppState(Session& session);
