/*
 * Checks two verdicts on the bytes of a PDF: whether the end of the file is cut off, and whether
 * the document is signed. The first test feeds file_end_truncated a table of hand-made tails and
 * needs no library. The others call check_signature_and_tail, which returns both verdicts
 * together, signed first and truncated second. The last test runs in a child process to show that
 * the tail is still judged when the library cannot load.
 */
#include "pdfium/signature_tail.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "pdfium/documenti_prova.hpp"
#include "support/pdf_fixture.hpp"

namespace velocarta::pdf {
namespace {

namespace fs = std::filesystem;

// The span borrows the caller's bytes, so the string must outlive it. The length comes from the
// view, so NUL bytes inside are kept.
std::span<const std::uint8_t> byte_di(std::string_view testo) {
    return {reinterpret_cast<const std::uint8_t*>(testo.data()), testo.size()};
}

// A file whose startxref offset points at `bersaglio`, which follows a 6-byte header.
std::string con_offset(std::string_view bersaglio, std::string_view fine = "\n%%EOF\n",
                       std::string offset = "6") {
    return "%PDF-\n" + std::string(bersaglio) + "\nstartxref\n" + offset + std::string(fine);
}

TEST(FileEndTest, TailCases) {
    struct Caso {
        std::string file;
        bool troncato;
        const char* perche;
    };
    const std::string intatto = fixture::pdf_semplice({fixture::PaginaFixture{}});
    const std::string intatto_crlf = con_offset("xref\r\n0 1", "\r\n%%EOF\r\n");
    // A file is whole when its last %%EOF has nothing but blanks or NUL bytes after it and the
    // startxref offset leads to xref or to an object header such as "12 0 obj". The NUL case
    // passes its length, 9, because a plain literal would end at the first NUL. Offsets are judged
    // by value and not by digit count: twenty digits that amount to 6 are accepted, while 2^64,
    // which would wrap to 0 in 64 bits, is refused.
    const Caso casi[] = {
        {"", true, "empty"},
        {"%%EO", true, "four bytes"},
        {intatto, false, "a whole file of the fixture writer"},
        {intatto_crlf, false, "CR LF line ends"},
        {con_offset("xref", "\n%%EOF\n\n\n\r\n"), false, "blank lines after %%EOF"},
        {con_offset("xref", std::string("\n%%EOF\0\0\0", 9)), false, "NUL bytes after %%EOF"},
        {con_offset("xref", "\n%%EOF"), false, "nothing after %%EOF"},
        {con_offset("xref", "\n%%EOF\n."), true, "a period after the last %%EOF"},
        {intatto + "3 0 obj\n<< /Type /Page", true, "cut in the middle of its last revision"},
        {con_offset("   \n xref"), false, "blanks, then xref"},
        {con_offset("12 0 obj"), false, "an object header"},
        {con_offset("12 0obj"), false, "no blank before the keyword"},
        {con_offset("12\r\n0\n obj"), false, "any white space between the parts"},
        {con_offset("120 obj"), true, "no blank between the two numbers"},
        {con_offset("12 obj"), true, "only one number"},
        {con_offset("12 0 ob"), true, "a short keyword"},
        {con_offset("trailer"), true, "neither xref nor an object"},
        {con_offset("xref", "\n%%EOF\n", "22"), true, "the offset at the end of the file"},
        {con_offset("xref", "\n%%EOF\n", "9999"), true, "the offset past the end"},
        {con_offset("xref", "\n%%EOF\n", ""), true, "no digits after startxref"},
        {con_offset("xref", "\n%%EOF\n", "100000000000000000006"), true,
         "21 digits, beyond 64 bits"},
        {con_offset("xref", "\n%%EOF\n", "18446744073709551616"), true,
         "2^64, one past the largest"},
        {con_offset("xref", "\n%%EOF\n", "00000000000000000006"), false, "20 digits that fit"},
        {"%PDF-1.7\nxref\n%%EOF\n", true, "no startxref"},
        {"startxre%%EOF", true, "%%EOF before offset 9"},
        {"%PDF-1.7\nstartxref\n0\n", true, "no %%EOF"},
    };
    for (const auto& caso : casi)
        EXPECT_EQ(file_end_truncated(byte_di(caso.file)), caso.troncato) << caso.perche;
}

TEST(SignatureTest, SignedUnsignedAndProtected) {
    prova::richiedi_pdfium();
    const std::string firmato = fixture::pdf_firmato();
    // The pair reads signed, not truncated.
    EXPECT_EQ(check_signature_and_tail(byte_di(firmato)), (SignatureAndTail{true, false}));

    const std::string semplice = fixture::pdf_semplice({fixture::PaginaFixture{}});
    EXPECT_EQ(check_signature_and_tail(byte_di(semplice)), (SignatureAndTail{false, false}));

    // Cannot be loaded without its password, so it is not known to be signed.
    fixture::CartellaTemporanea cartella;
    fixture::scrivi_file(cartella / "firmato.pdf", firmato);
    // The same signed file is encrypted, so the missing password is what changes the verdict from
    // signed to not signed.
    prova::cifra_con_qpdf(cartella / "firmato.pdf", cartella / "cifrato.pdf", "utente",
                          "proprietario", prova::Cifratura::aes256);
    std::string cifrato;
    {
        std::FILE* file = std::fopen((cartella / "cifrato.pdf").c_str(), "rb");
        ASSERT_NE(file, nullptr);
        char blocco[4096];
        // The last block is usually shorter than the buffer, so just the bytes read are appended.
        // Passing the count also keeps NUL bytes, which encrypted data may hold.
        for (std::size_t letti; (letti = std::fread(blocco, 1, sizeof blocco, file)) > 0;)
            cifrato.append(blocco, letti);
        std::fclose(file);
    }
    // Only the signature is checked here; the verdict on the tail is left open.
    EXPECT_FALSE(check_signature_and_tail(byte_di(cifrato)).firmato);

    // Bytes that are no PDF give an answer and not an error: unsigned, and truncated because there
    // is no %%EOF.
    EXPECT_EQ(check_signature_and_tail(byte_di("non un PDF")), (SignatureAndTail{false, true}));
}

TEST(SignatureTest, WithoutTheLibraryNothingIsSigned) {
    // The threadsafe style runs the test binary again for the child, so a library loaded by an
    // earlier test is not inherited. The variable is set before the first call that could load it,
    // and the verdict travels back through stderr, where EXPECT_EXIT matches it. _exit ends the
    // child without running exit handlers.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A fresh child process whose library cannot load.
    EXPECT_EXIT(
        {
            ::setenv("VELOCARTA_PDFIUM_LIB", "", 1);
            const std::string firmato = fixture::pdf_firmato();
            const auto esito = check_signature_and_tail(byte_di(firmato));
            std::fprintf(stderr, "firmato=%d troncato=%d\n", esito.firmato, esito.troncato);
            ::_exit(0);
        },
        ::testing::ExitedWithCode(0), "firmato=0 troncato=0");
}

}  // namespace
}  // namespace velocarta::pdf
