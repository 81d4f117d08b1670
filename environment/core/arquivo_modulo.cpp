#include "environment/core/arquivo_modulo.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/arquivo_atomico.h"
#include "engine/erro_sistema.h"
#include "engine/excecoes.h"
#include "environment/core/leitura_sem_espera.h"

namespace tavo {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Falhar(const std::string& acao, const fs::path& arquivo, int erro) {
  throw EInOutError("Não foi possível " + acao + " " + arquivo.string() + ": " + MotivoErro(erro) + ".");
}

}  // namespace

std::optional<std::string> LerArquivo(const fs::path& arquivo) {
  std::error_code erro;
  if (!fs::exists(arquivo, erro)) return std::nullopt;
  if (fs::is_directory(arquivo, erro)) Falhar("ler o arquivo", arquivo, EISDIR);
  // A FIFO or a device would block the window or never end.
  if (!fs::is_regular_file(arquivo, erro))
    throw EInOutError(ErroNaoComum(arquivo.string()));
  std::ifstream entrada(arquivo, std::ios::binary);
  if (!entrada) Falhar("ler o arquivo", arquivo, errno != 0 ? errno : EIO);
  std::ostringstream conteudo;
  conteudo << entrada.rdbuf();
  if (entrada.bad()) Falhar("ler o arquivo", arquivo, EIO);
  return std::move(conteudo).str();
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
  const bool fazerBackup = backup != arquivo && fs::exists(novo.Alvo(), ec);
  novo.Confirmar(ArquivoTemporario::Sincronizar::Sim, fazerBackup ? backup.extension().string() : std::string());
}

fs::path NomeCanonico(const fs::path& nome) {
  std::error_code erro;
  fs::path absoluto = fs::absolute(nome, erro);
  if (erro) absoluto = nome;
  fs::path canonico = fs::weakly_canonical(absoluto, erro);
  return erro ? absoluto.lexically_normal() : canonico;
}

}  // namespace tavo
