// The Read and Write commands with their dialog boxes, and the prompt that offers to
// save unsaved changes before the catalog is replaced or the program ends.
#include <string>

#include "catalog/catalog_state.h"
#include "ui/mem_indicator.h"
#include "catalog/catalog_file.h"
#include "catalog/catalog_node.h"
#include "catalog/catalog_stream.h"
#include "platform/dos.h"
#include "platform/dos_file.h"
#include "platform/keyboard.h"
#include "platform/video.h"
#include "ui/palette.h"
#include "ui/box_text.h"
#include "ui/keys.h"
#include "ui/line_editor.h"
#include "ui/messages.h"
#include "ui/toolkit.h"

namespace {

constexpr int kBoxWidth = 46;

// The box of the Read and Write dialogs: the top rule with the title, the line that
// shows the default name, and the "-->" field where the name is typed.
void DrawNameBox(int x, int y, std::string_view titleRule, std::string_view nameLine,
                 std::string_view current) {
    const std::string empty = BoxRule("│", " ", "│", kBoxWidth - 2);
    WriteAttr(x, y, BoxText(titleRule), WindowAttr());
    WriteAttr(x, y + 1, empty, WindowAttr());
    WriteAttr(x, y + 2, BoxText(nameLine) + PadRight(current, 12).str() + BoxText(") │"), WindowAttr());
    WriteAttr(x, y + 3, BoxText("│ -->                                        │"), WindowAttr());
    WriteAttr(x, y + 4, empty, WindowAttr());
    WriteAttr(x, y + 5, empty, WindowAttr());
    WriteAttr(x, y + 6, BoxRule("└", "─", "┘", kBoxWidth - 2), WindowAttr());
}

// The Read or Write dialog: the memory indicator, the menu lines, the box, and the
// name asked for in its field; false when the user pressed Esc.
bool AskNameInBox(int x, int y, std::string_view titleRule, std::string_view nameLine,
                  std::string_view current, Str80& name) {
    ShowMemFree();
    ClearMenuLines();
    WriteAt(33, 24, "<ESC> to exit");
    DrawNameBox(x, y, titleRule, nameLine, current);
    plat::TextBackground(Color(WindowBackground));
    plat::TextColor(Color(WindowText));
    plat::GotoXY(x + 6, y + 3);
    name.clear();
    return EditLine(name, 39, WindowAttr()) != EditEnd::Esc;
}

// A work-in-progress text, blinking in the window colours.
void WriteBlinking(int x, int y, std::string_view s) {
    plat::TextBackground(Color(WindowBackground));
    plat::TextColor(Color(WindowText) + 128);
    plat::WriteDirect(x, y, s, plat::TextAttr());
}

// Y or N, upper-cased.
char AskYesNo() {
    char answer = 0;
    do answer = UpCaseChar(GetKey());
    while (answer != 'Y' && answer != 'N');
    return answer;
}

void ClearBox(int x, int y) { ClearArea(x, y, x + 45, y + 6, ScreenBackground); }

// Writes the whole tree. The old file is replaced only by a Close after which every
// write succeeded; after any error the new file is dropped (the old one stays) and
// the catalog keeps its Modified mark.
void WriteCatalogFile(CatalogState& catalog) {
    plat::dos::TextFile file;
    file.Create(catalog.Name);
    CatalogIoError = CheckIo();
    if (CatalogIoError) return;
    SetCatalogFile(&file);
    WriteLevel(catalog.Root);
    SetCatalogFile(nullptr);
    if (CatalogIoError) return;  // the file is dropped unclosed
    file.Close();
    CatalogIoError = CheckIo();
    if (!CatalogIoError) catalog.Modified = false;
}

// Reads the file named CatalogName into the fresh catalog; false when it cannot be
// opened (the DOS error is dropped: the caller offers a new file instead).
bool ReadCatalogFile(CatalogState& catalog, int x, int y) {
    plat::dos::TextFile file;
    if (file.Open(catalog.Name) != 0) {
        plat::dos::IoResult();
        return false;
    }
    WriteBlinking(x + 10, y + 5, "Reading catalog from disk...");
    SetCatalogFile(&file);
    ReadLevel(catalog.Root, catalog.LowMem);
    SetCatalogFile(nullptr);
    file.Close();
    plat::dos::IoResult();  // a close after reading cannot lose anything
    return true;
}

}  // namespace

void StartNewCatalog(CatalogState& catalog, std::string_view name) {
    ClearMenuLines();
    WriteAt(30, 23, "...one moment please...");
    NewCatalog(catalog, name);
}

void WriteCatalog(CatalogState& catalog, int x, int y) {
    Str80 name;
    if (AskNameInBox(x, y, "┌────────── Write Catalog to disk ───────────┐",
                     "│ Enter catalog name (default= ", catalog.Name, name)) {
        if (!name.empty()) catalog.Name = name;
        plat::WriteDirect(x + 6, y + 3, catalog.Name, plat::TextAttr());
        WriteBlinking(x + 10, y + 5, "Writing catalog to disk...");
        WriteCatalogFile(catalog);
    }
    ClearBox(x, y);
}

bool ConfirmSaveChanges(CatalogState& catalog, int x, int y) {
    if (!catalog.Modified) {
        ClearBox(x, y);
        return true;
    }
    ShowMemFree();
    ClearMenuLines();
    WriteAt(34, 24, "<ESC> to abort");
    const std::string empty = BoxRule("│", " ", "│", kBoxWidth - 2);
    WriteAttr(x, y, BoxRule("┌", "─", "┐", kBoxWidth - 2), WindowAttr());
    WriteAttr(x, y + 1, empty, WindowAttr());
    WriteAttr(x, y + 2, BoxText("│ Changes have been made to the current      │"), WindowAttr());
    WriteAttr(x, y + 3, BoxText("│ catalog-- do you wish to save it to disk   │"), WindowAttr());
    WriteAttr(x, y + 4, BoxText("│ before continuing? (Y/N)                   │"), WindowAttr());
    WriteAttr(x, y + 5, empty, WindowAttr());
    WriteAttr(x, y + 6, BoxRule("└", "─", "┘", kBoxWidth - 2), WindowAttr());
    WriteBlinking(x + 21, y + 4, "(Y/N)");
    char answer = 0;
    for (;;) {
        char c = plat::ReadKey();
        if (c == 0) {
            plat::ReadKey();  // the scan code of an extended key is no answer
            continue;
        }
        answer = UpCaseChar(c);
        if (answer == key::Esc || answer == 'N' || answer == 'Y') break;
    }
    bool goOn = answer != key::Esc;
    if (answer == 'Y') {
        // A save that was asked for and failed must not be followed by discarding
        // the catalog: the command that asked is called off instead.
        CatalogIoError = false;
        WriteCatalog(catalog, x, y);
        if (CatalogIoError) goOn = false;
    }
    ClearBox(x, y);
    return goOn;
}

void ReadCatalog(CatalogState& catalog, std::string_view newName, int x, int y) {
    CatalogIoError = false;
    catalog.LowMem = false;
    if (ConfirmSaveChanges(catalog, x, y)) {
        CatalogIoError = false;
        StartNewCatalog(catalog, newName);
        for (bool done = false; !done;) {
            Str80 name;
            if (!AskNameInBox(x, y, "┌────────── Read Catalog from disk ──────────┐",
                              "│  Enter catalog name (default=", catalog.Name, name))
                break;
            if (!name.empty() && name.view() != " ") catalog.Name = name;
            catalog.Name = UpperCase(catalog.Name);
            plat::WriteDirect(x + 6, y + 3, catalog.Name, plat::TextAttr());
            if (ReadCatalogFile(catalog, x, y)) break;
            WriteBlinking(x + 15, y + 5, "New File? (Y/N)");
            done = AskYesNo() == 'Y';
        }
        if (CatalogIoError || catalog.LowMem) StartNewCatalog(catalog, newName);
    }
    plat::dos::IoResult();
    ClearBox(x, y);
}
