// Module texts compiled by the specification language compiler, and
// recognisers linked from their object code and run, as the library
// operations do it, for tests that look at what was built and reported.
// Both write files (statistics, object code): call them in a temporary folder.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/componente.h"
#include "engine/submaquina.h"

namespace tavo::teste {

struct ErroReportado {
  int32_t Linha = 0;
  int32_t ColunaInicio = 0;
  int32_t ColunaFim = 0;
  std::string Mensagem;
  bool operator==(const ErroReportado&) const = default;
};
std::ostream& operator<<(std::ostream& o, const ErroReportado& e);

struct Compilacao {
  std::vector<ErroReportado> Erros;
  Possuido<aSubMaquina> Maquina;  // the machine under construction as the run left it
};

// Compiles `texto`; with `objeto`, a module that compiled without errors is
// also written to that object-code file.
Compilacao CompilarModulo(std::string_view texto, const std::string& objeto = "");

struct Execucao {
  std::vector<ErroReportado> Erros;
  bool Aceitou = false;  // the run ended without an abort and without reports
};

// Links the object-code files (the first holds the initial machine) with the
// semantic library `biblioteca` (none when empty) and runs them over `texto`.
Execucao ExecutarModulos(const std::vector<std::string>& objetos, std::string_view texto,
                         const std::string& biblioteca = "");

}  // namespace tavo::teste
