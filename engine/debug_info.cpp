/*
 * Copies, names and registers source positions, and builds the abort that carries one. Each abort
 * constructor makes its own copy of the position, passing a null owner.
 */
#include "engine/debug_info.h"

namespace tavo {

aDebugInfo::aDebugInfo(TComponent* AOwner) : TComponent(AOwner) {}

aDebugInfo* aDebugInfo::CreateCopy(TComponent* AOwner, const aDebugInfo& Origem) {
  auto* copia = new aDebugInfo(AOwner);
  copia->Linha = Origem.Linha;
  copia->ColunaInicio = Origem.ColunaInicio;
  copia->ColunaFim = Origem.ColunaFim;
  return copia;
}

std::string aDebugInfo::ClassName() const { return "aDebugInfo"; }

EAbortDebugInfo::EAbortDebugInfo(std::string message, const aDebugInfo& posicao)
    : EAbort(std::move(message)), debugInfo_(aDebugInfo::CreateCopy(nullptr, posicao)) {}

// The copy makes a new position rather than sharing the original's, so each abort owns its own.
EAbortDebugInfo::EAbortDebugInfo(const EAbortDebugInfo& outra)
    : EAbort(outra), debugInfo_(aDebugInfo::CreateCopy(nullptr, *outra.debugInfo_)) {}

EAbortDebugInfo::~EAbortDebugInfo() = default;

namespace {
// The comma expression runs the registration during static initialization.
const bool registrado = (RegistrarClasse("aDebugInfo", [](TComponent* o) -> TComponent* { return new aDebugInfo(o); }), true);
}

}  // namespace tavo
