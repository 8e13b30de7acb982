// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The save dialog of the desktop (Salvar and "Guardar PDF") asks before it
// replaces a file that exists: "No" goes back to the dialog, and the file
// stays as it was.
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <optional>

#include "file_helpers.h"
#include "gui/platform/qt_platform.h"
#include "gui_fixture.h"

namespace sigilero::testing {
namespace {

class OverwriteTest : public WindowsTest {
 protected:
  QString InWork(const QString& name) const { return QDir(WorkDir()).filePath(name); }

  // Runs the desktop's save dialog on `pattern`, types `name` into it and
  // presses Return; `answer` then handles the replace question, if one comes.
  // Whatever the dialog does next, it is cancelled once the question is
  // answered and it is still open. Gives the dialog's result, and in
  // `question` the question's text (empty when none came).
  std::optional<QString> SaveAs(const QString& pattern, const QString& name,
                                const std::function<void(QMessageBox*)>& answer, QString& question,
                                bool& dialog_stayed) {
    QtPlatform desktop;
    question.clear();
    dialog_stayed = false;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      ASSERT_NE(edit, nullptr);
      edit->setText(name);
      QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) return;
        question = box->text();
        answer(box);
      });
      QTest::keyClick(edit, Qt::Key_Return);
      if (dialog->isVisible()) {
        dialog_stayed = true;
        dialog->reject();
      }
    });
    return desktop.SaveFileName(main_window_.get(), WorkDir(), pattern);
  }
};

TEST_F(OverwriteTest, ReplacingAFileAsksFirstAndNoKeepsIt) {
  const auto press = [](QMessageBox::StandardButton which) {
    return [which](QMessageBox* box) { box->button(which)->click(); };
  };
  struct Case {
    const char* name;
    QString pattern;  // Salvar's pattern, or the PDF's proposed name
    QString file;
    std::function<void(QMessageBox*)> answer;
    bool replaced;
  };
  const std::vector<Case> cases = {
      {"Salvar, No", QStringLiteral("*.txt"), QStringLiteral("carta.txt"), press(QMessageBox::No),
       false},
      {"Salvar, Escape", QStringLiteral("*.txt"), QStringLiteral("carta.txt"),
       [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); }, false},
      {"Salvar, Return (No is the default)", QStringLiteral("*.txt"), QStringLiteral("carta.txt"),
       [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); }, false},
      {"Salvar, keypad Enter (No is the default)", QStringLiteral("*.txt"),
       QStringLiteral("carta.txt"),
       [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Enter, Qt::KeypadModifier); }, false},
      {"Salvar, Yes", QStringLiteral("*.txt"), QStringLiteral("carta.txt"), press(QMessageBox::Yes),
       true},
      {"PDF, No", QStringLiteral("Sigilero.pdf"), QStringLiteral("Sigilero.pdf"),
       press(QMessageBox::No), false},
      {"PDF, Yes", QStringLiteral("Sigilero.pdf"), QStringLiteral("Sigilero.pdf"),
       press(QMessageBox::Yes), true},
  };
  for (const Case& c : cases) {
    const QString path = InWork(c.file);
    WriteFile(path, QByteArray("Querido Juan:\r\nNos vemos el martes.\r\n"));
    QString question;
    bool dialog_stayed = false;
    const std::optional<QString> chosen =
        SaveAs(c.pattern, c.file, c.answer, question, dialog_stayed);
    EXPECT_TRUE(question.contains(c.file)) << c.name << ": " << question.toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral("existe")))
        << c.name << ": " << question.toStdString();
    if (c.replaced) {
      ASSERT_TRUE(chosen.has_value()) << c.name;
      EXPECT_EQ(QFileInfo(*chosen).canonicalFilePath(), QFileInfo(path).canonicalFilePath())
          << c.name;
      EXPECT_FALSE(dialog_stayed) << c.name;
    } else {
      EXPECT_FALSE(chosen.has_value()) << c.name;
      EXPECT_TRUE(dialog_stayed) << c.name;  // back in the dialog
    }
    EXPECT_EQ(ReadFile(path), QByteArray("Querido Juan:\r\nNos vemos el martes.\r\n")) << c.name;
  }
}

TEST_F(OverwriteTest, ANewNameIsTakenWithoutAQuestion) {
  QString question;
  bool dialog_stayed = false;
  const std::optional<QString> chosen = SaveAs(
      QStringLiteral("*.txt"), QStringLiteral("nueva.txt"), [](QMessageBox*) {}, question,
      dialog_stayed);
  EXPECT_TRUE(question.isEmpty());
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(QFileInfo(*chosen).fileName(), QStringLiteral("nueva.txt"));
}

}  // namespace
}  // namespace sigilero::testing
