/*
 * Sets up the key-book window at a fixed size with RichEdit1 hidden. The main window and the
 * platform are held by reference, so both must outlive it; the settings are its own.
 */
#include "keybook/M_LiAg.h"

#include "app/MainSigilo.h"

TForm2::TForm2(TForm1& form1, sigilero::Platform& platform, sigilero::Settings settings,
               QWidget* parent)
    : QWidget(parent), form1_(form1), platform_(platform), settings_(std::move(settings)) {
  setupUi(this);
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(697, 359);
  RichEdit1->hide();
}

TForm2::~TForm2() = default;

void TForm2::SalvDatClick() { platform_.PlayCue(sigilero::Cue::BN); }
