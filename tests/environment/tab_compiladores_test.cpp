// The registry of recognisers: the lookup rule, editing through a scripted
// dialog, and regcomp.tzr written, read back and refused when malformed.
#include "environment/core/tab_compiladores.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "engine/fluxo_componentes.h"
#include "environment/core/classes_ambiente.h"
#include "support/arquivo_teste.h"
#include "support/memoria_limitada.h"
#include "support/modulos_teste.h"
#include "support/pasta_temporaria.h"
#include "support/prazo.h"

namespace tavo::teste {
namespace {

namespace fs = std::filesystem;

// The registration dialog, scripted: each Executar takes the next answer
// and, on OK, the rows the user left.
class DialogoRoteiro : public IDialogoReconhecedores {
 public:
  struct Passo {
    bool ok;
    std::vector<Associacao> linhas;
  };
  std::vector<Passo> roteiro;
  std::vector<Associacao> linhas;
  std::vector<std::string> falhas;
  int mostrado = 0;

  void LimparAssociacoes() override { linhas.clear(); }
  void AdicionarAssociacao(const std::string& extensao, const TExtensaoItem& item) override {
    linhas.push_back({extensao, item});
  }
  std::vector<Associacao> Associacoes() const override { return linhas; }
  bool Executar() override {
    const Passo& p = roteiro.at(static_cast<std::size_t>(mostrado++));
    if (p.ok) linhas = p.linhas;
    return p.ok;
  }
  void MostrarFalha(const std::string& mensagem) override { falhas.push_back(mensagem); }
};

using ::tavo::teste::Ler;

void Gravar(const fs::path& p, const std::string& bytes) {
  std::ofstream f(p, std::ios::binary);
  f << bytes;
}

// Stream pieces: a short string, and a string value.
std::string S(const std::string& s) { return std::string(1, static_cast<char>(s.size())) + s; }
std::string V(const std::string& s) { return "\x06" + S(s); }
const std::string Fim(1, '\0');

std::string RegistroLoader(bool preCarga, const std::string& arquivo, const std::string& classe = "aLoader") {
  return S(classe) + S("") + S("PreCarga") + (preCarga ? "\x09" : "\x08") +
         (arquivo.empty() ? "" : S("Arquivo") + V(arquivo)) + Fim + Fim;
}

std::string Registro(const std::vector<std::string>& extensoes, const std::string& loaders) {
  std::string s = "TPF0" + S("aTabCompiladores") + S("");
  if (!extensoes.empty()) {
    s += S("Extensao.Strings") + "\x01";
    for (const std::string& e : extensoes) s += V(e);
    s += Fim;
  }
  return s + S("ExtensaoReconhecedor") + loaders + Fim + Fim;
}

class TabCompiladores : public TesteEmPasta {
 protected:
  TabCompiladores() { RegistrarClassesAmbiente(); }

  // A registry rebuilt from `linhas`, as the dialog's OK does.
  static Possuido<aTabCompiladores> Com(const std::vector<Associacao>& linhas) {
    Possuido<aTabCompiladores> t(new aTabCompiladores(nullptr));
    DialogoRoteiro d;
    d.roteiro = {{true, linhas}};
    EXPECT_TRUE(t->Editar(d));
    return t;
  }
};

TEST_F(TabCompiladores, ConsultaPorExtensao) {
  aTabCompiladores vazia(nullptr);
  ReconhecedorObtido a = vazia.ObterReconhecedor(".tzm");
  ReconhecedorObtido b = vazia.ObterReconhecedor("tzm");
  ASSERT_TRUE(a && b);
  EXPECT_NE(a.Loader, b.Loader);
  EXPECT_EQ(a.Proprio.get(), a.Loader);
  EXPECT_EQ(a.Loader->Arquivo(), "");
  for (const char* nada : {"TZM", "Tzm", "", ".", "abc"}) EXPECT_FALSE(vazia.ObterReconhecedor(nada)) << nada;

  auto t = Com({{"tzm", {LibTavoDll, false}}, {"y", {"", false}}});
  ReconhecedorObtido r1 = t->ObterReconhecedor("tzm");
  ReconhecedorObtido r2 = t->ObterReconhecedor(".tzm");
  EXPECT_EQ(r1.Loader, t->Loader(0));
  EXPECT_EQ(r2.Loader, r1.Loader);
  EXPECT_EQ(r1.Proprio, nullptr);
  EXPECT_EQ(t->ObterReconhecedor("TZM").Loader, r1.Loader);
  EXPECT_EQ(t->ObterReconhecedor("Y").Loader, t->Loader(1));
  EXPECT_THROW(t->Loader(2), EListError);
  EXPECT_THROW(t->Extensao(-1), EListError);
}

TEST_F(TabCompiladores, EditarPreencheReconstroiEMostraAFalhaAteOOk) {
  auto t = Com({{"c", {"", false}}, {"A", {"", true}}, {"b", {"Lib/Caminho.SO", false}}});
  EXPECT_TRUE(t->Modificado());
  ASSERT_EQ(t->Quantidade(), 3);
  EXPECT_EQ(t->Extensao(0), "A");
  EXPECT_EQ(t->Extensao(2), "c");
  EXPECT_EQ(t->Loader(1)->Arquivo(), "Lib/Caminho.SO");  // case kept
  EXPECT_TRUE(t->Loader(0)->EmProcesso());                // bound at once
  EXPECT_FALSE(t->Loader(1)->BibliotecaCarregada());      // bound at first use
  t->MarcarSalvo();

  // A library kept in memory that cannot be loaded: shown, the dialog opens
  // again with the user's rows, and the registry keeps its entries.
  DialogoRoteiro d;
  d.roteiro = {{true, {{"x", {"/nao/ha.so", true}}}}, {false, {}}};
  EXPECT_FALSE(t->Editar(d));
  EXPECT_EQ(d.mostrado, 2);
  EXPECT_EQ(d.falhas, std::vector<std::string>{"Arquivo /nao/ha.so não encontrado."});
  EXPECT_EQ(d.linhas.size(), 1u);
  EXPECT_EQ(t->Quantidade(), 3);
  EXPECT_FALSE(t->Modificado());

  // Filling shows every entry; OK without a change marks the registry changed.
  DialogoRoteiro sem;
  sem.roteiro = {{true, {}}};
  sem.roteiro[0].linhas = {};
  t->PreencherDialogo(sem);
  ASSERT_EQ(sem.linhas.size(), 3u);
  EXPECT_EQ(sem.linhas[1].Extensao, "b");
  EXPECT_EQ(sem.linhas[1].Item.Arquivo, "Lib/Caminho.SO");
  EXPECT_FALSE(sem.linhas[1].Item.PreCarga);
  sem.roteiro[0].linhas = sem.linhas;
  EXPECT_TRUE(t->Editar(sem));
  EXPECT_TRUE(t->Modificado());
  EXPECT_EQ(t->Quantidade(), 3);
}

// A library path that does not exist as written (the dialog lower-cases
// what it is given) is the one file that matches it component by component
// without regard to case; the registry keeps the path as written. With two
// such files it is not found.
TEST_F(TabCompiladores, BibliotecaCasadaSemDistincaoDeCaixa) {
  fs::create_directories("Libs/Gram");
  fs::create_symlink(LibTavoDll, "Libs/Gram/Reconhecedor.so");
  const std::string escrito = (fs::current_path() / "libs/gram/reconhecedor.so").string();
  auto t = Com({{"gra", {escrito, true}}, {"grb", {escrito, false}}});
  ASSERT_EQ(t->Quantidade(), 2);
  EXPECT_TRUE(t->Loader(0)->BibliotecaCarregada());
  EXPECT_EQ(t->Loader(0)->Arquivo(), escrito);
  ReconhecedorObtido tardio = t->ObterReconhecedor("grb");
  EXPECT_EQ(tardio.Loader->GetExtensionObjCode(), ".tzo") << "bound at first use";

  SalvarTabelaCompiladores(*t, "regcomp.tzr");
  TabelaCarregada lida = CarregarTabelaCompiladores("regcomp.tzr");
  EXPECT_EQ(lida.Falha, "");
  ASSERT_EQ(lida.Tabela->Quantidade(), 2);
  EXPECT_TRUE(lida.Tabela->Loader(0)->BibliotecaCarregada());
  EXPECT_EQ(lida.Tabela->Loader(0)->Arquivo(), escrito);

  fs::create_symlink(LibTavoDll, "Libs/Gram/RECONHECEDOR.so");
  DialogoRoteiro d;
  d.roteiro = {{true, {{"gra", {escrito, true}}}}, {false, {}}};
  aTabCompiladores outra(nullptr);
  EXPECT_FALSE(outra.Editar(d));
  EXPECT_EQ(d.falhas, std::vector<std::string>{"Arquivo " + escrito + " não encontrado."});
}

TEST_F(TabCompiladores, GravadoELidoDeVoltaByteAByte) {
  auto t = Com({{"tzm", {"", false}}, {"abc", {LibTavoDll, true}}});
  const std::string esperado =
      Registro({"abc", "tzm"}, RegistroLoader(true, LibTavoDll) + RegistroLoader(false, ""));
  SalvarTabelaCompiladores(*t, "regcomp.tzr");
  EXPECT_FALSE(t->Modificado());
  EXPECT_EQ(Ler("regcomp.tzr"), esperado);

  TabelaCarregada lida = CarregarTabelaCompiladores("regcomp.tzr");
  EXPECT_EQ(lida.Falha, "");
  ASSERT_EQ(lida.Tabela->Quantidade(), 2);
  EXPECT_EQ(lida.Tabela->Extensao(0), "abc");
  EXPECT_TRUE(lida.Tabela->Loader(0)->PreCarga());
  EXPECT_TRUE(lida.Tabela->Loader(0)->BibliotecaCarregada());
  EXPECT_NE(lida.Tabela->Loader(0)->Biblioteca(), nullptr);
  EXPECT_FALSE(lida.Tabela->Loader(1)->PreCarga());
  EXPECT_FALSE(lida.Tabela->Loader(1)->BibliotecaCarregada());
  EXPECT_FALSE(lida.Tabela->Modificado());
  TWriter w;
  w.WriteRootComponent(*lida.Tabela);
  EXPECT_EQ(w.Bytes(), esperado);

  // Unchanged, it is not written again; an empty registry writes no list.
  fs::remove("regcomp.tzr");
  SalvarTabelaCompiladores(*lida.Tabela, "regcomp.tzr");
  EXPECT_FALSE(fs::exists("regcomp.tzr"));
  auto vazia = Com({});
  SalvarTabelaCompiladores(*vazia, "regcomp.tzr");
  EXPECT_EQ(Ler("regcomp.tzr"), Registro({}, ""));
  EXPECT_EQ(CarregarTabelaCompiladores("regcomp.tzr").Falha, "");
}

TEST_F(TabCompiladores, PrimeiroInicioEArquivoVazioSaoRegistroVazioSemMensagem) {
  TabelaCarregada sem = CarregarTabelaCompiladores("regcomp.tzr");
  EXPECT_EQ(sem.Falha, "");
  EXPECT_EQ(sem.Tabela->Quantidade(), 0);
  EXPECT_FALSE(fs::exists("regcomp.tzr"));

  Gravar("regcomp.tzr", "");
  TabelaCarregada vazio = CarregarTabelaCompiladores("regcomp.tzr");
  EXPECT_EQ(vazio.Falha, "");
  EXPECT_EQ(vazio.Tabela->Quantidade(), 0);
  SalvarTabelaCompiladores(*vazio.Tabela, "regcomp.tzr");
  EXPECT_EQ(fs::file_size("regcomp.tzr"), 0u);
}

TEST_F(TabCompiladores, ArquivoMalformadoDaRegistroVazioEAMensagemSemTocarNoArquivo) {
  const std::string dois = Registro({"a", "b"}, RegistroLoader(false, "") + RegistroLoader(false, ""));
  const struct {
    const char* caso;
    std::string bytes;
  } casos[] = {
      {"texto", "nao e um registro"},
      {"truncado", dois.substr(0, dois.size() - 9)},
      {"assinatura", "TPF1" + dois.substr(4)},
      {"menos loaders", Registro({"a", "b"}, RegistroLoader(false, ""))},
      {"mais loaders", Registro({"a"}, RegistroLoader(false, "") + RegistroLoader(false, ""))},
      {"extensao repetida", Registro({"a", "A"}, RegistroLoader(false, "") + RegistroLoader(false, ""))},
      {"classe desconhecida", Registro({"a"}, RegistroLoader(false, "", "aOutro"))},
      {"classe registrada que nao e loader", Registro({"a"}, RegistroLoader(false, "", "aOpcoesProjeto"))},
      {"propriedade do loader", Registro({"a"}, S("aLoader") + S("") + S("Outra") + "\x09" + Fim + Fim)},
      {"propriedade da raiz", "TPF0" + S("aTabCompiladores") + S("") + S("Outra") + V("x") + Fim + Fim},
      {"raiz de outra classe", "TPF0" + RegistroLoader(false, "")},
      {"lista sem fim", "TPF0" + S("aTabCompiladores") + S("") + S("Extensao.Strings") + "\x01" + V("a")},
      {"comprimento alem do fim", "TPF0" + S("aTabCompiladores") + S("") + S("Extensao.Strings") + "\x01\x0C" +
                                      std::string("\xff\xff\xff\x7f", 4) + "abc"},
      {"biblioteca ausente com precarga", Registro({"a", "b"}, RegistroLoader(false, "") +
                                                                   RegistroLoader(true, "/nao/existe/lib.so"))},
      {"biblioteca sem exportacao com precarga",
       Registro({"a"}, RegistroLoader(true, Binarios + "/tests/reconhecedor_sem_GetStackDirection.so"))},
      {"bytes depois do registro", dois + "x"},
  };
  const std::string esperado =
      "O arquivo " + (fs::current_path() / "regcomp.tzr").string() + " está corrompido. Operação de leitura cancelada";
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    Gravar("regcomp.tzr", caso.bytes);
    TabelaCarregada lida = CarregarTabelaCompiladores("regcomp.tzr");
    EXPECT_EQ(lida.Falha, esperado);
    ASSERT_NE(lida.Tabela, nullptr);
    EXPECT_EQ(lida.Tabela->Quantidade(), 0);
    EXPECT_FALSE(lida.Tabela->Modificado());
    EXPECT_EQ(Ler("regcomp.tzr"), caso.bytes);
  }
  // A registry that is not a file cannot be read; it is not corrupted.
  fs::remove("regcomp.tzr");
  fs::create_directory("regcomp.tzr");
  TabelaCarregada pasta = CarregarTabelaCompiladores("regcomp.tzr");
  EXPECT_EQ(pasta.Falha, "Não foi possível ler o arquivo " + (fs::current_path() / "regcomp.tzr").string() + ".");
  EXPECT_EQ(pasta.Tabela->Quantidade(), 0);
  fs::remove("regcomp.tzr");

  // The same library missing, but bound only at first use: read without a
  // message.
  Gravar("regcomp.tzr", Registro({"a"}, RegistroLoader(false, "/nao/existe/lib.so")));
  TabelaCarregada lida = CarregarTabelaCompiladores("regcomp.tzr");
  EXPECT_EQ(lida.Falha, "");
  EXPECT_EQ(lida.Tabela->Quantidade(), 1);
}

// A FIFO in the registry's place is refused at once, on the thread that
// reads it: the start never waits for a writer that does not come.
TEST_F(TabCompiladores, FifoNoLugarDoRegistroRecusadoSemEsperar) {
  ASSERT_EQ(::mkfifo("regcomp.tzr", 0600), 0);
  TabelaCarregada lida;
  {
    Vigia vigia("o registro num FIFO sem quem escreva");
    lida = CarregarTabelaCompiladores("regcomp.tzr");
  }
  EXPECT_EQ(lida.Falha, "Não foi possível ler o arquivo " + (fs::current_path() / "regcomp.tzr").string() + ".");
  ASSERT_NE(lida.Tabela, nullptr);
  EXPECT_EQ(lida.Tabela->Quantidade(), 0);
}

// The start makes the empty registry where nothing stands, and only there:
// a FIFO or a registry that another instance wrote at the name after the
// reader's place was found empty is left as it is, and the start does not
// wait for the FIFO's writer.
TEST_F(TabCompiladores, RegistroQueApareceNaCriacaoFicaComoEsta) {
  fs::create_directory("xdg");
  const LocalTabela local("prog/regcomp.tzr", "xdg/regcomp.tzr");
  ASSERT_EQ(::mkfifo("xdg/regcomp.tzr", 0600), 0);
  {
    Vigia vigia("a criação do registro vazio diante de um FIFO");
    CriarTabelaVaziaSeAusente(local);
  }
  EXPECT_TRUE(fs::is_fifo("xdg/regcomp.tzr"));
  fs::remove("xdg/regcomp.tzr");

  const std::string escrito = Registro({"abc"}, RegistroLoader(false, "lib.so"));
  Gravar("xdg/regcomp.tzr", escrito);
  CriarTabelaVaziaSeAusente(local);
  EXPECT_EQ(Ler("xdg/regcomp.tzr"), escrito);
  EXPECT_FALSE(fs::exists("prog"));
}

// A registry whose first bytes are those of a real one, followed by a hole,
// read in a process that could not hold it: far larger than any registry,
// it is refused from its size, with an empty registry and the reason.
TEST_F(TabCompiladores, RegistroGrandeDemaisRecusadoPeloTamanho) {
  ASSERT_TRUE(EscreverEsparso("regcomp.tzr", Registro({"a"}, RegistroLoader(false, "")), kDoisGiB));
  const std::string fim = EmMemoriaLimitada(
      [] {
        TabelaCarregada lida = CarregarTabelaCompiladores("regcomp.tzr");
        return lida.Falha + " / " + std::to_string(lida.Tabela->Quantidade());
      },
      std::size_t{16} << 20);
  EXPECT_EQ(fim, "Não foi possível ler o arquivo " + (fs::current_path() / "regcomp.tzr").string() +
                     ": arquivo grande demais. / 0");
}

TEST_F(TabCompiladores, GravacaoQueFalhaMantemARegistroModificada) {
  auto t = Com({{"abc", {"", false}}});
  fs::create_directory("pasta");
  Gravar("pasta/regcomp.tzr", "antigo");
  fs::permissions("pasta", fs::perms::owner_read | fs::perms::owner_exec);
  bool semEscrita = ::access("pasta", W_OK) != 0;  // root writes anyway
  if (semEscrita) {
    EXPECT_ANY_THROW(SalvarTabelaCompiladores(*t, "pasta/regcomp.tzr"));
    EXPECT_TRUE(t->Modificado());
    EXPECT_EQ(Ler("pasta/regcomp.tzr"), "antigo");
  }
  fs::permissions("pasta", fs::perms::owner_all);
  // A target that is a folder cannot be replaced, whoever runs the test.
  fs::create_directory("regcomp.tzr");
  EXPECT_ANY_THROW(SalvarTabelaCompiladores(*t, "regcomp.tzr"));
  EXPECT_TRUE(t->Modificado());
  // The folder of the file is made when missing.
  SalvarTabelaCompiladores(*t, "config/tavo/regcomp.tzr");
  EXPECT_FALSE(t->Modificado());
  EXPECT_EQ(CarregarTabelaCompiladores("config/tavo/regcomp.tzr").Tabela->Quantidade(), 1);
}

// The registry's place: the program's folder when it can be written;
// otherwise the user's copy is written, and read when it exists, else the
// program folder's copy is read.
TEST_F(TabCompiladores, LocalDoArquivo) {
  const fs::path aqui = fs::current_path();
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  const std::string xdgAntes = xdg != nullptr ? xdg : "";
  const std::string doPrograma = (aqui / "prog" / "regcomp.tzr").string();
  const std::string doUsuario = (aqui / "xdg" / "tavo" / "regcomp.tzr").string();
  ::setenv("XDG_CONFIG_HOME", (aqui / "xdg").c_str(), 1);

  LocalTabela gravavel = LocalTabelaCompiladores(aqui / "prog", true);
  EXPECT_EQ(gravavel.Leitura, doPrograma);
  EXPECT_EQ(gravavel.Gravacao, doPrograma);

  // A shared installation: the registry beside the program is read.
  fs::create_directory("prog");
  Gravar("prog/regcomp.tzr", Registro({"abc"}, RegistroLoader(false, "lib.so")));
  LocalTabela compartilhada = LocalTabelaCompiladores(aqui / "prog", false);
  EXPECT_EQ(compartilhada.Leitura, doPrograma);
  EXPECT_EQ(compartilhada.Gravacao, doUsuario);
  CriarTabelaVaziaSeAusente(compartilhada);
  EXPECT_FALSE(fs::exists(doUsuario)) << "an empty copy would hide the shared registry";
  EXPECT_EQ(CarregarTabelaCompiladores(compartilhada.Leitura).Tabela->Quantidade(), 1);

  // Once the user changed it, the user's copy is the one read.
  auto t = Com({{"xyz", {"", false}}});
  SalvarTabelaCompiladores(*t, compartilhada.Gravacao);
  LocalTabela propria = LocalTabelaCompiladores(aqui / "prog", false);
  EXPECT_EQ(propria.Leitura, doUsuario);
  EXPECT_EQ(CarregarTabelaCompiladores(propria.Leitura).Tabela->Quantidade(), 1);

  // A first start with no registry anywhere leaves an empty file in the
  // user's folder, made for it.
  fs::remove_all("xdg");
  fs::remove("prog/regcomp.tzr");
  LocalTabela primeira = LocalTabelaCompiladores(aqui / "prog", false);
  CriarTabelaVaziaSeAusente(primeira);
  EXPECT_TRUE(fs::is_regular_file(doUsuario));
  EXPECT_FALSE(fs::exists(doPrograma));

  ::unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(PastaUsuarioTabela(), fs::path(std::getenv("HOME")) / ".config" / "tavo");
  if (!xdgAntes.empty()) ::setenv("XDG_CONFIG_HOME", xdgAntes.c_str(), 1);
  EXPECT_EQ(fs::path(LocalTabelaCompiladores().Gravacao).filename(), "regcomp.tzr");
}

}  // namespace
}  // namespace tavo::teste
