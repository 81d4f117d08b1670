// Routines of the module header: the machine's name and source file, its
// return atoms and entry machine, the switch between production and function
// mode, the image of the last atom; compiler mode, in which the routines
// build the machines of a compiler of their own and write its source; and
// the two description lists, which nothing fills.
#include "compiler/semantics/comum.h"
#include "compiler/semantics/rotinas_semanticas.h"
#include "engine/cadeia_entrada.h"
#include "engine/gerador_programa.h"

namespace tavo {

void DefinirMaquinaCorrente(aSubMaquina*& M, aCadeiaEntrada* Entrada, const std::string& Imagem) {
  EstadoModulo& s = Semantica();
  IniciarCompilacao();
  if (!s.CompiladorCorrente) {
    aSubMaquina& m = MaquinaEmConstrucao(M);
    m.DefinirNome(Imagem);
    m.ArquivoFonte = Entrada != nullptr ? Entrada->ArquivoFonte : std::string();
    return;
  }
  aCompilador& c = *s.CompiladorCorrente;
  aSubMaquina* maquina = nullptr;
  if (!c.LocalizarMaquinaString(Imagem, maquina)) {
    // Owned by the compiler, which frees it with the rest of its machines.
    maquina = new aSubMaquina(&c, nullptr, Imagem);
    c.AdicionarMaquina(maquina);
    if (s.ProximaMaquinaInicial) {
      c.DefinirMaquinaInicial(maquina);
      s.ProximaMaquinaInicial = false;
    }
  }
  if (s.MaquinaEntregue == nullptr) s.MaquinaEntregue = M;
  M = maquina;
}

void DefinirAtomoSubMaquina(aSubMaquina*& M, aCadeiaEntrada*, const std::string& Imagem) {
  std::vector<std::string>& exports = MaquinaEmConstrucao(M).Exports().ImagemAtomos;
  if (Semantica().Exports.Posicao(exports, Imagem) >= 0) Falhar(Mensagem::E004, Imagem);
  exports.push_back(Imagem);
}

void DefinirSubMaquinaEntrada(aSubMaquina*& M, aCadeiaEntrada*, const std::string& Imagem) {
  aSubMaquina& m = MaquinaEmConstrucao(M);
  m.NomeMaquinaEntrada = Imagem;
  if (LeCaracteres(m)) m.GerarImagemAtomo = true;
}

void InicioCompilacaoProducao(aSubMaquina*&, aCadeiaEntrada*, const std::string&) {
  Semantica().CompilandoFuncao = false;
}

void TerminoCompilacaoFuncao(aSubMaquina*&, aCadeiaEntrada*, const std::string&) {
  Semantica().CompilandoFuncao = false;
}

void InicioCompilacaoFuncao(aSubMaquina*&, aCadeiaEntrada*, const std::string&) {
  Semantica().CompilandoFuncao = true;
}

void LimparImagemUltimoAtomo(aSubMaquina*&, aCadeiaEntrada* Entrada, const std::string&) {
  if (Entrada == nullptr) return;
  Entrada->LimparImagem();
  Entrada->IgnorarProximoCaractere();
}

namespace {

// Compiler mode ends: the machine the run handed over becomes the machine
// under construction again, then the compiler goes.
void LiberarCompiladorCorrente(aSubMaquina*& M) {
  EstadoModulo& s = Semantica();
  if (s.MaquinaEntregue != nullptr) M = s.MaquinaEntregue;
  s.MaquinaEntregue = nullptr;
  s.CompiladorCorrente.reset();
}

}  // namespace

void DefinirCompiladorCorrente(aSubMaquina*& M, aCadeiaEntrada*, const std::string& Imagem) {
  Possuido<aCompilador> novo(new aCompilador(nullptr, nullptr, Imagem));
  LiberarCompiladorCorrente(M);
  Semantica().CompiladorCorrente = std::move(novo);
}

void DefinirSubMaquinaInicial(aSubMaquina*&, aCadeiaEntrada*, const std::string&) {
  Semantica().ProximaMaquinaInicial = true;
}

void GerarCompiladorCorrente(aSubMaquina*& M, aCadeiaEntrada*, const std::string&) {
  aCompilador* c = Semantica().CompiladorCorrente.get();
  if (c == nullptr) return;
  {
    aGeradorPrograma gerador(c->Nome(), c->CallBackProcs.get());
    c->GerarPrograma(gerador);
    gerador.Fechar();  // a unit that could not be written whole fails here
  }
  LiberarCompiladorCorrente(M);
}

namespace {

std::string Descricao(const std::vector<std::string>& lista, int32_t N, const char* desconhecida) {
  if (N < 1 || static_cast<std::size_t>(N) > lista.size()) return desconhecida;
  return lista[static_cast<std::size_t>(N) - 1];
}

}  // namespace

std::string ObterDescricaoAtomo(int32_t N) { return Descricao(Semantica().DescricoesAtomos, N, "AtomoDesconhecido"); }

std::string ObterDescricaoRotina(int32_t N) {
  return Descricao(Semantica().DescricoesRotinas, N, "RotinaDesconhecida");
}

}  // namespace tavo
