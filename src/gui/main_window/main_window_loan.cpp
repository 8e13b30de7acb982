/*
 * Lends the main window's fields for the lifetime of one object: construction saves and overwrites
 * them, destruction restores them.
 */
#include "gui/main_window/main_window_loan.h"

#include "cipher/text_rules.h"
#include "gui/main_window/main_window.h"

namespace sigilero {

MainWindowLoan::MainWindowLoan(MainWindow& main_window, const QString& clone, const QString& key)
    : main_window_(main_window),
      clone_(main_window.Clon_X->text()),
      key_(main_window.Clave->text()),
      text_(Trim(main_window.MemoText())) {
  main_window_.Clon_X->setEnabled(true);
  main_window_.Clon_X->setText(clone);
  main_window_.Clon_X->setEnabled(false);
  main_window_.Clave->setText(key);
}

// The window must outlive the loan. The text returns trimmed and ended by CR LF: "  AB " comes
// back as "AB" + CR LF.
MainWindowLoan::~MainWindowLoan() {
  main_window_.MemoClear();
  main_window_.Clon_X->setText(clone_);
  main_window_.Clave->setText(key_);
  main_window_.MemoAdd(text_);
  main_window_.ShowMessage(QString());
}

}  // namespace sigilero
