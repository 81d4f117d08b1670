// aTabCompiladores: the registry of recognisers. It maps a module file's
// extension (without the dot; compared without regard to case, kept in
// ascending order) to the aLoader that compiles it, and owns those loaders.
// The environment's own extension "tzm" gets a fresh in-process loader,
// owned by the caller, unless it is registered. The registry is edited
// through the registration dialog, reached only through the small interface
// below, and kept in the file regcomp.tzr as one component stream: the
// extensions as "Extensao.Strings", then "ExtensaoReconhecedor" holding one
// loader record per extension, with no count of its own.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/componente.h"
#include "environment/core/carregador.h"

namespace tavo {

// One association of the registration dialog: the library file name (empty
// means the in-process operations) and whether its loader binds at once
// ("Manter em Memória").
struct TExtensaoItem {
  std::string Arquivo;
  bool PreCarga = true;
};

struct Associacao {
  std::string Extensao;
  TExtensaoItem Item;
};

// What the registry needs of the registration dialog. The dialog keeps its
// rows in the registry's order (CompararExtensoes).
class IDialogoReconhecedores {
 public:
  virtual ~IDialogoReconhecedores() = default;
  // Empties the list of associations.
  virtual void LimparAssociacoes() = 0;
  // Adds a row at its sorted place; raises when the extension is listed.
  virtual void AdicionarAssociacao(const std::string& extensao, const TExtensaoItem& item) = 0;
  // The rows, in the dialog's order.
  virtual std::vector<Associacao> Associacoes() const = 0;
  // Shows the dialog modally, with the rows it holds; true when closed with
  // OK.
  virtual bool Executar() = 0;
  // Shows why the rows could not be applied (an error box over the dialog).
  virtual void MostrarFalha(const std::string& mensagem) = 0;
};

// The order of extensions in the registry and in the dialog: without regard
// to case.
int CompararExtensoes(std::string_view a, std::string_view b);

// The loader for a module. `Loader` is null when no recogniser serves the
// extension. When `Proprio` is set the loader is a fresh one that belongs to
// the caller (it is `Loader` itself) and is freed with this object; otherwise
// it is the registry's and must not be freed.
struct ReconhecedorObtido {
  aLoader* Loader = nullptr;
  Possuido<aLoader> Proprio;
  explicit operator bool() const { return Loader != nullptr; }
};

class aTabCompiladores : public TComponent {
 public:
  explicit aTabCompiladores(TComponent* owner);
  ~aTabCompiladores() override;

  std::string ClassName() const override;
  void WriteProperties(TWriter& writer) const override;
  bool ReadProperty(TReader& reader, std::string_view nome) override;
  void DefineProperties(TFiler& filer) override;

  int Quantidade() const { return static_cast<int>(entradas_.size()); }
  // Entry `i` (0-based); raises the list index error outside the list.
  const std::string& Extensao(int i) const;
  aLoader* Loader(int i) const;

  // The loader that compiles modules with extension `ext` (one leading dot
  // ignored): the registered one, else for exactly "tzm" a new in-process
  // loader owned by the caller, else none.
  ReconhecedorObtido ObterReconhecedor(std::string_view ext) const;

  // Lets the user edit the registry in `dialogo`: filled, shown, and on OK
  // rebuilt from its rows; a rebuild that fails is shown through the dialog,
  // which is shown again. True when the user's OK was applied.
  bool Editar(IDialogoReconhecedores& dialogo);
  virtual void PreencherDialogo(IDialogoReconhecedores& dialogo) const;
  // Replaces the entries with the dialog's rows, all at once: each row gets
  // a new loader (bound at once when its flag is set, which may fail); on a
  // failure the registry keeps its old entries and the failure goes on.
  virtual void LerDialogo(const IDialogoReconhecedores& dialogo);

  // Changed through the dialog since it was made, read or last saved.
  bool Modificado() const { return modificado_; }
  void MarcarSalvo() { modificado_ = false; }

 private:
  struct Entrada {
    std::string extensao;
    Possuido<aLoader> loader;
  };

  // The position of `ext` (found), or where it would be inserted.
  std::size_t Posicao(std::string_view ext, bool& achou) const;
  void LerExtensoes(TReader& r);
  void LerExtensaoReconhecedor(TReader& r);
  void EscreverExtensaoReconhecedor(TWriter& w) const;

  std::vector<Entrada> entradas_;
  bool modificado_ = false;
};

inline constexpr const char* kArquivoTabela = "regcomp.tzr";

// Where the registry file is read at start-up and written at close. Both are
// regcomp.tzr in the program's folder when that folder can be written.
// Otherwise the user's copy is written (its folder made on demand), and it
// is read when it exists, else the program folder's copy is read: an
// installation shared by several users keeps serving its registry.
struct LocalTabela {
  // One file for both (implicit: a test or a caller names just the file).
  LocalTabela(std::string arquivo) : Leitura(arquivo), Gravacao(std::move(arquivo)) {}  // NOLINT
  LocalTabela(std::string leitura, std::string gravacao)
      : Leitura(std::move(leitura)), Gravacao(std::move(gravacao)) {}
  std::string Leitura;
  std::string Gravacao;
};

// The user's folder of the registry: $XDG_CONFIG_HOME/tavo, else
// ~/.config/tavo.
std::filesystem::path PastaUsuarioTabela();
LocalTabela LocalTabelaCompiladores(const std::filesystem::path& pastaPrograma, bool pastaGravavel);
// Those of the running program.
LocalTabela LocalTabelaCompiladores();
// A first start (no registry file to read) leaves an empty file where the
// registry is written. Whatever stands at that name already (a registry
// another instance wrote, a FIFO) is left as it is, unopened.
void CriarTabelaVaziaSeAusente(const LocalTabela& local);

// The registry read at start-up, and the message to show when there is one.
struct TabelaCarregada {
  Possuido<aTabCompiladores> Tabela;  // never null
  std::string Falha;                  // empty when nothing is to be shown
};

// Reads the registry file. A missing or empty file is an empty registry and
// no message; a file that cannot be read as a registry gives an empty
// registry and "O arquivo %s está corrompido. Operação de leitura cancelada";
// one that cannot be read at all (no regular file, larger than any registry,
// memory running out) gives an empty registry and "Não foi possível ler o
// arquivo %s." or, when there is a reason to give, "Não foi possível ler o
// arquivo %s: <motivo>.". Nothing waits (a FIFO is refused at once) and
// nothing is raised; the file itself is left as it is.
TabelaCarregada CarregarTabelaCompiladores(const std::string& arquivo);

// Writes the registry when it was changed (to a temporary file renamed into
// place; its folder is made when missing) and then marks it saved. Raises
// when the file cannot be written, leaving the registry marked changed.
void SalvarTabelaCompiladores(aTabCompiladores& tabela, const std::string& arquivo);

// Registers aTabCompiladores for stream reading.
void RegistrarTabelaCompiladores();

}  // namespace tavo
