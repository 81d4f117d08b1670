#include "engine/arquivo_atomico.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <utility>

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

}  // namespace

ArquivoTemporario::ArquivoTemporario(std::string destino)
    : destino_(std::move(destino)),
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

// A file of a fresh name, locked; a name that a cleaner removed between the
// creation and the lock is given up for another.
void ArquivoTemporario::CriarComNome() {
  for (int tentativa = 0; tentativa < kTentativasNome; ++tentativa) {
    std::string nome = (fs::path(pasta_) / (prefixo_ + ParteAleatoria())).string();
    int fd = ::open(nome.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      Falha(alvo_, errno);
    }
    struct stat aberto {}, nomeado {};
    if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &aberto) == 0 && ::lstat(nome.c_str(), &nomeado) == 0 &&
        MesmoArquivo(aberto, nomeado)) {
      descritor_ = fd;
      temporario_ = std::move(nome);
      return;
    }
    ::close(fd);
  }
  Falha(alvo_, EEXIST);
}

// Owner and group first: changing them may clear the set-id bits, which the
// mode then puts back. The owner changes only for a privileged process and
// the group only to one of the user's; the file otherwise stays the user's.
void ArquivoTemporario::ManterDonoEModo() {
  if (::fchown(descritor_, dono_, grupo_) != 0) {
    [[maybe_unused]] int ignorado = ::fchown(descritor_, static_cast<uid_t>(-1), grupo_);
  }
  if (::fchmod(descritor_, modo_) != 0) Falhar(errno);
}

// The unnamed file gets a short name of its own for the rename.
void ArquivoTemporario::DarNome() {
  std::string viaProc = "/proc/self/fd/" + std::to_string(descritor_);
  for (int tentativa = 0; tentativa < kTentativasNome; ++tentativa) {
    std::string nome = (fs::path(pasta_) / (prefixo_ + ParteAleatoria())).string();
    if (::linkat(descritor_, "", AT_FDCWD, nome.c_str(), AT_EMPTY_PATH) == 0 ||
        (errno != EEXIST && ::linkat(AT_FDCWD, viaProc.c_str(), AT_FDCWD, nome.c_str(), AT_SYMLINK_FOLLOW) == 0)) {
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
  if (!copia.empty()) {
    try {
      GuardarCopiaArquivo(alvo_, copia);
    } catch (...) {
      Descartar();
      throw;
    }
  }
  if (::rename(temporario_.c_str(), alvo_.c_str()) != 0) {
    int erro = errno;
    if (!copia.empty()) ::rename(copia.c_str(), alvo_.c_str());  // the previous file back under its name
    Falhar(erro);
  }
  temporario_.clear();
  Descartar();
}

void GuardarCopiaArquivo(const std::string& nome, const std::string& copia) {
  if (::rename(nome.c_str(), copia.c_str()) == 0) return;  // replaces an older copy atomically
  int erro = errno;
  if (erro == ENOENT) {
    ::unlink(copia.c_str());  // no file to keep: an old copy simply goes
    return;
  }
  throw EInOutError(erGuardarCopia(copia, MotivoErro(erro)));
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
