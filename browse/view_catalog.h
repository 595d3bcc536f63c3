// The View command.
#pragma once

// The View command: every entry of the catalog in the View screen.
void ViewCatalog();
