// A module or an input file opened for reading without ever waiting
// (engine/abertura_leitura.h), as a stream over the open descriptor: a FIFO,
// a device or a folder is refused before a byte is read, also when it was
// swapped for the file between a check and the open.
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
