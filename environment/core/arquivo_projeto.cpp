/*
 * Builds the project manager's window in stream form. Small factories turn a property name and
 * value into a writer that runs later against a TWriter. Registro makes named toolkit records,
 * which collect those writers and their child records. EscreverPropriedadesJanela writes the
 * form's own properties, and RegistrosJanela returns its child records: a tree, a button panel, a
 * status bar, two file dialogs and a popup menu, sized from the window's geometry.
 * RegistrarClassesProjeto registers the classes that a project stream may name.
 */
#include "environment/core/arquivo_projeto.h"

#include <algorithm>

#include "engine/fluxo_componentes.h"
#include "environment/core/descricao.h"
#include "environment/core/filtros_arquivo.h"
#include "environment/core/registros_toolkit.h"

namespace tavo {

namespace {

// Property writers of the toolkit records.
using Escritor = aRegistroToolkit::EscritorPropriedade;

// Each writer captures its name and value by copy, so it can run after the arguments that built it
// are gone.
Escritor Inteiro(std::string nome, int32_t v) {
  return [=](TWriter& w) {
    w.WritePropName(nome);
    w.WriteInteger(v);
  };
}
Escritor Texto(std::string nome, std::string v) {
  return [=](TWriter& w) {
    w.WritePropName(nome);
    w.WriteString(v);
  };
}
Escritor Identificador(std::string nome, std::string v) {
  return [=](TWriter& w) {
    w.WritePropName(nome);
    w.WriteIdent(v);
  };
}
Escritor Conjunto(std::string nome, std::vector<std::string> v) {
  return [=](TWriter& w) {
    w.WritePropName(nome);
    w.WriteSet(v);
  };
}
Escritor Binario(std::string nome, std::string v) {
  return [=](TWriter& w) {
    w.WritePropName(nome);
    w.WriteBinary(v);
  };
}

// A record with no owner, of the toolkit class `classe` and named `nome`; the caller owns it.
std::unique_ptr<aRegistroToolkit> Registro(const char* classe, const char* nome) {
  auto r = std::make_unique<aRegistroToolkit>(nullptr, classe);
  r->SetName(nome);
  return r;
}

struct Botao {
  const char* nome;
  int left, width;
  const char* hint;
};
// The left position and width of each speed button, in pixels, in the order the buttons are added
// to the panel.
constexpr Botao kBotoes[] = {
    {"SBAdicSubProj", 8, 33, "Adicionar Sub Projeto|"}, {"SBAdicMod", 40, 33, "Adicionar Módulo"},
    {"SBRemover", 88, 25, "Remover Item"},              {"SBExpandir", 136, 25, "Expandir Projeto"},
    {"SBComprimir", 160, 25, "Comprimir Projeto"},      {"SBInformacoes", 208, 25, "Propriedades"},
    {"SBOpcoes", 232, 25, "Opções"},
};

std::unique_ptr<aRegistroToolkit> Painel(int largura) {
  auto painel = Registro("TPanel", "Panel1");
  painel->Propriedade(Inteiro("Left", 0))
      .Propriedade(Inteiro("Top", 0))
      .Propriedade(Inteiro("Width", largura))
      .Propriedade(Inteiro("Height", 41))
      .Propriedade(Identificador("Align", "alTop"))
      .Propriedade(Inteiro("TabOrder", 1));
  // Each button sits at top 8 and is 25 high. Its OnClick names a handler built from its own name,
  // so "SBRemover" gets "SBRemoverClick".
  for (const Botao& b : kBotoes) {
    auto botao = Registro("TSpeedButton", b.nome);
    botao->Propriedade(Inteiro("Left", b.left))
        .Propriedade(Inteiro("Top", 8))
        .Propriedade(Inteiro("Width", b.width))
        .Propriedade(Inteiro("Height", 25))
        .Propriedade(Texto("Hint", b.hint))
        .Propriedade(Identificador("OnClick", std::string(b.nome) + "Click"));
    painel->Filho(std::move(botao));
  }
  return painel;
}

std::unique_ptr<aRegistroToolkit> BarraStatus(int top, int largura) {
  auto barra = Registro("TStatusBar", "SBStatus");
  barra->Propriedade(Inteiro("Left", 0))
      .Propriedade(Inteiro("Top", top))
      .Propriedade(Inteiro("Width", largura))
      .Propriedade(Inteiro("Height", 19))
      .Propriedade([](TWriter& w) {
        w.WritePropName("Panels");
        // There are two panel items: item 0 is 215 wide, and item 1 is 50 wide and centered, with
        // its Alignment written before its Width.
        w.WriteCollection(2, [&w](int i) {
          if (i == 1) {
            w.WritePropName("Alignment");
            w.WriteIdent("taCenter");
          }
          w.WritePropName("Width");
          w.WriteInteger(i == 0 ? 215 : 50);
        });
      })
      .Propriedade(Identificador("SimplePanel", "False"));
  return barra;
}

}  // namespace

void EscreverPropriedadesJanela(TWriter& w, const aModeloProjeto::Geometria& janela) {
  // The properties are written in this order, one writer each; only the geometry comes from
  // `janela`, and the rest is fixed.
  for (const auto& escrever : {Inteiro("Left", janela.Left), Inteiro("Top", janela.Top),
                               Inteiro("Width", janela.Width), Inteiro("Height", janela.Height),
                               Conjunto("BorderIcons", {"biSystemMenu"}), Texto("Caption", "Gerenciador do Projeto"),
                               Identificador("Font.Charset", "DEFAULT_CHARSET"),
                               Identificador("Font.Color", "clWindowText"), Inteiro("Font.Height", -11),
                               Texto("Font.Name", "DejaVu Sans"), Conjunto("Font.Style", {}),
                               Identificador("ShowHint", "True"), Identificador("OnActivate", "FormActivate"),
                               Identificador("OnCreate", "FormCreate"), Identificador("OnResize", "FormResize"),
                               Inteiro("PixelsPerInch", 96), Inteiro("TextHeight", 13)})
    escrever(w);
}

std::vector<std::unique_ptr<TComponent>> RegistrosJanela(const std::string& itens,
                                                          const aModeloProjeto::Geometria& janela) {
  // The panel takes the top 41 pixels and the status bar the bottom 19, and the tree fills what is
  // left, never less than 0. A window 300 high gives a tree 240 high, with the status bar starting
  // at 281.
  int largura = janela.Width, altura = janela.Height;
  auto arvore = Registro("TTreeView", "TVProj");
  arvore->Propriedade(Inteiro("Left", 0))
      .Propriedade(Inteiro("Top", 41))
      .Propriedade(Inteiro("Width", largura))
      .Propriedade(Inteiro("Height", std::max(0, altura - 41 - 19)))
      .Propriedade(Identificador("Align", "alClient"))
      .Propriedade(Identificador("DragMode", "dmAutomatic"))
      .Propriedade(Inteiro("Indent", 15))
      .Propriedade(Identificador("ParentShowHint", "False"))
      .Propriedade(Identificador("PopupMenu", "PMProj"))
      .Propriedade(Identificador("ReadOnly", "True"))
      .Propriedade(Identificador("ShowHint", "True"))
      .Propriedade(Inteiro("TabOrder", 0))
      .Propriedade(Identificador("OnDblClick", "TVProjDblClick"))
      .Propriedade(Identificador("OnKeyDown", "TVProjKeyDown"))
      .Propriedade(Binario("Items.Data", itens));
  // Both dialogs share the project filter. The open dialog starts on the module entry, defaults to
  // .tzm and lets the user pick several files.
  auto abrir = Registro("TOpenDialog", "ODModulo");
  abrir->Propriedade(Texto("DefaultExt", "tzm"))
      .Propriedade(Texto("Filter", std::string(kFiltroProjeto)))
      .Propriedade(Inteiro("FilterIndex", kFiltroModuloProjeto))
      .Propriedade(Conjunto("Options", {"ofAllowMultiSelect", "ofCreatePrompt"}))
      .Propriedade(Texto("Title", "Adicionar Modulo ao Projeto"));
  auto salvar = Registro("TSaveDialog", "SDProjeto");
  salvar->Propriedade(Texto("DefaultExt", "tzp"))
      .Propriedade(Texto("Filter", std::string(kFiltroProjeto)))
      .Propriedade(Conjunto("Options", {"ofOverwritePrompt"}));
  // The tree's PopupMenu property refers to this menu by its name, "PMProj".
  auto menu = Registro("TPopupMenu", "PMProj");
  menu->Propriedade(Identificador("OnPopup", "PMProjPopup"));
  auto item = Registro("TMenuItem", "MIPropriedades");
  item->Propriedade(Texto("Caption", "Propriedades")).Propriedade(Identificador("OnClick", "MIPropriedadesClick"));
  menu->Filho(std::move(item));

  // The tree comes first, then the panel, status bar, the two dialogs and the menu; the caller
  // owns all six.
  std::vector<std::unique_ptr<TComponent>> registros;
  registros.push_back(std::move(arvore));
  registros.push_back(Painel(largura));
  registros.push_back(BarraStatus(std::max(0, altura - 19), largura));
  registros.push_back(std::move(abrir));
  registros.push_back(std::move(salvar));
  registros.push_back(std::move(menu));
  return registros;
}

void RegistrarClassesProjeto() {
  // The registered factory builds an aDescricao with `o` as its owner; the toolkit records are
  // registered next.
  RegistrarClasse("aDescricao", [](TComponent* o) -> TComponent* { return new aDescricao(o); });
  RegistrarRegistrosToolkit();
}

}  // namespace tavo
