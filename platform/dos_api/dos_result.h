// The result of a DOS call: success or the DOS code of its failure. Every code the
// platform gives is here, also those the program's message table does not name.
#pragma once

#include <cstdint>

namespace plat::dos {

enum class [[nodiscard]] Result : std::uint8_t{
    Ok = 0,           FileNotFound = 2,     PathNotFound = 3,      TooManyOpen = 4,
    AccessDenied = 5, InvalidDrive = 15,    NoMoreFiles = 18,      ReadError = 100,
    WriteError = 101, FileNotOpen = 103,    NotOpenForInput = 104, NotOpenForOutput = 105,
    BadNumber = 106,  WriteProtected = 150, NotReady = 152,        CrcError = 154,
    SeekError = 156,  UnknownMedia = 157,   SectorNotFound = 158,  WriteFault = 160,
    ReadFault = 161,  GeneralFailure = 162,
};

constexpr int Number(Result r) { return static_cast<int>(r); }
constexpr bool Failed(Result r) { return r != Result::Ok; }

}  // namespace plat::dos
