// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the program sets up for the desktop before its windows: Qt's own
// texts in Spanish and the fonts that stand in for the layouts' Windows
// fonts.
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

#include "gui_fixture.h"

namespace sigilero::testing {
namespace {

// Qt puts an action's shortcut after a tab, so the cut at the first tab turns "&Copiar\tCtrl+C"
// into "&Copiar". Separators stay in the list as empty strings.
QStringList ActionTexts(QMenu* menu) {
  QStringList texts;
  for (const QAction* action : menu->actions()) texts.append(action->text().section('\t', 0, 0));
  return texts;
}

class DesktopTest : public WindowsTest {};

TEST_F(DesktopTest, QtsOwnTextsAreSpanish) {
  QMessageBox box(QMessageBox::NoIcon, QStringLiteral("t"), QStringLiteral("x"),
                  QMessageBox::Ok | QMessageBox::Cancel);
  EXPECT_EQ(box.button(QMessageBox::Ok)->text(), QStringLiteral("Aceptar"));
  EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Cancelar"));

  // The accept button is a different standard button in each mode, Open or Save, so both have to
  // be looked up.
  for (const auto mode : {QFileDialog::AcceptOpen, QFileDialog::AcceptSave}) {
    QFileDialog dialog;
    // Only Qt's own dialog builds its buttons as child widgets. A native one would leave findChild
    // with nothing to return.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode);
    const auto* buttons = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    const QAbstractButton* accept = buttons->button(
        mode == QFileDialog::AcceptOpen ? QDialogButtonBox::Open : QDialogButtonBox::Save);
    ASSERT_NE(accept, nullptr);
    // The ampersand that marks the mnemonic is dropped here, so a translation may put it before
    // whichever letter it likes.
    EXPECT_EQ(accept->text().remove('&'), mode == QFileDialog::AcceptOpen
                                              ? QStringLiteral("Abrir")
                                              : QStringLiteral("Guardar"));
    EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancelar"));
  }

  const std::unique_ptr<QMenu> memo_menu(main_window_->Memo1->createStandardContextMenu());
  const std::unique_ptr<QMenu> key_menu(main_window_->Clave->createStandardContextMenu());
  for (QMenu* menu : {memo_menu.get(), key_menu.get()}) {
    const QStringList texts = ActionTexts(menu);
    // contains() compares whole entries, so here, unlike in the file dialog above, the place of
    // the ampersand counts.
    for (const char* text : {"&Deshacer", "&Copiar", "&Pegar", "Seleccionar todo"}) {
      EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text;
    }
  }
}

TEST_F(DesktopTest, WindowsFontsResolveToTheirSubstitutes) {
  const std::pair<const char*, const char*> substitutes[] = {
      {"Comic Sans MS", "Comic Neue"},         {"Trebuchet MS", "Liberation Sans Narrow"},
      {"Courier New", "Liberation Mono"},      {"Arial", "Liberation Sans"},
      {"Times New Roman", "Liberation Serif"},
  };
  for (const auto& [family, substitute] : substitutes) {
    const QString name = QString::fromLatin1(family);
    if (QFontDatabase::families().contains(name)) continue;  // the real face is there
    QFont font(name);
    // Bold makes the lookup pass through a weight other than the default one.
    font.setBold(true);
    // QFont::family() would only repeat the name asked for. QFontInfo tells which family the
    // lookup ended at.
    EXPECT_EQ(QFontInfo(font).family(), QString::fromLatin1(substitute)) << family;
  }
  // The window's controls get them too.
  EXPECT_EQ(QFontInfo(main_window_->Label5->font()).family(), QStringLiteral("Comic Neue"));
  EXPECT_EQ(QFontInfo(main_window_->Avisos->font()).family(),
            QStringLiteral("Liberation Sans Narrow"));
}

TEST_F(DesktopTest, TheStatusCaptionEndsBeforeTheStatusLine) {
  main_window_->ShowMessage(QStringLiteral(" Recordar no olvidar la clave!!! "));
  EXPECT_EQ(main_window_->Label6->text(), QStringLiteral("»Avisos »"));
  EXPECT_EQ(main_window_->Label6->x(), 178);
  // With the caption at 178 and the status line at 231, the caption may be at most 53 pixels wide;
  // touching is allowed.
  EXPECT_LE(main_window_->Label6->x() + main_window_->Label6->width(), main_window_->Avisos->x());
  EXPECT_EQ(main_window_->Avisos->x(), 231);
}

}  // namespace
}  // namespace sigilero::testing
