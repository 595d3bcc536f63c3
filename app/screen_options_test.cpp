// The screen's command line: options, operands, malformed options, the help text.
#include "app/screen_options.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/cli_subcommand.h"
#include "platform/media/image_kind.h"

namespace {

bool Parse(std::vector<std::string> args, ScreenOptions& options, std::string& error) {
    std::vector<char*> argv;
    // The parser skips argv[0], so a program name has to stand there. The insert comes before the
    // pointers are taken, as it moves the strings.
    args.insert(args.begin(), "dexlo");
    argv.reserve(args.size());
    // The pointers lead into the strings of args, the function's own copy, which stays unchanged
    // until the parse is done.
    for (std::string& a : args) argv.push_back(a.data());
    return ParseScreenOptions(static_cast<int>(argv.size()), argv.data(), options, error);
}

TEST(ScreenOptions, OptionsAndOperands) {
    ScreenOptions o;
    std::string error;
    // Both spellings, "--drive X" and "--drive=X", are mixed with operands to show that each
    // option takes exactly one value and leaves "mycat.cat" and "second" alone.
    ASSERT_TRUE(Parse({"--drive", "A=/img/a.img", "mycat.cat", "--drive=b=/srv", "--printer", "|lp", "second",
                       "--changer", "A=/srv/disks", "--changer=b=list.txt"},
                      o, error))
        << error;
    EXPECT_EQ(o.machine.drives, (std::vector<std::string>{"A=/img/a.img", "b=/srv"}));
    EXPECT_EQ(o.machine.changers, (std::vector<std::string>{"A=/srv/disks", "b=list.txt"}));
    EXPECT_EQ(o.machine.printer, "|lp");
    EXPECT_EQ(o.catalog, "mycat.cat") << "further operands are ignored";
    EXPECT_FALSE(o.help);
    EXPECT_FALSE(o.descriptions);

    // The same o is used again, so this also relies on the parser starting from default values
    // each time.
    ASSERT_TRUE(Parse({"--printer=/tmp/lpt1", "--version", "--descriptions", "--", "--help"}, o, error)) << error;
    EXPECT_EQ(o.machine.printer, "/tmp/lpt1");
    EXPECT_TRUE(o.version);
    EXPECT_TRUE(o.descriptions);
    EXPECT_FALSE(o.help) << "after -- everything is an operand";
    EXPECT_EQ(o.catalog, "--help");
    ASSERT_TRUE(Parse({"-h"}, o, error));
    EXPECT_TRUE(o.help);
    // No arguments at all is a valid command line; the empty catalog stands for none given.
    ASSERT_TRUE(Parse({}, o, error));
    EXPECT_EQ(o.catalog, "");
}

TEST(ScreenOptions, MalformedOptionsSayWhatTheyNeed) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    // A missing value is reported by CLI11 itself and a malformed one by the validator, yet both
    // must end in the option's own text. In "--changer=1=x" the first '=' ends the name, so the
    // validator sees "1=x"; "--drive=A=" leaves "A=", which has no path.
    const Case cases[] = {
        {{"--drive"}, "--drive needs L=PATH"},
        {{"--drive", "A"}, "--drive needs L=PATH"},
        {{"--drive", "1=/x"}, "--drive needs L=PATH"},
        {{"--drive=A="}, "--drive needs L=PATH"},
        {{"--drive", "AB=/x"}, "--drive needs L=PATH"},
        {{"--changer"}, "--changer needs L=FOLDER"},
        {{"--changer", "A/srv"}, "--changer needs L=FOLDER"},
        {{"--changer=1=x"}, "--changer needs L=FOLDER"},
        {{"--printer"}, "--printer needs a file"},
        {{"--printer="}, "--printer needs a file"},
        {{"--colour"}, "unknown option --colour"},
        {{"-x"}, "unknown option -x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        ScreenOptions o;
        std::string error;
        EXPECT_FALSE(Parse(c.args, o, error));
        // Only a part is looked for, because an example and the hint at --help follow it in the
        // full message.
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

// A mistyped subcommand with operands after it is refused; alone, or after --, it is
// the catalog's name.
TEST(ScreenOptions, AMistypedSubcommandIsRefused) {
    ScreenOptions o;
    std::string error;
    // The value of --drive is no operand, so "lsit" is still the first one and X.CAT the second.
    EXPECT_FALSE(Parse({"--drive", "A=/srv", "lsit", "X.CAT"}, o, error));
    // Compared whole: unlike an option's message, this one carries no hint at --help.
    EXPECT_EQ(error, "unknown subcommand 'lsit' (did you mean 'list'?)");
    // In turn: a single operand, words after "--", a name unlike any subcommand, and one whose
    // extension takes it more than two edits away from "list".
    for (const std::vector<std::string>& screen :
         {std::vector<std::string>{"lsit"}, {"--", "lsit", "X.CAT"}, {"OLD.CAT", "x"}, {"lsit.cat", "x"}}) {
        EXPECT_TRUE(Parse(screen, o, error)) << error;
        EXPECT_FALSE(o.catalog.empty());
    }
}

// The help names every image kind a drive takes.
TEST(ScreenOptions, HelpNamesTheImageKinds) {
    const std::string help = ScreenHelpText();
    // Wrapping may split the name of an image kind over two lines, where a search in the help
    // itself would miss it.
    std::string joined;  // the help's words, one blank between
    bool blank = false;
    for (char c : help) {
        if (c == ' ' || c == '\n') {
            blank = true;
            continue;
        }
        // A run of blanks and newlines becomes one blank, added only when a further character
        // follows: "a\n    b" turns into "a b", and nothing is left at either end.
        if (blank && !joined.empty()) joined += ' ';
        blank = false;
        joined += c;
    }
    for (const plat::fat::ImageKind& kind : plat::fat::ImageKinds())
        EXPECT_NE(joined.find(kind.name), std::string::npos) << kind.name;
    // The line on the subcommands names each of them but help.
    const std::size_t line = help.find("Without the screen:");
    // Must hold before the next step, since substr throws when it starts at npos.
    ASSERT_NE(line, std::string::npos);
    const std::string names = help.substr(line, help.find('\n', line) - line);
    for (const Subcommand& s : Subcommands()) {
        if (s.name == "help") continue;
        EXPECT_NE(names.find(s.name), std::string::npos) << s.name;
    }
}

}  // namespace
