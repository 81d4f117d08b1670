/*
 * Runs the work on its own std::thread, then marks the end under the mutex and wakes Esperar
 * before the optional end call, so whatever that call wakes already sees Terminou true. Juntar and
 * the destructor both join.
 */
#include "environment/core/thread_trabalho.h"

namespace tavo {

aThreadTrabalho::~aThreadTrabalho() { Juntar(); }

void aThreadTrabalho::Iniciar(std::function<void()> trabalho, std::function<void()> aposFim) {
  thread_ = std::thread([this, trabalho = std::move(trabalho), aposFim = std::move(aposFim)] {
    Executar(trabalho, aposFim);
  });
}

void aThreadTrabalho::Executar(const std::function<void()>& trabalho, const std::function<void()>& aposFim) {
  trabalho();
  {
    std::lock_guard<std::mutex> trava(mutex_);
    // Stored under the mutex, so a caller in Esperar cannot test the flag and then miss the notify
    // that follows.
    terminou_.store(true, std::memory_order_release);
  }
  fim_.notify_all();
  if (aposFim) aposFim();
}

bool aThreadTrabalho::Esperar(std::chrono::milliseconds limite) {
  std::unique_lock<std::mutex> trava(mutex_);
  return fim_.wait_for(trava, limite, [this] { return terminou_.load(std::memory_order_relaxed); });
}

void aThreadTrabalho::Juntar() {
  if (thread_.joinable()) thread_.join();
}

}  // namespace tavo
