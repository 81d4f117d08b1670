// The module of an adaptive recogniser of one word a^n b^n c^n, shared by the
// compiler's run tests and the benchmarks.
//
// j -b-> meio -c-> m accepts "abc"; every further 'a' runs Mais, which puts
// one new state at the front of the b chain and one at the front of the c
// chain, so the chains always hold as many transitions as 'a's were read.
#pragma once

namespace tavo::teste {

inline constexpr const char* kModuloABC =
    "submaquina ABC (fimABC) entrada CadeiaEntrada\n"
    "producoes\n"
    "(i, 'a') -> j.\n"
    "(i, 255) -> fim.\n"
    "(j, 'a') -> j : Mais.\n"
    "(j, 'b') -> meio.\n"
    "(meio, 'c') -> m.\n"
    "(m, 255) -> fim.\n"
    "(^*, fim) -> (^,*, emptyTK).\n"
    "funcoes\n"
    "Mais = { estado x, estado y, estado *g, estado *h :\n"
    "  ?[(j, 'b') -> x]\n"
    "  ?[(meio, 'c') -> y]\n"
    "  -[(j, 'b') -> x]\n"
    "  -[(meio, 'c') -> y]\n"
    "  +[(j, 'b') -> g]\n"
    "  +[(g, 'b') -> x]\n"
    "  +[(meio, 'c') -> h]\n"
    "  +[(h, 'c') -> y]\n"
    "}\n";

}  // namespace tavo::teste
