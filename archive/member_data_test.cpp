// Members decompressed to be entered: every kind gives the same image bytes as the
// stored copy, through memory or the temp file; damage, the size bound, and the
// members that offer no data (encrypted, another method).
#include "archive/member_data.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "archive/archive_kind.h"
#include "archive/entered_name.h"
#include "archive/gz_lister.h"
#include "archive/libarchive_lister.h"
#include "archive/lister.h"
#include "archive/lzh_lister.h"
#include "archive/member_output.h"
#include "archive/nest.h"
#include "archive/zip_lister.h"
#include "catalog/progress.h"
#include "platform/base/nest_limits.h"

namespace {

using arch::Unpacked;
using Bytes = std::vector<std::uint8_t>;

// A missing fixture fails the test but still returns, with no bytes. The stream-buffer iterators
// copy the bytes raw, without skipping whitespace.
Bytes NestFixture(const std::string& name) {
    std::ifstream in(DEXLO_SOURCE_DIR "/archive/fixtures/nest/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What the first member named name gave when unpacked; none when it offered no data.
struct Outcome {
    // Tells a member that was listed without data from one whose unpacking gave nothing; both
    // leave unpacked at NotUnpacked.
    bool offered = false;
    Unpacked unpacked = Unpacked::NotUnpacked;
    Bytes bytes;
};

class UnpackSink final : public arch::MemberSink {
public:
    UnpackSink(std::string name, std::uint64_t limit, std::uint64_t memory, Progress& progress)
        : name_(std::move(name)), limit_(limit), memory_(memory), progress_(progress) {}
    bool Add(const arch::Member& m) override {
        if (m.name != name_ || outcome) return true;
        outcome.emplace();
        if (m.data == nullptr) return true;
        outcome->offered = true;
        plat::MemberBuffer buffer(memory_);
        arch::MemberOutput out(buffer, limit_, progress_);
        outcome->unpacked = m.data->Unpack(out);
        outcome->bytes.resize(static_cast<std::size_t>(buffer.Size()));
        EXPECT_EQ(buffer.ReadAt(0, outcome->bytes.data(), outcome->bytes.size()), plat::dos::Result::Ok);
        return true;
    }
    std::optional<Outcome> outcome;

private:
    std::string name_;
    std::uint64_t limit_, memory_;
    Progress& progress_;
};

// The caller chooses the lister; nothing is detected from the fixture's content.
enum class Kind { Zip, Lzh, Gz, Libarchive };

// The member of bytes (an archive of kind, named fixture) unpacked, reporting to progress.
Outcome UnpackBytes(Kind kind, const Bytes& bytes, const std::string& fixture, const std::string& member,
                    std::uint64_t limit, std::uint64_t memory, Progress& progress) {
    arch::MemorySource source(bytes);
    UnpackSink sink(member, limit, memory, progress);
    switch (kind) {
        case Kind::Zip: arch::ListZip(source, sink); break;
        case Kind::Lzh: arch::ListLzh(source, sink); break;
        case Kind::Gz: arch::ListGz(source, sink, fixture); break;
        case Kind::Libarchive: arch::ListWithLibarchive(source, sink); break;
    }
    EXPECT_TRUE(sink.outcome) << fixture << " lists no " << member;
    return sink.outcome.value_or(Outcome{});
}

Outcome Unpack(Kind kind, const std::string& fixture, const std::string& member, std::uint64_t limit = 1 << 20,
               std::uint64_t memory = plat::kNestMemoryBytes) {
    Progress quiet;
    return UnpackBytes(kind, NestFixture(fixture), fixture, member, limit, memory, quiet);
}

// The image as stored (method 0) inside INNER.ZIP, itself stored in OUTER.ZIP.
Bytes StoredImage() {
    const Outcome inner = Unpack(Kind::Zip, "disks/OUTER.ZIP", "INNER.ZIP");
    arch::MemorySource source(inner.bytes);
    Progress quiet;
    UnpackSink sink("KEEN1.IMG", 1 << 20, plat::kNestMemoryBytes, quiet);
    arch::ListZip(source, sink);
    EXPECT_TRUE(sink.outcome && sink.outcome->unpacked == Unpacked::Complete);
    return sink.outcome ? sink.outcome->bytes : Bytes{};
}

struct KindCase {
    Kind kind;
    const char* fixture;
    const char* member;
    std::uint64_t memory;
};

TEST(MemberData, EveryKindGivesTheImageAsStored) {
    const Bytes image = StoredImage();
    // Stops here if StoredImage failed and returned nothing; otherwise every case below would be
    // compared with an empty image.
    ASSERT_EQ(image.size(), 163840U);
    const KindCase cases[] = {
        {Kind::Zip, "disks/DISK1.ZIP", "KEEN1.IMG", plat::kNestMemoryBytes},
        {Kind::Zip, "disks/DISK1.ZIP", "KEEN1.IMG", 4096},  // most of it in the temp file
        {Kind::Libarchive, "disks/DISK1.7Z", "KEEN1.IMG", plat::kNestMemoryBytes},
        {Kind::Lzh, "disks/DISK1.LZH", "KEEN1.IMG", 4096},
        {Kind::Gz, "disks/KEEN1.GZ", "KEEN1.IMG", plat::kNestMemoryBytes},
    };
    for (const KindCase& c : cases) {
        const Outcome got = Unpack(c.kind, c.fixture, c.member, 1 << 20, c.memory);
        EXPECT_TRUE(got.offered) << c.fixture;
        EXPECT_EQ(got.unpacked, Unpacked::Complete) << c.fixture;
        // Comparing inside EXPECT_TRUE keeps the failure text to the fixture and the memory size,
        // without printing image bytes.
        EXPECT_TRUE(got.bytes == image) << c.fixture << " (memory " << c.memory << ")";
    }
}

// The limit is inclusive: the image has 163840 bytes, so a limit of 163839 is passed by one byte,
// while 163840 lets it complete.
TEST(MemberData, TheBoundStopsTheUnpackAtOneByteOver) {
    EXPECT_EQ(Unpack(Kind::Zip, "disks/DISK1.ZIP", "KEEN1.IMG", 163839).unpacked, Unpacked::TooLarge);
    EXPECT_EQ(Unpack(Kind::Zip, "disks/DISK1.ZIP", "KEEN1.IMG", 163840).unpacked, Unpacked::Complete);
    EXPECT_EQ(Unpack(Kind::Libarchive, "disks/DISK1.7Z", "KEEN1.IMG", 100000).unpacked, Unpacked::TooLarge);
    EXPECT_EQ(Unpack(Kind::Gz, "disks/KEEN1.GZ", "KEEN1.IMG", 100000).unpacked, Unpacked::TooLarge);
}

// A ZIP member that inflates past the size its headers state is stopped there: a bomb
// writes no more than it owns up to.
TEST(MemberData, AZipMemberStopsAtItsStatedSize) {
    const Outcome got = Unpack(Kind::Zip, "bombs/OVERSIZE.ZIP", "KEEN1.IMG");
    EXPECT_EQ(got.unpacked, Unpacked::Damaged);
    EXPECT_EQ(got.bytes.size(), 4096U);
}

// A stop request is asked after each MiB decompressed: the first that says stop ends
// the work there (a bomb's image of 512 MiB, inside an inner ZIP). Every kind's decoder
// hands its bytes to the same output, which asks.
TEST(MemberData, AStopRequestEndsTheDecompressionAtTheNextMiB) {
    class StopAtOnce final : public Progress {
    public:
        bool Stopped() override { return ++asks > 0; }
        int asks = 0;
    } stop;
    const Outcome inner = Unpack(Kind::Zip, "bombs/STOPBOMB.ZIP", "B1.ZIP");
    ASSERT_EQ(inner.unpacked, Unpacked::Complete);
    const Outcome got = UnpackBytes(Kind::Zip, inner.bytes, "B1.ZIP", "DISK.IMG", plat::CurrentNestLimits().bytes,
                                    plat::kNestMemoryBytes, stop);
    EXPECT_EQ(got.unpacked, Unpacked::Stopped);
    EXPECT_EQ(stop.asks, 1);
    EXPECT_GE(got.bytes.size(), arch::kStopCheckBytes);
    EXPECT_LT(got.bytes.size(), arch::kStopCheckBytes + (64 << 10)) << "no more than one step after it";
}

// Decompresses the members of an archive of kind of, testing their first 64 KiB as
// EnterMember does; what each gave, counted in the temp file, which takes every byte.
class HeadSink final : public arch::MemberSink {
public:
    explicit HeadSink(const arch::ArchiveKind& of) : of_(of) {}
    bool Add(const arch::Member& m) override {
        plat::MemberBuffer toTempFile(0);
        Progress quiet;
        const std::string name(m.name);
        const std::optional<arch::EnteredAs> as = arch::EnteredAsOf(name);
        const std::uint64_t bound = plat::CurrentNestLimits().bytes;
        arch::MemberOutput out(toTempFile, bound, quiet, [&](plat::MemberBuffer& head) {
            return arch::HeadMayBe(*as, head, {m.size, of_.sizeWraps}, bound, name);
        });
        const Unpacked unpacked = m.data->Unpack(out);
        got[name] = {unpacked, toTempFile.Size()};
        stated[name] = m.size;
        return true;
    }
    std::map<std::string, std::pair<Unpacked, std::uint64_t>> got;
    std::map<std::string, std::uint64_t> stated;

private:
    const arch::ArchiveKind& of_;
};
using Got = std::pair<Unpacked, std::uint64_t>;

// An image's first 64 KiB must show a medium before the rest is decompressed (a GZ's
// its header): 16 MiB of zeros stop there, while a disk whose partition starts at 1 MiB
// (its MBR at 0), that disk as a fixed VHD, and a diskette that only its VHD name and
// footer show are decompressed whole.
TEST(MemberData, AnImageIsDecompressedPastItsHeadOnlyWhenTheHeadMayHoldAMedium) {
    HeadSink sink(*arch::ArchiveKindOfExtension(".ZIP"));
    const Bytes bytes = NestFixture("heads/HEADS.ZIP");
    arch::MemorySource source(bytes);
    arch::ListZip(source, sink);
    EXPECT_EQ(sink.got["ZEROS.IMG"], Got(Unpacked::Unrecognised, plat::kMemberHeadBytes));
    EXPECT_EQ(sink.got["ZEROS.GZ"], Got(Unpacked::Unrecognised, plat::kMemberHeadBytes)) << "no gzip header";
    EXPECT_EQ(sink.got["ALIGNED.IMG"], Got(Unpacked::Complete, 3u << 20));
    EXPECT_EQ(sink.got["ALIGNED.VHD"], Got(Unpacked::Complete, (3u << 20) + 512));
    EXPECT_EQ(sink.got["DOS1.VHD"], Got(Unpacked::Complete, 160u * 1024 + 512));
}

// A GZ states its member's size mod 2^32: a disk of 4 GiB + 1 MiB says 1 MiB, and its
// partition, which ends past that, must still let it in. WRAPPED.GZ is the 3 MiB disk
// above stating 1 MiB (its length check then fails: damaged, but decompressed whole).
TEST(MemberData, AGzImageWhosePartitionLiesPastItsWrappedSizeIsDecompressedWhole) {
    HeadSink sink(*arch::ArchiveKindOfExtension(".GZ"));
    const Bytes bytes = NestFixture("heads/WRAPPED.GZ");
    arch::MemorySource source(bytes);
    arch::ListGz(source, sink, "WRAPPED.GZ");
    ASSERT_EQ(sink.stated["ALIGNED.IMG"], 1u << 20);
    EXPECT_EQ(sink.got["ALIGNED.IMG"], Got(Unpacked::Damaged, 3u << 20));
}

// Members of one ZIP whose data overlaps one entered before are not unpacked again: an
// overlapping-entries bomb costs one member's work.
TEST(MemberData, OverlappingZipMembersAreUnpackedOnce) {
    class EverySink final : public arch::MemberSink {
    public:
        bool Add(const arch::Member& m) override {
            plat::MemberBuffer buffer;
            Progress quiet;
            arch::MemberOutput out(buffer, 1 << 20, quiet);
            got.push_back(m.data != nullptr ? m.data->Unpack(out) : Unpacked::NotUnpacked);
            return true;
        }
        std::vector<Unpacked> got;
    } sink;
    const Bytes bytes = NestFixture("bombs/OVERLAP.ZIP");
    arch::MemorySource source(bytes);
    arch::ListZip(source, sink);
    EXPECT_EQ(sink.got, (std::vector<Unpacked>{Unpacked::Complete, Unpacked::Overlapping, Unpacked::Overlapping}));
}

TEST(MemberData, DamagedDataKeepsWhatCameBeforeIt) {
    const Outcome got = Unpack(Kind::Zip, "damaged/CUTIMG.ZIP", "KEEN1.IMG");
    EXPECT_EQ(got.unpacked, Unpacked::Damaged);
    const Bytes image = StoredImage();
    // Has to be an ASSERT: the comparison below reads 512 bytes from got.bytes and would run past
    // the end of a shorter result. Only this first part is compared, as the test does not fix
    // where the data breaks off.
    ASSERT_GE(got.bytes.size(), 512U);
    EXPECT_TRUE(std::equal(got.bytes.begin(), got.bytes.begin() + 512, image.begin())) << "the boot sector";
}

// An image in two gzip members is given whole; a bad CRC-32 in the second is damage.
// (A GZ member is named after the file without its .GZ.)
TEST(MemberData, EveryGzipMemberIsInflatedAndChecked) {
    const Bytes image = StoredImage();
    const Outcome whole = Unpack(Kind::Gz, "../damaged/KEEN2.GZ", "../damaged/KEEN2");
    EXPECT_EQ(whole.unpacked, Unpacked::Complete);
    EXPECT_TRUE(whole.bytes == image);
    const Outcome bad = Unpack(Kind::Gz, "../damaged/KEEN2BAD.GZ", "../damaged/KEEN2BAD");
    EXPECT_EQ(bad.unpacked, Unpacked::Damaged);
    EXPECT_EQ(bad.bytes.size(), image.size()) << "what inflated is kept";
}

// Data damaged before its first byte is damage, not a method Dexlo does not decode
// (archive/fixtures/damaged/MAKE_DAMAGED.sh).
TEST(MemberData, DataThatGivesNothingIsDamaged) {
    const KindCase cases[] = {
        {Kind::Lzh, "../damaged/BADHUF.LZH", "KEEN1.IMG", plat::kNestMemoryBytes},   // bad Huffman tables
        {Kind::Zip, "../damaged/LOCPAST.ZIP", "KEEN1.IMG", plat::kNestMemoryBytes},  // local header past the end
        {Kind::Gz, "../damaged/CUT100.GZ", "KEEN1.IMG", plat::kNestMemoryBytes},     // cut after 100 bytes
    };
    for (const KindCase& c : cases) {
        const Outcome got = Unpack(c.kind, c.fixture, c.member);
        EXPECT_TRUE(got.offered) << c.fixture;
        EXPECT_EQ(got.unpacked, Unpacked::Damaged) << c.fixture;
    }
}

// Both members must still be listed, which Unpack checks itself; only their data is absent.
TEST(MemberData, EncryptedAndOtherMethodsOfferNoData) {
    EXPECT_FALSE(Unpack(Kind::Zip, "plain/ENC.ZIP", "KEEN1.IMG").offered);
    EXPECT_FALSE(Unpack(Kind::Zip, "plain/BZIP2.ZIP", "KEEN1.IMG").offered);
}

}  // namespace
