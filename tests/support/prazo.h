// The deadline of tests that wait: a wait that does not end in time fails
// the test with a message naming what was awaited, instead of hanging the
// suite.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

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

// Watches over a call made on the test's own thread: when the watch has not
// ended within kPrazo, the test fails naming `oQue` and the program ends.
class Vigia {
 public:
  explicit Vigia(std::string oQue)
      : vigia_([this, oQue = std::move(oQue)] {
          std::unique_lock<std::mutex> trava(mutex_);
          if (!fim_.wait_for(trava, kPrazo, [this] { return terminou_; })) EncerrarPorPrazo(oQue);
        }) {}
  ~Vigia() {
    {
      std::lock_guard<std::mutex> trava(mutex_);
      terminou_ = true;
    }
    fim_.notify_one();
    vigia_.join();
  }
  Vigia(const Vigia&) = delete;
  Vigia& operator=(const Vigia&) = delete;

 private:
  std::mutex mutex_;
  std::condition_variable fim_;
  bool terminou_ = false;
  std::thread vigia_;
};

}  // namespace tavo::teste
