// Takes a screenshot of the whole X screen into the PNG file named on the
// command line and fails (exit 1) when the image is blank, fewer than three
// distinct colours. Used by the end-to-end test of the program under Xvfb.
#include <cstdio>
#include <set>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "uso: %s ARQUIVO.png\n", argv[0]);
    return 2;
  }
  QGuiApplication aplicacao(argc, argv);
  QScreen* tela = QGuiApplication::primaryScreen();
  if (tela == nullptr) return 1;
  const QImage imagem = tela->grabWindow(0).toImage();
  std::set<QRgb> cores;
  for (int y = 0; y < imagem.height() && cores.size() < 3; y += 3)
    for (int x = 0; x < imagem.width() && cores.size() < 3; x += 3) cores.insert(imagem.pixel(x, y));
  if (!imagem.save(QString::fromLocal8Bit(argv[1]))) {
    std::fprintf(stderr, "não foi possível gravar %s\n", argv[1]);
    return 1;
  }
  if (cores.size() < 3) {
    std::fprintf(stderr, "captura em branco: %s\n", argv[1]);
    return 1;
  }
  return 0;
}
