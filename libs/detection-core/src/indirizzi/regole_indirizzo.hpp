/*
 * Binds the fixed part of a finding to a compile-time constant and gives the rules one call,
 * emetti, for adding it. A rule passes its constant with a half-open token range and a Dubbio;
 * emetti joins them into one record and hands it to emetti_indirizzo with the line's words, its
 * tokens and the emitted-address index. Strength belongs to the rule and doubt to the single
 * finding, so a strong rule can still emit a doubtful address.
 */
#pragma once
// The address rules as they appear in their findings: rule code, reason and strength. A rule
// anchored by position (a registry postcode with its locality, a street beside it or on the line
// above) is strong (0.6); every other is weak (0.45).
#include <cstddef>
#include <string_view>
#include <vector>

#include "indirizzi/emissione.hpp"
#include "testo/motivi.hpp"

namespace velocarta::indirizzi {

struct Regola {
    // The views own nothing. The constants below are built at compile time, so their texts last as
    // long as the program; a rule made from a temporary string would dangle.
    std::string_view codice;
    std::string_view motivo;
    bool forte = false;
};

inline constexpr Regola LOCALITA_DOPO_NPA{"ch_localita_dopo_npa",
                                          testo::testo_motivo("loc_dopo_npa"), true};
inline constexpr Regola LOCALITA_VARIANTE_NPA{"ch_localita_variante_npa",
                                              testo::testo_motivo("loc_variante"), false};
inline constexpr Regola VIA_RIGA_NPA{"ch_via_riga_npa", testo::testo_motivo("via_riga_npa"), true};
inline constexpr Regola COMPLEMENTO{"ch_complemento_indirizzo",
                                    testo::testo_motivo("complemento_indirizzo"), false};
inline constexpr Regola VIA_RIGA_LOGICA{"ch_via_riga_logica",
                                        testo::testo_motivo("via_riga_logica"), true};
// Has the reason of VIA_RIGA_LOGICA under its own code, so only the code tells the two apart.
inline constexpr Regola VIA_COLONNA{"ch_via_colonna", testo::testo_motivo("via_riga_logica"), true};
inline constexpr Regola LOCALITA_CELLA_NPA{"ch_localita_cella_npa",
                                           testo::testo_motivo("loc_registro_cella"), true};
inline constexpr Regola LOCALITA_A_CAPO_NPA{"ch_localita_a_capo_npa",
                                            testo::testo_motivo("loc_bassa_destra"), false};
inline constexpr Regola VIA_SOPRA_NPA_SENZA_CIVICO{"ch_via_sopra_npa_senza_civico",
                                                   testo::testo_motivo("via_senza_civico"), false};
inline constexpr Regola VIA_SOPRA_NPA{"ch_via_sopra_npa", testo::testo_motivo("via_sopra_npa"),
                                      true};
inline constexpr Regola LOCALITA_RIPETUTA{"ch_localita_ripetuta",
                                          testo::testo_motivo("loc_ripetuta"), false};
inline constexpr Regola LOCALITA_DOPO_DOMICILIO{"ch_localita_dopo_domicilio",
                                                testo::testo_motivo("loc_dopo_domicilio"), false};
// The reverse case: the code of LOCALITA_DOPO_DOMICILIO with another reason, so a test on the code
// catches both.
inline constexpr Regola LOCALITA_DOPO_DOMICILIO_CELLA{
    "ch_localita_dopo_domicilio", testo::testo_motivo("loc_dopo_domicilio_cella"), false};
inline constexpr Regola VIA_LESSICO{"ch_via_lessico", testo::testo_motivo("via_lessico"), false};
inline constexpr Regola VIA_CITATA{"ch_via_citata", testo::testo_motivo("via_lessico"), false};
inline constexpr Regola VIA_ANCORATA{"ch_via_ancorata", testo::testo_motivo("via_ancorata"), false};
inline constexpr Regola CASELLA_POSTALE{"ch_casella_postale",
                                        testo::testo_motivo("casella_postale"), false};

// A scoped enum, so that an index or a bare bool passed in its place does not compile.
enum class Dubbio : bool { no, si };

inline void emetti(const Regola& regola, Parole parole, Token token, std::size_t inizio,
                   std::size_t fine, Dubbio dubbio, IndirizziEmessi& emessi) {
    emetti_indirizzo(
        parole, token,
        {regola.codice, regola.motivo, inizio, fine, regola.forte, dubbio == Dubbio::si}, emessi);
}

}  // namespace velocarta::indirizzi
