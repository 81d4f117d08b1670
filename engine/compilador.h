// The compiler object: the root of a recogniser. It holds the sub-machines by
// name, names the initial machine and the semantic library, owns its callback
// record, holds the machine under construction, and numbers atoms through its
// atom-name list (the 60 built-in names first, then the names that loaded
// modules export).
//
// aCompilador's members live in seven files, one per concern:
//   compilador.cpp           construction, destruction, atom names
//   fluxo_modelo.cpp         the stream form (WriteProperties, ReadProperty,
//                            DefineProperties)
//   executar_compilador.cpp  the run driver (ExecutarCompilador)
//   estatisticas.cpp         the run statistics file (GravarEstatisticas)
//   emissao_compilador.cpp   source emission (GerarPrograma)
//   codigo_objeto.cpp        object and executable code (SalvarCodigoObjeto,
//                            CarregarCodigoObjeto, CarregarMaquinasPendentes,
//                            DescartarMaquina)
//   ligacao.cpp              the link (RegistrarTransicao,
//                            RegistrarAcaoComposta, LigarMaquinasEntrada,
//                            Ligar and its private steps)
#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/callback.h"
#include "engine/componente.h"
#include "engine/submaquina.h"
#include "engine/tabela_nomes.h"

namespace tavo {

class aTransicao;
class aAcaoAdaptativa;
class aGeradorPrograma;

// Sub-machines by name; position 0 or below gives nullptr. The first add
// skips the presence test (the table is empty then).
class TAVO_API aTabelaMaquinas : public TabelaNomes<aSubMaquina> {
 public:
  aSubMaquina* Item(int posicao) const { return posicao <= 0 ? nullptr : TabelaNomes<aSubMaquina>::Item(posicao); }
  void AdicionarMaquina(aSubMaquina* M) {
    Adicionar(M);
    Usada = true;
  }
  bool Usada = false;
};

// The atom names of a recogniser: index = atom number; hashed by name.
class TAVO_API aNomesAtomos {
 public:
  aNomesAtomos();
  // Appends unless an equal name (case-insensitive) is present.
  void Incorporar(const std::string& nome);
  int Numero(std::string_view nome) const;
  int Count() const { return static_cast<int>(nomes_.size()); }
  const std::string& operator[](int i) const { return nomes_[static_cast<std::size_t>(i)]; }

 private:
  std::vector<std::string> nomes_;
  std::unordered_map<std::string, int, HashNome, IgualNome> indice_;
};

// A module machine whose body is still to be read from its open file.
struct MaquinaPendente {
  std::unique_ptr<std::istream> Arquivo;
  aSubMaquina* Maquina = nullptr;
};

class TAVO_API aCompilador : public TComponent {
 public:
  // The virtual constructor: empty name and version, empty machine table.
  explicit aCompilador(TComponent* AOwner);
  // Named, version "1.00"; takes ownership of the callback record.
  aCompilador(TComponent* AOwner, aCallBackProcs* ACallBack, const std::string& nm);
  ~aCompilador() override;
  std::string ClassName() const override;
  void WriteProperties(TWriter& writer) const override;
  bool ReadProperty(TReader& reader, std::string_view nome) override;
  void DefineProperties(TFiler& filer) override;

  const std::string& Nome() const { return Name(); }
  void DefinirNome(const std::string& nm) { SetName(nm); }

  bool LocalizarMaquinaString(std::string_view nm, aSubMaquina*& M) const { return maquinas_.Localizar(nm, M); }
  aSubMaquina* ObterMaquinaNome(std::string_view nm) const { return maquinas_.Obter(nm); }
  void AdicionarMaquina(aSubMaquina* M) { maquinas_.AdicionarMaquina(M); }
  void DefinirMaquinaInicial(aSubMaquina* M) { MaquinaInicial = M; }
  const aTabelaMaquinas& Maquinas() const { return maquinas_; }

  // Atom names.
  void IncorporarAtomos(const std::vector<std::string>& Nomes);
  int NumeroAtomo(std::string_view nm) const;
  void NomeAtomo(int N, std::string& nm) const;
  const aNomesAtomos* NomesAtomos() const { return nomesAtomos_.get(); }

  virtual std::string ExtensaoCodigoObjeto() const { return ".tzo"; }
  virtual std::string ExtensaoCodigoExecutavel() const { return ".tzl"; }

  // Run driver: runs the initial machine over `Fonte`.
  void ExecutarCompilador(const std::string& NomeArquivo, std::istream& Fonte);
  // Writes the run statistics file Estatisticas.txt in the current folder;
  // a file that cannot be written is reported as a warning.
  void GravarEstatisticas();
  // Source emission: the compiler unit into `Gerador`, one unit per machine.
  void GerarPrograma(aGeradorPrograma& Gerador);
  // Object and executable code.
  void SalvarCodigoObjeto(const std::string& NomeArquivo);
  void CarregarCodigoObjeto(const std::string& NomeArquivo, bool Inicial);
  void CarregarMaquinasPendentes();
  // Frees a machine whose body could not be read, with whatever of it was
  // registered for the link.
  void DescartarMaquina(aSubMaquina* M);
  // Linking.
  void RegistrarTransicao(aTransicao* T);
  void RegistrarAcaoComposta(aAcaoAdaptativa* A);
  void LigarMaquinasEntrada();
  void Ligar();

  std::string Versao;
  double InicioExecucao = 0;
  aSubMaquina* MaquinaInicial = nullptr;
  // Owned while it has no component owner.
  aSubMaquina* MaquinaGerada = nullptr;
  std::unique_ptr<std::vector<aTransicao*>> TransicoesLigar;
  std::unique_ptr<std::vector<aAcaoAdaptativa*>> AcoesCompostas;
  std::vector<MaquinaPendente> MaquinasPendentes;
  void* Biblioteca = nullptr;
  std::string BibliotecaSemantica;
  std::unique_ptr<aCallBackProcs> CallBackProcs;
  void* EnderecoSalvarMaquinaGerada = nullptr;

 private:
  // Steps of the link.
  void CarregarBibliotecaSemantica();
  void DesligarBiblioteca();
  void LigarAcoesCompostas();
  void LigarTransicao(aTransicao& t);
  void LigarTransicoes();
  // Frees the machine under construction unless a component owns it.
  void LiberarMaquinaGerada();

  aTabelaMaquinas maquinas_;
  std::unique_ptr<aNomesAtomos> nomesAtomos_;
};

}  // namespace tavo
