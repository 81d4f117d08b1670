// The layout records of the project file. The project file is the project
// window written whole as one component stream whose root is a "TProjeto"
// record named "Projeto": the window's toolkit properties, then
// "Estatisticas" (module and sub-project counts, name, file name) and
// "Opcoes" (the options record); then the records of the window's controls
// and components (the tree view's "Items.Data" holds the tree) and one
// "aDescricao" record per description. The model writes its own
// properties and descriptions; this file writes what only the window's
// toolkit reads back: the window's properties, the tree view, the tool-button
// panel, the status bar, the two file dialogs and the popup menu, sized by
// where the window is. Reading skips all of them but the tree.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/componente.h"
#include "environment/core/modelo_projeto.h"

namespace tavo {

// The window's toolkit properties of the root record, from its place and size.
void EscreverPropriedadesJanela(TWriter& w, const aModeloProjeto::Geometria& janela);

// The records of the window's controls and components, in file order; the
// tree view carries `itens`, the tree already encoded.
std::vector<std::unique_ptr<TComponent>> RegistrosJanela(const std::string& itens,
                                                          const aModeloProjeto::Geometria& janela);

// Registers aDescricao and the toolkit records of the project file.
void RegistrarClassesProjeto();

}  // namespace tavo
