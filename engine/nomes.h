// Names compared without regard to case. Names are bytes; only ASCII letters
// fold. The sort order puts punctuation before digits and digits before
// letters, so "e1_2" sorts before "e10".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/excecoes.h"

namespace tavo {

TAVO_API bool MesmoNome(std::string_view a, std::string_view b);
// <0, 0 or >0, like strcmp, in the order described above.
TAVO_API int CompararNomes(std::string_view a, std::string_view b);
// A valid identifier: a letter or '_' first, then letters, digits or '_'.
TAVO_API bool IdentificadorValido(std::string_view s);

// Not declared noexcept on purpose: the standard library's hashed containers
// then keep each entry's hash in its node, so that a lookup walking a bucket,
// an erasure and a rehash compare stored hashes instead of hashing every name
// they pass again.
struct HashNome {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const;
};
// The hash of names (FNV-1a over the bytes folded to lower case) taken in
// pieces: a name's hash is its first part's hash continued over the rest.
constexpr std::size_t InicioHashNome = 1469598103934665603ull;
TAVO_API std::size_t ContinuarHashNome(std::size_t hash, std::string_view s);
struct IgualNome {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const noexcept { return MesmoNome(a, b); }
};

}  // namespace tavo
