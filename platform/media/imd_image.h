// ImageDisk (.IMD) diskette images, decoded into the plain sector image they record.
//
// The file: "IMD v.vv: dd/mm/yyyy hh:mm:ss", a free comment, then 1Ah; after it one
// record per track, to the end of the file:
//   0 mode, 0 to 5: data rate and density (1)   1 cylinder (1)
//   2 head (1): bits 0-3 the head; 80h a cylinder map follows, 40h a head map follows
//   3 sector count n (1)   4 sector size code (1): 128 << code bytes, code 0 to 6
//   5 sector numbering map (n), then the cylinder map (n) and the head map (n) when
//     flagged, then n sector records, each a type byte and its data:
//       00h none: the sector could not be read
//       01h, 03h, 05h, 07h: the sector's bytes follow
//       02h, 04h, 06h, 08h: one byte follows, the value of every byte of the sector
//       (03h to 08h: with a deleted-data mark and/or read with a data error)
//
// A sector goes where its own ID puts it: cylinder and head from the maps when the
// track has them (else the track's own), its number counted from the lowest sector
// number most tracks have: offset ((cylinder x heads + head) x sectors a track +
// number - lowest) x sector size, where sectors a track is the count most tracks
// hold. A number outside that run (a stray ID) is left out and moves no other sector.
// A file cut short or spoilt keeps the tracks before the damage, and the image is as
// large as its boot sector says. Reading a sector the file does not hold gives 158,
// one recorded with a data error 154. The decoded image is read-only.
#pragma once

#include <memory>

#include "platform/media/fat_io.h"

namespace plat::fat {

// True when the image starts as an ImageDisk file ("IMD ").
bool IsImageDisk(ImageIo& file);

// Decodes an ImageDisk file. Ok; 157 when not one sector can be read from it, its
// sectors are of more than one size, or it describes more than a diskette could hold;
// 100.
dos::Result DecodeImageDisk(ImageIo& file, std::shared_ptr<ImageIo>& out);

}  // namespace plat::fat
