#pragma once
// The line pitch of a page: the typical vertical distance between a line and the next line that
// starts at the same left edge. Letters, forms and court papers set their address blocks on such
// a grid; a page without left-aligned line pairs has no pitch, and the rules that read a block
// by its position stay off there.
#include <cstddef>
#include <optional>
#include <span>

#include "testo/righe_testo.hpp"

namespace velocarta::passaggi {

// Two left edges at most this far apart (points) start one column.
inline constexpr double tolleranza_allineamento = 6.0;

// The smallest x0 of the line's words; 0.0 for a line without words.
double bordo_sinistro(const testo::RigaTesto& riga);

// Walks the lines in order and yields, for each line, the distance down to the first later line
// that starts at its left edge, when that line lies lower. Only the first aligned line is tried,
// however far down it lies.
class PassiRigheAllineate {
  public:
    explicit PassiRigheAllineate(std::span<const testo::RigaTesto> righe) : righe_(righe) {}
    // The next pitch; absent once the last line has been passed.
    std::optional<double> prossimo();

  private:
    std::span<const testo::RigaTesto> righe_;
    std::size_t corrente_ = 0;
};

inline PassiRigheAllineate passi_righe_allineate(std::span<const testo::RigaTesto> righe) {
    return PassiRigheAllineate(righe);
}

// The median of the pitches (the lower middle value for an even count); absent without any.
std::optional<double> passo_righe(std::span<const testo::RigaTesto> righe);

}  // namespace velocarta::passaggi
