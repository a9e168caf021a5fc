#pragma once
// The installation self-check (`velocarta --verifica-installazione`): without a window, a display
// or a bus, it checks that PDFium, the redacting export, Tesseract with its German, French and
// Italian data, and the person-name model are present and work together, on built-in test
// documents that take the same paths as a user's. Every line goes to standard output.

namespace velocarta::verifica {

// Runs the three phases in order, each only after the one before passed; answers the exit code:
// 0 when all three passed, 1 at the first that failed. Runs on the calling thread.
int verifica_installazione();

}  // namespace velocarta::verifica
