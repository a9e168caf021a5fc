#pragma once
// The last step of both rule passes of a page. The text layer often reports one word as several
// pieces whose boxes touch (a name cut after a few letters, a house number split from its
// suffix); a name or address finding that ends on the first piece would leave the rest of the
// word readable after redaction. So the last box of each such finding is widened over up to
// three following pieces that continue it on its line without a gap. Only the geometry changes.
#include <span>
#include <vector>

#include "testo/entita.hpp"
#include "testo/parola_pagina.hpp"

namespace velocarta::passaggi {

// Each person-name and address entity present on entry whose last box ends on a page word that
// touching pieces continue gets that box widened (and, rebuilt, a new id in its place).
void estendi_riquadro_finale(std::span<const testo::ParolaPagina> parole,
                             std::vector<testo::Entita>& entita);

}  // namespace velocarta::passaggi
