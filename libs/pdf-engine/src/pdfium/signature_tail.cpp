#include "pdfium/signature_tail.hpp"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>

#include "pdfium/document.hpp"
#include "pdfium/library.hpp"
#include "pdfium/pdfium_lock.hpp"

namespace velocarta::pdf {
namespace {

using Bytes = std::span<const std::uint8_t>;

// The six white-space bytes of PDF.
bool pdf_white_space(std::uint8_t byte) {
    return byte == 0x00 || byte == 0x09 || byte == 0x0A || byte == 0x0C || byte == 0x0D ||
           byte == 0x20;
}

bool digit(std::uint8_t byte) {
    return byte >= '0' && byte <= '9';
}

// The start of the last occurrence of `word` that ends at or before `end`.
std::optional<std::size_t> last_before(Bytes file, std::size_t end, std::string_view word) {
    if (end < word.size()) return std::nullopt;
    for (std::size_t start = end - word.size() + 1; start-- > 0;) {
        if (std::equal(word.begin(), word.end(), file.begin() + static_cast<std::ptrdiff_t>(start)))
            return start;
    }
    return std::nullopt;
}

bool starts_with_at(Bytes file, std::size_t at, std::string_view word) {
    return at <= file.size() && file.size() - at >= word.size() &&
           std::equal(word.begin(), word.end(), file.begin() + static_cast<std::ptrdiff_t>(at));
}

std::size_t skip_white_space(Bytes file, std::size_t at) {
    while (at < file.size() && pdf_white_space(file[at])) ++at;
    return at;
}

std::size_t skip_digits(Bytes file, std::size_t at) {
    while (at < file.size() && digit(file[at])) ++at;
    return at;
}

// A decimal run read as an unsigned 64-bit number; none when empty or too large.
std::optional<std::uint64_t> read_offset(Bytes file, std::size_t at) {
    const auto* text = reinterpret_cast<const char*>(file.data());
    std::uint64_t value = 0;
    const auto read = std::from_chars(text + at, text + file.size(), value);
    if (read.ec != std::errc{}) return std::nullopt;
    return value;
}

// "n g obj", as a cross-reference stream begins; the blank before "obj" may be missing.
bool object_header_at(Bytes file, std::size_t at) {
    const std::size_t number_end = skip_digits(file, at);
    if (number_end == at) return false;
    const std::size_t generation = skip_white_space(file, number_end);
    if (generation == number_end || generation >= file.size()) return false;
    const std::size_t generation_end = skip_digits(file, generation);
    if (generation_end == generation) return false;
    return starts_with_at(file, skip_white_space(file, generation_end), "obj");
}

bool signed_by_pdfium(Bytes file) {
    if (!load_pdfium_library()) return false;
    PdfiumLock lock;
    const auto& pdfium = pdfium_api();
    // A second, independent document over the caller's bytes, without password.
    api::FPDF_DOCUMENT document = pdfium.FPDF_LoadMemDocument64(file.data(), file.size(), "");
    if (document == nullptr) {
        (void)pdfium.FPDF_GetLastError();  // a protected or broken file is simply not signed
        return false;
    }
    api::FPDF_FORMFILLINFO form_info{};
    api::FPDF_FORMHANDLE form = init_form_environment(lock, document, form_info);
    const int signatures = pdfium.FPDF_GetSignatureCount(document);
    if (form != nullptr) pdfium.FPDFDOC_ExitFormFillEnvironment(form);
    pdfium.FPDF_CloseDocument(document);
    return signatures > 0;
}

}  // namespace

bool file_end_truncated(Bytes file) {
    // Only white space may follow the last "%%EOF", so the file must end in it once that white
    // space is set aside. Looking there alone keeps a file cut short from being searched whole.
    std::size_t end = file.size();
    while (end > 0 && pdf_white_space(file[end - 1])) --end;
    if (end < 5 || !starts_with_at(file, end - 5, "%%EOF")) return true;
    const std::size_t eof = end - 5;
    const auto startxref = last_before(file, eof, "startxref");
    if (!startxref) return true;
    const auto offset = read_offset(file, skip_white_space(file, *startxref + 9));
    if (!offset || *offset >= file.size()) return true;
    const std::size_t target = skip_white_space(file, static_cast<std::size_t>(*offset));
    if (starts_with_at(file, target, "xref")) return false;
    return !object_header_at(file, target);
}

SignatureAndTail check_signature_and_tail(Bytes file) {
    SignatureAndTail result;
    result.firmato = signed_by_pdfium(file);
    // The tail test runs after the lock is released and reads only the caller's bytes.
    result.troncato = file_end_truncated(file);
    return result;
}

}  // namespace velocarta::pdf
