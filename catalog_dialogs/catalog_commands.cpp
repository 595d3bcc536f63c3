// The Read and Write commands: the dialogs, and what the reader and the writer report
// shown as messages. Before a Write two things protect what is on disk: a file another
// program changed since this catalog was read or written is replaced only after a Y,
// and a file that could not be read whole is first kept as a .BAK copy.
#include "catalog_dialogs/catalog_commands.h"

#include <memory>
#include <optional>
#include <string>

#include "catalog/catalog_backup.h"
#include "catalog/catalog_node.h"
#include "catalog/catalog_reader.h"
#include "catalog/catalog_save.h"
#include "catalog/catalog_state.h"
#include "catalog/companion_file.h"
#include "catalog/companion_open.h"
#include "catalog/dos_file_stream.h"
#include "catalog/file_handle_stream.h"
#include "catalog/known_catalog_files.h"
#include "catalog/long_names.h"
#include "catalog_dialogs/catalog_lock_wait.h"
#include "platform/dos/file_identity.h"
#include "platform/dos/host_path_of.h"
#include "platform/dos_api/dos.h"
#include "platform/dos_api/dos_file.h"
#include "platform/terminal/keyboard.h"
#include "platform/terminal/video.h"
#include "ui/box_text.h"
#include "ui/keys.h"
#include "ui/line_editor.h"
#include "ui/mem_indicator.h"
#include "ui/messages.h"
#include "ui/palette.h"
#include "ui/toolkit.h"

namespace {

constexpr int kBoxWidth = 46;

// The memory indicator follows the reader and the writer.
class MemFreeProgress final : public Progress {
public:
    explicit MemFreeProgress(const ColorSet& colors) : colors_(colors) {}
    void Step() override { ShowMemFree(colors_); }

private:
    const ColorSet& colors_;
};

// The box of the Read and Write dialogs: the top rule with the title, the line that
// shows the default name, and the "-->" field where the name is typed.
void DrawNameBox(const ColorSet& colors, int x, int y, std::string_view titleRule, std::string_view nameLine,
                 std::string_view current) {
    const std::string empty = BoxRule("│", " ", "│", kBoxWidth - 2);
    WriteAttr(x, y, BoxText(titleRule), WindowAttr(colors));
    WriteAttr(x, y + 1, empty, WindowAttr(colors));
    WriteAttr(x, y + 2, BoxText(nameLine) + PadRight(current, 12).str() + BoxText(") │"), WindowAttr(colors));
    WriteAttr(x, y + 3, BoxText("│ -->                                        │"), WindowAttr(colors));
    WriteAttr(x, y + 4, empty, WindowAttr(colors));
    WriteAttr(x, y + 5, empty, WindowAttr(colors));
    WriteAttr(x, y + 6, BoxRule("└", "─", "┘", kBoxWidth - 2), WindowAttr(colors));
}

// The Read or Write dialog: the memory indicator, the menu lines, the box, and the
// name asked for in its field; false when the user pressed Esc.
bool AskNameInBox(const ColorSet& colors, int x, int y, std::string_view titleRule, std::string_view nameLine,
                  std::string_view current, Str80& name) {
    ShowMemFree(colors);
    ClearMenuLines(colors);
    WriteAt(colors, 33, 24, "<ESC> to exit");
    DrawNameBox(colors, x, y, titleRule, nameLine, current);
    plat::TextBackground(Color(colors, WindowBackground));
    plat::TextColor(Color(colors, WindowText));
    plat::GotoXY(x + 6, y + 3);
    name.clear();
    return EditLine(colors, name, 39, WindowAttr(colors)) != EditEnd::Esc;
}

// A work-in-progress text, blinking in the window colours.
void WriteBlinking(const ColorSet& colors, int x, int y, std::string_view s) {
    plat::TextBackground(Color(colors, WindowBackground));
    plat::TextColor(Color(colors, WindowText) + 128);
    plat::WriteDirect(x, y, s, plat::TextAttr());
}

// Y or N, upper-cased.
char AskYesNo() {
    char answer = 0;
    do answer = UpCaseChar(GetKey());
    while (answer != 'Y' && answer != 'N');
    return answer;
}

void ClearBox(const ColorSet& colors, int x, int y) { ClearArea(colors, x, y, x + 45, y + 6, ScreenBackground); }

// The catalog file as it is on disk now; nullopt when its name leads nowhere.
std::optional<plat::FileIdentity> CatalogFileNow(const CatalogState& catalog) {
    plat::FileIdentity now;
    if (Failed(plat::IdentifyFile(catalog.Name, now))) return std::nullopt;
    return now;
}

// Asked on row 23 when another program wrote the catalog's file since this catalog
// was read or written; true for Y. The file is named as in the catalog name, or by
// its last part when the whole would not fit the row.
bool ReplaceChangedFile(const ColorSet& colors, const CatalogState& catalog) {
    constexpr std::string_view kQuestion = " was changed by another program. Replace it? ";
    std::string_view name = catalog.Name.view();
    if (name.size() + kQuestion.size() + 5 > 80) name.remove_prefix(name.find_last_of(":\\/") + 1);
    ClearMenuLines(colors);
    WriteAt(colors, 1, 23, std::string(name) + std::string(kQuestion));
    plat::WriteDirect(plat::CursorCol(), plat::CursorRow(), "(Y/N)", MenuColors(colors) | 0x80);
    char key;
    do {
        key = UpCaseChar(GetKey());
    } while (key != 'Y' && key != 'N' && key != key::Esc);
    ClearMenuLines(colors);
    WriteAt(colors, 33, 24, "<ESC> to exit");
    return key == 'Y';
}

// Told after a Read that kept a catalog it could not read whole, before a Write can
// save the loss: the file by its name, or by its last part when the whole would not
// fit the row.
std::string CutShortNotice(std::string_view name) {
    constexpr std::string_view kNotice = " is cut short: what was read is kept";
    if (name.size() + kNotice.size() > 80) name.remove_prefix(name.find_last_of(":\\/") + 1);
    return std::string(name) + std::string(kNotice);
}

// Keeps a catalog file that could not be read whole as its .BAK copy before it is
// written over; false (after the message) when the copy failed.
bool KeepUnreadableFile(const ColorSet& colors, CatalogState& catalog, const plat::FileIdentity& now) {
    if (!catalog.Files.Unreadable(now)) return true;
    std::string backup = BackupName(catalog.Name.view());
    if (plat::dos::Result r = CopyToOwnFile(catalog.Name.view(), backup); Failed(r)) {
        CheckIo(colors, r);
        return false;
    }
    (void)CopyCompanionTo(catalog.Name.view(), backup);  // the copy is kept whether or not its long names are
    catalog.Files.NoteKept(now);
    ShowError(colors, "Unreadable catalog kept as " + backup);
    return true;
}

// Asks about a file another program changed, then takes the lock and looks again
// under it: a file changed meanwhile is asked about again, with the lock released
// while the question waits. Cancelled when the Write is called off.
LockWait LockForWrite(const ColorSet& colors, CatalogState& catalog, plat::FileLock* lock,
                      std::optional<plat::FileIdentity>& now) {
    std::optional<plat::FileIdentity> approved;  // the changed file the user agreed to replace
    bool locked = lock == nullptr;
    for (;;) {
        now = CatalogFileNow(catalog);
        if (now && catalog.Files.ChangedByOthers(*now) && now != approved) {
            if (lock != nullptr) lock->Release();
            locked = lock == nullptr;
            if (!ReplaceChangedFile(colors, catalog)) return LockWait::Cancelled;
            approved = now;
            continue;
        }
        if (locked) return LockWait::Taken;
        if (LockWait wait = WaitForCatalogLock(colors, *lock, catalog.Name.view()); wait != LockWait::Taken)
            return wait;
        locked = true;
    }
}

// The host path of the catalog's companion file; none for a catalog on a disk image.
std::optional<std::string> CompanionOf(std::string_view catalogName) {
    std::optional<std::string> host = plat::HostPathOf(catalogName);
    if (!host) return std::nullopt;
    return companion::CompanionPathOf(*host);
}

// The last component of a host path, for a notice of 80 columns.
std::string ShortName(const std::string& hostPath) { return hostPath.substr(hostPath.rfind('/') + 1); }

// Writes the whole tree. After any error the old file stays and the catalog keeps its
// Modified mark.
WriteOutcome WriteCatalogFile(const ColorSet& colors, CatalogState& catalog) {
    MemFreeProgress progress(colors);
    const std::optional<std::string> companion = CompanionOf(catalog.Name.view());
    const SaveResult saved = SaveCatalog(
        catalog.Root, [&](auto& out) { return plat::dos::CreateFileHandle(catalog.Name.view(), out); }, companion,
        progress);
    if (!saved.Saved()) {
        CheckIo(colors, saved.code);
        return WriteOutcome::Failed;
    }
    catalog.Modified = false;
    if (!companion && long_names::Any())
        ShowError(colors, std::string(catalog.Name.view()) + " is on a disk image: its long names are not kept");
    if (std::optional<plat::FileIdentity> now = CatalogFileNow(catalog))
        catalog.Files.Remember(*now);
    else
        catalog.Files.Forget();
    return WriteOutcome::Written;
}

// What the Read command found: the file as it was when it was opened, and how far it
// was read.
struct ReadAttempt {
    plat::FileIdentity file;
    std::optional<ReadResult> result;  // nullopt: the file could not be opened
    std::string companionNotice;       // the companion was used only in part
};

// Reads the file named CatalogName into the fresh catalog, showing what went wrong.
// A file that cannot be opened gives no message (the caller offers a new file).
ReadAttempt ReadCatalogFile(const ColorSet& colors, CatalogState& catalog, int x, int y) {
    ReadAttempt attempt;
    if (std::optional<plat::FileIdentity> now = CatalogFileNow(catalog)) attempt.file = *now;
    plat::dos::DosFile file;
    if (Failed(file.Open(catalog.Name))) return attempt;
    WriteBlinking(colors, x + 10, y + 5, "Reading catalog from disk...");
    DosFileSource source(file);
    MemFreeProgress progress(colors);
    catalog.Volumes.Forget();
    catalog.VolumesByName.Forget();
    OpenedCompanion opened;
    if (std::optional<std::string> host = plat::HostPathOf(catalog.Name.view())) opened = OpenCompanionOf(*host);
    std::optional<HandleSource> companionSource;
    std::optional<companion::Reader> companion;
    if (opened.file) companion.emplace(companionSource.emplace(*opened.file));
    attempt.result = ReadCatalogText(source, catalog.Root, progress, companion ? &*companion : nullptr);
    if (attempt.result->companionDiffersFrom > 0)
        attempt.companionNotice =
            companion::DiffersNotice(ShortName(opened.name), attempt.result->companionDiffersFrom).substr(0, 80);
    (void)file.Close();  // a close after reading cannot lose anything
    CheckIo(colors, attempt.result->code);
    if (attempt.result->lowMemory) ShowError(colors, " NOT ENOUGH MEMORY TO READ THIS CATALOG ");
    return attempt;
}

}  // namespace

void StartNewCatalog(const ColorSet& colors, CatalogState& catalog, std::string_view name) {
    ClearMenuLines(colors);
    WriteAt(colors, 30, 23, "...one moment please...");
    NewCatalog(catalog, name);
}

WriteOutcome WriteCatalog(const ColorSet& colors, CatalogState& catalog, int x, int y) {
    Str80 name;
    WriteOutcome outcome = WriteOutcome::Cancelled;
    if (AskNameInBox(colors, x, y, "┌────────── Write Catalog to disk ───────────┐",
                     "│ Enter catalog name (default= ", catalog.Name.view(), name)) {
        if (!name.empty()) catalog.Name = name;
        plat::WriteDirect(x + 6, y + 3, catalog.Name, plat::TextAttr());
        std::unique_ptr<plat::FileLock> lock = CatalogLockFor(catalog.Name.view());
        std::optional<plat::FileIdentity> now;
        if (const LockWait wait = LockForWrite(colors, catalog, lock.get(), now); wait != LockWait::Taken) {
            outcome = wait == LockWait::Unusable ? WriteOutcome::Failed : WriteOutcome::Cancelled;
        } else if (now && !KeepUnreadableFile(colors, catalog, *now)) {
            outcome = WriteOutcome::Failed;
        } else {
            WriteBlinking(colors, x + 10, y + 5, "Writing catalog to disk...");
            outcome = WriteCatalogFile(colors, catalog);
        }
    }
    ClearBox(colors, x, y);
    return outcome;
}

bool ConfirmSaveChanges(const ColorSet& colors, CatalogState& catalog, int x, int y) {
    if (!catalog.Modified) {
        ClearBox(colors, x, y);
        return true;
    }
    ShowMemFree(colors);
    ClearMenuLines(colors);
    WriteAt(colors, 34, 24, "<ESC> to abort");
    const std::string empty = BoxRule("│", " ", "│", kBoxWidth - 2);
    WriteAttr(x, y, BoxRule("┌", "─", "┐", kBoxWidth - 2), WindowAttr(colors));
    WriteAttr(x, y + 1, empty, WindowAttr(colors));
    WriteAttr(x, y + 2, BoxText("│ Changes have been made to the current      │"), WindowAttr(colors));
    WriteAttr(x, y + 3, BoxText("│ catalog-- do you wish to save it to disk   │"), WindowAttr(colors));
    WriteAttr(x, y + 4, BoxText("│ before continuing? (Y/N)                   │"), WindowAttr(colors));
    WriteAttr(x, y + 5, empty, WindowAttr(colors));
    WriteAttr(x, y + 6, BoxRule("└", "─", "┘", kBoxWidth - 2), WindowAttr(colors));
    WriteBlinking(colors, x + 21, y + 4, "(Y/N)");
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
    // A save that was asked for and failed must not be followed by discarding the
    // catalog: the command that asked is called off instead.
    bool goOn = answer != key::Esc;
    if (answer == 'Y' && WriteCatalog(colors, catalog, x, y) == WriteOutcome::Failed) goOn = false;
    ClearBox(colors, x, y);
    return goOn;
}

void ReadCatalog(const ColorSet& colors, CatalogState& catalog, std::string_view newName, int x, int y) {
    catalog.LowMem = false;
    bool keptCut = false;  // kept though not read whole: told once the box is gone
    std::string companionNotice;
    if (ConfirmSaveChanges(colors, catalog, x, y)) {
        StartNewCatalog(colors, catalog, newName);
        std::optional<ReadAttempt> read;  // the file read, or the new one accepted
        for (;;) {
            Str80 name;
            if (!AskNameInBox(colors, x, y, "┌────────── Read Catalog from disk ──────────┐",
                              "│  Enter catalog name (default=", catalog.Name.view(), name)) {
                read.reset();
                break;
            }
            if (!name.empty() && name.view() != " ") catalog.Name = name;
            catalog.Name = UpperCase(catalog.Name);
            plat::WriteDirect(x + 6, y + 3, catalog.Name, plat::TextAttr());
            read = ReadCatalogFile(colors, catalog, x, y);
            if (read->result) break;
            WriteBlinking(colors, x + 15, y + 5, "New File? (Y/N)");
            if (AskYesNo() == 'Y') break;
        }
        if (read && read->result && !read->result->Usable()) StartNewCatalog(colors, catalog, newName);
        if (read) {
            catalog.Files.Remember(read->file);
            if (read->result && !read->result->whole) catalog.Files.NoteUnreadable(read->file);
            keptCut = read->result && read->result->Usable() && !read->result->whole;
            if (read->result && read->result->Usable()) companionNotice = read->companionNotice;
        }
    }
    ClearBox(colors, x, y);
    if (keptCut) ShowError(colors, CutShortNotice(catalog.Name.view()));
    if (!companionNotice.empty()) ShowError(colors, companionNotice);
}
