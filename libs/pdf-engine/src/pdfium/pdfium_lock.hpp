#pragma once
// The global PDFium lock: PDFium's documents, pages and bitmaps must never be touched by two
// threads at once, so every PDFium call of the program runs under this one process-wide mutex.
//
// Lock order: always the innermost lock. Take it after the session, batch and name-model locks,
// never the other way round. It is not re-entrant: no lock-taking engine operation may be called
// while it is held; trying to take it twice on one thread stops the program with a message
// instead of hanging.
//
// Operations that expect their caller to hold it take a `const PdfiumLock&`, so holding the lock
// is checked by the compiler rather than by a comment. A C++ mutex has no poison mark; an
// exception leaving a holder simply releases it, which is what ignoring the mark amounts to.
#include <mutex>

namespace velocarta::pdf {

std::mutex& pdfium_mutex();

// True while the calling thread holds the lock (through a PdfiumLock).
bool pdfium_lock_held_by_this_thread();

class PdfiumLock {
  public:
    PdfiumLock();
    ~PdfiumLock();
    PdfiumLock(const PdfiumLock&) = delete;
    PdfiumLock& operator=(const PdfiumLock&) = delete;
};

}  // namespace velocarta::pdf
