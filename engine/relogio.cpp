#include "engine/relogio.h"

#include <chrono>

#include "engine/contexto.h"

namespace tavo {

aRelogio::~aRelogio() { EsquecerObjeto(this); }

double AgoraEmDias() {
  if (const aRelogio* r = Contexto().Relogio) return r->Agora();
  using Dias = std::chrono::duration<double, std::ratio<86400>>;
  return std::chrono::duration_cast<Dias>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

const aRelogio* InstalarRelogio(const aRelogio* relogio) {
  const aRelogio* anterior = Contexto().Relogio;
  Contexto().Relogio = relogio;
  return anterior;
}

}  // namespace tavo
