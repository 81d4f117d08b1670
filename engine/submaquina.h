// Sub-machines: named states and adaptive functions, an initial state, the
// entry machine that produces the machine's atoms, the images of the atoms a
// module imports and exports, and the run timers. The run operations
// (AvancarAtomo, Executar) belong to the recognition engine.
//
// aSubMaquina's members live in four files: submaquina.cpp (construction,
// tables, images), execucao.cpp (AvancarAtomo, Executar), fluxo_modelo.cpp
// (the stream form) and emissao_submaquina.cpp (GerarUnidade).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/componente.h"
#include "engine/estado.h"
#include "engine/funcao.h"
#include "engine/linhas_compiladas.h"
#include "engine/reserva_blocos.h"
#include "engine/tabela_nomes.h"

namespace tavo {

class aCallBackProcs;
class aGeradorPrograma;

// Names of the atoms a module's origin atoms stand for; entry 0 is "emptyTK".
class TAVO_API aSubMaquinaImports : public TComponent {
 public:
  explicit aSubMaquinaImports(TComponent* AOwner);
  std::string ClassName() const override;
  void WriteProperties(TWriter& writer) const override;
  bool ReadProperty(TReader& reader, std::string_view nome) override;
  std::vector<std::string> ImagemAtomos{"emptyTK"};
};

// Names of the atoms a module pushes; entry 0 is "emptyTK".
class TAVO_API aSubMaquinaExports : public TComponent {
 public:
  explicit aSubMaquinaExports(TComponent* AOwner);
  std::string ClassName() const override;
  void WriteProperties(TWriter& writer) const override;
  bool ReadProperty(TReader& reader, std::string_view nome) override;
  int NumeroAtomos() const { return static_cast<int>(ImagemAtomos.size()); }
  std::string MaquinaOwner;
  std::vector<std::string> ImagemAtomos{"emptyTK"};
};

// Functions by name; position 0 or below gives nullptr.
class TAVO_API aTabelaFuncoes : public TabelaNomes<aFuncao> {
 public:
  aFuncao* Item(int posicao) const { return posicao <= 0 ? nullptr : TabelaNomes<aFuncao>::Item(posicao); }
};

class TAVO_API aSubMaquina : public TComponent {
 public:
  // Without name and record: the stream reader's and run driver's constructor.
  explicit aSubMaquina(TComponent* AOwner);
  aSubMaquina(TComponent* AOwner, aCallBackProcs* ACallBack, const std::string& nm);
  ~aSubMaquina() override;
  std::string ClassName() const override;
  void Loaded() override;
  void WriteProperties(TWriter& writer) const override;
  bool ReadProperty(TReader& reader, std::string_view nome) override;
  void DefineProperties(TFiler& filer) override;

  const std::string& Nome() const { return Name(); }
  void DefinirNome(const std::string& nm);
  TComponent* Compilador() const { return Owner(); }

  bool LocalizarEstadoString(std::string_view nm, aEstado*& E) const { return estados_.Localizar(nm, E); }
  aEstado* ObterEstadoNome(std::string_view nm) const { return estados_.Obter(nm); }
  void AdicionarEstado(aEstado* E) { estados_.Adicionar(E); }
  void AdicionarEstado(aEstado* E, uint32_t hashNome) { estados_.Adicionar(E, hashNome); }
  void DefinirEstadoInicial(aEstado* E) { EstadoInicial = E; }
  aEstado* ObterEstadoInicial() const { return EstadoInicial; }
  bool LocalizarFuncaoString(std::string_view nm, aFuncao*& F) const { return funcoes_.Localizar(nm, F); }
  aFuncao* ObterFuncaoNome(std::string_view nm) const { return funcoes_.Obter(nm); }
  void AdicionarFuncao(aFuncao* F);
  void MarcarModulo() { Modulo = true; }

  const aTabelaEstados& Estados() const { return estados_; }
  const aTabelaFuncoes& Funcoes() const { return funcoes_; }
  aSubMaquinaExports& Exports() const { return *exports_; }
  aSubMaquinaImports& Imports() const { return *imports_; }

  virtual std::string ObterImagem();
  virtual void CriarConfiguracaoInicial();
  virtual void DefinirConfiguracaoInicial();
  // Consumes the current atom through the entry machine (recognition engine).
  virtual bool AvancarAtomo();
  // The run loop (recognition engine).
  virtual bool Executar();
  // Resolves how a run reaches the machine's atoms, from NomeMaquinaEntrada
  // and FMaquinaEntrada as they stand (the linker calls it once they are
  // bound; recognition engine).
  void LigarExecucao();
  virtual void LimparImagem();

  // The machine's compiled rows, built the first time a run over characters
  // asks for them; nullptr when it may not have them or once they were
  // dropped (DescartarLinhas, when one of its states changed).
  const LinhasCompiladas* Linhas() {
    if (!linhasTentadas_) CompilarLinhas();
    return linhas_.get();
  }
  void DescartarLinhas() { linhas_.reset(); }

  // The name of the next state that the machine's generators create, "_" +
  // machine + "_" + n with n the count NumeroGerados after adding 1 to it,
  // and the name's hash, taken on from the cached hash of its first part.
  aEstado::NomeLivre ProximoNomeGerado();

  // The pools of the states that the machine's adaptive functions generate
  // and of the transitions that they insert, made at their first use. The
  // machine frees its generated states in one pass when it leaves.
  ReservaBlocos& ReservaEstados() {
    if (!reservaEstados_) reservaEstados_ = std::make_unique<ReservaBlocos>(sizeof(aEstado), alignof(aEstado));
    return *reservaEstados_;
  }
  ReservaBlocos& ReservaTransicoes() {
    if (!reservaTransicoes_) reservaTransicoes_ = std::make_unique<ReservaBlocos>(sizeof(aTransicao), alignof(aTransicao));
    return *reservaTransicoes_;
  }

  // Source emission: the machine's unit into `Gerador`.
  void GerarUnidade(aGeradorPrograma& Gerador) const;

  std::string ArquivoFonte;
  aEstado* EstadoInicial = nullptr;
  aEstado* EstadoCorrente = nullptr;
  aCallBackProcs* CallBackProcs = nullptr;
  bool Modulo = false;
  std::string Imagem;
  bool GerarImagemAtomo = false;
  double TempoTotal = 0;
  double TempoAcoesAdaptativas = 0;
  double TempoRotinasSemanticas = 0;
  std::string NomeMaquinaEntrada;
  aSubMaquina* FMaquinaEntrada = nullptr;
  int32_t NumeroGerados = 0;

  // How a run reaches the machine's atoms, resolved by LigarExecucao so that
  // a run or a token compares no name and tests no type. It holds while
  // FMaquinaEntrada is still the machine it was resolved from; otherwise,
  // and for a machine never linked, a run resolves its entry by name.
  struct EntradaLigada {
    enum Tipo : uint8_t {
      NaoLigada,
      Caracteres,     // the thread's input string
      Maquina,        // FMaquinaEntrada, through its own AvancarAtomo
      MaquinaMotor,   // FMaquinaEntrada, exactly this class: consumed inline
    };
    Tipo tipo = NaoLigada;
    const aSubMaquina* de = nullptr;
  };
  EntradaLigada Entrada;

 private:
  aTabelaEstados estados_;
  aTabelaFuncoes funcoes_;
  aSubMaquinaExports* exports_;  // owned as components
  aSubMaquinaImports* imports_;
  void CompilarLinhas();
  void LiberarEstadosGerados();
  // "_" + the machine's name + "_", and its hash, as last computed.
  struct PrefixoGerados {
    std::string prefixo;
    std::size_t hash = 0;
  };
  PrefixoGerados prefixoGerados_;
  std::unique_ptr<ReservaBlocos> reservaEstados_;
  std::unique_ptr<ReservaBlocos> reservaTransicoes_;
  std::unique_ptr<LinhasCompiladas> linhas_;
  bool linhasTentadas_ = false;
};

// The record that receives the reports about `maquina`: its own, else its
// compiler's, else the thread's current one; nullptr when there is none (the
// message then travels in the abort, see ReportarErro). `maquina` may be
// nullptr.
TAVO_API aCallBackProcs* RegistroDaMaquina(const aSubMaquina* maquina);

}  // namespace tavo
