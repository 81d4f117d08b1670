// The deadline of tests that wait: a wait that does not end in time fails
// the test with a message naming what was awaited, instead of hanging the
// suite.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

namespace tavo::teste {

// Long enough for a loaded machine, short enough to end a hung test.
inline constexpr std::chrono::milliseconds kPrazo = std::chrono::seconds(60);

// A worker that cannot be stopped cannot be left behind either: the test
// fails with the message and the program ends.
[[noreturn]] inline void EncerrarPorPrazo(const std::string& oQue) {
  ADD_FAILURE() << "prazo esgotado: " << oQue;
  std::fflush(stdout);
  std::abort();
}

}  // namespace tavo::teste
