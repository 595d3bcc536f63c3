// The commands the main menu and the View screen run, each owned by its folder.
#pragma once

#include <string_view>

struct EntryList;

void ViewCatalog();                                           // browse/
void UpdateScreen();                                          // reader/
void DeleteVolumes();                                         // browse/
void SetDefaultsMenu();                                       // settings/
void ReadDefaults(std::string_view name);                     // settings/
void WriteDefaults(std::string_view name);                    // settings/
bool PrintCommand(EntryList& list, int col, int row);         // print/
void SortCommand(EntryList& list);                            // browse/
void SortEntryList(EntryList& list, char field, char order);  // browse/
long long FindCommand(EntryList& list, long long sel);        // browse/
long long SearchList(EntryList& list, long long start, char kind);  // browse/
void EraseEntry(struct CatalogNode* entry);                   // browse/
void DosShell();                                              // browse/
