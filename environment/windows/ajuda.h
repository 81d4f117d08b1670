// The help window: the program's help document, shipped inside the program
// as resources (environment/help/), shown with its contents as a tree, a
// keyword index with a search field, and the pages themselves with back,
// forward and home. The contents come from conteudo.txt (level, page,
// title per line); the index from each page's keywords meta tag. One help
// window serves the whole program (Ajuda()); the main window's three help
// commands and the dialogs' help buttons open it at the right place.
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QWidget>

class QLineEdit;
class QListWidget;
class QTabWidget;
class QTextBrowser;
class QTreeWidget;

namespace tavo {

class TAjuda : public QWidget {
  Q_OBJECT

 public:
  explicit TAjuda(QWidget* pai = nullptr);

  // "Conteúdo": the contents tab and the first page.
  void MostrarConteudo();
  // "Procurar Ajuda em...": the index tab with `chave` typed in the search.
  void MostrarPesquisa(const QString& chave = QString());
  // "Como Usar a Ajuda": the page on using the help.
  void MostrarComoUsar();
  // A page of the document by its file name (e.g. "registro.html").
  void MostrarTopico(const QString& pagina);

  // The page shown (its file name).
  QString PaginaAtual() const;
  // The index rows shown under the current search, in order.
  QStringList LinhasDoIndice() const;
  // The titles of the contents, in order.
  QStringList TitulosDoConteudo() const;

 private:
  struct Entrada {
    QString chave;
    QString pagina;
    QString titulo;
  };
  void MontarConteudo();
  void MontarIndice();
  void FiltrarIndice(const QString& texto);
  void AbrirEntradaSelecionada();
  void Exibir();

  QTabWidget* Guias;
  QTreeWidget* TVConteudo;
  QLineEdit* EDPesquisa;
  QListWidget* LBIndice;
  QTextBrowser* Pagina;
  QMap<QString, QString> titulos_;  // page -> title
  QList<Entrada> entradas_;         // sorted by key
};

// The program's one help window, made at first use.
TAjuda& Ajuda();

}  // namespace tavo
