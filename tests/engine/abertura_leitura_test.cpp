// Opening a file for reading without waiting: a regular file is opened with
// its size; a folder, a FIFO without a writer or a device is refused at once,
// with its type; a file that cannot be opened gives the system's reason.
#include "engine/abertura_leitura.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "support/pasta_temporaria.h"

namespace tavo {
namespace {

namespace fs = std::filesystem;
using AberturaSemEspera = teste::TesteEmPasta;

TEST_F(AberturaSemEspera, ARegularFileIsOpenedAndReadWithinItsSize) {
  std::ofstream("m.tzm", std::ios::binary) << std::string("a\0b\r\n", 5);
  AberturaLeitura abertura = AbrirParaLeitura("m.tzm");
  ASSERT_TRUE(abertura.arquivo);
  EXPECT_FALSE(abertura.NaoComum());
  EXPECT_EQ(abertura.tamanho, 5u);
  std::string bytes;
  EXPECT_TRUE(LerAberto(abertura, bytes));
  EXPECT_EQ(bytes, std::string("a\0b\r\n", 5));
}

TEST_F(AberturaSemEspera, WhatIsNoRegularFileIsRefusedWithoutWaiting) {
  fs::create_directory("pasta");
  ASSERT_EQ(::mkfifo("fila", 0600), 0);
  struct Caso {
    const char* nome;
    bool pasta;
  };
  for (const Caso& caso : {Caso{"pasta", true}, Caso{"fila", false}, Caso{"/dev/zero", false}}) {
    AberturaLeitura abertura = AbrirParaLeitura(caso.nome);
    EXPECT_FALSE(abertura.arquivo) << caso.nome;
    EXPECT_TRUE(abertura.NaoComum()) << caso.nome;
    EXPECT_EQ(S_ISDIR(abertura.modo), caso.pasta) << caso.nome;
  }
}

TEST_F(AberturaSemEspera, AFileThatCannotBeOpenedGivesTheSystemsReason) {
  AberturaLeitura abertura = AbrirParaLeitura("falta.tzm");
  EXPECT_FALSE(abertura.arquivo);
  EXPECT_FALSE(abertura.NaoComum());
  EXPECT_EQ(abertura.erro, ENOENT);
}

}  // namespace
}  // namespace tavo
