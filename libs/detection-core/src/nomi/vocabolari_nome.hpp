#pragma once
// The fixed vocabularies of the name word tests, compiled in. All entries are lower case and are
// compared with a word already lower-cased (and edge-trimmed where a test says so); membership
// is exact text equality.
#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "testo/elenchi_parole.hpp"

namespace velocarta::nomi {

// A word list kept in its given order and, beside it, sorted so that a lookup bisects instead
// of scanning: the name tests ask these lists several times for every token of a page.
template <std::size_t N>
struct Vocabolario {
    std::array<std::string_view, N> voci;
    std::array<std::string_view, N> ordinate;

    constexpr explicit Vocabolario(std::array<std::string_view, N> elenco)
        : voci(elenco), ordinate(elenco) {
        std::ranges::sort(ordinate);
    }
    constexpr bool contiene(std::string_view parola) const {
        return std::ranges::binary_search(ordinate, parola);
    }
};

using testo::in_elenco;

// The parts of an academic title written after Dr. or Prof. (Dr. iur., Prof. h.c.), lower case
// and edge-trimmed.
inline constexpr std::array<std::string_view, 5> PARTI_TITOLO_ACCADEMICO{"phil", "iur", "med",
                                                                         "oec", "h.c"};

// Labels of one part of a name, folded: a field label on their own, and a bare Nom after one of
// them names the same field.
inline constexpr std::array<std::string_view, 9> ETICHETTE_PARTE_NOME{
    "cognome", "vorname",   "familienname", "rufname",  "prenom",
    "surname", "firstname", "nachname",     "lastname",
};

// Words that are never names: articles, pronouns, conjunctions, prepositions and auxiliaries
// (de, fr, it, en) and some German heading and form words.
// clang-format off
inline constexpr std::array<std::string_view, 208> voci_parole_comuni{
    "der", "die", "das", "den", "dem", "ein", "eine", "einer", "einen", "und", "oder", "aber",
    "auch", "als", "wenn", "dass", "dann", "nicht", "kein", "keine", "sich", "wie", "was", "wer",
    "wo", "bis", "seit", "nur", "noch", "bzw", "sowie", "siehe", "im", "in", "am", "an", "auf",
    "aus", "bei", "mit", "nach", "vom", "für", "über", "unter", "durch", "gegen", "ohne", "ist",
    "sind", "war", "wird", "werden", "wurde", "wurden", "hat", "haben", "kann", "muss", "soll",
    "allgemeines", "normaler", "anspruch", "weiteres", "grundlagen", "unechte", "sachverhalt",
    "abrechenbare", "kindergeld", "fristen", "computer", "klasse", "stufe", "kategorie", "gruppe",
    "typ", "teil", "anhang", "abschnitt", "variante", "option", "sitz", "ausland", "inland",
    "arbeitsort", "wohnort", "wohnsitz", "geburtsort", "heimatort", "verkehrsmitteln", "cela",
    "cet", "cette", "ces", "ce", "ceci", "qui", "que", "quoi", "dont", "les", "un", "une", "et",
    "ou", "mais", "car", "donc", "ni", "pas", "en", "dans", "sur", "sous", "par", "pour", "avec",
    "sans", "chez", "vers", "entre", "est", "sont", "était", "ont", "au", "aux", "se", "sa", "son",
    "ses", "leur", "leurs", "nous", "vous", "ils", "elles", "il", "elle", "plus", "moins", "très",
    "comme", "quand", "lorsque", "international", "droits", "con", "contro", "entro", "allo",
    "alla", "ai", "agli", "alle", "dei", "degli", "delle", "dello", "lo", "gli", "uno", "una",
    "per", "tra", "fra", "che", "chi", "cui", "dove", "come", "quando", "non", "sono", "era",
    "hanno", "nel", "nello", "nella", "nei", "negli", "nelle", "sul", "sullo", "sulla", "sui",
    "sugli", "sulle", "dopo", "prima", "sopra", "sotto", "verso", "presso", "senza", "durante",
    "disdetta", "the", "of", "and", "for", "on", "at", "to", "with", "by", "from", "are",
};
// clang-format on
inline constexpr Vocabolario PAROLE_COMUNI{voci_parole_comuni};

// Endings of German, French and Italian abstract nouns, in the order they are tried.
// clang-format off
inline constexpr std::array<std::string_view, 16> DESINENZE_NOMI_COMUNI{
    "ungen", "ung", "heit", "keit", "schaft", "pflicht", "träge", "kosten", "kammer", "tion",
    "tions", "zione", "zioni", "ità", "ées", "ments",
};
// clang-format on

// Role, party, kinship and office nouns, then a tail of function words: never a name word.
// clang-format off
inline constexpr std::array<std::string_view, 208> voci_nomi_di_ruolo{
    "mieter", "mieterin", "mieters", "vermieter", "vermieterin", "vermieters", "untermieter",
    "nachfolgemieter", "vormieter", "mietsache", "arbeitgeber", "arbeitgeberin", "arbeitnehmer",
    "arbeitnehmerin", "erblasser", "erblasserin", "vater", "mutter", "ehefrau", "ehemann",
    "ehegatte", "ehegatten", "mitglied", "vorstand", "vorstandes", "berufungskläger",
    "berufungsbeklagte", "einzelschiedsrichter", "rechtsanwalt", "präsident", "präsidenten",
    "kläger", "klägers", "klägerin", "beklagte", "beklagten", "person", "personen",
    "zahlungsempfänger", "steuerpflichtigen", "dr", "name", "vorname", "locataire", "locataires",
    "bailleur", "bailleresse", "président", "membre", "comité", "juge", "propriétaire", "conjoint",
    "conjointe", "candidat", "candidats", "candidate", "électeur", "secrétaire", "mademoiselle",
    "monsieur", "madame", "mesdemoiselles", "mesdames", "messieurs", "couple", "nationalité",
    "enfants", "parents", "mandataire", "citoyen", "citoyens", "employeur", "recourante", "chargé",
    "trésorier", "conseiller", "requérant", "adjoint", "syndique", "contribuable", "étranger",
    "étrangère", "mineurs", "partenaire", "célibataire", "marié", "mariée", "pr", "locatore",
    "locatrice", "conduttore", "conduttrice", "datore", "lavoratore", "lavoratrice", "presidente",
    "segretario", "segretaria", "parte", "parti", "debitore", "debitrice", "creditore",
    "creditrice", "testimone", "convenuto", "convenuta", "attore", "attrice", "pagatore",
    "dipendente", "rappresentante", "persone", "proponenti", "singoli", "cliente", "privati",
    "inquilino", "coniuge", "sindaco", "avente", "diritto", "voto", "gruppo", "firma", "lavoro",
    "gemeindepräsident", "gemeindepräsidentin", "gemeindepräsidenten", "gemeinderat",
    "gemeinderätin", "gemeinderäte", "gemeinderates", "gemeindeschreiber", "gemeindeschreiberin",
    "gemeindeammann", "gemeindeversammlung", "stadtrat", "stadträtin", "stadtpräsident",
    "stadtpräsidentin", "stadtschreiber", "stadtschreiberin", "regierungsrat", "regierungsrätin",
    "kantonsrat", "kantonsrätin", "bürgermeister", "notar", "notarin", "notariat", "fahrschule",
    "erbenaufruf", "syndic", "maire", "municipalité", "conseil", "notaire", "greffier", "greffière",
    "préfet", "municipio", "consiglio", "consigliere", "consigliera", "notaio", "cancelliere",
    "cancelliera", "vicesindaco", "municipale", "santé", "die", "der", "das", "dem", "den", "ein",
    "eine", "einer", "und", "sie", "wir", "oder", "les", "un", "une", "et", "ou", "à", "sous", "au",
    "votre", "elle", "lei", "suo", "mio", "il", "lo", "gli", "una", "uno", "dei", "degli", "delle",
    "dell", "sopra", "in",
};
// clang-format on
inline constexpr Vocabolario NOMI_DI_RUOLO{voci_nomi_di_ruolo};

// Legal forms and organisation words.
// clang-format off
inline constexpr std::array<std::string_view, 55> voci_parole_organizzazione{
    "ag", "aktiengesellschaft", "sa", "gmbh", "sarl", "sàrl", "sagl", "srl", "spa", "klg",
    "kollektivgesellschaft", "kmg", "kmag", "kommanditgesellschaft", "snc", "sas", "sasu", "scrl",
    "ohg", "kg", "verein", "stiftung", "genossenschaft", "fondazione", "fondation", "associazione",
    "association", "cooperativa", "société", "societa", "società", "ltd", "limited", "llc", "inc",
    "incorporated", "corp", "corporation", "plc", "co", "holding", "group", "gruppe", "groupe",
    "gruppo", "studio", "praxis", "cabinet", "ufficio", "amt", "service", "abteilung", "reparto",
    "associati", "partner",
};
// clang-format on
inline constexpr Vocabolario PAROLE_ORGANIZZAZIONE{voci_parole_organizzazione};

// Forms of address and titles.
// clang-format off
inline constexpr std::array<std::string_view, 26> voci_titoli_cortesia{
    "herr", "herrn", "frau", "fräulein", "dr", "prof", "rechtsanwalt", "rechtsanwältin",
    "fürsprecher", "fürsprecherin", "mme", "mlle", "monsieur", "madame", "mademoiselle", "signor",
    "signora", "signorina", "sig", "sig.ra", "dott", "dott.ssa", "avv", "ing", "geom", "lic",
};
// clang-format on
inline constexpr Vocabolario TITOLI_CORTESIA{voci_titoli_cortesia};

// An array given fewer texts than its size fills the rest with empty texts: refuse that here.
template <std::size_t N>
constexpr bool senza_voci_vuote(const std::array<std::string_view, N>& voci) {
    return std::ranges::none_of(voci, [](std::string_view v) { return v.empty(); });
}
static_assert(senza_voci_vuote(voci_parole_comuni));
static_assert(senza_voci_vuote(DESINENZE_NOMI_COMUNI));
static_assert(senza_voci_vuote(voci_nomi_di_ruolo));
static_assert(senza_voci_vuote(voci_parole_organizzazione));
static_assert(senza_voci_vuote(voci_titoli_cortesia));

}  // namespace velocarta::nomi
