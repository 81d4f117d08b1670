/*
 * Gives each record default error and warning handlers that keep the last message, and sends an
 * error to the given record, else the thread's current one, before aborting.
 */
#include "engine/callback.h"

#include "engine/contexto.h"

namespace tavo {

aCallBackProcs::aCallBackProcs() {
  AdicionarErro = [this](int32_t l, int32_t ci, int32_t cf, const std::string& m) { ErroPadrao(l, ci, cf, m); };
  AdicionarAviso = [this](int32_t l, int32_t ci, int32_t cf, const std::string& m) { AvisoPadrao(l, ci, cf, m); };
}

aCallBackProcs::~aCallBackProcs() { EsquecerObjeto(this); }

void aCallBackProcs::ErroPadrao(int32_t, int32_t, int32_t, const std::string& Msg) { UltimoErro = Msg; }
void aCallBackProcs::AvisoPadrao(int32_t, int32_t, int32_t, const std::string& Msg) { UltimoAviso = Msg; }

void ReportarErro(aCallBackProcs* cb, int32_t linha, int32_t colunaInicio, int32_t colunaFim,
                  const std::string& msg) {
  if (cb == nullptr) cb = Contexto().CallBackProcsAtual;
  // A record whose error handler is empty counts as none; the message then travels in the EAbort
  // instead of being lost.
  if (cb == nullptr || !cb->AdicionarErro) throw EAbort(msg);
  cb->AdicionarErro(linha, colunaInicio, colunaFim, msg);
  Abortar();
}

}  // namespace tavo
