// The engine's side of the benchmark, driven as a user's program drives it:
// libtavodll.so bound by name, modules compiled and saved as object code,
// linked into an executable code, which is loaded and run over a file read
// through the stream callback. Everything happens in the calling thread, in
// the current folder (object codes go to ./obj).
#pragma once

#include <string>

#include "linguagens.h"
#include "support/operacoes.h"

namespace tavo::bench {

class Hospede {
 public:
  explicit Hospede(const std::string& biblioteca);
  bool Pronto() const { return ops_.faltando.empty(); }
  const std::string& Falta() const { return ops_.faltando; }

  // Compiles and links `projeto` (its first module holds the initial
  // machine) with the semantic library `semantica` ("" for none); the
  // executable code's name. Raises std::runtime_error with the reports.
  std::string Construir(const Projeto& projeto, const std::string& nome, const std::string& semantica);

  // Loads the executable code (not timed) and runs it over `arquivo`;
  // true when the run reported nothing and raised nothing. `segundos`
  // receives the time of the run alone.
  bool Executar(const std::string& executavel, const std::string& arquivo, double* segundos = nullptr);
  // What the last run or build reported, one report a line.
  const std::string& Relatos() const { return relatos_; }

 private:
  static void Erro(void* self, int32_t linha, int32_t inicio, int32_t fim, const char* msg);
  void Instalar(HCallBackProcs cb);

  teste::Operacoes ops_;
  std::string relatos_;
};

}  // namespace tavo::bench
