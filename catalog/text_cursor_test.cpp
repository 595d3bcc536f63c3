#include "catalog/text_cursor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "platform/dos_api/dos.h"

namespace {

// "24 " and then a run of digits as long as asked, never held whole by the test.
class DigitRun final : public CatalogByteSource {
public:
    explicit DigitRun(std::size_t digits) : left_(digits) {}
    plat::dos::Result Read(char* buf, std::size_t max, std::size_t& got) override {
        got = 0;
        if (!head_.empty()) {
            got = std::min(max, head_.size());
            std::memcpy(buf, head_.data(), got);
            head_.remove_prefix(got);
            return plat::dos::Result::Ok;
        }
        got = std::min(max, left_);
        std::memset(buf, '1', got);
        left_ -= got;
        return plat::dos::Result::Ok;
    }

private:
    std::string_view head_ = "24 ";
    std::size_t left_;
};

// A number longer than any field may be is damage at once; the cursor holds no more
// than its buffer while it looks, however long the run is.
TEST(TextCursor, ARunTooLongForANumberIsDamageWithoutGatheringIt) {
    DigitRun run(std::size_t{32} << 20);
    TextCursor cursor(run);
    EXPECT_EQ(cursor.ReadInteger(), 24);
    EXPECT_EQ(cursor.ReadInteger(), 0);
    EXPECT_EQ(cursor.Code(), plat::dos::Result::BadNumber);
    EXPECT_LE(cursor.BytesHeld(), (std::size_t{1} << 20) + 4096);

    DigitRun real(std::size_t{4} << 20);
    TextCursor other(real);
    other.ReadInteger();
    other.ReadReal();
    EXPECT_EQ(other.Code(), plat::dos::Result::BadNumber);
    EXPECT_LE(other.BytesHeld(), (std::size_t{1} << 20) + 4096);
}

// Up to the limit a number is read as before, leading zeros and all.
TEST(TextCursor, ALongButValidNumberIsRead) {
    class Text final : public CatalogByteSource {
    public:
        plat::dos::Result Read(char* buf, std::size_t max, std::size_t& got) override {
            got = std::min(max, text_.size());
            std::memcpy(buf, text_.data(), got);
            text_.erase(0, got);
            return plat::dos::Result::Ok;
        }
        std::string text_ = std::string(250, '0') + "42 7";
    } text;
    TextCursor cursor(text);
    EXPECT_EQ(cursor.ReadInteger(), 42);
    EXPECT_EQ(cursor.ReadInteger(), 7);
    EXPECT_EQ(cursor.Code(), plat::dos::Result::Ok);
}

}  // namespace
