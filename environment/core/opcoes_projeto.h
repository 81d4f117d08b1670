// The six string options of a project: which module holds the initial
// machine, the input file of a run, the semantic library, the object-code and
// executable-code extensions, and the output directory. The project window
// owns them and writes them into the project file as a component record; the
// build, the linker and the run read them.
#pragma once

#include <string>
#include <string_view>

#include "engine/componente.h"

namespace tavo {

class aOpcoesProjeto : public TComponent {
 public:
  explicit aOpcoesProjeto(TComponent* owner);
  ~aOpcoesProjeto() override;

  std::string ClassName() const override;
  // The six options in their stream order; an empty one is not written.
  void WriteProperties(TWriter& writer) const override;
  bool ReadProperty(TReader& reader, std::string_view nome) override;

  std::string MaquinaInicial;       // stored path of the module with the initial machine
  std::string ArquivoEntrada;       // input file of a run
  std::string BibliotecaSemantica;  // semantic library handed to the link
  std::string CodigoObjeto = ".";   // object-code extension (edited and stored only)
  std::string CodigoExecutavel = ".";
  std::string DiretorioSaida;  // output of object code, executable code and source
};

// Registers aOpcoesProjeto for stream reading.
void RegistrarOpcoesProjeto();

}  // namespace tavo
