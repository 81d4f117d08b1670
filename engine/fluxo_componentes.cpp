// How a component stream is laid out and read.
//
// The layout, byte by byte. A stream opens with "TPF0". A component record is
// an optional prefix byte (0xF0..0xFF: flags in the low four bits; flag 0x02
// is followed by an integer value, the child's position), the class name and
// the component name as short strings (a length byte, then at most 255
// bytes), the property entries, a 0 byte, the child records, a 0 byte. A
// property entry is its name as a short string and one tagged value: a tag
// byte (TValueType) and what the tag says follows:
//   vaInt8, vaInt16, vaInt32   1, 2 or 4 bytes, little-endian, signed
//   vaExtended                 10 bytes: 80-bit extended precision
//   vaString, vaIdent          a short string
//   vaLString, vaBinary        a 4-byte length, then that many bytes
//   vaFalse, vaTrue, vaNil     nothing
//   vaSet                      short strings up to an empty one
//   vaList                     values up to a 0 byte (vaNull)
//   vaCollection               items up to a 0 byte, each an optional integer
//                              then a list of property entries
// A reference is an identifier: "Owner" for the root, a bare name for a
// child of the root, "A.B" for B owned by A (A found through the thread's
// global lookup), "A.Owner" for A itself.
//
// The writer writes a record as the class's published properties
// (WriteProperties), then its defined properties (DefineProperties, each
// written only when it says it has data), then its children (GetChildren).
// It writes what it is given; only a reference to an unnamed component and
// a name (class, component, property, identifier or reference) longer than a
// short string holds fail.
//
// The reader trusts nothing in the bytes:
//   - every length is checked against the bytes left before anything is
//     taken ("Stream read error");
//   - records and lists nest at most ProfundidadeMaxima deep, and tables
//     grown from counts in the stream draw on an allowance proportional to
//     the stream's size (ReservarItens);
//   - a tag past vaCollection, a value of a kind the property does not take,
//     a property named twice in one record, a property the class neither
//     publishes nor defines, or a class missing from the registry fails the
//     read;
//   - a property is offered first to the class's ReadProperty, then to its
//     defined properties by name;
//   - a child is created by its class's factory, owned by the root, named by
//     the component rules (a refused name fails the read);
//   - references are only collected while reading, and resolved once the
//     whole root is read, each checked against the class the field expects;
//   - Loaded runs on every record read, in the order the records ended,
//     the root last, and only after every reference is resolved.
// A failure raises EReadError with the offset where reading stopped; what
// was created so far belongs to the root (or to the object the caller gave)
// and is freed with it.
#include "engine/fluxo_componentes.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/erros.h"

namespace tavo {

namespace {

// Records and value lists nested deeper than this fail the read; the model
// needs seven levels.
constexpr int ProfundidadeMaxima = 64;
// Table entries a stream may make the reader allocate: a fixed allowance plus
// a multiple of the stream's size.
constexpr std::size_t ItensBase = std::size_t{1} << 20;
constexpr std::size_t ItensPorByte = 16;

thread_local TBuscaGlobal buscaGlobal;

// The 80-bit extended value of `v`: 64-bit mantissa with its integer bit,
// then 15 bits of exponent (bias 16383) and the sign.
void ParaExtended(double v, unsigned char out[10]) {
  uint64_t bits = std::bit_cast<uint64_t>(v);
  uint16_t sinal = static_cast<uint16_t>((bits >> 63) << 15);
  int exp = static_cast<int>((bits >> 52) & 0x7FF);
  uint64_t frac = bits & ((uint64_t{1} << 52) - 1);
  uint64_t mantissa = 0;
  int e = 0;
  if (exp == 0x7FF) {
    e = 0x7FFF;
    mantissa = (uint64_t{1} << 63) | (frac << 11);
  } else if (exp != 0) {
    e = exp - 1023 + 16383;
    mantissa = (uint64_t{1} << 63) | (frac << 11);
  } else if (frac != 0) {  // subnormal: normalise
    int shift = std::countl_zero(frac);
    mantissa = frac << shift;
    e = 16383 + 63 - 1074 - shift;
  }
  for (int i = 0; i < 8; ++i) out[i] = static_cast<unsigned char>(mantissa >> (8 * i));
  uint16_t se = static_cast<uint16_t>(sinal | e);
  out[8] = static_cast<unsigned char>(se);
  out[9] = static_cast<unsigned char>(se >> 8);
}

double DeExtended(const unsigned char in[10]) {
  uint64_t mantissa = 0;
  for (int i = 0; i < 8; ++i) mantissa |= uint64_t{in[i]} << (8 * i);
  int se = in[8] | (in[9] << 8);
  bool negativo = (se & 0x8000) != 0;
  int e = se & 0x7FFF;
  double v;
  if (e == 0x7FFF)
    v = (mantissa << 1) == 0 ? std::numeric_limits<double>::infinity() : std::numeric_limits<double>::quiet_NaN();
  else
    v = std::ldexp(static_cast<double>(mantissa), e - 16383 - 63);
  return negativo ? -v : v;
}

}  // namespace

EReadError::EReadError(std::string message, std::size_t deslocamento)
    : Exception(std::move(message)), Deslocamento(deslocamento) {}
EReadError::~EReadError() = default;
EWriteError::~EWriteError() = default;
TFiler::~TFiler() = default;

// ---- TWriter

void TWriter::WriteRootComponent(TComponent& raiz) {
  TComponent* anterior = root_;
  root_ = &raiz;
  bytes_.append(kAssinaturaFluxo);
  WriteComponent(raiz);
  root_ = anterior;
}

void TWriter::WriteComponent(TComponent& c) {
  WriteStr(c.ClassName());
  WriteStr(c.Name());
  WriteData(c);
}

void TWriter::WriteData(TComponent& c) {
  c.WriteProperties(*this);
  c.DefineProperties(*this);
  WriteValue(TValueType::vaNull);
  c.GetChildren([this](TComponent& filho) { WriteComponent(filho); });
  WriteValue(TValueType::vaNull);
}

void TWriter::DefineProperty(std::string_view nome, const Leitor&, const Escritor& escrever, bool temDados) {
  if (!temDados || !escrever) return;
  WritePropName(nome);
  escrever(*this);
}

// A longer name would come back cut, another name or none: it is refused,
// and the stream is not written.
void TWriter::WriteStr(std::string_view s) {
  if (s.size() > 255) throw EAbort(erNomeLongoDemais(s));
  bytes_.push_back(static_cast<char>(s.size()));
  bytes_.append(s);
}

void TWriter::WriteInt32Raw(int32_t v) {
  auto u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<char>(u >> (8 * i)));
}

void TWriter::WriteInteger(int32_t v) {
  if (v >= -128 && v <= 127) {
    WriteValue(TValueType::vaInt8);
    bytes_.push_back(static_cast<char>(v));
  } else if (v >= -32768 && v <= 32767) {
    WriteValue(TValueType::vaInt16);
    auto u = static_cast<uint16_t>(v);
    bytes_.push_back(static_cast<char>(u));
    bytes_.push_back(static_cast<char>(u >> 8));
  } else {
    WriteValue(TValueType::vaInt32);
    WriteInt32Raw(v);
  }
}

void TWriter::WriteBoolean(bool v) { WriteValue(v ? TValueType::vaTrue : TValueType::vaFalse); }

void TWriter::WriteString(std::string_view s) {
  if (s.size() < 256) {
    WriteValue(TValueType::vaString);
    WriteStr(s);
  } else {
    WriteValue(TValueType::vaLString);
    WriteInt32Raw(static_cast<int32_t>(s.size()));
    bytes_.append(s);
  }
}

void TWriter::WriteChar(char c) { WriteString(std::string_view(&c, 1)); }

void TWriter::WriteIdent(std::string_view s) {
  if (MesmoNome(s, "False")) {
    WriteValue(TValueType::vaFalse);
  } else if (MesmoNome(s, "True")) {
    WriteValue(TValueType::vaTrue);
  } else if (MesmoNome(s, "nil")) {
    WriteValue(TValueType::vaNil);
  } else {
    WriteValue(TValueType::vaIdent);
    WriteStr(s);
  }
}

void TWriter::WriteFloat(double v) {
  unsigned char ext[10];
  ParaExtended(v, ext);
  WriteValue(TValueType::vaExtended);
  WriteRaw(ext, sizeof ext);
}

void TWriter::WriteSet(const std::vector<std::string>& elementos) {
  WriteValue(TValueType::vaSet);
  for (const auto& e : elementos)
    if (!e.empty()) WriteStr(e);
  WriteStr("");
}

void TWriter::WriteBinary(std::string_view bytes) {
  WriteValue(TValueType::vaBinary);
  WriteInt32Raw(static_cast<int32_t>(bytes.size()));
  bytes_.append(bytes);
}

void TWriter::WriteListBegin() { WriteValue(TValueType::vaList); }
void TWriter::WriteListEnd() { WriteValue(TValueType::vaNull); }

void TWriter::WriteCollection(int itens, const std::function<void(int)>& escreverItem) {
  WriteValue(TValueType::vaCollection);
  for (int i = 0; i < itens; ++i) {
    WriteListBegin();
    escreverItem(i);
    WriteListEnd();
  }
  WriteListEnd();
}

void TWriter::WriteReference(const TComponent& c) {
  const TComponent* dono = c.Owner();
  std::string nome;
  if (&c == root_)
    nome = "Owner";
  else if (dono == root_)
    nome = c.Name();
  else if (dono != nullptr)
    nome = dono->Name().empty() || c.Name().empty() ? std::string() : dono->Name() + "." + c.Name();
  else
    nome = c.Name().empty() ? std::string() : c.Name() + ".Owner";
  if (nome.empty())
    throw EWriteError(erReferenciaSemNome(c.ClassName()));
  WriteIdent(nome);
}

void TWriter::WritePropName(std::string_view nome) { WriteStr(nome); }

void TWriter::IntegerProperty(std::string_view nome, int32_t v) {
  if (v == std::numeric_limits<int32_t>::min()) return;
  WritePropName(nome);
  WriteInteger(v);
}

void TWriter::IntegerProperty(std::string_view nome, int32_t v, int32_t padrao) {
  if (v != padrao) IntegerProperty(nome, v);
}

void TWriter::BooleanProperty(std::string_view nome, bool v) {
  WritePropName(nome);
  WriteBoolean(v);
}

void TWriter::CharProperty(std::string_view nome, char c) {
  WritePropName(nome);
  WriteChar(c);
}

void TWriter::StringProperty(std::string_view nome, std::string_view s) {
  if (s.empty()) return;
  WritePropName(nome);
  WriteString(s);
}

void TWriter::FloatProperty(std::string_view nome, double v) {
  WritePropName(nome);
  WriteFloat(v);
}

void TWriter::ReferenceProperty(std::string_view nome, const TComponent* c) {
  if (c == nullptr) return;
  WritePropName(nome);
  WriteReference(*c);
}

void TWriter::StringsProperty(std::string_view nome, const std::vector<std::string>& lista) {
  if (lista.empty()) return;
  WritePropName(std::string(nome) + ".Strings");
  WriteListBegin();
  for (const auto& s : lista) WriteString(s);
  WriteListEnd();
}

// ---- TReader

TReader::TReader(std::string_view dados) : dados_(dados), orcamento_(ItensBase + ItensPorByte * dados.size()) {}
TReader::~TReader() = default;

void TReader::Erro(const std::string& mensagem) const { throw EReadError(mensagem, pos_); }
void TReader::ErroValor() const { Erro(erValorInvalido); }

uint8_t TReader::ReadByte() { return static_cast<uint8_t>(*ReadRaw(1)); }

const char* TReader::ReadRaw(std::size_t n) {
  if (n > dados_.size() - pos_) Erro(erLeituraFluxo);
  const char* p = dados_.data() + pos_;
  pos_ += n;
  return p;
}

int32_t TReader::ReadInt32Raw() {
  const char* p = ReadRaw(4);
  uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= uint32_t{static_cast<uint8_t>(p[i])} << (8 * i);
  return static_cast<int32_t>(u);
}

TValueType TReader::NextValue() {
  if (pos_ >= dados_.size()) Erro(erLeituraFluxo);
  auto t = static_cast<uint8_t>(dados_[pos_]);
  if (t > static_cast<uint8_t>(TValueType::vaCollection)) Erro(erTagDesconhecida(t));
  return static_cast<TValueType>(t);
}

TValueType TReader::ReadValue() {
  TValueType t = NextValue();
  ++pos_;
  return t;
}

void TReader::Entrar() {
  if (++profundidade_ > ProfundidadeMaxima) Erro(erAninhamentoFluxo);
}

void TReader::ReservarItens(std::size_t itens) {
  if (itens > orcamento_) Erro(erMemoriaFluxo);
  orcamento_ -= itens;
}

std::string TReader::ReadStr() {
  std::size_t n = ReadByte();
  return std::string(ReadRaw(n), n);
}

int32_t TReader::ReadInteger() {
  switch (ReadValue()) {
    case TValueType::vaInt8:
      return static_cast<int8_t>(ReadByte());
    case TValueType::vaInt16: {
      const char* p = ReadRaw(2);
      return static_cast<int16_t>(static_cast<uint8_t>(p[0]) | (static_cast<uint8_t>(p[1]) << 8));
    }
    case TValueType::vaInt32:
      return ReadInt32Raw();
    default:
      ErroValor();
  }
}

bool TReader::ReadBoolean() {
  switch (ReadValue()) {
    case TValueType::vaFalse:
      return false;
    case TValueType::vaTrue:
      return true;
    default:
      ErroValor();
  }
}

bool TReader::ReadDefinedBoolean() { return ReadValue() == TValueType::vaTrue; }

std::string TReader::ReadString() {
  switch (ReadValue()) {
    case TValueType::vaString:
      return ReadStr();
    case TValueType::vaLString: {
      int32_t n = ReadInt32Raw();
      if (n < 0) ErroValor();
      return std::string(ReadRaw(static_cast<std::size_t>(n)), static_cast<std::size_t>(n));
    }
    default:
      ErroValor();
  }
}

char TReader::ReadChar() {
  std::string s = ReadString();
  if (s.size() != 1) ErroValor();
  return s[0];
}

std::string TReader::ReadIdent() {
  switch (ReadValue()) {
    case TValueType::vaIdent:
      return ReadStr();
    case TValueType::vaFalse:
      return "False";
    case TValueType::vaTrue:
      return "True";
    case TValueType::vaNil:
      return "nil";
    default:
      ErroValor();
  }
}

double TReader::ReadFloat() {
  switch (NextValue()) {
    case TValueType::vaExtended: {
      ++pos_;
      unsigned char ext[10];
      std::memcpy(ext, ReadRaw(sizeof ext), sizeof ext);
      return DeExtended(ext);
    }
    case TValueType::vaInt8:
    case TValueType::vaInt16:
    case TValueType::vaInt32:
      return ReadInteger();
    default:
      ErroValor();
  }
}

std::vector<std::string> TReader::ReadSet() {
  if (ReadValue() != TValueType::vaSet) ErroValor();
  std::vector<std::string> elementos;
  for (std::string e = ReadStr(); !e.empty(); e = ReadStr()) elementos.push_back(std::move(e));
  return elementos;
}

std::string TReader::ReadBinary() {
  if (ReadValue() != TValueType::vaBinary) ErroValor();
  int32_t n = ReadInt32Raw();
  if (n < 0) ErroValor();
  return std::string(ReadRaw(static_cast<std::size_t>(n)), static_cast<std::size_t>(n));
}

void TReader::ReadListBegin() {
  if (ReadValue() != TValueType::vaList) ErroValor();
  Entrar();
}

bool TReader::EndOfList() {
  if (pos_ >= dados_.size()) Erro(erLeituraFluxo);
  return dados_[pos_] == 0;
}

void TReader::ReadListEnd() {
  if (ReadValue() != TValueType::vaNull) ErroValor();
  Sair();
}

void TReader::ReadCollection(const std::function<void()>& lerItem) {
  if (ReadValue() != TValueType::vaCollection) ErroValor();
  Entrar();
  while (!EndOfList()) {
    TValueType t = NextValue();
    if (t == TValueType::vaInt8 || t == TValueType::vaInt16 || t == TValueType::vaInt32) ReadInteger();
    ReadListBegin();
    lerItem();
    ReadListEnd();
  }
  ReadListEnd();
}

void TReader::ReadStrings(std::vector<std::string>& lista) {
  ReadListBegin();
  lista.clear();
  while (!EndOfList()) lista.push_back(ReadString());
  ReadListEnd();
}

bool TReader::ReadReferenceTo(std::function<bool(TComponent*)> atribuir) {
  if (NextValue() == TValueType::vaNil) {
    ++pos_;
    return true;
  }
  std::string nome = ReadIdent();
  referencias_.push_back({std::move(nome), std::move(atribuir)});
  return false;
}

void TReader::DefineProperty(std::string_view nome, const Leitor& ler, const Escritor&, bool) {
  if (encontrada_ || !ler || !MesmoNome(nome, procurada_)) return;
  encontrada_ = true;
  ler(*this);
}

void TReader::ReadSignature() {
  if (std::string_view(ReadRaw(kAssinaturaFluxo.size()), kAssinaturaFluxo.size()) != kAssinaturaFluxo) {
    pos_ -= kAssinaturaFluxo.size();
    Erro(erFormatoFluxo);
  }
}

void TReader::ReadPrefix() {
  if (pos_ >= dados_.size() || static_cast<uint8_t>(dados_[pos_]) < 0xF0) return;
  uint8_t flags = ReadByte() & 0x0F;
  if (flags & 0x02) ReadInteger();  // the child position
}

namespace {

// Names `c`, turning a name the component rules refuse into a read error.
void Nomear(TReader& r, TComponent& c, const std::string& nome) {
  try {
    c.SetName(nome);
  } catch (const EComponentError& e) {
    r.Erro(e.Message());
  }
}

}  // namespace

void TReader::ReadData(TComponent& c) {
  // A property given twice would make its reader replace objects that
  // pending references may already point into.
  std::vector<std::string> lidas;
  while (!EndOfList()) {
    std::string nome = ReadStr();
    for (const auto& l : lidas)
      if (MesmoNome(l, nome)) Erro(erPropriedadeRepetida(nome));
    ReadProperty(c, nome);
    lidas.push_back(std::move(nome));
  }
  ++pos_;
  while (!EndOfList()) ReadChild();
  ++pos_;
}

void TReader::ReadProperty(TComponent& c, const std::string& nome) {
  if (c.ReadProperty(*this, nome)) return;
  std::string_view procuradaAntes = procurada_;
  bool encontradaAntes = encontrada_;
  procurada_ = nome;
  encontrada_ = false;
  c.DefineProperties(*this);
  bool encontrada = encontrada_;
  procurada_ = procuradaAntes;
  encontrada_ = encontradaAntes;
  if (!encontrada) Erro(erPropriedadeInexistente);
}

void TReader::ReadChild() {
  Entrar();
  ReadPrefix();
  std::string classe = ReadStr();
  std::string nome = ReadStr();
  FabricaComponente fabrica = ObterClasse(classe);
  if (fabrica == nullptr) Erro(erClasseInexistente(classe));
  TComponent* filho = fabrica(root_);  // owned by the root from here on
  Nomear(*this, *filho, nome);
  ReadData(*filho);
  carregados_.push_back(filho);
  Sair();
}

void TReader::ReadComponent(TComponent& c) {
  Entrar();
  ReadPrefix();
  ReadStr();  // the class: the caller made the object
  Nomear(*this, c, ReadStr());
  ReadData(c);
  carregados_.push_back(&c);
  Sair();
}

std::string TReader::NomeUnico(TComponent& raiz, const std::string& nome) const {
  if (nome.empty()) return nome;
  std::string candidato = nome;
  for (int i = 1; i <= 100000; ++i) {
    TComponent* outro = BuscarComponenteGlobal(candidato);
    if (outro == nullptr || outro == &raiz) return candidato;
    candidato = nome + "_" + std::to_string(i);
  }
  Erro(erSemNomeLivre(nome));
}

void TReader::ReadRoot(TComponent& raiz) {
  root_ = &raiz;
  referencias_.clear();
  carregados_.clear();
  profundidade_ = 0;
  Entrar();
  ReadData(raiz);
  Sair();
  carregados_.push_back(&raiz);
  ResolverReferencias();
  std::vector<TComponent*> carregados;
  carregados.swap(carregados_);
  root_ = nullptr;
  for (TComponent* c : carregados) c->Loaded();
}

void TReader::ReadRootComponent(TComponent& raiz) {
  try {
    ReadSignature();
    ReadPrefix();
    ReadStr();  // the class: the caller made the root
    Nomear(*this, raiz, NomeUnico(raiz, ReadStr()));
    ReadRoot(raiz);
  } catch (...) {
    referencias_.clear();
    carregados_.clear();
    root_ = nullptr;
    throw;
  }
}

Possuido<TComponent> TReader::ReadRootComponent() {
  Possuido<TComponent> raiz;
  try {
    ReadSignature();
    ReadPrefix();
    std::string classe = ReadStr();
    FabricaComponente fabrica = ObterClasse(classe);
    if (fabrica == nullptr) Erro(erClasseInexistente(classe));
    raiz.reset(fabrica(nullptr));
    Nomear(*this, *raiz, ReadStr());
    ReadRoot(*raiz);
  } catch (...) {
    referencias_.clear();
    carregados_.clear();
    root_ = nullptr;
    throw;
  }
  return raiz;
}

TComponent* TReader::ResolverNome(std::string_view nome) const {
  std::size_t ponto = nome.find('.');
  if (ponto == std::string_view::npos) return MesmoNome(nome, "Owner") ? root_ : root_->FindComponent(nome);
  TComponent* a = BuscarComponenteGlobal(nome.substr(0, ponto));
  if (a == nullptr) return nullptr;
  std::string_view b = nome.substr(ponto + 1);
  return MesmoNome(b, "Owner") ? a : a->FindComponent(b);
}

void TReader::ResolverReferencias() {
  for (const Referencia& r : referencias_) {
    TComponent* c = ResolverNome(r.nome);
    if (c == nullptr) Erro(erReferenciaNaoResolvida(r.nome));
    if (!r.atribuir(c)) Erro(erReferenciaDeOutraClasse(r.nome, c->ClassName()));
  }
  referencias_.clear();
}

// ---- global lookup

TComponent* BuscarComponenteGlobal(std::string_view nome) { return buscaGlobal ? buscaGlobal(nome) : nullptr; }

BuscaGlobalInstalada::BuscaGlobalInstalada(TBuscaGlobal busca) : anterior_(std::move(buscaGlobal)) {
  buscaGlobal = std::move(busca);
}

BuscaGlobalInstalada::~BuscaGlobalInstalada() { buscaGlobal = std::move(anterior_); }

}  // namespace tavo
