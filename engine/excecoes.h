// Exceptions of the engine. Every failure is an exception with a message;
// EAbort with an empty message is the silent abort that unwinds a recognition
// after its error was already reported through a callback record.
#pragma once

#include <exception>
#include <string>

#define TAVO_API __attribute__((visibility("default")))

// Inlined in optimised builds (the recognition step); a build without
// optimisation keeps the call, so that each nested run costs little stack.
#ifdef __OPTIMIZE__
#define TAVO_EM_LINHA __attribute__((always_inline)) inline
#else
#define TAVO_EM_LINHA inline
#endif

namespace tavo {

class TAVO_API Exception : public std::exception {
 public:
  explicit Exception(std::string message);
  ~Exception() override;
  const char* what() const noexcept override;
  const std::string& Message() const { return message_; }

 private:
  std::string message_;
};

// The abort: silent when its message is empty.
class TAVO_API EAbort : public Exception {
 public:
  explicit EAbort(std::string message = {});
  ~EAbort() override;
};

// Index outside a list (the class library's list error).
class TAVO_API EListError : public Exception {
 public:
  using Exception::Exception;
  ~EListError() override;
};

// A component name refused by the naming rules.
class TAVO_API EComponentError : public Exception {
 public:
  using Exception::Exception;
  ~EComponentError() override;
};

// A file that could not be created, written or closed.
class TAVO_API EInOutError : public Exception {
 public:
  using Exception::Exception;
  ~EInOutError() override;
};

// Raises the silent abort.
[[noreturn]] TAVO_API void Abortar();

// Raises the list index error for position `index`.
[[noreturn]] TAVO_API void ErroIndiceLista(int index);

}  // namespace tavo
