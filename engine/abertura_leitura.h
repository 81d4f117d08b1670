// Opening a file for reading without ever waiting. The file is opened
// non-blocking and looked at through the open descriptor: a FIFO, a device
// or a folder is refused before a byte is read, so a FIFO without a writer
// or a device that never ends cannot hold up the thread that opens it, and a
// file swapped for one between a check and the open is refused just the
// same. A regular file is handed over with blocking reads, as usual.
//
// A whole file is read within a bound its reader sets, far above any real
// file of its kind: a larger one is refused from its size alone, before a
// byte is read or a buffer is made. A reader that knows how its files begin
// has the first bytes judged before the rest is read, so that a large file
// of another kind costs no more than those bytes. Running out of memory
// while the buffer is made is a failed read like any other (ENOMEM), so that
// every reader reports it in words of its own.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "engine/excecoes.h"

namespace tavo {

// Owns one open file descriptor and closes it when it goes.
class TAVO_API DescritorArquivo {
 public:
  DescritorArquivo() = default;
  explicit DescritorArquivo(int fd) : fd_(fd) {}
  DescritorArquivo(DescritorArquivo&& outro) noexcept : fd_(outro.Soltar()) {}
  DescritorArquivo& operator=(DescritorArquivo&& outro) noexcept;
  ~DescritorArquivo();

  explicit operator bool() const { return fd_ >= 0; }
  int Fd() const { return fd_; }
  // Hands the descriptor over to a new owner.
  int Soltar() { return std::exchange(fd_, -1); }

 private:
  int fd_ = -1;
};

struct AberturaLeitura {
  DescritorArquivo arquivo{};  // the regular file, open; empty when refused
  int erro = 0;                // the system's error number when it could not be opened
  mode_t modo = 0;             // the opened file's type and permissions
  std::size_t tamanho = 0;     // a regular file's size when it was opened

  // Opened, but no regular file (a folder, a FIFO, a device): refused.
  bool NaoComum() const { return erro == 0 && !arquivo; }
};

TAVO_API AberturaLeitura AbrirParaLeitura(const std::string& nome);

// The bytes of the regular file `abertura` opened, read within the size it
// had then (a file that shrank meanwhile gives what is left). Returns 0, or
// why the read failed: the system's error number, EFBIG for a file larger
// than `limite` (nothing read), ENOMEM when no buffer of the file's size
// could be made. When `inicio` is given and the file does not begin with it,
// only the file's first bytes are read (no more than `inicio` has): the
// reader's own parse refuses them as it would have refused the whole file.
TAVO_API int LerAberto(const AberturaLeitura& abertura, std::string& bytes, std::size_t limite,
                       std::string_view inicio = {});

}  // namespace tavo
