// A recogniser run from its code files gives the outcome of the same
// recogniser built in memory: modules written as object code, linked, written
// as executable code and loaded again.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/acao_elementar.h"
#include "engine/cadeia_entrada.h"
#include "engine/codigo_objeto.h"
#include "engine/funcao.h"
#include "support/reconhecedor_teste.h"

namespace tavo::teste {
namespace {

struct CodigoExecutado : TesteEmPasta {
  std::vector<Erro> erros;

  ~CodigoExecutado() override {
    delete Contexto().CadeiaEntradaAtual;
    Contexto().CallBackProcsAtual = nullptr;
  }

  // A compiler whose record keeps every error; the record becomes the
  // thread's current one, as the library operations make it.
  Possuido<aCompilador> Compilador() {
    auto* cb = new aCallBackProcs;
    cb->AdicionarErro = [this](int32_t l, int32_t ci, int32_t cf, const std::string& m) {
      erros.push_back({l, ci, cf, m});
    };
    Contexto().CallBackProcsAtual = cb;
    return Possuido<aCompilador>(new aCompilador(nullptr, cb, "C"));
  }

  static aEstado* E(aSubMaquina* m, const std::string& nome) {
    auto* e = new aEstado(m, m->CallBackProcs, nome);
    e->DefinirConfiguracaoInicial();
    m->AdicionarEstado(e);
    if (m->EstadoInicial == nullptr) m->DefinirEstadoInicial(e);
    return e;
  }

  // P: on 'a' calls Q, then takes the atom 200 that Q returns; on 'b' its
  // pre action F(p3, 'c') inserts p3 --c--> accept, so "abc" is accepted
  // only once F has run. Q accepts 'a' and returns `retorno`.
  static aTransicao* MontarP(aSubMaquina* p) {
    aEstado* p1 = E(p, "p1");
    aEstado* p2 = E(p, "p2");
    aEstado* p3 = E(p, "p3");
    p1->DefinirTransicaoSemantica('a', nullptr, 0, "Q", "", nullptr, nullptr);
    p1->DefinirTransicaoSemantica(200, p2, 0, "", "", nullptr, nullptr);
    auto* f = new aFuncao(p, "F");
    f->NumeroParametros = 2;
    f->TiposVariaveis = {TipoEstado, TipoAtomo};
    aAcaoElementar* inclusao = aAcaoElementar::CreateInclusao(f);
    inclusao->DefinirPadrao(nullptr, -1, nullptr, 0, "", "", nullptr, nullptr, 0, -1, 1, -1);
    f->AdicionarAcaoElementar(inclusao);
    aAcaoAdaptativa* pre = aAcaoAdaptativa::CreateFunction(f);
    pre->AdicionarParametroEstado(p3);
    pre->AdicionarParametroAtomo('c');
    p2->DefinirTransicaoSemantica('b', p3, 0, "", "", pre, nullptr);
    return p1->ObterTransicaoAtomo('a');
  }
  static void MontarQ(aSubMaquina* q, int32_t retorno) {
    E(q, "q1")->DefinirTransicaoSemantica('a', nullptr, retorno, "", "", nullptr, nullptr);
  }

  Possuido<aCompilador> EmMemoria() {
    Possuido<aCompilador> c = Compilador();
    auto* p = new aSubMaquina(c.get(), c->CallBackProcs.get(), "P");
    auto* q = new aSubMaquina(c.get(), c->CallBackProcs.get(), "Q");
    for (aSubMaquina* m : {p, q}) {
      m->NomeMaquinaEntrada = "CadeiaEntrada";
      c->AdicionarMaquina(m);
    }
    aTransicao* chamada = MontarP(p);
    chamada->DefinirSubMaquina(q);
    chamada->Pendente.reset();
    MontarQ(q, 200);
    c->DefinirMaquinaInicial(p);
    return c;
  }

  // Each module compiled as the semantic routines leave it, then saved.
  void SalvarModulos() {
    Possuido<aCompilador> c = Compilador();
    for (const char* nome : {"P", "Q"}) {
      auto* m = new aSubMaquina(nullptr, nullptr, nome);
      m->MarcarModulo();
      m->NomeMaquinaEntrada = "CadeiaEntrada";
      if (m->Nome() == "P")
        MontarP(m);
      else
        MontarQ(m, -200);  // a global code, stored negated
      c->MaquinaGerada = m;
      c->SalvarCodigoObjeto(m->Nome() + ".tzo");
      delete m;
      c->MaquinaGerada = nullptr;
    }
  }

  Possuido<aCompilador> Ligado() {
    Possuido<aCompilador> c = Compilador();
    c->DefinirNome("Proj");
    c->CarregarCodigoObjeto("P.tzo", true);
    c->CarregarCodigoObjeto("Q.tzo", false);
    c->Ligar();
    return c;
  }

  Possuido<aCompilador> Carregado() {
    Possuido<aCompilador> ligado = Ligado();
    SalvarCodigoExecutavel(*ligado, "Proj.tzl");
    Possuido<aCompilador> c = Compilador();
    c->DefinirNome("");
    delete Contexto().CadeiaEntradaAtual;
    Contexto().CadeiaEntradaAtual = new aCadeiaEntrada(nullptr);
    CarregarCodigoExecutavel(*c, "Proj.tzl");
    c->Ligar();
    return c;
  }

  // How the run over `texto` ended, and its errors.
  std::string Executar(aCompilador& c, const std::string& texto) {
    erros.clear();
    Contexto().CallBackProcsAtual = c.CallBackProcs.get();
    delete Contexto().CadeiaEntradaAtual;
    Contexto().CadeiaEntradaAtual = new aCadeiaEntrada(nullptr);
    std::istringstream fonte(texto);
    std::ostringstream desfecho;
    try {
      c.ExecutarCompilador("fonte.txt", fonte);
    } catch (const EAbort& e) {
      desfecho << "abort " << e.Message();
    }
    for (const Erro& e : erros) desfecho << " " << e;
    return desfecho.str();
  }
};

TEST_F(CodigoExecutado, ArquivosDeCodigoReconhecemComoEmMemoria) {
  SalvarModulos();
  for (const char* texto : {"abc", "abd", "ab", "b"}) {
    SCOPED_TRACE(texto);
    std::string esperado = Executar(*EmMemoria(), texto);
    EXPECT_EQ(Executar(*Ligado(), texto), esperado);
    EXPECT_EQ(Executar(*Carregado(), texto), esperado);
  }
  EXPECT_EQ(Executar(*EmMemoria(), "abc"), "");
  EXPECT_NE(Executar(*EmMemoria(), "abd"), "");
}

}  // namespace
}  // namespace tavo::teste
