// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Traer and a dropped file never throw away text that was typed and not
// saved: they ask first, and "Salvar" saves before the new file comes.
#include <QKeyEvent>
#include <QMimeData>
#include <QUrl>
#include <functional>
#include <memory>

#include "file_helpers.h"
#include "gui_fixture.h"

namespace sigilero::testing {
namespace {

const QString kQuestion = QStringLiteral("¿Salvar el texto actual antes de traer otro?");
const QString kCaption = QStringLiteral("__Texto Libro de Agentes.");
// A document from a correspondent, with mixed line breaks.
const QByteArray kIncoming(
    "Querido Juan:\r\nNos vemos ma\xF1"
    "ana\na las nueve.\r\n");
const QString kIncomingText =
    QStringLiteral("Querido Juan:\r\nNos vemos mañana\r\na las nueve.\r\n");

class UnsavedTextTest : public WindowsTest {
 protected:
  void SetUp() override {
    WindowsTest::SetUp();
    incoming_ = QDir(WorkDir()).filePath(QStringLiteral("carta.txt"));
    WriteFile(incoming_, kIncoming);
  }

  // Text typed into the text area, as the user types it.
  void Type(const QString& text) {
    main_window_->Memo1->setFocus();
    for (const QChar c : text) {
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
      QApplication::sendEvent(main_window_->Memo1, &press);
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
      QApplication::sendEvent(main_window_->Memo1, &release);
    }
  }

  // The questions asked so far, each as its text and caption.
  QStringList Questions() const {
    QStringList asked;
    for (const FakePlatform::Question& q : platform_.questions) asked << q.text + " | " + q.caption;
    return asked;
  }

  // Drops the file `path` on the text area, as a file manager does.
  void Drop(const QString& path) {
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    QWidget* target = main_window_->Memo1->viewport();
    const QPoint at(10, 10);
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
  }

  QString incoming_;
};

// Each answer to the question, for Traer and for a dropped file.
TEST_F(UnsavedTextTest, TypedTextIsAskedAboutFirst) {
  struct Case {
    const char* name;
    bool drop;  // else Traer
    SaveAnswer answer;
    bool save_dialog_gives_file;  // for "Salvar": the dialog gives a name, else is cancelled
    bool loads;
    bool saved;
  };
  const std::vector<Case> cases = {
      {"Traer, Cancelar", false, SaveAnswer::kCancel, false, false, false},
      {"Traer, No salvar", false, SaveAnswer::kDiscard, false, true, false},
      {"Traer, Salvar", false, SaveAnswer::kSave, true, true, true},
      {"Traer, Salvar, save dialog cancelled", false, SaveAnswer::kSave, false, false, false},
      {"drop, Cancelar", true, SaveAnswer::kCancel, false, false, false},
      {"drop, No salvar", true, SaveAnswer::kDiscard, false, true, false},
      {"drop, Salvar", true, SaveAnswer::kSave, true, true, true},
  };
  const QString typed = QStringLiteral("Mi respuesta: sí, allí estaré.");
  for (const Case& c : cases) {
    const QString saved = QDir(WorkDir()).filePath(QStringLiteral("respuesta.txt"));
    QFile::remove(saved);
    main_window_->BorrarClick();
    Type(typed);
    platform_.Reset();
    platform_.save_answers = {c.answer};
    platform_.files.clear();
    if (c.answer == SaveAnswer::kSave) {
      platform_.files.push_back(c.save_dialog_gives_file ? std::optional<QString>(saved)
                                                         : std::nullopt);
    }
    if (!c.drop) platform_.files.push_back(incoming_);

    if (c.drop) {
      Drop(incoming_);
    } else {
      Click(main_window_->Traer);
    }

    EXPECT_EQ(Questions(), QStringList{kQuestion + " | " + kCaption}) << c.name;
    ASSERT_EQ(platform_.questions.size(), 1u) << c.name;
    EXPECT_EQ(platform_.questions[0].buttons,
              (QStringList{QStringLiteral("Salvar"), QStringLiteral("No salvar"),
                           QStringLiteral("Cancelar")}))
        << c.name;
    EXPECT_EQ(Memo(), c.loads ? kIncomingText : typed) << c.name;
    EXPECT_EQ(QFile::exists(saved), c.saved) << c.name;
    if (c.saved) {
      EXPECT_EQ(ReadFile(saved), QByteArray::fromStdString(ToCp1252(typed))) << c.name;
    }
    EXPECT_TRUE(Errors().isEmpty()) << c.name;
    // The open dialog comes only once the typed text is safe or given up.
    size_t open_dialogs = 0;
    for (const FakePlatform::Dialog& d : platform_.dialogs) open_dialogs += d.save ? 0 : 1;
    const bool opened = !c.drop && c.answer != SaveAnswer::kCancel &&
                        (c.answer != SaveAnswer::kSave || c.save_dialog_gives_file);
    EXPECT_EQ(open_dialogs, opened ? 1u : 0u) << c.name;
  }
}

// Nothing to lose: nothing is asked.
TEST_F(UnsavedTextTest, NothingIsAskedWhenNothingWouldBeLost) {
  struct Case {
    const char* name;
    std::function<void()> before;
  };
  const QString saved = QDir(WorkDir()).filePath(QStringLiteral("guardada.txt"));
  const std::vector<Case> cases = {
      {"empty", [this] { main_window_->BorrarClick(); }},
      {"blanks and line breaks only", [this] { SetMemo(QStringLiteral("  \r\n\t\r\n")); }},
      {"the information text", [this] { Click(main_window_->INFO); }},
      {"the document Traer brought, unchanged",
       [this] {
         platform_.files = {incoming_};
         Click(main_window_->Traer);
       }},
      {"the text Salvar wrote, unchanged",
       [this, saved] {
         main_window_->BorrarClick();
         Type(QStringLiteral("Texto guardado: ¡listo!"));
         platform_.files = {saved};
         Click(main_window_->Salvar);
       }},
      {"a loaded cipher text, unchanged",
       [this] {
         const QString cipher = QDir(WorkDir()).filePath(QStringLiteral("cifrado.txt"));
         WriteFile(cipher, QByteArray("Y\xC3\xA9\\]Hc%Q,ZLVCKUZJ\r\n"));
         platform_.files = {cipher};
         Click(main_window_->Traer);
       }},
  };
  for (const Case& c : cases) {
    c.before();
    platform_.Reset();
    platform_.files = {incoming_};
    Click(main_window_->Traer);
    EXPECT_TRUE(platform_.questions.empty()) << c.name;
    EXPECT_EQ(Memo(), kIncomingText) << c.name;
  }
}

// A document brought and then edited is asked about like typed text.
TEST_F(UnsavedTextTest, ABroughtDocumentThatWasEditedIsAskedAbout) {
  platform_.files = {incoming_};
  Click(main_window_->Traer);
  main_window_->Memo1->moveCursor(QTextCursor::End);
  Type(QStringLiteral("Un abrazo."));
  platform_.Reset();
  platform_.save_answers = {SaveAnswer::kCancel};
  Click(main_window_->Traer);
  EXPECT_EQ(Questions(), QStringList{kQuestion + " | " + kCaption});
  EXPECT_EQ(Memo(), kIncomingText + QStringLiteral("Un abrazo."));
  EXPECT_TRUE(platform_.dialogs.empty());
}

// The message of a user's report, enciphered, saved with Salvar and brought
// back with Traer: the same bytes, not read as UTF-8, and it deciphers.
TEST_F(UnsavedTextTest, ASavedCipherTextComesBackByteForByte) {
  SetMemo(QStringLiteral("rjyÉojmjoge"));
  main_window_->Clave->setText(QStringLiteral("D4G82"));
  Click(main_window_->Cifrar);
  ASSERT_EQ(Status(), QStringLiteral(" _MENSAJE_CIFRADO_  !!! "));
  const QString cipher = Memo();
  const QString file = QDir(WorkDir()).filePath(QStringLiteral("cifrado.txt"));
  platform_.files = {file, file};
  Click(main_window_->Salvar);
  Click(main_window_->Traer);
  EXPECT_TRUE(platform_.questions.empty());
  EXPECT_EQ(Memo(), cipher);
  EXPECT_EQ(Status(), QString());
  main_window_->Clave->setText(QStringLiteral("D4G82"));
  Click(main_window_->Descifrar);
  EXPECT_EQ(Status(), QStringLiteral(" _MENSAJE_DESCIFRADO_  !!! "));
  EXPECT_EQ(Memo(), QStringLiteral("rjyÉojmjoge\r\n"));
}

}  // namespace
}  // namespace sigilero::testing
