// The failure record of the C boundary: what an operation raised is told in
// the record, in the words the host shows; the standard library's English
// texts for running out of memory and for file-system failures never cross.
#include "compiler/library/fronteira_c.h"

#include <filesystem>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "engine/excecoes.h"

namespace tavo {
namespace {

TEST(FronteiraC, WhatAnOperationRaisesIsToldInTheRecordInTheHostsWords) {
  const struct {
    const char* caso;
    std::function<void()> corpo;
    int32_t tipo;
    std::string mensagem;
  } casos[] = {
      {"nothing", [] {}, TavoNothingRaised, ""},
      {"silent abort", [] { Abortar(); }, TavoSilentAbort, ""},
      {"abort with a message", [] { throw EAbort("Parou."); }, TavoAbortWithMessage, "Parou."},
      {"the system's own", [] { throw EInOutError("Falhou."); }, TavoOtherFailure, "Falhou."},
      {"another standard failure", [] { throw std::runtime_error("falha interna"); }, TavoOtherFailure,
       "falha interna"},
      {"out of memory", [] { throw std::bad_alloc(); }, TavoOtherFailure,
       "Operação cancelada: memória insuficiente."},
      {"past what a container holds", [] { std::string().reserve(std::string().max_size() + 1); },
       TavoOtherFailure, "Operação cancelada: memória insuficiente."},
      {"file system", [] { (void)std::filesystem::file_size("/nao/existe/p.tzp"); }, TavoOtherFailure,
       "Operação com o arquivo ou pasta \"/nao/existe/p.tzp\" falhou: arquivo ou pasta inexistente."},
      {"anything else", [] { throw 42; }, TavoOtherFailure, "Exceção desconhecida"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    TavoFailure falha{};
    falha.kind = -1;
    Proteger(&falha, caso.corpo);
    EXPECT_EQ(falha.kind, caso.tipo);
    EXPECT_EQ(std::string(falha.message), caso.mensagem);
  }
}

}  // namespace
}  // namespace tavo
