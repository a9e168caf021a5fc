/*
 * Joins the copies of a datum on pages with drawn boxes, then tells the session which pages need a
 * mention. consolidate_entities gathers the page data through drawn_pages, merges the copies,
 * ranks the merged list, and trims and absorbs nested entities with that one ranking. The
 * session's page lists come last because they are judged on the final entities. Entities and maps
 * count pages from one less than the numbers written to those lists.
 */
#include "merging/consolidation.hpp"

#include <algorithm>

#include "merging/box_algebra.hpp"
#include "merging/merge_target.hpp"
#include "merging/text_match.hpp"
#include "testo/ordine_totale.hpp"

namespace velocarta::merging {
namespace {

using testo::Entita;

// The limit is strict where a box is tested against drawn parts, visible text or words, but
// exactly half is enough for a donor box to count as under a neighbour.
constexpr double META = 0.5;

// Null when the page has no entry. The pointer leads into the map and holds as long as that entry
// does.
const std::vector<DocumentRect>* riquadri_di(
    const std::map<std::uint32_t, std::vector<DocumentRect>>& mappa, std::uint32_t pagina) {
    const auto trovata = mappa.find(pagina);
    return trovata == mappa.end() ? nullptr : &trovata->second;
}

// Some box of the entity with a positive area lies more than half under `riquadri`.
bool piu_di_meta_sotto(const Entita& entita, const std::vector<DocumentRect>& riquadri) {
    return std::any_of(entita.rects.begin(), entita.rects.end(), [&](const DocumentRect& e) {
        // A box without area cannot be more than half covered, so it never decides. Of an area of
        // 100, a cover of 50 is not enough and 51 is.
        const double a = area(e);
        return a > 0 && covered_area(e, riquadri) > META * a;
    });
}

// The base's boxes followed by what the donor adds. Unlike a page's merge, every donor box that
// is new counts, degenerate ones included: the copies come from two readings of one page.
std::vector<DocumentRect> riquadri_uniti(const std::vector<Entita>& uscita,
                                         const std::vector<std::size_t>& accanto,
                                         const Entita& base, const Entita& donatrice) {
    // The list grows during the loop, so a later donor box is also compared with what earlier ones
    // added.
    std::vector<DocumentRect> nuovi = base.rects;
    for (const auto& r : donatrice.rects) {
        if (std::find(nuovi.begin(), nuovi.end(), r) != nuovi.end()) continue;
        const double a = area(r);
        // No share of an empty box can be measured, so it is kept whole.
        if (a <= 0) {
            nuovi.push_back(r);
            continue;
        }
        const bool sotto_un_altro = std::any_of(accanto.begin(), accanto.end(), [&](std::size_t i) {
            return covered_area(r, uscita[i].rects) >= META * a;
        });
        // A box mostly clear of the neighbours goes in whole, even where it overlaps the base's
        // own boxes.
        if (!sotto_un_altro) {
            nuovi.push_back(r);
            continue;
        }
        // Only the slivers outside the neighbours and the boxes gathered so far are added. If a
        // neighbour covers {0,0,6,10} of a donor box {0,0,10,10}, 60 of 100 is past half and at
        // most {6,0,10,10} is left.
        std::vector<DocumentRect> da_togliere = nuovi;
        for (const auto i : accanto) {
            da_togliere.insert(da_togliere.end(), uscita[i].rects.begin(), uscita[i].rects.end());
        }
        const auto parti = uncovered_parts(r, da_togliere);
        nuovi.insert(nuovi.end(), parti.begin(), parti.end());
    }
    return nuovi;
}

// Merges the copies of one datum of which at least one lies in a drawn part.
std::vector<Entita> unisci_parti_disegnate(const DrawnPages& pagine, std::vector<Entita> entita) {
    std::vector<Entita> uscita;
    uscita.reserve(entita.size());
    std::vector<std::size_t> candidati;
    for (auto& f : entita) {
        // Entities of pages without drawn boxes pass through untouched, in their order.
        if (!pagine.drawn_boxes.contains(f.page)) {
            uscita.push_back(std::move(f));
            continue;
        }
        candidati.clear();
        const bool f_disegnata = lies_in_drawn_part(pagine, f);
        for (std::size_t i = 0; i < uscita.size(); ++i) {
            // Two matching copies that both lie outside the drawn parts stay separate.
            if (entities_overlap(uscita[i], f) && texts_match(uscita[i], f) &&
                (f_disegnata || lies_in_drawn_part(pagine, uscita[i]))) {
                candidati.push_back(i);
            }
        }
        if (candidati.empty()) {
            uscita.push_back(std::move(f));
            continue;
        }
        const std::size_t t = choose_target(uscita, candidati);
        // The neighbours include the candidates that were not chosen, so their area is not added
        // to the target a second time.
        const auto accanto = entities_beside(uscita, t, f);
        // The larger copy keeps its text and reason; the target on a complete tie.
        const bool f_base = wins_as_target(f, uscita[t]);
        // These refer to f and to the list's own element, so the new boxes must be complete before
        // uscita[t] is assigned.
        const Entita& base = f_base ? f : uscita[t];
        const Entita& donatrice = f_base ? uscita[t] : f;
        auto riquadri = riquadri_uniti(uscita, accanto, base, donatrice);
        // The united boxes begin with the base's, so a larger count means that the donor added
        // something. With nothing added and the target as base, the target keeps its place and its
        // id.
        if (riquadri.size() > base.rects.size()) {
            uscita[t] = rebuild_with_boxes(base, std::move(riquadri));
        } else if (f_base) {
            uscita[t] = std::move(f);  // nothing to add: the larger copy stands as it was
        }
    }
    return uscita;
}

std::vector<std::uint32_t> pagine_con_stato(const state::DocumentSession& sessione,
                                            state::EsitoControlloOcr stato) {
    std::vector<std::uint32_t> pagine;
    for (const auto& [pagina, controllo] : sessione.ocr_checks) {
        if (controllo.status == stato) pagine.push_back(pagina + 1);
    }
    return pagine;
}

}  // namespace

DrawnPages drawn_pages(const state::DocumentSession& session, const TextLayers* read) {
    DrawnPages pagine;
    for (const auto& [pagina, controllo] : session.ocr_checks) {
        if (controllo.drawn_boxes.empty()) continue;
        pagine.drawn_boxes[pagina] = controllo.drawn_boxes;
        // The entries are created before the text is read, so a drawn page whose text cannot be
        // read still has them, empty.
        auto& visibili = pagine.visible_text_boxes[pagina];
        auto& parole = pagine.text_words[pagina];
        auto lette = text_layer_words(session, pagina, read);
        if (!lette) continue;  // unreadable text counts as no text
        for (const auto& parola : *lette) {
            if (!parola.visibile) continue;
            if (parola.riquadri_pezzi.empty()) {
                visibili.push_back(parola.riquadro);
            } else {
                visibili.insert(visibili.end(), parola.riquadri_pezzi.begin(),
                                parola.riquadri_pezzi.end());
            }
        }
        // Moved only after the loop, which still reads the words. Invisible words are kept here,
        // though their boxes are not in the visible ones.
        parole = std::move(*lette);
    }
    return pagine;
}

bool lies_in_drawn_part(const DrawnPages& pages, const Entita& entity) {
    if (entity.kind.valore == testo::Tipo::codice_qr) return false;
    const auto* disegnati = riquadri_di(pages.drawn_boxes, entity.page);
    if (disegnati == nullptr || !piu_di_meta_sotto(entity, *disegnati)) return false;
    const auto* testo_visibile = riquadri_di(pages.visible_text_boxes, entity.page);
    // With no visible text on the page, the drawn boxes alone decide.
    if (testo_visibile == nullptr || testo_visibile->empty()) return true;
    return !piu_di_meta_sotto(entity, *testo_visibile);
}

bool found_in_page_text(const Entita& entity, const std::vector<testo::ParolaPagina>& words) {
    const std::string chiave = match_key(entity.text);
    // An empty key would be found in any string, so an entity without one counts as not found.
    if (chiave.empty()) return false;
    std::vector<const testo::ParolaPagina*> sotto;
    for (const auto& parola : words) {
        const double a = area(parola.riquadro);
        if (!(a > 0)) continue;
        const bool colpita =
            std::any_of(entity.rects.begin(), entity.rects.end(), [&](const DocumentRect& e) {
                const double comune = intersection_area(parola.riquadro, e);
                // Measured against the smaller of the two, so a short word inside a long entity
                // box counts, and so does the reverse: a word of area 20 wholly inside a box of
                // 200 passes with 20 > 10. The test for a positive common part matters when the
                // entity's box has a negative area, which would put the limit below 0.
                return comune > 0 && comune > META * std::min(a, area(e));
            });
        if (colpita) sotto.push_back(&parola);
    }
    if (sotto.empty()) return false;
    // Ordered by left edge alone; words with equal left edges keep the order of the text layer.
    std::stable_sort(sotto.begin(), sotto.end(), [](const auto* a, const auto* b) {
        return testo::chiave_totale(a->riquadro.x0) < testo::chiave_totale(b->riquadro.x0);
    });
    // The keys are joined without a separator, so a datum split over several words is still found:
    // "12" and "34" contain "1234".
    std::string unite;
    for (const auto* parola : sotto) unite += match_key(parola->testo);
    return unite.find(chiave) != std::string::npos;
}

void consolidate_entities(state::DocumentSession& session, std::vector<Entita>& entities,
                          const TextLayers* read) {
    const DrawnPages pagine = drawn_pages(session, read);
    if (!pagine.drawn_boxes.empty()) {
        auto unite = unisci_parti_disegnate(pagine, std::move(entities));
        // Built once, before trimming, so both steps below judge by the merged entities as they
        // were before any lost boxes.
        const Ranking classifica(unite);
        auto rifilate = trim_nested(unite, classifica, pagine.drawn_boxes);
        entities = absorb_contained(rifilate, classifica, pagine.drawn_boxes);
    }

    std::vector<std::uint32_t> con_dati;
    static const std::vector<testo::ParolaPagina> nessuna_parola;
    // Without drawn pages every entity is skipped here, and the list of pages with drawn data is
    // written empty.
    for (const auto& entita : entities) {
        if (!lies_in_drawn_part(pagine, entita)) continue;
        const auto parole = pagine.text_words.find(entita.page);
        if (!found_in_page_text(
                entita, parole == pagine.text_words.end() ? nessuna_parola : parole->second)) {
            con_dati.push_back(entita.page + 1);
        }
    }
    // Sorting brings equal pages together for std::unique, so a page with several such entities is
    // listed once.
    std::sort(con_dati.begin(), con_dati.end());
    con_dati.erase(std::unique(con_dati.begin(), con_dati.end()), con_dati.end());
    session.pages_drawn_data = std::move(con_dati);
    session.pages_drawn_unread = pagine_con_stato(session, state::EsitoControlloOcr::fallito);
    session.pages_ink_unread =
        pagine_con_stato(session, state::EsitoControlloOcr::inchiostro_non_letto);
}

}  // namespace velocarta::merging
