// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program: creates the main window, and the key-book window when it is
// first needed, and runs until the main window closes.
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "base/settings.h"
#include "gui/key_book_window/key_book_window.h"
#include "gui/main_window/main_window.h"
#include "gui/platform/desktop.h"
#include "gui/platform/exit_after_first_paint.h"
#include "gui/platform/guarded.h"
#include "gui/platform/qt_platform.h"
#include "gui/platform/resources_init.h"
#include "gui/start_options.h"

int main(int argc, char** argv) {
  // Answered before Qt starts, so that they need no display.
  const sigilero::StartRequest request = sigilero::ReadStartOptions(
      argc, argv, [](const char* name) -> const char* { return std::getenv(name); });
  if (const std::optional<sigilero::StartAnswer>& answer = request.answer) {
    std::fputs(answer->text.c_str(), answer->to_standard_error ? stderr : stdout);
    return answer->exit_code;
  }
  QApplication app(argc, argv);
  SigileroInitResources();
  sigilero::SetProgramNames();
  sigilero::InstallQtTranslations(app);
  sigilero::InstallFontSubstitutes();
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/icono.svg")));
  try {
    const sigilero::Settings settings = sigilero::LoadSettings();
    sigilero::QtPlatform platform;
    MainWindow main_window(platform, settings);
    std::unique_ptr<KeyBookWindow> key_book;  // goes before the main window
    main_window.SetKeyBookWindowMaker([&] {
      key_book = std::make_unique<KeyBookWindow>(main_window, platform, settings);
      return key_book.get();
    });
    sigilero::ExitAfterFirstPaintIfAsked(main_window);
    main_window.show();
    main_window.activateWindow();
    // A file to open, as from a file manager's "Open with": loaded as Traer
    // loads one; one it cannot read is said in the error report.
    if (request.file) {
      const QString file = QFile::decodeName(request.file->c_str());
      sigilero::RunGuarded(platform, &main_window, [&] { main_window.OpenGivenFile(file); });
    }
    return QApplication::exec();
  } catch (const std::exception& error) {
    QMessageBox::critical(nullptr, sigilero::ProgramTitle(), QString::fromUtf8(error.what()));
  }
  return 1;
}
