/*
 * Feeds 20,000 generated entry lines to ParsePlainEntry and, for each one it accepts, reads the
 * same bytes again through a TextCursor as the reference. Half the lines follow the writer's
 * spacing; the rest vary blanks, flags, names and line ends around it. A refusal fails the test
 * just for the writer's layout; any other refused line is skipped.
 */
#include "catalog/plain_lines.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "catalog/catalog_stream.h"
#include "catalog/text_cursor.h"

namespace {

// Entry lines of the writer's layout and of many others near it: whatever line the
// in-place parsers take, the field reads give the same fields and name, and the
// writer's layout itself is always taken in place.
TEST(PlainLines, WhatIsParsedInPlaceTheFieldReadsReadAlike) {
    // The fixed seed makes one build generate the same lines on every run, so a failing line comes
    // back.
    std::mt19937 random(36);
    auto pick = [&](std::initializer_list<const char*> choices) {
        return std::string(*(choices.begin() + random() % choices.size()));
    };
    auto digits = [&](std::size_t most) {
        std::string s;
        for (std::size_t n = 1 + random() % most; n > 0; --n) s += static_cast<char>('0' + random() % 10);
        return s;
    };
    // Other lines behind it, so that the parsers see a full buffer.
    const std::string behind(64, 'x');
    for (int i = 0; i < 20000; ++i) {
        const bool writers = i % 2 == 0;
        std::string line = writers ? digits(8) + std::string(1 + random() % 3, ' ') + digits(8) + " " + digits(8) + " "
                                   : pick({"", " ", "-", "\t"}) + digits(10) + pick({" ", "  ", "\t", "\r\n", " -"}) +
                                         digits(16) + pick({" ", "\t", "\r", "  "}) + digits(10) +
                                         pick({" ", "\t", "", "\r"});
        const std::string flags = pick({"FTF", "TTT", "FF", "T\rF", "FTT"});
        const std::string name = pick({"", "A", "NAME.TXT", "00001001.DAT", "LONGER.NAME.X", "A B", "\x1a"});
        const std::string end = pick({"\r\n", "\n", "\r\r\n", ""});
        line.append(flags).append(name).append(end);
        const std::string bytes = line + behind;

        EntryFields plain;
        std::string_view plainName;
        const char* next = ParsePlainEntry(bytes.data(), bytes.data() + bytes.size(), plain, plainName);
        // The CR test is separate because "T\rF" also has three characters. A 13-character name
        // still belongs here: LONGER.NAME.X must be accepted, and both readers must give
        // LONGER.NAME. for it.
        const bool writersLayout = writers && flags.size() == 3 && flags.find('\r') == std::string::npos &&
                                   name != "\x1a" && (end == "\r\n" || end == "\n");
        if (writersLayout) {
            EXPECT_NE(next, nullptr) << line;
        }
        if (next == nullptr) continue;

        MemorySource in(bytes);
        TextCursor text(in);
        EntryFields read;
        read.attr = text.ReadInteger();
        read.size = text.ReadReal();
        read.date = text.ReadInteger();
        ASSERT_FALSE(Failed(text.Code())) << line;
        // ReadInteger stops before the separator, so it is passed here. At a line end ReadChar
        // gives '\r' without moving, so the three flags then read false and the name is empty.
        text.ReadChar();
        read.hasComment = text.ReadChar() == 'T';
        read.hasNext = text.ReadChar() == 'T';
        read.hasChild = text.ReadChar() == 'T';
        const std::string readName(text.ReadText(12));
        SCOPED_TRACE(line);
        EXPECT_EQ(plain.attr, read.attr);
        EXPECT_EQ(plain.size, read.size);
        EXPECT_EQ(plain.date, read.date);
        EXPECT_EQ(plain.hasComment, read.hasComment);
        EXPECT_EQ(plain.hasNext, read.hasNext);
        EXPECT_EQ(plain.hasChild, read.hasChild);
        EXPECT_EQ(plainName, readName);
        // In \r\r\n the first CR alone ends the line, so next must lie two bytes before the end of
        // line.
        EXPECT_EQ(static_cast<std::size_t>(next - bytes.data()), line.size() - (line.ends_with("\r\r\n") ? 2 : 0));
    }
}

}  // namespace
