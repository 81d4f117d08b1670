/*
 * Reads and writes the windowing toolkit's records in a project file without the toolkit itself.
 * SaltarValor consumes one tagged value of any kind, descending into lists and collections, and
 * aRegistroToolkit uses it to drop every property it reads. For writing, whoever builds a record
 * queues property writers and child records, which WriteProperties and GetChildren replay in that
 * order. aRegistroArvore keeps the binary "Items.Data" and skips the rest, and
 * RegistrarRegistrosToolkit maps each toolkit class name to a factory for the stream reader.
 */
#include "environment/core/registros_toolkit.h"

#include "engine/nomes.h"

namespace tavo {

// Each tag is consumed with the reader call for its kind of value, so the reader stops just past
// the whole value.
void SaltarValor(TReader& leitor) {
  switch (leitor.NextValue()) {
    case TValueType::vaList:
      leitor.ReadListBegin();
      while (!leitor.EndOfList()) SaltarValor(leitor);
      leitor.ReadListEnd();
      return;
    case TValueType::vaInt8:
    case TValueType::vaInt16:
    case TValueType::vaInt32:
      leitor.ReadInteger();
      return;
    case TValueType::vaExtended:
      leitor.ReadFloat();
      return;
    case TValueType::vaString:
    case TValueType::vaLString:
      leitor.ReadString();
      return;
    case TValueType::vaIdent:
    case TValueType::vaFalse:
    case TValueType::vaTrue:
    case TValueType::vaNil:
      leitor.ReadIdent();
      return;
    case TValueType::vaBinary:
      leitor.ReadBinary();
      return;
    case TValueType::vaSet:
      leitor.ReadSet();
      return;
    case TValueType::vaCollection:
      // Each collection item is a run of property names and values: the name is read and its value
      // skipped.
      leitor.ReadCollection([&leitor] {
        while (!leitor.EndOfList()) {
          leitor.ReadStr();
          SaltarValor(leitor);
        }
      });
      return;
    // A null tag, and any tag not handled above, is reported through ErroValor.
    case TValueType::vaNull:
      leitor.ErroValor();
  }
  leitor.ErroValor();
}

aRegistroToolkit::aRegistroToolkit(TComponent* owner, std::string classe)
    : TComponent(owner), classe_(std::move(classe)) {}

aRegistroToolkit::~aRegistroToolkit() = default;

bool aRegistroToolkit::ReadProperty(TReader& leitor, std::string_view) {
  // The name is ignored, and true reports the property as handled.
  SaltarValor(leitor);
  return true;
}

void aRegistroToolkit::WriteProperties(TWriter& escritor) const {
  for (const auto& escrever : propriedades_) escrever(escritor);
}

void aRegistroToolkit::GetChildren(const std::function<void(TComponent&)>& proc) const {
  for (const auto& filho : filhos_) proc(*filho);
}

// Returns the record itself so that calls can be chained while a record is built.
aRegistroToolkit& aRegistroToolkit::Propriedade(EscritorPropriedade escrever) {
  propriedades_.push_back(std::move(escrever));
  return *this;
}

aRegistroToolkit& aRegistroToolkit::Filho(std::unique_ptr<aRegistroToolkit> filho) {
  filhos_.push_back(std::move(filho));
  return *this;
}

aRegistroArvore::aRegistroArvore(TComponent* owner) : aRegistroToolkit(owner, "TTreeView") {}

bool aRegistroArvore::ReadProperty(TReader& leitor, std::string_view nome) {
  // temItens_ tells an absent "Items.Data" apart from an empty one.
  if (!MesmoNome(nome, "Items.Data")) return aRegistroToolkit::ReadProperty(leitor, nome);
  itens_ = leitor.ReadBinary();
  temItens_ = true;
  return true;
}

namespace {

// The class name is a non-type template argument, so each registration gets its own factory with
// no capture; such a pointer must name an object with static storage, hence the arrays below.
template <const char* Classe>
TComponent* CriarRegistro(TComponent* owner) {
  return new aRegistroToolkit(owner, Classe);
}

TComponent* CriarArvore(TComponent* owner) { return new aRegistroArvore(owner); }

constexpr char kPanel[] = "TPanel";
constexpr char kSpeedButton[] = "TSpeedButton";
constexpr char kStatusBar[] = "TStatusBar";
constexpr char kOpenDialog[] = "TOpenDialog";
constexpr char kSaveDialog[] = "TSaveDialog";
constexpr char kPopupMenu[] = "TPopupMenu";
constexpr char kMenuItem[] = "TMenuItem";

}  // namespace

void RegistrarRegistrosToolkit() {
  RegistrarClasse(kPanel, CriarRegistro<kPanel>);
  RegistrarClasse(kSpeedButton, CriarRegistro<kSpeedButton>);
  RegistrarClasse(kStatusBar, CriarRegistro<kStatusBar>);
  RegistrarClasse(kOpenDialog, CriarRegistro<kOpenDialog>);
  RegistrarClasse(kSaveDialog, CriarRegistro<kSaveDialog>);
  RegistrarClasse(kPopupMenu, CriarRegistro<kPopupMenu>);
  RegistrarClasse(kMenuItem, CriarRegistro<kMenuItem>);
  // The tree view has its own factory so that its "Items.Data" is kept rather than skipped.
  RegistrarClasse("TTreeView", CriarArvore);
}

}  // namespace tavo
