// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A paste into the text area that held characters the cipher cannot carry
// says how many became "?", as a load does.
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <functional>

#include "gui_fixture.h"

namespace sigilero::testing {
namespace {

class PasteCountTest : public WindowsTest {
 protected:
  void SetUp() override {
    WindowsTest::SetUp();
    ShowMainWindow();
  }
};

TEST_F(PasteCountTest, APasteThatChangedCharactersSaysHowMany) {
  struct Case {
    const char* name;
    QString pasted;
    QString text;    // the text area afterwards
    QString status;  // the status line afterwards
  };
  const std::vector<Case> cases = {
      {"letters, an emoji and an arrow", QStringLiteral("Hola Łukasz 😀 → fin"),
       QStringLiteral("Hola ?ukasz ? ? fin"),
       QStringLiteral(" Pegado: 3 caracteres cambiados por ? ")},
      {"question marks of its own are not counted", QStringLiteral("¿Qué? ¿Vienes? ✓"),
       QStringLiteral("¿Qué? ¿Vienes? ?"),
       QStringLiteral(" Pegado: 1 caracteres cambiados por ? ")},
      {"lines with CR LF", QStringLiteral("Línea uno 日本\r\nLínea dos 中"),
       QStringLiteral("Línea uno ??\r\nLínea dos ?"),
       QStringLiteral(" Pegado: 3 caracteres cambiados por ? ")},
      {"Windows-1252 only", QStringLiteral("Mañana, ¿sí? «vale» €5"),
       QStringLiteral("Mañana, ¿sí? «vale» €5"), QString()},
  };
  for (const Case& c : cases) {
    SetMemo(QString());
    main_window_->ShowMessage(QStringLiteral(" previo !!! "));
    main_window_->Memo1->setFocus();
    QGuiApplication::clipboard()->setText(c.pasted);
    QTest::keyClick(main_window_->Memo1, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Memo(), c.text) << c.name;
    EXPECT_EQ(Status(), c.status) << c.name;
  }
}

// A character typed that the cipher cannot carry becomes "?" and is
// counted as a paste's are, from the keyboard and from an input method;
// typing what it carries says nothing, and the status line is emptied as by
// any change.
TEST_F(PasteCountTest, TypedCharactersAreCountedAsAPastesAre) {
  SetMemo(QString());
  main_window_->ShowMessage(QStringLiteral(" previo !!! "));
  main_window_->Memo1->setFocus();
  QTest::keyClicks(main_window_->Memo1, QStringLiteral("ok "));
  EXPECT_EQ(Status(), QString());
  for (const QString& letter :
       {QStringLiteral("ł"), QStringLiteral("ó"), QStringLiteral("d"), QStringLiteral("ź")}) {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, letter);
    QApplication::sendEvent(main_window_->Memo1, &key);
  }
  EXPECT_EQ(Memo(), QStringLiteral("ok ?ód?"));
  EXPECT_EQ(Status(), QStringLiteral(" Pegado: 1 caracteres cambiados por ? "));
  QInputMethodEvent composed(QString(), {});
  composed.setCommitString(QStringLiteral("→→"));
  QApplication::sendEvent(main_window_->Memo1, &composed);
  EXPECT_EQ(Memo(), QStringLiteral("ok ?ód???"));
  EXPECT_EQ(Status(), QStringLiteral(" Pegado: 2 caracteres cambiados por ? "));
  QTest::keyClicks(main_window_->Memo1, QStringLiteral("."));
  EXPECT_EQ(Memo(), QStringLiteral("ok ?ód???."));
  EXPECT_EQ(Status(), QString());
}

// What an input method commits (a compose key, dead keys, a phone-style
// keyboard) is typed text too: the text area and the key field hold "?"
// for each character the cipher cannot carry, as they show it.
TEST_F(PasteCountTest, WhatAnInputMethodCommitsIsHeldAsTyped) {
  struct Case {
    const char* name;
    QWidget* field;
    std::function<QString()> shown;
  };
  const std::vector<Case> cases = {
      {"text area", main_window_->Memo1, [this] { return main_window_->Memo1->toPlainText(); }},
      {"key field", main_window_->Clave, [this] { return main_window_->Clave->text(); }},
  };
  for (const Case& c : cases) {
    SetMemo(QString());
    main_window_->Clave->clear();
    c.field->setFocus();
    QInputMethodEvent composing(QStringLiteral("Ł"), {});
    QApplication::sendEvent(c.field, &composing);
    QInputMethodEvent committed;
    committed.setCommitString(QStringLiteral("Łó→a"));
    QApplication::sendEvent(c.field, &committed);
    EXPECT_EQ(c.shown(), QStringLiteral("?ó?a")) << c.name;
  }
}

}  // namespace
}  // namespace sigilero::testing
