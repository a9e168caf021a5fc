#pragma once
// For the tests of code that links the OCR: the program's bound on Tesseract processes set for
// the life of the guard, the count of the most processes at once started afresh, and the earlier
// bound put back afterwards.
#include <cstddef>

#include "ocr/posti_tesseract.hpp"

namespace velocarta::fixture {

class LimiteTesseract {
  public:
    explicit LimiteTesseract(std::size_t limite) : precedente_(ocr::posti_tesseract().limite()) {
        ocr::posti_tesseract().imposta_limite(limite);
        ocr::posti_tesseract().azzera_massimo();
    }
    ~LimiteTesseract() { ocr::posti_tesseract().imposta_limite(precedente_); }
    LimiteTesseract(const LimiteTesseract&) = delete;
    LimiteTesseract& operator=(const LimiteTesseract&) = delete;

  private:
    std::size_t precedente_;
};

}  // namespace velocarta::fixture
