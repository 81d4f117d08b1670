// The recognition engine. The run loop of a sub-machine steps from its initial
// state until a step ends the run; the machine accepts when the state where
// the steps stopped is marked final, and otherwise reports the unexpected
// atom. A token-level machine that starts before any character was read first
// lets its entry machine scan the first token. The loop keeps the debugger's
// thread variables: the machine in control and how control reached it.
//
// The step takes one transition from a state on the current atom. The lookup
// is one index into the state's table, which keeps a plain transition's next
// state beside it: a plain transition is taken without reading the transition
// itself. When the lookup finds nothing, the empty transition (atom 0) is
// tried without consuming. A transition that calls a sub-machine runs its
// post action, its routine and its push, then the called machine to
// acceptance, and the step goes on from the same state with the atom that
// machine left on the input. Any other transition runs its post
// action and routine, consumes the atom (through the entry machine, which may
// scan a token), marks the state final when it leaves the machine, and pushes
// its atom. While actions or a routine run, the step keeps the transition it
// works on held (aTransicao::Reter): code that deletes it, even its own
// action, frees nothing that the step still reads. Nothing is allocated per
// step; the step and the loop live together so that the step is inlined, and
// the loop is compiled once for each kind of run (with or without a step
// handler, over characters or over atoms).
//
// Without a step handler, a character-level machine that takes a plain
// transition (one that runs no code, calls nothing, pushes nothing and stays
// in the machine) followed by another takes the characters that follow
// straight from the input's block while their transitions stay plain: one
// shadow-row load and one state mark per character, the position, column
// and image settled once at the end of the run (CorrerCaracteres).
//
// A run that calls a machine, or lets its scanner scan the next token, hands
// on what it holds: the thread's context, and for a scanner over the input
// string the entry it just resolved to consume the atom. A machine linked as
// exactly an aSubMaquina (EntradaLigada::propria) then runs without a
// virtual call, a thread lookup or a second resolution of its entry; any
// other kind of machine runs through its own Executar and AvancarAtomo.
#include <cstring>
#include <typeinfo>

#include "engine/acao_adaptativa.h"
#include "engine/aninhamento.h"
#include "engine/cadeia_entrada.h"
#include "engine/callback.h"
#include "engine/compilador.h"
#include "engine/debug_info.h"
#include "engine/erros.h"
#include "engine/estado.h"
#include "engine/linhas_compiladas.h"
#include "engine/relogio.h"

namespace tavo {

namespace {

// One run of a sub-machine: what its loop and its steps share, found once
// when the run starts, so that a step reads no thread-local storage and
// compares no names.
struct Execucao {
  ContextoThread& ctx;
  aSubMaquina& maquina;
  aCadeiaEntrada& entrada;      // the thread's input string
  aSubMaquina& maquinaEntrada;  // the machine that produces maquina's atoms
  // The thread's record had a step handler when the run started (hosts
  // install handlers between runs); without one the step asks nothing.
  bool depurando;
  // The machine's atoms are the characters of the input.
  bool leCaracteres;
  // maquinaEntrada was linked as exactly an aSubMaquina: a token is
  // consumed and scanned here (AvancarEntrada), without its virtual
  // AvancarAtomo. Set when a token-level run starts.
  bool entradaPropria;
  // The compiler that owns the machine, found at the first routine a run
  // calls (and again only if the machine changes owner meanwhile): most
  // often one of the thread's compilers, which costs no dynamic cast.
  TComponent* donoVisto = nullptr;
  aCompilador* compilador = nullptr;

  aCompilador* Compilador() {
    TComponent* dono = maquina.Owner();
    if (dono != donoVisto) {
      donoVisto = dono;
      compilador = CompiladorDoDono(dono);
    }
    return compilador;
  }
  aCompilador* CompiladorDoDono(TComponent* dono) const {
    aCompilador* executavel = ctx.CompiladorExecutavel;
    if (executavel != nullptr && static_cast<TComponent*>(executavel) == dono) return executavel;
    aCompilador* atual = ctx.CompiladorAtual;
    if (atual != nullptr && static_cast<TComponent*>(atual) == dono) return atual;
    return dynamic_cast<aCompilador*>(dono);
  }
};

constexpr int32_t AtomoVazio = 0;
constexpr int32_t DepuracaoDesligada = 2;

constexpr uint8_t DirecaoInicio = 0;     // the machine takes its first step
constexpr uint8_t DirecaoRetorno = 1;    // another machine ran since its last step
constexpr uint8_t DirecaoContinua = 2;   // the same machine steps on

// The debugger's hook: the thread's step handler, while it is installed and
// has not answered 2.
void ChamarDepurador(ContextoThread& ctx) {
  aCallBackProcs* cb = ctx.CallBackProcsAtual;
  if (ctx.ModoDepuracao != DepuracaoDesligada && cb != nullptr && cb->PassoDepuracao)
    ctx.ModoDepuracao = cb->PassoDepuracao();
}

// Reports the unexpected atom through the machine's record at the input's
// line and column, and raises the silent abort.
[[noreturn]] __attribute__((noinline)) void ReportarAtomoInesperado(const aSubMaquina& maquina) {
  const aCadeiaEntrada* entrada = Contexto().CadeiaEntradaAtual;
  int32_t linha = entrada != nullptr ? entrada->Linha : 1;
  int32_t coluna = entrada != nullptr ? entrada->Coluna : 1;
  ReportarErro(RegistroDaMaquina(&maquina), linha, coluna, coluna, erAtomoNaoEsperado);
}

// Run timers: the thread's context names the machine in control and since
// when. Control passes when a machine starts, calls another, lets its entry
// machine scan a token, and accepts; only then is the coarse clock read and
// the machine that had control charged. A step reads no clock, and a machine
// that calls itself reads none either. While the ticker's word still holds
// the value the last charge read, the reading is the same and nothing is
// charged: a change of control within one tick, the usual one, costs one
// load and one compare.

// The charge when the reading may have moved: the time since the last
// change goes to `anterior`, the machine that had control. Within one tick
// (or a reading behind the last) nothing is charged: no total waits on a sum
// of nothing, and none goes down.
__attribute__((noinline)) void Cobrar(ContextoThread& ctx, aSubMaquina* anterior, int64_t palavra) {
  bool daPalavra = palavra > 0 && ctx.Relogio == nullptr;
  double agora = daPalavra ? static_cast<double>(palavra) * DiasPorNs : AgoraGrossoEmDias(ctx);
  if (anterior != nullptr && agora > ctx.MaquinaCobradaDesde) anterior->TempoTotal += agora - ctx.MaquinaCobradaDesde;
  ctx.MaquinaCobradaDesde = agora;
  ctx.PalavraCobrada = daPalavra ? palavra : ContextoThread::SemPalavraCobrada;
}

// Gives control to `maquina`; returns the machine that had it.
TAVO_EM_LINHA aSubMaquina* PassarControle(ContextoThread& ctx, aSubMaquina* maquina) {
  aSubMaquina* anterior = ctx.MaquinaCobrada;
  if (anterior == maquina) return anterior;
  ctx.MaquinaCobrada = maquina;
  int64_t palavra = palavraRelogioGrosso.load(std::memory_order_relaxed);
  if (palavra != ctx.PalavraCobrada) [[unlikely]]
    Cobrar(ctx, anterior, palavra);
  return anterior;
}

// The transition the step holds; lets it go when another is held and when
// the step ends, however it ends.
class TransicaoRetida {
 public:
  TransicaoRetida() = default;
  TransicaoRetida(const TransicaoRetida&) = delete;
  TransicaoRetida& operator=(const TransicaoRetida&) = delete;
  ~TransicaoRetida() { Soltar(); }

  void Reter(aTransicao* t) {
    if (t == t_) return;
    Soltar();
    t_ = t;
    if (t_ != nullptr) t_->Reter();
  }
  bool Retem() const { return t_ != nullptr; }
  void Soltar() {
    aTransicao* t = t_;
    t_ = nullptr;
    if (t != nullptr) t->Soltar();
  }

 private:
  aTransicao* t_ = nullptr;
};

void Informar(aCallBackProcs* cb, int32_t linha, int32_t colunaInicio, int32_t colunaFim, const std::string& msg) {
  if (cb != nullptr && cb->AdicionarErro) cb->AdicionarErro(linha, colunaInicio, colunaFim, msg);
}

// Called inside a handler: reports the exception in flight once through the
// state's record and raises it again unchanged. An abort without a message
// was reported where it was raised and passes on silently.
[[noreturn]] void ReportarFalha(const aEstado& estado, const aCadeiaEntrada& entrada, const aTransicao& t) {
  aCallBackProcs* cb = RegistroDoEstado(estado);
  try {
    throw;
  } catch (const EAbortDebugInfo& e) {
    const aDebugInfo& p = e.DebugInfo();
    if (!e.Message().empty()) Informar(cb, p.Linha, p.ColunaInicio, p.ColunaFim, e.Message());
    throw;
  } catch (const EAbort& e) {
    if (!e.Message().empty()) Informar(cb, entrada.Linha, entrada.Coluna, entrada.Coluna, e.Message());
    throw;
  } catch (...) {
    Informar(cb, 1, 1, 1, erRotinaSemantica(t.RotinaSemantica));
    throw;
  }
}

// The action's span is read once at each end: the function's time and the
// machine's are the same span.
void ExecutarAcao(const aEstado& estado, Execucao& ex, aAcaoAdaptativa& acao, const aTransicao& t) {
  Cronometro cronometro(ex.ctx);
  double decorrido = 0;
  try {
    decorrido = acao.ExecutarAcaoAdaptativa(cronometro);
  } catch (...) {
    ReportarFalha(estado, ex.entrada, t);
  }
  ex.maquina.TempoAcoesAdaptativas += decorrido;
}

// The routine gets the owning compiler's machine under construction by
// reference; what it leaves there goes back into the compiler. Its span is
// on the coarse clock: routines are often short and many.
void ChamarRotina(const aEstado& estado, Execucao& ex, aRotinaSemantica rotina, const aTransicao& t) {
  CronometroGrosso cronometro(ex.ctx);
  aCompilador* compilador = ex.Compilador();
  aSubMaquina* gerada = compilador != nullptr ? compilador->MaquinaGerada : nullptr;
  try {
    rotina(gerada, &ex.entrada, ex.entrada.CopiaImagem());
  } catch (...) {
    ReportarFalha(estado, ex.entrada, t);
  }
  if (compilador != nullptr) compilador->MaquinaGerada = gerada;
  // Most routines end within the tick they started in: nothing to add.
  if (double decorrido = cronometro.Decorrido(); decorrido != 0) ex.maquina.TempoRotinasSemanticas += decorrido;
}

// The post action, then the semantic routine, of the transition being
// taken, held while they run.
__attribute__((noinline)) void Terminar(const aEstado& estado, Execucao& ex, aTransicao& t) {
  TransicaoRetida retida;
  retida.Reter(&t);
  aRotinaSemantica rotina = t.EnderecoRotina();
  if (t.AcaoPos() != nullptr) ExecutarAcao(estado, ex, *t.AcaoPos(), t);
  if (rotina != nullptr) ChamarRotina(estado, ex, rotina, t);
}

void AvancarEntrada(Execucao& ex);
inline bool ExecutarChamada(aSubMaquina& chamada, ContextoThread& ctx);

// Consumes the current atom, then marks `estado` final when the transition
// leaves the machine. After a return the atom is the one the called machine
// left, dropped from the input; otherwise the entry machine consumes it (a
// scanner scans the next token). Reading a character runs nothing that reads
// the mark (at most the new-line handler), so there the mark goes first: the
// inlined loop then keeps fewer values across the read.
TAVO_EM_LINHA void Consumir(aEstado& estado, Execucao& ex, bool leCaracteres, bool retornou, bool final) {
  if (retornou || leCaracteres) {
    estado.EstadoFinal = final;
    ex.entrada.Ler(ex.ctx);
  } else {
    AvancarEntrada(ex);
    estado.EstadoFinal = final;
  }
}

// The transition a step takes and the atom it takes it on.
struct Escolha {
  aTransicao* t;
  int32_t atomo;
};

// The pre action of `t`, held while it runs, then `t` looked up again: the
// action may have deleted or inserted transitions.
aTransicao* ExecutarAcaoPre(aEstado& estado, Execucao& ex, aTransicao* t, int32_t atomo) {
  TransicaoRetida retida;
  retida.Reter(t);
  ExecutarAcao(estado, ex, *t->AcaoPre(), *t);
  return estado.ObterTransicaoAtomo(atomo);
}

// The choice of a transition when `t`, found for `atomo`, is missing or has
// a pre action: pre actions, then the empty transition when nothing is
// left. A null transition when the run ends here.
Escolha EscolherTransicao(aEstado& estado, Execucao& ex, aTransicao* t, int32_t atomo) {
  if (t != nullptr && t->AcaoPre() != nullptr) t = ExecutarAcaoPre(estado, ex, t, atomo);
  if (t == nullptr) {
    atomo = AtomoVazio;
    t = estado.ObterTransicaoAtomo(AtomoVazio);
    if (t != nullptr && t->AcaoPre() != nullptr) t = ExecutarAcaoPre(estado, ex, t, AtomoVazio);
  }
  return {t, atomo};
}

// Where a run of plain steps is: the character about to be consumed, and
// the position after the last character at which the image was emptied.
struct PassosSimples {
  const unsigned char* p;
  const unsigned char* ultimo;
  const unsigned char* esvaziada = nullptr;
  // The character at p can be consumed within the run.
  bool Segue() const { return p < ultimo && aCadeiaEntrada::SegueNaCorrida(p[1]); }
};

// The state after the character that follows the current one, when a run
// of plain steps can take both: the current character by a plain transition
// to `primeiro`, the next by `primeiro`'s plain transition to the state
// returned, both within the run (see PassosSimples::Segue); nullptr when the
// run would not reach a second character.
TAVO_EM_LINHA aEstado* SegundoPassoSimples(const aCadeiaEntrada& entrada, const aEstado& primeiro) {
  const aCadeiaEntrada::Corrida aberta = entrada.AbrirCorrida();
  const unsigned char* p = aberta.atual;
  if (p + 1 >= aberta.ultimo || !aCadeiaEntrada::SegueNaCorrida(p[1]) || !aCadeiaEntrada::SegueNaCorrida(p[2]))
    return nullptr;
  return primeiro.Transicoes().ProximoSimples(p[1]);
}

// A run of plain steps from `atual`, reached from `anterior` by the
// character before corrida.p, which the run consumes first. A position is a
// state or a compiled row: `proximo` gives the position after a character
// (null where the transition is not plain), `estadoDe` its state. Each step
// marks the state it leaves not final and empties the image when it reaches
// `limpa`. Returns the state reached.
template <class Posicao, class Limpa, class Proximo, class EstadoDe>
TAVO_EM_LINHA aEstado* CorrerPlano(PassosSimples& corrida, aEstado* anterior, Posicao atual, Limpa limpa,
                                   Proximo proximo, EstadoDe estadoDe) {
  for (;;) {
    anterior->EstadoFinal = false;
    ++corrida.p;
    if (atual == limpa) corrida.esvaziada = corrida.p;
    if (!corrida.Segue()) return estadoDe(atual);
    Posicao seguinte = proximo(atual, *corrida.p);
    if (seguinte == nullptr) return estadoDe(atual);
    anterior = estadoDe(atual);
    atual = seguinte;
  }
}

// Plain steps of a character-level machine run without the debugger, from
// `estado` whose plain transition to `primeiro` the current character takes,
// and whose plain transition to `segundo` the next one takes (see
// SegundoPassoSimples). The first step is taken here; the next ones take
// the next state straight from the machine's compiled rows, or else from
// the shadow row of the state's table, mark the state they leave not final
// and empty the image when they reach the initial state; the last leaves
// the state it reached for the debugger's variables. The run stops before a
// character that needs more (a line end or a byte 0 after it, a transition
// that is not plain, none at all) and before the block's last byte, which
// the full step takes. Returns the state reached.
__attribute__((noinline)) aEstado* CorrerCaracteres(aEstado& estado, Execucao& ex, aEstado* primeiro,
                                                    aEstado* segundo) {
  aCadeiaEntrada& entrada = ex.entrada;
  const aCadeiaEntrada::Corrida aberta = entrada.AbrirCorrida();
  PassosSimples corrida{aberta.atual + 1, aberta.ultimo};
  const aEstado* limpa = ex.maquina.GerarImagemAtomo ? ex.maquina.EstadoInicial : nullptr;
  estado.EstadoFinal = false;
  if (primeiro == limpa) corrida.esvaziada = corrida.p;
  const LinhasCompiladas* linhas = ex.maquina.Linhas();
  aEstado* alcancado;
  if (linhas != nullptr && segundo->IndiceLinha() != aEstado::SemLinha) {
    using Linha = const LinhasCompiladas::Linha*;
    Linha linhaLimpa =
        limpa != nullptr && limpa->IndiceLinha() != aEstado::SemLinha ? &linhas->De(limpa->IndiceLinha()) : nullptr;
    alcancado = CorrerPlano(
        corrida, primeiro, &linhas->De(segundo->IndiceLinha()), linhaLimpa,
        [](Linha linha, unsigned char c) { return linha->proxima[c]; }, [](Linha linha) { return linha->estado; });
  } else {
    alcancado = CorrerPlano(
        corrida, primeiro, segundo, limpa,
        [](const aEstado* e, unsigned char c) { return e->Transicoes().ProximoSimples(c); },
        [](aEstado* e) { return e; });
  }
  entrada.FecharCorrida(ex.ctx, corrida.p, corrida.esvaziada);
  ex.ctx.EstadoEmpilhado = alcancado;
  return alcancado;
}

// The end of a step that takes an empty transition, which consumes nothing:
// to `proximo` (nullptr: out of the machine), pushing `empilhar`.
TAVO_EM_LINHA aEstado* TomarVazia(aEstado& estado, Execucao& ex, aEstado* proximo, int32_t empilhar) {
  ex.ctx.EstadoEmpilhado = proximo;
  ex.entrada.ContarPassoSemAvanco();
  estado.EstadoFinal = proximo == nullptr;
  if (empilhar != 0) ex.entrada.EmpilharAtomo(empilhar);
  return proximo;
}

// One step from `estado`, a state of ex.maquina: the next state, or nullptr
// when the machine's run ends here. A transition that runs no code takes the
// short way.
// `depurando` and `leCaracteres` are those of `ex`, handed in by value so
// that the inlined loop keeps them in registers across its steps. With
// `correr`, a plain transition on a character starts a run of plain steps
// (CorrerCaracteres), and the step returns where the run ended.
TAVO_EM_LINHA aEstado* Passo(aEstado& estado, Execucao& ex, bool depurando, bool leCaracteres, bool correr) {
  ContextoThread& ctx = ex.ctx;
  aCadeiaEntrada& entrada = ex.entrada;
  bool retornou = false;
  for (;;) {
    int32_t atomo = entrada.AtomoCorrente();
    aTabelaTransicao::Casa casa = estado.Transicoes().Consultar(atomo);
    if (depurando) ChamarDepurador(ctx);
    // A plain transition's next state comes with it from the table: the
    // step then reads nothing of the transition.
    aEstado* proximo = casa.proximoSimples;
    int32_t empilhar = 0;
    if (proximo != nullptr) {
      if (entrada.SemAvancoDemais()) ReportarAtomoInesperado(ex.maquina);
      // A plain transition on a character may start a run of plain steps.
      if (correr && atomo != AtomoVazio && proximo->Transicoes().TemSimples()) {
        if (aEstado* segundo = SegundoPassoSimples(entrada, *proximo))
          return CorrerCaracteres(estado, ex, proximo, segundo);
      }
    } else {
      aTransicao* t = casa.transicao;
      if (t == nullptr) {
        // An empty transition that runs no code takes the short way too;
        // one that calls nothing either (a machine's usual way out) needs
        // only its next state and its push.
        aTransicao* vazia = estado.ObterTransicaoAtomo(AtomoVazio);
        if (vazia != nullptr && !vazia->RodaCodigo()) {
          if ((vazia->Tipo() & aTransicao::ChamaBit) == 0) {
            if (entrada.SemAvancoDemais()) ReportarAtomoInesperado(ex.maquina);
            return TomarVazia(estado, ex, vazia->ProximoEstado(), vazia->AtomoAEmpilhar());
          }
          t = vazia;
          atomo = AtomoVazio;
        }
      }
      if (t == nullptr || t->AcaoPre() != nullptr) {
        Escolha escolha = EscolherTransicao(estado, ex, t, atomo);
        t = escolha.t;
        atomo = escolha.atomo;
        if (t == nullptr) return nullptr;
      }
      if (entrada.SemAvancoDemais()) ReportarAtomoInesperado(ex.maquina);
      empilhar = t->AtomoAEmpilhar();

      if (aSubMaquina* chamada = t->SubMaquina()) {
        entrada.ContarPassoSemAvanco();
        estado.EstadoFinal = false;
        if (t->RodaCodigo()) Terminar(estado, ex, *t);
        if (empilhar != 0) entrada.EmpilharAtomo(empilhar);
        ctx.EstadoEmpilhado = &estado;
        bool aceitou = ExecutarChamada(*chamada, ctx);
        if (!aceitou) return nullptr;
        ctx.MaquinaAtual = &ex.maquina;
        ex.maquina.EstadoCorrente = &estado;
        retornou = true;
        continue;
      }
      proximo = t->ProximoEstado();
      if (t->RodaCodigo()) Terminar(estado, ex, *t);
    }
    ctx.EstadoEmpilhado = proximo;
    if (atomo != AtomoVazio) {
      bool final = proximo == nullptr;
      Consumir(estado, ex, leCaracteres, retornou, final);
    } else {
      entrada.ContarPassoSemAvanco();
      estado.EstadoFinal = proximo == nullptr;
    }
    if (empilhar != 0) entrada.EmpilharAtomo(empilhar);
    return proximo;
  }
}

[[noreturn]] __attribute__((noinline)) void ReportarSemMaquinaEntrada(const aSubMaquina& maquina) {
  ReportarErro(RegistroDaMaquina(&maquina), 1, 1, 1, erMaquinaEntradaInexistente(maquina.NomeMaquinaEntrada, maquina.Nome()));
}

// The name by which a machine reads the input string. Compared by length
// first and then as two words, so that telling a scanner from a parser at
// each run costs a few instructions and no call.
bool NomeDaEntrada(const std::string& nome) {
  static constexpr char Nome[] = "CadeiaEntrada";
  return nome.size() == sizeof Nome - 1 && std::memcmp(nome.data(), Nome, sizeof Nome - 1) == 0;
}

// The machine that produces `maquina`'s atoms: the thread's input string for
// a character-level machine (whatever input string it was bound to before),
// else the machine bound by name.
TAVO_EM_LINHA aSubMaquina* MaquinaEntradaDe(const aSubMaquina& maquina, aCadeiaEntrada& entrada) {
  if (NomeDaEntrada(maquina.NomeMaquinaEntrada)) return &entrada;
  aSubMaquina* m = maquina.FMaquinaEntrada;
  if (m != nullptr && NomeDaEntrada(m->Nome())) return &entrada;
  return m;
}

[[noreturn]] __attribute__((noinline)) void ReportarSemEntrada() { throw EAbort(erEntradaInexistente); }

// The resolution by name, for a machine whose link no longer holds.
__attribute__((noinline)) aSubMaquina& ResolverPorNome(const aSubMaquina& maquina, aCadeiaEntrada& entrada) {
  aSubMaquina* maquinaEntrada = MaquinaEntradaDe(maquina, entrada);
  if (maquinaEntrada == nullptr) ReportarSemMaquinaEntrada(maquina);
  return *maquinaEntrada;
}

// The link of `maquina`'s entry, when it still holds.
TAVO_EM_LINHA bool Ligada(const aSubMaquina& maquina) {
  return maquina.Entrada.tipo != aSubMaquina::EntradaLigada::NaoLigada && maquina.Entrada.de == maquina.FMaquinaEntrada;
}

// The machine that produces `maquina`'s atoms in the calling thread.
// Without an input string nothing can run: the abort erEntradaInexistente.
TAVO_EM_LINHA aSubMaquina& ResolverEntrada(const aSubMaquina& maquina, aCadeiaEntrada* entrada) {
  if (entrada == nullptr) ReportarSemEntrada();
  if (!Ligada(maquina)) [[unlikely]]
    return ResolverPorNome(maquina, *entrada);
  if (maquina.Entrada.tipo == aSubMaquina::EntradaLigada::Caracteres) return *entrada;
  return *maquina.FMaquinaEntrada;
}

// The reports of a run, kept out of the loop and the step: each level of
// nesting costs only the stack they need themselves.
[[noreturn]] __attribute__((noinline)) void ReportarSemEstadoInicial(const aSubMaquina& maquina) {
  ReportarErro(RegistroDaMaquina(&maquina), 1, 1, 1, erEstadoInicialIndefinido(maquina.Nome()));
}


// Control of the thread while a machine runs: given back, with the machine
// charged, when it accepts; handed back uncharged when an abort passes.
class Controle {
 public:
  Controle(ContextoThread& ctx, aSubMaquina& maquina) : ctx_(ctx), anterior_(PassarControle(ctx, &maquina)) {}
  ~Controle() {
    if (!devolvido_) ctx_.MaquinaCobrada = anterior_;
  }
  Controle(const Controle&) = delete;
  Controle& operator=(const Controle&) = delete;
  void Devolver() {
    PassarControle(ctx_, anterior_);
    devolvido_ = true;
  }

 private:
  ContextoThread& ctx_;
  aSubMaquina* anterior_;
  bool devolvido_ = false;
};

// Empties the image of the entry machine when `limpar` holds. The input
// string takes no branch on it: in a lexer it follows the text, and a
// mispredicted branch costs more than the rest of the step.
TAVO_EM_LINHA void LimparImagemDaEntrada(Execucao& ex, bool leCaracteres, bool limpar) {
  if (leCaracteres)
    ex.entrada.EsvaziarImagemSe(limpar);
  else if (limpar && ex.entradaPropria)
    ex.maquinaEntrada.aSubMaquina::LimparImagem();  // exactly an aSubMaquina: no virtual call
  else if (limpar)
    ex.maquinaEntrada.LimparImagem();
}

// Before a token-level initial machine takes its first step: the first token.
void PrimeiraLeitura(Execucao& ex) {
  ContextoThread& ctx = ex.ctx;
  ChamarDepurador(ctx);
  ctx.EstadoEmpilhado = ex.maquina.EstadoInicial;
  ExecutarChamada(ex.maquinaEntrada, ctx);
  ctx.MaquinaAtual = &ex.maquina;
  ctx.DirecaoPilha = DirecaoRetorno;
}

// The frame of a run of `maquina` in the thread of `ctx` over `entrada`,
// whose atoms `maquinaEntrada` produces.
TAVO_EM_LINHA Execucao PrepararExecucao(aSubMaquina& maquina, ContextoThread& ctx, aCadeiaEntrada& entrada,
                                        aSubMaquina& maquinaEntrada) {
  return Execucao{.ctx = ctx,
                  .maquina = maquina,
                  .entrada = entrada,
                  .maquinaEntrada = maquinaEntrada,
                  .depurando = ComPassoDepuracao(ctx),
                  .leCaracteres = &maquinaEntrada == &entrada,
                  .entradaPropria = false};
}

// The same, the entry resolved from the thread's input string. Without one
// the run cannot start: the abort erEntradaInexistente.
TAVO_EM_LINHA Execucao PrepararExecucao(aSubMaquina& maquina, ContextoThread& ctx) {
  aCadeiaEntrada* entrada = ctx.CadeiaEntradaAtual;
  aSubMaquina& maquinaEntrada = ResolverEntrada(maquina, entrada);
  return PrepararExecucao(maquina, ctx, *entrada, maquinaEntrada);
}

// The run of `maquina` to acceptance, in one of its four kinds: with or
// without a step handler, over characters or over the atoms of another
// machine. Each kind is compiled on its own, so that its loop tests neither
// and keeps only what it uses in registers.
template <bool Depurando, bool LeCaracteres>
TAVO_EM_LINHA bool Rodar(aSubMaquina& maquina, Execucao& ex) {
  ContextoThread& ctx = ex.ctx;
  GuardaAninhamento nivel(ctx, &maquina);
  Controle controle(ctx, maquina);
  if (!LeCaracteres) ex.entradaPropria = ex.maquinaEntrada.Entrada.propria;
  LimparImagemDaEntrada(ex, LeCaracteres, true);
  maquina.EstadoCorrente = maquina.EstadoInicial;
  ctx.MaquinaAtual = &maquina;
  ctx.DirecaoPilha = DirecaoInicio;
  if (!LeCaracteres && ctx.PrimeiraLeitura) PrimeiraLeitura(ex);

  constexpr bool Correr = LeCaracteres && !Depurando;
  aEstado* proximo = Passo(*maquina.EstadoCorrente, ex, Depurando, LeCaracteres, Correr);
  while (proximo != nullptr) {
    LimparImagemDaEntrada(ex, LeCaracteres, maquina.GerarImagemAtomo && proximo == maquina.EstadoInicial);
    maquina.EstadoCorrente = proximo;
    ctx.DirecaoPilha = ctx.MaquinaAtual == &maquina ? DirecaoContinua : DirecaoRetorno;
    ctx.MaquinaAtual = &maquina;
    proximo = Passo(*proximo, ex, Depurando, LeCaracteres, Correr);
  }

  if (maquina.EstadoCorrente->EstadoFinal) {
    ctx.MaquinaAtual = nullptr;
    controle.Devolver();
    return true;
  }
  ReportarAtomoInesperado(maquina);
}

// The run of `maquina` whose entry, `maquinaEntrada`, is resolved, in the
// kind that its frame asks for.
__attribute__((noinline)) bool RodarResolvida(aSubMaquina& maquina, ContextoThread& ctx, aCadeiaEntrada& entrada,
                                              aSubMaquina& maquinaEntrada) {
  Execucao ex = PrepararExecucao(maquina, ctx, entrada, maquinaEntrada);
  if (ex.depurando) return ex.leCaracteres ? Rodar<true, true>(maquina, ex) : Rodar<true, false>(maquina, ex);
  return ex.leCaracteres ? Rodar<false, true>(maquina, ex) : Rodar<false, false>(maquina, ex);
}

// The start of a run of `maquina` in the thread of `ctx`, before its entry
// is resolved.
TAVO_EM_LINHA void IniciarExecucao(aSubMaquina& maquina) {
  maquina.EstadoCorrente = nullptr;
  if (maquina.EstadoInicial == nullptr) ReportarSemEstadoInicial(maquina);
}

// aSubMaquina::Executar in the thread of `ctx`.
TAVO_EM_LINHA bool ExecutarNoContexto(aSubMaquina& maquina, ContextoThread& ctx) {
  IniciarExecucao(maquina);
  aCadeiaEntrada* entrada = ctx.CadeiaEntradaAtual;
  aSubMaquina& maquinaEntrada = ResolverEntrada(maquina, entrada);
  return RodarResolvida(maquina, ctx, *entrada, maquinaEntrada);
}

// The run of `chamada` from within a run in the thread of `ctx`: a machine
// linked as exactly an aSubMaquina runs without the virtual call and the
// thread lookup.
TAVO_EM_LINHA bool ExecutarChamada(aSubMaquina& chamada, ContextoThread& ctx) {
  if (chamada.Entrada.propria) return ExecutarNoContexto(chamada, ctx);
  return chamada.Executar();
}

// aSubMaquina::AvancarAtomo of the entry machine of ex.maquina, with the
// context the run holds: the current atom consumed through the entry
// machine's own entry, then its run (a scanner scans the next token). Only
// other kinds of machine replace AvancarAtomo; theirs is called. A scanner
// over the input string that the run reads, without a step handler, runs
// here on what was resolved to consume the atom.
__attribute__((noinline)) void AvancarEntrada(Execucao& ex) {
  aSubMaquina& maquina = ex.maquinaEntrada;
  if (!ex.entradaPropria) {
    maquina.AvancarAtomo();
    return;
  }
  ContextoThread& ctx = ex.ctx;
  aCadeiaEntrada* entrada = ctx.CadeiaEntradaAtual;
  aSubMaquina& fonte = ResolverEntrada(maquina, entrada);
  if (&fonte != entrada) {
    fonte.AvancarAtomo();
    ExecutarNoContexto(maquina, ctx);
    return;
  }
  entrada->Ler(ctx);
  // The new-line handler may have run: anything it changed is resolved again.
  if (ctx.CadeiaEntradaAtual != entrada || ComPassoDepuracao(ctx) || !Ligada(maquina)) [[unlikely]] {
    ExecutarNoContexto(maquina, ctx);
    return;
  }
  IniciarExecucao(maquina);
  Execucao lexico{.ctx = ctx,
                  .maquina = maquina,
                  .entrada = *entrada,
                  .maquinaEntrada = *entrada,
                  .depurando = false,
                  .leCaracteres = true,
                  .entradaPropria = false};
  Rodar<false, true>(maquina, lexico);
}

}  // namespace

bool aSubMaquina::Executar() { return ExecutarNoContexto(*this, Contexto()); }

void aSubMaquina::LigarExecucao() {
  aSubMaquina* f = FMaquinaEntrada;
  Entrada.de = f;
  if (NomeDaEntrada(NomeMaquinaEntrada) || (f != nullptr && NomeDaEntrada(f->Nome())))
    Entrada.tipo = EntradaLigada::Caracteres;
  else if (f == nullptr)
    Entrada.tipo = EntradaLigada::NaoLigada;
  else
    Entrada.tipo = EntradaLigada::Maquina;
  Entrada.propria = typeid(*this) == typeid(aSubMaquina);
}

bool aSubMaquina::AvancarAtomo() {
  ResolverEntrada(*this, Contexto().CadeiaEntradaAtual).AvancarAtomo();
  return Executar();
}

aEstado* aEstado::ExecutarPasso() {
  auto* maquina = dynamic_cast<aSubMaquina*>(Owner());
  if (maquina == nullptr) throw Exception(erEstadoSemSubMaquina(Nome()));
  Execucao ex = PrepararExecucao(*maquina, Contexto());
  Controle controle(ex.ctx, *maquina);
  aEstado* proximo = Passo(*this, ex, ex.depurando, ex.leCaracteres, false);
  controle.Devolver();
  return proximo;
}

}  // namespace tavo
