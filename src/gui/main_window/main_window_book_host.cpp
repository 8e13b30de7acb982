// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the main window does for the key-book window (BookHost): the file
// the book is kept in, the text area and clone field put back after a save
// or load of the book file, and an entry's clone and key taken in. It
// touches the window's fields and text area and calls none of its handlers.
#include <string>

#include "base/working_folder.h"
#include "cipher/text_rules.h"
#include "gui/main_window/main_window.h"

QString MainWindow::BookFilePath() const { return sigilero::BookFilePath(working_folder_); }

void MainWindow::SettleAfterBookFile() {
  const std::string trimmed(sigilero::Trim(MemoText()));
  MemoClear();
  MemoAdd(trimmed);
  Clon_X->setEnabled(false);
}

void MainWindow::TakeCloneAndKey(const QString& clone, const QString& key) {
  Clon_X->setText(clone);
  Clave->setText(key);
  show();
  raise();
  activateWindow();
}
