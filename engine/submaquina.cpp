#include "engine/submaquina.h"

#include <climits>
#include <cstring>

#include "engine/compilador.h"
#include "engine/contexto.h"
#include "engine/funcao.h"

namespace tavo {

aSubMaquinaImports::aSubMaquinaImports(TComponent* AOwner) : TComponent(AOwner) {}
std::string aSubMaquinaImports::ClassName() const { return "aSubMaquinaImports"; }

aSubMaquinaExports::aSubMaquinaExports(TComponent* AOwner) : TComponent(AOwner) {}
std::string aSubMaquinaExports::ClassName() const { return "aSubMaquinaExports"; }

aSubMaquina::aSubMaquina(TComponent* AOwner)
    : TComponent(AOwner), exports_(new aSubMaquinaExports(this)), imports_(new aSubMaquinaImports(this)) {}

aSubMaquina::aSubMaquina(TComponent* AOwner, aCallBackProcs* ACallBack, const std::string& nm)
    : aSubMaquina(AOwner) {
  CallBackProcs = ACallBack;
  SetName(nm);
  exports_->MaquinaOwner = nm;
}

namespace {

// Frees the components of `dono` of class T, last first: each leaves the
// owner's list near its end, so a machine that generated many states is
// freed in time proportional to their number.
template <class T>
void LiberarComponentes(TComponent& dono) {
  for (int i = dono.ComponentCount() - 1; i >= 0; --i)
    if (auto* c = dynamic_cast<T*>(dono.Component(i))) delete c;
}

}  // namespace

// The states, then the functions, that the machine owns; a state of another
// owner that was added to the table is that owner's to free. The pools go
// last: the transitions they hold leave with the states that own them.
aSubMaquina::~aSubMaquina() {
  linhas_.reset();
  DescartarIndiceDeNomes();
  estados_.Limpar();
  funcoes_.Limpar();
  LiberarEstadosGerados();
  LiberarComponentes<aEstado>(*this);
  LiberarComponentes<aFuncao>(*this);
  DestroyComponents();
  ReservaBlocos::Abandonar(std::move(reservaTransicoes_));
  ReservaBlocos::Abandonar(std::move(reservaEstados_));
  EsquecerObjeto(this);
}

// The generated states that the machine still owns leave in one pass over
// its components, told apart by their address, and every thread forgets
// them at once; their blocks go with the pool, and so do those of the
// transitions from the machine's pool that they hold, when these hold
// nothing to free.
void aSubMaquina::LiberarEstadosGerados() {
  if (!reservaEstados_) return;
  const ReservaBlocos& reserva = *reservaEstados_;
  EsquecerObjetosSe([&reserva](const void* objeto) { return reserva.Contem(objeto); });
  const ReservaBlocos* transicoes = reservaTransicoes_.get();
  std::size_t saidos = 0;
  std::size_t transicoesSoltas = 0;
  ReservaBlocos::Pertence gerado(reserva);
  SoltarComponentes([&gerado](const TComponent* c) { return gerado(c); },
                    [&](TComponent* c) {
                      transicoesSoltas += aEstado::SairComMaquina(static_cast<aEstado*>(c), transicoes);
                      ++saidos;
                    });
  reservaEstados_->SoltarEmBloco(saidos);
  if (transicoesSoltas > 0) reservaTransicoes_->SoltarEmBloco(transicoesSoltas);
}

std::string aSubMaquina::ClassName() const { return "aSubMaquina"; }

void aSubMaquina::Loaded() {
  TComponent::Loaded();
  CallBackProcs = Contexto().CallBackProcsAtual;
}

void aSubMaquina::DefinirNome(const std::string& nm) {
  SetName(nm);
  exports_->MaquinaOwner = nm;
}

void aSubMaquina::AdicionarFuncao(aFuncao* F) { funcoes_.Adicionar(F); }

// The generated states the machine holds, named outside its index of
// component names, are found in its state table; only an entry whose address
// lies in the machine's pool of states is read, and it must still be the
// machine's (one that leaves is taken out of the table, ComponenteSaindo).
TComponent* aSubMaquina::ProcurarForaDoIndice(std::string_view nome, uint32_t hash) const {
  if (!reservaEstados_) return nullptr;
  if (aEstado* e = ProcurarNumerado(nome)) return e;
  const ReservaBlocos& reserva = *reservaEstados_;
  return estados_.ProcurarEntre(nome, hash,
                                [&](const aEstado* e) { return reserva.Contem(e) && e->Owner() == this; });
}

bool aSubMaquina::LocalizarEstadoString(std::string_view nm, aEstado*& E) const {
  if (estados_.Localizar(nm, E)) return true;
  aEstado* e = ProcurarNumerado(nm);
  if (e == nullptr) return false;
  E = e;
  return true;
}

void aSubMaquina::AdicionarEstado(aEstado* E) {
  const std::string& nome = E->Name();
  if (ProcurarNumerado(nome) != nullptr) return;
  NotarNome(nome);
  estados_.Adicionar(E);
}

void aSubMaquina::NomeIndexado(std::string_view nome) { NotarNome(nome); }

void aSubMaquina::FixarNomesDosComponentes() {
  if (!estados_.ForaDoIndice().empty()) nomeSublinhado_ = true;
  estados_.IndexarForaDoIndice();
  TComponent::FixarNomesDosComponentes();
}

// The states outside the table's index were numbered one after another from
// primeiroNumerado_, so the number in the name gives the entry; the entry's
// name (made now, if it was not yet) must still be the one asked for.
aEstado* aSubMaquina::ProcurarNumerado(std::string_view nome) const {
  const std::vector<aEstado*>& numerados = estados_.ForaDoIndice();
  const std::string& maquina = Nome();
  const std::size_t prefixo = maquina.size() + 2;
  if (numerados.empty() || nome.size() <= prefixo || nome.size() > prefixo + 10 || nome[0] != '_' ||
      nome[prefixo - 1] != '_' || !MesmoNome(nome.substr(1, maquina.size()), maquina))
    return nullptr;
  uint64_t numero = 0;
  for (char c : nome.substr(prefixo)) {
    if (c < '0' || c > '9') return nullptr;
    numero = numero * 10 + static_cast<uint64_t>(c - '0');
  }
  if (numero < static_cast<uint64_t>(primeiroNumerado_) || numero - static_cast<uint64_t>(primeiroNumerado_) >= numerados.size())
    return nullptr;
  aEstado* e = numerados[numero - static_cast<uint64_t>(primeiroNumerado_)];
  return MesmoNome(e->Name(), nome) ? e : nullptr;
}

void aSubMaquina::AcharCapacidadeGerados() {
  capacidadeGerados_ = aEstado::CapacidadeDaMaquina(this);
  capacidadeDe_ = FMaquinaEntrada;
}

// One lookup of the table serves both the check and the addition that
// follows (AdicionarGerado).
bool aSubMaquina::NomeGeradoTomado(const aEstado::NomeLivre& nome, aEstado*& naTabela) const {
  if (ProcurarNoIndice(nome.nome, nome.hash) != nullptr) return true;
  if (ProcurarNumerado(nome.nome) != nullptr) return true;
  naTabela = estados_.ProcurarEntre(nome.nome, nome.hash, [](const aEstado*) { return true; });
  return naTabela != nullptr && reservaEstados_ && reservaEstados_->Contem(naTabela) && naTabela->Owner() == this;
}

// A generated state that leaves the machine (freed alone, or taken by
// another owner) leaves its table too, where its name would be found.
void aSubMaquina::ComponenteSaindo(TComponent* c) {
  if (reservaEstados_ && reservaEstados_->Contem(c)) estados_.Remover(c);
}

aEstado::NomeLivre aSubMaquina::ProximoNomeGerado() {
  PrefixoGerados& p = prefixoGerados_;
  const std::string& maquina = Nome();
  if (p.prefixo.size() != maquina.size() + 2 || std::memcmp(p.prefixo.data() + 1, maquina.data(), maquina.size()) != 0) {
    p.prefixo = "_" + maquina + "_";
    p.hash = ContinuarHashNome(InicioHashNome, p.prefixo);
  }
  // The digits, written backwards into the end of the buffer, and hashed
  // on from the prefix's hash (a digit folds to itself).
  char digitos[12];
  char* inicio = digitos + sizeof digitos;
  auto n = static_cast<uint32_t>(++NumeroGerados);
  do {
    *--inicio = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n != 0);
  const std::string_view sufixo(inicio, static_cast<std::size_t>(digitos + sizeof digitos - inicio));
  aEstado::NomeLivre gerado;
  gerado.nome.reserve(p.prefixo.size() + sufixo.size());
  gerado.nome.append(p.prefixo).append(sufixo);
  gerado.hash = static_cast<uint32_t>(ContinuarHashNome(p.hash, sufixo));
  return gerado;
}

aCallBackProcs* RegistroDaMaquina(const aSubMaquina* maquina) {
  if (maquina != nullptr) {
    if (maquina->CallBackProcs != nullptr) return maquina->CallBackProcs;
    auto* compilador = dynamic_cast<const aCompilador*>(maquina->Owner());
    if (compilador != nullptr && compilador->CallBackProcs) return compilador->CallBackProcs.get();
  }
  return Contexto().CallBackProcsAtual;
}

std::string aSubMaquina::ObterImagem() { return Imagem; }
void aSubMaquina::CriarConfiguracaoInicial() { EstadoInicial = nullptr; }
void aSubMaquina::DefinirConfiguracaoInicial() {}

void aSubMaquina::CompilarLinhas() {
  linhasTentadas_ = true;
  linhas_ = LinhasCompiladas::Compilar(*this);
}

namespace {
const bool registrado =
    (RegistrarClasse("aSubMaquina", [](TComponent* o) -> TComponent* { return new aSubMaquina(o); }),
     RegistrarClasse("aSubMaquinaImports", [](TComponent* o) -> TComponent* { return new aSubMaquinaImports(o); }),
     RegistrarClasse("aSubMaquinaExports", [](TComponent* o) -> TComponent* { return new aSubMaquinaExports(o); }),
     true);
}

}  // namespace tavo
