#pragma once
// The `Precompiled` normaliser: sentencepiece's compiled character map, carried base64-encoded in
// the tokenizer file. Its layout is a little-endian u32 with the byte size of a double-array trie,
// the trie's u32 units, then the replacement strings, each ended by a NUL byte.
//
// The map is applied the way the tokenizer file's own library applies it, which is not the way
// sentencepiece applies it: each extended grapheme cluster shorter than six bytes is looked up
// whole, and when any key is a prefix of it the whole cluster becomes the replacement of the
// shortest such key; otherwise (and for longer clusters) each character is looked up alone.
// sentencepiece instead replaces the longest key at every position. The two differ only on
// clusters with more than one mark (e + U+0301 + U+0301 keeps its second accent in sentencepiece,
// loses it here), and the model was trained on this file's behaviour, so that is the one we follow.
// sentencepiece does not expose its trie, so the lookup is ours.
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace velocarta::tokenizer {

class MappaPrecompilata {
  public:
    // `byte` are the decoded bytes of precompiled_charsmap; the error says what is malformed.
    static std::expected<MappaPrecompilata, std::string> leggi(std::string_view byte);

    // Appends the normalised form of `testo` (valid UTF-8) to `uscita`. False when the map points
    // outside its strings (a damaged file), in which case `uscita` is incomplete.
    bool normalizza(std::string_view testo, std::string& uscita) const;

  private:
    enum class Ricerca { trovata, assente, danneggiata };
    // The replacement of the shortest key that is a prefix of `pezzo`.
    Ricerca sostituzione(std::string_view pezzo, std::string_view& trovata) const;
    bool normalizza_regione(std::string_view regione, std::string& uscita) const;

    std::vector<std::uint32_t> trie_;
    std::string sostituzioni_;
};

}  // namespace velocarta::tokenizer
