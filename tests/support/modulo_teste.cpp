/*
 * Compiles a module text with aDuror200, or links object-code files into an aCompilador and runs
 * it over a text. Every error either one reports through its callback record is collected into the
 * returned result. Before each operation, ContextoDaExecucao makes the callback record, the
 * compiler (none while compiling) and a fresh aCadeiaEntrada the thread's current objects. Its
 * destructor deletes the input chain and clears all three when the operation returns.
 */
#include "support/modulo_teste.h"

#include <memory>
#include <sstream>

#include "compiler/library/duror200.h"
#include "engine/cadeia_entrada.h"
#include "engine/callback.h"
#include "engine/compilador.h"
#include "engine/contexto.h"

namespace tavo::teste {

std::ostream& operator<<(std::ostream& o, const ErroReportado& e) {
  return o << "(" << e.Linha << ", " << e.ColunaInicio << ", " << e.ColunaFim << ") " << e.Mensagem;
}

namespace {

// A callback record that appends every error to `erros`.
aCallBackProcs* Registro(std::vector<ErroReportado>& erros) {
  auto* cb = new aCallBackProcs;
  // Each report is appended as line, start column, end column and message to `erros`, which the
  // lambda holds by reference.
  cb->AdicionarErro = [&erros](int32_t l, int32_t ci, int32_t cf, const std::string& m) {
    erros.push_back({l, ci, cf, m});
  };
  return cb;
}

// The thread's current objects as the library operations leave them for a
// run; cleared again afterwards.
struct ContextoDaExecucao {
  ContextoDaExecucao(aCallBackProcs* cb, aCompilador* compilador) {
    Contexto().CallBackProcsAtual = cb;
    Contexto().CompiladorAtual = compilador;
    Contexto().CadeiaEntradaAtual = new aCadeiaEntrada(nullptr);
  }
  // The input chain made in the constructor is deleted here. Callback and compiler are only unset,
  // because their owners are elsewhere.
  ~ContextoDaExecucao() {
    delete Contexto().CadeiaEntradaAtual;
    Contexto().CadeiaEntradaAtual = nullptr;
    Contexto().CallBackProcsAtual = nullptr;
    Contexto().CompiladorAtual = nullptr;
  }
};

}  // namespace

Compilacao CompilarModulo(std::string_view texto, const std::string& objeto) {
  Compilacao c;
  aCallBackProcs* cb = Registro(c.Erros);
  ContextoDaExecucao contexto(cb, nullptr);
  Possuido<aDuror200> compilador(new aDuror200(nullptr, cb, "Duror200"));
  std::istringstream fonte{std::string(texto)};
  try {
    compilador->ExecutarCompilador("modulo.tzm", fonte);
  } catch (const Exception&) {
    // Reported through the record already; any other failure reaches the test.
  }
  // Object code is written only after a compile with no reports, so a failed module leaves no
  // object file behind.
  if (!objeto.empty() && c.Erros.empty()) compilador->SalvarCodigoObjeto(objeto);
  // The result takes the generated machine, and the compiler's pointer is cleared so that only the
  // result refers to it.
  c.Maquina.reset(compilador->MaquinaGerada);
  compilador->MaquinaGerada = nullptr;
  return c;
}

Execucao ExecutarModulos(const std::vector<std::string>& objetos, std::string_view texto,
                         const std::string& biblioteca) {
  Execucao e;
  aCallBackProcs* cb = Registro(e.Erros);
  Possuido<aCompilador> compilador(new aCompilador(nullptr, cb, "Teste"));
  ContextoDaExecucao contexto(cb, compilador.get());
  // Only the first file is loaded with the flag true; the header says that file holds the initial
  // machine.
  for (std::size_t i = 0; i < objetos.size(); ++i) compilador->CarregarCodigoObjeto(objetos[i], i == 0);
  compilador->BibliotecaSemantica = biblioteca;
  compilador->Ligar();
  std::istringstream fonte{std::string(texto)};
  try {
    compilador->ExecutarCompilador("entrada.txt", fonte);
    // Acceptance needs the run to return without raising and with no reports. An EAbort skips this
    // line, so Aceitou stays false.
    e.Aceitou = e.Erros.empty();
  } catch (const EAbort&) {
  }
  return e;
}

}  // namespace tavo::teste
