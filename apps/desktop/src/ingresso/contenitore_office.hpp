#pragma once
// Office, OpenDocument and EPUB files are ZIP archives inside; the intake names them as the
// documents they are instead of walking them.
#include <optional>
#include <string>

#include "ingresso/archivio_zip.hpp"

namespace velocarta::ingresso {

// "Word", "Excel", "PowerPoint" or "Office" for an archive with "[Content_Types].xml" (by the
// folders its entries lie in); "OpenDocument" or "EPUB" by the first bytes of its "mimetype"
// entry; none for any other archive.
std::optional<std::string> detect_office_container(ArchivioZip& archivio);

}  // namespace velocarta::ingresso
