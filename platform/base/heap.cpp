/*
 * Keeps the budget and the bytes taken as two counters; what is free is their difference, or 0
 * when more is taken than budgeted.
 */
#include "platform/base/heap.h"

namespace plat {
namespace {
std::int64_t budget = kDefaultHeapBudget;
std::int64_t used = 0;
}  // namespace

std::int64_t MemAvail() { return used >= budget ? 0 : budget - used; }
void HeapTake(std::int64_t bytes) { used += bytes; }
void HeapGive(std::int64_t bytes) { used -= bytes; }
void SetHeapBudget(std::int64_t bytes) { budget = bytes; }
void SetMemAvail(std::int64_t bytes) { budget = used + bytes; }
std::int64_t HeapUsed() { return used; }

}  // namespace plat
