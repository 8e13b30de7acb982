// Runs the window tests on a QApplication, offscreen, with settings and
// standard paths kept away from the user's own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStandardPaths>

#include "gui/platform/desktop.h"
#include "gui/platform/resources_init.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QStandardPaths::setTestModeEnabled(true);
  QApplication app(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("SigileroTest"));
  QApplication::setApplicationName(QStringLiteral("SigileroTest"));
  SigileroInitResources();
  // As the program starts: Qt's texts in Spanish, the fonts' substitutes.
  sigilero::InstallQtTranslations(app);
  sigilero::InstallFontSubstitutes();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
