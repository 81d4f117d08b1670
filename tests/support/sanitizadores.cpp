// Linked into the test and fuzz programs of the sanitizer build only, so that
// they run alike from `ctest`, from `scripts/test` and by hand in any shell.
//
// The stack: unoptimised and with the sanitizers' redzones a level of nested
// runs takes about 5 KB, so the deepest nesting the engine allows overflows
// the usual 8 MB. Before the program's own code runs, a smaller limit is
// raised to 16 MB and the program executed afresh, since the main thread's
// stack and the sanitizer's view of it are laid out when a program starts.
// Where the hard limit forbids it, the program runs as it is.
//
// The sanitizers' options: stack traces for undefined behaviour, and the
// leaks that the system's font, display and message-bus libraries keep for
// the life of the process left out (tests/lsan.supp).
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr rlim_t kPilha = rlim_t{16} << 20;

bool PilhaAmpliada() {
  rlimit limite{};
  if (::getrlimit(RLIMIT_STACK, &limite) != 0) return false;
  if (limite.rlim_cur == RLIM_INFINITY || limite.rlim_cur >= kPilha) return false;
  if (limite.rlim_max != RLIM_INFINITY && limite.rlim_max < kPilha) return false;
  limite.rlim_cur = kPilha;
  return ::setrlimit(RLIMIT_STACK, &limite) == 0;
}

// glibc hands a program's constructors its arguments.
__attribute__((constructor)) void RecomecarComPilhaAmpla(int, char** argv, char**) {
  if (PilhaAmpliada()) ::execv("/proc/self/exe", argv);
}

}  // namespace

extern "C" {

const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }

const char* __lsan_default_options() { return "suppressions=" TAVO_SOURCE_DIR "/tests/lsan.supp"; }

}
