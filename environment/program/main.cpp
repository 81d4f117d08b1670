// The program `tavo`: the environment's stream classes are registered, Qt's
// own Portuguese texts are loaded (standard buttons read "Sim", "Não",
// "Cancelar"), the main window is made (the editor, the error list, the run
// controller and the registry of recognisers with it), then the about
// window, hidden; the event loop runs until the main window has closed.
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "environment/core/classes_ambiente.h"
#include "environment/windows/about_box.h"
#include "environment/windows/icone_programa.h"
#include "environment/windows/main_form.h"

namespace {

// Qt's Portuguese translation: Brazilian first, then Portugal's.
void CarregarTraducaoQt(QApplication& aplicacao, QTranslator& traducao) {
  const QString pasta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  for (const char* nome : {"qtbase_pt_BR", "qtbase_pt", "qt_pt_BR", "qt_pt_PT"}) {
    if (traducao.load(QString::fromLatin1(nome), pasta)) {
      aplicacao.installTranslator(&traducao);
      return;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  tavo::RegistrarClassesAmbiente();
  QApplication aplicacao(argc, argv);
  aplicacao.setApplicationName(QString::fromUtf8(tavo::kTituloAplicacao));
  aplicacao.setWindowIcon(tavo::IconePrograma());
  aplicacao.setQuitOnLastWindowClosed(false);
  QTranslator traducao;
  CarregarTraducaoQt(aplicacao, traducao);
  QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));

  tavo::TMainForm principal;
  tavo::TAboutBox sobre;
  principal.DefinirAboutBox(&sobre);
  QObject::connect(&principal, &tavo::TMainForm::Fechada, &aplicacao, &QApplication::quit, Qt::QueuedConnection);
  principal.show();
  return aplicacao.exec();
}
