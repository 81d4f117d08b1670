// The end-of-module check: the components of the machine in the order they
// were added; a state never defined (E011), the argument count of the pre and
// post actions on the states' atoms 0 to 59 (E017, at the action's own
// position), a function used but never defined (E015). The first fault stops
// the check.
#include "compiler/semantics/comum.h"
#include "compiler/semantics/rotinas_semanticas.h"
#include "engine/debug_info.h"
#include "engine/estado.h"
#include "engine/funcao.h"
#include "engine/submaquina.h"

namespace tavo {

namespace {

constexpr int32_t AtomosVerificados = 60;

void VerificarNumeroArgumentos(const aAcaoAdaptativa* acao) {
  if (acao == nullptr || acao->Funcao == nullptr) return;
  int32_t parametros = acao->Funcao->NumeroParametros;
  if (acao->NumeroArgumentos() == parametros) return;
  std::string mensagem = FormatarMensagem(Mensagem::E017, parametros);
  if (!acao->DebugInfo) throw EAbort(mensagem);
  throw EAbortDebugInfo(mensagem, *acao->DebugInfo);
}

void VerificarEstado(const aEstado& e) {
  if (!e.Definido) Falhar(Mensagem::E011, e.Nome());
  for (int32_t atomo = 0; atomo < AtomosVerificados; ++atomo) {
    const aTransicao* t = e.ObterTransicaoAtomo(atomo);
    if (t == nullptr) continue;
    VerificarNumeroArgumentos(t->AcaoPre());
    VerificarNumeroArgumentos(t->AcaoPos());
  }
}

}  // namespace

void VerificarErrosSemanticos(aSubMaquina*& M, aCadeiaEntrada*, const std::string&) {
  const aSubMaquina& m = MaquinaEmConstrucao(M);
  for (int i = 0; i < m.ComponentCount(); ++i) {
    const TComponent* c = m.Component(i);
    if (const auto* e = dynamic_cast<const aEstado*>(c)) {
      VerificarEstado(*e);
    } else if (const auto* f = dynamic_cast<const aFuncao*>(c)) {
      if (!f->Definida) Falhar(Mensagem::E015, f->Nome());
    }
  }
}

}  // namespace tavo
