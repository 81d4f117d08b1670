// The registry of recognisers: lookup by extension, rebuilding from the
// registration dialog, and the file regcomp.tzr. Entries are kept sorted
// without regard to case, so lookups are binary searches. Reading trusts
// nothing in the file: the extensions must be distinct, and there must be
// exactly one loader record of class aLoader per extension; anything else
// fails the read, which leaves an empty registry and the file untouched.
// The file is opened without waiting and read within a bound, and only once
// its first bytes hold a stream's signature.
#include "environment/core/tab_compiladores.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <system_error>

#include "engine/abertura_leitura.h"
#include "engine/arquivo_atomico.h"
#include "engine/erro_sistema.h"
#include "engine/fluxo_componentes.h"
#include "engine/nomes.h"
#include "environment/core/formatar.h"

namespace tavo {

namespace fs = std::filesystem;

namespace {

const char* const ExtensaoPadrao = "tzm";

// A reader that also knows its bytes, so that a loader record's class can be
// checked before the record is read into a loader.
class LeitorTabela : public TReader {
 public:
  explicit LeitorTabela(std::string_view dados) : TReader(dados), dados_(dados) {}

  // The byte at the reading position; 0 past the end.
  uint8_t Proximo() const { return Position() < dados_.size() ? static_cast<uint8_t>(dados_[Position()]) : 0; }

  // The class name of the record that starts at the reading position.
  std::string ClasseDoRegistro() const {
    std::size_t p = Position();
    if (p >= dados_.size()) Erro("Stream read error");
    std::size_t n = static_cast<uint8_t>(dados_[p]);
    if (n >= 0xF0 || n > dados_.size() - p - 1) Erro("Invalid loader record");
    return std::string(dados_.substr(p + 1, n));
  }

 private:
  std::string_view dados_;
};

}  // namespace

int CompararExtensoes(std::string_view a, std::string_view b) { return CompararNomes(a, b); }

aTabCompiladores::aTabCompiladores(TComponent* owner) : TComponent(owner) {}
aTabCompiladores::~aTabCompiladores() = default;

std::string aTabCompiladores::ClassName() const { return "aTabCompiladores"; }

const std::string& aTabCompiladores::Extensao(int i) const {
  if (i < 0 || i >= Quantidade()) ErroIndiceLista(i);
  return entradas_[static_cast<std::size_t>(i)].extensao;
}

aLoader* aTabCompiladores::Loader(int i) const {
  if (i < 0 || i >= Quantidade()) ErroIndiceLista(i);
  return entradas_[static_cast<std::size_t>(i)].loader.get();
}

std::size_t aTabCompiladores::Posicao(std::string_view ext, bool& achou) const {
  auto it = std::lower_bound(entradas_.begin(), entradas_.end(), ext, [](const Entrada& e, std::string_view x) {
    return CompararExtensoes(e.extensao, x) < 0;
  });
  achou = it != entradas_.end() && CompararExtensoes(it->extensao, ext) == 0;
  return static_cast<std::size_t>(it - entradas_.begin());
}

ReconhecedorObtido aTabCompiladores::ObterReconhecedor(std::string_view ext) const {
  if (!ext.empty() && ext.front() == '.') ext.remove_prefix(1);
  ReconhecedorObtido r;
  if (ext.empty()) return r;
  bool achou = false;
  std::size_t i = Posicao(ext, achou);
  if (achou) {
    r.Loader = entradas_[i].loader.get();
  } else if (ext == ExtensaoPadrao) {
    r.Proprio.reset(new aLoader(nullptr));
    r.Loader = r.Proprio.get();
  }
  return r;
}

// ---- the dialog

void aTabCompiladores::PreencherDialogo(IDialogoReconhecedores& dialogo) const {
  dialogo.LimparAssociacoes();
  for (const Entrada& e : entradas_) dialogo.AdicionarAssociacao(e.extensao, {e.loader->Arquivo(), e.loader->PreCarga()});
}

void aTabCompiladores::LerDialogo(const IDialogoReconhecedores& dialogo) {
  std::vector<Entrada> novas;
  for (const Associacao& a : dialogo.Associacoes()) {
    Possuido<aLoader> loader(new aLoader(nullptr));
    loader->SetPreCarga(a.Item.PreCarga);
    loader->SetArquivo(a.Item.Arquivo);
    auto it = std::lower_bound(novas.begin(), novas.end(), a.Extensao, [](const Entrada& e, const std::string& x) {
      return CompararExtensoes(e.extensao, x) < 0;
    });
    if (it != novas.end() && CompararExtensoes(it->extensao, a.Extensao) == 0)
      throw Exception(Formatar("A extensão \".%s\" já foi associada. Utilize o botão Atualizar para alterar o "
                               "reconhecedor atual",
                               {a.Extensao}));
    novas.insert(it, Entrada{a.Extensao, std::move(loader)});
  }
  // The new loaders hold their libraries already, so a library kept by both
  // the old and the new registry is not unloaded in between.
  entradas_.swap(novas);
}

bool aTabCompiladores::Editar(IDialogoReconhecedores& dialogo) {
  PreencherDialogo(dialogo);
  while (dialogo.Executar()) {
    try {
      LerDialogo(dialogo);
      modificado_ = true;
      return true;
    } catch (const EAbort& e) {
      if (!e.Message().empty()) dialogo.MostrarFalha(e.Message());
    } catch (const std::exception& e) {
      dialogo.MostrarFalha(MensagemExcecao(e));
    }
  }
  return false;
}

// ---- the stream form

void aTabCompiladores::WriteProperties(TWriter& w) const {
  TComponent::WriteProperties(w);
  std::vector<std::string> extensoes;
  extensoes.reserve(entradas_.size());
  for (const Entrada& e : entradas_) extensoes.push_back(e.extensao);
  w.StringsProperty("Extensao", extensoes);
}

bool aTabCompiladores::ReadProperty(TReader& r, std::string_view nome) {
  if (!MesmoNome(nome, "Extensao.Strings")) return TComponent::ReadProperty(r, nome);
  LerExtensoes(r);
  return true;
}

void aTabCompiladores::LerExtensoes(TReader& r) {
  if (!entradas_.empty()) r.Erro("Extensions given after their loaders");
  std::vector<std::string> lidas;
  r.ReadStrings(lidas);
  for (std::string& ext : lidas) {
    bool achou = false;
    std::size_t i = Posicao(ext, achou);
    if (achou) r.Erro("Extension " + ext + " given twice");
    entradas_.insert(entradas_.begin() + static_cast<std::ptrdiff_t>(i), Entrada{std::move(ext), nullptr});
  }
}

void aTabCompiladores::DefineProperties(TFiler& f) {
  TComponent::DefineProperties(f);
  f.DefineProperty(
      "ExtensaoReconhecedor", [this](TReader& r) { LerExtensaoReconhecedor(r); },
      [this](TWriter& w) { EscreverExtensaoReconhecedor(w); }, true);
}

void aTabCompiladores::LerExtensaoReconhecedor(TReader& r) {
  auto* leitor = dynamic_cast<LeitorTabela*>(&r);
  for (Entrada& e : entradas_) {
    if (e.loader != nullptr) r.Erro("Loaders given twice");
    if (leitor != nullptr) {
      if (leitor->Proximo() == 0) r.Erro("Fewer loaders than extensions");
      std::string classe = leitor->ClasseDoRegistro();
      if (classe != "aLoader") r.Erro("Class " + classe + " is not a loader");
    }
    e.loader.reset(new aLoader(nullptr));
    r.ReadComponent(*e.loader);
  }
}

void aTabCompiladores::EscreverExtensaoReconhecedor(TWriter& w) const {
  for (const Entrada& e : entradas_) w.WriteComponent(*e.loader);
}

// ---- the file

fs::path PastaUsuarioTabela() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg != nullptr && xdg[0] == '/') return fs::path(xdg) / "tavo";
  const char* home = std::getenv("HOME");
  return fs::path(home != nullptr ? home : "") / ".config" / "tavo";
}

LocalTabela LocalTabelaCompiladores(const fs::path& pastaPrograma, bool pastaGravavel) {
  const std::string doPrograma = (pastaPrograma / kArquivoTabela).string();
  if (pastaGravavel) return LocalTabela(doPrograma);
  const std::string doUsuario = (PastaUsuarioTabela() / kArquivoTabela).string();
  std::error_code ec;
  return LocalTabela(fs::exists(doUsuario, ec) ? doUsuario : doPrograma, doUsuario);
}

LocalTabela LocalTabelaCompiladores() {
  std::error_code ec;
  fs::path programa = fs::read_symlink("/proc/self/exe", ec);
  fs::path pasta = ec ? fs::path() : programa.parent_path();
  bool gravavel = !pasta.empty() && fs::is_directory(pasta, ec) && ::access(pasta.c_str(), W_OK) == 0;
  return LocalTabelaCompiladores(pasta, gravavel);
}

// The empty file is made only where nothing stands yet (O_EXCL): a
// registry another instance wrote meanwhile is never emptied, and a FIFO
// or anything else at the name is left for the reader to judge, without
// being opened, so that it cannot hold up the start.
void CriarTabelaVaziaSeAusente(const LocalTabela& local) {
  std::error_code ec;
  if (fs::exists(local.Leitura, ec)) return;
  fs::path pasta = fs::path(local.Gravacao).parent_path();
  if (!pasta.empty()) fs::create_directories(pasta, ec);
  DescritorArquivo criado(::open(local.Gravacao.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NONBLOCK | O_CLOEXEC, 0666));
}

namespace {

// The largest registry read. An entry is an extension and its loader's
// record with a library's path, a few hundred bytes, so even thousands of
// recognisers stay under a MiB. A larger file is no registry and is refused
// from its size.
constexpr std::size_t kMaiorTabela = std::size_t{16} << 20;  // 16 MiB

// "Não foi possível ler o arquivo X: <motivo>."
std::string FalhaLeitura(const std::string& arquivo, int erro) {
  std::error_code ec;
  return "Não foi possível ler o arquivo " + fs::absolute(arquivo, ec).string() + ": " + MotivoErro(erro) + ".";
}

Possuido<aTabCompiladores> TabelaVazia() { return Possuido<aTabCompiladores>(new aTabCompiladores(nullptr)); }

Possuido<aTabCompiladores> LerTabela(const std::string& bytes) {
  LeitorTabela leitor(bytes);
  Possuido<TComponent> raiz = leitor.ReadRootComponent();
  auto* tabela = dynamic_cast<aTabCompiladores*>(raiz.get());
  if (tabela == nullptr) throw EReadError("The root is not a registry", 0);
  if (leitor.Position() != bytes.size()) throw EReadError("Bytes after the registry", leitor.Position());
  for (int i = 0; i < tabela->Quantidade(); ++i)
    if (tabela->Loader(i) == nullptr) throw EReadError("An extension without its loader", leitor.Position());
  raiz.release();
  return Possuido<aTabCompiladores>(tabela);
}

}  // namespace

TabelaCarregada CarregarTabelaCompiladores(const std::string& arquivo) {
  TabelaCarregada resultado;
  resultado.Tabela = TabelaVazia();
  std::error_code ec;
  // Opened without waiting, so that a FIFO in its place cannot hold up the
  // start; what was opened is what is judged and read.
  AberturaLeitura abertura = AbrirParaLeitura(arquivo);
  if (abertura.erro == ENOENT || abertura.erro == ENOTDIR) return resultado;  // a first start
  if (!abertura.arquivo) {
    resultado.Falha = Formatar("Não foi possível ler o arquivo %s.", {fs::absolute(arquivo, ec).string()});
    return resultado;
  }
  std::string bytes;
  if (int erro = LerAberto(abertura, bytes, kMaiorTabela, kAssinaturaFluxo)) {
    resultado.Falha = FalhaLeitura(arquivo, erro);
    return resultado;
  }
  if (bytes.empty()) return resultado;
  try {
    resultado.Tabela = LerTabela(bytes);
  } catch (const std::bad_alloc&) {
    resultado.Falha = FalhaLeitura(arquivo, ENOMEM);
  } catch (const std::length_error&) {
    resultado.Falha = FalhaLeitura(arquivo, ENOMEM);
  } catch (...) {
    resultado.Falha = Formatar("O arquivo %s está corrompido. Operação de leitura cancelada",
                               {fs::absolute(arquivo, ec).string()});
  }
  return resultado;
}

void SalvarTabelaCompiladores(aTabCompiladores& tabela, const std::string& arquivo) {
  if (!tabela.Modificado()) return;
  fs::path pasta = fs::path(arquivo).parent_path();
  std::error_code ec;
  if (!pasta.empty()) fs::create_directories(pasta, ec);
  TWriter w;
  w.WriteRootComponent(tabela);
  GravarArquivoAtomico(arquivo, w.Bytes());
  tabela.MarcarSalvo();
}

void RegistrarTabelaCompiladores() {
  RegistrarClasse("aTabCompiladores", [](TComponent* o) -> TComponent* { return new aTabCompiladores(o); });
}

}  // namespace tavo
