#include "environment/windows/moldura.h"

#include <optional>

#include <QEvent>
#include <QMargins>
#include <QPointer>
#include <QScopedValueRollback>
#include <QWidget>
#include <QWindow>

namespace tavo {

namespace {

// The frame around the window's inner area: none while no window manager
// has framed it yet, and unknown while the frame's rectangle, read in the
// middle of a change, does not hold the inner area.
std::optional<QMargins> Moldura(const QWidget& janela) {
  const QRect fora = janela.frameGeometry();
  const QRect dentro = janela.geometry();
  if (!fora.contains(dentro)) return std::nullopt;
  return QMargins(dentro.left() - fora.left(), dentro.top() - fora.top(), fora.right() - dentro.right(),
                  fora.bottom() - dentro.bottom());
}

// Owned by its window. Holds the last placement while the frame it was made
// for may still change: until the window manager's frame has been seen. It
// looks again at every move, resize, show and exposure of the window, as
// the frame may turn up with any of them.
class Colocacao : public QObject {
 public:
  explicit Colocacao(QWidget& janela) : QObject(&janela), janela_(janela) {
    janela.installEventFilter(this);
    VigiarJanelaNativa();
  }

  void Colocar(const QRect& externo) {
    externo_ = externo;
    Aplicar();
  }

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override {
    const auto tipo = evento->type();
    if (objeto == &janela_ && tipo == QEvent::Show) VigiarJanelaNativa();
    if (pendente_ && !aplicando_ &&
        (tipo == QEvent::Move || tipo == QEvent::Resize || tipo == QEvent::Show || tipo == QEvent::Expose)) {
      const std::optional<QMargins> moldura = Moldura(janela_);
      if (moldura && *moldura != molduraAplicada_) Aplicar();
    }
    return false;
  }

 private:
  // The native window, made when the widget is first shown, is the one told
  // when the window manager maps it.
  void VigiarJanelaNativa() {
    QWindow* nativa = janela_.windowHandle();
    if (nativa == nullptr || nativa == nativa_) return;
    nativa->installEventFilter(this);
    nativa_ = nativa;
  }

  void Aplicar() {
    const QScopedValueRollback aplicando(aplicando_, true);
    molduraAplicada_ = Moldura(janela_).value_or(QMargins());
    pendente_ = molduraAplicada_.isNull();
    janela_.move(externo_.topLeft());
    janela_.resize(externo_.size().shrunkBy(molduraAplicada_));
  }

  QWidget& janela_;
  QPointer<QWindow> nativa_;
  QRect externo_;
  QMargins molduraAplicada_;
  bool pendente_ = false;
  bool aplicando_ = false;
};

}  // namespace

void ColocarComMoldura(QWidget& janela, const QRect& externo) {
  Colocacao* colocacao = nullptr;
  for (QObject* filho : janela.children())
    if ((colocacao = dynamic_cast<Colocacao*>(filho)) != nullptr) break;
  if (colocacao == nullptr) colocacao = new Colocacao(janela);
  colocacao->Colocar(externo);
}

}  // namespace tavo
