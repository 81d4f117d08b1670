/*
 * Takes test screenshots of Qt windows. Capturar shows the window if needed, waits until it is
 * exposed and then a further 200 ms, grabs it and saves it as NAME.png under capturas in the build
 * tree. It fails the test when the image has fewer than three distinct colours.
 */
#include "support/captura.h"

#include <filesystem>
#include <set>

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace tavo::teste {

// Windows are drawn only on the xcb platform; on any other Qt platform this is false.
bool PlataformaComJanelas() { return QGuiApplication::platformName() == QStringLiteral("xcb"); }

std::string Capturar(QWidget& janela, const std::string& nome) {
  if (!janela.isVisible()) janela.show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(&janela));
  QTest::qWait(200);
  QImage imagem = janela.grab().toImage();
  std::filesystem::path pasta = std::filesystem::path(TAVO_BINARY_DIR) / "capturas";
  std::filesystem::create_directories(pasta);
  std::filesystem::path arquivo = pasta / (nome + ".png");
  EXPECT_TRUE(imagem.save(QString::fromStdString(arquivo.string())));
  std::set<QRgb> cores;
  // Samples every third pixel in both directions and stops once three distinct colours are found.
  for (int y = 0; y < imagem.height() && cores.size() < 3; y += 3)
    for (int x = 0; x < imagem.width() && cores.size() < 3; x += 3) cores.insert(imagem.pixel(x, y));
  EXPECT_GE(cores.size(), 3u) << "captura em branco: " << arquivo;
  return arquivo.string();
}

}  // namespace tavo::teste
