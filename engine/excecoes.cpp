#include "engine/excecoes.h"

namespace tavo {

Exception::Exception(std::string message) : message_(std::move(message)) {}
Exception::~Exception() = default;
const char* Exception::what() const noexcept { return message_.c_str(); }

EAbort::EAbort(std::string message) : Exception(std::move(message)) {}
EAbort::~EAbort() = default;
EListError::~EListError() = default;
EComponentError::~EComponentError() = default;
EInOutError::~EInOutError() = default;

void Abortar() { throw EAbort(); }

void ErroIndiceLista(int index) {
  throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}

}  // namespace tavo
