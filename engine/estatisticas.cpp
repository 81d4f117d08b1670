// The run statistics file, Estatisticas.txt in the current folder: the total
// time of the run, then for every sub-machine (by name) its three timers and
// the time of each of its adaptive functions. Durations are kept in days and
// printed as a time of day (hh:mm:ss), and the timers also as milliseconds.
// An existing file is kept as Estatisticas.BAK.
//
// Runs in several threads of one process share the file: its writes are
// serialised, so that it always holds one whole run's statistics and the
// copy the run before. A file that cannot be written is a warning to the
// host, never a failure of the run it describes.
#include <cmath>
#include <cstdio>
#include <mutex>

#include "engine/arquivo_texto.h"
#include "engine/callback.h"
#include "engine/compilador.h"
#include "engine/erros.h"
#include "engine/funcao.h"
#include "engine/relogio.h"

namespace tavo {

namespace {

constexpr double MilissegundosPorDia = 86400000.0;

// The milliseconds of a duration within one day.
int64_t MilissegundosNoDia(double dias) {
  double ms = std::fmod(std::round(dias * MilissegundosPorDia), MilissegundosPorDia);
  if (ms < 0) ms += MilissegundosPorDia;
  return static_cast<int64_t>(ms);
}

// The duration formatted as a time of day.
std::string Hora(double dias) {
  int64_t segundos = MilissegundosNoDia(dias) / 1000;
  char texto[16];
  std::snprintf(texto, sizeof texto, "%02d:%02d:%02d", static_cast<int>(segundos / 3600),
                static_cast<int>(segundos / 60 % 60), static_cast<int>(segundos % 60));
  return texto;
}

std::string Duracao(double dias) { return Hora(dias) + " - " + std::to_string(MilissegundosNoDia(dias)) + "msec"; }

void EscreverMaquina(aArquivoTexto& arquivo, const aSubMaquina& m) {
  arquivo.EscreverLinha("Sub Maquina " + m.Nome());
  arquivo.EscreverLinha("  Tempo Total                        =" + Duracao(m.TempoTotal));
  arquivo.EscreverLinha("  Tempo Total nas Acoes Adaptativas  =" + Duracao(m.TempoAcoesAdaptativas));
  arquivo.EscreverLinha("  Tempo Total nas Rotinas Semanticas =" + Duracao(m.TempoRotinasSemanticas));
  arquivo.PularLinhas(1);
  arquivo.EscreverLinha("  Funcoes Adaptativas:");
  for (auto* funcao : m.Funcoes().Ordenadas()) arquivo.EscreverLinha("    " + funcao->Name() + " =" + Duracao(funcao->Tempo));
  arquivo.PularLinhas(1);
}

void AvisarFalha(aCallBackProcs* cb, const std::string& motivo) {
  if (cb != nullptr && cb->AdicionarAviso)
    cb->AdicionarAviso(0, 0, 0, erEstatisticas(motivo));
}

}  // namespace

void aCompilador::GravarEstatisticas() {
  static std::mutex gravando;
  std::lock_guard<std::mutex> vez(gravando);
  try {
    auto arquivo = aArquivoTexto::CreateSemAbrir("Estatisticas");
    arquivo.Extensao = ".txt";
    arquivo.DefinirNomeArquivo("Estatisticas");
    arquivo.Abrir();
    arquivo.EscreverLinha("Estatisticas de Execucao do Compilador " + Nome());
    arquivo.PularLinhas(1);
    arquivo.EscreverLinha("  Tempo Total de Execucao =" + Hora(AgoraEmDias() - InicioExecucao));
    arquivo.PularLinhas(1);
    for (auto* maquina : Maquinas().Ordenadas()) EscreverMaquina(arquivo, *maquina);
    arquivo.Fechar();
  } catch (const EInOutError& e) {
    AvisarFalha(CallBackProcs.get(), e.Message());
  }
}

}  // namespace tavo
