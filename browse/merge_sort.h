// A stable merge sort of an array of pointers that reports its work as it goes, so that
// a long sort can show how far it is and serve a stop request. Equal elements keep
// their order. With a buffer as long as the array it merges runs bottom up, back and
// forth between the two (n log n); without one it merges in place by rotations
// (n log n comparisons, n log² n moves).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace merge_sort {

// Runs this long are sorted by insertion before the merging starts.
inline constexpr std::size_t kRun = 12;
// Work done between two reports (elements placed, compared or rotated).
inline constexpr std::int64_t kReportEvery = 1 << 15;

// Counts work and hands it to report(done, total) every kReportEvery units.
template <typename Report>
class Meter {
public:
    Meter(std::int64_t total, Report& report) : total_(total), report_(report) {}
    // units of the total done.
    void Work(std::int64_t units) {
        done_ += units;
        Busy(units);
    }
    // Work that counts for none of the total (the rotations of a merge in place).
    void Busy(std::int64_t units) {
        if ((pending_ += units) >= kReportEvery) {
            pending_ = 0;
            report_(std::min(done_, total_), total_);
        }
    }

private:
    std::int64_t done_ = 0, pending_ = 0, total_;
    Report& report_;
};

// The passes a sort of n elements makes over them: the runs, then one per merge level.
inline std::int64_t Passes(std::size_t n) {
    std::int64_t passes = 1;
    for (std::size_t width = kRun; width < n; width *= 2) ++passes;
    return passes;
}

template <typename T, typename Greater, typename M>
void InsertionSort(T* a, std::size_t n, Greater& greater, M& meter) {
    for (std::size_t i = 1; i < n; ++i) {
        T x = a[i];
        std::size_t j = i;
        for (; j > 0 && greater(a[j - 1], x); --j) a[j] = a[j - 1];
        a[j] = x;
    }
    meter.Work(static_cast<std::int64_t>(n));
}

// Merges the sorted runs a[0, mid) and a[mid, n) into out.
template <typename T, typename Greater, typename M>
void MergeInto(const T* a, std::size_t mid, std::size_t n, T* out, Greater& greater, M& meter) {
    std::size_t i = 0, j = mid, k = 0;
    if (mid > 0 && mid < n && greater(a[mid - 1], a[mid])) {
        while (i < mid && j < n) {
            out[k++] = greater(a[i], a[j]) ? a[j++] : a[i++];
            if ((k & 0xFFF) == 0) meter.Work(0x1000);
        }
        meter.Work(static_cast<std::int64_t>(k & 0xFFF));
    }
    meter.Work(static_cast<std::int64_t>(n - k));
    std::copy(a + i, a + mid, out + k);
    std::copy(a + j, a + n, out + k + (mid - i));
}

// The first position in a[0, n) whose element must come after x (or equal ones too).
template <typename T, typename Greater>
std::size_t Bound(const T* a, std::size_t n, const T& x, Greater& greater, bool afterEqual) {
    std::size_t lo = 0, hi = n;
    while (lo < hi) {
        std::size_t m = lo + (hi - lo) / 2;
        if (afterEqual ? greater(a[m], x) : !greater(x, a[m]))
            hi = m;
        else
            lo = m + 1;
    }
    return lo;
}

// Merges the sorted runs a[0, mid) and a[mid, n) in place: the larger run's middle
// element splits both, the pieces between are rotated and each side merged again.
template <typename T, typename Greater, typename M>
void MergeInPlace(T* a, std::size_t mid, std::size_t n, Greater& greater, M& meter) {
    while (mid > 0 && mid < n && greater(a[mid - 1], a[mid])) {
        std::size_t cutLeft, cutRight;
        if (mid >= n - mid) {
            cutLeft = mid / 2;
            cutRight = mid + Bound(a + mid, n - mid, a[cutLeft], greater, false);
        } else {
            cutRight = mid + (n - mid) / 2;
            cutLeft = Bound(a, mid, a[cutRight], greater, true);
        }
        std::rotate(a + cutLeft, a + mid, a + cutRight);
        meter.Busy(static_cast<std::int64_t>(cutRight - cutLeft));
        const std::size_t newMid = cutLeft + (cutRight - mid);
        // The smaller side by recursion, the larger by the loop: the depth stays log n.
        if (newMid < n - newMid) {
            MergeInPlace(a, cutLeft, newMid, greater, meter);
            a += newMid;
            mid = cutRight - newMid;
            n -= newMid;
        } else {
            MergeInPlace(a + newMid, cutRight - newMid, n - newMid, greater, meter);
            mid = cutLeft;
            n = newMid;
        }
    }
}

// Sorts a[0, n) so that no element comes before one that greater says it must come
// after, keeping equal elements in their order. buffer, when not null, holds n
// elements. report(done, total) is called every few thousand units of work.
template <typename T, typename Greater, typename Report>
void Sort(T* a, std::size_t n, T* buffer, Greater greater, Report& report) {
    const std::int64_t size = static_cast<std::int64_t>(n);
    Meter<Report> meter(size * Passes(n), report);
    for (std::size_t i = 0; i < n; i += kRun) InsertionSort(a + i, std::min(kRun, n - i), greater, meter);
    T* from = a;
    T* to = buffer;
    for (std::size_t width = kRun; width < n; width *= 2) {
        for (std::size_t i = 0; i < n; i += 2 * width) {
            const std::size_t len = std::min(2 * width, n - i), mid = std::min(width, len);
            if (buffer != nullptr) {
                MergeInto(from + i, mid, len, to + i, greater, meter);
            } else {
                MergeInPlace(a + i, mid, len, greater, meter);
                meter.Work(static_cast<std::int64_t>(len));
            }
        }
        if (buffer != nullptr) std::swap(from, to);
    }
    if (from != a) std::copy(from, from + n, a);
}

}  // namespace merge_sort
