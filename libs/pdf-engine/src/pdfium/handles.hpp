#pragma once
// Owning handles for the PDFium objects that live inside one engine operation: each releases its
// object through the loaded library when it goes. They are made and dropped under the global
// PDFium lock, like every other PDFium call.
#include <memory>

#include "pdfium/library.hpp"

namespace velocarta::pdf {

struct BitmapCloser {
    void operator()(api::BitmapHandle* bitmap) const { pdfium_api().FPDFBitmap_Destroy(bitmap); }
};
struct TextPageCloser {
    void operator()(api::TextPageHandle* text_page) const {
        pdfium_api().FPDFText_ClosePage(text_page);
    }
};
struct AnnotationCloser {
    void operator()(api::AnnotationHandle* annotation) const {
        pdfium_api().FPDFPage_CloseAnnot(annotation);
    }
};

using Bitmap = std::unique_ptr<api::BitmapHandle, BitmapCloser>;
using TextPage = std::unique_ptr<api::TextPageHandle, TextPageCloser>;
using Annotation = std::unique_ptr<api::AnnotationHandle, AnnotationCloser>;

}  // namespace velocarta::pdf
