// How an image drive keeps to its file.
#pragma once

namespace plat {

// Whether an image drive looks at its file again at each call, for a medium that may be
// changed under it (a stat each time), or takes the file as it was at its first look:
// a drive mounted for one read of its medium from start to end (add's sources).
enum class ImageWatch { EachCall, FirstLook };

}  // namespace plat
