// Whole-process timing, as a user's program is timed from outside: each
// side runs as a program of its own, started afresh, in alternating pairs
// (engine, peer, engine, peer ...), so that a drift of the machine's speed
// touches both sides alike. A side's time is the wall time from its start
// to its exit: loading the library and the executable code, the run, the
// statistics file, the release and the exit all count.
#pragma once

#include <string>
#include <vector>

namespace tavo::bench {

struct Pares {
  double motor = 0;  // median seconds of the engine's runs
  double par = 0;    // median seconds of the peer's runs
  double razao = 0;  // median of peer / engine, pair by pair (above 1: the engine is faster)
};

// Runs each command `pares` times, alternately, engine first. A command is
// the program's path and its arguments; a run that does not exit with 0
// raises std::runtime_error.
Pares MedirPares(const std::vector<std::string>& motor, const std::vector<std::string>& par, int pares);

}  // namespace tavo::bench
