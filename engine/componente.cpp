/*
 * Keeps each component in its owner's list and, once named, in the owner's name index, which
 * lookups try before the derived owner's own search. Renaming, changing owner and destruction keep
 * list, index and owner pointer in step through the hooks ComponenteSaindo, NomeIndexado and
 * DonoMudou.
 */
#include "engine/componente.h"

#include "engine/erros.h"
#include "engine/fluxo_componentes.h"

#include <algorithm>
#include <mutex>

namespace tavo {

// A new component has no name and no owner yet, so joining its owner needs
// none of InsertComponent's checks, and DonoMudou would run the base's.
TComponent::TComponent(TComponent* owner) : owner_(owner) {
  if (owner != nullptr) owner->components_.push_back(this);
}

TComponent::~TComponent() {
  // Children go first, each taking itself out of this list; then this leaves its owner, which runs
  // the owner's ComponenteSaindo.
  DestroyComponents();
  if (owner_ != nullptr) owner_->RemoveComponent(this);
}

void TComponent::LiberarOsComponentes() {
  // Each delete runs the child's destructor, which removes it from this list through
  // RemoveComponent, so the loop ends when the last child has left.
  components_.DescartarIndice();
  while (!components_.empty()) delete components_.back();
}

void TComponent::SetName(const std::string& nome) { SetName(nome, HashDoNome(nome)); }

void TComponent::SetName(const std::string& nome, uint32_t hash) {
  // The comparison is case-sensitive, so renaming "abc" to "ABC" proceeds; the duplicate check
  // below then finds this component itself and lets it pass.
  if (nome == Name()) return;
  if (!nome.empty() && !IdentificadorValido(nome))
    throw EComponentError(erNomeComponenteInvalido(nome));
  if (owner_ != nullptr && !nome.empty()) {
    TComponent* outro = owner_->FindComponent(nome, hash);
    if (outro != nullptr && outro != this)
      throw EComponentError(erComponenteRepetido(nome));
  }
  FixarNomesDosComponentes();
  // Desindexar hashes the current name_, so it must run before the assignment.
  if (owner_ != nullptr && !name_.empty()) owner_->Desindexar(this);
  name_ = nome;
  if (owner_ != nullptr && !name_.empty()) owner_->Indexar(this, hash);
}

void TComponent::NomearForaDoIndice(std::string nome) { name_ = std::move(nome); }

void TComponent::FixarNome() const {
  uint32_t numero = 0;
  // Bytes 4 down to 1 rebuild the number stored lowest first: '0',7,0,0,0 gives 7, and under an
  // owner named "S" the name becomes "_S_7".
  for (std::size_t i = name_.size(); i-- > 1;) numero = (numero << 8) | static_cast<unsigned char>(name_[i]);
  const std::string_view dono = owner_ != nullptr ? std::string_view(owner_->Name()) : std::string_view();
  std::string nome;
  nome.reserve(dono.size() + 12);
  nome.append(1, '_').append(dono).append(1, '_').append(std::to_string(numero));
  name_ = std::move(nome);
}

void TComponent::FixarNomesDosComponentes() {
  for (std::size_t i = 0; i < components_.size(); ++i)
    if (components_[i]->NomeAdiado()) components_[i]->FixarNome();
}

void TComponent::NomeIndexado(std::string_view) {}

TComponent* TComponent::ProcurarForaDoIndice(std::string_view, uint32_t) const { return nullptr; }
void TComponent::ComponenteSaindo(TComponent*) {}

namespace {
std::string_view NomeDe(const TComponent* c) { return c->Name(); }
}  // namespace

void TComponent::Indexar(TComponent* c, uint32_t hash) {
  components_.CriarIndiceDeNomes().Inserir(c, hash);
  NomeIndexado(c->name_);
}

void TComponent::Desindexar(TComponent* c) {
  if (auto* indice = components_.IndiceDeNomes()) indice->Remover(c, HashDoNome(c->name_));
}

TComponent* TComponent::FindComponent(std::string_view nome) const {
  return nome.empty() ? nullptr : FindComponent(nome, HashDoNome(nome));
}

TComponent* TComponent::FindComponent(std::string_view nome, uint32_t hash) const {
  if (nome.empty()) return nullptr;
  // The index is tried first; the base's fallback finds nothing, while derived owners search the
  // names they keep outside the index.
  if (TComponent* c = ProcurarNoIndice(nome, hash)) return c;
  return ProcurarForaDoIndice(nome, hash);
}

TComponent* TComponent::ProcurarNoIndice(std::string_view nome, uint32_t hash) const {
  const auto* indice = components_.IndiceDeNomes();
  return indice != nullptr ? indice->Procurar(nome, hash, NomeDe) : nullptr;
}

std::string TComponent::ClassName() const { return "TComponent"; }

void TComponent::WriteProperties(TWriter& writer) const { writer.IntegerProperty("Tag", Tag, 0); }

bool TComponent::ReadProperty(TReader& reader, std::string_view nome) {
  if (!MesmoNome(nome, "Tag")) return false;
  Tag = reader.ReadInteger();
  return true;
}

void TComponent::DefineProperties(TFiler&) {}
void TComponent::GetChildren(const std::function<void(TComponent&)>&) const {}

void TComponent::InsertComponent(TComponent* c) {
  if (c->owner_ == this) return;
  c->Name();  // a name kept as a number is made while the old owner stands
  // Checked before anything changes, so a clash leaves c with its old owner.
  if (!c->name_.empty() && FindComponent(c->name_) != nullptr)
    throw EComponentError(erComponenteRepetido(c->name_));
  // Leaving the old owner clears owner_ and runs DonoMudou once; it runs again below with the new
  // owner.
  if (c->owner_ != nullptr) c->owner_->RemoveComponent(c);
  c->owner_ = this;
  components_.push_back(c);
  if (!c->name_.empty()) Indexar(c, HashDoNome(c->name_));
  c->DonoMudou();
}

void TComponent::RemoveComponent(TComponent* c) {
  ComponenteSaindo(c);
  components_.Remover(c);
  if (!c->name_.empty()) Desindexar(c);
  c->owner_ = nullptr;
  c->DonoMudou();
}

namespace {

struct RegistroClasses {
  std::mutex trava;
  std::unordered_map<std::string, FabricaComponente, HashNome, IgualNome> classes;
};

RegistroClasses& Registro() {
  // A function-local static is built on first use, so registrations from other files' static
  // initialisers find it ready.
  static RegistroClasses registro;
  return registro;
}

}  // namespace

void RegistrarClasse(const std::string& nome, FabricaComponente fabrica) {
  auto& r = Registro();
  std::lock_guard<std::mutex> g(r.trava);
  // A second registration under the same name replaces the first factory.
  r.classes[nome] = fabrica;
}

FabricaComponente ObterClasse(std::string_view nome) {
  auto& r = Registro();
  std::lock_guard<std::mutex> g(r.trava);
  auto it = r.classes.find(nome);
  return it == r.classes.end() ? nullptr : it->second;
}

}  // namespace tavo
