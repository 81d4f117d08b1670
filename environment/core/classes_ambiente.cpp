#include "environment/core/classes_ambiente.h"

#include <mutex>

#include "engine/componente.h"

namespace tavo {

namespace {

// Each stream class of the environment, by the name its records carry.
void RegistrarUmaVez() {
}

}  // namespace

void RegistrarClassesAmbiente() {
  static std::once_flag uma;
  std::call_once(uma, RegistrarUmaVez);
}

}  // namespace tavo
