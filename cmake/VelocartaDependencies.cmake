# Every library comes from the distribution (scripts/setup installs them); the two binaries
# that Debian does not package (PDFium, ONNX Runtime) are fetched pinned into VELOCARTA_DEPS_DIR.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(fmt REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(ZLIB REQUIRED)
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
find_package(ICU REQUIRED COMPONENTS uc i18n data)
pkg_check_modules(QPDF REQUIRED IMPORTED_TARGET libqpdf)
pkg_check_modules(BROTLI REQUIRED IMPORTED_TARGET libbrotlidec libbrotlienc)
pkg_check_modules(ONIGURUMA REQUIRED IMPORTED_TARGET oniguruma)
pkg_check_modules(SENTENCEPIECE REQUIRED IMPORTED_TARGET sentencepiece)
pkg_check_modules(ZXING REQUIRED IMPORTED_TARGET zxing)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(LIBPNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(TURBOJPEG REQUIRED IMPORTED_TARGET libturbojpeg)
# libjpeg-turbo's libjpeg interface: the one of its two that caps the decoder's memory.
pkg_check_modules(LIBJPEG REQUIRED IMPORTED_TARGET libjpeg)
pkg_check_modules(LIBEXIF REQUIRED IMPORTED_TARGET libexif)
# The desktop shell (apps/desktop/src/gtk only).
pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0)
pkg_check_modules(WEBKITGTK REQUIRED IMPORTED_TARGET webkit2gtk-4.1)

if(VELOCARTA_TESTS)
  find_package(GTest REQUIRED)
endif()
if(VELOCARTA_BENCHMARKS)
  find_package(benchmark REQUIRED)
endif()

# The pinned shared libraries are loaded at run time (dlopen), never linked.
set(VELOCARTA_PDFIUM_SO "${VELOCARTA_DEPS_DIR}/libpdfium.so" CACHE FILEPATH
    "The pinned libpdfium.so copied beside the executables")
set(VELOCARTA_ONNXRUNTIME_SO "${VELOCARTA_DEPS_DIR}/libonnxruntime.so.1" CACHE FILEPATH
    "The pinned libonnxruntime.so.1 copied beside the executables")
foreach(binary IN ITEMS "${VELOCARTA_PDFIUM_SO}" "${VELOCARTA_ONNXRUNTIME_SO}")
  if(NOT EXISTS "${binary}")
    message(FATAL_ERROR "${binary} is missing: run scripts/setup first "
                        "(or point VELOCARTA_DEPS_DIR at the folder that holds it)")
  endif()
endforeach()
file(MAKE_DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
configure_file("${VELOCARTA_PDFIUM_SO}" "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/libpdfium.so" COPYONLY)
configure_file("${VELOCARTA_ONNXRUNTIME_SO}" "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/libonnxruntime.so.1"
               COPYONLY)

# Warnings and sanitizers for our own targets only.
add_library(velocarta_warnings INTERFACE)
target_compile_options(velocarta_warnings INTERFACE -Wall -Wextra -Wpedantic)
# g++ 12 reports -Wrestrict falsely for `"literal" + std::string` at -O2 and above (GCC bug
# 105651, fixed in 13), so optimised builds could not otherwise keep warnings as errors.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(velocarta_warnings INTERFACE -Wno-restrict)
endif()
if(VELOCARTA_WERROR)
  target_compile_options(velocarta_warnings INTERFACE -Werror)
endif()
if(VELOCARTA_SANITIZE)
  target_compile_options(velocarta_warnings INTERFACE -fsanitize=address,undefined
                         -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(velocarta_warnings INTERFACE -fsanitize=address,undefined)
endif()

# The PDFium build the pinned libpdfium.so was made from, as the information dialog shows it.
set(VELOCARTA_PDFIUM_BUILD "chromium/7834")
