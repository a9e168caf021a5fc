#pragma once
// How much of a document's form-field tree PDFium visits when it builds its interactive form.
// PDFium walks the tree from the /Fields array of /AcroForm down every /Kids array, a node once
// for every way it is reached, no deeper than 32 levels below /Fields: a chain of 26 levels
// whose nodes each list the next one twice is 2.5 KB of file and 67 million visits, minutes of
// PDFium's time on the page's first load. The count here walks the same tree with qpdf, one
// frame per level, and stops just past the limit it is given, so it costs at most that many
// steps whatever the tree holds.
#include <cstdint>

#ifndef POINTERHOLDER_TRANSITION
#define POINTERHOLDER_TRANSITION 4
#endif
#include <qpdf/QPDFObjectHandle.hh>

namespace velocarta::contenuti {

// The deepest level PDFium reads: /Fields holds the fields of level 0.
inline constexpr int LIVELLO_MASSIMO_CAMPI = 32;

// The dictionaries reached from `campi` (the /Fields array) through /Kids, each counted every
// time it is reached, up to LIVELLO_MASSIMO_CAMPI; counting stops at `limite` + 1.
std::uint64_t nodi_albero_campi(QPDFObjectHandle campi, std::uint64_t limite);

}  // namespace velocarta::contenuti
