// The link step of a compiler object. Objects read from streams know what
// they refer to by name only: transitions register themselves when they name
// a routine or a sub-machine still unresolved, composite adaptive actions
// when they name a function of another machine. Ligar reads the machine
// bodies still pending, connects every machine to its entry machine, loads
// the semantic library by file name, and turns the registered names into
// references and entry points.
//
// A link that fails keeps, in TransicoesLigar, every transition it did not
// bind, so that a later link binds them instead of succeeding around them.
// Relinking with another library first unbinds every routine taken from the
// previous one (re-registering the named ones), then closes that library.
#include <unordered_set>

#include "engine/acao_adaptativa.h"
#include "engine/biblioteca_dinamica.h"
#include "engine/cadeia_entrada.h"
#include "engine/compilador.h"
#include "engine/contexto.h"
#include "engine/erros.h"
#include "engine/funcao.h"
#include "engine/transicao.h"

namespace tavo {
namespace {

// Calls `f` for every transition among the components under `raiz`: those of
// states and the patterns of elementary actions alike.
template <class F>
void ParaCadaTransicao(const TComponent& raiz, F&& f) {
  for (int i = 0; i < raiz.ComponentCount(); ++i) {
    TComponent* c = raiz.Component(i);
    if (auto* t = dynamic_cast<aTransicao*>(c)) f(*t);
    ParaCadaTransicao(*c, f);
  }
}

}  // namespace

void aCompilador::RegistrarTransicao(aTransicao* T) {
  if (T == nullptr) return;
  if (!TransicoesLigar) TransicoesLigar = std::make_unique<std::vector<aTransicao*>>();
  if (T->Pendente) {
    if (aSubMaquina* m = ObterMaquinaNome(T->Pendente->NomeSubMaquina)) {
      T->DefinirSubMaquina(m);
      T->Pendente.reset();
    }
  }
  if (!T->RotinaSemantica.empty() || T->Pendente) TransicoesLigar->push_back(T);
}

void aCompilador::RegistrarAcaoComposta(aAcaoAdaptativa* A) {
  if (A == nullptr) return;
  if (!AcoesCompostas) AcoesCompostas = std::make_unique<std::vector<aAcaoAdaptativa*>>();
  if (A->Composta) AcoesCompostas->push_back(A);
}

void aCompilador::LigarMaquinasEntrada() {
  for (int i = 0; i < ComponentCount(); ++i) {
    auto* m = dynamic_cast<aSubMaquina*>(Component(i));
    if (m == nullptr) continue;
    if (aSubMaquina* entrada = ObterMaquinaNome(m->NomeMaquinaEntrada))
      m->FMaquinaEntrada = entrada;
    else if (m->NomeMaquinaEntrada == "CadeiaEntrada")
      m->FMaquinaEntrada = Contexto().CadeiaEntradaAtual;
    else
      throw EAbort(erMaquinaEntradaInexistente(m->NomeMaquinaEntrada, m->Nome()));
    m->LigarExecucao();
  }
}

void aCompilador::CarregarBibliotecaSemantica() {
  if (BibliotecaSemantica.empty()) return;
  HBiblioteca nova = CarregarBiblioteca(BibliotecaSemantica);
  if (nova == nullptr)
    throw EAbort(erBibliotecaSemantica(BibliotecaSemantica));
  if (nova == Biblioteca) {
    LiberarBiblioteca(nova);  // the same library: keep a single load
    return;
  }
  if (Biblioteca != nullptr) DesligarBiblioteca();
  Biblioteca = nova;
}

void aCompilador::DesligarBiblioteca() {
  std::vector<aTransicao*> religar;
  std::unordered_set<aTransicao*> vistas;
  auto incluir = [&](aTransicao* t) {
    if (vistas.insert(t).second) religar.push_back(t);
  };
  if (TransicoesLigar)
    for (aTransicao* t : *TransicoesLigar) incluir(t);
  ParaCadaTransicao(*this, [&](aTransicao& t) {
    if (!t.RotinaSemantica.empty()) {
      t.DefinirEnderecoRotina(nullptr);
      incluir(&t);
    } else if (t.EnderecoRotina() != nullptr &&
               EnderecoPertenceABiblioteca(Biblioteca, reinterpret_cast<void*>(t.EnderecoRotina()))) {
      t.DefinirEnderecoRotina(nullptr);  // copied at run time without a name: cannot be bound again
    }
  });
  TransicoesLigar = std::make_unique<std::vector<aTransicao*>>(std::move(religar));
  EnderecoSalvarMaquinaGerada = nullptr;
  LiberarBiblioteca(Biblioteca);
  Biblioteca = nullptr;
}

void aCompilador::LigarAcoesCompostas() {
  if (!AcoesCompostas) return;
  for (aAcaoAdaptativa* a : *AcoesCompostas) {
    if (!a->Composta) continue;
    aSubMaquina* m = ObterMaquinaNome(a->FuncaoCompostaSubMaquina);
    if (m == nullptr) throw EAbort(erLinkSubMaquina(a->FuncaoCompostaSubMaquina));
    aFuncao* f = nullptr;
    if (!m->LocalizarFuncaoString(a->FuncaoCompostaNome, f))
      throw EAbort(erLinkFuncao(a->FuncaoCompostaNome));
    a->Funcao = f;
  }
}

void aCompilador::LigarTransicao(aTransicao& t) {
  if (t.Pendente) {
    aSubMaquina* m = ObterMaquinaNome(t.Pendente->NomeSubMaquina);
    if (m == nullptr) throw EAbort(erLinkSubMaquina(t.Pendente->NomeSubMaquina));
    t.DefinirSubMaquina(m);
    t.Pendente.reset();
  }
  if (Biblioteca != nullptr && !t.RotinaSemantica.empty()) {
    void* endereco = EnderecoProprioBiblioteca(Biblioteca, t.RotinaSemantica);
    if (endereco == nullptr)
      throw EAbort(erRotinaAusente(t.RotinaSemantica, BibliotecaSemantica));
    t.DefinirEnderecoRotina(reinterpret_cast<aRotinaSemantica>(endereco));
  } else {
    t.DefinirEnderecoRotina(nullptr);
  }
}

void aCompilador::LigarTransicoes() {
  if (!TransicoesLigar) return;
  std::vector<aTransicao*>& lista = *TransicoesLigar;
  std::size_t ligadas = 0;
  try {
    for (; ligadas < lista.size(); ++ligadas) LigarTransicao(*lista[ligadas]);
  } catch (...) {
    lista.erase(lista.begin(), lista.begin() + static_cast<std::ptrdiff_t>(ligadas));
    throw;
  }
  TransicoesLigar.reset();
}

void aCompilador::Ligar() {
  CarregarMaquinasPendentes();
  LigarMaquinasEntrada();
  CarregarBibliotecaSemantica();
  LigarAcoesCompostas();
  LigarTransicoes();
  if (Biblioteca != nullptr) EnderecoSalvarMaquinaGerada = EnderecoProprioBiblioteca(Biblioteca, "SalvarMaquinaGerada");
}

}  // namespace tavo
