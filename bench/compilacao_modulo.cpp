// Compiling a large generated module: the specification language compiler
// over a module of P productions and P/10 adaptive functions, at two sizes,
// each in a process of its own so that its peak memory is its own; the time
// is the best of five compilations. Prints
// lines per second and peak memory for each size, and the ratios of the
// larger to the smaller: a cost that grows linearly has the time ratio near
// the size ratio.
//
//   compilacao_modulo [P [P2]]      (default 10000 and 20000)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "compiler/library/duror200.h"
#include "engine/cadeia_entrada.h"
#include "engine/callback.h"
#include "engine/contexto.h"

namespace tavo::bench {
namespace {

constexpr int NomesDeAtomos = 500;

// Production i goes from s<i> to s<i+1> on atom a<i mod 500>, with a post
// action calling function f<i mod F> on s<i>. Each function has a state
// parameter, a state variable and a generator, and queries, deletes and
// inserts a transition.
std::string GerarModulo(int producoes, int& linhas) {
  const int funcoes = producoes / 10;
  std::string t = "submaquina Bench (fim) entrada Lexico\nproducoes\n";
  for (int i = 0; i < producoes; ++i) {
    std::string s = std::to_string(i);
    t += "(s" + s + ", a" + std::to_string(i % NomesDeAtomos) + ") -> s" + std::to_string(i + 1) + " : f" +
         std::to_string(i % funcoes) + "(s" + s + ").\n";
  }
  t += "(^*, s" + std::to_string(producoes) + ") -> (^,*, fim).\nfuncoes\n";
  for (int i = 0; i < funcoes; ++i) {
    std::string a = "a" + std::to_string(i % NomesDeAtomos);
    t += "f" + std::to_string(i) + " (estado p) = { estado x, estado *g :\n";
    t += "  ?[(p, " + a + ") -> x]\n  -[(p, " + a + ") -> x]\n  +[(g, " + a + ") -> x]\n}\n";
  }
  linhas = 0;
  for (char c : t) linhas += c == '\n';
  return t;
}

struct Medida {
  double segundos = 0;
  long picoKB = 0;
  int erros = 0;
};

// Compiles the module as RunCompiler does and measures it.
Medida Compilar(const std::string& texto) {
  Medida m;
  auto* cb = new aCallBackProcs;
  cb->AdicionarErro = [&m](int32_t, int32_t, int32_t, const std::string& msg) {
    if (m.erros++ == 0) std::fprintf(stderr, "erro: %s\n", msg.c_str());
  };
  ContextoThread& ctx = Contexto();
  ctx.CallBackProcsAtual = cb;
  ctx.CadeiaEntradaAtual = new aCadeiaEntrada(nullptr);
  std::istringstream fonte(texto);
  auto inicio = std::chrono::steady_clock::now();
  {
    Possuido<aDuror200> compilador(new aDuror200(nullptr, cb, "Duror200"));
    try {
      compilador->ExecutarCompilador("bench.tzm", fonte);
    } catch (const Exception&) {
      ++m.erros;
    }
  }
  m.segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
  rusage uso{};
  getrusage(RUSAGE_SELF, &uso);
  m.picoKB = uso.ru_maxrss;
  return m;
}

constexpr int Repeticoes = 5;

// Runs Compilar in a child process and reads its measure back.
Medida MedirEmProcessoProprio(const std::string& texto) {
  int canal[2];
  if (pipe(canal) != 0) std::exit(2);
  pid_t filho = fork();
  if (filho == 0) {
    close(canal[0]);
    Medida m = Compilar(texto);
    for (int i = 1; i < Repeticoes && m.erros == 0; ++i) {
      Medida outra = Compilar(texto);
      outra.segundos = std::min(outra.segundos, m.segundos);
      m = outra;
    }
    bool ok = write(canal[1], &m, sizeof m) == static_cast<ssize_t>(sizeof m);
    _exit(ok ? 0 : 2);
  }
  close(canal[1]);
  Medida m;
  m.erros = 1;
  if (read(canal[0], &m, sizeof m) != static_cast<ssize_t>(sizeof m)) m.erros = 1;
  close(canal[0]);
  int estado = 0;
  waitpid(filho, &estado, 0);
  return m;
}

}  // namespace
}  // namespace tavo::bench

int main(int argc, char** argv) {
  using namespace tavo::bench;
  const int tamanhos[2] = {argc > 1 ? std::atoi(argv[1]) : 10000, argc > 2 ? std::atoi(argv[2]) : 20000};
  Medida medidas[2];
  int linhas[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    std::string texto = GerarModulo(tamanhos[i], linhas[i]);
    medidas[i] = MedirEmProcessoProprio(texto);
    if (medidas[i].erros != 0) {
      std::printf("compilacao de modulo: %d producoes falhou\n", tamanhos[i]);
      return 1;
    }
    std::printf("compilacao de modulo: %6d producoes, %5d funcoes, %6d linhas: %7.3f s, %9.0f linhas/s, pico %7ld KB\n",
                tamanhos[i], tamanhos[i] / 10, linhas[i], medidas[i].segundos, linhas[i] / medidas[i].segundos,
                medidas[i].picoKB);
  }
  std::printf("razao compilacao %d/%d: linhas %.2f, tempo %.2f, pico de memoria %.2f\n", tamanhos[1], tamanhos[0],
              static_cast<double>(linhas[1]) / linhas[0], medidas[1].segundos / medidas[0].segundos,
              static_cast<double>(medidas[1].picoKB) / medidas[0].picoKB);
  return 0;
}
