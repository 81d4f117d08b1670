// The engine's clock. Timers keep durations in days (fractions of a day);
// readings come from a monotonic clock, so a duration is never negative, even
// across midnight or a change of the system time. A thread may install a
// clock of its own in its context (tests do, to get exact durations).
#pragma once

#include "engine/excecoes.h"

namespace tavo {

class TAVO_API aRelogio {
 public:
  virtual ~aRelogio();
  // A reading in days since an arbitrary origin.
  virtual double Agora() const = 0;
};

// The calling thread's reading, in days: its installed clock, else the
// monotonic clock of the system.
TAVO_API double AgoraEmDias();

// Installs `relogio` (not owned; nullptr for the system's clock) in the
// calling thread and returns the one it replaces.
TAVO_API const aRelogio* InstalarRelogio(const aRelogio* relogio);

}  // namespace tavo
