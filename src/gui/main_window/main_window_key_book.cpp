// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window's hold on the key-book window: the one place that knows
// its type, and sees in it the two things the rest of the main window
// knows, a window to show (the activation partner) and the close question's
// BookAtClose.
#include "gui/key_book_window/key_book_window.h"
#include "gui/main_window/main_window.h"

void MainWindow::SetKeyBookWindow(KeyBookWindow* key_book) {
  key_book_window_ = key_book;
  book_at_close_ = key_book;
  activation_->SetPartner(key_book);
}

void MainWindow::SetKeyBookWindowMaker(std::function<KeyBookWindow*()> make_key_book_window) {
  build_key_book_window_ = [this, make = std::move(make_key_book_window)] {
    SetKeyBookWindow(make());
  };
}
