/*
 * Reads, filters and writes the saved selection, that is the boxes switched off and the privacy
 * flag, and turns it into JSON. On reading, the file's text goes through analizza and then
 * keep_known_boxes; a missing or malformed file gives the default selection with an `avviso`
 * instead of an error. On writing, the text goes to a file beside the target that is then renamed
 * over it, and failures come back as `export_io`. Reader and writer share the two key names and
 * must agree on the value types.
 */
#include "blocco/selezione_salvata.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <set>
#include <system_error>
#include <utility>

#include "blocco/lettura_file.hpp"
#include "piattaforma/percorsi.hpp"
#include "review/kind_boxes.hpp"
#include "sistema/descrittore.hpp"
#include "testo/uuid.hpp"

namespace velocarta::blocco {
namespace {

using Json = nlohmann::json;

// Renaming a key would make existing files read as if it were missing: the default would apply,
// without any `avviso`.
constexpr char CHIAVE_CASELLE[] = "caselle_disattivate";
constexpr char CHIAVE_PRIVACY[] = "privacy_massima";

// The defaults beside the `avviso`: no box switched off, maximum privacy off.
state::Selezione con_avviso(std::string_view avviso) {
    return state::Selezione{{}, false, std::string(avviso)};
}

// May leave some codes in `caselle` when it answers false, so the caller has to drop the
// selection, as analizza does. Repeated codes collapse in the set.
bool leggi_caselle(const Json& valore, std::set<std::string>& caselle) {
    if (!valore.is_array()) return false;
    for (const auto& codice : valore) {
        if (!codice.is_string()) return false;
        caselle.insert(codice.get<std::string>());
    }
    return true;
}

// Only a JSON true or false counts; 1 or "true" is refused.
bool leggi_privacy(const Json& valore, bool& privacy) {
    if (!valore.is_boolean()) return false;
    privacy = valore.get<bool>();
    return true;
}

// The selection the text holds: an object with the two keys (each may be missing; other keys are
// skipped; a key given twice is refused) or an array of the two values in that order (trailing
// ones may be missing).
std::optional<state::Selezione> analizza(std::string_view testo) {
    std::set<std::string> chiavi;
    bool chiave_doppia = false;
    // Keys of the outermost object come at depth 1; nlohmann keeps the last of two equal keys
    // without a word, so repeats are caught here.
    const Json::parser_callback_t controlla_chiavi = [&](int profondita, Json::parse_event_t evento,
                                                         Json& letto) {
        // Applies to every key at that depth, also to those skipped later: {"x":1,"x":2} is
        // refused although "x" means nothing here.
        if (evento == Json::parse_event_t::key && profondita == 1 &&
            !chiavi.insert(letto.get<std::string>()).second) {
            chiave_doppia = true;
        }
        // Answering false would make the parser discard the element.
        return true;
    };
    // The last argument turns exceptions off; a syntax error then gives a discarded value, tested
    // below.
    const Json radice = Json::parse(testo, controlla_chiavi, false);
    if (radice.is_discarded() || chiave_doppia) return std::nullopt;

    // Starts from the defaults, so a missing key or array element leaves no boxes off and privacy
    // false.
    state::Selezione selezione;
    if (radice.is_object()) {
        if (const auto caselle = radice.find(CHIAVE_CASELLE); caselle != radice.end()) {
            if (!leggi_caselle(*caselle, selezione.caselle_disattivate)) return std::nullopt;
        }
        if (const auto privacy = radice.find(CHIAVE_PRIVACY); privacy != radice.end()) {
            if (!leggi_privacy(*privacy, selezione.privacy_massima)) return std::nullopt;
        }
        return selezione;
    }
    if (radice.is_array()) {
        if (radice.size() > 2) return std::nullopt;
        // The size is tested before the index because reading past the end of a const JSON array
        // is undefined. [] gives the defaults, [["a"]] the boxes alone and [["a"], true] both
        // values.
        if (radice.size() >= 1 && !leggi_caselle(radice[0], selezione.caselle_disattivate)) {
            return std::nullopt;
        }
        if (radice.size() == 2 && !leggi_privacy(radice[1], selezione.privacy_massima)) {
            return std::nullopt;
        }
        return selezione;
    }
    return std::nullopt;
}

state::ErroreComando errore_io(std::string messaggio) {
    return state::ErroreComando{std::move(messaggio), "blocco", "export_io", {}};
}

state::ErroreComando errore_io(int numero) {
    return errore_io(std::error_code(numero, std::system_category()).message());
}

// Creates or truncates the file (default permissions) and writes the whole text; errno on failure.
int scrivi_tutto(const std::filesystem::path& percorso, std::string_view testo) {
    sistema::Descrittore file(
        ::open(percorso.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666));
    if (!file.aperto()) return errno;
    // write may take fewer bytes than offered, so what was taken is cut off and the rest offered
    // again; an interrupted call is repeated with the same text.
    while (!testo.empty()) {
        const ssize_t scritti = ::write(file.fd(), testo.data(), testo.size());
        if (scritti < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        testo.remove_prefix(static_cast<std::size_t>(scritti));
    }
    // The result of closing counts as well: a non-zero number keeps write_selection_file from
    // renaming the file into place.
    return file.chiudi();
}

}  // namespace

std::optional<std::filesystem::path> selection_file_path() {
    const auto cartella = piattaforma::cartella_configurazione();
    if (!cartella) return std::nullopt;
    return *cartella / NOME_FILE_SELEZIONE;
}

state::Selezione keep_known_boxes(state::Selezione selezione) {
    // Codes that no present box has are dropped without an `avviso`, so a file naming a box that
    // no longer exists stays usable.
    std::erase_if(selezione.caselle_disattivate, [](const std::string& codice) {
        const auto& caselle = review::batch_check_boxes();
        return std::none_of(caselle.begin(), caselle.end(), [&](const review::CheckBox& casella) {
            return casella.code == codice;
        });
    });
    return selezione;
}

state::Selezione read_saved_selection(const std::optional<std::filesystem::path>& percorso) {
    if (!percorso) return con_avviso(AVVISO_ASSENTE);
    const auto testo = leggi_file_intero(*percorso);
    if (!testo) {
        // Only a file that does not exist counts as absent; any other read error is reported as
        // unreadable.
        return con_avviso(testo.error() == std::errc::no_such_file_or_directory
                              ? AVVISO_ASSENTE
                              : AVVISO_ILLEGGIBILE);
    }
    auto selezione = analizza(*testo);
    if (!selezione) return con_avviso(AVVISO_ILLEGGIBILE);
    return keep_known_boxes(std::move(*selezione));
}

state::Selezione selection_record(const state::Selezione& salvata,
                                  std::optional<std::string> avviso) {
    // The given `avviso` replaces the one in `salvata`, even when it is none.
    return state::Selezione{salvata.caselle_disattivate, salvata.privacy_massima,
                            std::move(avviso)};
}

nlohmann::ordered_json serialize_selection(const state::Selezione& selezione) {
    nlohmann::ordered_json json;
    json[CHIAVE_CASELLE] = selezione.caselle_disattivate;
    json[CHIAVE_PRIVACY] = selezione.privacy_massima;
    // The key is present in either case, with null when there is no `avviso`.
    json["avviso"] = selezione.avviso ? nlohmann::ordered_json(*selezione.avviso)
                                      : nlohmann::ordered_json(nullptr);
    return json;
}

std::string selection_file_text(const state::Selezione& selezione) {
    nlohmann::ordered_json json;
    // Set to an array before the loop: with no codes the value would otherwise be null, which
    // leggi_caselle refuses on the next read.
    json[CHIAVE_CASELLE] = nlohmann::ordered_json::array();
    for (const auto& codice : selezione.caselle_disattivate) json[CHIAVE_CASELLE].push_back(codice);
    json[CHIAVE_PRIVACY] = selezione.privacy_massima;
    // Invalid UTF-8 in a code is written as the replacement character; the default handler would
    // throw.
    return json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::expected<void, state::ErroreComando> write_selection_file(
    const std::filesystem::path& percorso, const state::Selezione& selezione) {
    std::error_code errore;
    std::filesystem::create_directories(percorso.parent_path(), errore);
    if (errore) return std::unexpected(errore_io(errore.message()));

    auto temporaneo = percorso;
    // Staying in the target's folder keeps the rename within one file system, and the fresh UUID
    // keeps two writers from sharing a temporary file.
    temporaneo.replace_extension(testo::testo_uuid(testo::nuovo_uuid_v4()) + ".part");
    // A file half written stays: it has a name of its own and never stands in for the selection.
    if (const int numero = scrivi_tutto(temporaneo, selection_file_text(selezione)); numero != 0) {
        return std::unexpected(errore_io(numero));
    }
    // Replaces an earlier selection in one step, so a reader finds either the old text or the new
    // one.
    std::filesystem::rename(temporaneo, percorso, errore);
    if (errore) {
        std::error_code ignorato;
        // Uses an error code of its own so that the message below still tells why the rename
        // failed.
        std::filesystem::remove(temporaneo, ignorato);
        return std::unexpected(errore_io(errore.message()));
    }
    return {};
}

}  // namespace velocarta::blocco
