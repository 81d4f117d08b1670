// Every machine is created and added before any is configured, and every
// machine creates its states before any state defines its transitions: the
// configuration looks entry machines, next states and called machines up by
// name.
#include "compiler/library/duror200.h"

#include "compiler/generated/maquina_gerada.h"

namespace tavo {

namespace {

// The order in which the machines are configured.
constexpr std::string_view OrdemConfiguracao[] = {"Func200", "Gram200", "Prod200", "Scan200"};

}  // namespace

aDuror200::aDuror200(TComponent* AOwner, aCallBackProcs* ACallBack, const std::string& nm)
    : aCompilador(AOwner, ACallBack, nm) {
  aCallBackProcs* cb = CallBackProcs.get();
  auto* inicial = new aMaquinaGerada(this, cb, Gram200);
  AdicionarMaquina(inicial);
  DefinirMaquinaInicial(inicial);
  for (const DescricaoMaquina* descricao : {&Func200, &Prod200, &Scan200})
    AdicionarMaquina(new aMaquinaGerada(this, cb, *descricao));

  aSubMaquina* maquina = nullptr;
  for (std::string_view nome : OrdemConfiguracao) {
    if (LocalizarMaquinaString(nome, maquina))
      maquina->CriarConfiguracaoInicial();
    else
      ReportarErroInicializacao(cb, nome);
  }
  for (std::string_view nome : OrdemConfiguracao) {
    if (LocalizarMaquinaString(nome, maquina))
      maquina->DefinirConfiguracaoInicial();
    else
      ReportarErroInicializacao(cb, nome);
  }
}

std::string aDuror200::ClassName() const { return "aDuror200"; }

}  // namespace tavo
