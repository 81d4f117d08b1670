// Whole files written safely: the bytes go to a temporary file in the same
// folder, which is then renamed over the target. A failed write leaves the
// target (and its backup copy) as it was and removes the temporary file.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "engine/excecoes.h"

namespace tavo {

// A file being written under a temporary name beside `destino`; Confirmar
// puts it in place. Until then the target is untouched, and a temporary file
// never confirmed is removed.
class TAVO_API ArquivoTemporario {
 public:
  // Creates the temporary file; raises EInOutError when it cannot.
  explicit ArquivoTemporario(std::string destino);
  ~ArquivoTemporario();
  ArquivoTemporario(const ArquivoTemporario&) = delete;
  ArquivoTemporario& operator=(const ArquivoTemporario&) = delete;

  std::FILE* Arquivo() const { return arquivo_; }
  // Flushes the bytes (to the disk itself when `Sincronizar::Sim`) and
  // renames the file over the target. With a `copia` name, the previous
  // target is first renamed to it (an old copy goes when there is no previous
  // target). Raises EInOutError when a step fails; the temporary file is
  // removed then.
  enum class Sincronizar { Sim, Nao };
  void Confirmar(Sincronizar sincronizar, const std::string& copia = "");
  // Removes the temporary file; nothing when already confirmed.
  void Descartar();

 private:
  [[noreturn]] void Falhar(int erro);

  std::string destino_;
  std::string temporario_;
  std::FILE* arquivo_ = nullptr;
};

// Renames `nome` to `copia`, replacing an older copy; when `nome` does not
// exist (or vanishes meanwhile) an old copy simply goes. Raises EInOutError
// when the rename fails otherwise.
TAVO_API void GuardarCopiaArquivo(const std::string& nome, const std::string& copia);

// Writes `bytes` as the whole content of `nome`; raises EInOutError when the
// file cannot be written.
TAVO_API void GravarArquivoAtomico(const std::string& nome, std::string_view bytes);

}  // namespace tavo
