// The columns of the rows that list, find, export and dupes write, in the order every
// format writes them (app/row_format.h tells how). A column is one row here; the
// RowText field it reads is filled where the rows are made (app/catalog_rows.cpp,
// app/candidate_rows.cpp).
#pragma once

#include <cmath>

#include "app/row_format.h"

namespace row_columns {

inline constexpr std::size_t kNameChars = 12;
inline constexpr std::size_t kTextChars = 80;

inline constexpr std::string_view kKindNames[] = {"volume", "directory", "archive", "entry"};

inline constexpr RowKinds kEntry = KindBit(NodeKind::Entry);
inline constexpr RowKinds kVolumeOrEntry = KindBit(NodeKind::Volume) | kEntry;
inline constexpr RowKinds kNodeOrEntry = KindBit(NodeKind::Directory) | KindBit(NodeKind::Archive) | kEntry;
// The layouts whose rows are of several kinds.
inline constexpr RowLayouts kMixedKinds = LayoutBit(RowLayout::Nodes) | LayoutBit(RowLayout::Groups);

constexpr Field TextOf(std::string_view text) { return Field{.head = text}; }

inline constexpr RowColumn kRowColumns[] = {
    {"kind", kEveryKind, FieldShape::Word,
     [](const RowText& r) { return TextOf(kKindNames[static_cast<int>(r.kind)]); }, kMixedKinds},
    {"volume", kEveryKind, FieldShape::Text, [](const RowText& r) { return TextOf(r.volume.substr(0, kNameChars)); },
     kEveryLayout, true},
    // An entry's path is directory\name; a directory or archive node's its directory.
    {"path", kNodeOrEntry, FieldShape::Text,
     [](const RowText& r) {
         Field f = TextOf(r.directory.substr(0, kLongTextBytes));
         if (r.kind == NodeKind::Entry) {
             f.tail = r.name.substr(0, kNameChars);
             f.joined = true;
         }
         return f;
     },
     kEveryLayout, true},
    {"name", kVolumeOrEntry, FieldShape::Text, [](const RowText& r) { return TextOf(r.name.substr(0, kNameChars)); }},
    {"size", kVolumeOrEntry, FieldShape::Size,
     [](const RowText& r) {
         const bool has = r.size && std::isfinite(*r.size);
         return Field{.none = !has, .number = has ? *r.size : 0};
     }},
    {"date", kVolumeOrEntry, FieldShape::Date, [](const RowText& r) { return Field{.code = r.date}; }},
    {"attributes", kVolumeOrEntry, FieldShape::Attributes, [](const RowText& r) { return Field{.code = r.attr}; }},
    {"archive", kEntry, FieldShape::Text, [](const RowText& r) { return TextOf(r.archive.substr(0, kTextChars)); }},
    {"comment", kVolumeOrEntry, FieldShape::Text,
     [](const RowText& r) { return TextOf(r.comment.substr(0, kTextChars)); }},
    // The long forms, always filled: the long name or path where the catalog's companion
    // file has one, else the DOS form.
    {"long_name", kEveryKind, FieldShape::LongText, [](const RowText& r) { return TextOf(r.longName); }, kMixedKinds},
    {"long_path", kEveryKind, FieldShape::LongText,
     [](const RowText& r) {
         if (r.longTail.empty()) return TextOf(r.longPath);
         return Field{.head = r.longPath, .tail = r.longTail, .joined = true};
     },
     kMixedKinds, true},
    // Where a volume came from: the source add read it from, as given (kept in the
    // companion file). Export's alone: dupes' rows are entries.
    {"source", KindBit(NodeKind::Volume), FieldShape::LongText, [](const RowText& r) { return TextOf(r.source); },
     LayoutBit(RowLayout::Nodes)},
};

}  // namespace row_columns
