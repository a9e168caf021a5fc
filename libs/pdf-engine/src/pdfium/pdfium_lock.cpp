#include "pdfium/pdfium_lock.hpp"

#include <cstdio>
#include <cstdlib>

namespace velocarta::pdf {
namespace {
thread_local bool held_here = false;
}  // namespace

std::mutex& pdfium_mutex() {
    static std::mutex mutex;
    return mutex;
}

bool pdfium_lock_held_by_this_thread() {
    return held_here;
}

PdfiumLock::PdfiumLock() {
    if (held_here) {
        // A programming error: locking again would hang this thread for ever.
        std::fputs("velocarta: blocco PDFium preso due volte dallo stesso thread\n", stderr);
        std::abort();
    }
    pdfium_mutex().lock();
    held_here = true;
}

PdfiumLock::~PdfiumLock() {
    held_here = false;
    pdfium_mutex().unlock();
}

}  // namespace velocarta::pdf
