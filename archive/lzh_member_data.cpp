#include "archive/lzh_member_data.h"

#include <archive_entry.h>

#include <algorithm>

#include "archive/libarchive_member_data.h"
#include "archive/libarchive_source.h"

namespace arch {

namespace {

// The bytes [from, from + size) of another source, as a source of their own.
class WindowSource final : public ByteSource {
public:
    WindowSource(ByteSource& whole, std::uint64_t from, std::uint64_t size) : whole_(whole), from_(from), size_(size) {}
    std::uint64_t Size() const override { return size_; }
    bool ReadAt(std::uint64_t pos, std::span<std::uint8_t> buf, std::size_t& got) override {
        got = 0;
        if (pos >= size_) return true;
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(buf.size(), size_ - pos));
        return whole_.ReadAt(from_ + pos, buf.first(n), got);
    }

private:
    ByteSource& whole_;
    std::uint64_t from_, size_;
};

}  // namespace

bool LzhMemberData::MethodDecoded(std::string_view method) {
    return method == "-lh0-" || method == "-lh5-" || method == "-lh6-" || method == "-lh7-";
}

Unpacked LzhMemberData::Unpack(MemberOutput& out) {
    // From the member's header to the archive's end: libarchive reads on to the next
    // header once the data is done.
    const std::uint64_t size = source_.Size();
    if (size <= header_ || end_ <= header_) return Unpacked::NotUnpacked;
    WindowSource window(source_, header_, size - header_);
    SourceCursor cursor(window);
    ArchivePtr a = OpenLibarchiveReader(cursor, LibarchiveFormats::ListedAndLha);
    if (!a) return Unpacked::NotUnpacked;
    archive_entry* e = nullptr;
    const int r = archive_read_next_header(a.get(), &e);
    if ((r != ARCHIVE_OK && r != ARCHIVE_WARN) || archive_format(a.get()) != ARCHIVE_FORMAT_LHA)
        return Unpacked::NotUnpacked;
    // The method is one libarchive decodes: data that gives nothing is damaged (a bad
    // Huffman table, say), not of another method.
    const Unpacked unpacked = LibarchiveMemberData(a.get()).Unpack(out);
    return unpacked == Unpacked::NotUnpacked ? Unpacked::Damaged : unpacked;
}

}  // namespace arch
