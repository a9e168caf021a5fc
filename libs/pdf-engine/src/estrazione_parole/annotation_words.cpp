#include "estrazione_parole/annotation_words.hpp"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>

#include "estrazione_parole/page_chars.hpp"
#include "estrazione_parole/pdfium_strings.hpp"
#include "pdfium/handles.hpp"
#include "pdfium/library.hpp"
#include "testo/spazi.hpp"

namespace velocarta::estrazione_parole {

namespace {

namespace api = pdf::api;

// Calls `visit` with every annotation of the page in index order, closing each afterwards; the
// walk ends at the first index PDFium gives no annotation for.
template <typename Visit>
void walk_annotations(api::FPDF_PAGE page, Visit&& visit) {
    const auto& pdfium = pdf::pdfium_api();
    for (int i = 0; i < pdfium.FPDFPage_GetAnnotCount(page); ++i) {
        const pdf::Annotation annotation(pdfium.FPDFPage_GetAnnot(page, i));
        if (!annotation) return;
        visit(annotation.get());
    }
}

std::optional<testo::DocumentRect> display_rect(api::FPDF_ANNOTATION annotation,
                                                const pdf::PageGeometry& geometry) {
    api::FS_RECTF r{};
    if (pdf::pdfium_api().FPDFAnnot_GetRect(annotation, &r) == 0) return std::nullopt;
    const auto box = normalised_box(r.left, r.bottom, r.right, r.top);
    return pdf::rotate_box(geometry, box.x0, box.y0, box.x1, box.y1);
}

// The string under `key` when it is one of `types` and longer than its terminator.
std::optional<std::string> string_value(api::FPDF_ANNOTATION annotation, const char* key,
                                        std::initializer_list<int> types) {
    const auto& pdfium = pdf::pdfium_api();
    if (pdfium.FPDFAnnot_HasKey(annotation, key) == 0) return std::nullopt;
    const int type = pdfium.FPDFAnnot_GetValueType(annotation, key);
    if (std::find(types.begin(), types.end(), type) == types.end()) return std::nullopt;
    const auto value = read_byte_length_string([&](api::FPDF_WCHAR* buffer, unsigned long length) {
        return pdfium.FPDFAnnot_GetStringValue(annotation, key, buffer, length);
    });
    if (value.reported_bytes <= 2) return std::nullopt;
    return value.text;
}

// The field's /V as PDFium gives it; none when it reports no length or the text does not decode.
std::optional<std::string> field_value(api::FPDF_FORMHANDLE form, api::FPDF_ANNOTATION annotation) {
    return read_byte_length_string([&](api::FPDF_WCHAR* buffer, unsigned long length) {
               return pdf::pdfium_api().FPDFAnnot_GetFormFieldValue(form, annotation, buffer,
                                                                    length);
           })
        .text;
}

std::optional<std::string> choice_value(api::FPDF_FORMHANDLE form, api::FPDF_ANNOTATION annotation,
                                        int field_type) {
    const auto& pdfium = pdf::pdfium_api();
    const int options = pdfium.FPDFAnnot_GetOptionCount(form, annotation);
    for (int i = 0; i < options; ++i) {
        if (pdfium.FPDFAnnot_IsOptionSelected(form, annotation, i) == 0) continue;
        // Only the first selected option counts, even when its label cannot be read.
        const auto label =
            read_byte_length_string([&](api::FPDF_WCHAR* buffer, unsigned long length) {
                return pdfium.FPDFAnnot_GetOptionLabel(form, annotation, i, buffer, length);
            });
        return label.text;
    }
    // A combo box shows its /V even when no option holds it: the user typed it into an editable
    // one. Dropping it would hide a filled field from the detectors while the export paints it.
    if (field_type == FORMFIELD_COMBOBOX) return field_value(form, annotation);
    return std::nullopt;
}

std::optional<std::string> text_field_value(api::FPDF_FORMHANDLE form,
                                            api::FPDF_ANNOTATION annotation) {
    const auto& pdfium = pdf::pdfium_api();
    // A rich-text field keeps what it shows in /RV. Without a readable /RV its plain /V is what
    // viewers paint, and it must not slip past the detectors.
    if ((pdfium.FPDFAnnot_GetFormFieldFlags(form, annotation) & FIELD_FLAG_RICH_TEXT) != 0) {
        auto rich = string_value(annotation, "RV", {OBJECT_STRING, OBJECT_NAME, OBJECT_STREAM});
        if (rich) return rich;
    }
    return field_value(form, annotation);
}

std::optional<testo::ParolaPagina> form_field_word(api::FPDF_FORMHANDLE form,
                                                   api::FPDF_ANNOTATION annotation,
                                                   const pdf::PageGeometry& geometry,
                                                   std::uint32_t page_number) {
    const auto& pdfium = pdf::pdfium_api();
    const int subtype = pdfium.FPDFAnnot_GetSubtype(annotation);
    if (subtype != ANNOT_WIDGET && subtype != ANNOT_XFAWIDGET) return std::nullopt;
    std::optional<std::string> value;
    switch (const int field_type = pdfium.FPDFAnnot_GetFormFieldType(form, annotation)) {
        case FORMFIELD_COMBOBOX:
        case FORMFIELD_LISTBOX:
            value = choice_value(form, annotation, field_type);
            break;
        case FORMFIELD_TEXTFIELD:
            value = text_field_value(form, annotation);
            break;
        // Buttons, check boxes, radio buttons and signatures carry no text value; -1 is no field.
        default:
            return std::nullopt;
    }
    if (!value || testo::senza_spazi(*value).empty()) return std::nullopt;
    const auto rect = display_rect(annotation, geometry);
    if (!rect) return std::nullopt;

    testo::ParolaPagina word;
    word.testo = std::move(*value);
    word.nome_campo =
        read_byte_length_string([&](api::FPDF_WCHAR* buffer, unsigned long length) {
            return pdfium.FPDFAnnot_GetFormFieldName(form, annotation, buffer, length);
        }).text;
    word.riquadro = *rect;
    word.pagina = page_number;
    return word;
}

std::optional<testo::ParolaPagina> free_text_word(api::FPDF_ANNOTATION annotation,
                                                  const pdf::PageGeometry& geometry,
                                                  std::uint32_t page_number) {
    if (pdf::pdfium_api().FPDFAnnot_GetSubtype(annotation) != ANNOT_FREETEXT) return std::nullopt;
    auto contents = string_value(annotation, "Contents", {OBJECT_STRING});
    if (!contents || testo::senza_spazi(*contents).empty()) return std::nullopt;
    const auto rect = display_rect(annotation, geometry);
    if (!rect) return std::nullopt;
    testo::ParolaPagina word;
    word.testo = std::move(*contents);
    word.riquadro = *rect;
    word.pagina = page_number;
    return word;
}

}  // namespace

std::vector<testo::ParolaPagina> annotation_words(const pdf::PdfiumLock&,
                                                  const pdf::LoadedPage& page,
                                                  const pdf::PageGeometry& geometry,
                                                  std::uint32_t page_number) {
    std::vector<testo::ParolaPagina> words;
    // Without a form-fill environment PDFium cannot tell fields apart: no form-field words.
    if (const auto form = page.form_handle(); form != nullptr) {
        walk_annotations(page.page_handle(), [&](api::FPDF_ANNOTATION annotation) {
            if (auto word = form_field_word(form, annotation, geometry, page_number))
                words.push_back(std::move(*word));
        });
    }
    walk_annotations(page.page_handle(), [&](api::FPDF_ANNOTATION annotation) {
        if (auto word = free_text_word(annotation, geometry, page_number))
            words.push_back(std::move(*word));
    });
    return words;
}

}  // namespace velocarta::estrazione_parole
