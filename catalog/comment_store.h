// Where comment texts live: each in a slot of the smallest of five sizes that holds
// it (16, 32, 48, 64 or 81 bytes: a length byte and up to 15, 31, 47, 63 or 80
// characters), so that the real memory of a catalog follows the length of its
// comments. The heap budget still counts every comment at 81 bytes (SetComment).
#pragma once

#include <cstdint>
#include <string_view>

// Names a slot: its size class above its number.
//
//   bit  31      free for the node's own use (never set in a handle)
//   bits 30..28  size class, 1 to 5 (0: no comment)
//   bits 27..0   slot number within the class
using CommentHandle = std::uint32_t;
constexpr CommentHandle kHandleBits = 0x7FFF'FFFF;

namespace comment_store {

// Puts text (at most 80 characters) in old's slot when it fits there, else in a new
// slot, giving old's back. Returns the handle that now holds text.
CommentHandle Store(CommentHandle old, std::string_view text);
std::string_view Text(CommentHandle handle);  // empty for 0
void Free(CommentHandle handle);              // nothing for 0

}  // namespace comment_store
