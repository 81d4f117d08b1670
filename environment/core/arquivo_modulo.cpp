/*
 * Reads and writes module files on disk and works out the names of their backups and canonical
 * paths. Failures raise EInOutError with a message that joins the action, the path and the
 * system's reason. Reading tells a missing file apart from one that exists but cannot be read.
 * Writing goes through a temporary file that is confirmed only after the whole text is in it.
 */
#include "environment/core/arquivo_modulo.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "engine/abertura_leitura.h"
#include "engine/arquivo_atomico.h"
#include "engine/erro_sistema.h"
#include "engine/excecoes.h"
#include "environment/core/caminhos.h"
#include "environment/core/leitura_sem_espera.h"

namespace tavo {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Falhar(const std::string& acao, const fs::path& arquivo, int erro) {
  throw EInOutError("Não foi possível " + acao + " " + arquivo.string() + ": " + MotivoErro(erro) + ".");
}

}  // namespace

// Opened once, without waiting, and judged by what was opened: a FIFO or a
// device would block the window or never end.
std::optional<std::string> LerArquivo(const fs::path& arquivo) {
  AberturaLeitura abertura = AbrirParaLeitura(arquivo.string());
  // A missing file, or a path that runs through something that is not a folder, counts as no file:
  // the caller gets nothing rather than an error.
  if (abertura.erro == ENOENT || abertura.erro == ENOTDIR) return std::nullopt;
  // This check comes before the open result is judged, so a folder always reports EISDIR.
  if (S_ISDIR(abertura.modo)) Falhar("ler o arquivo", arquivo, EISDIR);
  if (abertura.NaoComum()) throw EInOutError(ErroNaoComum(arquivo.string()));
  if (!abertura.arquivo) Falhar("ler o arquivo", arquivo, abertura.erro);
  std::string conteudo;
  if (!LerAberto(abertura, conteudo)) Falhar("ler o arquivo", arquivo, errno);
  return conteudo;
}

fs::path NomeBackup(const fs::path& arquivo, const std::string& extensao) {
  fs::path backup = arquivo;
  backup.replace_extension(extensao);
  return backup;
}

void GravarComBackup(const fs::path& arquivo, std::string_view conteudo, const fs::path& backup) {
  ArquivoTemporario novo(arquivo.string());
  if (!conteudo.empty() && std::fwrite(conteudo.data(), 1, conteudo.size(), novo.Arquivo()) != conteudo.size())
    Falhar("gravar o arquivo", arquivo, errno);
  // A new file has no backup, and leaves an older one of its name alone.
  std::error_code ec;
  // An error from exists counts as no file there, so no backup is asked for; when none is made,
  // Confirmar receives an empty extension.
  const bool fazerBackup = backup != arquivo && fs::exists(novo.Alvo(), ec);
  novo.Confirmar(ArquivoTemporario::Sincronizar::Sim, fazerBackup ? backup.extension().string() : std::string());
}

fs::path NomeCanonico(const fs::path& nome) {
  std::error_code erro;
  fs::path absoluto = fs::absolute(nome, erro);
  // Each step falls back on failure. A name that cannot be made absolute stays as given, and one
  // that cannot be canonicalized is only normalized lexically, so "/p/a/../b" becomes "/p/b".
  if (erro) absoluto = nome;
  fs::path canonico = fs::weakly_canonical(absoluto, erro);
  return erro ? absoluto.lexically_normal() : canonico;
}

std::string TextoNovoModulo(const std::string& arquivo) {
  std::string base = NomeDe(NormalizarSeparadores(arquivo));
  // Only the last extension goes: "calc.tzm" gives "calc", "a.b.tzm" gives "a.b", and a name with
  // no dot is kept whole.
  if (auto ponto = base.rfind('.'); ponto != std::string::npos) base.erase(ponto);
  return "SubMaquina " + base + " ( " + base + "TK  %Atomo de Retorno)\r\r" + "Entrada %Analisador Lexico\r\r" +
         "Producoes\r" + "% Secao de declaracao das producoes\r\r";
}

void CriarModulo(const std::string& arquivo) {
  std::error_code ec;
  if (std::filesystem::exists(arquivo, ec)) return;
  GravarArquivoAtomico(arquivo, TextoNovoModulo(arquivo));
}

}  // namespace tavo
