#include "engine/arquivo_atomico.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace tavo {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Falha(const std::string& nome, int erro) {
  throw EInOutError("I/O error: não foi possível gravar " + nome + ": " + std::strerror(erro));
}

// Writes everything and flushes it to the disk; false with errno set on failure.
bool GravarTudo(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return ::fsync(fd) == 0;
}

}  // namespace

void GravarArquivoAtomico(const std::string& nome, std::string_view bytes) {
  fs::path destino(nome);
  fs::path pasta = destino.has_parent_path() ? destino.parent_path() : fs::path(".");
  std::string modelo = (pasta / ("." + destino.filename().string() + ".XXXXXX")).string();
  int fd = ::mkstemp(modelo.data());
  if (fd < 0) Falha(nome, errno);
  bool gravou = GravarTudo(fd, bytes);
  int erro = errno;
  if (::close(fd) != 0 && gravou) {
    gravou = false;
    erro = errno;
  }
  if (gravou && ::fchmodat(AT_FDCWD, modelo.c_str(), 0644, 0) != 0) {
    gravou = false;
    erro = errno;
  }
  if (gravou && ::rename(modelo.c_str(), nome.c_str()) != 0) {
    gravou = false;
    erro = errno;
  }
  if (!gravou) {
    ::unlink(modelo.c_str());
    Falha(nome, erro);
  }
}

}  // namespace tavo
