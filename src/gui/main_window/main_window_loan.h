// The key-book save and load borrow the main window's text area, key field
// and clone field to run its cipher handlers. A loan keeps what they held and
// puts it back when it ends, also when an error ends it.
#pragma once

#include <QString>
#include <string>

#include "gui/key_book/book_host.h"

class MainWindow;

namespace sigilero {

class MainWindowLoan : public BookHost::Loan {
 public:
  // Keeps the clone, the key and the trimmed text, then puts `clone` into
  // the clone field (left disabled) and `key` into the key field.
  MainWindowLoan(MainWindow& main_window, const QString& clone, const QString& key);
  // Empties the text area, puts the clone and the key back, adds the kept
  // text as one block and empties the status line.
  ~MainWindowLoan() override;

  MainWindowLoan(const MainWindowLoan&) = delete;
  MainWindowLoan& operator=(const MainWindowLoan&) = delete;

 private:
  MainWindow& main_window_;
  QString clone_;
  QString key_;
  std::string text_;
};

}  // namespace sigilero
