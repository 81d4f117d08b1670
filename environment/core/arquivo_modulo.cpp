#include "environment/core/arquivo_modulo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/excecoes.h"

namespace tavo {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Falhar(const std::string& acao, const fs::path& arquivo, int erro) {
  throw EInOutError("Não foi possível " + acao + " " + arquivo.string() + ": " + std::strerror(erro));
}

// A descriptor closed when it goes out of scope.
class Descritor {
 public:
  explicit Descritor(int fd) : fd_(fd) {}
  ~Descritor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descritor(const Descritor&) = delete;
  Descritor& operator=(const Descritor&) = delete;
  int Valor() const { return fd_; }
  // Closes now; the error of close(), 0 when it succeeded.
  int Fechar() {
    int resultado = ::close(fd_) == 0 ? 0 : errno;
    fd_ = -1;
    return resultado;
  }

 private:
  int fd_;
};

// Creates a file of a fresh name next to `arquivo`; its name goes to `nome`.
int CriarTemporario(const fs::path& arquivo, fs::path& nome) {
  static std::atomic<unsigned> contador{0};
  for (int tentativa = 0;; ++tentativa) {
    nome = arquivo.parent_path() / ("." + arquivo.filename().string() + ".tavo-" + std::to_string(::getpid()) +
                                     "-" + std::to_string(contador++));
    int fd = ::open(nome.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST || tentativa == 100) return fd;
  }
}

int EscreverTudo(int fd, std::string_view conteudo) {
  while (!conteudo.empty()) {
    ssize_t escritos = ::write(fd, conteudo.data(), conteudo.size());
    if (escritos < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    conteudo.remove_prefix(static_cast<std::size_t>(escritos));
  }
  return 0;
}

// Writes `conteudo` into a fresh temporary file next to `arquivo`, flushed to
// disk, with `modo` as its permissions when given; returns its name.
fs::path GravarTemporario(const fs::path& arquivo, std::string_view conteudo, const struct stat* modo) {
  fs::path temporario;
  Descritor fd(CriarTemporario(arquivo, temporario));
  if (fd.Valor() < 0) Falhar("gravar o arquivo", arquivo, errno);
  int erro = EscreverTudo(fd.Valor(), conteudo);
  if (erro == 0 && modo != nullptr && ::fchmod(fd.Valor(), modo->st_mode & 07777) != 0) erro = errno;
  if (erro == 0 && ::fsync(fd.Valor()) != 0) erro = errno;
  int erroFechar = fd.Fechar();
  if (erro == 0) erro = erroFechar;
  if (erro != 0) {
    ::unlink(temporario.c_str());
    Falhar("gravar o arquivo", arquivo, erro);
  }
  return temporario;
}

}  // namespace

std::optional<std::string> LerArquivo(const fs::path& arquivo) {
  std::error_code erro;
  if (!fs::exists(arquivo, erro)) return std::nullopt;
  if (fs::is_directory(arquivo, erro)) Falhar("ler o arquivo", arquivo, EISDIR);
  // A FIFO or a device would block the window or never end.
  if (!fs::is_regular_file(arquivo, erro))
    throw EInOutError("Não foi possível ler o arquivo " + arquivo.string() + ": não é um arquivo comum");
  std::ifstream entrada(arquivo, std::ios::binary);
  if (!entrada) Falhar("ler o arquivo", arquivo, errno != 0 ? errno : EIO);
  std::ostringstream conteudo;
  conteudo << entrada.rdbuf();
  if (entrada.bad()) Falhar("ler o arquivo", arquivo, EIO);
  return std::move(conteudo).str();
}

fs::path NomeBackup(const fs::path& arquivo, const std::string& extensao) {
  fs::path backup = arquivo;
  backup.replace_extension(extensao);
  return backup;
}

void GravarComBackup(const fs::path& arquivo, std::string_view conteudo, const fs::path& backup) {
  struct stat atual {};
  const bool existe = ::stat(arquivo.c_str(), &atual) == 0;
  // Renaming would replace a file its owner made read-only; a write would not.
  if (existe && ::access(arquivo.c_str(), W_OK) != 0) Falhar("gravar o arquivo", arquivo, errno);
  fs::path temporario = GravarTemporario(arquivo, conteudo, existe ? &atual : nullptr);
  const bool fazerBackup = existe && backup != arquivo;
  if (fazerBackup && ::rename(arquivo.c_str(), backup.c_str()) != 0) {
    int erro = errno;
    ::unlink(temporario.c_str());
    Falhar("criar a cópia de segurança", backup, erro);
  }
  if (::rename(temporario.c_str(), arquivo.c_str()) != 0) {
    int erro = errno;
    if (fazerBackup) ::rename(backup.c_str(), arquivo.c_str());  // the old file back under its name
    ::unlink(temporario.c_str());
    Falhar("gravar o arquivo", arquivo, erro);
  }
}

fs::path NomeCanonico(const fs::path& nome) {
  std::error_code erro;
  fs::path absoluto = fs::absolute(nome, erro);
  if (erro) absoluto = nome;
  fs::path canonico = fs::weakly_canonical(absoluto, erro);
  return erro ? absoluto.lexically_normal() : canonico;
}

}  // namespace tavo
