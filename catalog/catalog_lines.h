// The catalog file read as a stream of nodes, in the order of the file, without a
// tree: each entry line with its comment line, and how deep the flags put it. Both the
// tree reader (catalog/catalog_reader.h) and the subcommands that only pass over the
// file take their lines from here, so that both apply one rule to every line.
//
// A line ends at LF (CR LF or LF alone; a CR with more text behind it ends one too).
// A line that the end of the file or a ^Z cuts off before its line end, and an entry
// line that ends before its three flags, are cut short: a cut entry line gives no
// node, a cut comment line is dropped (its node is kept), and reading stops there.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "catalog/catalog_stream.h"
#include "catalog/plain_lines.h"
#include "catalog/text_cursor.h"
#include "platform/base/pstring.h"

class CatalogLine {
public:
    std::size_t depth = 0;  // 0: a child of the root (a volume), 1: below it, ...
    Str12 name;
    bool hasComment = false;   // the comment line was read whole
    std::string_view comment;  // up to 80 characters; lasts until the next line is read

    // The numbers and flags. A line of the writer's layout keeps its numbers as digits
    // until they are first asked for here (a search by name never asks); its form was
    // checked whole when it was read, so that they cannot fail.
    const EntryFields& Fields() const {
        if (digitsHeld_) {
            TakeNumbers(digits_, fields_);
            digitsHeld_ = false;
        }
        return fields_;
    }
    // Whether nodes below this one follow (the flag alone, no number taken).
    bool HasChild() const { return fields_.hasChild; }
    // The entry line as read, without its line end, when it had the writer's layout and
    // is still buffered (empty otherwise); lasts until the next line is read.
    std::string_view readEntry;

private:
    friend class CatalogLineReader;
    mutable EntryFields fields_;
    mutable bool digitsHeld_ = false;
    EntryDigits digits_;
};

class CatalogLineReader {
public:
    explicit CatalogLineReader(CatalogByteSource& in);

    // The next node of the file; false at the end of the tree, at the first error and
    // at a line cut short.
    bool Next(CatalogLine& line);

    // After Next gave false: the DOS error that stopped the read (106: a bad number).
    plat::dos::Result Code() const { return text_.Code(); }
    bool CutShort() const { return cutShort_; }
    // The tree the flags describe ended before the text did.
    bool Complete() const { return complete_; }
    // Passes what is left behind the tree; true when it is only blanks and line ends.
    bool RestIsBlank() { return text_.RestIsBlank(); }
    std::int64_t Line() const { return text_.Line(); }
    std::int64_t Nodes() const { return nodes_; }

private:
    bool ReadEntry(CatalogLine& line);
    bool ReadComment(CatalogLine& line);

    TextCursor text_;
    std::vector<std::uint8_t> more_;  // per level: the next flag of the node read last there
    bool complete_ = true;
    bool cutShort_ = false;
    std::int64_t nodes_ = 0;
};
