/*
 * Plays the Set-defaults menu from a script: keys and screen checks are queued, then
 * SetDefaultsMenu runs on the session's settings until an Esc at the menu itself. The menu redraws
 * its lines before it waits for a key, so a check sees the effect of the key before it. Prompts
 * and editors take keys from the same queue, and each needs its own ending key before the menu
 * gets the next one. Drive D: is a temporary folder, where the tests look for written files.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/dos_api/dos.h"
#include "settings/defaults.h"
#include "settings_menu/set_defaults_menu.h"
#include "tests/support/screen_test.h"
#include "tests/support/session_test.h"
#include "tests/support/temp_tree.h"

namespace {

using plat::ExtKey;
using plat::kEnter;
using plat::kEsc;

class SetDefaultsMenuTest : public SessionTest {
protected:
    // The base set-up comes first because it makes the headless console and the fresh session.
    // Mounting D: then turns D:\OTHER.DEF into OTHER.DEF inside tree_.
    void SetUp() override {
        SessionTest::SetUp();
        plat::dos::MountDrive('D', tree_.path());
    }
    // The mount is made outside the fixture's own members, so it has to be undone here. Members
    // are destroyed after TearDown, so tree_ still exists at this point.
    void TearDown() override {
        EXPECT_EQ(KeysLeft(), 0u) << "every typed key taken, so every screen check has run";
        plat::dos::ResetDrives();
    }
    TempTree tree_;
};

constexpr std::uint8_t kWhiteOnBlack = 0x0F;

TEST_F(SetDefaultsMenuTest, ShowsEverySettingAndTheColourPreview) {
    Check([&] {
        EXPECT_EQ(Text(1, 2, 28), "Default catalog: CATALOG.CAT");
        EXPECT_EQ(Text(1, 3, 26), "Active DEF-File: DEXLO.DEF");
        EXPECT_EQ(Text(1, 4, 21), "AutoDisk# Name : DISK");
        EXPECT_EQ(Text(1, 5, 19), "Archive-read: ON   ");
        EXPECT_EQ(Text(20, 5, 19), "Title Screen: ON   ");
        EXPECT_EQ(Text(1, 6, 17), "auto-Sort: OFF   ");
        EXPECT_EQ(Text(1, 12, 7), "Colors:");
        for (auto [x, y] : {std::pair{1, 2}, {18, 3}, {1, 4}, {1, 5}, {20, 5}, {1, 6}, {7, 12}})
            EXPECT_EQ(AttrAt(x, y), kWhiteOnBlack) << x << "," << y;
        // The menu draws this indicator first and then blanks columns 1 to 59 of row 2; a wider
        // blank would wipe it out.
        EXPECT_EQ(Text(60, 2, 10), "Mem Free: ");

        EXPECT_EQ(Text(9, 7, 1), "\xDA");
        EXPECT_EQ(AttrAt(9, 7), Attr(0, 15));
        EXPECT_EQ(Text(13, 11, 20), "    Window Items    ");
        EXPECT_EQ(AttrAt(13, 11), Attr(1, 10));
        EXPECT_EQ(Text(13, 13, 20), "   Selected Items   ");
        EXPECT_EQ(AttrAt(13, 13), Attr(7, 4));
        EXPECT_EQ(Text(10, 17, 26), "        Menu Items        ");
        EXPECT_EQ(AttrAt(17, 17), Attr(3, 10));
        EXPECT_EQ(AttrAt(18, 17), Attr(3, 14)) << "M of Menu";
        EXPECT_EQ(AttrAt(23, 17), Attr(3, 14)) << "I of Items";
        EXPECT_EQ(Text(9, 18, 1), "\xC0");

        EXPECT_EQ(Row(23), PadRight(" Colors  cat-Filename  Def-file  Title-screen  Print-set  "
                                    "Mask-set  auto-Name",
                                    80)
                               .str());
        EXPECT_EQ(Text(1, 24, 56), " Read-defaults  Write-defaults  auto-Sort  Archive-read ");
        EXPECT_EQ(Text(65, 24, 13), "<ESC> to exit");
        EXPECT_EQ(AttrAt(2, 23), Attr(3, 14)) << "C is a command key";
        EXPECT_EQ(AttrAt(3, 23), Attr(3, 10));
    });
    Typed(kEsc);
    SetDefaultsMenu(Defaults);
    EXPECT_EQ(KeysLeft(), 0u);
}

// Each switch key, as a letter and as the extended key whose second code it is.
struct ToggleCase {
    std::string key;
    // A pointer to member lets one test body flip and compare whichever switch the case names.
    bool DefaultsRecord::*setting;
    int x, y;
    const char* shown;
};

void PrintTo(const ToggleCase& c, std::ostream* os) {
    *os << "key " << ::testing::PrintToString(c.key) << " -> " << ::testing::PrintToString(c.shown);
}

class MenuToggle : public SetDefaultsMenuTest, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(MenuToggle, TogglesAndShowsTheNewValue) {
    const ToggleCase& c = GetParam();
    // Points the defaults file into tree_, where a write made by a toggle would be found at the
    // end.
    Defaults.DefFile = "D:\\DEXLO.DEF";
    const bool before = Defaults.*c.setting;
    Typed(c.key);
    Check([&] { EXPECT_EQ(Text(c.x, c.y, static_cast<int>(std::string(c.shown).size())), c.shown); });
    Typed(c.key);
    Check([&] { EXPECT_EQ(Defaults.*c.setting, before) << "twice is as before"; });
    // The third press makes the count odd, so the switch ends opposite to its start.
    Typed(c.key + kEsc);
    SetDefaultsMenu(Defaults);
    EXPECT_NE(Defaults.*c.setting, before);
    std::ifstream nothing(tree_ / "DEXLO.DEF");
    EXPECT_FALSE(nothing.good()) << "nothing is written before W";
}

// The menu upper-cases keys and reads an extended key's second code as a letter: 65 is A, and
// Del's 83 is S. The Archive-read text is compared with at most two blanks after OFF because the
// third falls on column 20, where the Title Screen text begins.
INSTANTIATE_TEST_SUITE_P(
    Keys, MenuToggle,
    ::testing::Values(ToggleCase{"A", &DefaultsRecord::ArchiveRead, 1, 5, "Archive-read: OFF  "},
                      ToggleCase{"a", &DefaultsRecord::ArchiveRead, 1, 5, "Archive-read: OFF  "},
                      ToggleCase{ExtKey(65), &DefaultsRecord::ArchiveRead, 1, 5, "Archive-read: OFF"},
                      ToggleCase{"T", &DefaultsRecord::TitleScreen, 20, 5, "Title Screen: OFF   "},
                      ToggleCase{"S", &DefaultsRecord::AutoSort, 1, 6, "auto-Sort: ON   "},
                      ToggleCase{ExtKey(plat::scan::Del), &DefaultsRecord::AutoSort, 1, 6, "auto-Sort: ON"}));

TEST_F(SetDefaultsMenuTest, NamesAreTypedInUpperCasedAndEscOrEmptyChangeNothing) {
    Typed("D");
    Check([&] {
        EXPECT_EQ(Text(1, 23, 34), "Enter alternate default filename: ");
        EXPECT_EQ(Text(65, 24, 14), "<ESC> to abort");
        EXPECT_EQ(Text(1, 24, 64), std::string(64, ' '));
    });
    Typed("a-much-longer-name.def" + kEnter);
    Typed(ExtKey(plat::scan::F10) + "x.def" + kEnter);  // F10 acts as D
    Check([&] {
        EXPECT_EQ(Defaults.DefFile, "X.DEF");
        EXPECT_EQ(Text(1, 3, 57), "Active DEF-File: X.DEF" + std::string(35, ' '))
            << "nothing of the longer name is left";
    });
    // Esc drops the typed name, Enter on an empty field keeps the old one, and Enter after text
    // stores it in upper case.
    Typed("F" + std::string("new.cat") + kEsc);
    Typed("F" + kEnter);
    Typed("F" + std::string("my.cat") + kEnter);
    Typed("N" + std::string("ab") + kEnter);
    Check([&] {
        EXPECT_EQ(Text(1, 2, 59), PadRight("Default catalog: MY.CAT", 59).str());
        EXPECT_EQ(Text(1, 4, 22), "AutoDisk# Name : AB   ");
    });
    // The field holds five characters: once TOOLO fills it, N replaces the last O and G replaces
    // the N, giving TOOLG.
    Typed("N" + std::string("toolong") + kEnter);
    Typed(kEsc);
    SetDefaultsMenu(Defaults);
    EXPECT_EQ(Defaults.DefFile, "X.DEF");
    EXPECT_EQ(Defaults.CatFilename, "MY.CAT");
    EXPECT_EQ(Defaults.AutoName, "TOOLG") << "a full field pushes out its last character";
}

TEST_F(SetDefaultsMenuTest, EditorsRunOverTheSavedRightHalf) {
    const std::string blank(31, ' ');
    Typed(ExtKey(plat::scan::Down));  // P
    Check([&] {
        EXPECT_EQ(Text(46, 4, 1), "\xDA");
        EXPECT_EQ(Text(62, 6, 7), "F S D C");
    });
    // This Esc ends only the editor. The next check runs back at the menu, which draws nothing in
    // these cells itself, so the blanks come from the restored area.
    Typed(kEsc);
    Check([&] { EXPECT_EQ(Text(46, 4, 31), blank) << "the area is restored"; });
    Typed(ExtKey(plat::scan::Right));  // M
    Check([&] { EXPECT_EQ(Text(51, 5, 7), "Exclude"); });
    Typed(kEsc);
    Check([&] { EXPECT_EQ(Text(46, 5, 31), blank); });
    Typed(ExtKey(67));  // F9: C
    Check([&] { EXPECT_EQ(Text(1, 21, 22), "Set: Screen background"); });
    Typed(kEsc + kEsc);
    SetDefaultsMenu(Defaults);
}

TEST_F(SetDefaultsMenuTest, WithoutMemoryToSaveTheAreaTheEditorsDoNotRun) {
    // Saving the area takes 35 columns by 16 rows at 2 bytes a cell, 1120 bytes, so 1000 is too
    // little. SetUp puts the full budget back for the next test.
    plat::SetMemAvail(1000);
    Typed("P");
    Check([&] { EXPECT_EQ(Text(46, 4, 31), std::string(31, ' ')); });
    Typed("M");
    Check([&] { EXPECT_EQ(Text(46, 4, 31), std::string(31, ' ')); });
    Typed(kEsc);
    SetDefaultsMenu(Defaults);
}

TEST_F(SetDefaultsMenuTest, WriteAndReadUseDefFile) {
    Defaults.DefFile = "D:\\OTHER.DEF";
    Defaults.CatFilename = "SAVED.CAT";
    Defaults.AutoName = "TAPE";
    // W stores SAVED.CAT and TAPE before the two prompts replace them in memory, so R can bring
    // them back only from the file.
    Typed("W");
    Typed("F" + std::string("typed.cat") + kEnter);
    Typed("N" + std::string("x") + kEnter);
    Typed(ExtKey(plat::scan::Ins));  // R
    Check([&] {
        EXPECT_EQ(Text(1, 2, 26), "Default catalog: SAVED.CAT");
        EXPECT_EQ(Text(1, 4, 22), "AutoDisk# Name : TAPE ");
        EXPECT_EQ(Text(1, 3, 29), "Active DEF-File: D:\\OTHER.DEF");
    });
    Typed(kEsc);
    SetDefaultsMenu(Defaults);
    std::ifstream written(tree_ / "OTHER.DEF");
    EXPECT_TRUE(written.good());
}

}  // namespace
