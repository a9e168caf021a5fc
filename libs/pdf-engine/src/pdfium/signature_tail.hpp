#pragma once
// Two facts about a PDF file as it lies on disk, read from its bytes: whether it carries a digital
// signature, and whether it ends the way a complete PDF ends (a file that does not is taken as
// cut short).
#include <cstdint>
#include <span>

namespace velocarta::pdf {

struct SignatureAndTail {
    bool firmato = false;   // PDFium reports at least one signature
    bool troncato = false;  // the end of the file fails the tail test
    friend bool operator==(const SignatureAndTail&, const SignatureAndTail&) = default;
};

// Never fails: an unavailable library or a file PDFium cannot load without a password is not
// signed; a malformed end is truncated. Takes the global PDFium lock for the PDFium part; the
// caller must not hold it.
SignatureAndTail check_signature_and_tail(std::span<const std::uint8_t> file);

// The tail test alone: true unless the file ends in "%%EOF" (white space after it allowed),
// preceded by "startxref" and an offset below the file length that points at "xref" or at an
// indirect object header ("12 0 obj"). Looks only at the end of the file and at that offset.
bool file_end_truncated(std::span<const std::uint8_t> file);

}  // namespace velocarta::pdf
