#pragma once
// The PDFium C API as this engine uses it. PDFium ships no headers, so the types and signatures
// below are written here from its documented C interface; the table of entry points is resolved
// by name with dlsym when the library is loaded (library.hpp).
//
// Adding an entry point is one line in VELOCARTA_PDFIUM_FUNCTIONS: it is then declared in
// PdfiumApi, resolved at load time, and a library without it fails to load.
#include <cstddef>

namespace velocarta::pdf::api {

// Opaque handles: PDFium hands them out and takes them back, we never look inside.
struct DocumentHandle;
struct PageHandle;
struct TextPageHandle;
struct BitmapHandle;
struct FormHandle;
struct AnnotationHandle;
struct PageObjectHandle;

using FPDF_DOCUMENT = DocumentHandle*;
using FPDF_PAGE = PageHandle*;
using FPDF_TEXTPAGE = TextPageHandle*;
using FPDF_BITMAP = BitmapHandle*;
using FPDF_FORMHANDLE = FormHandle*;
using FPDF_ANNOTATION = AnnotationHandle*;
using FPDF_PAGEOBJECT = PageObjectHandle*;

using FPDF_BOOL = int;
using FPDF_DWORD = unsigned int;
using FPDF_WCHAR = unsigned short;  // one UTF-16LE code unit
using FPDF_BYTESTRING = const char*;

// A rectangle in single precision, fields in PDFium's order.
struct FS_RECTF {
    float left;
    float top;
    float right;
    float bottom;
};

// Custom file access: PDFium pulls blocks through m_GetBlock, which answers non-zero on success.
struct FPDF_FILEACCESS {
    unsigned long m_FileLen;
    int (*m_GetBlock)(void* param, unsigned long position, unsigned char* buffer,
                      unsigned long size);
    void* m_Param;
};

// The form-fill information record. The engine sets only the version and leaves every callback
// absent, so the callbacks are held as untyped slots: 15 callbacks and the script platform of
// version 1, then the flag and the 17 callbacks that follow it (15 for XFA, then FFI_OnFocusChange
// and FFI_DoURIActionWithKeyboardModifier). PDFium keeps a pointer to the record and reads any
// of these slots when it needs the callback, so the record must be as long as PDFium's.
struct FPDF_FORMFILLINFO {
    int version;
    void* version_1_slots[16];
    FPDF_BOOL xfa_disabled;
    void* version_2_slots[17];
};

// Values of the API that the engine relies on.
inline constexpr int FPDFBitmap_Gray = 1;
inline constexpr int FPDFBitmap_BGR = 2;
inline constexpr int FPDFBitmap_BGRx = 3;
inline constexpr int FPDFBitmap_BGRA = 4;
inline constexpr int FPDF_ANNOT = 0x01;
inline constexpr int FPDF_REVERSE_BYTE_ORDER = 0x10;

// FPDFPage_Flatten: annotations as they show on screen; the answer when it drew some.
inline constexpr int FLAT_NORMALDISPLAY = 0;
inline constexpr int FLATTEN_SUCCESS = 1;

inline constexpr unsigned long FPDF_ERR_SUCCESS = 0;
inline constexpr unsigned long FPDF_ERR_UNKNOWN = 1;
inline constexpr unsigned long FPDF_ERR_FILE = 2;
inline constexpr unsigned long FPDF_ERR_FORMAT = 3;
inline constexpr unsigned long FPDF_ERR_PASSWORD = 4;
inline constexpr unsigned long FPDF_ERR_SECURITY = 5;
inline constexpr unsigned long FPDF_ERR_PAGE = 6;

// clang-format off
// X(name, return type, parameter list). FPDFText_GetCharBox takes (left, right, bottom, top);
// FPDFText_GetTextRenderMode does not exist in the pinned build, so render modes go through the
// character's text object.
#define VELOCARTA_PDFIUM_FUNCTIONS(X)                                                              \
    /* library */                                                                                  \
    X(FPDF_InitLibrary, void, ())                                                                  \
    X(FPDF_GetLastError, unsigned long, ())                                                        \
    /* documents */                                                                                \
    X(FPDF_LoadCustomDocument, FPDF_DOCUMENT, (FPDF_FILEACCESS * file_access, FPDF_BYTESTRING password)) \
    X(FPDF_LoadMemDocument64, FPDF_DOCUMENT, (const void* data, std::size_t size, FPDF_BYTESTRING password)) \
    X(FPDF_CloseDocument, void, (FPDF_DOCUMENT document))                                          \
    X(FPDF_GetPageCount, int, (FPDF_DOCUMENT document))                                            \
    X(FPDF_GetSignatureCount, int, (FPDF_DOCUMENT document))                                       \
    /* forms */                                                                                    \
    X(FPDFDOC_InitFormFillEnvironment, FPDF_FORMHANDLE, (FPDF_DOCUMENT document, FPDF_FORMFILLINFO * info)) \
    X(FPDFDOC_ExitFormFillEnvironment, void, (FPDF_FORMHANDLE form))                               \
    X(FPDF_GetFormType, int, (FPDF_DOCUMENT document))                                             \
    X(FORM_OnAfterLoadPage, void, (FPDF_PAGE page, FPDF_FORMHANDLE form))                         \
    X(FORM_OnBeforeClosePage, void, (FPDF_PAGE page, FPDF_FORMHANDLE form))                        \
    X(FPDF_FFLDraw, void,                                                                          \
      (FPDF_FORMHANDLE form, FPDF_BITMAP bitmap, FPDF_PAGE page, int start_x, int start_y,         \
       int size_x, int size_y, int rotate, int flags))                                             \
    /* pages */                                                                                    \
    X(FPDF_LoadPage, FPDF_PAGE, (FPDF_DOCUMENT document, int page_index))                          \
    X(FPDF_ClosePage, void, (FPDF_PAGE page))                                                      \
    X(FPDF_GetPageWidthF, float, (FPDF_PAGE page))                                                 \
    X(FPDF_GetPageHeightF, float, (FPDF_PAGE page))                                                \
    X(FPDF_GetPageBoundingBox, FPDF_BOOL, (FPDF_PAGE page, FS_RECTF * rect))                      \
    X(FPDFPage_SetCropBox, void, (FPDF_PAGE page, float left, float bottom, float right, float top)) \
    X(FPDFPage_Flatten, int, (FPDF_PAGE page, int flag))                                           \
    X(FPDFPage_GetRotation, int, (FPDF_PAGE page))                                                 \
    /* rendering */                                                                                \
    X(FPDFBitmap_CreateEx, FPDF_BITMAP, (int width, int height, int format, void* first_scan, int stride)) \
    X(FPDFBitmap_FillRect, FPDF_BOOL,                                                              \
      (FPDF_BITMAP bitmap, int left, int top, int width, int height, FPDF_DWORD color))            \
    X(FPDF_RenderPageBitmap, void,                                                                 \
      (FPDF_BITMAP bitmap, FPDF_PAGE page, int start_x, int start_y, int size_x, int size_y,       \
       int rotate, int flags))                                                                     \
    X(FPDFBitmap_GetBuffer, void*, (FPDF_BITMAP bitmap))                                           \
    X(FPDFBitmap_GetWidth, int, (FPDF_BITMAP bitmap))                                              \
    X(FPDFBitmap_GetHeight, int, (FPDF_BITMAP bitmap))                                             \
    X(FPDFBitmap_GetStride, int, (FPDF_BITMAP bitmap))                                             \
    X(FPDFBitmap_GetFormat, int, (FPDF_BITMAP bitmap))                                             \
    X(FPDFBitmap_Destroy, void, (FPDF_BITMAP bitmap))                                              \
    /* text */                                                                                     \
    X(FPDFText_LoadPage, FPDF_TEXTPAGE, (FPDF_PAGE page))                                          \
    X(FPDFText_ClosePage, void, (FPDF_TEXTPAGE text_page))                                         \
    X(FPDFText_CountChars, int, (FPDF_TEXTPAGE text_page))                                         \
    X(FPDFText_CountRects, int, (FPDF_TEXTPAGE text_page, int start_index, int count))             \
    X(FPDFText_GetRect, FPDF_BOOL,                                                                 \
      (FPDF_TEXTPAGE text_page, int rect_index, double* left, double* top, double* right, double* bottom)) \
    X(FPDFText_GetBoundedText, int,                                                                \
      (FPDF_TEXTPAGE text_page, double left, double top, double right, double bottom,              \
       FPDF_WCHAR* buffer, int buffer_length))                                                     \
    X(FPDFText_GetUnicode, unsigned int, (FPDF_TEXTPAGE text_page, int index))                     \
    X(FPDFText_GetLooseCharBox, FPDF_BOOL, (FPDF_TEXTPAGE text_page, int index, FS_RECTF* rect))   \
    X(FPDFText_GetCharBox, FPDF_BOOL,                                                              \
      (FPDF_TEXTPAGE text_page, int index, double* left, double* right, double* bottom, double* top)) \
    X(FPDFText_GetCharOrigin, FPDF_BOOL, (FPDF_TEXTPAGE text_page, int index, double* x, double* y)) \
    X(FPDFText_GetCharIndexAtPos, int,                                                             \
      (FPDF_TEXTPAGE text_page, double x, double y, double x_tolerance, double y_tolerance))       \
    X(FPDFText_GetTextObject, FPDF_PAGEOBJECT, (FPDF_TEXTPAGE text_page, int index))               \
    X(FPDFTextObj_GetTextRenderMode, int, (FPDF_PAGEOBJECT text_object))                           \
    X(FPDFText_GetCharAngle, float, (FPDF_TEXTPAGE text_page, int index))                          \
    /* annotations and form fields */                                                              \
    X(FPDFPage_GetAnnotCount, int, (FPDF_PAGE page))                                               \
    X(FPDFPage_GetAnnot, FPDF_ANNOTATION, (FPDF_PAGE page, int index))                             \
    X(FPDFPage_CloseAnnot, void, (FPDF_ANNOTATION annotation))                                     \
    X(FPDFAnnot_GetSubtype, int, (FPDF_ANNOTATION annotation))                                     \
    X(FPDFAnnot_GetRect, FPDF_BOOL, (FPDF_ANNOTATION annotation, FS_RECTF * rect))                 \
    X(FPDFAnnot_GetFormFieldType, int, (FPDF_FORMHANDLE form, FPDF_ANNOTATION annotation))         \
    X(FPDFAnnot_GetFormFieldFlags, int, (FPDF_FORMHANDLE form, FPDF_ANNOTATION annotation))        \
    X(FPDFAnnot_GetFormFieldValue, unsigned long,                                                  \
      (FPDF_FORMHANDLE form, FPDF_ANNOTATION annotation, FPDF_WCHAR * buffer, unsigned long buffer_length)) \
    X(FPDFAnnot_GetFormFieldName, unsigned long,                                                   \
      (FPDF_FORMHANDLE form, FPDF_ANNOTATION annotation, FPDF_WCHAR * buffer, unsigned long buffer_length)) \
    X(FPDFAnnot_GetOptionCount, int, (FPDF_FORMHANDLE form, FPDF_ANNOTATION annotation))           \
    X(FPDFAnnot_GetOptionLabel, unsigned long,                                                     \
      (FPDF_FORMHANDLE form, FPDF_ANNOTATION annotation, int index, FPDF_WCHAR* buffer,            \
       unsigned long buffer_length))                                                               \
    X(FPDFAnnot_IsOptionSelected, FPDF_BOOL, (FPDF_FORMHANDLE form, FPDF_ANNOTATION annotation, int index)) \
    X(FPDFAnnot_HasKey, FPDF_BOOL, (FPDF_ANNOTATION annotation, FPDF_BYTESTRING key))              \
    X(FPDFAnnot_GetValueType, int, (FPDF_ANNOTATION annotation, FPDF_BYTESTRING key))              \
    X(FPDFAnnot_GetStringValue, unsigned long,                                                     \
      (FPDF_ANNOTATION annotation, FPDF_BYTESTRING key, FPDF_WCHAR * buffer, unsigned long buffer_length))

// clang-format on

// The resolved entry points, one member per line of the list, named as PDFium names them.
struct PdfiumApi {
#define VELOCARTA_PDFIUM_MEMBER(name, result, parameters) result(*name) parameters = nullptr;
    VELOCARTA_PDFIUM_FUNCTIONS(VELOCARTA_PDFIUM_MEMBER)
#undef VELOCARTA_PDFIUM_MEMBER
};

}  // namespace velocarta::pdf::api
