#include "gui/main_window/main_window_loan.h"

#include "cipher/text_rules.h"
#include "gui/main_window/MainSigilo.h"

namespace sigilero {

MainWindowLoan::MainWindowLoan(TForm1& form1, const QString& clone, const QString& key)
    : form1_(form1),
      clone_(form1.Clon_X->text()),
      key_(form1.Clave->text()),
      text_(Trim(form1.MemoText())) {
  form1_.Clon_X->setEnabled(true);
  form1_.Clon_X->setText(clone);
  form1_.Clon_X->setEnabled(false);
  form1_.Clave->setText(key);
}

MainWindowLoan::~MainWindowLoan() {
  form1_.MemoClear();
  form1_.Clon_X->setText(clone_);
  form1_.Clave->setText(key_);
  form1_.MemoAdd(text_);
  form1_.ShowMessage(QString());
}

}  // namespace sigilero
