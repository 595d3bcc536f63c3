/*
 * Runs the list and find commands on small catalogs written into a temporary tree and compares
 * their status, rows and message. The first test gives each damaged catalog to list and to three
 * searches and expects one verdict from them all; the second checks size and date bounds against
 * exact rows. Both go through one helper that captures the output and trims the message prefix, so
 * the expected texts hold only the line and the fault.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/cli_commands.h"
#include "tests/support/temp_tree.h"

namespace {

class TextSink final : public OutputSink {
public:
    int Write(std::string_view bytes) override {
        text.append(bytes);
        return 0;
    }
    std::string text;
};

struct Outcome {
    CliStatus status;
    std::string rows, message;  // the message without "dexlo VERB: "
};

// The options are taken by value, so the catalog path is set on a copy and the caller's criteria
// stay as they were.
template <typename Options, typename Run>
Outcome RunOn(Options options, const std::string& path, Run run, std::string_view verb) {
    options.catalog = path;
    TextSink out;
    std::ostringstream err;
    const CliStatus status = run(options, out, err);
    std::string message = err.str();
    const std::string prefix = "dexlo " + std::string(verb) + ": " + path + ": ";
    // A message without the expected prefix is kept whole, so a wrong verb or path shows up in the
    // comparison.
    if (message.starts_with(prefix)) message.erase(0, prefix.size());
    return {status, out.text, message};
}

std::string CrLf(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// find takes a line's numbers only when its criteria ask for them, yet every damage
// the line rule finds is found and reported as list (which takes every number)
// reports it: each a catalog damaged in one place, the damage behind rows that find
// does write.
TEST(CliFindTest, FindsEveryDamageThatListFinds) {
    const std::vector<std::string> head = {"24  1213952 4753 FFTV:",     "0        0 0 TFT",           "V:\\DIR",
                                           "32      997 23958 FTFA.TXT", "32     1994 23958 TTFB.TXT", "note, \"x\""};
    struct Case {
        const char* what;
        std::string tail;  // from line 7 on
        const char* message;
    };
    const std::string numbers(300, '7');
    // The ^Z literal is split in two because a hex escape takes in every hex digit after it, so
    // the F and C of "FC.TXT" would become part of the number.
    const Case cases[] = {
        {"a letter in the size", CrLf({"32     29x1 23958 FFFC.TXT"}), "line 7: improper numeric format\n"},
        {"a letter in the attributes", CrLf({"3x      997 23958 FFFC.TXT"}), "line 7: improper numeric format\n"},
        {"a letter in the date", CrLf({"32      997 2395x FFFC.TXT"}), "line 7: improper numeric format\n"},
        {"a sign alone", CrLf({"32        - 23958 FFFC.TXT"}), "line 7: improper numeric format\n"},
        {"a number too long to read", CrLf({"32 " + numbers + " 23958 FFFC.TXT"}), "line 7: improper numeric format\n"},
        {"control bytes for numbers", CrLf({"\x01\x02 x FFFC.TXT"}), "line 7: improper numeric format\n"},
        {"no flags", CrLf({"32      997 23958"}), "line 7: the catalog is cut short\n"},
        {"two flags", CrLf({"32      997 23958 FF"}), "line 7: the catalog is cut short\n"},
        {"the file ending in the numbers", "32      997 239", "line 7: the catalog is cut short\n"},
        {"no line end", "32      997 23958 FFFC.TXT", "line 7: the catalog is cut short\n"},
        {"a ^Z inside the line",
         "32      997 23958 FF\x1a"
         "FC.TXT\r\n",
         "line 7: the catalog is cut short\n"},
        {"a comment line missing", CrLf({"32      997 23958 TFFC.TXT"}), "line 8: the catalog is cut short\n"},
        {"the tree ends too soon", CrLf({"32      997 23958 FTFC.TXT"}),
         "line 8: the catalog is cut short or damaged\n"},
        {"text after the tree", CrLf({"32      997 23958 FFFC.TXT", "32 1 1 FFFD.TXT"}),
         "line 8: the catalog is cut short or damaged\n"},
    };
    TempTree tree;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = tree / "C.CAT";
        tree.File("C.CAT", CrLf(head) + c.tail);
        FindOptions byName;
        byName.nameMask = "NOMATCH";
        FindOptions every;
        every.nameMask = "*";
        FindOptions bySize;
        // A minimum of 0 shuts out no entry but still makes the size a criterion, so the rows must
        // equal those of list.
        bySize.minSize = 0;
        const Outcome list = RunOn(ListOptions{}, path, RunList, "list");
        EXPECT_EQ(list.status, CliStatus::Damaged);
        EXPECT_EQ(list.message, c.message);
        for (const FindOptions& o : {byName, every, bySize}) {
            const Outcome find = RunOn(o, path, RunFind, "find");
            // Damage outranks an empty result: the NOMATCH search writes no row, yet must not end
            // as NothingFound.
            EXPECT_EQ(find.status, CliStatus::Damaged);
            EXPECT_EQ(find.message, c.message);
            EXPECT_EQ(find.rows, o.nameMask == "NOMATCH" ? "" : list.rows);
        }
    }
}

// The numbers a search asks for are read right wherever they stand in the line.
TEST(CliFindTest, SizeAndDateCriteriaSeeTheNumbers) {
    TempTree tree;
    const std::string path = tree / "C.CAT";
    // 23958 is 2026-12-22, 23957 the day before; the second entry is not in the
    // writer's layout.
    tree.File("C.CAT", CrLf({"24 5 0 FFTV:", "0 0 0 TFT", "V:", "32      997 23958 FTFA.TXT",
                             "32\t1994  23957\tFTFB.TXT", "32 12345678 23958 FFFC.TXT"}));
    auto names = [&](const FindOptions& o) { return RunOn(o, path, RunFind, "find").rows; };
    FindOptions big;
    big.minSize = 1000;
    EXPECT_EQ(names(big),
              "V\tV:\\B.TXT\tB.TXT\t1994\t2026-12-21\tA\t\t\nV\tV:\\C.TXT\tC.TXT\t12345678\t2026-12-22\tA\t\t\n");
    FindOptions late;
    // 23958 is 46 * 512 + 12 * 32 + 22, hence year 1980 + 46, month 12, day 22. A.TXT lies on this
    // bound and is expected, so the bound is inclusive; B.TXT is a day early and C.TXT is over the
    // size limit.
    late.after = CliDate{2026, 12, 22};
    late.maxSize = 1000;
    EXPECT_EQ(names(late), "V\tV:\\A.TXT\tA.TXT\t997\t2026-12-22\tA\t\t\n");
}

}  // namespace
