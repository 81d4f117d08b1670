// The recogniser-library operations in process, over the engine and the
// specification language compiler aDuror200. Every operation that takes a
// handle acts only when the handle is the calling thread's current object of
// its kind (ObjetosDaThread), and describes what the engine raises in its
// TavoFailure instead of letting it cross. During a compile or a run, the
// operations that would free or replace what it uses are refused.
#include "library/tavodll.h"

#include "compiler/library/duror200.h"
#include "compiler/library/fronteira_c.h"
#include "compiler/library/nomes_arquivos.h"
#include "compiler/library/objetos_da_thread.h"
#include "engine/codigo_objeto.h"
#include "engine/contexto.h"
#include "engine/estado.h"
#include "engine/gerador_programa.h"

using tavo::aCadeiaEntrada;
using tavo::aCadeiaEntradaDebug;
using tavo::aCallBackProcs;
using tavo::aCompilador;
using tavo::aDuror200;
using tavo::aEstado;
using tavo::aGeradorPrograma;
using tavo::aSubMaquina;
using tavo::Contexto;
using tavo::CopiarTexto;
using tavo::FluxoEntrada;
using tavo::Manipulador;
using tavo::NomeCodigoExecutavel;
using tavo::NomeCodigoObjeto;
using tavo::ObjetosDaThread;
using tavo::Proteger;
using tavo::Texto;

namespace {

// Shorthand for the calling thread's set of current objects; the helpers below resolve every
// handle against it before running their body.
ObjetosDaThread& Objetos() { return ObjetosDaThread::Atuais(); }

// Runs `corpo` only when `callBack` resolves to the thread's current record; an unknown handle
// does nothing, and whatever `corpo` raises is caught by Proteger into `failure`.
template <class F>
void ComRegistro(HCallBackProcs callBack, TavoFailure* failure, F&& corpo) {
  Proteger(failure, [&] {
    if (aCallBackProcs* r = Objetos().Registro(callBack)) corpo(*r);
  });
}

// Same pattern for compiler handles: `corpo` sees the current compiler only when `compiler`
// resolves to it.
template <class F>
void ComCompilador(HCompiler compiler, TavoFailure* failure, F&& corpo) {
  Proteger(failure, [&] {
    if (aCompilador* c = Objetos().Compilador(compiler)) corpo(*c);
  });
}

// The units of the compiler, the first one named after it, written into
// `pasta`; an empty folder is the current directory.
void GerarFonte(HCompiler compiler, const std::string& pasta, TavoFailure* failure) {
  // The generator takes the context's current callback record, not a handle argument, together
  // with the compiler's name and the folder.
  ComCompilador(compiler, failure, [&](aCompilador& c) {
    aGeradorPrograma gerador(c.Nome(), Contexto().CallBackProcsAtual, pasta);
    c.GerarPrograma(gerador);
    // Fechar is reached only when GerarPrograma returns; an exception skips it and goes straight
    // to Proteger.
    gerador.Fechar();
  });
}

// Executable handles resolve to an aCompilador holding the loaded code, so RunExeCode can share
// Executar with RunCompiler.
template <class F>
void ComExecutavel(HExeCode exeCode, TavoFailure* failure, F&& corpo) {
  Proteger(failure, [&] {
    if (aCompilador* c = Objetos().Executavel(exeCode)) corpo(*c);
  });
}

// Runs `c` over `fluxo` when `callBack` is the current record as well.
void Executar(aCompilador& c, HCallBackProcs callBack, const char* fileName, const TavoStream* fluxo) {
  ObjetosDaThread& objetos = Objetos();
  // A run started from inside another run's callbacks is refused here, before any state is
  // touched.
  objetos.RecusarDuranteExecucao();
  // A callBack that is not the current record ends the call silently, without reporting a failure.
  if (objetos.Registro(callBack) == nullptr) return;
  // Marks the run as in progress for the scope of this call, so the operations that free or
  // replace objects are refused until ExecutarCompilador returns or raises.
  ObjetosDaThread::Execucao emAndamento(objetos);
  FluxoEntrada entrada(fluxo);
  c.ExecutarCompilador(Texto(fileName), entrada);
}

// Never raises: for the operations without a failure argument.
template <class T, class F>
T Consultar(T seFalhar, F&& corpo) {
  // A null failure argument means nothing is reported; on any failure the caller just gets
  // `seFalhar`.
  return Proteger(nullptr, seFalhar, corpo);
}

}  // namespace

extern "C" {

HCompiler NewCompiler(HCallBackProcs callBack, TavoFailure* failure) {
  return Proteger(failure, HCompiler{}, [&] {
    ObjetosDaThread& objetos = Objetos();
    objetos.RecusarDuranteExecucao();
    // The old compiler is dropped before the record is checked, so an unknown callBack still
    // leaves the thread without a compiler.
    objetos.TrocarCompilador(nullptr);
    // A plain compiler with an empty name, bound to the resolved record.
    if (aCallBackProcs* r = objetos.Registro(callBack)) objetos.TrocarCompilador(new aCompilador(nullptr, r, ""));
    // The handle is read back from the context, so it reflects whatever TrocarCompilador
    // installed, including nothing.
    return reinterpret_cast<HCompiler>(static_cast<aCompilador*>(Contexto().CompiladorAtual));
  });
}

HCompiler CreateCompiler(HCallBackProcs callBack, TavoFailure* failure) {
  return Proteger(failure, HCompiler{}, [&] {
    ObjetosDaThread& objetos = Objetos();
    objetos.RecusarDuranteExecucao();
    objetos.TrocarCompilador(nullptr);
    if (aCallBackProcs* r = objetos.Registro(callBack)) {
      // The input string is replaced with a non-debug one before the specification compiler is
      // built.
      objetos.TrocarEntrada(new aCadeiaEntrada(nullptr));
      aCompilador* c = nullptr;
      try {
        c = new aDuror200(nullptr, r, "Duror200");
      } catch (...) {
        // Dropping the thread's reference keeps any later call from reaching the record after
        // construction has failed.
        objetos.EsquecerRegistro(r);  // the failed construction freed it
        throw;
      }
      // The compiler is installed only after its construction succeeded.
      objetos.TrocarCompilador(c);
    }
    return reinterpret_cast<HCompiler>(static_cast<aCompilador*>(Contexto().CompiladorAtual));
  });
}

void RunCompiler(HCompiler compiler, HCallBackProcs callBack, const char* fileName, const TavoStream* source,
                 TavoFailure* failure) {
  // Both handles must be current: the compiler is checked here and the record inside Executar.
  ComCompilador(compiler, failure, [&](aCompilador& c) { Executar(c, callBack, fileName, source); });
}

void ReleaseCompiler(HCompiler compiler, TavoFailure* failure) {
  // The argument is ignored because the handle has already been matched to the current compiler,
  // which is what gets replaced.
  ComCompilador(compiler, failure, [](aCompilador&) {
    Objetos().RecusarDuranteExecucao();
    Objetos().TrocarCompilador(nullptr);
  });
}

void GetNameCompiler(HCompiler compiler, char* buffer, int32_t maxLen, TavoFailure* failure) {
  ComCompilador(compiler, failure, [&](aCompilador& c) { CopiarTexto(c.Nome(), buffer, maxLen); });
}

void SetNameCompiler(HCompiler compiler, const char* name, TavoFailure* failure) {
  ComCompilador(compiler, failure, [&](aCompilador& c) { c.DefinirNome(Texto(name)); });
}

void SaveObjCode(HCompiler compiler, const char* dir, const char* sourceFile, char* buffer, int32_t maxLen,
                 TavoFailure* failure) {
  ComCompilador(compiler, failure, [&](aCompilador& c) {
    // The object file name combines the folder, the source file and the compiler's object
    // extension; the same name is saved and then copied back, so the host learns the path written.
    std::string nome = NomeCodigoObjeto(Texto(dir), Texto(sourceFile), c.ExtensaoCodigoObjeto());
    c.SalvarCodigoObjeto(nome);
    CopiarTexto(nome, buffer, maxLen);
  });
}

void GetSemanticLibrary(HCompiler compiler, char* buffer, int32_t maxLen, TavoFailure* failure) {
  ComCompilador(compiler, failure, [&](aCompilador& c) { CopiarTexto(c.BibliotecaSemantica, buffer, maxLen); });
}

void SetSemanticLibrary(HCompiler compiler, const char* name, TavoFailure* failure) {
  ComCompilador(compiler, failure, [&](aCompilador& c) { c.BibliotecaSemantica = Texto(name); });
}

void FixupReferences(HCompiler compiler, TavoFailure* failure) {
  ComCompilador(compiler, failure, [](aCompilador& c) {
    // Linking changes the code a run would use, so it is refused while one is in progress.
    Objetos().RecusarDuranteExecucao();
    c.Ligar();
  });
}

void LoadObjCode(HCompiler compiler, const char* fileName, int32_t initial, TavoFailure* failure) {
  ComCompilador(compiler, failure, [&](aCompilador& c) {
    Objetos().RecusarDuranteExecucao();
    // Any nonzero `initial` counts as true.
    c.CarregarCodigoObjeto(Texto(fileName), initial != 0);
  });
}

void SaveExeCode(HCompiler compiler, const char* dir, char* buffer, int32_t maxLen, TavoFailure* failure) {
  ComCompilador(compiler, failure, [&](aCompilador& c) {
    // Unlike SaveObjCode, the executable file is named after the compiler itself, not after a
    // source file.
    std::string nome = NomeCodigoExecutavel(Texto(dir), c.Nome(), c.ExtensaoCodigoExecutavel());
    tavo::SalvarCodigoExecutavel(c, nome);
    CopiarTexto(nome, buffer, maxLen);
  });
}

// The code is read into a compiler of its own first, so that a file that
// cannot be opened or read changes nothing in the thread; a code that fails
// to link is discarded as well, since its handle never reaches the host.
HExeCode LoadExeCode(const char* fileName, int32_t debug, TavoFailure* failure) {
  return Proteger(failure, HExeCode{}, [&] {
    ObjetosDaThread& objetos = Objetos();
    objetos.RecusarDuranteExecucao();
    // The temporary compiler is bound to the thread's current record, not to a handle argument.
    auto* c = new aCompilador(nullptr, objetos.RegistroAtual(), "");
    try {
      tavo::CarregarCodigoExecutavel(*c, Texto(fileName));
    } catch (...) {
      // Not yet installed, so it is freed directly here.
      objetos.LiberarCompilador(c);
      throw;
    }
    // The input string is replaced only after the file was read; a nonzero `debug` selects the
    // debug variant.
    objetos.TrocarEntrada(debug != 0 ? new aCadeiaEntradaDebug(nullptr) : new aCadeiaEntrada(nullptr));
    // Installed before linking so that, on a link failure, replacing the executable with nothing
    // disposes of it.
    objetos.TrocarExecutavel(c);
    try {
      c->Ligar();
    } catch (...) {
      objetos.TrocarExecutavel(nullptr);
      throw;
    }
    // The handle is the compiler pointer itself.
    return reinterpret_cast<HExeCode>(c);
  });
}

void RunExeCode(HExeCode exeCode, HCallBackProcs callBack, const char* fileName, const TavoStream* input,
                TavoFailure* failure) {
  ComExecutavel(exeCode, failure, [&](aCompilador& c) { Executar(c, callBack, fileName, input); });
}

void ReleaseExeCode(HExeCode exeCode, TavoFailure* failure) {
  ComExecutavel(exeCode, failure, [](aCompilador&) {
    Objetos().RecusarDuranteExecucao();
    Objetos().TrocarExecutavel(nullptr);
  });
}

void GetNameExeCode(HExeCode exeCode, char* buffer, int32_t maxLen, TavoFailure* failure) {
  ComExecutavel(exeCode, failure, [&](aCompilador& c) { CopiarTexto(c.Nome(), buffer, maxLen); });
}

void GetExtensionObjCode(char* buffer, int32_t maxLen) {
  Consultar(0, [&] {
    // A throwaway compiler with no owner is built only to read the extension; a failure is
    // swallowed and the buffer receives nothing from this call.
    CopiarTexto(aCompilador(nullptr).ExtensaoCodigoObjeto(), buffer, maxLen);
    return 0;
  });
}

void GetExtensionExeCode(char* buffer, int32_t maxLen) {
  Consultar(0, [&] {
    CopiarTexto(aCompilador(nullptr).ExtensaoCodigoExecutavel(), buffer, maxLen);
    return 0;
  });
}

// An empty folder string selects the current directory.
void GenerateSourceCode(HCompiler compiler, TavoFailure* failure) { GerarFonte(compiler, {}, failure); }

void GenerateSourceCodeTo(HCompiler compiler, const char* dir, TavoFailure* failure) {
  GerarFonte(compiler, Texto(dir), failure);
}

HCallBackProcs CreateCallBackProcs(TavoFailure* failure) {
  // The handle is the pointer of the record that NovoRegistro creates.
  return Proteger(failure, HCallBackProcs{},
                  [] { return reinterpret_cast<HCallBackProcs>(Objetos().NovoRegistro()); });
}

void ReleaseCallBackProcs(HCallBackProcs callBack, TavoFailure* failure) {
  // The record is freed only when the handle is the current one.
  ComRegistro(callBack, failure, [](aCallBackProcs& r) { Objetos().LiberarRegistro(&r); });
}

void SetCallBackProcs(HCallBackProcs callBack, int32_t codeGeneration, TErrorProc errorProc,
                      TWarningProc warningProc, TavoFailure* failure) {
  ComRegistro(callBack, failure, [&](aCallBackProcs& r) {
    // Nonzero means generate code; the line and step handlers are left as they were.
    r.GerarCodigo = codeGeneration != 0;
    // Each host function pointer is wrapped in a Manipulador before being stored.
    r.AdicionarErro = Manipulador(errorProc);
    r.AdicionarAviso = Manipulador(warningProc);
  });
}

void SetCodeGeneration(HCallBackProcs callBack, int32_t value, TavoFailure* failure) {
  ComRegistro(callBack, failure, [&](aCallBackProcs& r) { r.GerarCodigo = value != 0; });
}

void SetErrorProc(HCallBackProcs callBack, TErrorProc handler, TavoFailure* failure) {
  ComRegistro(callBack, failure, [&](aCallBackProcs& r) { r.AdicionarErro = Manipulador(handler); });
}

void SetWarningProc(HCallBackProcs callBack, TWarningProc handler, TavoFailure* failure) {
  ComRegistro(callBack, failure, [&](aCallBackProcs& r) { r.AdicionarAviso = Manipulador(handler); });
}

void SetLineProc(HCallBackProcs callBack, TLineProc handler, TavoFailure* failure) {
  ComRegistro(callBack, failure, [&](aCallBackProcs& r) { r.NovaLinha = Manipulador(handler); });
}

void SetStepProc(HCallBackProcs callBack, TStepProc handler, TavoFailure* failure) {
  ComRegistro(callBack, failure, [&](aCallBackProcs& r) { r.PassoDepuracao = Manipulador(handler); });
}

// These queries skip Proteger and read the context directly; with no current input string they
// return 0.
int32_t GetLineNumber(void) {
  aCadeiaEntrada* e = Contexto().CadeiaEntradaAtual;
  return e != nullptr ? e->Linha : 0;
}

int32_t GetColummNumber(void) {
  aCadeiaEntrada* e = Contexto().CadeiaEntradaAtual;
  return e != nullptr ? e->Coluna : 0;
}

int32_t GetPositionNumber(void) {
  aCadeiaEntrada* e = Contexto().CadeiaEntradaAtual;
  return e != nullptr ? e->PosicaoEntrada() : 0;
}

// A null buffer or a nonpositive length copies nothing and returns 0.
int32_t GetInputBuffer(void* buffer, int32_t len) {
  aCadeiaEntrada* e = Contexto().CadeiaEntradaAtual;
  return (e != nullptr && buffer != nullptr && len > 0) ? e->CopiarBufferEntrada(buffer, len) : 0;
}

void GetStackedState(char* buffer, int32_t maxLen) {
  aEstado* e = Contexto().EstadoEmpilhado;
  // When there is no stacked state the buffer gets an empty text.
  CopiarTexto(e != nullptr ? std::string_view(e->Nome()) : std::string_view(), buffer, maxLen);
}

void GetCurrentState(char* buffer, int32_t maxLen) {
  aSubMaquina* m = Contexto().MaquinaAtual;
  bool tem = m != nullptr && m->EstadoCorrente != nullptr;
  // The fixed text stands in when there is no machine or the machine has no current state.
  CopiarTexto(tem ? std::string_view(m->EstadoCorrente->Nome()) : std::string_view("Nao disponivel"), buffer, maxLen);
}

void GetCurrentMachine(char* buffer, int32_t maxLen) {
  aSubMaquina* m = Contexto().MaquinaAtual;
  // The fixed text stands in when there is no current machine.
  CopiarTexto(m != nullptr ? std::string_view(m->Nome()) : std::string_view("Topo da Pilha"), buffer, maxLen);
}

uint8_t GetStackDirection(void) { return Contexto().DirecaoPilha; }

}  // extern "C"
