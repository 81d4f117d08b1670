// aLinker: turns a project's object-code files into its executable-code file
// by driving a loader of its own, bound in process, on the thread that
// created the linker (the build thread). It reads the options MaquinaInicial
// (which object code holds the initial machine), BibliotecaSemantica and
// DiretorioSaida; it does no linking of its own.
#pragma once

#include <string>

#include "engine/componente.h"
#include "environment/core/carregador.h"
#include "environment/core/opcoes_projeto.h"

namespace tavo {

class aLinker : public TComponent {
 public:
  // `opcoes` is not owned and must outlive the linker.
  aLinker(TComponent* owner, const aOpcoesProjeto* opcoes);
  ~aLinker() override;

  std::string ClassName() const override;

  // Makes the linker's own loader, with an empty `Arquivo`.
  void CriarLoader();
  // Names the executable code (the project's name): makes the loader when
  // missing, an empty compiler, and gives it the name.
  void DefinirNome(const std::string& nome);
  // Loads one object-code file into the compiler; raises an abort carrying
  // "O arquivo objeto "%s" não foi encontrado." when it does not exist.
  void AdicionarObjeto(const std::string& fileName);
  void CarregarObjeto(const std::string& fileName);
  // Sets the semantic library of the options and links. Nothing without a
  // loader.
  void ResolverReferencias();
  // Writes the executable-code file into the output directory; its absolute
  // name, or empty when there is no loader or no compiler.
  std::string SalvarExecutavel();
  // Writes the source units of the linked recogniser into the output
  // directory (the current directory when empty). Nothing without a loader.
  void GerarCodigoFonte();

  aLoader* Loader() const { return loader_.get(); }
  const std::string& Nome() const { return nome_; }

 private:
  // True when `fileName` is the object code of the module MaquinaInicial.
  bool EhMaquinaInicial(const std::string& fileName);

  Possuido<aLoader> loader_;
  std::string nome_;
  const aOpcoesProjeto* opcoes_;
};

}  // namespace tavo
