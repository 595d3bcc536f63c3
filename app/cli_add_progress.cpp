/*
 * Turns the events of a run over several sources into text on one stream, in one of three styles.
 * The bar is redrawn at once from the running totals, while the lines of volumes read wait in
 * lines_ until Saved tells how the save ended. The bar and the messages share one terminal line
 * through drawn_, the width of the bar now on it: Draw pads over it, ClearBar blanks it and Finish
 * ends it.
 */
#include "app/cli_add_progress.h"

namespace {
// A line longer than a terminal's width would wrap, and the carriage return would
// then redraw only its last part.
constexpr std::size_t kBarWidth = 79;
constexpr std::size_t kGauge = 20;
}  // namespace

void AddProgress::Reading(std::size_t, const std::string& source) {
    if (style_ == AddProgressStyle::Bar) Draw(source);
}

void AddProgress::Counting(const std::string& source, std::int64_t entries) {
    if (style_ == AddProgressStyle::Bar) Draw(source, entries);
}

void AddProgress::Read(std::size_t index, const std::string& source, const std::string& label, std::int64_t entries) {
    ++volumes_;
    files_ += entries;
    if (style_ == AddProgressStyle::Lines)
        lines_.push_back("[" + std::to_string(index) + "/" + std::to_string(sources_) + "] " + label + " (" +
                         std::to_string(entries) + (entries == 1 ? " entry" : " entries") + ") from " + source);
    if (style_ == AddProgressStyle::Bar) Draw(source);
}

// Adds nothing to files_, and its line is written at once, so it comes before the lines held for
// Saved.
void AddProgress::Unchanged(std::size_t index, const std::string& source, const std::string& label) {
    ++volumes_;
    if (style_ == AddProgressStyle::Lines)
        err_ << "[" << index << "/" << sources_ << "] " << label << " unchanged from " << source << "\n";
    if (style_ == AddProgressStyle::Bar) Draw(source);
}

void AddProgress::Saved(bool saved) {
    for (const std::string& line : lines_) err_ << line << (saved ? "\n" : ": not saved\n");
    lines_.clear();
}

void AddProgress::Say(const std::string& message) {
    ClearBar();
    err_ << message << "\n";
}

void AddProgress::Finish() {
    // The destructor calls this too; with drawn_ at 0 a second call adds no second line end.
    if (drawn_ == 0) return;
    err_ << "\n";
    drawn_ = 0;
    err_.flush();
}

void AddProgress::Draw(const std::string& source, std::int64_t reading) {
    // The division rounds down: 1 volume of 3 gives 1 * 20 / 3 = 6 marks. volumes_ must not pass
    // sources_, or the unsigned kGauge - filled would wrap round.
    const std::size_t filled = sources_ == 0 ? kGauge : volumes_ * kGauge / sources_;
    std::string line = "[" + std::string(filled, '#') + std::string(kGauge - filled, '.') + "] " +
                       std::to_string(volumes_) + "/" + std::to_string(sources_) + " volumes, " +
                       std::to_string(files_ + reading) + " files  " + source;
    if (line.size() > kBarWidth) line.resize(kBarWidth);
    const std::size_t width = line.size();
    if (width < drawn_) line.append(drawn_ - width, ' ');  // blanks over the longer line before
    err_ << "\r" << line;
    err_.flush();
    drawn_ = width;
}

void AddProgress::ClearBar() {
    if (drawn_ == 0) return;
    err_ << "\r" << std::string(drawn_, ' ') << "\r";
    drawn_ = 0;
}
