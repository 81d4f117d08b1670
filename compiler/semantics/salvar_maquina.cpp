// SalvarMaquinaGerada: a machine (any component) written to a file as one
// component stream; the file is replaced whole.
#include "compiler/semantics/rotinas_semanticas.h"
#include "engine/arquivo_atomico.h"
#include "engine/fluxo_componentes.h"

namespace tavo {

void SalvarMaquinaGerada(const std::string& NomeArquivo, TComponent* Maquina) {
  if (Maquina == nullptr) throw Exception("Não há sub máquina para gravar em " + NomeArquivo);
  TWriter escritor;
  escritor.WriteRootComponent(*Maquina);
  GravarArquivoAtomico(NomeArquivo, escritor.Bytes());
}

}  // namespace tavo
