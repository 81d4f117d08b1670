#include "environment/core/leitura_sem_espera.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ext/stdio_filebuf.h>

namespace tavo {

namespace {

// An input stream over a descriptor it owns (closed with the stream).
class FluxoDescritor : public std::istream {
 public:
  explicit FluxoDescritor(int fd) : std::istream(nullptr), buffer_(fd, std::ios::in | std::ios::binary) {
    rdbuf(&buffer_);
  }

 private:
  __gnu_cxx::stdio_filebuf<char> buffer_;
};

}  // namespace

LeituraAberta AbrirSemEsperar(const std::string& arquivo) {
  LeituraAberta leitura;
  int fd = ::open(arquivo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return leitura;
  struct stat estado {};
  const bool lido = ::fstat(fd, &estado) == 0;
  if (!lido || !S_ISREG(estado.st_mode)) {
    ::close(fd);
    leitura.naoComum = lido;
    return leitura;
  }
  // Reading a regular file does not wait; the flag goes for the readers'
  // sake all the same.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  leitura.fluxo = std::make_unique<FluxoDescritor>(fd);
  return leitura;
}

std::string ErroNaoComum(const std::string& arquivo) {
  return "Não foi possível ler o arquivo " + arquivo + ": não é um arquivo comum";
}

}  // namespace tavo
