/*
 * Out-of-line members of the engine's exceptions and the two raisers: Abortar throws the silent
 * abort with an empty message, ErroIndiceLista a list error with erIndiceLista's text.
 */
#include "engine/excecoes.h"

#include "engine/erros.h"

namespace tavo {

Exception::Exception(std::string message) : message_(std::move(message)) {}
Exception::~Exception() = default;
// The pointer stays valid only while this exception object lives.
const char* Exception::what() const noexcept { return message_.c_str(); }

EAbort::EAbort(std::string message) : Exception(std::move(message)) {}
EAbort::~EAbort() = default;
EListError::~EListError() = default;
EComponentError::~EComponentError() = default;
EInOutError::~EInOutError() = default;

void Abortar() { throw EAbort(); }

void ErroIndiceLista(int index) {
  throw EListError(erIndiceLista(index));
}

}  // namespace tavo
