// Any bytes as an archive whose members are decompressed to be entered: the first
// byte chooses the kind (ZIP, LZH, GZ, the libarchive kinds), and every member that
// offers its data is unpacked under a small bound. Nothing crashes, hangs or reads
// outside its input, and no unpack passes the bound.
#include <cstdlib>
#include <optional>
#include <span>
#include <string_view>

#include "archive/gz_lister.h"
#include "archive/libarchive_lister.h"
#include "archive/lister.h"
#include "archive/lzh_lister.h"
#include "archive/member_data.h"
#include "archive/member_output.h"
#include "archive/nest.h"
#include "archive/zip_lister.h"
#include "catalog/progress.h"

namespace {

constexpr std::uint64_t kBound = 1 << 20;

class UnpackingSink final : public arch::MemberSink {
public:
    bool Add(const arch::Member& m) override {
        if (m.data != nullptr) {
            plat::MemberBuffer buffer;
            Progress quiet;
            // Entered as an image or as an archive marked at its start, in turn: its first
            // bytes are probed before the rest (every third as of a size that may wrap).
            const std::string_view name = count_ % 2 == 0 ? "X.IMG" : "X.GZ";
            const bool wraps = count_ % 3 == 0;
            const std::optional<arch::EnteredAs> as = arch::EnteredAsOf(name);
            arch::MemberOutput out(buffer, kBound, quiet, [&](plat::MemberBuffer& bytes) {
                return arch::HeadMayBe(*as, bytes, {m.size, wraps}, kBound, name);
            });
            m.data->Unpack(out);
            if (buffer.Size() > kBound) std::abort();
        }
        return ++count_ < 200;
    }

private:
    int count_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    arch::MemorySource source(std::span<const std::uint8_t>(data + 1, size - 1));
    UnpackingSink sink;
    switch (data[0] % 4) {
        case 0: arch::ListZip(source, sink); break;
        case 1: arch::ListLzh(source, sink); break;
        case 2: arch::ListGz(source, sink, "X.GZ"); break;
        default: arch::ListWithLibarchive(source, sink); break;
    }
    return 0;
}
