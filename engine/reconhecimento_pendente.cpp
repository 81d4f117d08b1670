// Placeholder for the recognition engine while it is being written.
#include "engine/cadeia_entrada.h"
#include "engine/compilador.h"
#include "engine/contexto.h"

namespace tavo {

// Builds the input chain on the sub-machine base and adds no state of its own.
aCadeiaEntrada::aCadeiaEntrada(TComponent* AOwner) : aSubMaquina(AOwner) {}
aCadeiaEntrada::~aCadeiaEntrada() { EsquecerObjeto(this); }
std::string aCadeiaEntrada::ClassName() const { return "aCadeiaEntrada"; }

// Each of these four entry points raises an Exception carrying its own name, so a call here runs
// no recognition.
aEstado* aEstado::ExecutarPasso() { throw Exception("ExecutarPasso"); }
bool aSubMaquina::AvancarAtomo() { throw Exception("AvancarAtomo"); }
bool aSubMaquina::Executar() { throw Exception("Executar"); }
void aCompilador::ExecutarCompilador(const std::string&, std::istream&) { throw Exception("ExecutarCompilador"); }

}  // namespace tavo
