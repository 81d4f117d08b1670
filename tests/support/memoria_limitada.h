// Large files that cost no disk, and reading them where memory is short.
// EscreverEsparso writes a file's first bytes and extends it with a hole to
// the size asked for. EmMemoriaLimitada runs a piece of a test in a child
// process whose address space may grow only a little past what it holds at
// the start, and hands back the text the piece returned: a read that takes
// the whole of a large file runs out of memory there, which the text (or the
// child's death) shows. Sanitizers reserve vast address ranges of their own,
// so under them the piece runs in the test's own process, unlimited; a test
// whose outcome needs the limit skips there, saying why.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TAVO_TESTE_SANITIZADO 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define TAVO_TESTE_SANITIZADO 1
#endif
#endif

namespace tavo::teste {

inline constexpr std::size_t kDoisGiB = std::size_t{2} << 30;

#ifdef TAVO_TESTE_SANITIZADO
inline constexpr bool kMemoriaLimitavel = false;
#else
inline constexpr bool kMemoriaLimitavel = true;
#endif

#define TAVO_EXIGIR_MEMORIA_LIMITAVEL()                                                                      \
  do {                                                                                                       \
    if (!::tavo::teste::kMemoriaLimitavel)                                                                   \
      GTEST_SKIP() << "sob sanitizadores o espaço de endereços não pode ser limitado (RLIMIT_AS)";           \
  } while (0)

// A file of `tamanho` bytes that begins with `inicio`; the rest is a hole.
inline bool EscreverEsparso(const std::filesystem::path& arquivo, std::string_view inicio, std::size_t tamanho) {
  int fd = ::open(arquivo.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool certo = ::write(fd, inicio.data(), inicio.size()) == static_cast<ssize_t>(inicio.size()) &&
               ::ftruncate(fd, static_cast<off_t>(tamanho)) == 0;
  return ::close(fd) == 0 && certo;
}

// The address space the process holds now, in bytes.
inline std::size_t EspacoDeEnderecos() {
  std::size_t paginas = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%zu", &paginas) != 1) paginas = 0;
    std::fclose(f);
  }
  return paginas * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

// Runs `corpo` in a child process that may take no more than `folga` bytes
// of address space beyond what it holds when it starts; returns what `corpo`
// returned, "exceção: <what>" when it raised, or a note of how the child
// ended otherwise. Under sanitizers `corpo` runs here, without a limit.
inline std::string EmMemoriaLimitada(const std::function<std::string()>& corpo, std::size_t folga) {
  if (!kMemoriaLimitavel) return corpo();
  int tubo[2];
  if (::pipe(tubo) != 0) return "pipe falhou";
  pid_t filho = ::fork();
  if (filho < 0) return "fork falhou";
  if (filho == 0) {
    ::close(tubo[0]);
    rlimit limite{};
    limite.rlim_cur = limite.rlim_max = EspacoDeEnderecos() + folga;
    std::string texto;
    if (::setrlimit(RLIMIT_AS, &limite) != 0) {
      texto = "setrlimit falhou";
    } else {
      try {
        texto = corpo();
      } catch (const std::exception& e) {
        texto = std::string("exceção: ") + e.what();
      } catch (...) {
        texto = "exceção desconhecida";
      }
    }
    std::size_t escritos = 0;
    while (escritos < texto.size()) {
      ssize_t n = ::write(tubo[1], texto.data() + escritos, texto.size() - escritos);
      if (n <= 0) break;
      escritos += static_cast<std::size_t>(n);
    }
    ::_exit(0);
  }
  ::close(tubo[1]);
  std::string texto;
  char bloco[4096];
  for (ssize_t n; (n = ::read(tubo[0], bloco, sizeof bloco)) != 0;) {
    if (n > 0) texto.append(bloco, static_cast<std::size_t>(n));
    else if (errno != EINTR) break;
  }
  ::close(tubo[0]);
  int estado = 0;
  while (::waitpid(filho, &estado, 0) < 0 && errno == EINTR) {
  }
  if (WIFSIGNALED(estado)) return texto + "<o processo filho terminou pelo sinal " + std::to_string(WTERMSIG(estado)) + ">";
  return texto;
}

}  // namespace tavo::teste
