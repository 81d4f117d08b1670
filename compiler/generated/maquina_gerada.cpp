/*
 * Builds a generated machine's states and transitions from the rows of its description, in two
 * passes. CriarConfiguracaoInicial binds the entry machine and creates one state per state name.
 * DefinirConfiguracaoInicial runs later, once every machine of the compiler has its states. At
 * that point each state resolves the next states, the called machines and the routines of its rows
 * by name. Both passes group the rows anew, and the groups have the same keys each time.
 */
#include "compiler/generated/maquina_gerada.h"

#include <map>
#include <utility>

#include "compiler/semantics/rotinas_semanticas.h"
#include "engine/cadeia_entrada.h"
#include "engine/callback.h"
#include "engine/compilador.h"
#include "engine/contexto.h"
#include "engine/erros.h"

namespace tavo {

namespace {

// Keys are ordered by CompararNomes rather than by the byte order of string_view, so the states
// are created in that name order.
struct OrdemDosNomes {
  bool operator()(std::string_view a, std::string_view b) const { return CompararNomes(a, b) < 0; }
};
using LinhasPorEstado = std::map<std::string_view, std::vector<const LinhaTransicao*>, OrdemDosNomes>;

// Every state that the rows name, in name order, with its rows in row order.
LinhasPorEstado AgruparPorEstado(std::span<const LinhaTransicao> linhas) {
  LinhasPorEstado estados;
  for (const LinhaTransicao& linha : linhas) {
    // The keys view the rows' own text, which lives as long as the description does.
    estados[linha.Origem].push_back(&linha);
    // A state that is only ever a destination still gets a key, with no rows, so it is created and
    // ObterEstadoNome can find it.
    if (!linha.Destino.empty()) estados[linha.Destino];
  }
  return estados;
}

}  // namespace

void ReportarErroInicializacao(aCallBackProcs* cb, std::string_view nome) {
  // Without a record or an AdicionarErro handler the name is dropped silently.
  if (cb != nullptr && cb->AdicionarErro) cb->AdicionarErro(0, 0, 0, std::string(erInicializacao) + std::string(nome));
}

aMaquinaGerada::aMaquinaGerada(TComponent* AOwner, aCallBackProcs* ACallBack, const DescricaoMaquina& descricao)
    : aSubMaquina(AOwner, ACallBack, std::string(descricao.Nome)), descricao_(descricao) {}

std::string aMaquinaGerada::ClassName() const {
  std::string nome = "a";  // appended in place: g++ 12 warns, wrongly, about "a" + string at -O3
  nome += descricao_.Nome;
  return nome;
}

void aMaquinaGerada::LigarMaquinaEntrada() {
  // "CadeiaEntrada" stands for the thread's current input string as it is at configuration time.
  // Any other name must be a machine already added to the owning compiler.
  if (NomeMaquinaEntrada == "CadeiaEntrada") {
    FMaquinaEntrada = Contexto().CadeiaEntradaAtual;
  } else {
    auto* compilador = dynamic_cast<aCompilador*>(Owner());
    if (compilador == nullptr || !compilador->LocalizarMaquinaString(NomeMaquinaEntrada, FMaquinaEntrada))
      throw EAbort(erMaquinaEntradaInexistente(NomeMaquinaEntrada, Nome()));
  }
  LigarExecucao();  // each run then reaches its entry without comparing names
}

void aMaquinaGerada::CriarConfiguracaoInicial() {
  GerarImagemAtomo = descricao_.GerarImagemAtomo;
  NomeMaquinaEntrada = std::string(descricao_.NomeMaquinaEntrada);
  LigarMaquinaEntrada();
  // The rows are moved out of the temporary map into the new state. When a state of that name
  // already exists, it is kept without the rows, but it may still become the initial state.
  for (auto& [nome, linhas] : AgruparPorEstado(descricao_.Transicoes)) {
    aEstado* estado = nullptr;
    if (!LocalizarEstadoString(nome, estado)) {
      estado = new aEstadoGerado(this, CallBackProcs, std::string(nome), std::move(linhas));
      AdicionarEstado(estado);
    }
    // If no row names e1, no initial state is set here.
    if (nome == EstadoInicialGerado) DefinirEstadoInicial(estado);
  }
}

void aMaquinaGerada::DefinirConfiguracaoInicial() {
  // Only the names are used here: each state already holds its own rows.
  for (const auto& [nome, linhas] : AgruparPorEstado(descricao_.Transicoes)) {
    aEstado* estado = nullptr;
    if (LocalizarEstadoString(nome, estado))
      estado->DefinirConfiguracaoInicial();
    else
      ReportarErroInicializacao(CallBackProcs, nome);
  }
}

aEstadoGerado::aEstadoGerado(aMaquinaGerada* AOwner, aCallBackProcs* ACallBack, const std::string& nm,
                             std::vector<const LinhaTransicao*> linhas)
    : aEstado(AOwner, ACallBack, nm), linhas_(std::move(linhas)) {}

std::string aEstadoGerado::ClassName() const { return "a" + Nome(); }

void aEstadoGerado::DefinirConfiguracaoInicial() {
  aEstado::DefinirConfiguracaoInicial();
  // The owner is the generated machine passed to the state's constructor.
  auto* maquina = static_cast<aSubMaquina*>(Owner());
  // When the owner is not a compiler, every row that calls a machine is reported and defined
  // without the call.
  auto* compilador = dynamic_cast<aCompilador*>(maquina->Owner());
  for (const LinhaTransicao* linha : linhas_) {
    // A next state that is not found gives nullptr, the same as a returning row.
    aEstado* proximo = linha->Destino.empty() ? nullptr : maquina->ObterEstadoNome(linha->Destino);
    aSubMaquina* chamada = nullptr;
    if (!linha->Chamada.empty()) {
      if (compilador != nullptr) chamada = compilador->ObterMaquinaNome(linha->Chamada);
      if (chamada == nullptr) ReportarErroInicializacao(CallBackProcs, linha->Chamada);
    }
    aRotinaSemantica rotina = nullptr;
    if (!linha->Rotina.empty()) {
      rotina = ObterRotinaSemantica(linha->Rotina);
      if (rotina == nullptr) ReportarErroInicializacao(CallBackProcs, linha->Rotina);
    }
    // The range includes both ends: a row for {'0','9'} defines ten transitions, atoms 48 to 57.
    for (int32_t atomo = linha->Atomos.Primeiro; atomo <= linha->Atomos.Ultimo; ++atomo) {
      // So for overlapping atoms the earlier row wins: row order matters.
      if (ObterTransicaoAtomo(atomo) != nullptr) continue;  // the first definition stays
      DefinirTransicao(atomo, proximo, linha->Empilhar, chamada, rotina, nullptr, nullptr);
      // This relies on ObterTransicaoAtomo now returning the transition just defined.
      ObterTransicaoAtomo(atomo)->RotinaSemantica = std::string(linha->Rotina);
    }
  }
}

}  // namespace tavo
