#include "engine/arquivo_atomico.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <utility>

#include "engine/abertura_leitura.h"
#include "engine/erro_sistema.h"
#include "engine/erros.h"

namespace tavo {

namespace fs = std::filesystem;

namespace {

constexpr int kLigacoesSeguidas = 40;
constexpr int kTentativasNome = 100;

[[noreturn]] void Falha(const std::string& nome, int erro) {
  throw EInOutError(erGravarArquivo(nome, MotivoErro(erro)));
}

// The file `nome` finally stands for: symbolic links followed, a relative
// one from its own folder. A link to nothing gives the name it points at,
// which the write then creates.
std::string AlvoReal(const std::string& nome) {
  fs::path atual(nome);
  for (int i = 0; i < kLigacoesSeguidas; ++i) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(atual, ec))) return atual.string();
    fs::path ligado = fs::read_symlink(atual, ec);
    if (ec) return atual.string();
    atual = ligado.is_absolute() ? ligado : atual.parent_path() / ligado;
  }
  Falha(nome, ELOOP);
}

std::string PastaDe(const std::string& nome) {
  fs::path pasta = fs::path(nome).parent_path();
  return pasta.empty() ? std::string(".") : pasta.string();
}

// ".tavo" and a hash of the target's file name: the temporaries of one
// target share it, and it stays short whatever the name's length.
std::string PrefixoTemporario(const std::string& alvo) {
  std::uint32_t hash = 2166136261u;  // FNV-1a
  for (unsigned char c : fs::path(alvo).filename().string()) hash = (hash ^ c) * 16777619u;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string prefixo = ".tavo";
  for (int deslocamento = 28; deslocamento >= 0; deslocamento -= 4) prefixo += kHex[(hash >> deslocamento) & 0xF];
  return prefixo + "-";
}

std::string ParteAleatoria() {
  static std::atomic<std::uint64_t> contador{0};
  std::uint64_t x = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                    (static_cast<std::uint64_t>(::getpid()) << 40) ^ (contador.fetch_add(1) * 0x9E3779B97F4A7C15ull);
  x ^= x >> 31;
  x *= 0xBF58476D1CE4E5B9ull;
  x ^= x >> 29;
  static constexpr char kLetras[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string parte;
  for (int i = 0; i < 8; ++i, x /= 36) parte += kLetras[x % 36];
  return parte;
}

// Copies the whole content of `origem` to `destino`; the error, 0 when none.
int CopiarBytes(int origem, int destino) {
  if (::lseek(origem, 0, SEEK_SET) != 0) return errno;
  char bloco[1 << 16];
  for (;;) {
    ssize_t lidos = ::read(origem, bloco, sizeof bloco);
    if (lidos < 0 && errno == EINTR) continue;
    if (lidos < 0) return errno;
    if (lidos == 0) return 0;
    for (ssize_t feitos = 0; feitos < lidos;) {
      ssize_t n = ::write(destino, bloco + feitos, static_cast<std::size_t>(lidos - feitos));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return errno;
      feitos += n;
    }
  }
}

bool MesmoArquivo(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The named temporaries of `prefixo` in `pasta` that no process holds
// locked: left by a save that was killed.
void RemoverAbandonados(const std::string& pasta, const std::string& prefixo) {
  DIR* dir = ::opendir(pasta.c_str());
  if (dir == nullptr) return;
  int pastaFd = ::dirfd(dir);
  while (dirent* entrada = ::readdir(dir)) {
    std::string_view nome(entrada->d_name);
    if (!nome.starts_with(prefixo)) continue;
    int fd = ::openat(pastaFd, entrada->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat aberto {}, nomeado {};
    if (::fstat(fd, &aberto) == 0 && S_ISREG(aberto.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::fstatat(pastaFd, entrada->d_name, &nomeado, AT_SYMLINK_NOFOLLOW) == 0 && MesmoArquivo(aberto, nomeado))
      ::unlinkat(pastaFd, entrada->d_name, 0);
    ::close(fd);
  }
  ::closedir(dir);
}

// A fresh file named `prefixo` + a random part in `pasta`, locked; a name
// that a cleaner removed between the creation and the lock is given up for
// another. Empty, with `erro` set, when none can be made.
struct TemporarioNomeado {
  DescritorArquivo arquivo;
  std::string nome;
};

TemporarioNomeado CriarTemporarioNomeado(const std::string& pasta, const std::string& prefixo, int& erro) {
  for (int tentativa = 0; tentativa < kTentativasNome; ++tentativa) {
    std::string nome = (fs::path(pasta) / (prefixo + ParteAleatoria())).string();
    DescritorArquivo fd(::open(nome.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (!fd) {
      if (errno == EEXIST) continue;
      erro = errno;
      return {};
    }
    struct stat aberto {}, nomeado {};
    if (::flock(fd.Fd(), LOCK_EX) == 0 && ::fstat(fd.Fd(), &aberto) == 0 && ::lstat(nome.c_str(), &nomeado) == 0 &&
        MesmoArquivo(aberto, nomeado))
      return {std::move(fd), std::move(nome)};
  }
  erro = EEXIST;
  return {};
}

// Owner and group first: changing them may clear the set-id bits, which the
// mode then puts back. The owner changes only for a privileged process and
// the group only to one of the user's; the file otherwise stays the user's.
int DarDonoEModo(int fd, unsigned dono, unsigned grupo, unsigned modo) {
  if (::fchown(fd, dono, grupo) != 0) {
    [[maybe_unused]] int ignorado = ::fchown(fd, static_cast<uid_t>(-1), grupo);
  }
  return ::fchmod(fd, modo) == 0 ? 0 : errno;
}

[[noreturn]] void FalhaCopia(const std::string& copia, const std::string& motivo) {
  throw EInOutError(erGuardarCopia(copia, motivo));
}

// The refusals of a file system that keeps one name per file, or of a
// file that may take no more names: its bytes are copied instead.
bool LigacaoRecusada(int erro) {
  return erro == EPERM || erro == EXDEV || erro == EMLINK || erro == EOPNOTSUPP || erro == ENOSYS;
}

// What keeping the copy found. With no previous file, `copiaAntiga` tells
// the older copy (if any) seen then, which may go once the new file is in
// place.
struct CopiaGuardada {
  bool semAnterior = false;
  bool haCopiaAntiga = false;
  struct stat copiaAntiga {};
};

CopiaGuardada SemAnterior(const std::string& copia) {
  CopiaGuardada resultado;
  resultado.semAnterior = true;
  resultado.haCopiaAntiga = ::lstat(copia.c_str(), &resultado.copiaAntiga) == 0;
  return resultado;
}

// The copy of `nome` kept by its bytes: written to a locked temporary in the
// copy's folder, with the file's mode, owner, group and times, then renamed
// onto `copia`. An ordinary user's copy is that user's own file.
CopiaGuardada CopiarParaCopia(const std::string& nome, const std::string& copia, const std::string& prefixo,
                              const ChamadasArquivo& chamadas, bool sincronizar) {
  AberturaLeitura origem = AbrirParaLeitura(nome);
  if (origem.erro == ENOENT) return SemAnterior(copia);
  if (origem.NaoComum()) FalhaCopia(copia, "não é um arquivo comum");
  if (!origem.arquivo) FalhaCopia(copia, MotivoErro(origem.erro));
  int erro = 0;
  TemporarioNomeado temporario = CriarTemporarioNomeado(PastaDe(copia), prefixo, erro);
  if (!temporario.arquivo) FalhaCopia(copia, MotivoErro(erro));
  const int fd = temporario.arquivo.Fd();
  struct stat estado {};
  erro = CopiarBytes(origem.arquivo.Fd(), fd);
  if (erro == 0 && ::fstat(origem.arquivo.Fd(), &estado) != 0) erro = errno;
  if (erro == 0) erro = DarDonoEModo(fd, estado.st_uid, estado.st_gid, estado.st_mode & 07777);
  const struct timespec tempos[2] = {estado.st_atim, estado.st_mtim};
  if (erro == 0 && ::futimens(fd, tempos) != 0) erro = errno;
  if (erro == 0 && sincronizar && ::fsync(fd) != 0) erro = errno;
  if (erro == 0 && chamadas.Renomear(temporario.nome.c_str(), copia.c_str()) != 0) erro = errno;
  if (erro == 0) return {};
  ::unlink(temporario.nome.c_str());
  FalhaCopia(copia, MotivoErro(erro));
}

// The previous file of a save, held without being read (O_PATH), so that
// the file that is checked is the file that gets the copy's name.
struct Anterior {
  DescritorArquivo arquivo;
  struct stat estado {};
};

// Opens the file `nome` names now. Empty, with `erro` ENOENT, only when the
// name stands for nothing: a name that is replaced by a rename never stands
// empty, so another save's rename cannot make it look absent.
Anterior AbrirAnterior(const std::string& nome, int& erro) {
  Anterior anterior{DescritorArquivo(::open(nome.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC))};
  if (!anterior.arquivo || ::fstat(anterior.arquivo.Fd(), &anterior.estado) != 0) {
    erro = errno;
    return {};
  }
  return anterior;
}

// Whether this process holds CAP_FOWNER, which lets it take names of other
// users' files from a folder with the sticky bit.
bool PodeTirarNomesAlheios() {
  __user_cap_header_struct cabecalho{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct dados[_LINUX_CAPABILITY_U32S_3] = {};
  if (::syscall(SYS_capget, &cabecalho, dados) != 0) return ::geteuid() == 0;
  return (dados[0].effective & (1u << CAP_FOWNER)) != 0;
}

// Whether this process may take away (remove, or rename over) a name of the
// file `estado` describes in the folder `pasta`. In a folder with the sticky
// bit (like /tmp, or a team's shared folder) only the file's owner, the
// folder's owner, or a process with CAP_FOWNER may.
bool PodeTirarNome(const std::string& pasta, const struct stat& estado) {
  struct stat dePasta {};
  if (::stat(pasta.c_str(), &dePasta) != 0 || (dePasta.st_mode & S_ISVTX) == 0) return true;
  const uid_t eu = ::geteuid();
  return estado.st_uid == eu || dePasta.st_uid == eu || PodeTirarNomesAlheios();
}

// Links the file `anterior` holds as `ligacao`, so that the link names that
// very file: by its descriptor (refused to an ordinary user by older
// kernels), else through /proc where it is mounted and lets a link be made
// through it. The last resort links by `nome`, which may name another file
// by then: the caller compares. 0, or -1 with errno set by the last try;
// ENOENT may also mean the file lost its last name meanwhile.
int LigarAnterior(const ChamadasArquivo& chamadas, const Anterior& anterior, const std::string& nome,
                  const std::string& ligacao) {
  const int fd = anterior.arquivo.Fd();
  int feito = chamadas.Ligar(fd, "", ligacao.c_str(), AT_EMPTY_PATH);
  if (feito == 0 || errno == EEXIST) return feito;
  const std::string viaProc = "/proc/self/fd/" + std::to_string(fd);
  if (::access(viaProc.c_str(), F_OK) == 0) {
    feito = chamadas.Ligar(AT_FDCWD, viaProc.c_str(), ligacao.c_str(), AT_SYMLINK_FOLLOW);
    if (feito == 0 || errno == EEXIST) return feito;
  }
  return chamadas.Ligar(AT_FDCWD, nome.c_str(), ligacao.c_str(), 0);
}

// Removes the older copy seen when there was no previous file, unless
// another save has kept a copy under its name since.
void RemoverCopiaAntiga(const std::string& copia, const CopiaGuardada& guardada, const ChamadasArquivo& chamadas) {
  struct stat agora {};
  if (!guardada.haCopiaAntiga || ::lstat(copia.c_str(), &agora) != 0 || !MesmoArquivo(agora, guardada.copiaAntiga))
    return;
  chamadas.Remover(copia.c_str());
}

// Makes `copia` name the file `nome` names now: a hard link under a hidden
// name of `prefixo`, locked (the lock is the file's own: RemoverAbandonados
// of another save leaves the name alone meanwhile, and removes only that
// name when a save dies holding it), then renamed onto `copia`. `nome` is
// never touched. A link that this process could not remove again (another
// user's file in a folder with the sticky bit) is never made: the bytes are
// copied instead. "No previous file" is said only when `nome` stands for
// nothing; a link that fails because another save replaced the file
// meanwhile is made again, of the file that replaced it.
CopiaGuardada GuardarCopiaDe(const std::string& nome, const std::string& copia, const std::string& prefixo,
                             const ChamadasArquivo& chamadas, bool sincronizar) {
  const std::string pasta = PastaDe(copia);
  int erro = EEXIST;
  for (int tentativa = 0; tentativa < kTentativasNome; ++tentativa) {
    Anterior anterior = AbrirAnterior(nome, erro);
    if (!anterior.arquivo && erro == ENOENT) return SemAnterior(copia);
    if (!anterior.arquivo) FalhaCopia(copia, MotivoErro(erro));
    if (!S_ISREG(anterior.estado.st_mode)) FalhaCopia(copia, "não é um arquivo comum");
    if (!PodeTirarNome(pasta, anterior.estado)) return CopiarParaCopia(nome, copia, prefixo, chamadas, sincronizar);
    std::string ligacao = (fs::path(pasta) / (prefixo + ParteAleatoria())).string();
    if (LigarAnterior(chamadas, anterior, nome, ligacao) != 0) {
      erro = errno;
      if (erro == EEXIST || erro == ENOENT) continue;
      if (LigacaoRecusada(erro)) return CopiarParaCopia(nome, copia, prefixo, chamadas, sincronizar);
      FalhaCopia(copia, MotivoErro(erro));
    }
    DescritorArquivo trava(::open(ligacao.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (trava) ::flock(trava.Fd(), LOCK_EX | LOCK_NB);  // a cleaner holding it now may take the name
    struct stat ligado {};
    if (::lstat(ligacao.c_str(), &ligado) != 0) continue;
    if (!MesmoArquivo(ligado, anterior.estado)) {  // linked by a name that moved on meanwhile
      ::unlink(ligacao.c_str());
      continue;
    }
    if (chamadas.Renomear(ligacao.c_str(), copia.c_str()) != 0) {
      erro = errno;
      if (erro == ENOENT) continue;
      ::unlink(ligacao.c_str());
      FalhaCopia(copia, MotivoErro(erro));
    }
    // A copy that already was a name of this file takes nothing from a
    // rename, which then leaves both names.
    struct stat restante {};
    if (::lstat(ligacao.c_str(), &restante) == 0 && MesmoArquivo(ligado, restante)) ::unlink(ligacao.c_str());
    return {};
  }
  FalhaCopia(copia, MotivoErro(erro));
}

}  // namespace

int ChamadasArquivo::Ligar(int pasta, const char* origem, const char* nome, int opcoes) const {
  return ::linkat(pasta, origem, AT_FDCWD, nome, opcoes);
}

int ChamadasArquivo::Renomear(const char* de, const char* para) const { return ::rename(de, para); }

int ChamadasArquivo::Remover(const char* nome) const { return ::unlink(nome); }

const ChamadasArquivo& ChamadasArquivo::DoSistema() {
  static const ChamadasArquivo sistema;
  return sistema;
}

ArquivoTemporario::ArquivoTemporario(std::string destino, const ChamadasArquivo& chamadas)
    : chamadas_(&chamadas),
      destino_(std::move(destino)),
      alvo_(AlvoReal(destino_)),
      pasta_(PastaDe(alvo_)),
      prefixo_(PrefixoTemporario(alvo_)) {
  struct stat atual {};
  if (::stat(alvo_.c_str(), &atual) == 0) {
    if (S_ISDIR(atual.st_mode)) Falha(alvo_, EISDIR);
    if (!S_ISREG(atual.st_mode)) throw EInOutError(erGravarArquivo(alvo_, "não é um arquivo comum"));
    // Renaming would replace a file its owner made read-only; writing into
    // it would not.
    if ((atual.st_mode & 0222) == 0 || (::access(alvo_.c_str(), W_OK) != 0 && errno == EACCES))
      throw EInOutError(erSomenteLeitura(alvo_));
    // Another user's file in a folder with the sticky bit cannot be
    // replaced by a rename: refused before anything is made.
    if (!PodeTirarNome(pasta_, atual)) Falha(alvo_, EPERM);
    substitui_ = true;
    modo_ = atual.st_mode & 07777;
    dono_ = atual.st_uid;
    grupo_ = atual.st_gid;
  }
  RemoverAbandonados(pasta_, prefixo_);
  Criar();
}

ArquivoTemporario::~ArquivoTemporario() { Descartar(); }

void ArquivoTemporario::Criar() {
  descritor_ = ::open(pasta_.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
  if (descritor_ < 0)
    CriarComNome();
  else
    ::flock(descritor_, LOCK_EX);  // taken before the file has a name
  if (substitui_) ManterDonoEModo();
  int copia = ::dup(descritor_);
  arquivo_ = copia >= 0 ? ::fdopen(copia, "wb") : nullptr;
  if (arquivo_ == nullptr) {
    int erro = errno;
    if (copia >= 0) ::close(copia);
    Falhar(erro);
  }
}

void ArquivoTemporario::CriarComNome() {
  int erro = 0;
  TemporarioNomeado novo = CriarTemporarioNomeado(pasta_, prefixo_, erro);
  if (!novo.arquivo) Falha(alvo_, erro);
  descritor_ = novo.arquivo.Soltar();
  temporario_ = std::move(novo.nome);
}

void ArquivoTemporario::ManterDonoEModo() {
  if (int erro = DarDonoEModo(descritor_, dono_, grupo_, modo_); erro != 0) Falhar(erro);
}

// The unnamed file gets a short name of its own for the rename.
void ArquivoTemporario::DarNome() {
  std::string viaProc = "/proc/self/fd/" + std::to_string(descritor_);
  for (int tentativa = 0; tentativa < kTentativasNome; ++tentativa) {
    std::string nome = (fs::path(pasta_) / (prefixo_ + ParteAleatoria())).string();
    if (chamadas_->Ligar(descritor_, "", nome.c_str(), AT_EMPTY_PATH) == 0 ||
        (errno != EEXIST && chamadas_->Ligar(AT_FDCWD, viaProc.c_str(), nome.c_str(), AT_SYMLINK_FOLLOW) == 0)) {
      temporario_ = std::move(nome);
      return;
    }
    if (errno != EEXIST) return CopiarParaArquivoComNome();
  }
  Falhar(EEXIST);
}

// Where the unnamed file cannot be linked (no /proc, no privilege), its
// bytes go to a named one.
void ArquivoTemporario::CopiarParaArquivoComNome() {
  int semNome = std::exchange(descritor_, -1);
  try {
    CriarComNome();
    if (substitui_) ManterDonoEModo();
  } catch (...) {
    ::close(semNome);
    throw;
  }
  int erro = CopiarBytes(semNome, descritor_);
  if (erro == 0 && ::fsync(descritor_) != 0) erro = errno;
  ::close(semNome);
  if (erro != 0) Falhar(erro);
}

void ArquivoTemporario::Descartar() {
  if (arquivo_ != nullptr) std::fclose(std::exchange(arquivo_, nullptr));
  if (!temporario_.empty()) ::unlink(std::exchange(temporario_, std::string()).c_str());
  if (descritor_ >= 0) ::close(std::exchange(descritor_, -1));
}

void ArquivoTemporario::Falhar(int erro) {
  Descartar();
  Falha(alvo_, erro);
}

void ArquivoTemporario::Confirmar(Sincronizar sincronizar, const std::string& extensaoCopia) {
  std::FILE* f = std::exchange(arquivo_, nullptr);
  bool gravou = std::fflush(f) == 0 && std::ferror(f) == 0 &&
                (sincronizar == Sincronizar::Nao || ::fsync(::fileno(f)) == 0);
  int erro = errno;
  if (std::fclose(f) != 0 && gravou) {
    gravou = false;
    erro = errno;
  }
  if (!gravou) Falhar(erro);
  if (temporario_.empty()) DarNome();
  std::string copia = extensaoCopia.empty() ? std::string() : fs::path(alvo_).replace_extension(extensaoCopia).string();
  if (copia == alvo_) copia.clear();  // a file that is its own copy's name
  CopiaGuardada guardada;
  if (!copia.empty()) {
    try {
      guardada = GuardarCopiaDe(alvo_, copia, prefixo_, *chamadas_, sincronizar == Sincronizar::Sim);
    } catch (...) {
      Descartar();
      throw;
    }
  }
  if (chamadas_->Renomear(temporario_.c_str(), alvo_.c_str()) != 0) Falhar(errno);
  temporario_.clear();
  Descartar();
  if (guardada.semAnterior) RemoverCopiaAntiga(copia, guardada, *chamadas_);  // no previous file to keep
}

void GuardarCopiaArquivo(const std::string& nome, const std::string& copia) {
  const ChamadasArquivo& chamadas = ChamadasArquivo::DoSistema();
  const std::string alvo = AlvoReal(nome);
  CopiaGuardada guardada = GuardarCopiaDe(alvo, copia, PrefixoTemporario(alvo), chamadas, false);
  if (guardada.semAnterior) RemoverCopiaAntiga(copia, guardada, chamadas);
}

void GravarArquivoAtomico(const std::string& nome, std::string_view bytes) {
  ArquivoTemporario arquivo(nome);
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), arquivo.Arquivo()) != bytes.size()) {
    int erro = errno;
    arquivo.Descartar();
    Falha(arquivo.Alvo(), erro);
  }
  arquivo.Confirmar(ArquivoTemporario::Sincronizar::Sim);
}

}  // namespace tavo
