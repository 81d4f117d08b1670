/*
 * Hospede drives the engine only through the bound operations in ops_ and gathers every report in
 * relatos_. Construir compiles each module of a project into object code under ./obj and then
 * links the objects into an executable code. Executar loads that code and runs it over a file.
 * Each step makes and releases its own callback set and compiler, and it installs Erro with this
 * object as self. Reports from the callback and from failed calls are therefore added to the same
 * relatos_ text, which Construir and Executar clear when they start.
 */
#include "hospede.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace tavo::bench {

namespace {

// The input file offered through the stream callback, read with fread as a
// host would.
struct Arquivo {
  FILE* f;
  // Returns the bytes read, 0 at the end of the file, and -1 when the stream reports an error.
  static int64_t Ler(void* self, void* buffer, int64_t count) {
    FILE* f = static_cast<Arquivo*>(self)->f;
    std::size_t n = std::fread(buffer, 1, static_cast<std::size_t>(count), f);
    return std::ferror(f) ? -1 : static_cast<int64_t>(n);
  }
};

// A module text as a stream.
struct Texto {
  const std::string& t;
  std::size_t lidos = 0;
  static int64_t Ler(void* self, void* buffer, int64_t count) {
    auto* x = static_cast<Texto*>(self);
    // Copies at most what is left of the text, so a call returns 0 once lidos reaches its size.
    std::size_t n = std::min(static_cast<std::size_t>(count), x->t.size() - x->lidos);
    std::copy_n(x->t.data() + x->lidos, n, static_cast<char*>(buffer));
    x->lidos += n;
    return static_cast<int64_t>(n);
  }
};

void Verificar(const TavoFailure& f, std::string& relatos) {
  if (f.kind != TavoNothingRaised) relatos += std::string("falha: ") + f.message + "\n";
}

}  // namespace

Hospede::Hospede(const std::string& biblioteca) : ops_(biblioteca) {}

void Hospede::Erro(void* self, int32_t linha, int32_t inicio, int32_t fim, const char* msg) {
  static_cast<Hospede*>(self)->relatos_ +=
      std::to_string(linha) + "," + std::to_string(inicio) + "," + std::to_string(fim) + " " + msg + "\n";
}

// Every new callback set needs this before a compile or a run, or reports would not reach
// relatos_.
void Hospede::Instalar(HCallBackProcs cb) {
  ops_.SetCodeGeneration(cb, 1, nullptr);
  ops_.SetErrorProc(cb, TErrorProc{&Hospede::Erro, this}, nullptr);
}

std::string Hospede::Construir(const Projeto& projeto, const std::string& nome, const std::string& semantica) {
  std::filesystem::create_directories("obj");
  relatos_.clear();
  std::vector<std::string> objetos;
  for (const Modulo& m : projeto) {
    HCallBackProcs cb = ops_.CreateCallBackProcs(nullptr);
    HCompiler c = ops_.CreateCompiler(cb, nullptr);
    Instalar(cb);
    Texto texto{m.texto};
    TavoStream fluxo{&Texto::Ler, &texto};
    TavoFailure f{};
    ops_.RunCompiler(c, cb, m.nome.c_str(), &fluxo, &f);
    Verificar(f, relatos_);
    char objeto[1025] = "";
    // Object code is saved only when nothing was reported, and the 1025-byte buffer leaves room
    // for a terminator after the 1024-character limit.
    if (relatos_.empty()) ops_.SaveObjCode(c, "obj", m.nome.c_str(), objeto, 1024, &f);
    Verificar(f, relatos_);
    ops_.ReleaseCompiler(c, nullptr);
    ops_.ReleaseCallBackProcs(cb, nullptr);
    // The compiler and the callbacks are released before the throw, and the message carries every
    // report.
    if (!relatos_.empty()) throw std::runtime_error(m.nome + ":\n" + relatos_);
    objetos.push_back(objeto);
  }
  HCallBackProcs cb = ops_.CreateCallBackProcs(nullptr);
  Instalar(cb);
  HCompiler c = ops_.NewCompiler(cb, nullptr);
  ops_.SetNameCompiler(c, nome.c_str(), nullptr);
  TavoFailure f{};
  // Only the first object is passed true, and Projeto puts the initial machine in that module.
  for (std::size_t i = 0; i < objetos.size(); ++i) ops_.LoadObjCode(c, objetos[i].c_str(), i == 0, &f);
  Verificar(f, relatos_);
  ops_.SetSemanticLibrary(c, semantica.c_str(), nullptr);
  ops_.FixupReferences(c, &f);
  Verificar(f, relatos_);
  char executavel[1025] = "";
  if (relatos_.empty()) ops_.SaveExeCode(c, "obj", executavel, 1024, &f);
  Verificar(f, relatos_);
  ops_.ReleaseCompiler(c, nullptr);
  ops_.ReleaseCallBackProcs(cb, nullptr);
  if (!relatos_.empty()) throw std::runtime_error(nome + ":\n" + relatos_);
  return executavel;
}

bool Hospede::Executar(const std::string& executavel, const std::string& arquivo, double* segundos) {
  relatos_.clear();
  HCallBackProcs cb = ops_.CreateCallBackProcs(nullptr);
  Instalar(cb);
  TavoFailure f{};
  HExeCode exe = ops_.LoadExeCode(executavel.c_str(), 0, &f);
  Verificar(f, relatos_);
  Arquivo entrada{std::fopen(arquivo.c_str(), "rb")};
  if (entrada.f == nullptr) throw std::runtime_error("não abriu " + arquivo);
  TavoStream fluxo{&Arquivo::Ler, &entrada};
  // The clock covers RunExeCode alone, leaving out the load before it and the release after it.
  auto inicio = std::chrono::steady_clock::now();
  ops_.RunExeCode(exe, cb, arquivo.c_str(), &fluxo, &f);
  auto fim = std::chrono::steady_clock::now();
  Verificar(f, relatos_);
  std::fclose(entrada.f);
  ops_.ReleaseExeCode(exe, nullptr);
  ops_.ReleaseCallBackProcs(cb, nullptr);
  if (segundos != nullptr) *segundos = std::chrono::duration<double>(fim - inicio).count();
  // A failed load also counts, because Verificar has already added it to relatos_.
  return relatos_.empty();
}

}  // namespace tavo::bench
