#include "engine/arquivo_atomico.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#include "engine/erros.h"

namespace tavo {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Falha(const std::string& nome, int erro) {
  throw EInOutError(erGravarArquivo(nome, std::strerror(erro)));
}

std::string ModeloTemporario(const std::string& nome) {
  fs::path destino(nome);
  fs::path pasta = destino.has_parent_path() ? destino.parent_path() : fs::path(".");
  // Appended in place: g++ 12 warns, wrongly, about a "." + string sum at -O3.
  std::string arquivo = ".";
  arquivo += destino.filename().string();
  arquivo += ".XXXXXX";
  return (pasta / arquivo).string();
}

}  // namespace

ArquivoTemporario::ArquivoTemporario(std::string destino)
    : destino_(std::move(destino)), temporario_(ModeloTemporario(destino_)) {
  int fd = ::mkstemp(temporario_.data());
  if (fd < 0) {
    temporario_.clear();
    Falha(destino_, errno);
  }
  arquivo_ = ::fdopen(fd, "wb");
  if (arquivo_ == nullptr) {
    int erro = errno;
    ::close(fd);
    Falhar(erro);
  }
}

ArquivoTemporario::~ArquivoTemporario() { Descartar(); }

void ArquivoTemporario::Descartar() {
  if (arquivo_ != nullptr) std::fclose(std::exchange(arquivo_, nullptr));
  if (!temporario_.empty()) ::unlink(std::exchange(temporario_, std::string()).c_str());
}

void ArquivoTemporario::Falhar(int erro) {
  Descartar();
  Falha(destino_, erro);
}

void ArquivoTemporario::Confirmar(Sincronizar sincronizar, const std::string& copia) {
  std::FILE* f = std::exchange(arquivo_, nullptr);
  bool gravou = std::fflush(f) == 0 && std::ferror(f) == 0 && ::fchmod(::fileno(f), 0644) == 0 &&
                (sincronizar == Sincronizar::Nao || ::fsync(::fileno(f)) == 0);
  int erro = errno;
  if (std::fclose(f) != 0 && gravou) {
    gravou = false;
    erro = errno;
  }
  if (!gravou) Falhar(erro);
  if (!copia.empty()) {
    try {
      GuardarCopiaArquivo(destino_, copia);
    } catch (...) {
      Descartar();
      throw;
    }
  }
  if (::rename(temporario_.c_str(), destino_.c_str()) != 0) Falhar(errno);
  temporario_.clear();
}

void GuardarCopiaArquivo(const std::string& nome, const std::string& copia) {
  if (::rename(nome.c_str(), copia.c_str()) == 0) return;  // replaces an older copy atomically
  int erro = errno;
  if (erro == ENOENT) {
    ::unlink(copia.c_str());  // no file to keep: an old copy simply goes
    return;
  }
  throw EInOutError(erGuardarCopia(copia, std::strerror(erro)));
}

void GravarArquivoAtomico(const std::string& nome, std::string_view bytes) {
  ArquivoTemporario arquivo(nome);
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), arquivo.Arquivo()) != bytes.size()) {
    int erro = errno;
    arquivo.Descartar();
    Falha(nome, erro);
  }
  arquivo.Confirmar(ArquivoTemporario::Sincronizar::Sim);
}

}  // namespace tavo
