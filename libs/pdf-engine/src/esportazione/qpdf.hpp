#pragma once
// qpdf's headers, included in one place with the switch that keeps the deprecated PointerHolder
// out of its interface (qpdf 11 warns otherwise, and our warnings are errors).
#ifndef POINTERHOLDER_TRANSITION
#define POINTERHOLDER_TRANSITION 4
#endif
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFObjGen.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFXRefEntry.hh>
