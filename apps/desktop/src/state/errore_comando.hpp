#pragma once
// ErroreComando: the one error record every command of the interface answers with. Its code is
// the contract with the interface, which shows its own text for it; the message is the Italian
// fallback. Engine errors map onto it here, one row per engine variant.
#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "pdfium/engine_error.hpp"
#include "state/codice_errore.hpp"

namespace velocarta::state {

struct ErroreComando {
    std::string message;
    std::string_view category;  // static text
    CodiceErrore code;
    // Ordered by name in byte order; adding a name again replaces its value.
    std::map<std::string_view, std::string> params;
    friend bool operator==(const ErroreComando&, const ErroreComando&) = default;
};

// Category "motore", the given code, the engine error's display text, no params.
ErroreComando command_error_from_engine(CodiceErrore code, const pdf::PdfEngineError& error);
ErroreComando command_error_number_param(ErroreComando error, std::string_view name,
                                         std::uint32_t number);
ErroreComando command_error_count_param(ErroreComando error, std::string_view name,
                                        std::uint64_t number);
ErroreComando command_error_reason_param(ErroreComando error, std::string reason);

// {sessione, documento_sconosciuto, "documento non aperto"}.
ErroreComando error_documento_non_aperto();

// The engine's variants with their codes and params, category "motore".
ErroreComando command_error_from_pdf(const pdf::PdfEngineError& error);

// The records the document commands share, none with params:
// {dialogo, dialogo, the dialog facility's reason}: a chosen entry that names no local file.
ErroreComando dialog_error(std::string reason);
// {rilevazione, rilevazione_in_corso, "rilevazione in corso: aspetta che finisca"}.
ErroreComando rilevazione_in_corso_error();
// Category "password": password_richiesta, password_errata, password_nessuna_attesa.
ErroreComando error_password_richiesta();
ErroreComando error_password_errata();
ErroreComando error_password_nessuna_attesa();

// {category, code, message[, params]}: keys in byte order, params only when there are any.
nlohmann::ordered_json serialize_command_error(const ErroreComando& error);

void PrintTo(const ErroreComando& error, std::ostream* os);

}  // namespace velocarta::state
