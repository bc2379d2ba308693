#pragma once
// Counts heap allocations made by the current thread between start() and stop(), so a test can
// check that a path never allocates. The global operator new of the test binary is replaced for
// this (allocation_counter.cpp); it only counts, and only while started.

namespace homerig::test {

void start_counting_allocations();
// Returns the number of allocations since start_counting_allocations().
int stop_counting_allocations();

}  // namespace homerig::test
