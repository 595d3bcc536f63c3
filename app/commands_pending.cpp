// Commands whose folders have not landed yet do nothing, so the program links and
// runs. Each owner deletes its stub here when the real command lands.
#include "app/commands.h"

void DeleteVolumes() {}
long long FindCommand(EntryList&, long long sel) { return sel; }
long long SearchList(EntryList&, long long start, char) { return start; }
void EraseEntry(CatalogNode*) {}
void DosShell() {}
