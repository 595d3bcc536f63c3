// What the lister tests share: a fixture of archive/fixtures/kinds read into memory,
// the members a lister gives collected as a table, and the clock's zone fixed at UTC,
// the zone the fixtures were made in, so that Unix times give the dates the tools show.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <cctype>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "archive/lister.h"

namespace listertest {

struct Listed {
    std::string name;
    std::uint64_t size = 0;
    int date = 0;
    int attr = 0;
    bool operator==(const Listed&) const = default;
};

inline void PrintTo(const Listed& m, std::ostream* os) {
    *os << "{" << m.name << " size " << m.size << " date " << m.date << " attr 0x" << std::hex << m.attr << std::dec
        << "}";
}

// A fixture's name as a test's: "BASIC.ARJ" gives BASIC_ARJ.
inline std::string TestNameOf(const char* fixture) {
    std::string s(fixture);
    for (char& c : s)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return s;
}

constexpr int Date(int y, int m, int d) { return ((y - 1980) << 9) | (m << 5) | d; }

// Little-endian fields for the archives that tests build.
inline void Put16(std::string& s, std::uint32_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
inline void Put32(std::string& s, std::uint32_t v) {
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}
inline std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// Collects the members; asks the lister to stop once it holds stopAfter of them.
class CollectingSink final : public arch::MemberSink {
public:
    explicit CollectingSink(std::size_t stopAfter = SIZE_MAX) : stopAfter_(stopAfter) {}
    bool Add(const arch::Member& m) override {
        members.push_back({std::string(m.name), m.size, m.date, m.attr});
        return members.size() < stopAfter_;
    }
    std::vector<Listed> members;

private:
    std::size_t stopAfter_;
};

struct Listing {
    arch::ListResult result;
    std::vector<Listed> members;
};

inline std::vector<std::uint8_t> ReadFixture(const std::string& name) {
    std::ifstream in(DEXLO_SOURCE_DIR "/archive/fixtures/kinds/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

template <typename Lister>
Listing ListBytes(Lister lister, const std::vector<std::uint8_t>& bytes) {
    arch::MemorySource source(bytes);
    CollectingSink sink;
    const arch::ListResult result = lister(source, sink);
    return {result, sink.members};
}

// TZ=UTC for the test, the zone as it was after.
class ListerTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* tz = getenv("TZ")) savedTz_ = tz;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    void TearDown() override {
        if (savedTz_)
            setenv("TZ", savedTz_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> savedTz_;
};

// The members of the fixtures made from the same files (see MAKE_KINDS.sh), as the
// tools list them; the attribute bytes as the DOS attributes these modes give.
inline const Listed kA{"A.TXT", 7, Date(1993, 4, 5), 0x20};
inline const Listed kB{"B.EXE", 1730, Date(1994, 11, 30), 0x20};
inline const Listed kRo{"RO.TXT", 11, Date(1996, 1, 2), 0x21};
inline const Listed kSubFile{"SUB/FILE.TXT", 13, Date(1995, 6, 7), 0x20};
inline const Listed kSubFileHiddenSystem{"SUB/FILE.TXT", 13, Date(1995, 6, 7), 0x26};
inline const Listed kCafe{"CAF\x90_.TXT", 9, Date(1997, 2, 3), 0x20};  // CAFÉ€.TXT: no € in CP437

}  // namespace listertest
