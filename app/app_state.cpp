#include "app/app_state.h"

AppState App;
RunNames Names;
BrowseFlags Browse;

void ResetAppState() {
    App = AppState{};
    Names = RunNames{};
    Browse = BrowseFlags{};
}
