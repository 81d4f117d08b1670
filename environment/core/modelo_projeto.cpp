#include "environment/core/modelo_projeto.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "engine/abertura_leitura.h"
#include "engine/arquivo_atomico.h"
#include "engine/erro_sistema.h"
#include "engine/excecoes.h"
#include "engine/fluxo_componentes.h"
#include "engine/nomes.h"
#include "environment/core/arquivo_projeto.h"
#include "environment/core/caminhos.h"
#include "environment/core/maker.h"
#include "environment/core/opcoes_projeto.h"
#include "environment/core/registros_toolkit.h"

namespace tavo {

namespace {

[[noreturn]] void Corrompido() { throw Exception(kFormatoCorrompido); }

// The largest project file read. A project keeps a few hundred bytes per
// module (its node, name, folder and description), so even thousands of
// modules stay under a few MiB; a larger file is no project and is refused
// from its size.
constexpr std::size_t kMaiorProjeto = std::size_t{64} << 20;  // 64 MiB

// Opened once, without waiting: a FIFO or a device named as a project would
// hold up the window that opens it, so what was opened is judged first. A
// file without a stream's signature is read no further than its first
// bytes, which the stream's reader then refuses.
std::string LerArquivo(const std::string& nome) {
  AberturaLeitura abertura = AbrirParaLeitura(nome);
  if (abertura.NaoComum()) {
    throw EInOutError("Não foi possível abrir o arquivo " + nome + ": não é um arquivo comum.");
  }
  if (!abertura.arquivo) throw EInOutError("Não foi possível abrir o arquivo " + nome + ": " + MotivoErro(abertura.erro) + ".");
  std::string bytes;
  if (int erro = LerAberto(abertura, bytes, kMaiorProjeto, kAssinaturaFluxo))
    throw EInOutError("Não foi possível ler o arquivo " + nome + ": " + MotivoErro(erro) + ".");
  return bytes;
}

}  // namespace

// ---- aModeloProjeto: creation and reading

aModeloProjeto::aModeloProjeto() : TComponent(nullptr) { SetName("Projeto"); }

aModeloProjeto::~aModeloProjeto() {
  raiz_.reset();
  DestroyComponents();
}

Possuido<aModeloProjeto> aModeloProjeto::Novo(const std::string& nome, const std::string& descricao) {
  Possuido<aModeloProjeto> m(new aModeloProjeto());
  m->modificado_ = true;
  m->novo_ = true;
  m->DefinirArquivo(nome + ".tzp");
  m->nome_ = nome;
  m->opcoes_ = new aOpcoesProjeto(m.get());
  auto* d = aDescricao::CriarComDescricao(m.get(), descricao);
  m->raiz_ = std::make_unique<aNoProjeto>(nome, d);
  d->No = m->raiz_.get();
  m->descricoes_.push_back(d);
  return m;
}

Possuido<aModeloProjeto> aModeloProjeto::Carregar(const std::string& arquivo, const Aviso& avisar) {
  std::string bytes = LerArquivo(arquivo);
  Possuido<aModeloProjeto> m(new aModeloProjeto());
  TReader leitor(bytes);
  leitor.ReadRootComponent(*m);
  m->LigarLidos(avisar);
  m->Recontar();
  m->NormalizarLidos();
  m->modificado_ = false;
  m->novo_ = false;
  std::string absoluto = CaminhoAbsoluto(arquivo);
  if (absoluto != m->arquivo_) m->DefinirArquivo(absoluto);
  m->CasarModulosSemCaixa();
  return m;
}

bool aModeloProjeto::ReadProperty(TReader& leitor, std::string_view nome) {
  if (MesmoNome(nome, "Estatisticas") || MesmoNome(nome, "Opcoes")) return false;
  SaltarValor(leitor);  // the toolkit's own properties of the window
  return true;
}

void aModeloProjeto::DefineProperties(TFiler& filer) {
  filer.DefineProperty(
      "Estatisticas",
      [this](TReader& r) {
        numModulos_ = r.ReadInteger();
        numSubProjetos_ = r.ReadInteger();
        nome_ = r.ReadString();
        arquivo_ = r.ReadString();
      },
      [this](TWriter& w) {
        w.WriteInteger(numModulos_);
        w.WriteInteger(numSubProjetos_);
        w.WriteString(nome_);
        w.WriteString(arquivo_);
      },
      true);
  filer.DefineProperty(
      "Opcoes",
      [this](TReader& r) {
        auto* opcoes = new aOpcoesProjeto(this);
        r.ReadComponent(*opcoes);
        delete opcoes_;
        opcoes_ = opcoes;
      },
      [this](TWriter& w) { w.WriteComponent(*opcoes_); }, opcoes_ != nullptr);
}

// Links the descriptions read to the tree read, and frees every other record
// of the file (the toolkit's, and options records among the children). A
// description whose node index is below -1 is reported and attaches to no
// node; the nodes then left waiting for a description get an empty one.
void aModeloProjeto::LigarLidos(const Aviso& avisar) {
  auto* arvore = dynamic_cast<aRegistroArvore*>(FindComponent("TVProj"));
  if (arvore == nullptr || !arvore->TemItens()) Corrompido();
  ItensLidos lidos = DecodificarItens(arvore->Itens());
  std::set<aNoProjeto*> aLigar(lidos.comLigacao.begin(), lidos.comLigacao.end());
  raiz_ = std::move(lidos.raiz);

  std::vector<TComponent*> descartar;
  bool indiceInvalido = false;
  for (int i = 0; i < ComponentCount(); ++i) {
    TComponent* c = Component(i);
    auto* d = dynamic_cast<aDescricao*>(c);
    if (c == opcoes_) continue;
    if (d != nullptr && d->IndiceLido < -1) {
      indiceInvalido = true;
      if (avisar) avisar(kFormatoCorrompido);
    }
    if (d == nullptr || d->IndiceLido < 0) {
      descartar.push_back(c);  // a description of no node is dropped
      continue;
    }
    aNoProjeto* no = NoNoIndice(*raiz_, d->IndiceLido);
    if (no == nullptr || aLigar.erase(no) == 0) Corrompido();
    no->Descricao = d;
    d->No = no;
    descricoes_.push_back(d);
  }
  if (!aLigar.empty() && !indiceInvalido) Corrompido();
  PercorrerArvore(*raiz_, [&](aNoProjeto& no) {
    if (!aLigar.contains(&no)) return;
    auto* d = aDescricao::CriarComDescricao(this, "");
    no.Descricao = d;
    d->No = &no;
    descricoes_.push_back(d);
  });
  for (TComponent* c : descartar) delete c;
  if (opcoes_ == nullptr) opcoes_ = new aOpcoesProjeto(this);
}

void aModeloProjeto::Recontar() {
  numModulos_ = 0;
  numSubProjetos_ = 0;
  PercorrerArvore(*raiz_, [this](aNoProjeto& no) {
    if (no.EhModulo())
      ++numModulos_;
    else if (&no != raiz_.get())
      ++numSubProjetos_;
  });
}

// Paths from a project written on another system use "\".
void aModeloProjeto::NormalizarLidos() {
  arquivo_ = NormalizarSeparadores(arquivo_);
  PercorrerArvore(*raiz_, [](aNoProjeto& no) {
    if (no.EhModulo()) no.Texto = NormalizarSeparadores(no.Texto);
  });
  for (std::string* opcao : {&opcoes_->MaquinaInicial, &opcoes_->ArquivoEntrada, &opcoes_->BibliotecaSemantica,
                             &opcoes_->DiretorioSaida})
    *opcao = NormalizarSeparadores(*opcao);
}

// A module path that names no file as written, but exactly one file when
// case is not looked at, is made to name that file.
void aModeloProjeto::CasarModulosSemCaixa() {
  std::string base = DiretorioProjeto();
  std::string& inicial = opcoes_->MaquinaInicial;
  bool inicialCasado = false;
  PercorrerArvore(*raiz_, [&](aNoProjeto& no) {
    if (!no.EhModulo() || TemLetraDeUnidade(no.Texto)) return;
    std::string absoluto = ResolverArquivo(base, no.Texto);
    auto casado = CasarSemCaixa(absoluto);
    if (!casado || *casado == absoluto) return;
    std::string texto = CaminhoRelativo(*casado);
    if (texto == no.Texto) return;
    if (!inicialCasado && inicial == no.Texto) {
      inicial = texto;
      inicialCasado = true;
    }
    no.Texto = texto;
    modificado_ = true;
  });
}

// ---- file name and paths

std::string aModeloProjeto::DiretorioProjeto() const { return DiretorioDe(arquivo_); }

std::string aModeloProjeto::CaminhoRelativo(const std::string& arquivo) const {
  return ArquivoRelativo(DiretorioProjeto(), arquivo);
}

void aModeloProjeto::DefinirArquivo(const std::string& novo) {
  std::string antigo = arquivo_;
  arquivo_ = CaminhoAbsoluto(novo);
  if (!antigo.empty() && raiz_) Rebasear(DiretorioDe(antigo));
  modificado_ = true;
}

// Every module keeps naming the file it named seen from `antigo`, the old
// project folder. A module found only under the new folder (the whole
// project folder was copied), or an old folder that is no folder of this
// system, keeps its text.
void aModeloProjeto::Rebasear(const std::string& antigo) {
  bool antigoLocal = !antigo.empty() && antigo[0] == '/';
  std::string novo = DiretorioProjeto();
  std::string& inicial = opcoes_->MaquinaInicial;
  bool inicialRebaseado = false;
  PercorrerArvore(*raiz_, [&](aNoProjeto& no) {
    if (!no.EhModulo() || TemLetraDeUnidade(no.Texto) || !antigoLocal) return;
    std::string deAntes = ResolverArquivo(antigo, no.Texto);
    std::error_code ec;
    if (!std::filesystem::exists(deAntes, ec) && std::filesystem::exists(ResolverArquivo(novo, no.Texto), ec)) return;
    std::string texto = CaminhoRelativo(deAntes);
    if (!inicialRebaseado && inicial == no.Texto) {
      inicial = texto;
      inicialRebaseado = true;
    }
    no.Texto = texto;
  });
}

// ---- the tree

std::string aModeloProjeto::TextoEstatisticas() const {
  return "Estatísticas: " + std::to_string(numModulos_) + (numModulos_ == 1 ? " Módulo, " : " Módulos, ") +
         std::to_string(numSubProjetos_) + (numSubProjetos_ == 1 ? " Sub-Projeto." : " Sub-Projetos.");
}

std::vector<std::string> aModeloProjeto::Modulos() {
  std::vector<std::string> modulos;
  PercorrerArvore(*raiz_, [&](aNoProjeto& no) {
    if (no.EhModulo()) modulos.push_back(no.Texto);
  });
  return modulos;
}

std::optional<std::vector<std::string>> aModeloProjeto::ModulosDaAcao(TAcaoProjeto acao,
                                                                      const aNoProjeto* selecionado) {
  if (acao != acCompilarModulo && acao != acChecarModulo) return Modulos();
  if (selecionado == nullptr) return std::nullopt;
  if (!selecionado->EhModulo()) Abortar();
  return std::vector<std::string>{selecionado->Texto};
}

aNoProjeto& aModeloProjeto::Destino(aNoProjeto* selecionado) {
  if (selecionado == nullptr) return *raiz_;
  if (selecionado->EhModulo()) return *selecionado->Pai();
  return *selecionado;
}

aNoProjeto& aModeloProjeto::AdicionarModulo(aNoProjeto* selecionado, const std::string& arquivo) {
  aNoProjeto& destino = Destino(selecionado);
  modificado_ = true;
  aNoProjeto& no = destino.AdicionarFilho(std::make_unique<aNoProjeto>(CaminhoRelativo(arquivo)));
  ++numModulos_;
  return no;
}

aNoProjeto& aModeloProjeto::AdicionarSubProjeto(aNoProjeto* selecionado, const std::string& nome,
                                                const std::string& descricao) {
  aNoProjeto& destino = Destino(selecionado);
  modificado_ = true;
  auto* d = aDescricao::CriarComDescricao(this, descricao);
  aNoProjeto& no = destino.AdicionarFilho(std::make_unique<aNoProjeto>(nome, d));
  d->No = &no;
  descricoes_.push_back(d);
  ++numSubProjetos_;
  return no;
}

void aModeloProjeto::RemoverModulo(aNoProjeto& no) {
  if (!no.EhModulo() || no.Pai() == nullptr) return;
  std::string& inicial = opcoes_->MaquinaInicial;
  if (no.Texto == inicial) {
    if (numModulos_ == 1) {
      inicial.clear();
    } else {
      aNoProjeto* outro = nullptr;
      PercorrerArvore(*raiz_, [&](aNoProjeto& n) {
        if (outro == nullptr && n.EhModulo() && &n != &no) outro = &n;
      });
      if (outro != nullptr) inicial = outro->Texto;
    }
  }
  --numModulos_;
  modificado_ = true;
  no.Pai()->Retirar(no);
}

void aModeloProjeto::RemoverSubProjeto(aNoProjeto& no, bool comModulos) {
  if (no.EhModulo() || no.Pai() == nullptr) return;
  while (!no.Filhos().empty()) {
    aNoProjeto& filho = *no.Filhos().front();
    if (!comModulos)
      no.Pai()->AdicionarFilho(no.Retirar(filho));
    else if (filho.EhModulo())
      RemoverModulo(filho);
    else
      RemoverSubProjeto(filho, true);
  }
  aDescricao* d = no.Descricao;
  std::erase(descricoes_, d);
  delete d;
  no.Pai()->Retirar(no);
  --numSubProjetos_;
  modificado_ = true;
}

void aModeloProjeto::EditarNo(aNoProjeto& no, const std::string& nome, const std::string& descricao) {
  if (no.EhModulo()) return;
  if (&no == raiz_.get()) nome_ = nome;
  no.Texto = nome;
  no.Descricao->Descricao = descricao;
  modificado_ = true;
}

// ---- writing

void aModeloProjeto::WriteProperties(TWriter& w) const {
  EscreverPropriedadesJanela(w, Janela);
}

void aModeloProjeto::GetChildren(const std::function<void(TComponent&)>& proc) const {
  for (const auto& r : registros_) proc(*r);
  for (aDescricao* d : descricoes_) proc(*d);
}

std::string aModeloProjeto::Conteudo() {
  std::string itens = CodificarItens(*raiz_);  // refuses a text too long for the file
  registros_ = RegistrosJanela(itens, Janela);
  TWriter escritor;
  try {
    escritor.WriteRootComponent(*this);
  } catch (...) {
    registros_.clear();
    throw;
  }
  registros_.clear();
  return escritor.Bytes();
}

void aModeloProjeto::Gravar() {
  GravarArquivoAtomico(arquivo_, Conteudo());
  modificado_ = false;
}

}  // namespace tavo
