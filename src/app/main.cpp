// The program: creates the main window, then the key-book window hidden, and
// runs until the main window closes.
#include <QApplication>
#include <QMessageBox>
#include <exception>

#include "app/MainSigilo.h"
#include "app/guarded.h"
#include "app/qt_platform.h"
#include "app/resources_init.h"
#include "app/settings.h"
#include "keybook/M_LiAg.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  SigileroInitResources();
  // Both names must be set before LoadSettings, whose default-constructed QSettings uses them to
  // find its store.
  QApplication::setOrganizationName(QStringLiteral("Sigilero"));
  QApplication::setApplicationName(QStringLiteral("Sigilero"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/icono.svg")));
  try {
    const sigilero::Settings settings = sigilero::LoadSettings();
    // Declared before the windows so that it outlives them: TForm1 keeps a reference to it.
    sigilero::QtPlatform platform;
    TForm1 form1(platform, settings);
    TForm2 form2(form1, platform, settings);
    // form2's constructor takes form1, so the link back can only be set afterwards; until then
    // form1.Form2 is null.
    form1.SetForm2(&form2);
    form1.show();
    form1.activateWindow();
    QApplication::exec();
  } catch (const std::exception& error) {
    QMessageBox::critical(nullptr, sigilero::ProgramTitle(), QString::fromUtf8(error.what()));
  }
  return 0;
}
