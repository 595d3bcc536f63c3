// What the catalog file cannot hold for a node, kept beside the node arena: a long
// name, a long path, the whole DOS path of a directory whose path text was cut, and
// whatever fields a later version of the companion file adds (catalog/companion_file.h).
// The texts live outside the DOS heap budget, in blocks of their own; a node without
// any costs nothing, and a catalog without any allocates nothing.
//
// A node's fields go with the node: FreeNode drops them, so a reused node never
// inherits another's. Only the tree's operations and the companion file's reader and
// the readers of volumes set them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct CatalogNode;

namespace long_names {

// The fields every version knows; any other is kept by its name as it was read.
inline constexpr std::string_view kName = "name";  // entry: its long name (last path component)
inline constexpr std::string_view kPath = "path";  // its long path from the volume, joined by '\'
inline constexpr std::string_view kDos = "dos";    // directory or archive node: its whole DOS path

// Some node has a field (nothing to look up otherwise).
bool Any();
// A field of the node; empty when it has none.
std::string_view Get(const CatalogNode* node, std::string_view key);
// Get(node, kName), found by the field's code alone (the View's Find asks it of every
// entry).
std::string_view Name(const CatalogNode* node);
// Sets (or with an empty value removes) one field of the node.
void Set(const CatalogNode* node, std::string_view key, std::string_view value);
// Every field of the node: key, value and the next offset, from offset 0 on; false at
// the end. The record may move when any node's fields change.
bool Field(const CatalogNode* node, std::size_t& offset, std::string_view& key, std::string_view& value);
bool Has(const CatalogNode* node);
// Drops every field of the node (a freed node, an erased entry).
void Drop(const CatalogNode* node);
// Moves from's fields to to, dropping whatever to had.
void Move(const CatalogNode* from, const CatalogNode* to);

// Bytes held: the texts and the per-node tables (for the memory figures).
std::int64_t BytesHeld();

}  // namespace long_names

// The node's long name, else its 12-character name; a directory node's long path, else
// its path text (the whole DOS path where the text was cut).
std::string_view LongNameOf(const CatalogNode& node);
// The whole DOS path of a directory or archive node (its path text unless it was cut).
std::string_view DosPathOf(const CatalogNode& dirNode);
// The long path of a node: its directory's long path, a backslash and its own path
// there, else its long name. A directory node's is its long path, else its DOS path.
std::string LongPathOf(const CatalogNode& node);
// The whole DOS path of an entry: its directory's whole DOS path, a backslash, its name.
std::string DosPathOfEntry(const CatalogNode& entry);
