// Shared set-up of the printing tests: a small catalog built by hand, lists of its
// entries, a drive L: on a temporary directory for listing files, a fixed date, and
// the expected files of print/testdata.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "catalog/catalog_node.h"
#include "catalog/entry_list.h"
#include "platform/base/clock.h"
#include "platform/dos_api/dos.h"
#include "platform/dos_api/dos_file.h"
#include "platform/system/system.h"
#include "print/print.h"
#include "print_box/printer_output.h"
#include "tests/support/catalog_nodes.h"
#include "tests/support/session_test.h"
#include "tests/support/temp_tree.h"

// Packs a date the DOS way: years since 1980 from bit 9 up, the month from bit 5, the day in the
// low five bits. 12 August 1989 gives 9 * 512 + 8 * 32 + 12 = 4876. Nothing is range-checked, so a
// day above 31 would spill into the month.
inline std::uint16_t PackDate(int year, int month, int day) {
    return static_cast<std::uint16_t>(((year - 1980) << 9) | (month << 5) | day);
}

inline std::string Expected(const std::string& name) {
    return HostFileText(std::string(DEXLO_SOURCE_DIR) + "/print/testdata/" + name);
}

// A key that arrives while the program polls the keyboard, after a number of polls
// (Esc in the middle of a listing); or something else that happens then.
class PollingConsole : public plat::HeadlessConsole {
public:
    void ArriveAfterPolls(int polls, std::string bytes) {
        AfterPolls(polls, [this, bytes] { Push(bytes); });
    }
    // Polls are counted only while an event is waiting. For the first event, polls = 3 lets three
    // calls of KeyWaiting pass and runs it in the fourth, inside the program's own poll.
    void AfterPolls(int polls, std::function<void()> event) {
        arriveAt_ = polls;
        event_ = std::move(event);
    }
    bool KeyWaiting() override {
        if (event_ && ++polls_ > arriveAt_) {
            // The event is taken out and the member emptied before it runs, so it runs once even
            // if it polls the keyboard itself, and it may set a following event.
            auto event = std::move(event_);
            event_ = nullptr;
            event();
        }
        return HeadlessConsole::KeyWaiting();
    }

private:
    int polls_ = 0;
    int arriveAt_ = 0;
    std::function<void()> event_;
};

class PrintTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        PrintState = PrintStateRecord{};
        Catalog.Name = "CATALOG.CAT";
        plat::SetFixedDate({1989, 8, 12, 6});
        plat::dos::MountDrive('L', tmp_.path());
        PrintState.ListingFileName = "L:\\OUT.LST";
        PrintState.CatalogName = Catalog.Name;
        // The layout is pointed to, not copied, so changes made with Layout() and LinesPerPage()
        // reach the listing.
        PrintState.Layout = &Defaults.PrintSet;
        BuildCatalog();
    }
    // Runs before the members are destroyed, so the drives are reset while the temporary directory
    // behind L: still exists.
    void TearDown() override {
        DeleteSubtree(root_);
        plat::SetPrinterTarget("");
        plat::ClearFixedDate();
        plat::dos::ResetDrives();
    }

    CatalogNode* Node(CatalogNode* parent, const char* name, std::uint8_t attr, double size, std::uint16_t date,
                      const char* comment = nullptr) {
        CatalogNode* n = MakeNode(name, attr, size, date, comment);
        InsertChild(n, parent);
        return n;
    }

    void BuildCatalog() {
        root_ = NewNode();
        root_->Name = "root";
        SetComment(root_, "");
        disk1_ = Node(root_, "DISK1:", kVolumeAttr, 362496, 0, "Backups");
        work_ = Node(root_, "WORK:", kVolumeAttr, 1457664, 0);
        src_ = Node(work_, "", 0, 0, 0, "WORK:\\SRC");
        readme_ = Node(src_, "README.TXT", 0x20, 1234, PackDate(1989, 8, 12), "Notes");
        game_ = Node(src_, "GAME.EXE", 0x20, 123456789, PackDate(2000, 1, 1));
        sub_ = Node(src_, "SUB", kDirAttr, -1, PackDate(1995, 12, 31));
        // The long comments of A.TXT, B.TXT and C.TXT have 80, 60 and 30 characters, built from
        // runs of ten, so the place where a line was cut can be read off the text.
        std::string a;
        for (char c = 'A'; c <= 'H'; ++c) a += std::string(10, c);
        std::string b;
        for (int i = 0; i < 6; ++i) b += "abcdefghij";
        aTxt_ = Node(src_, "A.TXT", 0x20, 100, PackDate(1989, 8, 12), a.c_str());
        bTxt_ = Node(src_, "B.TXT", 0x20, 100, PackDate(1989, 8, 12), b.c_str());
        cTxt_ = Node(src_, "C.TXT", 0x20, 100, PackDate(1989, 8, 12), "012345678901234567890123456789");
    }

    // The list holds borrowed pointers in a new array; the nodes still belong to the tree that
    // TearDown deletes.
    static EntryList List(const std::vector<CatalogNode*>& nodes) {
        EntryList l;
        l.Count = static_cast<std::int64_t>(nodes.size());
        l.Entries = std::make_unique<CatalogNode*[]>(nodes.size());
        for (std::size_t i = 0; i < nodes.size(); ++i) l.Entries[i] = nodes[i];
        return l;
    }

    // Fields are numbered from 1 as in print.h, rows of the layout from 0, so k = 6 sets
    // PrintSet[5]; k must be at least 1.
    void Layout(int k, char selected, int startCol, int width) {
        Defaults.PrintSet[static_cast<std::size_t>(k - 1)] = {selected, static_cast<std::int16_t>(startCol),
                                                              static_cast<std::int16_t>(width)};
    }
    void LinesPerPage(int n) { Defaults.PrintSet[RowLinesPerPage].Width = static_cast<std::int16_t>(n); }

    // Lists to L:\OUT.LST and returns what the file holds.
    std::string ListToFile(const EntryList& list) {
        // Set at each call because PrintListing puts it back to false when it is done.
        PrintState.ListingToFile = true;
        PrintListing(Defaults.Colors, PrintState, list);
        return HostFileText(tmp_ / "OUT.LST");
    }

    TempTree tmp_;
    CatalogNode* root_ = nullptr;
    CatalogNode *disk1_ = nullptr, *work_ = nullptr, *src_ = nullptr;
    CatalogNode *readme_ = nullptr, *game_ = nullptr, *sub_ = nullptr;
    CatalogNode *aTxt_ = nullptr, *bTxt_ = nullptr, *cTxt_ = nullptr;
};
