// Whole files written safely. The bytes go to a new file in the target's
// folder, which is put in place by one rename at the end, so a reader (or a
// kill at any moment) finds either the previous file whole or the new one.
//
// The new file is unnamed while it is written (O_TMPFILE) where the file
// system allows it, and gets a short name of its own only for the rename:
// a write that dies leaves nothing behind. Elsewhere it is written under a
// short hidden name ".tavo" + a hash of the target's name + a random part,
// locked while this program works on it; the next save of the same target
// removes such names that nobody holds locked any more. Either way the name
// stays short, so a target whose name is near the file system's limit can
// still be written.
//
// A save that keeps a copy of the previous file never takes the target's
// name away from it: the copy is a second name of the previous file (a hard
// link made under such a hidden name, locked, then renamed onto the copy's
// name), or, where the file system refuses hard links, a copy of its bytes
// made the same way. Only then is the new file renamed over the target. A
// copy that cannot be made stops the save with the target untouched. There
// is "no previous file" only when the target's name stands for nothing,
// never because another save of the same file replaced it meanwhile; an
// older copy then goes once the new file is in place, unless another save
// has kept a copy under its name since.
//
// A save never leaves a name its user cannot remove: in a folder with the
// sticky bit (like /tmp), another user's file that this process may not
// replace is refused before anything is made, and a copy of such a file is
// made of its bytes, as this user's own file, never as a second name.
//
// A target that is a symbolic link is written through to the file it names.
// A target that exists keeps its permissions (and owner and group where the
// process may set them); a target its owner made read-only is refused, never
// replaced. A new file gets the usual mode under the user's umask.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "engine/excecoes.h"

namespace tavo {

// The calls by which a save changes the names in a folder, each behaving as
// the system call it stands for (0, or -1 with errno set). DoSistema makes
// the calls themselves; a test gives its own to stop a save between two of
// them.
class TAVO_API ChamadasArquivo {
 public:
  virtual ~ChamadasArquivo() = default;
  // linkat(pasta, origem, AT_FDCWD, nome, opcoes)
  virtual int Ligar(int pasta, const char* origem, const char* nome, int opcoes) const;
  // rename(de, para)
  virtual int Renomear(const char* de, const char* para) const;
  // unlink(nome)
  virtual int Remover(const char* nome) const;

  static const ChamadasArquivo& DoSistema();
};

// A file being written beside its target; Confirmar puts it in place. Until
// then the target is untouched, and a file never confirmed is removed.
class TAVO_API ArquivoTemporario {
 public:
  // Creates the new file; raises EInOutError when it cannot, or when the
  // target may not be replaced (read-only, a folder, not a regular file).
  // `chamadas` makes the calls by which the save changes names.
  explicit ArquivoTemporario(std::string destino, const ChamadasArquivo& chamadas = ChamadasArquivo::DoSistema());
  ~ArquivoTemporario();
  ArquivoTemporario(const ArquivoTemporario&) = delete;
  ArquivoTemporario& operator=(const ArquivoTemporario&) = delete;

  std::FILE* Arquivo() const { return arquivo_; }
  // The file the bytes will replace: the target, or the file its symbolic
  // link names.
  const std::string& Alvo() const { return alvo_; }

  // Flushes the bytes (to the disk itself when `Sincronizar::Sim`) and
  // renames the file over the target. With an `extensaoCopia` (".BAK"), the
  // previous target is first kept under its name with that extension, as
  // GuardarCopiaArquivo keeps it (an old copy goes, once the new file is in
  // place, when there is no previous target). Raises EInOutError when a step
  // fails; the new file is removed then, and the target is left as it was.
  enum class Sincronizar { Sim, Nao };
  void Confirmar(Sincronizar sincronizar, const std::string& extensaoCopia = "");
  // Removes the new file; nothing when already confirmed.
  void Descartar();

 private:
  void Criar();
  void CriarComNome();
  void DarNome();
  void CopiarParaArquivoComNome();
  void ManterDonoEModo();
  [[noreturn]] void Falhar(int erro);

  const ChamadasArquivo* chamadas_;
  std::string destino_;
  std::string alvo_;
  std::string pasta_;
  std::string prefixo_;
  std::string temporario_;  // the new file's name, once it has one
  int descritor_ = -1;      // holds the new file (and its lock) until the end
  bool substitui_ = false;  // the target exists; its mode, owner and group follow
  unsigned modo_ = 0;
  unsigned dono_ = 0;
  unsigned grupo_ = 0;
  std::FILE* arquivo_ = nullptr;
};

// Keeps the file `nome` names under the name `copia` (in the same folder)
// too, replacing an older copy at once: `copia` becomes a second name of the
// file, or a copy of its bytes where hard links are refused. A symbolic link
// `nome` is followed: the copy is of the file it names. `nome` keeps its
// file all along. When `nome` does not exist an old copy simply goes.
// Raises EInOutError when the copy cannot be made; nothing temporary stays.
TAVO_API void GuardarCopiaArquivo(const std::string& nome, const std::string& copia);

// Writes `bytes` as the whole content of `nome`; raises EInOutError when the
// file cannot be written.
TAVO_API void GravarArquivoAtomico(const std::string& nome, std::string_view bytes);

}  // namespace tavo
