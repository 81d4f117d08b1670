#include "engine/abertura_leitura.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

bool LerAberto(const AberturaLeitura& abertura, std::string& bytes) {
  bytes.assign(abertura.tamanho, '\0');
  std::size_t lidos = 0;
  while (lidos < bytes.size()) {
    ssize_t n = ::read(abertura.arquivo.Fd(), bytes.data() + lidos, bytes.size() - lidos);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;  // the file shrank meanwhile
    lidos += static_cast<std::size_t>(n);
  }
  bytes.resize(lidos);
  return true;
}

}  // namespace tavo
