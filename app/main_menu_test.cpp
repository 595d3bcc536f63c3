/*
 * Runs MainMenu on keys queued beforehand and reads the text and attributes of the screen it
 * leaves. Typed and Check are called in the order things should happen: a check sees the screen as
 * it is once the keys typed before it are used up. Since the checks run inside MainMenu, what they
 * capture by reference must live until it returns. MainMenu returns on a confirmed exit alone, so
 * a case has to end its keys with one, and KeysLeft then shows that none went unread.
 */
#include "app/app_test_fixture.h"
#include "tests/support/session_test.h"

namespace {

class MainMenuTest : public AppTest {};

// In the DOS palette, light green for plain text and yellow for the command letters, both on cyan.
const std::uint8_t kMenuText = Attr(3, 10), kMenuHigh = Attr(3, 14);

TEST_F(MainMenuTest, MenuLinesWithTheirCommandLetters) {
    Check([&] {
        EXPECT_EQ(Text(1, 23, 44), "  View  Update  Delete-volumes  Set-defaults");
        EXPECT_EQ(Text(1, 24, 13), "  Read  Write");
        EXPECT_EQ(Text(65, 24, 13), "<ESC> to quit");
        // Capitals and the "<" and ">" are highlighted; small letters, hyphens (columns 23 and 36)
        // and the blank past the end of the text (column 50) are not.
        struct {
            int x, y;
            std::uint8_t attr;
        } cells[] = {
            {3, 23, kMenuHigh},  {4, 23, kMenuText},  {9, 23, kMenuHigh},  {17, 23, kMenuHigh},
            {23, 23, kMenuText}, {33, 23, kMenuHigh}, {36, 23, kMenuText}, {3, 24, kMenuHigh},
            {9, 24, kMenuHigh},  {10, 24, kMenuText}, {65, 24, kMenuHigh}, {67, 24, kMenuHigh},
            {69, 24, kMenuHigh}, {70, 24, kMenuText}, {74, 24, kMenuText}, {50, 23, kMenuText},
        };
        for (const auto& c : cells) EXPECT_EQ(AttrAt(c.x, c.y), c.attr) << "column " << c.x << ", row " << c.y;
        EXPECT_EQ(Text(60, 2, 10), "Mem Free: ");
        EXPECT_EQ(AttrAt(60, 2), Attr(0, 15));
        EXPECT_EQ(Row(10), std::string(80, ' '));
        // The mask keeps the three background bits, so the text colour and blinking do not matter.
        EXPECT_EQ(AttrAt(40, 10) & 0x70, 0) << "work area in the Screen background";
    });
    TypeExit();
    MainMenu(session_);
    EXPECT_EQ(KeysLeft(), 0u);
}

TEST_F(MainMenuTest, MemoryIndicatorBlinksLightRedBelow10000) {
    struct {
        std::int64_t free;
        std::uint8_t attr;
    } cases[] = {{9999, 0x8C}, {10000, Attr(0, 15)}, {0, 0x8C}, {123456, Attr(0, 15)}};
    // The values 9999 and 10000 lie on either side of the limit. 0x8C is the blink bit, 0x80, with
    // light red, 12, on black.
    for (const auto& c : cases) {
        plat::SetMemAvail(c.free);
        // Four spaces are expected after the number, whatever its length.
        std::string number = std::to_string(c.free) + "    ";
        Check([&, number] {
            EXPECT_EQ(Text(70, 2, static_cast<int>(number.size())), number);
            EXPECT_EQ(AttrAt(70, 2), c.attr) << c.free;
            EXPECT_EQ(AttrAt(60, 2), Attr(0, 15)) << "the label never blinks";
        });
        TypeExit();
        MainMenu(session_);
    }
}

TEST_F(MainMenuTest, EscShowsTheExitBoxWhichTakesOnlyYAndN) {
    Typed("\x1b");
    // Used after each ignored key to show that the box is still there unchanged. The title's
    // eleven characters fill columns 34 to 44, so 33 and 45 must not blink.
    auto box = [&] {
        EXPECT_EQ(Text(27, 10, 25), kExitTop);
        EXPECT_EQ(Text(27, 11, 25), BoxText("│      EXIT TO DOS      │"));
        EXPECT_EQ(Text(27, 12, 25), BoxText("│                       │"));
        EXPECT_EQ(Text(27, 13, 25), BoxText("│    Confirm: (Y/N)?    │"));
        EXPECT_EQ(Text(27, 14, 25), kExitBottom);
        EXPECT_EQ(AttrAt(27, 10), Attr(1, 10));
        EXPECT_EQ(AttrAt(33, 11), Attr(1, 10));
        EXPECT_EQ(AttrAt(34, 11), Attr(1, 10) | 0x80) << "the title blinks";
        EXPECT_EQ(AttrAt(44, 11), Attr(1, 10) | 0x80);
        EXPECT_EQ(AttrAt(45, 11), Attr(1, 10));
        EXPECT_EQ(Row(23), std::string(80, ' ')) << "menu lines cleared";
    };
    Check(box);
    Typed("\x1b");
    Check(box);  // Esc does nothing here
    Typed("q");
    Check(box);
    Typed(plat::ExtKey(plat::scan::Down));
    Check(box);
    Typed("n");  // back to the menu
    Check([&] {
        EXPECT_EQ(Text(27, 11, 25), std::string(25, ' '));
        EXPECT_EQ(Text(1, 23, 6), "  View");
    });
    Typed(
        "\x1b"
        "Y");
    MainMenu(session_);
    EXPECT_EQ(KeysLeft(), 0u);
    // No menu is drawn after the final Y, so this clearing is ConfirmExit's own.
    EXPECT_EQ(Text(27, 11, 25), std::string(25, ' ')) << "the box is cleared on the way out";
}

TEST_F(MainMenuTest, UnsavedChangesAreOfferedBeforeTheExitBox) {
    NewCatalog(Catalog, Defaults.CatFilename);
    // Set by hand, so that the save prompt comes up without an edit being made.
    Catalog.Modified = true;
    Typed("\x1b");
    Check([&] {
        EXPECT_NE(Row(10).find("Changes have been made"), std::string::npos);
        EXPECT_EQ(Text(27, 11, 25).find("EXIT TO DOS"), std::string::npos);
    });
    Typed("\x1b");  // Esc at the save prompt: the program goes on
    Check([&] { EXPECT_EQ(Text(1, 23, 6), "  View"); });
    // Unlike Esc, "n" at the save prompt gives up the changes but goes on to the exit box.
    Typed(
        "\x1b"
        "n");
    Check([&] { EXPECT_NE(Text(27, 11, 25).find("EXIT TO DOS"), std::string::npos); });
    Typed("y");
    MainMenu(session_);
    EXPECT_EQ(KeysLeft(), 0u);
}

TEST_F(MainMenuTest, LowerCaseLettersDispatchAsCapitals) {
    struct {
        const char* key;
        const char* title;
    } cases[] = {
        {"r", " Read Catalog from disk "},
        {"R", " Read Catalog from disk "},
        {"w", " Write Catalog to disk "},
        {"W", " Write Catalog to disk "},
    };
    for (const auto& c : cases) {
        Typed(c.key);
        // Row 8 is the kBoxRow that MainMenu passes to both dialogs. Once Esc closes one, the
        // menu's redraw has cleared that row.
        Check([&] { EXPECT_NE(Row(8).find(c.title), std::string::npos) << c.key; });
        Typed("\x1b");  // leaves the dialog
        Check([&] { EXPECT_EQ(Row(8).find(c.title), std::string::npos) << c.key; });
        TypeExit();
        MainMenu(session_);
        EXPECT_EQ(KeysLeft(), 0u) << c.key;
    }
}

TEST_F(MainMenuTest, OtherKeysOnlyRedrawTheMenu) {
    // None of these three is a command, so each falls to the default case; the exit typed
    // afterwards must still be taken.
    Typed("x" + plat::ExtKey(plat::scan::F1) + "\r");
    Check([&] { EXPECT_EQ(Text(1, 23, 6), "  View"); });
    TypeExit();
    MainMenu(session_);
    EXPECT_EQ(KeysLeft(), 0u);
}

}  // namespace
