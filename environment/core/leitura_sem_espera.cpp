/*
 * Opens a file through AbrirParaLeitura and wraps the descriptor it hands over in a stream; the
 * refusal flag is copied whether or not a descriptor came back.
 */
#include "environment/core/leitura_sem_espera.h"

#include <ext/stdio_filebuf.h>

#include "engine/abertura_leitura.h"

namespace tavo {

namespace {

// An input stream over a descriptor it owns (closed with the stream).
class FluxoDescritor : public std::istream {
 public:
  explicit FluxoDescritor(int fd) : std::istream(nullptr), buffer_(fd, std::ios::in | std::ios::binary) {
    // The base is built before buffer_ exists, so it starts with no buffer and is pointed at
    // buffer_ only once buffer_ is constructed.
    rdbuf(&buffer_);
  }

 private:
  __gnu_cxx::stdio_filebuf<char> buffer_;
};

}  // namespace

LeituraAberta AbrirSemEsperar(const std::string& arquivo) {
  LeituraAberta leitura;
  AberturaLeitura abertura = AbrirParaLeitura(arquivo);
  leitura.naoComum = abertura.NaoComum();
  if (abertura.arquivo) leitura.fluxo = std::make_unique<FluxoDescritor>(abertura.arquivo.Soltar());
  return leitura;
}

std::string ErroNaoComum(const std::string& arquivo) {
  return "Não foi possível ler o arquivo " + arquivo + ": não é um arquivo comum";
}

}  // namespace tavo
