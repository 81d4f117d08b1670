/*
 * Turns stored bytes into shown text and back, keeping unedited text byte for byte.
 */
#include "environment/windows/texto_armazenado.h"

#include <QByteArrayView>
#include <QStringDecoder>

namespace tavo {

QString TextoExibido(const std::string& bytes) {
  QByteArrayView vista(bytes.data(), static_cast<qsizetype>(bytes.size()));
  // Stateless, so a sequence cut off at the end counts as an error.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString texto = utf8.decode(vista);
  if (!utf8.hasError()) return texto;
  return QString::fromLatin1(vista);
}

std::string TextoArmazenado(const QString& texto, const std::string& original) {
  if (texto == TextoExibido(original)) return original;
  return texto.toStdString();
}

}  // namespace tavo
