/*
 * Turns system error numbers into Portuguese reasons and builds the engine's messages from the
 * failures the standard library raises. MensagemExcecao picks the message by the exception's type
 * and hands file-system failures to MensagemErroArquivo, which reads the reason from MotivoErro.
 * The two folder helpers call the error_code overloads of std::filesystem, so a failure becomes an
 * EInOutError worded with the same reasons instead of a filesystem_error.
 */
#include "engine/erro_sistema.h"

#include <cerrno>
#include <new>
#include <stdexcept>
#include <system_error>

#include "engine/erros.h"

namespace tavo {

namespace fs = std::filesystem;

// Codes without a case fall through to a numbered text: 99 gives "erro 99 do sistema". EMFILE and
// ENFILE share one text, as do ENXIO and ENODEV.
std::string MotivoErro(int erro) {
  switch (erro) {
    case ENOENT: return "arquivo ou pasta inexistente";
    case EACCES: return "permissão negada";
    case EPERM: return "operação não permitida";
    case EROFS: return "sistema de arquivos somente para leitura";
    case ENOSPC: return "não há espaço livre no dispositivo";
    case EDQUOT: return "cota de disco excedida";
    case ENOTDIR: return "uma parte do caminho não é uma pasta";
    case EISDIR: return "é uma pasta";
    case ENAMETOOLONG: return "nome longo demais";
    case EEXIST: return "o arquivo já existe";
    case ENOTEMPTY: return "a pasta não está vazia";
    case EIO: return "erro de entrada e saída do dispositivo";
    case EMFILE:
    case ENFILE: return "arquivos abertos demais";
    case ELOOP: return "ligações simbólicas demais";
    case EBUSY: return "dispositivo ou recurso ocupado";
    case ETXTBSY: return "arquivo em uso";
    case EFBIG: return "arquivo grande demais";
    case EXDEV: return "os nomes estão em sistemas de arquivos diferentes";
    case ENXIO:
    case ENODEV: return "dispositivo inexistente";
    case EINVAL: return "argumento inválido";
    case ENOMEM: return "memória insuficiente";
    case EAGAIN: return "recurso temporariamente indisponível";
    case EINTR: return "operação interrompida";
    case ESTALE: return "referência a um arquivo que não existe mais no servidor";
    default: return "erro " + std::to_string(erro) + " do sistema";
  }
}

std::string MensagemErroArquivo(const fs::filesystem_error& falha) {
  const std::string motivo = MotivoErro(falha.code().value());
  // With only one path, path2 is empty, so erFalhaArquivoOuPasta leaves out the second name.
  if (falha.path1().empty()) return erFalhaSemArquivo(motivo);
  return erFalhaArquivoOuPasta(falha.path1().string(), falha.path2().string(), motivo);
}

std::string MensagemExcecao(const std::exception& falha) {
  if (const auto* arquivo = dynamic_cast<const fs::filesystem_error*>(&falha)) return MensagemErroArquivo(*arquivo);
  // Both exceptions map to the fixed erMemoriaInsuficiente text, so the message needs no memory to
  // build.
  if (dynamic_cast<const std::bad_alloc*>(&falha) != nullptr || dynamic_cast<const std::length_error*>(&falha) != nullptr)
    return erMemoriaInsuficiente;
  return falha.what();
}

fs::path PastaAtual() {
  std::error_code erro;
  fs::path pasta = fs::current_path(erro);
  // The error_code overload keeps a filesystem_error from escaping, so the caller gets an
  // EInOutError.
  if (erro) throw EInOutError(erPastaAtual(MotivoErro(erro.value())));
  return pasta;
}

void EntrarNaPasta(const fs::path& pasta) {
  std::error_code erro;
  // An empty path is taken as ".", which keeps the current folder instead of failing. An error
  // message still shows the path as it was given.
  fs::current_path(pasta.empty() ? fs::path(".") : pasta, erro);
  if (erro) throw EInOutError(erEntrarNaPasta(pasta.string(), MotivoErro(erro.value())));
}

}  // namespace tavo
