#pragma once
// Which of the paths handed to the program name PDF files: the program's own command line, a
// second launch's and the file URLs the system asks it to open. A path is kept as written (not
// made absolute, its file need not exist); the opening reports a file that is not there.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace velocarta::avvio {

// An argument that does not begin with "-" and whose file name (the last component, trailing
// separators and "." components ignored; none for "..") has the extension "pdf" in any case;
// the extension follows the last dot when that dot is not the name's first character.
bool is_pdf_argument(std::string_view argomento);

// The PDF arguments in command-line order, the first argument (the program path) skipped.
std::vector<std::filesystem::path> pdf_paths_from_args(const std::vector<std::string>& argomenti);

// The local paths of the "file://" URLs that name PDF files, in their order. A host before the
// path is dropped, "%" and two hex digits give their byte; a URL whose decoded path is not
// UTF-8, or holds a zero byte (no file name can), is skipped.
std::vector<std::filesystem::path> pdf_paths_from_urls(const std::vector<std::string>& urls);

}  // namespace velocarta::avvio
