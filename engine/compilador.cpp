/*
 * Builds the atom-name list (built-in names first, then names added later, each numbered by its
 * position), creates and tears down the compiler, and registers its class for stream reading.
 */
#include "engine/compilador.h"

#include "engine/biblioteca_dinamica.h"
#include "engine/contexto.h"
#include "engine/tabela_atomos.h"

namespace tavo {

aNomesAtomos::aNomesAtomos() {
  for (const auto& a : TabelaAtomos) Incorporar(a.Nome);
}

void aNomesAtomos::Incorporar(const std::string& nome) {
  // emplace refuses a name already present, so a duplicate keeps its first number and the vector
  // stays aligned with the index.
  if (indice_.emplace(nome, Count()).second) nomes_.push_back(nome);
}

int aNomesAtomos::Numero(std::string_view nome) const {
  auto it = indice_.find(nome);
  return it == indice_.end() ? -1 : it->second;
}

aCompilador::aCompilador(TComponent* AOwner) : TComponent(AOwner) {}

aCompilador::aCompilador(TComponent* AOwner, aCallBackProcs* ACallBack, const std::string& nm)
    : TComponent(AOwner), Versao("1.00"), CallBackProcs(ACallBack) {
  SetName(nm);
}

aCompilador::~aCompilador() {
  // These hold only pointers to machines, so they are dropped before any machine is freed.
  MaquinasPendentes.clear();
  TransicoesLigar.reset();
  AcoesCompostas.reset();
  MaquinaInicial = nullptr;
  LiberarMaquinaGerada();
  // The machines may run code of the semantic library while they are freed
  // (nothing does today, but routine addresses point into it): free them
  // first, then the library.
  maquinas_.Limpar();
  DestroyComponents();
  LiberarBiblioteca(Biblioteca);
  Biblioteca = nullptr;
  EsquecerObjeto(this);
  EsquecerObjeto(CallBackProcs.get());
}

std::string aCompilador::ClassName() const { return "aCompilador"; }

void aCompilador::LiberarMaquinaGerada() {
  // A machine taken by a component owner is freed with that owner, not here.
  if (MaquinaGerada != nullptr && MaquinaGerada->Owner() == nullptr) delete MaquinaGerada;
  MaquinaGerada = nullptr;
}

void aCompilador::IncorporarAtomos(const std::vector<std::string>& Nomes) {
  if (!nomesAtomos_) nomesAtomos_ = std::make_unique<aNomesAtomos>();
  // Starts at 1: entry 0 of Nomes is never added.
  for (std::size_t i = 1; i < Nomes.size(); ++i) nomesAtomos_->Incorporar(Nomes[i]);
}

int aCompilador::NumeroAtomo(std::string_view nm) const { return nomesAtomos_ ? nomesAtomos_->Numero(nm) : -1; }

void aCompilador::NomeAtomo(int N, std::string& nm) const {
  if (!nomesAtomos_) return;
  // With no list, nm is left as it was; a number outside 0..Count()-1 gives an empty name.
  nm = (N < 0 || N >= nomesAtomos_->Count()) ? std::string() : (*nomesAtomos_)[N];
}

namespace {
const bool registrado =
    (RegistrarClasse("aCompilador", [](TComponent* o) -> TComponent* { return new aCompilador(o); }), true);
}

}  // namespace tavo
