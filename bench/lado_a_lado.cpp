// The side-by-side benchmark: each language recognised by the engine through
// libtavodll.so (a host reading the input file through the stream callback)
// and by its peers, a flex -Cf scanner alone and flex -Cf with a bison
// parser, over the same generated file on disk. Before measuring, the sides
// must agree on small inputs with and without errors, and all must accept
// the generated file. Two measures follow:
// - in this process, the run alone (best of three): MB/s for each side and
//   the ratio engine / peer (above 1: the engine is faster);
// - as a user's program is timed: each side a program of its own, started
//   afresh in alternating pairs and timed whole (the engine's side loads
//   the library and the executable code, runs, writes the statistics file
//   and releases the code): medians and the ratio peer / engine.
// The words a^n b^n c^n run twice: with routines counting the a's and the
// c's, beside a parser that checks the counts, and without routines, beside
// the same grammar without the check. The lexer-like language runs over two
// inputs: short words and numbers, where each token costs both sides most,
// and long ones, where the cost per character decides. Then the adaptive a^n b^n c^n recogniser over one
// word at growing n, each n in a child process of its own: bytes per
// second, peak memory and bytes per generated state.
//
//   lado_a_lado [MB [nMaximo [linguagem [pares]]]]   (default 100 MB, n up
//   to 10^6, 5 pairs; nMaximo 0 leaves the adaptive part out, pares 0 the
//   whole processes; a language name runs only it)
//   lado_a_lado --motor EXECUTAVEL ARQUIVO   (one side: a user's program;
//                                             its reports go to stderr)
//   lado_a_lado --par LINGUAGEM ARQUIVO      (the other: flex + bison, or
//                                             flex alone where no parser is)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "hospede.h"
#include "linguagens.h"
#include "processos.h"

int lexicolex();
void lexicorestart(FILE*);
int parenteseslex();
void parentesesrestart(FILE*);
int parentesesparse();
int anbncnlex();
void anbncnrestart(FILE*);
int anbncnparse();
int anbnlex();
void anbnrestart(FILE*);
int anbnparse();
int expressaolex();
void expressaorestart(FILE*);
int expressaoparse();

namespace tavo::bench {
namespace {

namespace fs = std::filesystem;

// A generated scanner run to the end of the file: accepted when it never
// returns the code of a character outside the language.
bool Varrer(const std::string& arquivo, void (*reiniciar)(FILE*), int (*varrer)(), int erro) {
  FILE* f = std::fopen(arquivo.c_str(), "rb");
  if (f == nullptr) return false;
  reiniciar(f);
  bool ok = true;
  for (int t; (t = varrer()) != 0;)
    if (t == erro) ok = false;
  std::fclose(f);
  return ok;
}

bool Analisar(const std::string& arquivo, void (*reiniciar)(FILE*), int (*analisar)()) {
  FILE* f = std::fopen(arquivo.c_str(), "rb");
  if (f == nullptr) return false;
  reiniciar(f);
  int r = analisar();
  std::fclose(f);
  return r == 0;
}

using Lado = std::function<bool(const std::string&)>;

struct Linguagem {
  const char* nome;
  Projeto projeto;
  std::string semantica;
  std::function<void(const std::string&)> gerar;
  Lado flex;  // the scanner alone: tokens of the language
  Lado bison; // empty when the language has no parser
  std::vector<const char*> amostras;
};

// Best of `vezes` runs, in seconds; `aceito` is the answer of the last.
double Medir(const std::function<bool(double*)>& rodar, int vezes, bool& aceito) {
  double melhor = 1e300;
  for (int i = 0; i < vezes; ++i) {
    double s = 0;
    aceito = rodar(&s);
    melhor = std::min(melhor, s);
  }
  return melhor;
}

std::function<bool(double*)> Cronometrar(const Lado& lado, const std::string& arquivo) {
  return [lado, arquivo](double* s) {
    auto inicio = std::chrono::steady_clock::now();
    bool r = lado(arquivo);
    *s = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    return r;
  };
}

void Escrever(const std::string& arquivo, const char* texto) { std::ofstream(arquivo, std::ios::binary) << texto; }

struct Linha {
  std::string nome;
  double motor = 0, flex = 0, bison = 0;  // MB/s
  std::string executavel, arquivo;
};

// Builds the language's recogniser, checks that the sides agree, measures.
Linha Comparar(Hospede& h, const Linguagem& l, std::size_t bytes) {
  // The executable code is named after the language, without a dash (the
  // compiler's name keeps what comes before one): each language keeps its
  // own file.
  std::string nomeExecutavel = l.nome;
  std::replace(nomeExecutavel.begin(), nomeExecutavel.end(), '-', '_');
  std::string exe = h.Construir(l.projeto, nomeExecutavel, l.semantica);
  for (const char* a : l.amostras) {
    Escrever("amostra.txt", a);
    bool motor = h.Executar(exe, "amostra.txt");
    bool par = l.bison ? l.bison("amostra.txt") : l.flex("amostra.txt");
    if (motor != par)
      throw std::runtime_error(std::string(l.nome) + ": motor e par discordam sobre \"" + a + "\": motor " +
                               std::to_string(motor) + ", par " + std::to_string(par));
  }
  std::string arquivo = std::string(l.nome) + ".txt";
  l.gerar(arquivo);
  const double mb = static_cast<double>(bytes) / (1 << 20);
  Linha r;
  r.nome = l.nome;
  r.executavel = exe;
  r.arquivo = arquivo;
  bool aceito = false;
  r.motor = mb / Medir([&](double* s) { return h.Executar(exe, arquivo, s); }, 3, aceito);
  if (!aceito) throw std::runtime_error(std::string(l.nome) + ": o motor recusou a entrada gerada");
  r.flex = mb / Medir(Cronometrar(l.flex, arquivo), 3, aceito);
  if (!aceito) throw std::runtime_error(std::string(l.nome) + ": flex recusou a entrada gerada");
  if (l.bison) {
    r.bison = mb / Medir(Cronometrar(l.bison, arquivo), 3, aceito);
    if (!aceito) throw std::runtime_error(std::string(l.nome) + ": bison recusou a entrada gerada");
  }
  std::printf("%-20s motor %8.1f MB/s   flex -Cf %8.1f MB/s", r.nome.c_str(), r.motor, r.flex);
  if (l.bison) std::printf("   flex+bison %8.1f MB/s", r.bison);
  std::printf("\n");
  std::fflush(stdout);
  return r;
}

struct Adaptativo {
  int n;
  double mbs = 0, mbsPar = 0;
  long picoKB = 0;
  bool aceito = false;
};

// One word a^n b^n c^n in a child process: time of the run and peak memory.
Adaptativo MedirAdaptativo(Hospede& h, const std::string& exe, int n) {
  std::string arquivo = "palavra_" + std::to_string(n) + ".txt";
  GerarPalavraUnica(arquivo, n);
  Adaptativo r{n};
  int canal[2];
  if (pipe(canal) != 0) throw std::runtime_error("pipe");
  pid_t filho = fork();
  if (filho == 0) {
    close(canal[0]);
    // A first run over a short word: the process's one-time costs (the
    // clock's calibration, the first touch of the code) stay out of the
    // time, as in a program that runs more than once.
    GerarPalavraUnica("aquecimento.txt", 2);
    h.Executar(exe, "aquecimento.txt");
    // The best of several runs, each on a freshly loaded code: three for
    // the large words, more for the short ones, whose runs last a few
    // milliseconds.
    const int vezes = std::clamp(100'000 / n, 3, 50);
    double s = 1e300;
    bool ok = true;
    for (int vez = 0; vez < vezes; ++vez) {
      double t = 0;
      ok = h.Executar(exe, arquivo, &t) && ok;
      s = std::min(s, t);
    }
    double resposta[2] = {s, ok ? 1.0 : 0.0};
    ssize_t escrito = write(canal[1], resposta, sizeof resposta);
    _exit(escrito == sizeof resposta ? 0 : 1);
  }
  close(canal[1]);
  double resposta[2] = {0, 0};
  ssize_t lido = read(canal[0], resposta, sizeof resposta);
  close(canal[0]);
  int status = 0;
  rusage uso{};
  wait4(filho, &status, 0, &uso);
  if (lido != sizeof resposta) throw std::runtime_error("o processo filho falhou em n = " + std::to_string(n));
  const double mb = 3.0 * n / (1 << 20);
  r.mbs = mb / resposta[0];
  r.aceito = resposta[1] != 0;
  r.picoKB = uso.ru_maxrss;
  // flex + bison: the context-free part by the grammar, the c's counted;
  // the parser's lines end with a line feed.
  std::string linha = "linha_" + std::to_string(n) + ".txt";
  {
    std::string t(static_cast<std::size_t>(n), 'a');
    t.append(static_cast<std::size_t>(n), 'b').append(static_cast<std::size_t>(n), 'c') += '\n';
    std::ofstream(linha, std::ios::binary) << t;
  }
  bool aceito = false;
  r.mbsPar = mb / Medir(Cronometrar([](const std::string& a) { return Analisar(a, anbncnrestart, anbncnparse); }, linha),
                        3, aceito);
  if (!aceito) throw std::runtime_error("flex + bison recusou a palavra");
  return r;
}

void Tabela(const std::vector<Linha>& linhas) {
  std::printf("\n%-20s %18s %18s\n", "linguagem", "motor/flex -Cf", "motor/flex+bison");
  for (const Linha& l : linhas) {
    std::printf("%-20s %18.2f", l.nome.c_str(), l.motor / l.flex);
    if (l.bison > 0)
      std::printf(" %18.2f\n", l.motor / l.bison);
    else
      std::printf(" %18s\n", "-");
  }
}

void Adaptativos(Hospede& h, int nMaximo) {
  std::string exe = h.Construir(ProjetoAdaptativo(), "Adaptativo", "");
  // The peak of a child that generates no state: what every child holds.
  Adaptativo base = MedirAdaptativo(h, exe, 1);
  std::printf("\nadaptativo a^n b^n c^n, uma palavra (filho sem estados gerados: pico %ld KB)\n", base.picoKB);
  std::printf("%9s %12s %14s %10s %12s %16s %10s\n", "n", "motor MB/s", "flex+bison MB/s", "razao", "pico MB",
              "bytes/estado", "aceito");
  std::vector<Adaptativo> rs;
  for (int n = 1000; n <= nMaximo; n *= 10) {
    Adaptativo r = MedirAdaptativo(h, exe, n);
    const double estados = 2.0 * (n - 1);  // Mais generates two states per 'a' after the first
    const double bytes = (static_cast<double>(r.picoKB) - static_cast<double>(base.picoKB)) * 1024;
    std::printf("%9d %12.3f %14.1f %10.4f %12.1f %16.0f %10s\n", n, r.mbs, r.mbsPar, r.mbs / r.mbsPar,
                r.picoKB / 1024.0, bytes / estados, r.aceito ? "sim" : "NAO");
    std::fflush(stdout);
    rs.push_back(r);
  }
  if (rs.size() >= 2)
    std::printf("razao bytes/s n = %d / n = %d: %.2f\n", rs.back().n, rs.front().n, rs.back().mbs / rs.front().mbs);
}


// The languages, each over its generated file of `bytes` bytes.
std::vector<Linguagem> Linguagens(std::size_t bytes, const std::string& semantica) {
  auto lexico = [](const std::string& a) { return Varrer(a, lexicorestart, lexicolex, 1); };
  auto parenteses = [](const std::string& a) { return Varrer(a, parentesesrestart, parenteseslex, 258); };
  auto palavras = [](const std::string& a) { return Varrer(a, anbncnrestart, anbncnlex, 262); };
  auto palavrasSemContagem = [](const std::string& a) { return Varrer(a, anbnrestart, anbnlex, 262); };
  auto tokens = [](const std::string& a) { return Varrer(a, expressaorestart, expressaolex, 260); };
  const std::vector<const char*> amostrasLexico = {"abc 12 x_9\r\n\tq1\n", "abc 12 x#9\n", ""};
  return {
      {"lexico", ProjetoLexico(), "", [=](const std::string& a) { GerarLexico(a, bytes, 12); }, lexico, nullptr,
       amostrasLexico},
      {"lexico-longo", ProjetoLexico(), "", [=](const std::string& a) { GerarLexico(a, bytes, 60); }, lexico,
       nullptr, amostrasLexico},
      {"parenteses", ProjetoParenteses(), "", [=](const std::string& a) { GerarParenteses(a, bytes, 1000); },
       parenteses, [](const std::string& a) { return Analisar(a, parentesesrestart, parentesesparse); },
       {"(()(()))()", "(()", "())(", "(x)", ""}},
      {"palavras", ProjetoPalavras(), semantica, [=](const std::string& a) { GerarPalavras(a, bytes, 16); },
       palavras, [](const std::string& a) { return Analisar(a, anbncnrestart, anbncnparse); },
       {"abc\naabbcc\n", "aabbc\n", "aabcc\n", "abbcc\n", "abc\nabcc\n", "aaabbbccc\n", "ab\n", "abc"}},
      {"palavras-sem-rotinas", ProjetoPalavrasSemRotinas(), "",
       [=](const std::string& a) { GerarPalavras(a, bytes, 16); }, palavrasSemContagem,
       [](const std::string& a) { return Analisar(a, anbnrestart, anbnparse); },
       {"abc\naabbcc\n", "aabbc\n", "aabcc\n", "abbcc\n", "abc\nabcc\n", "aaabbbccc\n", "ab\n", "abc"}},
      {"expressoes", ProjetoExpressoes(), "", [=](const std::string& a) { GerarExpressoes(a, bytes); }, tokens,
       [](const std::string& a) { return Analisar(a, expressaorestart, expressaoparse); },
       {"1;", "a + b*(c+2);  x;", "", "a + ;", "(a;", "a b;", "a+b", "((1));\n2*3*x+y;"}},
  };
}

// The whole-process pairs of each measured language.
void Processos(const std::vector<Linha>& linhas, const std::vector<Linguagem>& linguagens, const std::string& programa,
               int pares) {
  std::printf("\nprocessos inteiros, %d pares alternados, medianas (segundos)\n", pares);
  std::printf("%-20s %10s %10s %14s\n", "linguagem", "motor", "par", "par/motor");
  for (const Linha& l : linhas) {
    auto lingua = std::find_if(linguagens.begin(), linguagens.end(), [&](const Linguagem& x) { return l.nome == x.nome; });
    Pares p = MedirPares({programa, "--motor", l.executavel, l.arquivo}, {programa, "--par", l.nome, l.arquivo}, pares);
    std::printf("%-20s %10.3f %10.3f %14.2f   (par: %s)\n", l.nome.c_str(), p.motor, p.par, p.razao,
                lingua->bison ? "flex+bison" : "flex -Cf");
    std::fflush(stdout);
  }
}

// A side of one pair, as its own program: 0 when it accepts the file.
int UmLado(const std::string& qual, const std::string& alvo, const std::string& arquivo) {
  if (qual == "--motor") {
    Hospede h(TAVO_BIBLIOTECA);
    if (!h.Pronto()) return 1;
    bool aceito = h.Executar(alvo, arquivo);
    std::fputs(h.Relatos().c_str(), stderr);
    return aceito ? 0 : 1;
  }
  for (const Linguagem& l : Linguagens(0, ""))
    if (alvo == l.nome) return (l.bison ? l.bison : l.flex)(arquivo) ? 0 : 1;
  return 2;
}

}  // namespace
}  // namespace tavo::bench

int main(int argc, char** argv) {
  using namespace tavo::bench;
  try {
    if (argc == 4 && (std::string(argv[1]) == "--motor" || std::string(argv[1]) == "--par"))
      return UmLado(argv[1], argv[2], argv[3]);
    const std::size_t mb = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100;
    const int nMaximo = argc > 2 ? std::atoi(argv[2]) : 1'000'000;
    const std::string so = argc > 3 ? argv[3] : "";
    const int pares = argc > 4 ? std::atoi(argv[4]) : 5;
    const std::size_t bytes = mb << 20;
    const std::string programa = std::filesystem::canonical("/proc/self/exe").string();
    Hospede h(TAVO_BIBLIOTECA);
    if (!h.Pronto()) throw std::runtime_error("libtavodll.so: " + h.Falta());
    const std::vector<Linguagem> linguagens = Linguagens(bytes, TAVO_SEMANTICA);
    // The inputs stay on disk beside the program, from one run to the next.
    std::filesystem::path pasta = std::filesystem::path(programa).parent_path() / "lado-a-lado";
    std::filesystem::create_directories(pasta);
    std::filesystem::current_path(pasta);
    // The adaptive children first, while the parent is small.
    if (nMaximo > 0) Adaptativos(h, nMaximo);
    std::printf("\n");
    std::vector<Linha> linhas;
    for (const Linguagem& l : linguagens)
      if (so.empty() || so == l.nome) linhas.push_back(Comparar(h, l, bytes));
    Tabela(linhas);
    if (pares > 0) Processos(linhas, linguagens, programa, pares);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
