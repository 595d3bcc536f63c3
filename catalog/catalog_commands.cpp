// The Read and Write commands with their dialog boxes, and the prompt that offers to
// save unsaved changes before the catalog is replaced or the program ends.
#include <string>

#include "app/app_state.h"
#include "app/mem_indicator.h"
#include "catalog/catalog_file.h"
#include "catalog/catalog_node.h"
#include "catalog/catalog_stream.h"
#include "platform/dos.h"
#include "platform/dos_file.h"
#include "platform/keyboard.h"
#include "platform/video.h"
#include "settings/defaults.h"
#include "ui/box_text.h"
#include "ui/line_editor.h"
#include "ui/messages.h"
#include "ui/toolkit.h"

namespace {

constexpr int kBoxWidth = 46;

// The box of the Read and Write dialogs: the top rule with the title, the line that
// shows the default name, and the "-->" field where the name is typed.
void DrawNameBox(int x, int y, std::string_view titleRule, std::string_view nameLine) {
    const std::string empty = BoxRule("│", " ", "│", kBoxWidth - 2);
    WriteAttr(x, y, BoxText(titleRule), WindowAttr());
    WriteAttr(x, y + 1, empty, WindowAttr());
    WriteAttr(x, y + 2, BoxText(nameLine) + PadRight(App.CatalogName, 12).str() + BoxText(") │"), WindowAttr());
    WriteAttr(x, y + 3, BoxText("│ -->                                        │"), WindowAttr());
    WriteAttr(x, y + 4, empty, WindowAttr());
    WriteAttr(x, y + 5, empty, WindowAttr());
    WriteAttr(x, y + 6, BoxRule("└", "─", "┘", kBoxWidth - 2), WindowAttr());
}

// The Read or Write dialog: the memory indicator, the menu lines, the box, and the
// name asked for in its field; false when the user pressed Esc.
bool AskNameInBox(int x, int y, std::string_view titleRule, std::string_view nameLine, Str80& name) {
    ShowMemFree();
    ClearMenuLines();
    WriteAt(33, 24, "<ESC> to exit");
    DrawNameBox(x, y, titleRule, nameLine);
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

void ClearBox(int x, int y) { ClearArea(x, y, x + 45, y + 6, ScreenBackground); }

// Writes the whole tree. The old file is replaced only by a Close after which every
// write succeeded; after any error the new file is dropped (the old one stays) and
// the catalog keeps its Modified mark.
void WriteCatalogFile() {
    plat::dos::TextFile file;
    file.Create(App.CatalogName);
    CatalogIoError = CheckIo();
    if (CatalogIoError) return;
    SetCatalogFile(&file);
    WriteLevel(App.CatalogRoot);
    SetCatalogFile(nullptr);
    if (CatalogIoError) return;  // the file is dropped unclosed
    file.Close();
    CatalogIoError = CheckIo();
    if (!CatalogIoError) App.Modified = false;
}

// Reads the file named CatalogName into the fresh catalog; false when it cannot be
// opened (the DOS error is dropped: the caller offers a new file instead).
bool ReadCatalogFile(int x, int y) {
    plat::dos::TextFile file;
    if (file.Open(App.CatalogName) != 0) {
        plat::dos::IoResult();
        return false;
    }
    WriteBlinking(x + 10, y + 5, "Reading catalog from disk...");
    SetCatalogFile(&file);
    ReadLevel(App.CatalogRoot);
    SetCatalogFile(nullptr);
    file.Close();
    plat::dos::IoResult();  // a close after reading cannot lose anything
    return true;
}

}  // namespace

void WriteCatalog(int x, int y) {
    Str80 name;
    if (AskNameInBox(x, y, "┌────────── Write Catalog to disk ───────────┐",
                     "│ Enter catalog name (default= ", name)) {
        if (!name.empty()) App.CatalogName = name;
        plat::WriteDirect(x + 6, y + 3, App.CatalogName, plat::TextAttr());
        WriteBlinking(x + 10, y + 5, "Writing catalog to disk...");
        WriteCatalogFile();
    }
    ClearBox(x, y);
}

bool ConfirmSaveChanges(int x, int y) {
    if (!App.Modified) {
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
    for (;;) {
        char c = plat::ReadKey();
        if (c == 0) {
            plat::ReadKey();  // the scan code of an extended key is no answer
            continue;
        }
        App.MenuKey = UpCaseChar(c);
        if (App.MenuKey == 27 || App.MenuKey == 'N' || App.MenuKey == 'Y') break;
    }
    bool goOn = App.MenuKey != 27;
    if (App.MenuKey == 'Y') {
        // A save that was asked for and failed must not be followed by discarding
        // the catalog: the command that asked is called off instead.
        CatalogIoError = false;
        WriteCatalog(x, y);
        if (CatalogIoError) goOn = false;
    }
    ClearBox(x, y);
    return goOn;
}

void ReadCatalog(int x, int y) {
    CatalogIoError = false;
    App.LowMem = false;
    if (ConfirmSaveChanges(x, y)) {
        CatalogIoError = false;
        NewCatalog();
        for (bool done = false; !done;) {
            Str80 name;
            if (!AskNameInBox(x, y, "┌────────── Read Catalog from disk ──────────┐",
                              "│  Enter catalog name (default=", name))
                break;
            if (!name.empty() && name.view() != " ") App.CatalogName = name;
            App.CatalogName = UpperCase(App.CatalogName);
            plat::WriteDirect(x + 6, y + 3, App.CatalogName, plat::TextAttr());
            if (ReadCatalogFile(x, y)) break;
            WriteBlinking(x + 15, y + 5, "New File? (Y/N)");
            do {
                App.MenuKey = UpCaseChar(GetKey());
            } while (App.MenuKey != 'Y' && App.MenuKey != 'N');
            done = App.MenuKey == 'Y';
        }
        if (CatalogIoError || App.LowMem) NewCatalog();
    }
    plat::dos::IoResult();
    ClearBox(x, y);
}
