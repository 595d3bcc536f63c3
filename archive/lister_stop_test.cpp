// Every lister stops when the sink asks it to (memory ran low), with what it gave.
#include <functional>

#include "archive/arj_lister.h"
#include "archive/gz_lister.h"
#include "archive/libarchive_lister.h"
#include "archive/lister_test_support.h"
#include "archive/zoo_lister.h"

namespace {

using namespace listertest;

struct StopCase {
    const char* fixture;
    // Holds plain functions and lambdas alike, since ListGz takes a third argument that the
    // lambdas fill in.
    std::function<arch::ListResult(arch::ByteSource&, arch::MemberSink&)> lister;
};

const StopCase kStopCases[] = {
    {"BASIC.ARJ", arch::ListArj},
    {"BASIC.ZOO", arch::ListZoo},
    {"R4BASIC.RAR", arch::ListWithLibarchive},
    {"BASIC.7Z", arch::ListWithLibarchive},
    {"BEXE.GZ", [](arch::ByteSource& s, arch::MemberSink& k) { return arch::ListGz(s, k, "BEXE.GZ"); }},
    {"TARGZ.GZ", [](arch::ByteSource& s, arch::MemberSink& k) { return arch::ListGz(s, k, "TARGZ.GZ"); }},
};

class ListerStops : public ListerTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(ListerStops, AfterTheMemberTheSinkRefused) {
    const auto bytes = ReadFixture(GetParam().fixture);
    // The source only views the vector, so bytes must outlive it.
    arch::MemorySource source(bytes);
    // With a limit of 1, Add stores the first member and then returns false (1 < 1), so the
    // refused member is still collected.
    CollectingSink sink(1);
    EXPECT_EQ(GetParam().lister(source, sink), arch::ListResult::Stopped);
    // A lister that ignored the refusal and went on would leave a second member here.
    EXPECT_EQ(sink.members.size(), 1u);
}

// GoogleTest wants unique names of letters and digits, so the extension stays in: BASIC_ARJ beside
// BASIC_ZOO.
INSTANTIATE_TEST_SUITE_P(Listers, ListerStops, ::testing::ValuesIn(kStopCases),
                         [](const auto& p) { return TestNameOf(p.param.fixture); });

// A walk asked to stop inside its reads (libarchive decompresses a solid archive's
// data as it skips it) reads no further block: nothing is listed.
TEST_F(ListerTest, ALibarchiveWalkAskedToStopReadsNoFurther) {
    class Stopping final : public arch::MemberSink {
    public:
        bool Add(const arch::Member&) override { return ++members > 0; }
        bool StopAsked() override { return true; }
        int members = 0;
    };
    for (const char* fixture : {"BASIC.7Z", "R4BASIC.RAR", "BASIC.CAB", "BASIC.TAR", "BASIC.TGZ"}) {
        SCOPED_TRACE(fixture);
        const auto bytes = ReadFixture(fixture);
        arch::MemorySource source(bytes);
        Stopping sink;
        EXPECT_NE(arch::ListWithLibarchive(source, sink), arch::ListResult::Complete);
        EXPECT_EQ(sink.members, 0);
    }
}

}  // namespace
