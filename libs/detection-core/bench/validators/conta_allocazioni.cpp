/*
 * Routes the program's operator new and delete to malloc and free, adding one to a shared atomic
 * counter per request; callers compare two readings of it.
 */
#include "validators/conta_allocazioni.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> allocazioni{0};

}  // namespace

std::size_t allocazioni_finora() {
    return allocazioni.load(std::memory_order_relaxed);
}

void* operator new(std::size_t dimensione) {
    allocazioni.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure here, so one byte is requested.
    if (void* p = std::malloc(dimensione == 0 ? 1 : dimensione)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
