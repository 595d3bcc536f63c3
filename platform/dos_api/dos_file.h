// DOS files: untyped (block) files and text files over the drive table.
//
// Every operation returns its result (platform/dos_api/dos_result.h). A file keeps no error
// for others to see: a caller that writes or reads a sequence stops at the first
// failure itself. A read error met while a text file fills its buffer (in Eof, say)
// is returned by the next read of that file.
//
// Names are looked up as ChDir looks up directories. Open refuses with 5 anything but
// a regular file (nothing else is ever opened) and, for writing, a file with the
// read-only attribute. Create keeps the name as given (an existing entry of the same
// name in other case is replaced instead); a name with a character DOS does not allow
// (a blank among them) gives 3. Host errors map to DOS codes: ENOENT 2, ENOTDIR 3,
// EMFILE 4, EACCES 5, EROFS 150, ENOSPC/EFBIG 101, EIO 100 (read) or 101 (write).
//
// A created file replaces an old one safely: it is written beside it under a
// temporary name and renamed over the old file only by a Close after which every
// write succeeded. A failed write, or a file destroyed without Close, leaves the old
// file untouched and removes the temporary one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/pstring.h"
#include "platform/dos_api/dos_result.h"

namespace plat {
class FileHandle;
}

namespace plat::dos {

class Dir;

enum class FileMode { Read, Write, ReadWrite };

// Creates the file a DOS path names, as DosFile::Create does, as a handle of its own
// (Ok or the DOS code; no result is left pending): for a writer that puts it in place
// itself by its Close.
dos::Result CreateFileHandle(std::string_view name, std::unique_ptr<FileHandle>& out);

// Untyped file with records of one byte.
class DosFile {
public:
    DosFile();
    ~DosFile();  // an open file is closed (a created one discarded unless closed)
    DosFile(const DosFile&) = delete;
    DosFile& operator=(const DosFile&) = delete;

    Result Open(std::string_view name, FileMode mode = FileMode::Read);  // Reset
    // Reset of a file named from dir (platform/dos_api/dos_dir.h).
    Result Open(const Dir& dir, std::string_view name, FileMode mode = FileMode::Read);
    Result Create(std::string_view name);  // Rewrite
    Result BlockRead(void* buf, std::uint32_t count, std::uint32_t& got);
    Result BlockWrite(const void* buf, std::uint32_t count);
    Result Seek(std::uint64_t pos);
    Result FileSize(std::uint64_t& size);
    Result Close();
    bool IsOpen() const;

private:
    std::unique_ptr<FileHandle> h_;
};

// Text file of CP437 lines: CR LF written, CR LF or LF read; ^Z ends the text.
class TextFile {
public:
    TextFile();
    ~TextFile();
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    Result Open(std::string_view name);    // Reset: for reading
    Result Create(std::string_view name);  // Rewrite: for writing, safe replace
    // Create for a name Dexlo proposed itself (platform/dos/own_file.h): a link at the
    // name is replaced, never followed.
    Result CreateOwn(std::string_view name);
    Result Close();
    bool IsOpen() const;

    // --- Reading, as Read and Readln of a Pascal text file --------------------
    // A number: skips blanks, tabs, control characters and line ends, then takes
    // characters up to the next blank or control character; 106 when they do not
    // form a number (BadNumber; also at the end of the file).
    Result ReadInteger(std::int64_t& value);
    Result ReadReal(double& value);
    // One character; at a line end gives CR (13) without passing it, at the end of
    // the file gives ^Z (26).
    Result ReadChar(char& c);
    // Up to N characters, stopping before the line end.
    template <std::size_t N>
    Result ReadString(PString<N>& s) {
        char buf[N];
        std::size_t got = 0;
        Result r = ReadInto(buf, N, got);
        s.assign(std::string_view(buf, got));
        return r;
    }
    Result ReadUpTo(std::size_t max, std::string& out);
    Result ReadLn();  // skips to after the next line end
    bool Eof();       // at the end of the file (or ^Z)
    bool Eoln();      // at a line end or the end of the file
    bool SeekEof();   // skips blanks, tabs and line ends; true when nothing else is left
    // The rest of the current line, for a reader that parses a line of known layout in
    // place: false unless all of it and its line end are in the buffer, without ^Z, and
    // no read error is waiting to be returned. PassInLine then passes n of its characters (n at most its
    // length); a reader that finds another layout passes none and reads as above.
    bool PeekLine(std::string_view& line);
    void PassInLine(std::size_t n);

    // --- Writing ---------------------------------------------------------------
    // Buffered (64 KiB): a host write error may be reported by a later Write or only
    // by Close, so a writer checks the result of Close too.
    Result Write(std::string_view s);
    Result WriteLn(std::string_view s = {});  // s followed by CR LF

private:
    // ReadString without a string in between: up to max characters into buf.
    Result ReadInto(char* buf, std::size_t max, std::size_t& got);

    struct Impl;
    std::unique_ptr<Impl> p_;
};

}  // namespace plat::dos
