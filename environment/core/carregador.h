// aLoader: the environment's one road to a compiler. A loader holds the 35
// entry points of the recogniser-library operations, the optional entry
// point GenerateSourceCodeTo, and the three handles they hand out (callback
// record, compiler, executable code). It is bound either to a recogniser
// library named by `Arquivo` (loaded by the engine's library-resolution
// rule, then 33 entry points looked up by name in a fixed order, and the
// optional one, which the library may lack), or, when `Arquivo` is empty, to
// the in-process operations of the built-in compiler. Above the raw entry
// points it offers one method per operation: it binds on demand, makes the
// callback record and the compiler when they are missing, passes texts as
// zero-terminated bytes and copies results out of buffers it zeroes before
// every call, and raises on this side what the library reported in its
// failure record (kind 1 the silent abort, kind 2 an abort with the message,
// kind 3 an Exception with the message).
//
// Handles belong to the thread that made them. A loader remembers that
// thread; a call from another thread (a registered loader reused by the next
// compile) first releases nothing of the old thread's and makes its own
// handles on demand. A worker that is done with a loader calls
// `LiberarHandles` on its own thread, so the library frees what it made.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <string_view>
#include <thread>

#include "engine/componente.h"
#include "engine/excecoes.h"
#include "library/tavodll.h"

namespace tavo {

// A recogniser library that cannot be loaded or lacks an entry point.
class ELoaderErro : public Exception {
 public:
  using Exception::Exception;
  ~ELoaderErro() override;
};

// The 35 entry points, in field order. Fields 26 and 27 have no export name
// and are filled only by the in-process binding.
#define TAVO_CAMPOS_LOADER(EXPORTADO, INTERNO)                                                                 \
  EXPORTADO(NewCompiler) EXPORTADO(CreateCompiler) EXPORTADO(RunCompiler) EXPORTADO(ReleaseCompiler)          \
  EXPORTADO(GetNameCompiler) EXPORTADO(SetNameCompiler) EXPORTADO(SaveObjCode) EXPORTADO(GetSemanticLibrary)  \
  EXPORTADO(SetSemanticLibrary) EXPORTADO(FixupReferences) EXPORTADO(LoadObjCode) EXPORTADO(SaveExeCode)      \
  EXPORTADO(LoadExeCode) EXPORTADO(RunExeCode) EXPORTADO(ReleaseExeCode) EXPORTADO(GetNameExeCode)            \
  EXPORTADO(GetExtensionObjCode) EXPORTADO(GetExtensionExeCode) EXPORTADO(GenerateSourceCode)                 \
  EXPORTADO(CreateCallBackProcs) EXPORTADO(ReleaseCallBackProcs) EXPORTADO(SetCallBackProcs)                  \
  EXPORTADO(SetCodeGeneration) EXPORTADO(SetErrorProc) EXPORTADO(SetWarningProc) INTERNO(SetLineProc)         \
  INTERNO(SetStepProc) EXPORTADO(GetLineNumber) EXPORTADO(GetColummNumber) EXPORTADO(GetPositionNumber)       \
  EXPORTADO(GetInputBuffer) EXPORTADO(GetStackedState) EXPORTADO(GetCurrentState) EXPORTADO(GetCurrentMachine) \
  EXPORTADO(GetStackDirection)

class aLoader : public TComponent {
 public:
  // The entry points; null until bound.
  struct Campos {
#define TAVO_CAMPO_LOADER(nome) decltype(&::nome) F##nome = nullptr;
    TAVO_CAMPOS_LOADER(TAVO_CAMPO_LOADER, TAVO_CAMPO_LOADER)
#undef TAVO_CAMPO_LOADER
    // Optional: null when the library does not export it.
    decltype(&::GenerateSourceCodeTo) FGenerateSourceCodeTo = nullptr;
  };

  // Empty `Arquivo`, `PreCarga` set, unbound, no handles. Nothing is loaded.
  explicit aLoader(TComponent* owner);
  // A loader bound to a library releases the handles this thread made
  // (callback record, compiler, executable code, in that order), then
  // unloads the library. An in-process loader releases nothing.
  ~aLoader() override;

  // Streaming: `PreCarga` (always written), then `Arquivo` (when not empty).
  std::string ClassName() const override;
  void WriteProperties(TWriter& writer) const override;
  bool ReadProperty(TReader& reader, std::string_view nome) override;
  // After a whole stream was read: binds when `PreCarga` is set and the
  // loader is not bound yet.
  void Loaded() override;

  const std::string& Arquivo() const { return arquivo_; }
  // Stores the name; with `PreCarga` set, binds at once (a bound loader
  // keeps its binding; a failed one raises the silent abort).
  void SetArquivo(const std::string& arquivo);
  bool PreCarga() const { return preCarga_; }
  void SetPreCarga(bool preCarga) { preCarga_ = preCarga; }

  bool BibliotecaCarregada() const { return estado_ != Estado::Livre; }
  bool EmProcesso() const { return estado_ == Estado::EmProcesso; }
  bool Falhou() const { return falhou_; }
  // The loaded library (null when unbound or bound in process).
  void* Biblioteca() const { return biblioteca_; }
  const Campos& Pontos() const { return campos_; }
  HCallBackProcs FCallBackProcs() const { return callBackProcs_; }
  HCompiler FCompilador() const { return compilador_; }
  HExeCode FCodigoExecutavel() const { return codigoExecutavel_; }

  // Binds once: in process when `Arquivo` is empty, otherwise the library.
  // Raises ELoaderErro "Arquivo %s não encontrado." or "Não conseguiu obter
  // o endereço da rotina %s na biblioteca %s" the first time, after which
  // the loader is failed for good (every field null) and every later binding
  // raises the silent abort.
  void CarregarBiblioteca();
  // Fills the 35 fields and the optional one with the in-process operations.
  void VincularInterno();

  // Releases, through the library and on the calling thread, the handles
  // that this thread made; handles of another thread are only forgotten.
  void LiberarHandles();

  // One method per operation.
  void CreateCallBackProcs();
  void CreateCompiler();
  void NewCompiler();
  std::string GetNameCompiler();
  void SetNameCompiler(const std::string& nome);
  // Never binds: nothing happens on an unbound loader.
  void RunCompiler(const std::string& fileName, std::istream& source);
  // The written object-code file's name; empty when unbound or no compiler.
  std::string SaveObjCode(const std::string& dir, const std::string& sourceFile);
  void SetSemanticLibrary(const std::string& nome);
  void FixupReferences();
  void LoadObjCode(const std::string& fileName, bool inicial);
  // The written executable-code file's name; empty without a compiler.
  std::string SaveExeCode(const std::string& dir);
  // Writes the compiler's source units into `pasta` (the current directory
  // when empty); nothing when unbound or without a compiler.
  void GenerateSourceCode(const std::string& pasta);
  void LoadExeCode(const std::string& fileName, bool debug);
  // Only when bound with a callback record and an executable code.
  void RunExeCode(const std::string& fileName, std::istream& input);
  std::string GetNameExeCode();
  // The object-code extension with its dot.
  std::string GetExtensionObjCode();
  void SetCodeGeneration(bool value);
  void SetErrorProc(::TErrorProc handler);
  void SetWarningProc(::TWarningProc handler);
  // Installed only when the binding has the entry point (in process).
  void SetLineProc(::TLineProc handler);
  void SetStepProc(::TStepProc handler);

  // Queries for a step handler of a run on a bound loader: they neither bind
  // nor look at the handles.
  int32_t GetLineNumber();
  int32_t GetColummNumber();
  int32_t GetPositionNumber();
  int32_t GetInputBuffer(void* buf, int32_t len);
  std::string GetStackedState();
  std::string GetCurrentState();
  std::string GetCurrentMachine();
  uint8_t GetStackDirection();

  // Text buffers of the operations: names and paths, state and machine names.
  static constexpr int32_t TamanhoNome = 1024;
  static constexpr int32_t TamanhoEstado = 64;

 private:
  enum class Estado { Livre, EmProcesso, Biblioteca };

  void Vincular();
  void Registro();  // the callback record of this thread, made when missing
  // Forgets handles that another thread made.
  void AdotarHandles();
  void CriarCompilador(decltype(&::NewCompiler) Campos::*criar, const char* operacao);
  [[noreturn]] void SemHandle(const char* operacao) const;

  std::string arquivo_;
  bool preCarga_ = true;
  bool falhou_ = false;
  Estado estado_ = Estado::Livre;
  void* biblioteca_ = nullptr;
  Campos campos_;
  HCallBackProcs callBackProcs_ = nullptr;
  HCompiler compilador_ = nullptr;
  HExeCode codigoExecutavel_ = nullptr;
  std::thread::id donoHandles_;
};

// Registers aLoader for stream reading.
void RegistrarLoader();

}  // namespace tavo
