// The scanner: reads the characters of a module and pushes one token code per
// run. Symbols and the end of input push their token on the way from e1 (or
// e3) into e2; identifiers, numbers, strings and keywords push theirs on the
// final empty transition, which leaves the character that ends them for the
// next run. Keywords are chains of states that fall back to an identifier
// (e9) at the first character that does not continue them.
//
// A string or a comment that is still open at the end of the text has no
// transition on the end of input, so it ends as an unexpected atom there. A
// comment ends at a CR, and also at an LF (an LF that follows a CR never
// reaches a comment: the CR has ended it already).
#include "compiler/generated/descricao_maquina.h"

namespace tavo {

namespace {

// A row of the character level: no routine and no call.
constexpr LinhaTransicao Lexica(std::string_view origem, FaixaAtomos atomos, std::string_view destino,
                                int32_t empilhar = 0) {
  return {origem, atomos, destino, Nenhuma, Nenhuma, empilhar};
}

constexpr int32_t TAB = 9, LF = 10, CR = 13;

const LinhaTransicao linhas[] = {
    // e1, the start of a token.
    Lexica("e1", TAB, "e1"),
    Lexica("e1", LF, "e1"),
    Lexica("e1", CR, "e1"),
    Lexica("e1", ' ', "e1"),
    Lexica("e1", '"', "e7"),
    Lexica("e1", '%', "e10"),
    Lexica("e1", '\'', "e11"),
    Lexica("e1", '(', "e2", lparenTK),
    Lexica("e1", ')', "e2", rparenTK),
    Lexica("e1", '*', "e2", timesTK),
    Lexica("e1", '+', "e2", plusTK),
    Lexica("e1", ',', "e2", commaTK),
    Lexica("e1", '-', "e3"),
    Lexica("e1", '.', "e2", dotTK),
    Lexica("e1", {'0', '9'}, "e14"),
    Lexica("e1", ':', "e2", ddotTK),
    Lexica("e1", '<', "e2", lessTK),
    Lexica("e1", '=', "e2", equalTK),
    Lexica("e1", '>', "e2", greaterTK),
    Lexica("e1", '?', "e2", interTK),
    Lexica("e1", {'A', 'Z'}, "e9"),
    Lexica("e1", '_', "e9"),
    Lexica("e1", {'b', 'd'}, "e9"),
    Lexica("e1", {'g', 'o'}, "e9"),
    Lexica("e1", 'r', "e9"),
    Lexica("e1", {'t', 'z'}, "e9"),
    Lexica("e1", '[', "e2", lbracketTK),
    Lexica("e1", ']', "e2", rbracketTK),
    Lexica("e1", '^', "e2", synTK),
    Lexica("e1", 'a', "e191"),
    Lexica("e1", 'e', "e151"),
    Lexica("e1", 'f', "e171"),
    Lexica("e1", 'p', "e161"),
    Lexica("e1", 'q', "e1151"),
    Lexica("e1", 's', "e141"),
    Lexica("e1", '{', "e2", lbraceTK),
    Lexica("e1", '}', "e2", rbraceTK),
    Lexica("e1", FimDaEntrada, "e2", eofTK),

    // Symbols, strings, identifiers, comments and numbers.
    Lexica("e2", emptyTK, Retorna),
    Lexica("e3", '>', "e2", arrowTK),
    Lexica("e3", emptyTK, "e2", minusTK),
    Lexica("e7", {1, '"' - 1}, "e7"),
    Lexica("e7", {'"' + 1, 254}, "e7"),
    Lexica("e7", '"', "e8"),
    Lexica("e8", emptyTK, Retorna, stringTK),
    Lexica("e9", {'0', '9'}, "e9"),
    Lexica("e9", {'A', 'Z'}, "e9"),
    Lexica("e9", '_', "e9"),
    Lexica("e9", {'a', 'z'}, "e9"),
    Lexica("e9", emptyTK, Retorna, idTK),
    Lexica("e10", {1, LF - 1}, "e10"),
    Lexica("e10", {LF + 1, CR - 1}, "e10"),
    Lexica("e10", {CR + 1, 254}, "e10"),
    Lexica("e10", LF, "e1"),
    Lexica("e10", CR, "e1"),
    Lexica("e11", {1, '\'' - 1}, "e11"),
    Lexica("e11", {'\'' + 1, 254}, "e11"),
    Lexica("e11", '\'', "e12"),
    Lexica("e12", emptyTK, Retorna, stringTK),
    Lexica("e14", {'0', '9'}, "e14"),
    Lexica("e14", emptyTK, Retorna, numTK),

    // Final states of the keywords.
    Lexica("e4", emptyTK, Retorna, automatoTK),
    Lexica("e5", emptyTK, Retorna, inputTK),
    Lexica("e6", emptyTK, Retorna, productionsTK),
    Lexica("e15", emptyTK, Retorna, anyTK),
    Lexica("e17", emptyTK, Retorna, functionsTK),
    Lexica("e18", emptyTK, Retorna, stateTK),
    Lexica("e19", emptyTK, Retorna, tokenTK),

    // "submaquina"
    Lexica("e141", 'u', "e142"), Lexica("e141", emptyTK, "e9"),
    Lexica("e142", 'b', "e143"), Lexica("e142", emptyTK, "e9"),
    Lexica("e143", 'm', "e144"), Lexica("e143", emptyTK, "e9"),
    Lexica("e144", 'a', "e145"), Lexica("e144", emptyTK, "e9"),
    Lexica("e145", 'q', "e146"), Lexica("e145", emptyTK, "e9"),
    Lexica("e146", 'u', "e147"), Lexica("e146", emptyTK, "e9"),
    Lexica("e147", 'i', "e148"), Lexica("e147", emptyTK, "e9"),
    Lexica("e148", 'n', "e149"), Lexica("e148", emptyTK, "e9"),
    Lexica("e149", 'a', "e4"), Lexica("e149", emptyTK, "e9"),
    // "entrada"; e151 also starts "estado"
    Lexica("e151", 'n', "e152"), Lexica("e151", 's', "e1182"), Lexica("e151", emptyTK, "e9"),
    Lexica("e152", 't', "e153"), Lexica("e152", emptyTK, "e9"),
    Lexica("e153", 'r', "e154"), Lexica("e153", emptyTK, "e9"),
    Lexica("e154", 'a', "e155"), Lexica("e154", emptyTK, "e9"),
    Lexica("e155", 'd', "e156"), Lexica("e155", emptyTK, "e9"),
    Lexica("e156", 'a', "e5"), Lexica("e156", emptyTK, "e9"),
    // "estado"
    Lexica("e1182", 't', "e1183"), Lexica("e1182", emptyTK, "e9"),
    Lexica("e1183", 'a', "e1184"), Lexica("e1183", emptyTK, "e9"),
    Lexica("e1184", 'd', "e1185"), Lexica("e1184", emptyTK, "e9"),
    Lexica("e1185", 'o', "e18"), Lexica("e1185", emptyTK, "e9"),
    // "producoes"
    Lexica("e161", 'r', "e162"), Lexica("e161", emptyTK, "e9"),
    Lexica("e162", 'o', "e163"), Lexica("e162", emptyTK, "e9"),
    Lexica("e163", 'd', "e164"), Lexica("e163", emptyTK, "e9"),
    Lexica("e164", 'u', "e165"), Lexica("e164", emptyTK, "e9"),
    Lexica("e165", 'c', "e166"), Lexica("e165", emptyTK, "e9"),
    Lexica("e166", 'o', "e167"), Lexica("e166", emptyTK, "e9"),
    Lexica("e167", 'e', "e168"), Lexica("e167", emptyTK, "e9"),
    Lexica("e168", 's', "e6"), Lexica("e168", emptyTK, "e9"),
    // "funcoes"
    Lexica("e171", 'u', "e172"), Lexica("e171", emptyTK, "e9"),
    Lexica("e172", 'n', "e173"), Lexica("e172", emptyTK, "e9"),
    Lexica("e173", 'c', "e174"), Lexica("e173", emptyTK, "e9"),
    Lexica("e174", 'o', "e175"), Lexica("e174", emptyTK, "e9"),
    Lexica("e175", 'e', "e176"), Lexica("e175", emptyTK, "e9"),
    Lexica("e176", 's', "e17"), Lexica("e176", emptyTK, "e9"),
    // "atomo"
    Lexica("e191", 't', "e192"), Lexica("e191", emptyTK, "e9"),
    Lexica("e192", 'o', "e193"), Lexica("e192", emptyTK, "e9"),
    Lexica("e193", 'm', "e194"), Lexica("e193", emptyTK, "e9"),
    Lexica("e194", 'o', "e19"), Lexica("e194", emptyTK, "e9"),
    // "qualquer"
    Lexica("e1151", 'u', "e1152"), Lexica("e1151", emptyTK, "e9"),
    Lexica("e1152", 'a', "e1153"), Lexica("e1152", emptyTK, "e9"),
    Lexica("e1153", 'l', "e1154"), Lexica("e1153", emptyTK, "e9"),
    Lexica("e1154", 'q', "e1155"), Lexica("e1154", emptyTK, "e9"),
    Lexica("e1155", 'u', "e1156"), Lexica("e1155", emptyTK, "e9"),
    Lexica("e1156", 'e', "e1157"), Lexica("e1156", emptyTK, "e9"),
    Lexica("e1157", 'r', "e15"), Lexica("e1157", emptyTK, "e9"),
};

}  // namespace

const DescricaoMaquina Scan200{"Scan200", "CadeiaEntrada", true, linhas};

}  // namespace tavo
