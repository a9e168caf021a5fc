#include "pdfium/pdfium_lock.hpp"

namespace velocarta::pdf {

std::mutex& pdfium_mutex() {
    static std::mutex mutex;
    return mutex;
}

}  // namespace velocarta::pdf
