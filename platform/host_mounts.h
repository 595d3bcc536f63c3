// What the host's mount table says about a directory: whether it lies on a pseudo
// file system (proc, sysfs, devtmpfs, cgroup and the like), and the volume label of
// the block device whose root it is.
#pragma once

#include <cstdint>
#include <string>

#include "platform/pstring.h"

namespace plat {

// True when hostDir lies on a pseudo file system.
bool OnPseudoFileSystem(const std::string& hostDir);
// The same for a directory whose device number (st_dev) the caller has at hand.
bool OnPseudoFileSystem(const std::string& hostDir, std::uint64_t device);

// The label of the file system whose root hostDir is, when that file system is on a
// block device listed under the by-label directory. Cut to 11 characters, in CP437.
bool HostVolumeLabel(const std::string& hostDir, Str11& label);

// Tests point these at files of their own ("" returns to /proc/self/mountinfo and
// /dev/disk/by-label).
void SetMountSourcesForTest(const std::string& mountinfo, const std::string& byLabelDir);

}  // namespace plat
