// Routines that collect one production (or one elementary-action pattern)
// into the per-production state: its origin and destination states, its
// origin atom (a name, a character, a number, or every character but one),
// the atom it pushes, the machine it calls and its semantic routine. In
// function mode states and atoms may be symbols of the current function.
#include "compiler/semantics/comum.h"
#include "compiler/semantics/rotinas_semanticas.h"
#include "engine/debug_info.h"
#include "engine/estado.h"
#include "engine/funcao.h"
#include "engine/submaquina.h"

namespace tavo {

namespace {

// Production mode: the origin state, which gets the line of its first use as
// an origin; the first state created so becomes the machine's initial state.
aEstado* EstadoDeOrigem(aSubMaquina& m, const aCadeiaEntrada* Entrada, const std::string& nome) {
  bool criado = false;
  aEstado* e = LocalizarCriarEstadoDe(m, nome, &criado);
  if (!e->DebugInfo) {
    e->DebugInfo.reset(new aDebugInfo(nullptr));
    e->DebugInfo->Linha = LinhaDe(Entrada);
  }
  if (criado && m.ObterEstadoInicial() == nullptr) m.DefinirEstadoInicial(e);
  return e;
}

// The name of the current function's symbol at `posicao`; empty for none.
std::string NomeDoSimbolo(int32_t posicao) {
  const auto& nomes = FuncaoCorrente().NomesVariaveis;
  if (!nomes || posicao < 0 || static_cast<std::size_t>(posicao) >= nomes->size()) return {};
  return (*nomes)[static_cast<std::size_t>(posicao)];
}

}  // namespace

void InicializarProducao(aSubMaquina*&, aCadeiaEntrada*, const std::string&) {
  EstadoModulo& s = Semantica();
  s.Producao = EstadoProducao{};
  s.ProximaMaquinaInicial = false;
}

void LocalizarCriarEstadoOrigem(aSubMaquina*& M, aCadeiaEntrada* Entrada, const std::string& Imagem) {
  EstadoModulo& s = Semantica();
  aSubMaquina& m = MaquinaEmConstrucao(M);
  s.Producao.EstadoOrigemCorrente = s.CompilandoFuncao
                                        ? SimboloOuEstado(m, Imagem, s.Producao.ParamEstadoOrigem, Mensagem::E012)
                                        : EstadoDeOrigem(m, Entrada, Imagem);
}

void LocalizarCriarEstado(aSubMaquina*& M, aCadeiaEntrada* Entrada, const std::string& Imagem) {
  EstadoModulo& s = Semantica();
  if (s.CompilandoFuncao) Falhar(Mensagem::E019, Imagem);
  s.Producao.EstadoOrigemCorrente = EstadoDeOrigem(MaquinaEmConstrucao(M), Entrada, Imagem);
}

void DefinirEstadoOrigemFinal(aSubMaquina*&, aCadeiaEntrada*, const std::string&) {
  EstadoModulo& s = Semantica();
  EstadoProducao& p = s.Producao;
  if (s.CompilandoFuncao) {
    // Named by its state, or by the symbol that stands for it.
    std::string nome = p.EstadoOrigemCorrente != nullptr ? p.EstadoOrigemCorrente->Nome()
                                                         : NomeDoSimbolo(p.ParamEstadoOrigem);
    if (!nome.empty()) Falhar(Mensagem::E020, nome);
  }
  if (p.EstadoOrigemCorrente == nullptr) Falhar(Mensagem::E906);
  p.EstadoOrigemCorrente->Definido = true;
  p.ProducaoSemTransicao = true;
}

void DefinirAtomoOrigem(aSubMaquina*& M, aCadeiaEntrada*, const std::string& Imagem) {
  EstadoModulo& s = Semantica();
  if (s.CompilandoFuncao && SimboloDaFuncao(Imagem, s.Producao.ParamAtomoOrigem)) return;
  aSubMaquina& m = MaquinaEmConstrucao(M);
  std::vector<std::string>& imports = m.Imports().ImagemAtomos;
  int posicao = s.Imports.Posicao(imports, Imagem);
  // A machine that reads characters numbers its atoms by character code:
  // only the empty atom (entry 0) may be named.
  if (posicao != 0 && LeCaracteres(m)) Falhar(Mensagem::E003, Imagem);
  if (posicao < 0) {
    imports.push_back(Imagem);
    posicao = static_cast<int>(imports.size()) - 1;
  }
  s.Producao.AtomoOrigemCorrente = posicao;
}

void DefinirAtomoOrigemString(aSubMaquina*& M, aCadeiaEntrada*, const std::string& Imagem) {
  ExigirCaracteres(MaquinaEmConstrucao(M));
  Semantica().Producao.AtomoOrigemCorrente = CodigoDoLiteral(Imagem, Mensagem::CadeiaOrigemMaiuscula);
}

void DefinirAtomoOrigemNumero(aSubMaquina*& M, aCadeiaEntrada*, const std::string& Imagem) {
  ExigirCaracteres(MaquinaEmConstrucao(M));
  Semantica().Producao.AtomoOrigemCorrente = NumeroDeOrigem(Imagem);
}

void DefinirAtomoOrigemStringMenos(aSubMaquina*& M, aCadeiaEntrada*, const std::string& Imagem) {
  if (Semantica().CompilandoFuncao) FalharNaoImplementado(Mensagem::QualquerString);
  ExigirCaracteres(MaquinaEmConstrucao(M));
  Semantica().Producao.AtomoOrigemCorrente = ~CodigoDoLiteral(Imagem, Mensagem::CadeiaOrigem);
}

void DefinirAtomoOrigemNumeroMenos(aSubMaquina*& M, aCadeiaEntrada*, const std::string& Imagem) {
  if (Semantica().CompilandoFuncao) FalharNaoImplementado(Mensagem::QualquerNumero);
  ExigirCaracteres(MaquinaEmConstrucao(M));
  Semantica().Producao.AtomoOrigemCorrente = ~NumeroDeOrigem(Imagem);
}

void LocalizarCriarEstadoDestino(aSubMaquina*& M, aCadeiaEntrada*, const std::string& Imagem) {
  EstadoModulo& s = Semantica();
  aSubMaquina& m = MaquinaEmConstrucao(M);
  s.Producao.EstadoDestinoCorrente = s.CompilandoFuncao
                                         ? SimboloOuEstado(m, Imagem, s.Producao.ParamEstadoDestino, Mensagem::E013)
                                         : LocalizarCriarEstadoDe(m, Imagem);
}

void LocalizarCriarMaquinaDestino(aSubMaquina*&, aCadeiaEntrada*, const std::string& Imagem) {
  Semantica().Producao.NomeMaquinaDestino = Imagem;
}

void DefinirAtomoDestino(aSubMaquina*& M, aCadeiaEntrada*, const std::string& Imagem) {
  EstadoModulo& s = Semantica();
  EstadoProducao& p = s.Producao;
  if (s.CompilandoFuncao && SimboloDaFuncao(Imagem, p.ParamAtomoDestino)) return;
  aSubMaquina& m = MaquinaEmConstrucao(M);
  int posicao = s.Exports.Posicao(m.Exports().ImagemAtomos, Imagem);
  if (posicao >= 0) {
    p.AtomoDestinoCorrente = posicao;
    return;
  }
  // The origin atom's own name pushes nothing. An origin atom that is no
  // position of the imports image (a character code, a complement) is no match.
  const std::vector<std::string>& imports = m.Imports().ImagemAtomos;
  int32_t origem = p.AtomoOrigemCorrente;
  if (origem >= 0 && static_cast<std::size_t>(origem) < imports.size() &&
      imports[static_cast<std::size_t>(origem)] == Imagem) {
    p.AtomoDestinoCorrente = 0;
    return;
  }
  Falhar(Mensagem::E006, Imagem);
}

void DefinirAtomoDestinoString(aSubMaquina*& M, aCadeiaEntrada*, const std::string& Imagem) {
  ExigirCaracteres(MaquinaEmConstrucao(M));
  Semantica().Producao.AtomoDestinoCorrente = -CodigoDoLiteral(Imagem, Mensagem::CadeiaOrigemMaiuscula);
}

void DefinirRotinaSemantica(aSubMaquina*&, aCadeiaEntrada*, const std::string& Imagem) {
  Semantica().Producao.NomeRotinaSemantica = Imagem;
}

}  // namespace tavo
