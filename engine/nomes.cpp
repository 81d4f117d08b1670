/*
 * Compares, orders, checks and hashes names without regard to case, folding only the ASCII
 * letters. The hash folds exactly as MesmoNome does, so names it calls equal get equal hashes.
 */
#include "engine/nomes.h"

namespace tavo {
namespace {

unsigned char Dobrar(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

// Collation weight: punctuation < digits < letters, then by byte.
int Peso(unsigned char c) {
  c = Dobrar(c);
  // For example, '_' weighs 0x5F, '5' weighs 0x135 and 'a' weighs 0x261, so "_x" sorts before
  // "5x", which sorts before "ax". Bytes from 0x80 up sort after all letters.
  if (c >= '0' && c <= '9') return 0x100 + c;
  if (c >= 'a' && c <= 'z') return 0x200 + c;
  if (c >= 0x80) return 0x300 + c;
  return c;
}

}  // namespace

bool MesmoNome(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Dobrar(static_cast<unsigned char>(a[i])) != Dobrar(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

int CompararNomes(std::string_view a, std::string_view b) {
  std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    int d = Peso(static_cast<unsigned char>(a[i])) - Peso(static_cast<unsigned char>(b[i]));
    if (d != 0) return d;
  }
  // On an equal prefix the shorter name comes first: "ab" against "abc" gives -1.
  return static_cast<int>(a.size()) - static_cast<int>(b.size());
}

bool IdentificadorValido(std::string_view s) {
  if (s.empty()) return false;
  auto letra = [](unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
  if (!letra(static_cast<unsigned char>(s[0]))) return false;
  for (unsigned char c : s)
    if (!letra(c) && !(c >= '0' && c <= '9')) return false;
  return true;
}

std::size_t ContinuarHashNome(std::size_t h, std::string_view s) {
  for (unsigned char c : s) {
    // Folding before mixing gives "Abc" and "abc" the same hash, which IndiceNomes needs because
    // it compares stored hashes before it compares names.
    h ^= Dobrar(c);
    h *= 1099511628211ull;
  }
  return h;
}

std::size_t HashNome::operator()(std::string_view s) const { return ContinuarHashNome(InicioHashNome, s); }

}  // namespace tavo
