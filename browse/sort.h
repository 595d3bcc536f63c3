// Sort order of entry lists.
#pragma once

#include "settings/colour_set.h"

#include <chrono>
#include <cstdint>
#include <optional>

#include "catalog/entry_list.h"

struct CatalogNode;

enum class SortField { Filename, Extension, Path, Date, Size };
// Descending also reverses the tie-break on the name.
enum class SortOrder { Ascending, Descending };

// The field and the order the Sort box's keys choose (F E P D S, A D); none for
// another key.
std::optional<SortField> SortFieldOfKey(char key);
std::optional<SortOrder> SortOrderOfKey(char key);

// True when x must come after y.
bool EntryGreater(const CatalogNode* x, const CatalogNode* y, SortField field, SortOrder order);

// How far a sort is, told every few thousand steps of its work.
class SortProgress {
public:
    virtual ~SortProgress() = default;
    virtual void Sorted(std::int64_t done, std::int64_t total) {
        (void)done;
        (void)total;
    }
};

// The screen's: serves a stop request (a signal) at every step and, once the sort has
// run for half a second, shows how far it is on row 24; the field is blanked again at
// the end.
class ShownSortProgress final : public SortProgress {
public:
    explicit ShownSortProgress(const ColorSet& colors);
    ~ShownSortProgress() override;
    ShownSortProgress(const ShownSortProgress&) = delete;
    ShownSortProgress& operator=(const ShownSortProgress&) = delete;
    void Sorted(std::int64_t done, std::int64_t total) override;

private:
    const ColorSet& colors_;
    std::chrono::milliseconds start_;
    bool shown_ = false;
};

// The Sort box: asks for the field and the order and sorts list.
void SortCommand(const ColorSet& colors, EntryList& list);
// Sorts list on field in order; entries equal on every key keep their order.
void SortEntryList(EntryList& list, SortField field, SortOrder order, SortProgress& progress);
inline void SortEntryList(EntryList& list, SortField field, SortOrder order) {
    SortProgress quiet;
    SortEntryList(list, field, order, quiet);
}
