/*
 * Times two commands as separate processes and reports medians. Cronometrar starts one command
 * with posix_spawn, waits for it and returns its wall seconds. MedirPares runs the engine command,
 * then the peer, once per pair, and keeps both times and their ratio, peer over engine. It then
 * takes the median of each list.
 */
#include "processos.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

extern char** environ;

namespace tavo::bench {

namespace {

// Seconds from the start of `comando` to its exit.
double Cronometrar(const std::vector<std::string>& comando) {
  std::vector<char*> argv;
  for (const std::string& a : comando) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  auto inicio = std::chrono::steady_clock::now();
  pid_t filho = 0;
  // posix_spawn does not search PATH, so the first word must be the program's path.
  if (posix_spawn(&filho, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
    throw std::runtime_error("não iniciou " + comando[0]);
  int status = 0;
  waitpid(filho, &status, 0);
  double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::string linha;
    for (const std::string& a : comando) linha += a + " ";
    throw std::runtime_error("falhou: " + linha);
  }
  return s;
}

double Mediana(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t m = v.size() / 2;
  // An even count averages the two middle values: for {1,2,3,4}, m is 2, giving (2+3)/2 = 2.5.
  return v.size() % 2 == 1 ? v[m] : (v[m - 1] + v[m]) / 2;
}

}  // namespace

Pares MedirPares(const std::vector<std::string>& motor, const std::vector<std::string>& par, int pares) {
  std::vector<double> tempoMotor, tempoPar, razoes;
  for (int i = 0; i < pares; ++i) {
    tempoMotor.push_back(Cronometrar(motor));
    tempoPar.push_back(Cronometrar(par));
    // The ratio is taken within a pair, so each compares two runs close in time.
    razoes.push_back(tempoPar.back() / tempoMotor.back());
  }
  return {Mediana(tempoMotor), Mediana(tempoPar), Mediana(razoes)};
}

}  // namespace tavo::bench
