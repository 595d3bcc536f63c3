/*
 * Turns the events of a volume read into screen output, drawn in the colour set held by reference.
 * Volume leaves the window colours in force for later writes, so a Directory call that follows it
 * matches the box.
 */
#include "ui/reading_progress.h"

#include "platform/base/text_case.h"
#include "platform/terminal/signals.h"
#include "platform/terminal/video.h"
#include "ui/mem_indicator.h"
#include "ui/messages.h"
#include "ui/palette.h"
#include "ui/toolkit.h"

void ReadingProgress::Step() { ShowMemFree(colors_); }

bool ReadingProgress::Stopped() {
    plat::ServePendingSignal();
    return false;
}

void ReadingProgress::Directory(std::string_view path) {
    // Padding or cutting to 43 characters fills columns 24 to 66 exactly, so a short path wipes
    // out a longer one.
    plat::WriteDirect(24, 15, PadRight(path, 43).view(), plat::TextAttr());
}

void ReadingProgress::Volume(std::string_view shown) {
    WriteAttr(24, 16, shown, WindowAttr(colors_));
    // The Directory line is written in the colours in force.
    plat::TextColor(Color(colors_, WindowText));
    plat::TextBackground(Color(colors_, WindowBackground));
}

void ReadingProgress::Notice(std::string_view text) { ShowAbortNotice(colors_, text); }

void ReadingProgress::NoMemory() { ShowNoMemory(colors_); }

void ReadingProgress::NoMemoryNotice() { AbortNoMemory(colors_); }

void ReadingProgress::DiskError(plat::dos::Result result) { CheckIo(colors_, result); }
