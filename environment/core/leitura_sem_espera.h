// Opening a module or an input file for reading without ever waiting. The
// file is opened non-blocking and looked at through the open descriptor: a
// FIFO, a device or a folder is refused before a byte is read, so a FIFO
// without a writer or a device that never ends cannot hold up the thread
// that opens it, and a file swapped for one between a check and the open is
// refused just the same.
#pragma once

#include <istream>
#include <memory>
#include <string>

namespace tavo {

struct LeituraAberta {
  // The file's bytes from its start; null when it was not opened.
  std::unique_ptr<std::istream> fluxo;
  // Opened, but not a regular file, so refused.
  bool naoComum = false;
};

// Opens `arquivo` for reading. Neither kind of refusal raises: the caller
// reports it in its own way.
LeituraAberta AbrirSemEsperar(const std::string& arquivo);

// "Não foi possível ler o arquivo X: não é um arquivo comum".
std::string ErroNaoComum(const std::string& arquivo);

}  // namespace tavo
