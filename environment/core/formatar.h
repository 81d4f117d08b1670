// The environment's messages are texts with "%s" placeholders; Formatar
// fills them in order, each value put in as it stands (a "%s" inside a value
// is never filled again). Placeholders beyond the values stay as they are.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace tavo {

inline std::string Formatar(std::string modelo, std::initializer_list<std::string_view> valores) {
  std::size_t desde = 0;
  for (std::string_view v : valores) {
    std::size_t p = modelo.find("%s", desde);
    if (p == std::string::npos) break;
    modelo.replace(p, 2, v);
    desde = p + v.size();
  }
  return modelo;
}

}  // namespace tavo
