// What reading one volume reports to its caller: the progress and notices of the scan
// and its archives, and the volume's name once it is known.
#pragma once

#include <string_view>

#include "catalog/progress.h"

class ReadReport : public Progress {
public:
    // The volume's name as shown while it is read: its label, or "<no volume label>".
    virtual void Volume(std::string_view shown) { (void)shown; }
};
