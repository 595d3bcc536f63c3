#include "archive/gz_lister.h"

#include <zlib.h>

#include <random>

#include "archive/gunzip_source.h"
#include "archive/lister_test_support.h"

namespace {

using namespace listertest;
using arch::ListResult;

Listing ListGzBytes(const std::vector<std::uint8_t>& bytes, std::string_view archiveName) {
    return ListBytes([&](arch::ByteSource& s, arch::MemberSink& k) { return arch::ListGz(s, k, archiveName); }, bytes);
}

struct GzCase {
    const char* fixture;
    ListResult result;
    std::vector<Listed> members;
};

// As gzip -l -v -N shows them (LISTINGS.txt), but for the date of NONAME.GZ, whose
// header holds no time: gzip shows the file's own, the lister none (as for a ZIP
// member whose DOS date is 0).
const GzCase kGzCases[] = {
    {"BEXE.GZ", ListResult::Complete, {kB}},
    {"NONAME.GZ", ListResult::Complete, {{"NONAME", 7, 0, 0x20}}},
    {"TARGZ.GZ",
     ListResult::Complete,
     {{"SUB/", 0, Date(1992, 8, 9), 0x10}, kSubFile, kA, kB, kRo, kCafe}},  // a TAR inside
    {"X.GZ", ListResult::Unreadable, {}},
    // Cut after 100 bytes (damaged/MAKE_DAMAGED.sh): what ends it is no size.
    {"../damaged/CUT100.GZ", ListResult::Damaged, {{"KEEN1.IMG", 0, Date(1991, 12, 14), 0x20}}},
};

class GzFixtures : public ListerTest, public ::testing::WithParamInterface<GzCase> {};

TEST_P(GzFixtures, ListTheMemberAsGzipShowsIt) {
    const GzCase& c = GetParam();
    const Listing got = ListGzBytes(ReadFixture(c.fixture), c.fixture);
    EXPECT_EQ(got.result, c.result);
    EXPECT_EQ(got.members, c.members);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, GzFixtures, ::testing::ValuesIn(kGzCases),
                         [](const auto& p) { return TestNameOf(p.param.fixture); });

// --- Headers with every optional field, which gzip does not write, built here ----

constexpr std::uint32_t kMtime = 817776000;  // 1995-12-01 00:00:00 UTC

// A header with FEXTRA, FNAME, FCOMMENT and FHCRC, an empty deflate stream, padding
// bytes (as many as a stream of isize bytes takes at least) and a trailer stating isize.
std::string FullHeaderGz(std::uint32_t isize, bool spoilHeaderCrc = false) {
    std::string s = "\x1f\x8b\x08\x1e";  // deflate; FHCRC, FEXTRA, FNAME, FCOMMENT
    Put32(s, kMtime);
    s += std::string("\x00\x03", 2);  // XFL, OS
    Put16(s, 4);
    s += std::string("XY\x00\x00", 4);
    s += std::string("PROGRAM.DAT") + '\0';
    s += std::string("a comment") + '\0';
    const auto crc = crc32(0L, reinterpret_cast<const Bytef*>(s.data()), static_cast<uInt>(s.size()));
    Put16(s, static_cast<std::uint32_t>((crc & 0xFFFF) ^ (spoilHeaderCrc ? 1u : 0u)));
    s += std::string("\x03\x00", 2);  // a final fixed block holding nothing
    s += std::string(isize / 1032, '\0');
    Put32(s, 0);
    Put32(s, isize);
    return s;
}

TEST_F(ListerTest, GzHeaderFieldsAreSteppedOverAndSizeIsTheTrailersModulo4GiB) {
    const Listing got = ListGzBytes(Bytes(FullHeaderGz(0xFFFFFFFF)), "P.GZ");
    EXPECT_EQ(got.result, ListResult::Complete);
    EXPECT_EQ(got.members, (std::vector<Listed>{{"PROGRAM.DAT", 0xFFFFFFFF, Date(1995, 12, 1), 0x20}}));
}

TEST_F(ListerTest, GzDamagedHeadersListNothing) {
    const std::string good = FullHeaderGz(100);
    const std::string cases[] = {
        FullHeaderGz(100, true),          // FHCRC does not match
        good.substr(0, 25),               // cut in the name
        good.substr(0, good.size() - 9),  // shorter than its trailer
    };
    for (const std::string& bytes : cases) {
        const Listing got = ListGzBytes(Bytes(bytes), "P.GZ");
        EXPECT_EQ(got.result, ListResult::Damaged);
        EXPECT_TRUE(got.members.empty());
    }
}

// Counts the bytes read.
class CountingSource final : public arch::ByteSource {
public:
    explicit CountingSource(const std::vector<std::uint8_t>& bytes) : inner_(bytes) {}
    std::uint64_t Size() const override { return inner_.Size(); }
    bool ReadAt(std::uint64_t pos, std::span<std::uint8_t> buf, std::size_t& got) override {
        const bool ok = inner_.ReadAt(pos, buf, got);
        read += got;
        return ok;
    }
    std::uint64_t read = 0;

private:
    arch::MemorySource inner_;
};

TEST_F(ListerTest, GzListsWithoutReadingItsData) {
    // 2 MiB that do not compress, in gzip form.
    std::vector<std::uint8_t> data(2 << 20);
    std::mt19937 random(17);
    for (auto& b : data) b = static_cast<std::uint8_t>(random());
    std::vector<std::uint8_t> gz(compressBound(static_cast<uLong>(data.size())) + 64);
    z_stream zs{};
    ASSERT_EQ(deflateInit2(&zs, 6, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    zs.next_in = data.data();
    zs.avail_in = static_cast<uInt>(data.size());
    zs.next_out = gz.data();
    zs.avail_out = static_cast<uInt>(gz.size());
    ASSERT_EQ(deflate(&zs, Z_FINISH), Z_STREAM_END);
    gz.resize(zs.total_out);
    deflateEnd(&zs);

    CountingSource source(gz);
    CollectingSink sink;
    EXPECT_EQ(arch::ListGz(source, sink, "RANDOM.GZ"), ListResult::Complete);
    EXPECT_EQ(sink.members, (std::vector<Listed>{{"RANDOM", 2u << 20, 0, 0x20}}));  // no time: no date
    EXPECT_LT(source.read, 64u * 1024);
}

// A TGZ is inflated as it is listed: a stop request is asked after each MiB, and the
// first that says stop ends the stream there (16 MiB of zeros, a bomb's tar member).
TEST_F(ListerTest, AGzipStreamEndsAtTheFirstStopRequest) {
    const std::vector<std::uint8_t> zeros(16 << 20);
    std::vector<std::uint8_t> gz(compressBound(static_cast<uLong>(zeros.size())) + 64);
    z_stream zs{};
    ASSERT_EQ(deflateInit2(&zs, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    zs.next_in = const_cast<Bytef*>(zeros.data());
    zs.avail_in = static_cast<uInt>(zeros.size());
    zs.next_out = gz.data();
    zs.avail_out = static_cast<uInt>(gz.size());
    ASSERT_EQ(deflate(&zs, Z_FINISH), Z_STREAM_END);
    gz.resize(zs.total_out);
    deflateEnd(&zs);

    arch::MemorySource packed(gz);
    int asks = 0;
    arch::GunzipSource stream(packed, [&asks] { return ++asks > 0; });
    std::vector<std::uint8_t> last(1);
    std::size_t got = 1;
    ASSERT_TRUE(stream.ReadAt(zeros.size() - 1, last, got));
    EXPECT_EQ(got, 0u) << "the stream ended before its last byte";
    EXPECT_TRUE(stream.Damaged());
    EXPECT_EQ(asks, 1);
}

}  // namespace
