// A disk that fills up: while a LimiteArquivo lives, no file of the process
// can grow past `bytes` (the write fails with EFBIG instead of raising
// SIGXFSZ). Files already larger stay readable and can be renamed.
#pragma once

#include <sys/resource.h>

#include <csignal>

namespace tavo::teste {

class LimiteArquivo {
 public:
  explicit LimiteArquivo(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &antes_);
    sinalAntes_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limite = antes_;
    limite.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limite);
  }
  ~LimiteArquivo() {
    setrlimit(RLIMIT_FSIZE, &antes_);
    std::signal(SIGXFSZ, sinalAntes_);
  }
  LimiteArquivo(const LimiteArquivo&) = delete;
  LimiteArquivo& operator=(const LimiteArquivo&) = delete;

 private:
  rlimit antes_{};
  void (*sinalAntes_)(int) = SIG_DFL;
};

}  // namespace tavo::teste
