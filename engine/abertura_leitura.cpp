#include "engine/abertura_leitura.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>
#include <stdexcept>
#include <string>

namespace tavo {

DescritorArquivo& DescritorArquivo::operator=(DescritorArquivo&& outro) noexcept {
  if (this != &outro) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = outro.Soltar();
  }
  return *this;
}

DescritorArquivo::~DescritorArquivo() {
  if (fd_ >= 0) ::close(fd_);
}

AberturaLeitura AbrirParaLeitura(const std::string& nome) {
  AberturaLeitura abertura;
  DescritorArquivo arquivo(::open(nome.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!arquivo) {
    abertura.erro = errno;
    return abertura;
  }
  struct stat estado {};
  if (::fstat(arquivo.Fd(), &estado) != 0) {
    abertura.erro = errno;
    return abertura;
  }
  abertura.modo = estado.st_mode;
  if (!S_ISREG(estado.st_mode)) return abertura;
  abertura.tamanho = static_cast<std::size_t>(estado.st_size);
  // Reading a regular file does not wait; the flag goes for the readers'
  // sake all the same.
  ::fcntl(arquivo.Fd(), F_SETFL, ::fcntl(arquivo.Fd(), F_GETFL) & ~O_NONBLOCK);
  abertura.arquivo = std::move(arquivo);
  return abertura;
}

namespace {

// Fills `bytes` from the descriptor's position on, from `lidos` to its size
// or the end of the file, whichever comes first. Returns 0 or the system's
// error number.
int Preencher(int fd, std::string& bytes, std::size_t& lidos) {
  while (lidos < bytes.size()) {
    ssize_t n = ::read(fd, bytes.data() + lidos, bytes.size() - lidos);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno != 0 ? errno : EIO;
    if (n == 0) break;  // the file shrank meanwhile
    lidos += static_cast<std::size_t>(n);
  }
  return 0;
}

}  // namespace

int LerAberto(const AberturaLeitura& abertura, std::string& bytes, std::size_t limite, std::string_view inicio) {
  bytes.clear();
  if (abertura.tamanho > limite) return EFBIG;
  const int fd = abertura.arquivo.Fd();
  std::size_t lidos = 0;
  if (!inicio.empty()) {
    bytes.assign(std::min(inicio.size(), abertura.tamanho), '\0');
    if (int erro = Preencher(fd, bytes, lidos)) return erro;
    bytes.resize(lidos);
    if (bytes != inicio) return 0;
  }
  try {
    bytes.resize(abertura.tamanho);
  } catch (const std::bad_alloc&) {
    return ENOMEM;
  } catch (const std::length_error&) {
    return ENOMEM;
  }
  if (int erro = Preencher(fd, bytes, lidos)) return erro;
  bytes.resize(lidos);
  return 0;
}

}  // namespace tavo
