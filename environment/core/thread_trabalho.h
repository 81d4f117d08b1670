// A worker thread that runs one piece of work once and says when it has
// ended. Its verbs are the same for every thread of the environment:
// Iniciar starts it, Terminou asks without waiting, Esperar waits with a
// time limit, Juntar joins. The end is marked after the work returns, under
// a mutex with a condition variable for Esperar and in an atomic flag for
// Terminou; then an optional end call runs on the worker thread, so a
// requester waiting on another thread can be woken after the end is visible.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace tavo {

class aThreadTrabalho {
 public:
  aThreadTrabalho() = default;
  // Joins the thread.
  ~aThreadTrabalho();
  aThreadTrabalho(const aThreadTrabalho&) = delete;
  aThreadTrabalho& operator=(const aThreadTrabalho&) = delete;

  // Starts the thread over `trabalho`; `aposFim`, when given, runs on the
  // thread right after the end is marked. Once only.
  void Iniciar(std::function<void()> trabalho, std::function<void()> aposFim = {});
  // True once `trabalho` has returned.
  bool Terminou() const { return terminou_.load(std::memory_order_acquire); }
  // Waits at most `limite` for `trabalho` to return; true when it has.
  bool Esperar(std::chrono::milliseconds limite);
  // Joins the thread (nothing when it was never started or already joined).
  void Juntar();

 private:
  void Executar(const std::function<void()>& trabalho, const std::function<void()>& aposFim);

  std::mutex mutex_;
  std::condition_variable fim_;
  std::atomic<bool> terminou_{false};
  std::thread thread_;
};

}  // namespace tavo
