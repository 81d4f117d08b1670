// Whole files replaced as a user expects: the mode, owner and group of the
// replaced file stay, a symbolic link is written through, a read-only file is
// refused, names near the file system's limit work, and a save killed at any
// moment leaves the previous file whole and nothing else behind once the
// next save has run. A save that keeps a copy never leaves the target's name
// empty: neither a reader beside it nor a save stopped between two of its
// calls finds the target missing or the copy short.
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/arquivo_atomico.h"
#include "support/arquivo_teste.h"
#include "support/pasta_temporaria.h"

namespace tavo {
namespace {

namespace fs = std::filesystem;
using teste::Escrever;
using teste::Ler;

unsigned Modo(const fs::path& arquivo) {
  struct stat estado {};
  EXPECT_EQ(::stat(arquivo.c_str(), &estado), 0) << arquivo;
  return estado.st_mode & 07777;
}

std::set<std::string> Nomes(const fs::path& pasta) {
  std::set<std::string> nomes;
  for (const auto& entrada : fs::directory_iterator(pasta)) nomes.insert(entrada.path().filename().string());
  return nomes;
}

// The process's umask while it lives.
class Umask {
 public:
  explicit Umask(mode_t mascara) : anterior_(::umask(mascara)) {}
  ~Umask() { ::umask(anterior_); }
  Umask(const Umask&) = delete;
  Umask& operator=(const Umask&) = delete;

 private:
  mode_t anterior_;
};

using ArquivoAtomico = teste::TesteEmPasta;

class ModoMantido : public ArquivoAtomico, public ::testing::WithParamInterface<unsigned> {};

TEST_P(ModoMantido, ArquivoSubstituidoGuardaSuasPermissoes) {
  Escrever("p.tzp", "antigo");
  fs::permissions("p.tzp", static_cast<fs::perms>(GetParam()));
  GravarArquivoAtomico("p.tzp", "novo");
  EXPECT_EQ(Ler("p.tzp"), "novo");
  EXPECT_EQ(Modo("p.tzp"), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Modos, ModoMantido, ::testing::Values(0600u, 0640u, 0664u, 0755u, 02750u));

TEST_F(ArquivoAtomico, ArquivoNovoSegueAUmask) {
  for (mode_t mascara : {022, 077, 002}) {
    SCOPED_TRACE(mascara);
    Umask umask(mascara);
    fs::remove("novo.tzl");
    GravarArquivoAtomico("novo.tzl", "x");
    EXPECT_EQ(Modo("novo.tzl"), 0666u & ~mascara);
  }
}

TEST_F(ArquivoAtomico, DonoEGrupoDoArquivoSubstituidoFicam) {
  if (::geteuid() != 0) GTEST_SKIP() << "only a privileged process can give a file to another user";
  Escrever("r.tzr", "antigo");
  ASSERT_EQ(::chown("r.tzr", 4321, 8765), 0);
  GravarArquivoAtomico("r.tzr", "novo");
  struct stat estado {};
  ASSERT_EQ(::stat("r.tzr", &estado), 0);
  EXPECT_EQ(estado.st_uid, 4321u);
  EXPECT_EQ(estado.st_gid, 8765u);
}

TEST_F(ArquivoAtomico, LigacaoSimbolicaEGravadaNoSeuAlvo) {
  fs::create_directory("real");
  Escrever("real/p.tzp", "antigo");
  fs::permissions("real/p.tzp", fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink("real/p.tzp", "p.tzp");
  fs::create_symlink("p.tzp", "atalho.tzp");  // a link to a link
  GravarArquivoAtomico("atalho.tzp", "novo");
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status("atalho.tzp")));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status("p.tzp")));
  EXPECT_EQ(Ler("real/p.tzp"), "novo");
  EXPECT_EQ(Modo("real/p.tzp"), 0600u);
  EXPECT_EQ(Nomes("real"), std::set<std::string>{"p.tzp"});
}

TEST_F(ArquivoAtomico, LigacaoParaNadaCriaOAlvo) {
  fs::create_directory("real");
  fs::create_symlink("real/novo.tzp", "p.tzp");
  GravarArquivoAtomico("p.tzp", "novo");
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status("p.tzp")));
  EXPECT_EQ(Ler("real/novo.tzp"), "novo");
}

TEST_F(ArquivoAtomico, ArquivoSomenteLeituraERecusado) {
  Escrever("p.tzp", "antigo");
  fs::permissions("p.tzp", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  try {
    GravarArquivoAtomico("p.tzp", "novo");
    ADD_FAILURE() << "a read-only file was replaced";
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.Message(), "O arquivo p.tzp é somente para leitura: não foi gravado.");
  }
  EXPECT_EQ(Ler("p.tzp"), "antigo");
  EXPECT_EQ(Modo("p.tzp"), 0444u);
  EXPECT_EQ(Nomes("."), std::set<std::string>{"p.tzp"});
}

TEST_F(ArquivoAtomico, NomeNoLimiteDoSistemaDeArquivos) {
  long limite = ::pathconf(".", _PC_NAME_MAX);
  ASSERT_GT(limite, 8);
  for (long tamanho : {limite - 8, limite - 1, limite}) {
    std::string nome = std::string(static_cast<std::size_t>(tamanho) - 4, 'n') + ".tzp";
    SCOPED_TRACE(tamanho);
    GravarArquivoAtomico(nome, "primeiro");
    GravarArquivoAtomico(nome, "segundo");
    EXPECT_EQ(Ler(nome), "segundo");
    fs::remove(nome);
  }
}

TEST_F(ArquivoAtomico, PastaQueNaoExisteDizOMotivoEmPortugues) {
  try {
    GravarArquivoAtomico("nao/existe/A.tzo", "x");
    ADD_FAILURE() << "wrote into a missing folder";
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.Message(), "Não foi possível gravar o arquivo nao/existe/A.tzo: arquivo ou pasta inexistente.");
  }
}

// A save killed while it writes (the child process ends without a word, as
// under kill -9) leaves the previous file whole; the next save leaves only
// the target in the folder.
TEST_F(ArquivoAtomico, GravacaoMortaNaoDeixaTemporarios) {
  Escrever("p.tzp", "bom");
  for (int vez = 0; vez < 3; ++vez) {
    pid_t filho = ::fork();
    ASSERT_GE(filho, 0);
    if (filho == 0) {
      auto* arquivo = new ArquivoTemporario("p.tzp");  // never destroyed: the process dies
      std::string bloco(1 << 20, 'x');
      std::fwrite(bloco.data(), 1, bloco.size(), arquivo->Arquivo());
      std::fflush(arquivo->Arquivo());
      ::_exit(0);
    }
    int estado = 0;
    ASSERT_EQ(::waitpid(filho, &estado, 0), filho);
    EXPECT_EQ(Ler("p.tzp"), "bom");
  }
  GravarArquivoAtomico("p.tzp", "novo");
  EXPECT_EQ(Ler("p.tzp"), "novo");
  EXPECT_EQ(Nomes("."), std::set<std::string>{"p.tzp"});
}

// An ordinary user saving without /proc: the unnamed file is linked in by
// its descriptor where the kernel allows that, else its bytes go to a named
// temporary file; either way the save succeeds and leaves nothing behind.
// The child process hides /proc in a mount namespace of its own and then
// runs as an ordinary user.
TEST_F(ArquivoAtomico, SemProcNemPrivilegioAGravacaoAindaSeFaz) {
  if (::geteuid() != 0) GTEST_SKIP() << "hiding /proc needs a privileged process";
  constexpr uid_t kNinguem = 65534;
  fs::permissions(".", fs::perms::all);
  Escrever("p.tzp", "antigo");
  ASSERT_EQ(::chown("p.tzp", kNinguem, kNinguem), 0);
  ASSERT_EQ(::chmod("p.tzp", 0640), 0);
  pid_t filho = ::fork();
  ASSERT_GE(filho, 0);
  if (filho == 0) {
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("nenhum", "/proc", "tmpfs", 0, nullptr) != 0)
      ::_exit(77);
    if (::setgid(kNinguem) != 0 || ::setuid(kNinguem) != 0) ::_exit(78);
    try {
      GravarArquivoAtomico("p.tzp", "novo");
    } catch (...) {
      ::_exit(1);
    }
    ::_exit(0);
  }
  int estado = 0;
  ASSERT_EQ(::waitpid(filho, &estado, 0), filho);
  ASSERT_TRUE(WIFEXITED(estado));
  if (WEXITSTATUS(estado) == 77) GTEST_SKIP() << "no mount namespace here";
  ASSERT_EQ(WEXITSTATUS(estado), 0);
  EXPECT_EQ(Ler("p.tzp"), "novo");
  EXPECT_EQ(Modo("p.tzp"), 0640u);
  EXPECT_EQ(Nomes("."), std::set<std::string>{"p.tzp"});
}

// Two saves of one target under way at once: neither takes the other's file
// away, and the one confirmed last is the file.
TEST_F(ArquivoAtomico, DuasGravacoesSimultaneasDoMesmoAlvo) {
  ArquivoTemporario primeiro("p.tzp");
  ArquivoTemporario segundo("p.tzp");
  std::fputs("um", primeiro.Arquivo());
  std::fputs("dois", segundo.Arquivo());
  primeiro.Confirmar(ArquivoTemporario::Sincronizar::Nao);
  segundo.Confirmar(ArquivoTemporario::Sincronizar::Nao);
  EXPECT_EQ(Ler("p.tzp"), "dois");
  EXPECT_EQ(Nomes("."), std::set<std::string>{"p.tzp"});
}

TEST_F(ArquivoAtomico, CopiaDeSegurancaAoLadoDoAlvoReal) {
  fs::create_directory("real");
  Escrever("real/u.pas", "antigo");
  fs::create_symlink("real/u.pas", "u.pas");
  ArquivoTemporario arquivo("u.pas");
  std::fputs("novo", arquivo.Arquivo());
  arquivo.Confirmar(ArquivoTemporario::Sincronizar::Nao, ".BAK");
  EXPECT_EQ(Ler("real/u.pas"), "novo");
  EXPECT_EQ(Ler("real/u.BAK"), "antigo");
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status("u.pas")));
}

// The whole content of `nome`, opened once; the error number when it cannot
// be opened.
int LerInteiro(const char* nome, std::string& bytes) {
  int fd = ::open(nome, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  bytes.clear();
  char bloco[4096];
  for (ssize_t n; (n = ::read(fd, bloco, sizeof bloco)) > 0;) bytes.append(bloco, static_cast<std::size_t>(n));
  ::close(fd);
  return 0;
}

// A reader opening the target over and over while another thread saves it
// with a copy, alternating two texts: every open finds the target, holding
// one of the texts whole.
TEST_F(ArquivoAtomico, LeitorAoLadoDeQuemGravaSempreAchaOAlvoInteiro) {
  const std::string textos[2] = {std::string(1000, 'a'), std::string(3000, 'b')};
  Escrever("m.tzm", textos[0]);
  std::atomic<bool> parar{false};
  std::atomic<int> gravacoes{0};
  std::string falhaGravacao;
  std::thread gravador([&] {
    try {
      for (int vez = 1; !parar.load(); ++vez) {
        ArquivoTemporario arquivo("m.tzm");
        std::fputs(textos[vez % 2].c_str(), arquivo.Arquivo());
        arquivo.Confirmar(ArquivoTemporario::Sincronizar::Nao, ".tzb");
        gravacoes.fetch_add(1);
      }
    } catch (const EInOutError& e) {
      falhaGravacao = e.Message();
      gravacoes.store(1 << 30);
    }
  });
  int leituras = 0, ausente = 0, incompleto = 0;
  for (std::string lido; leituras < 2000 || gravacoes.load() < 200; ++leituras) {
    int erro = LerInteiro("m.tzm", lido);
    ausente += erro == ENOENT;
    incompleto += erro != ENOENT && (erro != 0 || (lido != textos[0] && lido != textos[1]));
  }
  parar.store(true);
  gravador.join();
  EXPECT_EQ(falhaGravacao, "");
  EXPECT_EQ(ausente, 0) << "of " << leituras << " opens";
  EXPECT_EQ(incompleto, 0) << "of " << leituras << " opens";
}

constexpr int kInterrompida = 42;

// The system's calls, each counted; the call numbered `parada` (from 0) ends
// the process instead, as kill -9 would between two steps. With
// `recusaLigacoes` every hard link is refused, as by a file system that keeps
// one name per file.
class ChamadasInterrompidas : public ChamadasArquivo {
 public:
  ChamadasInterrompidas(int parada, bool recusaLigacoes) : parada_(parada), recusaLigacoes_(recusaLigacoes) {}
  int Ligar(int pasta, const char* origem, const char* nome, int opcoes) const override {
    Passo();
    if (!recusaLigacoes_) return ChamadasArquivo::Ligar(pasta, origem, nome, opcoes);
    errno = EPERM;
    return -1;
  }
  int Renomear(const char* de, const char* para) const override {
    Passo();
    return ChamadasArquivo::Renomear(de, para);
  }
  int Remover(const char* nome) const override {
    Passo();
    return ChamadasArquivo::Remover(nome);
  }

 private:
  void Passo() const {
    if (feitas_++ == parada_) ::_exit(kInterrompida);
  }
  int parada_;
  bool recusaLigacoes_;
  mutable int feitas_ = 0;
};

// Saves "novo" over m.tzm keeping the copy m.tzb, in a child process through
// `chamadas`; its exit status: kInterrompida when stopped, 1 on a failure.
int GravarNoFilho(int parada, bool recusaLigacoes) {
  pid_t filho = ::fork();
  if (filho == 0) {
    ChamadasInterrompidas chamadas(parada, recusaLigacoes);
    try {
      ArquivoTemporario arquivo("m.tzm", chamadas);
      std::fputs("novo", arquivo.Arquivo());
      arquivo.Confirmar(ArquivoTemporario::Sincronizar::Sim, ".tzb");
    } catch (...) {
      ::_exit(1);
    }
    ::_exit(0);
  }
  int estado = 0;
  if (filho < 0 || ::waitpid(filho, &estado, 0) != filho || !WIFEXITED(estado)) return -1;
  return WEXITSTATUS(estado);
}

struct Interrupcao {
  const char* nome;
  bool recusaLigacoes;
  bool copiaAntiga;  // m.tzb holds "antiga" before the save
};

void PrintTo(const Interrupcao& caso, std::ostream* saida) { *saida << caso.nome; }

class GravacaoInterrompida : public ArquivoAtomico, public ::testing::WithParamInterface<Interrupcao> {};

// The save is stopped before each of its calls in turn, then runs whole. At
// every stop m.tzm holds the old text or the new one; m.tzb holds the old
// text, or the older copy, and the old text once the new one is in place.
// The next save leaves only the two files, whatever the stopped one left.
TEST_P(GravacaoInterrompida, OAlvoFicaInteiroEACopiaGuardada) {
  const Interrupcao& caso = GetParam();
  const std::set<std::string> copiasAceitas =
      caso.copiaAntiga ? std::set<std::string>{"velho", "antiga"} : std::set<std::string>{"velho", "(nenhuma)"};
  int paradas = 0;
  for (int parada = 0;; ++parada) {
    SCOPED_TRACE(parada);
    fs::remove("m.tzm");
    fs::remove("m.tzb");
    Escrever("m.tzm", "velho");
    if (caso.copiaAntiga) Escrever("m.tzb", "antiga");
    int status = GravarNoFilho(parada, caso.recusaLigacoes);
    if (status == 0) break;
    ASSERT_EQ(status, kInterrompida);
    ++paradas;
    std::string alvo, copia = "(nenhuma)";
    ASSERT_EQ(LerInteiro("m.tzm", alvo), 0);
    if (fs::exists("m.tzb")) copia = Ler("m.tzb");
    EXPECT_TRUE(alvo == "velho" || alvo == "novo") << alvo;
    EXPECT_TRUE(copiasAceitas.contains(copia)) << copia;
    if (alvo == "novo") {
      EXPECT_EQ(copia, "velho");
    }

    ArquivoTemporario seguinte("m.tzm");
    std::fputs("depois", seguinte.Arquivo());
    seguinte.Confirmar(ArquivoTemporario::Sincronizar::Nao, ".tzb");
    EXPECT_EQ(Ler("m.tzm"), "depois");
    EXPECT_EQ(Ler("m.tzb"), alvo);
    EXPECT_EQ(Nomes("."), (std::set<std::string>{"m.tzb", "m.tzm"}));
  }
  EXPECT_EQ(Ler("m.tzm"), "novo");
  EXPECT_EQ(Ler("m.tzb"), "velho");
  EXPECT_EQ(Nomes("."), (std::set<std::string>{"m.tzb", "m.tzm"}));
  EXPECT_GE(paradas, 2);  // at least the copy's rename and the target's
}

INSTANTIATE_TEST_SUITE_P(Casos, GravacaoInterrompida,
                         ::testing::Values(Interrupcao{"PorLigacao", false, false},
                                           Interrupcao{"PorLigacaoSobreCopiaAntiga", false, true},
                                           Interrupcao{"PorBytes", true, false},
                                           Interrupcao{"PorBytesSobreCopiaAntiga", true, true}),
                         [](const auto& info) { return std::string(info.param.nome); });

// A copy that cannot be made (its name is a folder that is not empty) stops
// the save with the copy's error, whether by a link or by bytes: the target
// keeps its old text and nothing temporary stays.
TEST_F(ArquivoAtomico, CopiaQueNaoSeFazDeixaOAlvoIntacto) {
  for (bool recusaLigacoes : {false, true}) {
    SCOPED_TRACE(recusaLigacoes);
    Escrever("m.tzm", "velho");
    fs::create_directories("m.tzb/dentro");
    ChamadasInterrompidas chamadas(-1, recusaLigacoes);
    ArquivoTemporario arquivo("m.tzm", chamadas);
    std::fputs("novo", arquivo.Arquivo());
    try {
      arquivo.Confirmar(ArquivoTemporario::Sincronizar::Nao, ".tzb");
      ADD_FAILURE() << "saved without its copy";
    } catch (const EInOutError& e) {
      EXPECT_TRUE(e.Message().starts_with("Não foi possível guardar a cópia m.tzb: ")) << e.Message();
    }
    EXPECT_EQ(Ler("m.tzm"), "velho");
    EXPECT_EQ(Nomes("."), (std::set<std::string>{"m.tzb", "m.tzm"}));
  }
}

// A copy kept on its own leaves the file under its name; with no file, an
// older copy goes. A copy that already is a second name of the file (a save
// stopped after keeping it) stays one name, and nothing else is left.
TEST_F(ArquivoAtomico, CopiaGuardadaDeixaOArquivoNoSeuNome) {
  Escrever("u.pas", "texto");
  GuardarCopiaArquivo("u.pas", "u.BAK");
  EXPECT_EQ(Ler("u.pas"), "texto");
  EXPECT_EQ(Ler("u.BAK"), "texto");
  GuardarCopiaArquivo("u.pas", "u.BAK");
  EXPECT_EQ(Nomes("."), (std::set<std::string>{"u.BAK", "u.pas"}));
  fs::remove("u.pas");
  GuardarCopiaArquivo("u.pas", "u.BAK");
  EXPECT_EQ(Nomes("."), std::set<std::string>{});
}

// The system's calls, where the first `falhas` hard links of a file that
// has a name (the previous file; the new one has none yet) fail with ENOENT,
// as the kernel answers when that file loses its last name while the link
// is made: another save of the same file renamed its new file over the
// target meanwhile. The target's name was never empty.
class LigacoesSemArquivo : public ChamadasArquivo {
 public:
  explicit LigacoesSemArquivo(int falhas) : falhas_(falhas) {}
  int Ligar(int pasta, const char* origem, const char* nome, int opcoes) const override {
    struct stat fonte {};
    int visto = (opcoes & AT_EMPTY_PATH) != 0 ? ::fstat(pasta, &fonte) : ::stat(origem, &fonte);
    if (visto == 0 && fonte.st_nlink > 0 && feitas_++ < falhas_) {
      errno = ENOENT;
      return -1;
    }
    return ChamadasArquivo::Ligar(pasta, origem, nome, opcoes);
  }

 private:
  int falhas_;
  mutable int feitas_ = 0;
};

// A link that fails as if the file had gone, while the target is there, is
// made again: the copy is kept, as the previous file itself, and an older
// one is never deleted on the failure's word.
// Only a target that is really absent lets an older copy go; a link that
// never succeeds fails the save and leaves both files as they were.
TEST_F(ArquivoAtomico, LigacaoQueNaoAchaOArquivoNaoApagaACopia) {
  struct Caso {
    const char* nome;
    const char* alvo;   // m.tzm before the save; null: none
    const char* copia;  // m.tzb before the save; null: none
    int falhas;
    const char* alvoDepois;
    const char* copiaDepois;  // null: none
  };
  const Caso casos[] = {
      {"alvo e copia antiga", "velho", "antiga", 1, "novo", "velho"},
      {"alvo sem copia", "velho", nullptr, 8, "novo", "velho"},
      {"sem alvo, copia antiga", nullptr, "antiga", 1, "novo", nullptr},
      {"a ligacao nunca se faz", "velho", "antiga", 1 << 20, "velho", "antiga"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    fs::remove("m.tzm");
    fs::remove("m.tzb");
    if (caso.alvo != nullptr) Escrever("m.tzm", caso.alvo);
    if (caso.copia != nullptr) Escrever("m.tzb", caso.copia);
    struct stat anterior {};
    ::stat("m.tzm", &anterior);
    LigacoesSemArquivo chamadas(caso.falhas);
    try {
      ArquivoTemporario arquivo("m.tzm", chamadas);
      std::fputs("novo", arquivo.Arquivo());
      arquivo.Confirmar(ArquivoTemporario::Sincronizar::Nao, ".tzb");
    } catch (const EInOutError& e) {
      EXPECT_TRUE(e.Message().starts_with("Não foi possível guardar a cópia m.tzb: ")) << e.Message();
    }
    EXPECT_EQ(Ler("m.tzm"), caso.alvoDepois);
    if (caso.copiaDepois != nullptr)
      EXPECT_EQ(Ler("m.tzb"), caso.copiaDepois);
    else
      EXPECT_FALSE(fs::exists("m.tzb"));
    struct stat copia {};
    if (caso.alvo != nullptr && ::stat("m.tzb", &copia) == 0 && Ler("m.tzm") == "novo") {
      EXPECT_EQ(copia.st_ino, anterior.st_ino) << "the copy is the previous file, not its bytes";
    }
    std::set<std::string> esperados{"m.tzm"};
    if (caso.copiaDepois != nullptr) esperados.insert("m.tzb");
    EXPECT_EQ(Nomes("."), esperados);
  }
}

// Several savers of one file, each keeping a copy, beside a reader of the
// copy: every save replaces the file the others are linking, and still the
// copy is always there, holding one of the texts whole.
TEST_F(ArquivoAtomico, VariosGravadoresDoMesmoArquivoNuncaApagamACopia) {
  const std::string textos[3] = {std::string(100, 'a'), std::string(2000, 'b'), std::string(5000, 'c')};
  Escrever("m.tzm", textos[0]);
  Escrever("m.tzb", textos[0]);
  std::atomic<int> ativos{3};
  std::atomic<int> falhas{0};
  std::vector<std::thread> gravadores;
  for (int g = 0; g < 3; ++g)
    gravadores.emplace_back([&, g] {
      for (int vez = 0; vez < 400; ++vez) {
        try {
          ArquivoTemporario arquivo("m.tzm");
          std::fputs(textos[g].c_str(), arquivo.Arquivo());
          arquivo.Confirmar(ArquivoTemporario::Sincronizar::Nao, ".tzb");
        } catch (const EInOutError&) {
          falhas.fetch_add(1);
        }
      }
      ativos.fetch_sub(1);
    });
  int leituras = 0, ausente = 0, incompleto = 0;
  for (std::string lido; ativos.load() > 0; ++leituras) {
    int erro = LerInteiro("m.tzb", lido);
    ausente += erro == ENOENT;
    incompleto += erro != ENOENT && (erro != 0 || (lido != textos[0] && lido != textos[1] && lido != textos[2]));
  }
  for (auto& gravador : gravadores) gravador.join();
  EXPECT_EQ(falhas.load(), 0);
  EXPECT_EQ(ausente, 0) << "of " << leituras << " reads of the copy";
  EXPECT_EQ(incompleto, 0) << "of " << leituras << " reads of the copy";
  EXPECT_EQ(Nomes("."), (std::set<std::string>{"m.tzb", "m.tzm"}));
}

// Runs `corpo` in a child process as the ordinary user `usuario`; its exit
// status, 77 when the child could not become that user.
template <typename Corpo>
int ComoUsuario(uid_t usuario, Corpo corpo) {
  pid_t filho = ::fork();
  if (filho == 0) {
    if (::setgid(usuario) != 0 || ::setuid(usuario) != 0) ::_exit(77);
    ::_exit(corpo());
  }
  int estado = 0;
  if (filho < 0 || ::waitpid(filho, &estado, 0) != filho || !WIFEXITED(estado)) return -1;
  return WEXITSTATUS(estado);
}

// A shared folder with the sticky bit (like /tmp) holding another user's
// file that anyone may write (mode 0606), and its copy. An ordinary user's
// save of it cannot replace it there: it fails, as often as it is tried,
// and leaves no name behind, least of all one this user could not remove.
// Keeping a copy of that file on its own makes a copy of its bytes, the
// user's own, which the user can remove.
TEST_F(ArquivoAtomico, PastaCompartilhadaNaoGuardaNomesQueOUsuarioNaoRemove) {
  if (::geteuid() != 0) GTEST_SKIP() << "only a privileged process can give a file to another user";
  constexpr uid_t kOutro = 65533, kUsuario = 65534;
  fs::permissions(".", fs::perms::all);
  fs::create_directory("s");
  ASSERT_EQ(::chmod("s", 01777), 0);
  for (const char* nome : {"s/m.tzm", "s/m.tzb"}) {
    Escrever(nome, "do outro");
    ASSERT_EQ(::chown(nome, kOutro, kOutro), 0);
    ASSERT_EQ(::chmod(nome, 0606), 0);
  }
  const std::set<std::string> antes = Nomes("s");
  const int salvar = ComoUsuario(kUsuario, [] {
    for (int vez = 0; vez < 3; ++vez) {
      try {
        ArquivoTemporario arquivo("s/m.tzm");
        std::fputs("novo", arquivo.Arquivo());
        arquivo.Confirmar(ArquivoTemporario::Sincronizar::Nao, ".tzb");
        return 1;
      } catch (const EInOutError& e) {
        if (e.Message() != "Não foi possível gravar o arquivo s/m.tzm: operação não permitida.") return 2;
      }
    }
    return 0;
  });
  ASSERT_NE(salvar, 77) << "could not become an ordinary user";
  EXPECT_EQ(salvar, 0) << "1: saved; 2: another message";
  EXPECT_EQ(Nomes("s"), antes);
  EXPECT_EQ(Ler("s/m.tzm"), "do outro");
  EXPECT_EQ(Ler("s/m.tzb"), "do outro");

  fs::remove("s/m.tzb");
  const int copiar = ComoUsuario(kUsuario, [] {
    try {
      GuardarCopiaArquivo("s/m.tzm", "s/m.tzb");
    } catch (const EInOutError&) {
      return 1;
    }
    struct stat copia {};
    if (::lstat("s/m.tzb", &copia) != 0 || copia.st_uid != kUsuario || copia.st_nlink != 1) return 2;
    return ::unlink("s/m.tzb") == 0 ? 0 : 3;
  });
  EXPECT_EQ(copiar, 0) << "1: no copy; 2: not the user's own file; 3: the user could not remove it";
  EXPECT_EQ(Nomes("s"), std::set<std::string>{"m.tzm"});
}

// A copy kept of a symbolic link is a copy of the file it names: writing
// the file anew through the link leaves the copy as it was.
TEST_F(ArquivoAtomico, CopiaGuardadaDeLigacaoSimbolicaEDoArquivo) {
  fs::create_directory("real");
  Escrever("real/u.pas", "antigo");
  fs::create_symlink("real/u.pas", "u.pas");
  GuardarCopiaArquivo("u.pas", "u.BAK");
  GravarArquivoAtomico("u.pas", "novo");
  EXPECT_EQ(Ler("real/u.pas"), "novo");
  EXPECT_FALSE(fs::is_symlink(fs::symlink_status("u.BAK")));
  EXPECT_EQ(Ler("u.BAK"), "antigo");
}

}  // namespace
}  // namespace tavo
