// The Read and Write commands: the dialogs, and what the reader and the writer report
// shown as messages. Before a Write two things protect what is on disk: a file another
// program changed since this catalog was read or written is replaced only after a Y,
// and a file that could not be read whole is first kept as a .BAK copy.
#include "catalog/catalog_commands.h"

#include <optional>
#include <string>

#include "app/app_state.h"
#include "app/mem_indicator.h"
#include "catalog/catalog_backup.h"
#include "catalog/catalog_node.h"
#include "catalog/catalog_reader.h"
#include "catalog/catalog_writer.h"
#include "catalog/dos_file_stream.h"
#include "catalog/known_catalog_files.h"
#include "platform/dos.h"
#include "platform/dos_file.h"
#include "platform/file_identity.h"
#include "platform/keyboard.h"
#include "platform/video.h"
#include "settings/defaults.h"
#include "ui/box_text.h"
#include "ui/line_editor.h"
#include "ui/messages.h"
#include "ui/toolkit.h"

namespace {

constexpr int kBoxWidth = 46;
constexpr char kEsc = 27;

// The memory indicator follows the reader and the writer.
class MemFreeProgress final : public Progress {
public:
    void Step() override { ShowMemFree(); }
};

// The message for a DOS error, as CheckIo shows it.
void ShowIoError(int code) {
    plat::dos::SetIoResult(code);
    CheckIo();
}

// The box of the Read and Write dialogs: the top rule with the title, the line that
// shows the default name, and the "-->" field where the name is typed.
void DrawNameBox(int x, int y, std::string_view titleRule, std::string_view nameLine) {
    CurrentAttr = WindowAttr();
    const std::string empty = BoxRule("│", " ", "│", kBoxWidth - 2);
    WriteAttr(x, y, BoxText(titleRule));
    WriteAttr(x, y + 1, empty);
    WriteAttr(x, y + 2, BoxText(nameLine) + PadRight(App.CatalogName, 12).str() + BoxText(") │"));
    WriteAttr(x, y + 3, BoxText("│ -->                                        │"));
    WriteAttr(x, y + 4, empty);
    WriteAttr(x, y + 5, empty);
    WriteAttr(x, y + 6, BoxRule("└", "─", "┘", kBoxWidth - 2));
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
    EditLine(name, 39);
    return EditKey != kEsc;
}

// A work-in-progress text, blinking in the window colours.
void WriteBlinking(int x, int y, std::string_view s) {
    plat::TextBackground(Color(WindowBackground));
    plat::TextColor(Color(WindowText) + 128);
    plat::WriteDirect(x, y, s, plat::TextAttr());
}

void ClearBox(int x, int y) { ClearArea(x, y, x + 45, y + 6, ScreenBackground); }

// The catalog file as it is on disk now; nullopt when its name leads nowhere.
std::optional<plat::FileIdentity> CatalogFileNow() {
    plat::FileIdentity now;
    if (plat::IdentifyFile(App.CatalogName, now) != 0) return std::nullopt;
    return now;
}

// Asked on row 23 when another program wrote the catalog's file since this catalog
// was read or written; true for Y. The file is named as in the catalog name, or by
// its last part when the whole would not fit the row.
bool ReplaceChangedFile() {
    constexpr std::string_view kQuestion = " was changed by another program. Replace it? ";
    std::string_view name = App.CatalogName.view();
    if (name.size() + kQuestion.size() + 5 > 80) name.remove_prefix(name.find_last_of(":\\/") + 1);
    ClearMenuLines();
    WriteAt(1, 23, std::string(name) + std::string(kQuestion));
    plat::WriteDirect(plat::CursorCol(), plat::CursorRow(), "(Y/N)", MenuColors() | 0x80);
    char key;
    do {
        key = UpCaseChar(GetKey());
    } while (key != 'Y' && key != 'N' && key != kEsc);
    App.MenuKey = key;
    ClearMenuLines();
    WriteAt(33, 24, "<ESC> to exit");
    return key == 'Y';
}

// Keeps a catalog file that could not be read whole as its .BAK copy before it is
// written over; false (after the message) when the copy failed.
bool KeepUnreadableFile(const plat::FileIdentity& now) {
    if (!KnownFiles().Unreadable(now)) return true;
    std::string backup = BackupName(App.CatalogName.view());
    if (int code = CopyDosFile(App.CatalogName.view(), backup); code != 0) {
        ShowIoError(code);
        return false;
    }
    KnownFiles().NoteKept(now);
    ShowError("Unreadable catalog kept as " + backup);
    return true;
}

// Writes the whole tree. The old file is replaced only by a Close after which every
// write succeeded; after any error the new file is dropped (the old one stays) and
// the catalog keeps its Modified mark.
WriteOutcome WriteCatalogFile() {
    plat::dos::DosFile file;
    if (file.Create(App.CatalogName) != 0) {
        CheckIo();
        return WriteOutcome::Failed;
    }
    DosFileSink sink(file);
    MemFreeProgress progress;
    if (WriteResult r = WriteCatalogText(App.CatalogRoot, sink, progress); r.code != 0) {
        ShowIoError(r.code);
        return WriteOutcome::Failed;  // the file is dropped unclosed
    }
    if (file.Close() != 0) {
        CheckIo();
        return WriteOutcome::Failed;
    }
    App.Modified = false;
    if (std::optional<plat::FileIdentity> now = CatalogFileNow())
        KnownFiles().Remember(*now);
    else
        KnownFiles().Forget();
    return WriteOutcome::Written;
}

// What the Read command found: the file as it was when it was opened, and how far it
// was read.
struct ReadAttempt {
    plat::FileIdentity file;
    std::optional<ReadResult> result;  // nullopt: the file could not be opened
};

// Reads the file named CatalogName into the fresh catalog, showing what went wrong.
// A file that cannot be opened gives no message (the caller offers a new file).
ReadAttempt ReadCatalogFile(int x, int y) {
    ReadAttempt attempt;
    if (std::optional<plat::FileIdentity> now = CatalogFileNow()) attempt.file = *now;
    plat::dos::DosFile file;
    if (file.Open(App.CatalogName) != 0) {
        plat::dos::IoResult();
        return attempt;
    }
    WriteBlinking(x + 10, y + 5, "Reading catalog from disk...");
    DosFileSource source(file);
    MemFreeProgress progress;
    attempt.result = ReadCatalogText(source, App.CatalogRoot, progress);
    file.Close();
    plat::dos::IoResult();  // a close after reading cannot lose anything
    if (attempt.result->code != 0) ShowIoError(attempt.result->code);
    if (attempt.result->lowMemory) ShowError(" NOT ENOUGH MEMORY TO READ THIS CATALOG ");
    return attempt;
}

}  // namespace

WriteOutcome WriteCatalog(int x, int y) {
    Str80 name;
    WriteOutcome outcome = WriteOutcome::Cancelled;
    if (AskNameInBox(x, y, "┌────────── Write Catalog to disk ───────────┐",
                     "│ Enter catalog name (default= ", name)) {
        if (!name.empty()) App.CatalogName = name;
        plat::WriteDirect(x + 6, y + 3, App.CatalogName, plat::TextAttr());
        std::optional<plat::FileIdentity> now = CatalogFileNow();
        if (now && KnownFiles().ChangedByOthers(*now) && !ReplaceChangedFile()) {
            outcome = WriteOutcome::Cancelled;
        } else if (now && !KeepUnreadableFile(*now)) {
            outcome = WriteOutcome::Failed;
        } else {
            WriteBlinking(x + 10, y + 5, "Writing catalog to disk...");
            outcome = WriteCatalogFile();
        }
    }
    ClearBox(x, y);
    return outcome;
}

bool ConfirmSaveChanges(int x, int y) {
    if (!App.Modified) {
        ClearBox(x, y);
        return true;
    }
    ShowMemFree();
    ClearMenuLines();
    WriteAt(34, 24, "<ESC> to abort");
    CurrentAttr = WindowAttr();
    const std::string empty = BoxRule("│", " ", "│", kBoxWidth - 2);
    WriteAttr(x, y, BoxRule("┌", "─", "┐", kBoxWidth - 2));
    WriteAttr(x, y + 1, empty);
    WriteAttr(x, y + 2, BoxText("│ Changes have been made to the current      │"));
    WriteAttr(x, y + 3, BoxText("│ catalog-- do you wish to save it to disk   │"));
    WriteAttr(x, y + 4, BoxText("│ before continuing? (Y/N)                   │"));
    WriteAttr(x, y + 5, empty);
    WriteAttr(x, y + 6, BoxRule("└", "─", "┘", kBoxWidth - 2));
    WriteBlinking(x + 21, y + 4, "(Y/N)");
    for (;;) {
        char c = plat::ReadKey();
        if (c == 0) {
            plat::ReadKey();  // the scan code of an extended key is no answer
            continue;
        }
        App.MenuKey = UpCaseChar(c);
        if (App.MenuKey == kEsc || App.MenuKey == 'N' || App.MenuKey == 'Y') break;
    }
    // A save that was asked for and failed must not be followed by discarding the
    // catalog: the command that asked is called off instead.
    bool goOn = App.MenuKey != kEsc;
    if (App.MenuKey == 'Y' && WriteCatalog(x, y) == WriteOutcome::Failed) goOn = false;
    ClearBox(x, y);
    return goOn;
}

void ReadCatalog(int x, int y) {
    App.LowMem = false;
    if (ConfirmSaveChanges(x, y)) {
        NewCatalog();
        std::optional<ReadAttempt> read;  // the file read, or the new one accepted
        for (;;) {
            Str80 name;
            if (!AskNameInBox(x, y, "┌────────── Read Catalog from disk ──────────┐",
                              "│  Enter catalog name (default=", name)) {
                read.reset();
                break;
            }
            if (!name.empty() && name.view() != " ") App.CatalogName = name;
            App.CatalogName = UpperCase(App.CatalogName);
            plat::WriteDirect(x + 6, y + 3, App.CatalogName, plat::TextAttr());
            read = ReadCatalogFile(x, y);
            if (read->result) break;
            WriteBlinking(x + 15, y + 5, "New File? (Y/N)");
            do {
                App.MenuKey = UpCaseChar(GetKey());
            } while (App.MenuKey != 'Y' && App.MenuKey != 'N');
            if (App.MenuKey == 'Y') break;
        }
        if (read && read->result && !read->result->Usable()) NewCatalog();
        if (read) {
            KnownFiles().Remember(read->file);
            if (read->result && !read->result->whole) KnownFiles().NoteUnreadable(read->file);
        }
    }
    plat::dos::IoResult();
    ClearBox(x, y);
}
