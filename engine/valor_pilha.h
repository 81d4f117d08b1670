// The value of one slot of an adaptive function's stack: a state, a
// sub-machine or an atom code, and which of the three it is. A nil state, a
// nil sub-machine and the atom -1 are the undefined values of the three
// kinds; a value made without any is a nil state. The kind is a byte beside
// the value, so that a typed read is one comparison and a load.
#pragma once

#include <cstdint>

namespace tavo {

class aEstado;
class aSubMaquina;

class ValorPilha {
 public:
  enum class Tipo : uint8_t { Estado, SubMaquina, Atomo };

  constexpr ValorPilha() = default;
  constexpr ValorPilha(aEstado* estado) : estado_(estado), tipo_(Tipo::Estado) {}
  constexpr ValorPilha(aSubMaquina* maquina) : maquina_(maquina), tipo_(Tipo::SubMaquina) {}
  constexpr ValorPilha(int32_t atomo) : atomo_(atomo), tipo_(Tipo::Atomo) {}

  Tipo Qual() const { return tipo_; }
  // Each only for a value of its kind.
  aEstado* Estado() const { return estado_; }
  aSubMaquina* SubMaquina() const { return maquina_; }
  int32_t Atomo() const { return atomo_; }
  // A nil of either reference kind: an unbound sub-machine variable reads as
  // no state, and the reverse.
  bool Nulo() const {
    return tipo_ == Tipo::Estado ? estado_ == nullptr : tipo_ == Tipo::SubMaquina && maquina_ == nullptr;
  }

  friend bool operator==(const ValorPilha& a, const ValorPilha& b) {
    if (a.tipo_ != b.tipo_) return false;
    switch (a.tipo_) {
      case Tipo::Estado:
        return a.estado_ == b.estado_;
      case Tipo::SubMaquina:
        return a.maquina_ == b.maquina_;
      case Tipo::Atomo:
        return a.atomo_ == b.atomo_;
    }
    return false;
  }

 private:
  union {
    aEstado* estado_ = nullptr;
    aSubMaquina* maquina_;
    int32_t atomo_;
  };
  Tipo tipo_ = Tipo::Estado;
};

}  // namespace tavo
