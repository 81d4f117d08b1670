// Helpers of the stream tests: byte notation, and a component class with a
// published property of every value kind, a defined binary property, a
// defined nested record and child records.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/fluxo_componentes.h"

namespace tavo::teste {

// Bytes from hex pairs separated by blanks: H("02 7F").
inline std::string H(const std::string& hex) {
  std::istringstream in(hex);
  std::string bytes;
  // Each blank-separated token is parsed in base 16, so "02 7F" gives the bytes 0x02 and 0x7F. A
  // token that is not hex makes std::stoi throw.
  for (std::string par; in >> par;) bytes.push_back(static_cast<char>(std::stoi(par, nullptr, 16)));
  return bytes;
}

// A short string: length byte and text.
inline std::string N(const std::string& s) { return static_cast<char>(s.size()) + s; }

// The reverse of H: each byte becomes two uppercase hex digits, separated by blanks, so Hex(H("02
// 7f")) is "02 7F" and empty input gives empty text.
inline std::string Hex(const std::string& bytes) {
  static const char* const digitos = "0123456789ABCDEF";
  std::string s;
  for (unsigned char c : bytes) {
    if (!s.empty()) s.push_back(' ');
    s.push_back(digitos[c >> 4]);
    s.push_back(digitos[c & 15]);
  }
  return s;
}

// Names of the components whose Loaded ran, in order.
inline std::vector<std::string>& Carregados() {
  // A function-local static, so every aTesteValores appends to one list that lasts until the
  // program ends; nothing here clears it.
  static std::vector<std::string> nomes;
  return nomes;
}

class aTesteValores : public TComponent {
 public:
  explicit aTesteValores(TComponent* dono) : TComponent(dono) {}
  std::string ClassName() const override { return "aTesteValores"; }
  void Loaded() override { Carregados().push_back(Name()); }

  void WriteProperties(TWriter& w) const override {
    TComponent::WriteProperties(w);
    w.IntegerProperty("I", I);
    w.StringProperty("S", S);
    if (Ch != 0) w.CharProperty("Ch", Ch);
    if (B) w.BooleanProperty("B", *B);
    if (F) w.FloatProperty("F", *F);
    if (!Cor.empty()) {
      w.WritePropName("Cor");
      w.WriteIdent(Cor);
    }
    if (St) {
      w.WritePropName("St");
      w.WriteSet(*St);
    }
    w.ReferenceProperty("Ref", Ref);
    w.StringsProperty("Lista", Lista);
    if (!Itens.empty()) {
      w.WritePropName("Itens");
      w.WriteCollection(static_cast<int>(Itens.size()), [&](int i) { w.IntegerProperty("P", Itens[i]); });
    }
  }

  bool ReadProperty(TReader& r, std::string_view nome) override {
    if (MesmoNome(nome, "I")) {
      I = r.ReadInteger();
    } else if (MesmoNome(nome, "S")) {
      S = r.ReadString();
    } else if (MesmoNome(nome, "Ch")) {
      Ch = r.ReadChar();
    } else if (MesmoNome(nome, "B")) {
      B = r.ReadBoolean();
    } else if (MesmoNome(nome, "F")) {
      F = r.ReadFloat();
    } else if (MesmoNome(nome, "Cor")) {
      Cor = r.ReadIdent();
    } else if (MesmoNome(nome, "St")) {
      St = r.ReadSet();
    } else if (MesmoNome(nome, "Ref")) {
      r.ReadReference(Ref);
    } else if (MesmoNome(nome, "Lista.Strings")) {
      r.ReadStrings(Lista);
    } else if (MesmoNome(nome, "Itens")) {
      // Cleared first so that a read replaces the items instead of adding to them.
      Itens.clear();
      r.ReadCollection([&] {
        while (!r.EndOfList()) {
          // Every property inside the collection must be named P. Each one adds an item, and any
          // other name is reported through Erro.
          if (!MesmoNome(r.ReadStr(), "P")) r.Erro("Property does not exist");
          Itens.push_back(r.ReadInteger());
        }
      });
    } else {
      // Names not handled above go to the base class, whose result says whether the name was
      // known.
      return TComponent::ReadProperty(r, nome);
    }
    return true;
  }

  void DefineProperties(TFiler& f) override {
    TComponent::DefineProperties(f);
    // The writer dereferences Bin, so it depends on the flag Bin.has_value() passed as the last
    // argument.
    f.DefineProperty(
        "Bin", [this](TReader& r) { Bin = r.ReadBinary(); }, [this](TWriter& w) { w.WriteBinary(*Bin); },
        Bin.has_value());
    f.DefineProperty(
        "Interno",
        [this](TReader& r) {
          // The nested record starts with a boolean. False leaves Interno as it was; true builds
          // an ownerless aTesteValores and reads into it.
          if (!r.ReadBoolean()) return;
          Interno.reset(new aTesteValores(nullptr));
          r.ReadComponent(*Interno);
        },
        [this](TWriter& w) {
          // Writes the true flag that the reader checks before the nested component.
          w.WriteBoolean(true);
          w.WriteComponent(*Interno);
        },
        Interno != nullptr);
  }

  // Passes on only owned components that are aTesteValores, in owner order; other kinds are
  // skipped by the dynamic_cast.
  void GetChildren(const std::function<void(TComponent&)>& proc) const override {
    for (int i = 0; i < ComponentCount(); ++i)
      if (auto* c = dynamic_cast<aTesteValores*>(Component(i))) proc(*c);
  }

  int32_t I = std::numeric_limits<int32_t>::min();
  std::string S;
  char Ch = 0;
  std::optional<bool> B;
  std::optional<double> F;
  std::string Cor;
  std::optional<std::vector<std::string>> St;
  TComponent* Ref = nullptr;
  std::vector<std::string> Lista;
  std::vector<int32_t> Itens;
  std::optional<std::string> Bin;
  Possuido<aTesteValores> Interno;
};

// Registers a factory under "aTesteValores" during static initialisation. The comma operator runs
// the call and gives the variable the value true.
inline const bool aTesteValoresRegistrada =
    (RegistrarClasse("aTesteValores", [](TComponent* dono) -> TComponent* { return new aTesteValores(dono); }), true);

}  // namespace tavo::teste
