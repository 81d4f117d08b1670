// Component streams: the persisted form of components. A stream is the
// signature "TPF0" and one component record, the root: class name, component
// name, property entries (name and tagged value) ended by a 0 byte, then child
// records ended by a 0 byte. Each class writes its published properties
// (WriteProperties), reads them by name (ReadProperty), and adds its own
// stream forms as defined properties (DefineProperties), whose writers may
// nest whole component records.
//
// TWriter appends streams to a byte string. TReader reads them from a byte
// string and trusts nothing: every length is checked against what remains,
// nesting is capped, an unknown tag, class or property fails the read with
// EReadError, and a reference that cannot be resolved fails it too. What a
// failed read created is freed with the objects that own it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/componente.h"

namespace tavo {

// A stream that cannot be read. `Deslocamento` is the byte offset at which
// reading stopped.
class TAVO_API EReadError : public Exception {
 public:
  EReadError(std::string message, std::size_t deslocamento);
  ~EReadError() override;
  std::size_t Deslocamento = 0;
};

// A component that cannot be written (a reference to an unnamed component).
class TAVO_API EWriteError : public Exception {
 public:
  using Exception::Exception;
  ~EWriteError() override;
};

// The bytes every stream opens with.
inline constexpr std::string_view kAssinaturaFluxo{"TPF0", 4};

// Value tags.
enum class TValueType : uint8_t {
  vaNull, vaList, vaInt8, vaInt16, vaInt32, vaExtended, vaString, vaIdent, vaFalse, vaTrue,
  vaBinary, vaSet, vaLString, vaNil, vaCollection,
};

class TReader;
class TWriter;

// Where a class defines its own stream forms: one call per defined property.
class TAVO_API TFiler {
 public:
  using Leitor = std::function<void(TReader&)>;
  using Escritor = std::function<void(TWriter&)>;
  virtual ~TFiler();
  // `temDados` tells the writer whether to write the property at all.
  virtual void DefineProperty(std::string_view nome, const Leitor& ler, const Escritor& escrever, bool temDados) = 0;
};

class TAVO_API TWriter : public TFiler {
 public:
  // Appends one whole stream with `raiz` as its root.
  void WriteRootComponent(TComponent& raiz);
  // A nested record (inside a defined property), without any tag before it.
  void WriteComponent(TComponent& c);
  const std::string& Bytes() const { return bytes_; }

  void DefineProperty(std::string_view nome, const Leitor& ler, const Escritor& escrever, bool temDados) override;

  // Values.
  void WriteStr(std::string_view s);  // a bare short string; a longer one raises an abort
  void WriteInteger(int32_t v);       // the smallest of tags 2, 3, 4
  void WriteBoolean(bool v);
  void WriteString(std::string_view s);  // tag 6 below 256 bytes, else tag 12
  void WriteChar(char c);
  void WriteIdent(std::string_view s);  // False, True and nil become tags 8, 9, 13
  void WriteFloat(double v);            // 80-bit extended
  void WriteSet(const std::vector<std::string>& elementos);
  void WriteBinary(std::string_view bytes);
  void WriteListBegin();
  void WriteListEnd();
  // A collection: for each item, `escreverItem(i)` writes the item's
  // property entries (WritePropName and a value each).
  void WriteCollection(int itens, const std::function<void(int)>& escreverItem);
  // A reference to `c` by name, relative to the root.
  void WriteReference(const TComponent& c);
  void WritePropName(std::string_view nome);

  // Published properties by the rules of what is stored.
  void IntegerProperty(std::string_view nome, int32_t v);  // not written for -2147483648
  void IntegerProperty(std::string_view nome, int32_t v, int32_t padrao);
  void BooleanProperty(std::string_view nome, bool v);
  void CharProperty(std::string_view nome, char c);
  void StringProperty(std::string_view nome, std::string_view s);  // not written when empty
  void FloatProperty(std::string_view nome, double v);
  void ReferenceProperty(std::string_view nome, const TComponent* c);  // not written when null
  // A string list, written as "nome.Strings" when it holds any string.
  void StringsProperty(std::string_view nome, const std::vector<std::string>& lista);

 private:
  void WriteValue(TValueType t) { bytes_.push_back(static_cast<char>(t)); }
  void WriteRaw(const void* p, std::size_t n) { bytes_.append(static_cast<const char*>(p), n); }
  void WriteInt32Raw(int32_t v);
  void WriteData(TComponent& c);

  std::string bytes_;
  TComponent* root_ = nullptr;
};

class TAVO_API TReader : public TFiler {
 public:
  // The reader keeps a view of `dados`, which must outlive it.
  explicit TReader(std::string_view dados);
  explicit TReader(std::string&&) = delete;
  ~TReader() override;

  // Reads one whole stream into the provided root.
  void ReadRootComponent(TComponent& raiz);
  // Reads one whole stream whose root is created from the class registry.
  Possuido<TComponent> ReadRootComponent();
  // Reads a nested record into `c` (class name ignored, name set).
  void ReadComponent(TComponent& c);
  // Bytes consumed so far (a new stream may follow).
  std::size_t Position() const { return pos_; }

  void DefineProperty(std::string_view nome, const Leitor& ler, const Escritor& escrever, bool temDados) override;

  // Values; a value of another kind fails with "Invalid property value".
  TValueType NextValue();
  std::string ReadStr();
  int32_t ReadInteger();
  bool ReadBoolean();
  // The Boolean that a defined property's own reader takes: TRUE only for
  // tag 9; any other tag reads as FALSE, and only the tag is consumed.
  bool ReadDefinedBoolean();
  std::string ReadString();
  char ReadChar();
  std::string ReadIdent();
  double ReadFloat();
  std::vector<std::string> ReadSet();
  std::string ReadBinary();
  void ReadListBegin();
  bool EndOfList();
  void ReadListEnd();
  // A collection: `lerItem` is called once per item, with the reader at the
  // item's property entries; it reads them up to EndOfList.
  void ReadCollection(const std::function<void()>& lerItem);
  // Reads a string list written as "nome.Strings".
  void ReadStrings(std::vector<std::string>& lista);
  // An object reference: nil, or a name resolved once the root is read. A
  // name that resolves to no component, or to one of another class, fails
  // the read.
  template <class T>
  void ReadReference(T*& campo) {
    ReadReferenceBy<T>([&campo](T* t) { campo = t; });
  }
  // The same for a field behind a setter: `definir` receives the object
  // once it is resolved, or nullptr for nil.
  template <class T, class Definir>
  void ReadReferenceBy(Definir definir) {
    bool nil = ReadReferenceTo([definir](TComponent* c) {
      auto* t = dynamic_cast<T*>(c);
      if (t == nullptr) return false;
      definir(t);
      return true;
    });
    if (nil) definir(nullptr);
  }

  // Reserves room for `itens` more entries of tables grown from what the
  // stream says; fails when a stream asks for far more than its size
  // justifies.
  void ReservarItens(std::size_t itens);

  // Fails the read at the current offset.
  [[noreturn]] void Erro(const std::string& mensagem) const;
  [[noreturn]] void ErroValor() const;

 private:
  struct Referencia {
    std::string nome;
    std::function<bool(TComponent*)> atribuir;
  };

  void ReadRoot(TComponent& raiz);
  void ReadSignature();
  void ReadPrefix();
  void ReadData(TComponent& c);
  void ReadProperty(TComponent& c, const std::string& nome);
  void ReadChild();
  // True when the value was nil; otherwise the name is kept for later.
  bool ReadReferenceTo(std::function<bool(TComponent*)> atribuir);
  void ResolverReferencias();
  TComponent* ResolverNome(std::string_view nome) const;
  std::string NomeUnico(TComponent& raiz, const std::string& nome) const;

  uint8_t ReadByte();
  const char* ReadRaw(std::size_t n);
  int32_t ReadInt32Raw();
  TValueType ReadValue();
  void Entrar();
  void Sair() { --profundidade_; }

  std::string_view dados_;
  std::size_t pos_ = 0;
  int profundidade_ = 0;
  std::size_t orcamento_;
  TComponent* root_ = nullptr;
  std::vector<Referencia> referencias_;
  std::vector<TComponent*> carregados_;
  // The defined property being looked for, and whether its reader ran.
  std::string_view procurada_;
  bool encontrada_ = false;
};

// The global name lookup that dotted references ("A.B") go through to find
// A. Kept per thread: a reader installs it for the duration of one read.
using TBuscaGlobal = std::function<TComponent*(std::string_view nome)>;
TAVO_API TComponent* BuscarComponenteGlobal(std::string_view nome);

// Installs a lookup for the calling thread and restores the previous one on
// destruction.
class TAVO_API BuscaGlobalInstalada {
 public:
  explicit BuscaGlobalInstalada(TBuscaGlobal busca);
  ~BuscaGlobalInstalada();
  BuscaGlobalInstalada(const BuscaGlobalInstalada&) = delete;
  BuscaGlobalInstalada& operator=(const BuscaGlobalInstalada&) = delete;

 private:
  TBuscaGlobal anterior_;
};

}  // namespace tavo
