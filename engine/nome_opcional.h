// A name that most objects of a class leave empty (the routine a transition
// names, for one): one pointer, null while the name is empty, so that an
// object without it costs a word, built and checked with one store and one
// test. It reads as a string where one is expected.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace tavo {

class NomeOpcional {
 public:
  NomeOpcional() = default;
  NomeOpcional& operator=(std::string nome) {
    if (nome.empty())
      texto_.reset();
    else if (texto_)
      *texto_ = std::move(nome);
    else
      texto_ = std::make_unique<std::string>(std::move(nome));
    return *this;
  }

  bool empty() const { return texto_ == nullptr; }
  const std::string& Texto() const { return texto_ ? *texto_ : Vazio(); }
  operator const std::string&() const { return Texto(); }
  operator std::string_view() const { return Texto(); }
  friend bool operator==(const NomeOpcional& a, std::string_view b) { return std::string_view(a) == b; }

 private:
  static const std::string& Vazio() {
    static const std::string vazio;
    return vazio;
  }

  std::unique_ptr<std::string> texto_;
};

}  // namespace tavo
