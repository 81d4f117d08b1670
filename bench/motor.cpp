// The engine's side: recognisers built in memory through the construction
// operations and run by the run driver over a file, as a recogniser runs.
#include <fstream>
#include <memory>

#include "engine/cadeia_entrada.h"
#include "engine/callback.h"
#include "engine/compilador.h"
#include "engine/contexto.h"
#include "pares.h"

namespace tavo::bench {

namespace {

class Reconhecedor {
 public:
  Reconhecedor() : cb_(new aCallBackProcs), compilador_(new aCompilador(nullptr, cb_, "Bench")) {
    cb_->AdicionarErro = [this](int32_t, int32_t, int32_t, const std::string&) { ++erros_; };
  }

  aSubMaquina* Maquina(const std::string& nome) {
    auto* m = new aSubMaquina(compilador_.get(), cb_, nome);
    m->NomeMaquinaEntrada = "CadeiaEntrada";
    m->FMaquinaEntrada = nullptr;
    compilador_->AdicionarMaquina(m);
    if (compilador_->MaquinaInicial == nullptr) compilador_->DefinirMaquinaInicial(m);
    return m;
  }
  aEstado* Estado(aSubMaquina* m, const std::string& nome) {
    auto* e = new aEstado(m, cb_, nome);
    e->DefinirConfiguracaoInicial();
    m->AdicionarEstado(e);
    if (m->EstadoInicial == nullptr) m->DefinirEstadoInicial(e);
    return e;
  }

  // Runs the initial machine over the file: accepted when nothing was
  // reported and nothing raised.
  bool Executar(const std::string& arquivo) {
    ContextoThread& ctx = Contexto();
    ctx.CallBackProcsAtual = cb_;
    ctx.CadeiaEntradaAtual = new aCadeiaEntrada(nullptr);
    std::ifstream fonte(arquivo, std::ios::binary);
    erros_ = 0;
    try {
      compilador_->ExecutarCompilador(arquivo, fonte);
    } catch (const EAbort&) {
      return false;
    }
    return erros_ == 0;
  }

 private:
  aCallBackProcs* cb_;
  Possuido<aCompilador> compilador_;
  int erros_ = 0;
};

void Transicao(aEstado* de, int32_t atomo, aEstado* para, aSubMaquina* chama = nullptr) {
  de->DefinirTransicao(atomo, para, 0, chama, nullptr, nullptr, nullptr);
}

template <class Conjunto>
void Transicoes(aEstado* de, const Conjunto& atomos, aEstado* para) {
  for (unsigned char c : atomos) Transicao(de, c, para);
}

const std::string Letras = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_";
const std::string Digitos = "0123456789";

}  // namespace

// The language's finite automaton: e1 between tokens, e2 in an identifier,
// e3 in a number (a letter after digits starts an identifier, as the longest
// match of a scanner does). A blank ends a token and goes back to e1, which
// clears the image; each state accepts, through its empty transition, at the
// end of the text.
bool LexicoMotor(const std::string& arquivo) {
  Reconhecedor r;
  aSubMaquina* m = r.Maquina("Lexico");
  m->GerarImagemAtomo = true;
  aEstado* e1 = r.Estado(m, "e1");
  aEstado* e2 = r.Estado(m, "e2");
  aEstado* e3 = r.Estado(m, "e3");
  const std::string brancos = " \t\r\n";
  for (aEstado* e : {e1, e2, e3}) {
    Transicoes(e, Letras, e2);
    Transicoes(e, brancos, e1);
    Transicao(e, 0, nullptr);
  }
  Transicoes(e1, Digitos, e3);
  Transicoes(e2, Digitos, e2);
  Transicoes(e3, Digitos, e3);
  return r.Executar(arquivo);
}

// P reads '(' and calls itself for what is inside, until ')'.
bool ParentesesMotor(const std::string& arquivo) {
  Reconhecedor r;
  aSubMaquina* p = r.Maquina("P");
  aEstado* p1 = r.Estado(p, "p1");
  aEstado* p2 = r.Estado(p, "p2");
  Transicao(p1, '(', p2);
  Transicao(p1, 0, nullptr);
  Transicao(p2, '(', nullptr, p);
  Transicao(p2, ')', p1);
  return r.Executar(arquivo);
}

}  // namespace tavo::bench
