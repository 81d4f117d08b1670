// The callback record through which the engine reports to its host: four
// handler members (error, warning, new line, debugger step), the
// code-generation flag, and the last error and warning that the default
// handlers keep. A handler that holds no target is "not installed".
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/contexto.h"
#include "engine/excecoes.h"

namespace tavo {

using TErrorProc = std::function<void(int32_t Linha, int32_t ColunaInicio, int32_t ColunaFim,
                                      const std::string& Msg)>;
using TWarningProc = TErrorProc;
using TLineProc = std::function<void()>;
using TStepProc = std::function<uint8_t()>;

class TAVO_API aCallBackProcs {
 public:
  aCallBackProcs();
  virtual ~aCallBackProcs();
  aCallBackProcs(const aCallBackProcs&) = delete;
  aCallBackProcs& operator=(const aCallBackProcs&) = delete;

  virtual void ErroPadrao(int32_t Linha, int32_t ColunaInicio, int32_t ColunaFim, const std::string& Msg);
  virtual void AvisoPadrao(int32_t Linha, int32_t ColunaInicio, int32_t ColunaFim, const std::string& Msg);

  std::string UltimoErro;
  std::string UltimoAviso;
  bool GerarCodigo = true;
  TErrorProc AdicionarErro;
  TWarningProc AdicionarAviso;
  TLineProc NovaLinha;
  TStepProc PassoDepuracao;
};

// The thread's record has a step handler: a run is paced by the debugger.
inline bool ComPassoDepuracao(const ContextoThread& ctx) {
  aCallBackProcs* cb = ctx.CallBackProcsAtual;
  return cb != nullptr && static_cast<bool>(cb->PassoDepuracao);
}

// Reports `msg` once through `cb` at the position and raises the silent
// abort. Without a record the message travels in the abort itself.
[[noreturn]] TAVO_API void ReportarErro(aCallBackProcs* cb, int32_t linha, int32_t colunaInicio,
                                        int32_t colunaFim, const std::string& msg);

}  // namespace tavo
