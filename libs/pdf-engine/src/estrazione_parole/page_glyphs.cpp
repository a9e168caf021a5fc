/*
 * Carries the characters' boxes from PDF user space to the displayed page, turning both boxes of a
 * character by the same page geometry.
 */
#include "estrazione_parole/page_glyphs.hpp"

namespace velocarta::estrazione_parole {

std::vector<PageGlyph> page_glyphs(std::span<const PageChar> table,
                                   const pdf::PageGeometry& geometry) {
    std::vector<PageGlyph> glyphs;
    glyphs.reserve(table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        const PageChar& c = table[i];
        if (!c.tight_ok) continue;
        const UserSpaceBox& cell = c.loose_ok ? c.loose_box : c.tight_box;
        // The index is the place in the table, not in the result: when character 0 has no tight
        // box, the first glyph carries index 1.
        glyphs.push_back({static_cast<std::uint32_t>(i), c.code,
                          pdf::rotate_box(geometry, c.tight_box.x0, c.tight_box.y0, c.tight_box.x1,
                                          c.tight_box.y1),
                          pdf::rotate_box(geometry, cell.x0, cell.y0, cell.x1, cell.y1)});
    }
    return glyphs;
}

}  // namespace velocarta::estrazione_parole
