#pragma once
// MOTIVI: every reason a finding can carry. Detectors write one base text followed by the suffix
// notes that apply; the review maps a stored text back to codes by the base text it begins with.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velocarta::testo {

struct Motivo {
    std::string_view codice;
    std::string_view testo;
};

inline constexpr std::size_t numero_motivi_base = 50;

inline constexpr std::array<Motivo, 54> MOTIVI{{
    {"email_forma",
     "forma di indirizzo di posta valida (nessun checksum: la forma e' l'unica prova)"},
    {"iban_qr", "checksum IBAN mod-97 valido, IID nel range QR-fattura (30000-31999)"},
    {"iban_ch", "checksum IBAN mod-97 valido"},
    {"iban_int", "checksum IBAN mod-97 valido e lunghezza attesa per il paese"},
    {"avs", "checksum EAN-13 valido"},
    {"avs_vecchio",
     "numero AVS/AHV del formato vecchio (11 cifre, in uso fino al 2008): riconosciuto dalla "
     "forma, senza checksum"},
    {"uid", "checksum UID a pesi 5,4,3,2,7,6,5,4 valido"},
    {"egrid", "checksum EGRID mod-97 valido"},
    {"carta", "checksum di Luhn valido e IIN di un circuito riconosciuto"},
    {"qr",
     "codice QR letto nell'immagine della pagina (anche la polizza QR-fattura): copre il codice "
     "intero"},
    {"targa_speciale",
     "formato di targa speciale svizzera (militare, professionale o diplomatica)"},
    {"targa", "sigla cantonale e numero di targa di formato valido"},
    {"telefono", "prefisso di rete svizzero riconosciuto (nessun checksum sul numero)"},
    {"npa_registro", "NPA nel registro delle localita' assegnate (swisstopo)"},
    {"npa_nominale", "NPA nel range nominale 1000-9658, non nel registro delle localita'"},
    {"azienda", "ragione sociale riconosciuta dalla forma giuridica"},
    {"data_nascita",
     "data preceduta da un innesco di nascita (Geburtsdatum, geboren am, née le, data di nascita "
     "...)"},
    {"modulo_nome",
     "campo di un modulo compilato il cui nome dichiara un nome di persona: riconosciuto da cio' "
     "che il modulo dichiara, non dal valore digitato"},
    {"modulo_recapito",
     "campo di un modulo compilato il cui nome dichiara un recapito postale: riconosciuto da cio' "
     "che il modulo dichiara, non dal valore digitato"},
    {"cerca_utente",
     "corrisponde al termine che l'utente ha cercato: confronto per parole, senza badare a "
     "maiuscole ne' alla punteggiatura ai bordi"},
    {"nome_blocco_registro",
     "riga sopra un indirizzo postale con NPA nel registro swisstopo: riconosciuto dalla posizione "
     "nel blocco, non da una lista di nomi"},
    {"nome_blocco_nominale",
     "riga sopra un indirizzo postale con NPA nel solo range nominale: riconosciuto dalla "
     "posizione nel blocco, non da una lista di nomi"},
    {"blocco_indirizzo",
     "blocco indirizzo completo: le righe fra il nome e il NPA, coperte in un rettangolo solo"},
    {"nome_titolo", "parole con l'iniziale maiuscola dopo un titolo (Herr, M., sig.ra ...)"},
    {"nome_cognome_virgola",
     "«Cognome, Nome» con il nome presente nell'elenco dei nomi di battesimo"},
    {"nome_battesimo", "2-3 parole maiuscole di cui una e' un nome di battesimo dell'elenco"},
    {"nome_autore", "cognome + iniziale in un elenco di pubblicazioni (Rossi M., Keller P.)"},
    {"nome_citazione",
     "autore citato in una nota di dottrina (vgl. Meier/Schmid, a.a.O., BSK ZGB I, Art. 28 N 5 "
     "...)"},
    {"nome_iniziale", "una iniziale puntata accanto a una parola maiuscola (M. Rossi, Keller P.)"},
    {"nome_modello",
     "nome di persona letto da un modello locale (GLiNER) sul testo del PDF, confermato "
     "dall'elenco dei nomi di battesimo o da un cognome ripetuto accanto a un nome noto"},
    {"rif_checksum",
     "numero con cifra di controllo valida (riferimento QR, RF ISO 11649 o conto postale)"},
    {"rif_etichetta",
     "numero preceduto da un'etichetta (Geschäfts-Nr., N° du cas, numero di pratica, "
     "Grundstück-Nr., particella, Konto ...)"},
    {"rif_forma",
     "forma inconfondibile di un numero di causa (Tribunale federale, tribunali di Zurigo, Ticino, "
     "Ginevra)"},
    {"loc_registro_cella",
     "localita' del registro swisstopo per l'NPA nella cella a sinistra, sulla stessa linea o "
     "sulla riga sopra"},
    {"loc_bassa_destra",
     "localita' conosciuta o variante dopo un NPA che chiude la sua riga (cella a destra o riga "
     "sotto): confidenza bassa"},
    {"via_riga_logica",
     "via nella cella a sinistra di un NPA valido con la sua localita', sulla stessa linea della "
     "tabella: solo le parole della via"},
    {"loc_ripetuta",
     "localita' gia' riconosciuta con un'ancora forte (NPA valido col registro, anche nella cella "
     "accanto) che ricompare sulla stessa pagina: confidenza bassa"},
    {"loc_dopo_domicilio_cella",
     "localita' nella cella a destra di un'etichetta di domicilio, nascita od origine: nessun NPA, "
     "quindi confidenza bassa"},
    {"loc_variante",
     "parola con iniziale maiuscola dopo un NPA di registro, anche se non e' la localita' del "
     "registro (variante, frazione, composto): confidenza bassa"},
    {"loc_dopo_npa",
     "localita' subito dopo un NPA valido: nome del registro swisstopo, coperta anche quando sta "
     "in una cella a parte"},
    {"via_riga_npa",
     "numero civico e parole subito prima di un NPA valido sulla stessa riga: riconosciuta dalla "
     "posizione, non da una lista"},
    {"via_sopra_npa",
     "riga sopra un NPA valido con parole e numero civico: riconosciuta dalla posizione, anche "
     "senza un nome sopra"},
    {"via_senza_civico",
     "riga sopra un NPA valido, sotto un nome, che sembra una localita' o una via senza numero "
     "civico: confidenza bassa"},
    {"loc_dopo_domicilio",
     "localita' dopo un'indicazione di domicilio, nascita od origine: nessun NPA, quindi "
     "confidenza bassa"},
    {"via_lessico",
     "parola stradale del lessico (de, fr, it) con il numero civico: nessun NPA sulla riga, quindi "
     "confidenza bassa"},
    {"via_ancorata",
     "parole con iniziale maiuscola e numero civico, senza parola stradale, ancorate a un NPA con "
     "la sua localita' o a un innesco forte (Baugesuch, domicilie, wohnhaft)"},
    {"casella_postale",
     "casella postale con il suo numero, dentro o accanto a un blocco indirizzo (NPA con "
     "localita')"},
    {"nome_ruolo",
     "nome di persona dopo un'etichetta di ruolo (Istante, Debitore, Gesuchsteller, Requérant "
     "...): riconosciuto dalla posizione, non da una lista di nomi"},
    {"complemento_indirizzo",
     "complemento d'indirizzo attaccato a un indirizzo con NPA (interno, scala, piano, "
     "appartamento, Wohnung, Stock, étage, c/o)"},
    // Given by the document-wide end of the analysis, not by a detector: with a code of its own
    // the review can send it, and the interface show it in the user's language.
    {"ritrovato_disegnato",
     "lo stesso dato trovato altrove nel documento, qui letto nella parte disegnata"},
    // Suffix notes, appended after a base text.
    {"invisibile", " — testo invisibile nella pagina (layer nascosto)"},
    {"azienda_irregolare", " — nome irregolare, su due righe o di una sola parola: da controllare"},
    {"jahrgang", " — «Jahrgang» puo' essere l'annata di un vino o di una rivista"},
    {"senza_etichetta", " — senza etichetta la forma da sola non basta: da controllare"},
}};

// The text of a reason or suffix code; a code not in the table is a programming error caught by
// the tests, and answers an empty text.
constexpr std::string_view testo_motivo(std::string_view codice) {
    for (const auto& motivo : MOTIVI) {
        if (motivo.codice == codice) return motivo.testo;
    }
    return {};
}

// The count note appended by the identifier pass: "{base} — scritto in {n} pezzi di testo
// separati".
std::string con_pezzi_separati(std::string_view base, std::size_t pezzi);

// The code of a stored reason: that of the longest base text it begins with (the later row on a
// tie); absent when no base text begins it.
std::optional<std::string_view> codice_motivo(std::string_view reason);

struct NoteMotivo {
    std::vector<std::string_view> suffissi;  // suffix codes, in table order
    std::optional<std::uint32_t> pezzi;      // N of " — scritto in N pezzi ..."
};
// The notes found in what follows the base text: every suffix note it holds, and the count read
// from the leading digits after the first count marker (none without digits, or past the u32
// range). A reason that no base text begins has no notes.
NoteMotivo note_motivo(std::string_view reason);

}  // namespace velocarta::testo
