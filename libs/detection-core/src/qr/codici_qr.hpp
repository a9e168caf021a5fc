#pragma once
// QR codes on page images. No text rule reads a QR code (the payment part of a Swiss QR bill
// carries a name, an address and an IBAN), so every code found in a page's grey images becomes a
// codice_qr entity whose box covers the whole code; its content is never kept.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "testo/entita.hpp"
#include "testo/immagine_grigia.hpp"
#include "testo/rettangolo.hpp"

namespace velocarta::qr {

struct PuntoQr {
    float x = 0.0F;  // image pixels, y downwards
    float y = 0.0F;
};

// One code as the reader reports it.
struct RisultatoQr {
    std::string testo;
    std::uint32_t formato = 0;   // the reader's format value, compared only for equality
    std::vector<PuntoQr> punti;  // the code's corners, in the reader's order
};

// Reads every QR code of one image. It may throw: detect_qr_codes catches per image.
using LettoreQr = std::vector<RisultatoQr> (*)(const testo::ImmagineGrigia& immagine);

// The QR-code reader: zxing-cpp with QR code as the only format and the try-harder option (which
// also tries the image rotated). An image without pixels, whose pixel count differs from its
// sides, or too large for the reader's int sides gives no codes.
std::vector<RisultatoQr> leggi_codici_qr(const testo::ImmagineGrigia& immagine);

// Drops a result that a later result of the same image repeats (overlapping corners, a point
// inside its corners, or the same text and format when neither has four corners).
std::vector<RisultatoQr> filtra_qr_doppi(const std::vector<RisultatoQr>& risultati);

// The bounding box of the result's corners in image pixels, grown by 3 % of its larger side plus
// one pixel; none for fewer than four points or a side below 4 pixels.
std::optional<testo::DocumentRect> qr_result_box(const RisultatoQr& risultato);

// The codice_qr entities of one page from its grey images (for example several renderings): the
// boxes in page units, a code seen in two images counted once, cut at the page edges. Never
// fails: an unusable image, or one the reader fails on, simply gives no codes.
std::vector<testo::Entita> detect_qr_codes(std::vector<testo::ImmagineGrigia> immagini,
                                           std::uint32_t page, double larghezza_pagina,
                                           double altezza_pagina,
                                           LettoreQr lettore = leggi_codici_qr);

}  // namespace velocarta::qr
