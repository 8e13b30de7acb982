// The key-book window: seven pages of correspondents, the access key, the
// two-step edits and the book file.
#pragma once

#include <QWidget>

#include "app/platform.h"
#include "app/settings.h"
#include "ui_M_LiAg.h"

class TForm1;

class TForm2 : public QWidget, public Ui::TForm2 {
  Q_OBJECT

 public:
  TForm2(TForm1& form1, sigilero::Platform& platform, sigilero::Settings settings,
         QWidget* parent = nullptr);
  ~TForm2() override;

 public slots:
  // Saves the book to its file.
  void SalvDatClick();

 private:
  TForm1& form1_;
  sigilero::Platform& platform_;
  sigilero::Settings settings_;
};
