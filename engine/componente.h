// The component base of the model. A component has an owner that frees it
// together with itself, and a name unique among its owner's components
// (compared without regard to case; the empty name is always allowed).
// Destroying a component frees the components it owns, last first, and takes
// it out of its owner's list. Classes that a stream may hold are registered by
// name in one process-wide registry.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/excecoes.h"
#include "engine/indice_nomes.h"
#include "engine/lista_componentes.h"
#include "engine/nomes.h"

namespace tavo {

class TFiler;
class TReader;
class TWriter;

class TAVO_API TComponent {
 public:
  explicit TComponent(TComponent* owner);
  // A component of `owner` named "_" + owner's name + "_" + `numero`. The
  // name is kept as the number (a '0', which no identifier begins with, and
  // the number's four bytes) until someone reads it (Name): the owner finds
  // the component by the number meanwhile, outside its index of names. The
  // owner's name at that first reading makes the name; the owner fixes its
  // components' names before it is renamed, and a component fixes its own
  // before it changes owner.
  struct Numero {
    uint32_t numero;
  };
  TAVO_EM_LINHA TComponent(TComponent* owner, Numero numero)
      : owner_(owner), name_(CodigoDoNumero(numero).bytes, sizeof(CodigoNumero::bytes)) {
    if (owner != nullptr) owner->components_.push_back(this);
  }
  // A component of `owner` kept outside the owner's list: the owner finds
  // and frees it by other means (a state, the transitions its table holds),
  // and it leaves no entry behind (SairSemLista) when it ends.
  struct SemLista {};
  TAVO_EM_LINHA TComponent(TComponent* owner, SemLista) : owner_(owner) {}
  virtual ~TComponent();
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const { return owner_; }
  // A component named by a number gets its whole name here, the first time
  // it is asked for.
  const std::string& Name() const {
    if (NomeAdiado()) [[unlikely]]
      FixarNome();
    return name_;
  }
  // Renames; raises EComponentError for an invalid identifier or a name that
  // another component of the same owner bears.
  void SetName(const std::string& nome);
  // The same with the name's hash (HashDoNome) already at hand.
  void SetName(const std::string& nome, uint32_t hash);

  int ComponentCount() const { return static_cast<int>(components_.size()); }
  // Owns no component and keeps no list for any: nothing of its own list
  // to free (one test).
  bool SemComponentes() const { return components_.Nada(); }
  TComponent* Component(int i) const { return components_[static_cast<std::size_t>(i)]; }
  // The owned component of that name (case-insensitive), or nullptr.
  TComponent* FindComponent(std::string_view nome) const;
  TComponent* FindComponent(std::string_view nome, uint32_t hash) const;
  // Makes this the owner of `c`, taking it from its previous owner.
  void InsertComponent(TComponent* c);

  // The class name a stream records for this object.
  virtual std::string ClassName() const;
  // Called once a stream has read the whole object.
  virtual void Loaded() {}

  // Streaming. WriteProperties writes the published properties that are
  // stored, in declaration order, inherited ones first; ReadProperty reads
  // the published property `nome` and is false when the class has none of
  // that name; DefineProperties declares the class's own stream forms;
  // GetChildren names the owned components written as child records.
  virtual void WriteProperties(TWriter& writer) const;
  virtual bool ReadProperty(TReader& reader, std::string_view nome);
  virtual void DefineProperties(TFiler& filer);
  virtual void GetChildren(const std::function<void(TComponent&)>& proc) const;

 protected:
  // Frees every owned component, last first. Derived destructors call it
  // before they free what their components may still refer to.
  // The name index goes first: nothing is looked up by name among
  // components that are all leaving, and each leaves without a hash. A
  // component that owns none (most transitions) pays one test.
  void DestroyComponents() {
    if (!components_.empty()) LiberarOsComponentes();
  }
  // Names a component that bears no name yet with `nome`, without the
  // checks of SetName and outside its owner's index of names: the caller
  // knows that `nome` is an identifier that no component of the owner
  // bears, and the owner finds the component by that name itself
  // (ProcurarForaDoIndice) while it holds it.
  void NomearForaDoIndice(std::string nome);
  bool NomeAdiado() const { return !name_.empty() && name_[0] == '0'; }
  // The component of that name in this owner's index only, or nullptr.
  TComponent* ProcurarNoIndice(std::string_view nome, uint32_t hash) const;
  // Enters `c`, a component named outside the index, into this owner's
  // index under its name, whose hash is `hash`.
  void IndexarNome(TComponent* c, uint32_t hash) { Indexar(c, hash); }
  // The component named `nome` among those this owner named outside its
  // index, or nullptr; FindComponent asks when its index has no such name.
  virtual TComponent* ProcurarForaDoIndice(std::string_view nome, uint32_t hash) const;
  // Called when `c` leaves this owner (freed or taken by another), before
  // it has left.
  virtual void ComponenteSaindo(TComponent* c);
  // For an owner leaving with all its components: every component for which
  // `sai(c)` holds leaves the list in one pass, without an owner, and is
  // handed to `liberar(c)`, which ends it and must not touch this owner's
  // components. The name index goes first.
  template <class Sai, class Liberar>
  void SoltarComponentes(Sai sai, Liberar liberar) {
    components_.DescartarIndice();
    components_.RemoverSe([&](TComponent* c) {
      if (!sai(c)) return false;
      c->owner_ = nullptr;
      liberar(c);
      return true;
    });
  }
  // A component made SemLista, ending: its owner holds no entry to drop.
  void SairSemLista() { owner_ = nullptr; }
  // Drops the name index, for an owner about to free all its components.
  void DescartarIndiceDeNomes() { components_.DescartarIndice(); }
  // Called before this component is renamed: the names of its components
  // kept as numbers are made while its name stands.
  virtual void FixarNomesDosComponentes();
  // Called when a component of this owner enters its index under `nome`.
  virtual void NomeIndexado(std::string_view nome);
  // Called when the owner changed after construction (InsertComponent, or
  // the component left its owner), so that a derived class keeps what it
  // derives from its owner in step; during construction and destruction
  // the base's empty version runs, so constructors settle it themselves.
  virtual void DonoMudou() {}

 private:
  void RemoveComponent(TComponent* c);
  void LiberarOsComponentes();
  void Indexar(TComponent* c, uint32_t hash);
  void Desindexar(TComponent* c);
  void FixarNome() const;
  // The name kept for a number: '0' and the number's four bytes.
  struct CodigoNumero {
    char bytes[5];
  };
  // The number's bytes go lowest first: on a little-endian machine, its
  // memory image as it stands.
  static CodigoNumero CodigoDoNumero(Numero n) {
    CodigoNumero codigo{{'0'}};
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(codigo.bytes + 1, &n.numero, sizeof n.numero);
    } else {
      for (int i = 0; i < 4; ++i) codigo.bytes[1 + i] = static_cast<char>(n.numero >> (8 * i));
    }
    return codigo;
  }

  TComponent* owner_;
  mutable std::string name_;  // '0' and four bytes while the name is kept as a number
  // The owned components, with the index of the named ones by name.
  ListaComponentes components_;

 public:
  // Last, so that a derived class's first four-byte field shares its word.
  int32_t Tag = 0;
};

// Deletes a component and everything it owns.
struct LiberarComponente {
  void operator()(TComponent* c) const { delete c; }
};
template <class T>
using Possuido = std::unique_ptr<T, LiberarComponente>;

// Members of these types own nothing: an object whose other members own
// nothing either may end without its destructor (the checks beside the
// conditions that decide so, aTransicao::SoBloco and
// aEstado::SairComMaquina).
template <class... T>
inline constexpr bool NadaPossuem = (std::is_trivially_destructible_v<T> && ...);

// The registry of classes by name, for stream reading.
using FabricaComponente = TComponent* (*)(TComponent* owner);
TAVO_API void RegistrarClasse(const std::string& nome, FabricaComponente fabrica);
// nullptr when no class of that name is registered.
TAVO_API FabricaComponente ObterClasse(std::string_view nome);

}  // namespace tavo
