/*
 * Shows centred messages on row 23 with an instruction below, and turns I/O result numbers into
 * texts. The error and abort functions share ShowMessage and differ in the instruction they pass.
 * CheckIo looks up the text of a failed result and shows it in capitals. Each of them blocks until
 * a key is waiting.
 */
#include "ui/messages.h"

#include <string>

#include "platform/dos_api/dos.h"
#include "platform/terminal/keyboard.h"
#include "ui/toolkit.h"

namespace {

constexpr std::string_view kCorrectPrompt = " Correct and press any key to continue ...";
constexpr std::string_view kAbortPrompt = " Previous operation was aborted ";

struct IoText {
    int code;
    std::string_view text;
};

// Searched from the top by IoErrorText; a code without an entry gets the fallback text.
constexpr IoText kIoTexts[] = {
    {2, "File not found"},
    {3, "Path not found"},
    {4, "Too many open files"},
    {5, "Access denied"},
    {15, "Invalid drive"},
    {100, "Disk read error"},
    {101, "Disk write error - Disk Full ?"},
    {106, "Improper numeric format"},
    {150, "Disk is write protected"},
    {151, "Unknown unit"},
    {152, "Drive not ready"},
    {153, "Unkown command"},
    {154, "CRC error in data"},
    {155, "Bad drive request structure length"},
    {156, "Disk seek error"},
    {157, "Unknown media type"},
    {158, "Sector not found"},
    {159, "Printer out of paper"},
    {160, "Device write fault"},
    {161, "Device read fault"},
    {162, "Hardware failure"},
    {200, "Division by zero"},
};

// Blanks on both sides until the text fills 79 or 80 columns.
Str80 Centred(std::string_view msg) {
    // The text is cut to 80 characters before it is padded. Each round adds two blanks, so an odd
    // length stops at 79 and an even one at 80: 15 characters get 32 blanks on each side, 10 get
    // 35. A text of 79 or more is left as it is.
    std::string s(Str80(msg).view());
    while (s.size() < 79) s.insert(0, 1, ' ').push_back(' ');
    return Str80(s);
}

// The message on row 23, the instruction on row 24; the key that dismisses it stays
// in the buffer for the next GetKey to throw away.
void ShowMessage(const ColorSet& colors, std::string_view line23, std::string_view line24) {
    ClearMenuLines(colors);
    WriteAt(colors, 1, 23, line23);
    WriteAt(colors, 20, 24, line24);
    // Waits without reading, so a caller that does not go on to GetKey has to take the key itself.
    plat::WaitKeyAvailable();
}

}  // namespace

std::string_view IoErrorText(int code) {
    for (const IoText& t : kIoTexts)
        if (t.code == code) return t.text;
    return "Unrecognized Error";
}

Str80 CentredMessage(std::string_view msg) { return Centred(msg); }

Str80 MessageText(std::string_view msg) {
    // Cut before trimming, so leading blanks count towards the 80 characters.
    const Str80 cut(msg);
    const std::string_view text = cut.view();
    const std::size_t first = text.find_first_not_of(' ');
    // An empty or all-blank message stops here; substr would throw on npos.
    if (first == std::string_view::npos) return {};
    return Str80(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

void ShowError(const ColorSet& colors, std::string_view msg) { ShowMessage(colors, Centred(msg), kCorrectPrompt); }

void ShowAbortNotice(const ColorSet& colors, std::string_view msg) { ShowMessage(colors, Centred(msg), kAbortPrompt); }

void ShowNoMemory(const ColorSet& colors) { ShowError(colors, kNoMemoryMessage); }

void AbortNoMemory(const ColorSet& colors) { ShowAbortNotice(colors, kNoMemoryMessage); }

bool CheckIo(const ColorSet& colors, plat::dos::Result result) {
    if (!Failed(result)) return false;
    ShowMessage(colors, UpperCase(Centred(IoErrorText(plat::dos::Number(result)))), kCorrectPrompt);
    return true;
}
