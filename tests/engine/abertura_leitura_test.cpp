// Opening a file for reading without waiting: a regular file is opened with
// its size; a folder, a FIFO without a writer or a device is refused at once,
// with its type; a file that cannot be opened gives the system's reason.
// Reading it whole: a file over the bound is refused before a byte is read,
// one without the signature asked for is read no further than its first
// bytes, and a buffer that cannot be made is ENOMEM.
#include "engine/abertura_leitura.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "support/memoria_limitada.h"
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
  EXPECT_EQ(LerAberto(abertura, bytes, 5), 0);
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

// Each case reads one file with a bound and a signature; where the read
// stopped (the descriptor's position) shows how much of the file was read.
TEST_F(AberturaSemEspera, ABoundedReadStopsAtTheBoundOrAtASignatureOfAnotherKind) {
  struct Caso {
    const char* nome;
    std::string conteudo;
    std::size_t limite;
    std::string_view inicio;
    int erro;
    std::string lidos;
  };
  const std::string fluxo = "TPF0resto";
  const Caso casos[] = {
      {"without a signature asked for", "qualquer", 8, "", 0, "qualquer"},
      {"with its signature", fluxo, 9, "TPF0", 0, fluxo},
      {"at the bound exactly", fluxo, 9, "", 0, fluxo},
      {"over the bound", fluxo, 8, "TPF0", EFBIG, ""},
      {"of another kind", "XPF0resto", 9, "TPF0", 0, "XPF0"},
      {"shorter than the signature", "TP", 9, "TPF0", 0, "TP"},
      {"empty", "", 0, "TPF0", 0, ""},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    std::ofstream("f", std::ios::binary | std::ios::trunc) << caso.conteudo;
    AberturaLeitura abertura = AbrirParaLeitura("f");
    ASSERT_TRUE(abertura.arquivo);
    std::string bytes = "antes";
    EXPECT_EQ(LerAberto(abertura, bytes, caso.limite, caso.inicio), caso.erro);
    EXPECT_EQ(bytes, caso.lidos);
    EXPECT_EQ(::lseek(abertura.arquivo.Fd(), 0, SEEK_CUR), static_cast<off_t>(caso.lidos.size()));
  }
}

// A file far larger than memory allows: its buffer cannot be made, which is
// a failed read (ENOMEM), not an exception.
TEST_F(AberturaSemEspera, ABufferThatCannotBeMadeIsAFailedRead) {
  TAVO_EXIGIR_MEMORIA_LIMITAVEL();
  ASSERT_TRUE(teste::EscreverEsparso("grande", "TPF0", teste::kDoisGiB));
  const std::string fim = teste::EmMemoriaLimitada(
      [] {
        AberturaLeitura abertura = AbrirParaLeitura("grande");
        std::string bytes;
        return "erro " + std::to_string(LerAberto(abertura, bytes, teste::kDoisGiB, "TPF0"));
      },
      std::size_t{64} << 20);
  EXPECT_EQ(fim, "erro " + std::to_string(ENOMEM));
}

}  // namespace
}  // namespace tavo
