#pragma once
// Words of the values of filled form fields and of the texts of free-text annotations: both are
// painted on the page without being in its text layer, and the detectors must see them like
// page text. Nothing here fails: an annotation that gives no value or no rectangle gives no word.
#include <cstdint>
#include <vector>

#include "pdfium/page.hpp"
#include "pdfium/pdfium_lock.hpp"
#include "testo/parola_pagina.hpp"

namespace velocarta::estrazione_parole {

// PDFium's annotation subtypes and form-field types that the words depend on.
inline constexpr int ANNOT_FREETEXT = 3;
inline constexpr int ANNOT_WIDGET = 20;
inline constexpr int ANNOT_XFAWIDGET = 27;
inline constexpr int FORMFIELD_COMBOBOX = 4;
inline constexpr int FORMFIELD_LISTBOX = 5;
inline constexpr int FORMFIELD_TEXTFIELD = 6;
// The rich-text flag of a text field: bit position 26 of the field flags as the PDF format
// counts them from 1, that is the value 1 << 25.
inline constexpr int FIELD_FLAG_RICH_TEXT = 1 << 25;
// PDFium's object types of a dictionary value.
inline constexpr int OBJECT_STRING = 3;
inline constexpr int OBJECT_NAME = 4;
inline constexpr int OBJECT_STREAM = 7;

// The form-field words in annotation order, then the free-text words in annotation order.
std::vector<testo::ParolaPagina> annotation_words(const pdf::PdfiumLock& lock,
                                                  const pdf::LoadedPage& page,
                                                  const pdf::PageGeometry& geometry,
                                                  std::uint32_t page_number);

}  // namespace velocarta::estrazione_parole
