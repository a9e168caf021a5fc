#pragma once
// Two path operations shared by the intake, the batch, the closing of a document and the
// instance folder.
#include <filesystem>

namespace velocarta::ingresso {

// Equal byte for byte, or component by component (repeated separators, a trailing separator
// and "." components after the first ignored); no file-system access.
bool same_path(const std::filesystem::path& a, const std::filesystem::path& b);

// Whether `percorso` is `cartella` or lies inside it, compared by whole components as
// same_path compares them ("a/b" holds "a/b/c.pdf" but not "a/bc.pdf"); no file-system access.
bool path_within(const std::filesystem::path& cartella, const std::filesystem::path& percorso);

// The real path (links, "." and ".." resolved), or the path as given when it cannot be resolved.
std::filesystem::path canonical_or_same(const std::filesystem::path& percorso);

// Removes what the path names, examined without following a symbolic link: a folder with all
// its content, anything else (a symbolic link included) as a file. The walk goes through
// descriptors opened without following links, so a link found anywhere inside is removed as a
// link and what it points to is never touched, even if a folder is swapped for a link meanwhile.
// Failures are ignored: what cannot be removed stays.
void remove_path(const std::filesystem::path& percorso);

}  // namespace velocarta::ingresso
