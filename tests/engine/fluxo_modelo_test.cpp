// Stream forms of the model and the code files: exact bytes of the small
// cases, a whole recogniser written, read and written again, module atoms
// renumbered at link time, and the failures of loading.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "engine/acao_elementar.h"
#include "engine/arquivo_atomico.h"
#include "engine/codigo_objeto.h"
#include "engine/compilador.h"
#include "engine/contexto.h"
#include "engine/erros.h"
#include "engine/fluxo_componentes.h"
#include "engine/funcao.h"
#include "support/fluxo_teste.h"
#include "support/memoria_limitada.h"
#include "support/oraculo_fluxo.h"
#include "support/pasta_temporaria.h"

namespace tavo {
namespace {

namespace fs = std::filesystem;
using teste::H;
using teste::Hex;
using teste::N;

std::string Escrever(TComponent& raiz) {
  TWriter w;
  w.WriteRootComponent(raiz);
  return w.Bytes();
}

std::string LerArquivo(const std::string& nome) {
  std::ifstream in(nome, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

aEstado* NovoEstado(aSubMaquina* m, const std::string& nome) {
  auto* e = new aEstado(m, nullptr, nome);
  m->AdicionarEstado(e);
  return e;
}

TEST(FluxoModelo, EstadoSemTransicoesEscreveListaVaziaEDebugInfoFalso) {
  aSubMaquina m(nullptr, nullptr, "M");
  aEstado* e = NovoEstado(&m, "e1");
  EXPECT_EQ(Hex(Escrever(*e)),
            Hex("TPF0" + N("aEstado") + N("e1") + N("DebugInfo") + H("08") + N("Transicoes") + H("01 00 00 00")));
}

TEST(FluxoModelo, ReferenciaAEstadoDependeDaRaiz) {
  aCompilador c(nullptr, new aCallBackProcs, "C");
  auto* m = new aSubMaquina(&c, nullptr, "M");
  c.AdicionarMaquina(m);
  aEstado* e1 = NovoEstado(m, "e1");
  aEstado* e2 = NovoEstado(m, "e2");
  e1->DefinirTransicao('a', e2, 0, nullptr, nullptr, nullptr, nullptr);
  std::string transicao = N("aTransicao") + N("") + N("ProximoEstado") + H("07");
  EXPECT_NE(Escrever(*m).find(transicao + N("e2")), std::string::npos);
  EXPECT_NE(Escrever(c).find(transicao + N("M.e2")), std::string::npos);
}

// A recogniser of two machines: a scanner reading characters and a parser
// calling it, with a source position, pending names and routine names.
struct Reconhecedor {
  Possuido<aCompilador> c{new aCompilador(nullptr, new aCallBackProcs, "Proj")};
  aSubMaquina* scan = new aSubMaquina(c.get(), nullptr, "Scan");
  aSubMaquina* prod = new aSubMaquina(c.get(), nullptr, "Prod");

  Reconhecedor() {
    scan->NomeMaquinaEntrada = "CadeiaEntrada";
    scan->ArquivoFonte = "scan.tzm";
    scan->GerarImagemAtomo = true;
    prod->NomeMaquinaEntrada = "Scan";
    c->AdicionarMaquina(prod);
    c->AdicionarMaquina(scan);
    // Added out of name order: the stream keeps name order.
    aEstado* s2 = NovoEstado(scan, "e2");
    aEstado* s1 = NovoEstado(scan, "e1");
    s1->DebugInfo.reset(new aDebugInfo(nullptr));
    s1->DebugInfo->Linha = 300;
    s1->DebugInfo->ColunaInicio = 2;
    s1->DebugInfo->ColunaFim = 9;
    s1->DefinirTransicao('z', s2, 0, nullptr, nullptr, nullptr, nullptr);
    s1->DefinirTransicao('a', s2, 0, nullptr, nullptr, nullptr, nullptr);
    s2->DefinirTransicao(255, nullptr, 61, nullptr, nullptr, nullptr, nullptr);
    scan->DefinirEstadoInicial(s1);
    aEstado* p1 = NovoEstado(prod, "e1");
    aEstado* p3 = NovoEstado(prod, "e3");
    p1->DefinirTransicaoSemantica(0, p1, 0, "Scan", "", nullptr, nullptr);
    p1->DefinirTransicaoSemantica(61, p3, 0, "", "Rotina", nullptr, nullptr);
    p1->ObterTransicaoAtomo(0)->DefinirSubMaquina(scan);
    p1->ObterTransicaoAtomo(0)->Pendente.reset();
    p3->DefinirTransicaoSemantica(59, nullptr, 0, "Externa", "", nullptr, nullptr);
    prod->DefinirEstadoInicial(p1);
    c->DefinirMaquinaInicial(prod);
    c->BibliotecaSemantica = "Tavo100Seman.so";
    Adaptativo(p1, p3);
  }

  // Function F(state, atom) of Prod with a variable and a generator: a query
  // of the destination, a deletion, two insertions added as I1 then I2, an
  // initial action with every kind of argument and a composite final action;
  // the transition Prod.e3 --60--> takes F as its pre action.
  void Adaptativo(aEstado* p1, aEstado* p3) {
    auto* f = new aFuncao(prod, "F");
    f->NumeroParametros = 2;
    f->NumeroVariaveis = 1;
    f->NumeroGeradores = 1;
    f->TiposVariaveis = {TipoEstado, TipoAtomo, TipoEstado, TipoEstado};
    aAcaoElementar* consulta = aAcaoElementar::CreateConsulta(f);
    consulta->DefinirPadrao(p1, 61, nullptr, 0, "", "", nullptr, nullptr, -1, 2, -1, -1);
    f->AdicionarAcaoElementar(consulta);
    aAcaoElementar* exclusao = aAcaoElementar::CreateExclusao(f);
    exclusao->DefinirPadrao(p1, 61, p3, 0, "", "", nullptr, nullptr, 0, -1, -1, -1);
    f->AdicionarAcaoElementar(exclusao);
    i1 = aAcaoElementar::CreateInclusao(f);
    auto* pre = aAcaoAdaptativa::CreateFunction(f);
    pre->AdicionarParametroOffset(0);
    pre->AdicionarParametroAtomo(61);
    i1->DefinirPadrao(nullptr, -1, p3, 5, "Scan", "Rotina", pre, nullptr, 0, -1, 1, -1);
    f->AdicionarAcaoElementar(i1);
    i2 = aAcaoElementar::CreateInclusao(f);
    i2->DefinirPadrao(p3, 59, nullptr, 0, "", "", nullptr, nullptr, -1, 3, -1, -1);
    f->AdicionarAcaoElementar(i2);
    aAcaoAdaptativa* inicial = aAcaoAdaptativa::CreateOwnerFunction(f, f);
    inicial->AdicionarParametroEstado(p3);
    inicial->AdicionarParametroAtomo(-70 + 140);
    inicial->AdicionarParametroSubMaquina(scan);
    inicial->AdicionarParametroOffset(2);
    f->AcaoInicial = inicial;
    aAcaoAdaptativa* final_ = aAcaoAdaptativa::CreateFunction(nullptr);
    final_->Composta = true;
    final_->FuncaoCompostaNome = "G";
    final_->FuncaoCompostaSubMaquina = "Scan";
    f->AcaoFinal = final_;
    aAcaoAdaptativa* chamada = aAcaoAdaptativa::CreateFunction(f);
    chamada->AdicionarParametroEstado(p1);
    chamada->AdicionarParametroAtomo(60);
    p3->DefinirTransicaoSemantica(60, p1, 0, "", "", chamada, nullptr);
  }

  aAcaoElementar* i1 = nullptr;
  aAcaoElementar* i2 = nullptr;
};

std::vector<std::string> NomesDasAcoes(const aFuncao& f) {
  std::vector<std::string> nomes;
  for (int i = 0; i < f.AcoesElementares.Count(); ++i) nomes.push_back(f.AcoesElementares.Item(i)->Name());
  return nomes;
}

TEST(FluxoModelo, CodigoExecutavelLidoEEscritoDeNovoDaOsMesmosBytes) {
  teste::PastaTemporaria pasta;
  Reconhecedor r;
  SalvarCodigoExecutavel(*r.c, "Proj.tzl");
  std::string bytes = LerArquivo("Proj.tzl");

  aCallBackProcs cb;
  Contexto().CallBackProcsAtual = &cb;
  aCompilador lido(nullptr, new aCallBackProcs, "");
  CarregarCodigoExecutavel(lido, "Proj.tzl");
  Contexto().CallBackProcsAtual = nullptr;

  EXPECT_EQ(lido.Nome(), "Proj");
  EXPECT_EQ(lido.BibliotecaSemantica, "Tavo100Seman.so");
  ASSERT_EQ(lido.Maquinas().Count(), 2);
  EXPECT_EQ(lido.Maquinas().NomeItem(1), "Prod");
  aSubMaquina* scan = lido.ObterMaquinaNome("scan");
  aSubMaquina* prod = lido.ObterMaquinaNome("prod");
  ASSERT_NE(scan, nullptr);
  ASSERT_NE(prod, nullptr);
  EXPECT_EQ(lido.MaquinaInicial, prod);
  EXPECT_EQ(scan->NomeMaquinaEntrada, "CadeiaEntrada");
  EXPECT_EQ(scan->ArquivoFonte, "scan.tzm");
  EXPECT_TRUE(scan->GerarImagemAtomo);
  EXPECT_FALSE(prod->GerarImagemAtomo);
  EXPECT_EQ(scan->CallBackProcs, &cb);
  aEstado* s1 = scan->ObterEstadoNome("e1");
  aEstado* s2 = scan->ObterEstadoNome("e2");
  ASSERT_NE(s1, nullptr);
  EXPECT_EQ(scan->EstadoInicial, s1);
  EXPECT_EQ(s1->CallBackProcs, &cb);
  ASSERT_TRUE(s1->DebugInfo);
  EXPECT_EQ(s1->DebugInfo->Linha, 300);
  EXPECT_EQ(s1->DebugInfo->ColunaFim, 9);
  EXPECT_FALSE(s2->DebugInfo);
  EXPECT_EQ(s1->ObterTransicaoAtomo('a')->ProximoEstado(), s2);
  EXPECT_EQ(s2->ObterTransicaoAtomo(255)->ProximoEstado(), nullptr);
  EXPECT_EQ(s2->ObterTransicaoAtomo(255)->AtomoAEmpilhar(), 61);
  aEstado* p1 = prod->ObterEstadoNome("e1");
  aEstado* p3 = prod->ObterEstadoNome("e3");
  EXPECT_EQ(p1->ObterTransicaoAtomo(0)->SubMaquina(), scan);
  aTransicao* rotina = p1->ObterTransicaoAtomo(61);
  EXPECT_EQ(rotina->RotinaSemantica, "Rotina");
  aTransicao* externa = p3->ObterTransicaoAtomo(59);
  ASSERT_TRUE(externa->Pendente);
  EXPECT_EQ(externa->Pendente->NomeSubMaquina, "Externa");
  // They wait for the link, in the order read: the machine of one, then the
  // machine of a pattern (Scan is read after Prod), then the routine of the
  // other, registered once everything was read.
  ASSERT_TRUE(lido.TransicoesLigar);
  auto* incluiScan = dynamic_cast<aAcaoElementar*>(prod->ObterFuncaoNome("F")->FindComponent("AcaoInclusao_3"));
  ASSERT_NE(incluiScan, nullptr);
  EXPECT_EQ(*lido.TransicoesLigar, (std::vector<aTransicao*>{externa, incluiScan->TransicaoPadrao(), rotina}));

  // The adaptive function, its actions and arguments.
  aFuncao* f = prod->ObterFuncaoNome("F");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->NumeroParametros, 2);
  EXPECT_EQ(f->NumeroVariaveis, 1);
  EXPECT_EQ(f->NumeroGeradores, 1);
  EXPECT_EQ(f->TiposVariaveis, (std::vector<int32_t>{TipoEstado, TipoAtomo, TipoEstado, TipoEstado}));
  // Each read reverses the order within a kind: I2 ran first, now I1 does.
  EXPECT_EQ(NomesDasAcoes(*r.c->ObterMaquinaNome("Prod")->ObterFuncaoNome("F")),
            (std::vector<std::string>{"AcaoConsulta_1", "AcaoExclusao_2", "AcaoInclusao_4", "AcaoInclusao_3"}));
  EXPECT_EQ(NomesDasAcoes(*f),
            (std::vector<std::string>{"AcaoConsulta_1", "AcaoExclusao_2", "AcaoInclusao_3", "AcaoInclusao_4"}));
  auto* i1 = dynamic_cast<aAcaoElementar*>(f->FindComponent("AcaoInclusao_3"));
  ASSERT_NE(i1, nullptr);
  EXPECT_EQ(i1->Tipo, 'i');
  EXPECT_EQ(i1->EstadoOrigem, nullptr);
  EXPECT_EQ(i1->AtomoOrigem, -1);
  EXPECT_EQ(i1->OrigemOffset, 0);
  EXPECT_EQ(i1->AtomoOrigemOffset, 1);
  EXPECT_TRUE(i1->Ref);
  aTransicao* padrao = i1->TransicaoPadrao();
  ASSERT_NE(padrao, nullptr);
  EXPECT_EQ(padrao->ProximoEstado(), p3);
  EXPECT_EQ(padrao->AtomoAEmpilhar(), 5);
  ASSERT_TRUE(padrao->Pendente);
  ASSERT_NE(padrao->AcaoPre(), nullptr);
  EXPECT_EQ(padrao->AcaoPre()->Funcao, f);
  ASSERT_EQ(padrao->AcaoPre()->NumeroArgumentos(), 2);
  EXPECT_EQ(padrao->AcaoPre()->Parametros[0]->Offset, 0);
  EXPECT_EQ(padrao->AcaoPre()->Parametros[1]->Atomo, 61);
  EXPECT_EQ(dynamic_cast<aAcaoElementar*>(f->FindComponent("AcaoExclusao_2"))->EstadoOrigem, p1);
  aAcaoAdaptativa* inicial = f->AcaoInicial;
  ASSERT_NE(inicial, nullptr);
  EXPECT_EQ(inicial->Funcao, f);
  EXPECT_TRUE(inicial->Ref);
  ASSERT_EQ(inicial->NumeroArgumentos(), 4);
  EXPECT_EQ(inicial->Parametros[0]->Estado, p3);
  EXPECT_EQ(inicial->Parametros[1]->Atomo, 70);
  EXPECT_EQ(inicial->Parametros[2]->SubMaquina, scan);
  EXPECT_EQ(inicial->Parametros[3]->Offset, 2);
  aAcaoAdaptativa* final_ = f->AcaoFinal;
  ASSERT_NE(final_, nullptr);
  EXPECT_EQ(final_->Funcao, nullptr);
  EXPECT_TRUE(final_->Composta);
  EXPECT_EQ(final_->FuncaoCompostaSubMaquina, "Scan");
  ASSERT_TRUE(lido.AcoesCompostas);
  EXPECT_EQ(*lido.AcoesCompostas, std::vector<aAcaoAdaptativa*>{final_});
  aAcaoAdaptativa* chamada = p3->ObterTransicaoAtomo(60)->AcaoPre();
  ASSERT_NE(chamada, nullptr);
  EXPECT_EQ(chamada->Funcao, f);
  EXPECT_EQ(chamada->Parametros[0]->Estado, p1);
  EXPECT_EQ(p3->ObterTransicaoAtomo(60)->AcaoPos(), nullptr);

  // Written again: the same bytes but for the order of the insertions; a
  // second round trip restores it.
  SalvarCodigoExecutavel(lido, "De novo.tzl");
  std::string de_novo = LerArquivo("De novo.tzl");
  EXPECT_NE(de_novo, bytes);
  EXPECT_EQ(de_novo.size(), bytes.size());
  aCompilador outra(nullptr, new aCallBackProcs, "");
  CarregarCodigoExecutavel(outra, "De novo.tzl");
  SalvarCodigoExecutavel(outra, "Outra.tzl");
  EXPECT_EQ(Hex(LerArquivo("Outra.tzl")), Hex(bytes));
}

// A module machine as the semantic routines leave it: token-level, origin
// atoms index the imports, pushed atoms the exports.
aSubMaquina* Modulo(aCompilador& c, const std::string& nome, std::vector<std::string> imports,
                    std::vector<std::string> exports) {
  auto* m = new aSubMaquina(nullptr, nullptr, nome);
  m->MarcarModulo();
  m->NomeMaquinaEntrada = "Scan";
  m->Imports().ImagemAtomos = std::move(imports);
  m->Exports().ImagemAtomos = std::move(exports);
  delete c.MaquinaGerada;
  c.MaquinaGerada = m;
  return m;
}

struct CodigoObjeto : teste::TesteEmPasta {
  aCallBackProcs* cb = new aCallBackProcs;
  aCompilador compilador{nullptr, cb, "Proj"};  // frees its MaquinaGerada

  // Module A reads idTK and b (exported by B), pushes a and the global -70,
  // and calls B.
  void SalvarA() {
    aSubMaquina* m = Modulo(compilador, "A", {"emptyTK", "idTK", "b"}, {"emptyTK", "a"});
    aEstado* e1 = NovoEstado(m, "e1");
    aEstado* e2 = NovoEstado(m, "e2");
    e1->DefinirTransicaoSemantica(0, e1, 0, "B", "", nullptr, nullptr);
    e1->DefinirTransicaoSemantica(1, e2, 1, "", "", nullptr, nullptr);
    e2->DefinirTransicaoSemantica(2, nullptr, -70, "", "", nullptr, nullptr);
    m->DefinirEstadoInicial(e1);
    // An insertion from e1 on idTK that pushes a.
    auto* f = new aFuncao(m, "F");
    aAcaoElementar* inclusao = aAcaoElementar::CreateInclusao(f);
    inclusao->DefinirPadrao(e1, 1, e2, 1, "", "", nullptr, nullptr, -1, -1, -1, -1);
    f->AdicionarAcaoElementar(inclusao);
    compilador.SalvarCodigoObjeto("A.tzo");
  }
  // Module B reads a (exported by A) and pushes b.
  void SalvarB() {
    aSubMaquina* m = Modulo(compilador, "B", {"emptyTK", "A"}, {"emptyTK", "b"});
    aEstado* e1 = NovoEstado(m, "e1");
    e1->DefinirTransicaoSemantica(1, nullptr, 1, "", "", nullptr, nullptr);
    m->DefinirEstadoInicial(e1);
    compilador.SalvarCodigoObjeto("B.tzo");
  }
};

TEST_F(CodigoObjeto, AtomosLocaisGanhamOsNumerosGlobaisNaLigacao) {
  SalvarA();
  SalvarB();
  aCompilador ligador(nullptr, new aCallBackProcs, "Proj");
  ligador.CarregarCodigoObjeto("A.tzo", true);
  ligador.CarregarCodigoObjeto("B.tzo", false);
  EXPECT_EQ(ligador.NumeroAtomo("a"), 60);
  EXPECT_EQ(ligador.NumeroAtomo("b"), 61);
  // Not in the machine table before the link reads the bodies.
  EXPECT_EQ(ligador.ObterMaquinaNome("A"), nullptr);
  ligador.CarregarMaquinasPendentes();
  EXPECT_TRUE(ligador.MaquinasPendentes.empty());

  aSubMaquina* a = ligador.ObterMaquinaNome("A");
  aSubMaquina* b = ligador.ObterMaquinaNome("B");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(ligador.MaquinaInicial, a);
  aEstado* e1 = a->ObterEstadoNome("e1");
  aEstado* e2 = a->ObterEstadoNome("e2");
  ASSERT_NE(e1->ObterTransicaoAtomo(23), nullptr);  // idTK
  EXPECT_EQ(e1->ObterTransicaoAtomo(23)->AtomoAEmpilhar(), 60);
  EXPECT_EQ(e1->ObterTransicaoAtomo(1), nullptr);
  ASSERT_NE(e2->ObterTransicaoAtomo(61), nullptr);  // b, exported by the module loaded second
  EXPECT_EQ(e2->ObterTransicaoAtomo(61)->AtomoAEmpilhar(), 70);
  // A's call of B, read before B's body, waits for the link.
  aTransicao* chamada = e1->ObterTransicaoAtomo(0);
  ASSERT_TRUE(chamada->Pendente);
  EXPECT_EQ(*ligador.TransicoesLigar, std::vector<aTransicao*>{chamada});
  EXPECT_EQ(b->ObterEstadoNome("e1")->ObterTransicaoAtomo(60)->AtomoAEmpilhar(), 61);
  aAcaoElementar* inclusao = a->ObterFuncaoNome("F")->AcoesElementares.Item(0);
  EXPECT_EQ(inclusao->EstadoOrigem, e1);
  EXPECT_EQ(inclusao->AtomoOrigem, 23);
  EXPECT_EQ(inclusao->TransicaoPadrao()->AtomoAEmpilhar(), 60);

  // A second link reads nothing.
  ligador.CarregarMaquinasPendentes();
  EXPECT_EQ(ligador.Maquinas().Count(), 2);
}

TEST_F(CodigoObjeto, AtomoQueNenhumModuloExportaFalhaComOSeuNome) {
  SalvarA();
  aCompilador ligador(nullptr, new aCallBackProcs, "Proj");
  ligador.CarregarCodigoObjeto("A.tzo", true);  // b is exported by nobody
  try {
    ligador.CarregarMaquinasPendentes();
    FAIL() << "read an atom nobody exports";
  } catch (const EReadError& e) {
    EXPECT_NE(e.Message().find("\"b\""), std::string::npos) << e.Message();
    EXPECT_NE(e.Message().find("\"A\""), std::string::npos) << e.Message();
  }
  // The failed machine is gone with what it registered.
  EXPECT_EQ(ligador.ComponentCount(), 0);
  EXPECT_EQ(ligador.MaquinaInicial, nullptr);
  EXPECT_TRUE(!ligador.TransicoesLigar || ligador.TransicoesLigar->empty());
  EXPECT_TRUE(ligador.MaquinasPendentes.empty());
}

TEST_F(CodigoObjeto, ArquivoObjetoAusenteReportadoENadaPendente) {
  aCompilador ligador(nullptr, new aCallBackProcs, "Proj");
  try {
    ligador.CarregarCodigoObjeto("falta.tzo", false);
    FAIL();
  } catch (const EAbort& e) {
    EXPECT_EQ(e.Message(), "");
  }
  EXPECT_EQ(ligador.CallBackProcs->UltimoErro, "Não encontrado arquivo objeto - falta.tzo");
  EXPECT_TRUE(ligador.MaquinasPendentes.empty());
  EXPECT_EQ(ligador.ComponentCount(), 0);
}

// Code files that are no regular files: a device that never ends, a FIFO
// without a writer, a folder. Nothing is read from them and nothing waits.
struct ArquivoNaoComum {
  const char* nome;
  const char* caminho;
};

class CodigoEmArquivoNaoComum : public CodigoObjeto, public ::testing::WithParamInterface<ArquivoNaoComum> {
 protected:
  void SetUp() override {
    ASSERT_EQ(::mkfifo("fifo.tzl", 0600), 0);
    fs::create_directory("pasta.tzl");
  }
};

TEST_P(CodigoEmArquivoNaoComum, CodigoExecutavelRecusadoSemLer) {
  aCompilador c(nullptr, new aCallBackProcs, "");
  EXPECT_THROW(CarregarCodigoExecutavel(c, GetParam().caminho), EInOutError);
  EXPECT_EQ(c.ComponentCount(), 0);
}

TEST_P(CodigoEmArquivoNaoComum, CodigoObjetoRecusadoSemLer) {
  aCompilador ligador(nullptr, new aCallBackProcs, "Proj");
  EXPECT_THROW(ligador.CarregarCodigoObjeto(GetParam().caminho, true), EAbort);
  EXPECT_EQ(ligador.CallBackProcs->UltimoErro, std::string("Não encontrado arquivo objeto - ") + GetParam().caminho);
  EXPECT_TRUE(ligador.MaquinasPendentes.empty());
  EXPECT_EQ(ligador.MaquinaInicial, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Arquivos, CodigoEmArquivoNaoComum,
                         ::testing::Values(ArquivoNaoComum{"DevZero", "/dev/zero"},
                                           ArquivoNaoComum{"Fifo", "fifo.tzl"},
                                           ArquivoNaoComum{"Pasta", "pasta.tzl"}),
                         [](const auto& info) { return std::string(info.param.nome); });

// Large files named as object or executable code, each a few bytes and a
// hole, read in a process that could not hold them: one past the bound is
// refused from its size; one within it that is no component stream is
// refused from its first bytes, before the rest is read.
TEST_F(CodigoObjeto, ArquivoGrandeJulgadoAntesDeSerLidoInteiro) {
  const struct {
    const char* arquivo;
    const char* inicio;
    std::size_t tamanho;
    std::string mensagem;
  } casos[] = {
      {"g.tzo", "TPF0", teste::kDoisGiB, "Não foi possível ler o arquivo \"g.tzo\": arquivo grande demais."},
      {"g.tzl", "TPF0", teste::kDoisGiB, "Não foi possível ler o arquivo \"g.tzl\": arquivo grande demais."},
      {"o.tzo", "MZ\x90\x00", std::size_t{512} << 20, erFormatoFluxo},
      {"o.tzl", "MZ\x90\x00", std::size_t{512} << 20, erFormatoFluxo},
      // Within the bound, but more than the process can hold: the last case.
      {"m.tzl", "TPF0", (std::size_t{1} << 30) - 1, "Não foi possível ler o arquivo \"m.tzl\": memória insuficiente."},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.arquivo);
    if (caso.arquivo == std::string_view("m.tzl")) TAVO_EXIGIR_MEMORIA_LIMITAVEL();
    ASSERT_TRUE(teste::EscreverEsparso(caso.arquivo, std::string_view(caso.inicio, 4), caso.tamanho));
    const std::string arquivo = caso.arquivo;
    const std::string fim = teste::EmMemoriaLimitada(
        [&arquivo] {
          aCompilador c(nullptr, new aCallBackProcs, "Proj");
          try {
            if (arquivo.ends_with(".tzo")) {
              c.CarregarCodigoObjeto(arquivo, true);
            } else {
              CarregarCodigoExecutavel(c, arquivo);
            }
            return std::string("carregado");
          } catch (const Exception& e) {
            return e.Message();
          }
        },
        std::size_t{64} << 20);
    EXPECT_EQ(fim, caso.mensagem);
  }
}

TEST_F(CodigoObjeto, ImagensIlegiveisNaoDeixamMaquinaPendente) {
  SalvarA();
  std::string bytes = LerArquivo("A.tzo");
  GravarArquivoAtomico("A.tzo", bytes.substr(0, 30));
  aCompilador ligador(nullptr, new aCallBackProcs, "Proj");
  EXPECT_THROW(ligador.CarregarCodigoObjeto("A.tzo", true), EReadError);
  EXPECT_TRUE(ligador.MaquinasPendentes.empty());
  EXPECT_EQ(ligador.ComponentCount(), 0);
  EXPECT_EQ(ligador.MaquinaInicial, nullptr);
}

TEST_F(CodigoObjeto, TruncadoEmCadaPosicaoNaoDeixaNadaPelaMetade) {
  SalvarA();
  SalvarB();
  std::string bytes = LerArquivo("A.tzo");
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    SCOPED_TRACE(n);
    GravarArquivoAtomico("T.tzo", bytes.substr(0, n));
    aCompilador ligador(nullptr, new aCallBackProcs, "Proj");
    ligador.CarregarCodigoObjeto("B.tzo", false);
    bool carregou = false;
    try {
      ligador.CarregarCodigoObjeto("T.tzo", true);
      carregou = true;
      ligador.CarregarMaquinasPendentes();
      ADD_FAILURE() << "read a truncated object code";
    } catch (const EReadError&) {
    }
    // Nothing of A stays: B stays pending when A's images failed, and B's
    // body, read before A's, stays when A's body failed.
    EXPECT_EQ(ligador.MaquinaInicial, nullptr);
    EXPECT_EQ(ligador.ComponentCount(), 1);
    EXPECT_EQ(ligador.MaquinasPendentes.size(), carregou ? 0u : 1u);
    EXPECT_EQ(ligador.Maquinas().Count(), carregou ? 1 : 0);
    EXPECT_TRUE(!ligador.TransicoesLigar || ligador.TransicoesLigar->empty());
  }
}

TEST_F(CodigoObjeto, GravacaoQueFalhaDeixaOArquivoAnterior) {
  SalvarA();
  std::string antes = LerArquivo("A.tzo");
  // A reference to an unnamed state cannot be written.
  compilador.MaquinaGerada->EstadoInicial = new aEstado(compilador.MaquinaGerada);
  EXPECT_THROW(compilador.SalvarCodigoObjeto("A.tzo"), EWriteError);
  EXPECT_EQ(LerArquivo("A.tzo"), antes);
  EXPECT_THROW(GravarArquivoAtomico("nao/existe/A.tzo", "x"), EInOutError);
  int arquivos = 0;
  for (const auto& entrada : fs::directory_iterator(".")) arquivos += entrada.is_regular_file();
  EXPECT_EQ(arquivos, 1) << "a temporary file was left behind";
}

TEST_F(CodigoObjeto, ImagensDeTextoDoOraculoLidasComoCodigoObjeto) {
  EXIGIR_ORACULO(oraculo);
  SalvarB();
  std::string bytes = LerArquivo("B.tzo");
  TReader r(bytes);
  aSubMaquina m(nullptr);
  r.ReadRootComponent(m.Exports());
  r.ReadRootComponent(m.Imports());
  std::string imagens = bytes.substr(0, r.Position());
  // The two flat streams read by the oracle and converted back byte for byte.
  std::optional<std::string> texto = oraculo->Texto(imagens);
  ASSERT_TRUE(texto);
  EXPECT_NE(texto->find("MaquinaOwner = 'B'"), std::string::npos) << *texto;
  EXPECT_EQ(oraculo->Binario(*texto), imagens);
  // An object code whose images are written as text: exports named x and
  // b, imports emptyTK and a; the body is B's.
  std::optional<std::string> fixture = oraculo->Binario(
      "object E: aSubMaquinaExports\n  MaquinaOwner = 'B'\n  ImagemAtomos.Strings = ('emptyTK' 'x' 'b')\nend\n"
      "---\n"
      "object I: aSubMaquinaImports\n  ImagemAtomos.Strings = ('emptyTK' 'x')\nend\n");
  ASSERT_TRUE(fixture);
  GravarArquivoAtomico("T.tzo", *fixture + bytes.substr(r.Position()));
  aCompilador ligador(nullptr, new aCallBackProcs, "Proj");
  ligador.CarregarCodigoObjeto("T.tzo", true);
  ligador.CarregarMaquinasPendentes();
  aSubMaquina* b = ligador.ObterMaquinaNome("B");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Exports().MaquinaOwner, "B");
  // Origin 1 is x (60); pushed 1 is x as well, by the text's images.
  ASSERT_NE(b->ObterEstadoNome("e1")->ObterTransicaoAtomo(60), nullptr);
  EXPECT_EQ(b->ObterEstadoNome("e1")->ObterTransicaoAtomo(60)->AtomoAEmpilhar(), 60);
}

}  // namespace
}  // namespace tavo
