/*
 * Places words by moving a pen over the page: y_ is the top of the current line and fine_riga_ the
 * right edge of its last word. riga starts a line, poi and cella extend it, and all of them end in
 * aggiungi, which computes the boxes and stores the word. PaginaLetta then derives lines and
 * tokens from a finished page.
 */
#include "support/pagina_prova.hpp"

#include <utility>

#include "testo/normalizza.hpp"

namespace velocarta::prova {

namespace {

std::size_t punti_codice(std::string_view testo) {
    std::size_t n = 0;
    for (unsigned char c : testo) {
        // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so "Müller" is 7 bytes
        // but counts 6, and is 30 points wide at height 10.
        if ((c & 0xC0U) != 0x80U) ++n;
    }
    return n;
}

std::vector<Parola> parole_di(std::string_view testo) {
    std::vector<Parola> parole;
    for (auto pezzo : testo::dividi_parole(testo)) parole.emplace_back(pezzo);
    return parole;
}

}  // namespace

double larghezza_testo(std::string_view testo, double altezza) {
    return 0.5 * altezza * static_cast<double>(punti_codice(testo));
}

PaginaProva::PaginaProva(std::uint32_t pagina, double altezza, double passo)
    : pagina_(pagina), altezza_(altezza), passo_(passo), y_(margine) {}

PaginaProva& PaginaProva::riga(std::string_view testo, double x) {
    return riga(parole_di(testo), x);
}

PaginaProva& PaginaProva::riga(std::vector<Parola> parole, double x) {
    // The first line stays at the margin. Later ones use the pitch in force now, so a change of
    // passo must come before the riga it is meant for.
    if (iniziata_) y_ += passo_;
    iniziata_ = true;
    // Set even when no words follow, so that a later poi on an empty line starts from x.
    fine_riga_ = x;
    bool prima = true;
    for (auto& parola : parole) {
        if (prima && !parola.x) parola.x = x;
        aggiungi(parola, prima);
        prima = false;
    }
    return *this;
}

PaginaProva& PaginaProva::poi(std::string_view testo, double spazio) {
    bool prima = true;
    for (auto& parola : parole_di(testo)) {
        if (prima) parola.spazio(spazio);
        poi(std::move(parola));
        prima = false;
    }
    return *this;
}

PaginaProva& PaginaProva::poi(Parola parola) {
    // The word opens the first line at the margin, and its own gap is then ignored.
    if (!iniziata_) return riga({std::move(parola)});
    aggiungi(parola, false);
    return *this;
}

PaginaProva& PaginaProva::cella(std::string_view testo, double x) {
    auto parole = parole_di(testo);
    if (parole.empty()) return *this;
    parole.front().x = x;
    if (!iniziata_) return riga(std::move(parole), x);
    for (const auto& parola : parole) aggiungi(parola, false);
    return *this;
}

PaginaProva& PaginaProva::salta(double righe) {
    // The next riga still adds its own pitch: from a line at 72 with pitch 14, salta(1) and riga
    // give 100.
    y_ += righe * passo_;
    return *this;
}

PaginaProva& PaginaProva::altezza(double altezza) {
    altezza_ = altezza;
    return *this;
}

PaginaProva& PaginaProva::passo(double passo) {
    passo_ = passo;
    return *this;
}

PaginaProva& PaginaProva::spazio(double altezze) {
    spazio_ = altezze;
    return *this;
}

void PaginaProva::aggiungi(const Parola& parola, bool prima_della_riga) {
    const double h = parola.altezza.value_or(altezza_);
    double x0 = fine_riga_;
    if (parola.x) {
        x0 = *parola.x;
    } else if (!prima_della_riga) {
        // The gap scales with the height of the word being placed, not of the one before it.
        x0 = fine_riga_ + parola.spazio_.value_or(spazio_) * h;
    }
    const double y0 = y_ + parola.scarto_y;
    testo::ParolaPagina p;
    p.testo = parola.testo;
    p.pagina = pagina_;
    p.visibile = parola.visibile;
    p.nome_campo = parola.nome_campo;
    p.verticale = parola.verticale;
    double x = x0;
    std::vector<testo::DocumentRect> pezzi;
    bool primo_pezzo = true;
    for (auto pezzo : testo::dividi_parole(parola.testo)) {
        // At height 10 from x 72, "IBAN: CH93" gives pieces 72 to 97 and 100 to 120.
        if (!primo_pezzo) x += parola.spazio_pezzi * h;  // the blank between two tokens
        const double fine = x + larghezza_testo(pezzo, h);
        pezzi.push_back({x, y0, fine, y0 + h});
        x = fine;
        primo_pezzo = false;
    }
    // A text of blanks has no tokens, so its width comes from its characters.
    if (pezzi.empty()) x = x0 + larghezza_testo(parola.testo, h);
    p.riquadro = {x0, y0, x, y0 + h};
    if (parola.pezzi) p = testo::nuova_parola(std::move(p), std::move(pezzi));
    fine_riga_ = x;
    parole_.push_back(std::move(p));
}

std::vector<testo::RigaTesto> PaginaProva::righe() const {
    return testo::costruisci_righe(parole_);
}

Documento documento(std::initializer_list<std::reference_wrapper<const PaginaProva>> pagine) {
    Documento d;
    for (const PaginaProva& p : pagine) d.push_back(p.parole());
    return d;
}

// Members are initialised in the order of their declaration, and each reads the one before it. The
// lines must come from the member pagina, since the parameter has been moved from.
PaginaLetta::PaginaLetta(PaginaProva p)
    : pagina(std::move(p)), righe(pagina.righe()), token(testo::token_righe(righe)) {}

}  // namespace velocarta::prova
