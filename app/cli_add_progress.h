// The progress of dexlo add on stderr: one bar redrawn in place while stderr is a
// terminal (volumes, files and the source being read), one line per volume read
// otherwise (said once the catalog is saved, or that it was not), nothing when quiet.
// Messages about a source go between.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

enum class AddProgressStyle { Bar, Lines, Quiet };

class AddProgress {
public:
    AddProgress(AddProgressStyle style, std::size_t sources, std::ostream& err)
        : style_(style), sources_(sources), err_(err) {}
    ~AddProgress() { Finish(); }
    AddProgress(const AddProgress&) = delete;
    AddProgress& operator=(const AddProgress&) = delete;

    // Source number index (from 1) is about to be read.
    void Reading(std::size_t index, const std::string& source);
    // So far entries entries of it were read (the bar is redrawn with them).
    void Counting(const std::string& source, std::int64_t entries);
    // It was read as label with entries entries and placed in the catalog.
    void Read(std::size_t index, const std::string& source, const std::string& label, std::int64_t entries);
    // It was not read: its image is unchanged since its volume label was read from it.
    void Unchanged(std::size_t index, const std::string& source, const std::string& label);
    // The catalog was saved or not: the lines of the volumes read are said now.
    void Saved(bool saved);
    // A message, on a line of its own (also when quiet).
    void Say(const std::string& message);
    // The bar's line is ended; nothing more is drawn.
    void Finish();

private:
    void Draw(const std::string& source, std::int64_t reading = 0);
    void ClearBar();

    AddProgressStyle style_;
    std::size_t sources_;
    std::ostream& err_;
    std::size_t volumes_ = 0;
    std::int64_t files_ = 0;
    std::size_t drawn_ = 0;           // characters of the bar on the line now
    std::vector<std::string> lines_;  // the volumes' lines, waiting for the save
};
