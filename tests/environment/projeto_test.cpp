// The project model and its file: a file written by hand in the form the
// project window writes (toolkit records, "\" paths, descriptions), files
// written and read back byte for byte, malformed files that fail cleanly, the
// rebasing of module paths, and the edits of the tree.
#include "environment/core/modelo_projeto.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/erros.h"
#include "engine/excecoes.h"
#include "engine/fluxo_componentes.h"
#include "environment/core/arquivo_modulo.h"
#include "environment/core/classes_ambiente.h"
#include "environment/core/maker.h"
#include "environment/core/opcoes_projeto.h"
#include "support/arquivo_teste.h"
#include "support/memoria_limitada.h"
#include "support/oraculo_fluxo.h"
#include "support/pasta_temporaria.h"

namespace tavo {
namespace {

namespace fs = std::filesystem;

using ::tavo::teste::Ler;

// Builds project files byte by byte and checks how aModeloProjeto loads, saves and edits them.
// Bytes holds the value encodings, Itens packs the tree blob, and ArquivoProjeto wraps that blob
// and the description records in the full root record. Escrever puts the result on disk, creating
// parent folders, for Carregar to read. Other tests start from Novo, edit with Adicionar, Remover
// and EditarNo, then Gravar and reload, comparing modules, counters and bytes. The Projeto fixture
// gives each test its own folder, and relative names resolve inside it.
void Escrever(const fs::path& p, const std::string& bytes) {
  if (p.has_parent_path()) fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

// A component stream written byte by byte, independently of TWriter.
class Bytes {
 public:
  Bytes& Raw(const std::string& s) { return b_ += s, *this; }
  Bytes& Byte(int v) { return b_.push_back(static_cast<char>(v)), *this; }
  // Little-endian, least significant byte first: 280 (0x118) gives 18 01 00 00, and -1 gives four
  // ff bytes.
  Bytes& I32(int32_t v) {
    for (int i = 0; i < 4; ++i) b_.push_back(static_cast<char>(static_cast<uint32_t>(v) >> (8 * i)));
    return *this;
  }
  // A single length byte, so texts are expected to be at most 255 bytes long.
  Bytes& Str(const std::string& s) { return Byte(static_cast<int>(s.size())).Raw(s); }
  // Picks the short form when it fits: 99 becomes tag 2 and one byte, while 280 becomes tag 4 and
  // four bytes. The two-byte integer form (tag 3) is never chosen here.
  Bytes& Int(int32_t v) { return v >= -128 && v <= 127 ? Byte(2).Byte(v) : Byte(4).I32(v); }
  Bytes& String(const std::string& s) { return Byte(6).Str(s); }
  Bytes& Ident(const std::string& s) { return Byte(7).Str(s); }
  // Tag 10, then a 32-bit byte count, then the raw bytes, so binary data is not limited to 255
  // bytes the way Str is.
  Bytes& Binary(const std::string& s) { return Byte(10).I32(static_cast<int32_t>(s.size())).Raw(s); }
  // Property names carry no value tag, only their length byte.
  Bytes& Prop(const std::string& nome) { return Str(nome); }
  // One zero byte ends a property list or a list of child records.
  Bytes& End() { return Byte(0); }
  std::string b_;
};

// One tree node. filhos is the number of nodes that follow directly below it, in depth-first
// order. ligacao is nonzero on the top node and on sub-projects, and 0 on modules.
struct No {
  std::string texto;
  int32_t ligacao;
  int32_t filhos;
};
// topo is the count of top-level nodes; the file case "two top nodes" passes 2. Each node's size
// field is 25 plus its text length: six 32-bit fields, a length byte and the text after the size.
// For "Exemplo" that is 32.
std::string Itens(const std::vector<No>& nos, int32_t topo = 1) {
  Bytes b;
  b.I32(topo);
  for (const No& n : nos)
    b.I32(25 + static_cast<int32_t>(n.texto.size())).I32(0).I32(0).I32(-1).I32(-1).I32(n.ligacao).I32(n.filhos).Str(n.texto);
  return b.b_;
}

// indice is the node's position in the depth-first list Itens writes, with 0 for the root. Loading
// attaches a description by this index, and -1 drops it. textoNo is not used to find the node.
struct Descricao {
  std::string texto;
  int32_t indice;
  std::string textoNo;
};

// A project file as the project window writes it, with the toolkit's
// properties of every record.
std::string ArquivoProjeto(const std::string& itens, const std::vector<Descricao>& descricoes,
                           const std::string& arquivo = "c:\\trab\\exemplo.tzp",
                           const std::string& inicial = "mods\\gram.tzm") {
  // Signature, then the root's class and name; the toolkit properties follow before the project's
  // own ones.
  Bytes b;
  b.Raw("TPF0").Str("TProjeto").Str("Projeto");
  // Height is written by hand as tag 3 with two bytes, the two-byte integer form that Int never
  // emits.
  b.Prop("Left").Int(0).Prop("Top").Int(81).Prop("Width").Int(280).Prop("Height").Byte(3).Byte(4).Byte(1);
  // A set value: tag 11, its element names, and an empty name that closes the set. Font.Style
  // below is the empty set.
  b.Prop("BorderIcons").Byte(11).Str("biSystemMenu").Str("");
  b.Prop("Caption").String("Gerenciador do Projeto");
  b.Prop("Font.Charset").Ident("DEFAULT_CHARSET").Prop("Font.Height").Int(-11);
  b.Prop("Font.Style").Byte(11).Str("");
  b.Prop("Icon.Data").Binary(std::string(40, '\x7f'));
  b.Prop("ShowHint").Byte(9).Prop("OnActivate").Ident("FormActivate").Prop("OnCreate").Ident("FormCreate");
  b.Prop("PixelsPerInch").Int(96).Prop("TextHeight").Int(13);
  // A defined property: four values follow the name directly, with the module and sub-project
  // counts stored as 99 and then the project name and the file name it was saved as. Loading
  // recounts the first two and compares the last with the real file name.
  b.Prop("Estatisticas").Int(99).Int(99).String("Exemplo").String(arquivo);
  // A record nested in a property: class aOpcoesProjeto, an empty name, then its properties. The
  // two End calls on the next line close its properties and its children.
  b.Prop("Opcoes").Str("aOpcoesProjeto").Str("").Prop("MaquinaInicial").String(inicial);
  b.Prop("CodigoObjeto").String(".").Prop("CodigoExecutavel").String(".").End().End();
  // Closes the root's properties; the child records follow.
  b.End();
  b.Str("TTreeView").Str("TVProj").Prop("Left").Int(0).Prop("Align").Ident("alClient");
  b.Prop("Indent").Int(15).Prop("PopupMenu").Ident("PMProj").Prop("ReadOnly").Byte(9);
  // The tree blob from Itens goes in as binary data. The two Ends close the tree view's properties
  // and its empty child list.
  b.Prop("Items.Data").Binary(itens).End().End();
  b.Str("TPanel").Str("Panel1").Prop("Height").Int(41).Prop("Align").Ident("alTop").End();
  b.Str("TSpeedButton").Str("SBAdicSubProj").Prop("Left").Int(8).Prop("Hint").String("Adicionar Sub Projeto|");
  b.Prop("Glyph.Data").Binary("BM..").Prop("OnClick").Ident("SBAdicSubProjClick").End().End();
  b.Str("TSpeedButton").Str("SBAdicMod").Prop("Left").Int(40).End().End();
  b.End();
  // A collection: tag 14, then each panel item opened by a one byte and closed by End. The End
  // that follows the items closes the collection itself.
  b.Str("TStatusBar").Str("SBStatus").Prop("Panels").Byte(14);
  b.Byte(1).Prop("Text").String("Estatísticas: 0 Módulos, 0 Sub-Projetos").Prop("Width").Int(215).End();
  b.Byte(1).Prop("Alignment").Ident("taCenter").Prop("Width").Int(50).End();
  b.End().Prop("SimplePanel").Byte(8).End().End();
  b.Str("TOpenDialog").Str("ODModulo").Prop("DefaultExt").String("tzm").Prop("FilterIndex").Int(2);
  b.Prop("Options").Byte(11).Str("ofAllowMultiSelect").Str("").End().End();
  b.Str("TSaveDialog").Str("SDProjeto").Prop("DefaultExt").String("tzp").End().End();
  b.Str("TPopupMenu").Str("PMProj").Prop("OnPopup").Ident("PMProjPopup").End();
  b.Str("TMenuItem").Str("MIPropriedades").Prop("Caption").String("Propriedades").End().End();
  b.End();
  // Descriptions are the root's last children, after the toolkit records. Each is an unnamed
  // aDescricao whose Descricao property carries three values: the text, the node index and the
  // node text.
  for (const Descricao& d : descricoes)
    b.Str("aDescricao").Str("").Prop("Descricao").String(d.texto).Int(d.indice).String(d.textoNo).End().End();
  // Closes the root's child list, ending the stream.
  b.End();
  return b.b_;
}

// Exemplo: mods\gram.tzm, sub-project Lexico (scan\scan.tzm), d:\lib\x.tzm.
std::string ItensExemplo() {
  // Depth-first: Exemplo is 0, mods\gram.tzm is 1, Lexico is 2, scan\scan.tzm is 3 and
  // d:\lib\x.tzm is 4. Exemplo's three children are 1, 2 and 4, because 3 belongs to Lexico.
  return Itens({{"Exemplo", 7, 3},
                {"mods\\gram.tzm", 0, 0},
                {"Lexico", 9, 1},
                {"scan\\scan.tzm", 0, 0},
                {"d:\\lib\\x.tzm", 0, 0}});
}
// Indices 0 and 2 pick the root and Lexico from ItensExemplo.
std::vector<Descricao> DescricoesExemplo() {
  return {{"Projeto de exemplo", 0, "Exemplo"}, {"Analisador lexico", 2, "Lexico"}};
}

// Relative names used by the tests land inside pasta_, as the Arquivo checks against Pasta() show.
class Projeto : public teste::TesteEmPasta {
 protected:
  void SetUp() override { RegistrarClassesAmbiente(); }
  std::string Pasta() const { return pasta_.Caminho().string(); }
};

TEST_F(Projeto, HandWrittenFileLoadsWithTreeDescriptionsAndOptions) {
  Escrever("exemplo.tzp", ArquivoProjeto(ItensExemplo(), DescricoesExemplo()));
  // Opened by a relative name, but Arquivo reports the full path.
  auto m = aModeloProjeto::Carregar("exemplo.tzp");
  EXPECT_EQ(m->Nome(), "Exemplo");
  EXPECT_EQ(m->Arquivo(), Pasta() + "/exemplo.tzp");
  // Backslashes become slashes, and the modules come in tree order across sub-projects.
  EXPECT_EQ(m->Modulos(), (std::vector<std::string>{"mods/gram.tzm", "scan/scan.tzm", "d:/lib/x.tzm"}));
  EXPECT_EQ(m->NumModulos(), 3);  // recounted, not the 99 stored
  EXPECT_EQ(m->NumSubProjetos(), 1);
  // One sub-project gives the singular "Sub-Projeto"; zero gives the plural, as a later test
  // shows.
  EXPECT_EQ(m->TextoEstatisticas(), "Estatísticas: 3 Módulos, 1 Sub-Projeto.");
  aNoProjeto& raiz = m->Raiz();
  ASSERT_NE(raiz.Descricao, nullptr);
  EXPECT_EQ(raiz.Descricao->Descricao, "Projeto de exemplo");
  EXPECT_EQ(raiz.Descricao->No, &raiz);
  // Lexico is the root's second child, after mods/gram.tzm.
  aNoProjeto& lexico = *raiz.Filhos()[1];
  EXPECT_EQ(lexico.Texto, "Lexico");
  EXPECT_EQ(lexico.Descricao->Descricao, "Analisador lexico");
  EXPECT_EQ(m->Opcoes().MaquinaInicial, "mods/gram.tzm");
  // Written on another system: the stored file name differs, so the project
  // counts as modified, and its relative paths stay relative to this folder.
  EXPECT_TRUE(m->Modificado());
  // A project that came from a file counts as saved, even though it is modified.
  EXPECT_FALSE(m->NuncaSalvo());
  // Only the project's own records remain: no toolkit records.
  for (int i = 0; i < m->ComponentCount(); ++i)
    EXPECT_TRUE(m->Component(i)->ClassName() == "aDescricao" || m->Component(i)->ClassName() == "aOpcoesProjeto");
}

TEST_F(Projeto, OldLowerCasePathsAreMatchedToTheFilesOnAMixedCaseTree) {
  Escrever("Mods/Gram.tzm", "x");
  Escrever("Scan/Scan.tzm", "x");
  // The module files exist with different letter case from the stored names.
  Escrever("exemplo.tzp", ArquivoProjeto(ItensExemplo(), DescricoesExemplo()));
  auto m = aModeloProjeto::Carregar("exemplo.tzp");
  // The stored names are replaced by the case found on disk, and the initial machine follows.
  // d:/lib/x.tzm, with no file here, keeps its text.
  EXPECT_EQ(m->Modulos(), (std::vector<std::string>{"Mods/Gram.tzm", "Scan/Scan.tzm", "d:/lib/x.tzm"}));
  EXPECT_EQ(m->Opcoes().MaquinaInicial, "Mods/Gram.tzm");
}

TEST_F(Projeto, WrittenAndReadBackByteForByte) {
  // Novo places the file in the current folder as name plus ".tzp". The project stays modified and
  // never saved until Gravar.
  auto m = aModeloProjeto::Novo("Exemplo", "Um projeto");
  EXPECT_EQ(m->Arquivo(), Pasta() + "/Exemplo.tzp");
  EXPECT_TRUE(m->Modificado());
  EXPECT_TRUE(m->NuncaSalvo());
  m->AdicionarModulo(nullptr, "gram.tzm");
  aNoProjeto& sub = m->AdicionarSubProjeto(nullptr, "Lexico", "Analisador lexico");
  m->AdicionarModulo(&sub, Pasta() + "/scan/scan.tzm");
  aNoProjeto& interno = m->AdicionarSubProjeto(&sub, "Interno", "");
  // An absolute path outside the project folder.
  m->AdicionarModulo(&interno, "/outro/lugar/x.tzm");
  m->Opcoes().MaquinaInicial = "gram.tzm";
  m->Opcoes().BibliotecaSemantica = "Tavo100Seman.so";
  m->Gravar();
  EXPECT_FALSE(m->Modificado());
  std::string escrito = Ler("Exemplo.tzp");
  ASSERT_EQ(escrito.substr(0, 4), "TPF0");

  auto lido = aModeloProjeto::Carregar("Exemplo.tzp");
  EXPECT_FALSE(lido->Modificado());  // same file name: nothing rebased
  EXPECT_EQ(lido->Modulos(), m->Modulos());
  EXPECT_EQ(lido->NumSubProjetos(), 2);
  // Interno comes after scan/scan.tzm under Lexico. It was given "" but still reads back with a
  // description record.
  EXPECT_EQ(lido->Raiz().Filhos()[1]->Filhos()[1]->Descricao->Descricao, "");
  EXPECT_EQ(lido->Opcoes().BibliotecaSemantica, "Tavo100Seman.so");
  // Conteudo serialises the loaded model to the same bytes, so a save and load round trip is
  // stable.
  EXPECT_EQ(lido->Conteudo(), escrito);
}

// The length of the value at `pos`: the kinds a project file's defined
// properties hold (integers of 1, 2 or 4 bytes, short strings).
std::size_t TamanhoValor(const std::string& b, std::size_t pos) {
  // Returns the value's size including its tag: tag 2 takes 2 bytes, tag 3 takes 3, tag 4 takes 5,
  // and a string takes 2 plus its length. For example, a string "Exemplo" takes 9. An unknown tag
  // fails the test and consumes the rest of the buffer.
  switch (b.at(pos)) {
    case 2: return 2;
    case 3: return 3;
    case 4: return 5;
    case 6: return 2 + static_cast<unsigned char>(b.at(pos + 1));
    default: ADD_FAILURE() << "value tag " << int(b.at(pos)) << " at " << pos; return b.size() - pos;
  }
}

// The `n` values of a defined property at `pos`, as the properties V0, V1,
// ... of one flat record: a stream the decoder can read, value for value.
std::string ValoresComoRegistro(const std::string& b, std::size_t pos, int n) {
  // Signature, class "X" and an empty object name. Each value then becomes property V0, V1, and so
  // on. The fixed length byte 2 in the property name allows at most ten values.
  std::string registro = std::string("TPF0\x01X", 6) + '\0';
  for (int i = 0; i < n; ++i) {
    std::size_t tamanho = TamanhoValor(b, pos);
    registro += "\x02V" + std::to_string(i) + b.substr(pos, tamanho);
    pos += tamanho;
  }
  // Two zeros close the record's properties and its empty child list.
  return registro + std::string(2, '\0');
}

// The file as written, checked by the independent decoder of component
// streams. Its text form cannot hold the values of defined properties or a
// record inside one, so the file is read piece by piece: the root with its
// toolkit properties, the values of "Estatisticas", the options record, each
// child record, and the values of each description. Every piece decodes to
// what the project holds and encodes back to the same bytes.
TEST_F(Projeto, WrittenFileReadByTheIndependentDecoder) {
  EXIGIR_ORACULO(oraculo);
  auto m = aModeloProjeto::Novo("Exemplo", "Um projeto");
  m->AdicionarModulo(nullptr, "gram.tzm");
  aNoProjeto& sub = m->AdicionarSubProjeto(nullptr, "Lexico", "Analisador lexico");
  m->AdicionarModulo(&sub, "scan/scan.tzm");
  m->Opcoes().MaquinaInicial = "gram.tzm";
  m->Gravar();
  const std::string b = Ler("Exemplo.tzp");
  // A missing text fails the test and yields the end of the buffer, so the later substr calls give
  // empty pieces instead of throwing.
  auto posicao = [&b](const std::string& s, std::size_t desde = 0) {
    std::size_t p = b.find(s, desde);
    EXPECT_NE(p, std::string::npos) << s;
    return p == std::string::npos ? b.size() : p;
  };
  // The length byte is part of each search, so it matches the property or class name and not the
  // same text inside a value.
  const std::size_t estatisticas = posicao("\x0c" "Estatisticas");
  const std::size_t opcoes = posicao("\x06" "Opcoes");
  const std::vector<std::size_t> filhos = {posicao("\x09" "TTreeView"),   posicao("\x06" "TPanel"),
                                           posicao("\x0a" "TStatusBar"),  posicao("\x0b" "TOpenDialog"),
                                           posicao("\x0b" "TSaveDialog"), posicao("\x0a" "TPopupMenu"),
                                           posicao("\x0a" "aDescricao")};
  struct Peca {
    std::string bytes;
    std::vector<std::string> trechos;  // found in the decoded text
  };
  // The root piece runs from after the signature to just before Estatisticas, so it holds only
  // toolkit properties. It is closed by hand with two zeros.
  std::vector<Peca> pecas = {
      {"TPF0" + b.substr(4, estatisticas - 4) + std::string(2, '\0'),
       {"object Projeto: TProjeto", "Caption = 'Gerenciador do Projeto'", "OnResize = FormResize"}},
      {ValoresComoRegistro(b, estatisticas + 13, 4),
       {"V0 = 2", "V1 = 1", "V2 = 'Exemplo'", "V3 = '" + m->Arquivo() + "'"}},
      {"TPF0" + b.substr(opcoes + 7, filhos[0] - 1 - (opcoes + 7)), {"aOpcoesProjeto", "MaquinaInicial = 'gram.tzm'"}},
  };
  const std::vector<std::vector<std::string>> trechosFilhos = {
      {"object TVProj: TTreeView", "Items.Data = {"},
      {"object Panel1: TPanel", "object SBOpcoes: TSpeedButton", "Hint = 'Op"},
      {"object SBStatus: TStatusBar", "Panels = <"},
      {"object ODModulo: TOpenDialog", "Title = 'Adicionar Modulo ao Projeto'"},
      {"object SDProjeto: TSaveDialog", "DefaultExt = 'tzp'"},
      {"object PMProj: TPopupMenu", "object MIPropriedades: TMenuItem"}};
  // Each child piece runs to the next child's start and so carries its own closing zeros. The last
  // toolkit record, TPopupMenu, ends where the first aDescricao begins.
  for (std::size_t i = 0; i + 1 < filhos.size(); ++i)
    pecas.push_back({"TPF0" + b.substr(filhos[i], filhos[i + 1] - filhos[i]), trechosFilhos[i]});
  // The byte before "Descricao" in the class name aDescricao is 'a', so this search finds the
  // property name. 10 skips its length byte and name.
  pecas.push_back({ValoresComoRegistro(b, posicao("\x09" "Descricao", filhos.back()) + 10, 3),
                   {"V0 = 'Um projeto'", "V1 = 0", "V2 = 'Exemplo'"}});
  // The second description is found after the first one's text.
  pecas.push_back({ValoresComoRegistro(b, posicao("\x09" "Descricao", posicao("Um projeto")) + 10, 3),
                   {"V0 = 'Analisador lexico'", "V1 = 2", "V2 = 'Lexico'"}});

  for (const Peca& peca : pecas) {
    // Each piece must decode, contain its fragments, and encode back to exactly the same bytes.
    std::optional<std::string> texto = oraculo->Texto(peca.bytes);
    ASSERT_TRUE(texto) << "the decoder refused a piece starting " << peca.trechos.front();
    for (const std::string& trecho : peca.trechos)
      EXPECT_NE(texto->find(trecho), std::string::npos) << trecho << " in\n" << *texto;
    EXPECT_EQ(oraculo->Binario(*texto), peca.bytes) << *texto;
  }
}

TEST_F(Projeto, TooLongNodeTextRefusesTheSaveAndWritesNothing) {
  auto m = aModeloProjeto::Novo("Exemplo", "");
  // 304 bytes, which cannot fit the one-byte length that node texts carry in the tree blob.
  m->AdicionarModulo(nullptr, std::string(300, 'm') + ".tzm");
  EXPECT_THROW(m->Gravar(), Exception);
  EXPECT_FALSE(fs::exists("Exemplo.tzp"));
  EXPECT_TRUE(m->Modificado());
  EXPECT_EQ(m->Modulos().front().size(), 304u);  // not cut
}

TEST_F(Projeto, MalformedFilesFailWithTheFileUntouched) {
  struct Caso {
    const char* nome;
    std::string bytes;
    const char* mensagem;  // null: the stream reader's own message
  };
  const std::string bom = ArquivoProjeto(ItensExemplo(), DescricoesExemplo());
  const std::string corrompido = "Formato do arquivo corrompido.";
  // A non-null mensagem, here only the marker "x", means any other Exception carrying the
  // corrupt-format message. A null one means the stream reader's EReadError.
  const Caso casos[] = {
      {"truncated", bom.substr(0, bom.size() / 2), nullptr},
      {"no signature", "XPF0" + bom.substr(4), nullptr},
      {"two top nodes", ArquivoProjeto(Itens({{"Exemplo", 7, 0}}, 2), {{"", 0, "Exemplo"}}), "x"},
      {"node size wrong", ArquivoProjeto(Itens({{"Exemplo", 7, 0}}).substr(0, 4) + std::string("\x40\0\0\0", 4) +
                                             Itens({{"Exemplo", 7, 0}}).substr(8),
                                         {{"", 0, "Exemplo"}}),
       "x"},
      {"more children than bytes", ArquivoProjeto(Itens({{"Exemplo", 7, 1000}}), {{"", 0, "Exemplo"}}), "x"},
      {"bytes after the tree", ArquivoProjeto(Itens({{"Exemplo", 7, 0}}) + "zz", {{"", 0, "Exemplo"}}), "x"},
      {"module with children", ArquivoProjeto(Itens({{"Exemplo", 7, 1}, {"a.tzm", 0, 1}, {"b.tzm", 0, 0}}),
                                              {{"", 0, "Exemplo"}}),
       "x"},
      {"top node without link", ArquivoProjeto(Itens({{"Exemplo", 0, 0}}), {}), "x"},
      {"index past the end", ArquivoProjeto(ItensExemplo(), {{"", 0, "Exemplo"}, {"", 5, "Lexico"}}), "x"},
      {"node claimed twice", ArquivoProjeto(ItensExemplo(), {{"", 0, "Exemplo"}, {"", 0, "Lexico"}}), "x"},
      {"link never filled", ArquivoProjeto(ItensExemplo(), {{"", 0, "Exemplo"}}), "x"},
      {"description on a module", ArquivoProjeto(ItensExemplo(), {{"", 0, "Exemplo"}, {"", 1, "Lexico"}}), "x"},
      {"no tree", [&] {
         std::string s = bom;
         // Without a class named TTreeView, the reader's own error is expected.
         s.replace(s.find("TTreeView"), 9, "TTreeVie_");
         return s;
       }(),
       nullptr},
  };
  for (const Caso& c : casos) {
    Escrever("p.tzp", c.bytes);
    try {
      aModeloProjeto::Carregar("p.tzp");
      ADD_FAILURE() << c.nome << ": loaded";
    } catch (const EReadError&) {
      EXPECT_EQ(c.mensagem, nullptr) << c.nome;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), corrompido) << c.nome;
    }
    // Loading must never write to the file, whatever the failure.
    EXPECT_EQ(Ler("p.tzp"), c.bytes) << c.nome;
  }
}

TEST_F(Projeto, AFileThatCannotBeOpenedSaysWhyInPortuguese) {
  try {
    aModeloProjeto::Carregar("falta/p.tzp");
    ADD_FAILURE() << "loaded a missing file";
  } catch (const EInOutError& e) {
    // The system's reason for the failure is given in Portuguese.
    EXPECT_EQ(e.Message(), "Não foi possível abrir o arquivo falta/p.tzp: arquivo ou pasta inexistente.");
  }
}

// A FIFO or a folder named as the project is refused at once, with its
// reason: opening a FIFO without a writer would hold the window forever.
TEST_F(Projeto, ANameThatIsNoRegularFileIsRefusedWithoutWaiting) {
  ASSERT_EQ(::mkfifo("fila.tzp", 0600), 0);
  ASSERT_EQ(::mkdir("pasta.tzp", 0700), 0);
  // Both are refused with the same not-a-regular-file message.
  for (const char* nome : {"fila.tzp", "pasta.tzp"}) {
    try {
      aModeloProjeto::Carregar(nome);
      ADD_FAILURE() << nome << ": loaded";
    } catch (const EInOutError& e) {
      EXPECT_EQ(e.Message(), "Não foi possível abrir o arquivo " + std::string(nome) + ": não é um arquivo comum.");
    }
  }
}

// Large files named as the project, each a few bytes and a hole, read in a
// process that could not hold them: one past the bound is refused from its
// size; one within it that is no component stream is refused from its first
// bytes, with the stream's own error, before the rest is read.
TEST_F(Projeto, ALargeFileIsJudgedBeforeItIsReadWhole) {
  const struct {
    const char* inicio;
    std::size_t tamanho;
    std::string mensagem;
  } casos[] = {
      {"TPF0", teste::kDoisGiB, "Não foi possível ler o arquivo p.tzp: arquivo grande demais."},
      {"MZ\x90\x00", std::size_t{48} << 20, erFormatoFluxo},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.mensagem);
    // Four real bytes, then a hole up to the given size.
    ASSERT_TRUE(teste::EscreverEsparso("p.tzp", std::string_view(caso.inicio, 4), caso.tamanho));
    // Loads under a 16 MiB memory limit, so reading either file whole would fail. The exception's
    // message, or "carregado" on success, comes back as text.
    const std::string fim = teste::EmMemoriaLimitada(
        [] {
          try {
            aModeloProjeto::Carregar("p.tzp");
            return std::string("carregado");
          } catch (const Exception& e) {
            return e.Message();
          }
        },
        std::size_t{16} << 20);
    EXPECT_EQ(fim, caso.mensagem);
  }
}

TEST_F(Projeto, DescriptionOfNoNodeIsDroppedAndAnyStoredTextIsIgnored) {
  Escrever("p.tzp", ArquivoProjeto(ItensExemplo(),
                                   {{"d", 0, "outro texto"}, {"solta", -1, "Mod"}, {"lex", 2, "Mod"}}));
  auto m = aModeloProjeto::Carregar("p.tzp");
  EXPECT_EQ(m->Raiz().Descricao->Descricao, "d");
  EXPECT_EQ(m->Raiz().Filhos()[1]->Descricao->Descricao, "lex");
  int descricoes = 0;
  for (int i = 0; i < m->ComponentCount(); ++i) descricoes += m->Component(i)->ClassName() == "aDescricao";
  // The dropped description leaves no record behind.
  EXPECT_EQ(descricoes, 2);
}

// A description whose node index is below -1 is reported once and attaches
// to no node; the project loads, and the sub-project it was meant for gets
// an empty description.
TEST_F(Projeto, DescriptionIndexBelowMinusOneIsReportedAndLoadingGoesOn) {
  Escrever("p.tzp", ArquivoProjeto(ItensExemplo(), {{"d", 0, "Exemplo"}, {"perdida", -7, "Lexico"}}));
  std::vector<std::string> avisos;
  // Warnings go to the callback, and loading continues instead of throwing.
  auto m = aModeloProjeto::Carregar("p.tzp", [&](const std::string& aviso) { avisos.push_back(aviso); });
  EXPECT_EQ(avisos, std::vector<std::string>{"Formato do arquivo corrompido."});
  EXPECT_EQ(m->Raiz().Descricao->Descricao, "d");
  aNoProjeto& lexico = *m->Raiz().Filhos()[1];
  EXPECT_EQ(lexico.Texto, "Lexico");
  // The sub-project gets a fresh description that points back to it.
  ASSERT_NE(lexico.Descricao, nullptr);
  EXPECT_EQ(lexico.Descricao->Descricao, "");
  EXPECT_EQ(lexico.Descricao->No, &lexico);
  EXPECT_EQ(m->NumSubProjetos(), 1);
  EXPECT_EQ(m->Modulos().size(), 3u);
  // Written again, the file holds together.
  m->Gravar();
  EXPECT_NO_THROW(aModeloProjeto::Carregar(m->Arquivo()));
}

TEST_F(Projeto, SaveAsAndMovedFilesRebaseModulePaths) {
  Escrever("proj/mods/a.tzm", "x");
  auto m = aModeloProjeto::Novo("p", "");
  m->DefinirArquivo(Pasta() + "/proj/p.tzp");
  // Inside the project folder, so it is stored relative to the folder, as mods/a.tzm.
  m->AdicionarModulo(nullptr, Pasta() + "/proj/mods/a.tzm");
  // Backslashes become slashes and the path stays as given.
  m->AdicionarModulo(nullptr, "d:\\lib\\x.tzm");
  m->Opcoes().MaquinaInicial = "mods/a.tzm";
  EXPECT_EQ(m->Modulos(), (std::vector<std::string>{"mods/a.tzm", "d:/lib/x.tzm"}));
  m->Gravar();

  // Copied elsewhere: the modules stay where they were.
  fs::create_directories("copia");
  fs::copy_file("proj/p.tzp", "copia/p.tzp");
  // The stored file name differs, so relative paths are rebased toward the original folder, where
  // a.tzm still is.
  auto copia = aModeloProjeto::Carregar("copia/p.tzp");
  EXPECT_EQ(copia->Modulos(), (std::vector<std::string>{"../proj/mods/a.tzm", "d:/lib/x.tzm"}));
  EXPECT_EQ(copia->Opcoes().MaquinaInicial, "../proj/mods/a.tzm");
  EXPECT_TRUE(copia->Modificado());

  // The whole folder moved: the modules moved with it and keep their texts.
  fs::rename("proj", "movida");
  auto movida = aModeloProjeto::Carregar("movida/p.tzp");
  // The old folder is gone, and the module is found relative to the new one, so its text is kept.
  EXPECT_EQ(movida->Modulos(), (std::vector<std::string>{"mods/a.tzm", "d:/lib/x.tzm"}));
  EXPECT_TRUE(movida->Modificado());

  // Changing the file name rebases the relative paths onto the new folder.
  movida->DefinirArquivo(Pasta() + "/outro/p.tzp");
  EXPECT_EQ(movida->Modulos(), (std::vector<std::string>{"../movida/mods/a.tzm", "d:/lib/x.tzm"}));
}

TEST_F(Projeto, RemovingModulesMovesTheInitialMachine) {
  auto m = aModeloProjeto::Novo("p", "");
  aNoProjeto& a = m->AdicionarModulo(nullptr, "a.tzm");
  aNoProjeto& sub = m->AdicionarSubProjeto(nullptr, "S", "");
  aNoProjeto& b = m->AdicionarModulo(&sub, "b.tzm");
  m->Opcoes().MaquinaInicial = "a.tzm";
  m->RemoverModulo(a);
  // The initial machine moves to the next module left, even inside a sub-project, and becomes ""
  // when none remain.
  EXPECT_EQ(m->Opcoes().MaquinaInicial, "b.tzm");
  m->RemoverModulo(b);
  EXPECT_EQ(m->Opcoes().MaquinaInicial, "");
  EXPECT_EQ(m->NumModulos(), 0);
}

TEST_F(Projeto, RemovingASubProjectWithOrWithoutItsItems) {
  auto m = aModeloProjeto::Novo("p", "");
  aNoProjeto& s = m->AdicionarSubProjeto(nullptr, "S", "");
  m->AdicionarModulo(&s, "a.tzm");
  aNoProjeto& t = m->AdicionarSubProjeto(&s, "T", "");
  m->AdicionarModulo(&t, "b.tzm");
  m->AdicionarModulo(nullptr, "c.tzm");
  // Without its items: children go, in order, after the later siblings.
  m->RemoverSubProjeto(s, false);
  std::vector<std::string> textos;
  for (const auto& f : m->Raiz().Filhos()) textos.push_back(f->Texto);
  EXPECT_EQ(textos, (std::vector<std::string>{"c.tzm", "a.tzm", "T"}));
  EXPECT_EQ(m->NumSubProjetos(), 1);
  // With its items: everything below goes and both counters drop.
  m->RemoverSubProjeto(*m->Raiz().Filhos()[2], true);
  EXPECT_EQ(m->Modulos(), (std::vector<std::string>{"c.tzm", "a.tzm"}));
  EXPECT_EQ(m->NumSubProjetos(), 0);
  EXPECT_EQ(m->NumModulos(), 2);
  EXPECT_EQ(m->TextoEstatisticas(), "Estatísticas: 2 Módulos, 0 Sub-Projetos.");
}

TEST_F(Projeto, AddedItemsGoBelowTheSelectedSubProjectOrTheSelectedModulesParent) {
  auto m = aModeloProjeto::Novo("p", "");
  aNoProjeto& s = m->AdicionarSubProjeto(nullptr, "S", "");
  aNoProjeto& a = m->AdicionarModulo(&s, "a.tzm");
  // Adding below a module puts b.tzm under that module's parent S, so S ends with two children.
  m->AdicionarModulo(&a, "b.tzm");
  m->AdicionarModulo(nullptr, "c.tzm");
  EXPECT_EQ(s.NumeroFilhos(), 2);
  EXPECT_EQ(m->Raiz().NumeroFilhos(), 2);
  // Editing the root renames the project itself.
  m->EditarNo(m->Raiz(), "Novo nome", "desc");
  EXPECT_EQ(m->Nome(), "Novo nome");
  EXPECT_EQ(m->Raiz().Texto, "Novo nome");
  EXPECT_EQ(m->TextoEstatisticas(), "Estatísticas: 3 Módulos, 1 Sub-Projeto.");
}

TEST_F(Projeto, ModulesOfAnActionAreTheSelectedOneOrAll) {
  auto m = aModeloProjeto::Novo("p", "");
  aNoProjeto& s = m->AdicionarSubProjeto(nullptr, "S", "");
  aNoProjeto& a = m->AdicionarModulo(&s, "a.tzm");
  m->AdicionarModulo(nullptr, "b.tzm");
  const std::vector<std::string> todos = m->Modulos();
  for (TAcaoProjeto acao : {acCompilarProjeto, acChecarProjeto, acMontar, acPrepararExecucao, acGerarCodigoFonte})
    EXPECT_EQ(m->ModulosDaAcao(acao, &a), todos) << int(acao);
  for (TAcaoProjeto acao : {acCompilarModulo, acChecarModulo}) {
    EXPECT_EQ(m->ModulosDaAcao(acao, &a), std::vector<std::string>{a.Texto}) << int(acao);
    // Single-module actions need a selected module: with none they give no value, and with a
    // sub-project they abort.
    EXPECT_FALSE(m->ModulosDaAcao(acao, nullptr).has_value()) << int(acao);
    EXPECT_THROW(m->ModulosDaAcao(acao, &s), EAbort) << int(acao);
  }
}

TEST_F(Projeto, ANewModuleFileIsWrittenOnlyWhereNoneIs) {
  CriarModulo("Novo.tzm");
  EXPECT_EQ(teste::Ler("Novo.tzm"), TextoNovoModulo("Novo.tzm"));
  std::ofstream("Velho.tzm", std::ios::binary) << "texto do usuario";
  // An existing file keeps the user's text.
  CriarModulo("Velho.tzm");
  EXPECT_EQ(teste::Ler("Velho.tzm"), "texto do usuario");
}

}  // namespace
}  // namespace tavo
