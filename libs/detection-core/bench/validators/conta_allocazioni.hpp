#pragma once
// Counts the heap allocations of the benchmark process (global operator new is replaced).
#include <cstddef>

std::size_t allocazioni_finora();
