// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The key-book window: its edit buttons and flags, the access button, the
// book file's save and load through the main window, and the close question.
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QScopeGuard>
#include <QTabBar>
#include <QTimer>
#include <QWindow>
#include <chrono>
#include <filesystem>
#include <functional>

#include "cipher/cp1252.h"
#include "cipher/passes.h"
#include "file_helpers.h"
#include "gui/platform/qt_platform.h"
#include "gui_fixture.h"
#include "keybook/entry_line.h"

namespace sigilero::testing {
namespace {

const QString kDefaultKey = QStringLiteral("47213");
const QString kCorrect = QStringLiteral("                    _Clave Correcta !!!");
// What a book without a check file says when it opens with its key.
const QString kOpenedWithoutCheck = QStringLiteral(
    "Este libro no tiene archivo de comprobación: no se puede saber si ha cambiado fuera de "
    "Sigilero.");
const QString kIncorrect = QStringLiteral("                   _Clave Incorrecta !!!");
const QString kKeyChange = QStringLiteral("                    _Cambio de clave !!!");
const QString kViolence = QStringLiteral("     No seas violento  y usa la inteligencia !!!");
const QString kTooShort = QStringLiteral("        Clave inferior a cinco caracteres !!! ");
const QString kNotAlphanumeric = QStringLiteral("Clave solo con caracteres Alfanuméricos !!! ");
const QString kCannotCarry = QStringLiteral(
    "El libro no puede guardar esta entrada: el nombre no puede estar vacío ni empezar por "
    "blanco, ~ o ^, y ningún campo puede llevar |.");
// The refusal of an entry holding `character`, which the book cannot keep.
QString CannotKeep(const char* character) {
  return QStringLiteral(
             "El libro no puede guardar esta entrada: no admite «%1». Guarda las letras con "
             "acento, diéresis, tilde o cedilla sin ellos, y de los demás caracteres solo los "
             "ASCII.")
      .arg(QString::fromUtf8(character));
}
const QString kNotOpen = QStringLiteral("El libro no está abierto: no se ha salvado nada.");
const QString kCannotHoldControls = QStringLiteral(
    "El libro no puede guardar esta entrada: ningún campo puede llevar caracteres de control "
    "(tabulador, salto de línea u otros).");
const QString kChooseFirst = QStringLiteral(
    "Elija en la lista la entrada que quiere cambiar o borrar: en esta página no hay ninguna "
    "elegida.");
const QString kCaption = QStringLiteral("__Sigilero.");
const QString kBookInUse = QStringLiteral("El libro está abierto en otra ventana de Sigilero.");
const QString kReplaceStoredBook = QStringLiteral(
    "Ya hay un libro de claves guardado y no se ha abierto. Si salva la lista nueva, reemplazará "
    "a ese libro (quedará una copia anterior). ¿Empezar una lista nueva?");
const QString kUnopenedEditsAtClose = QStringLiteral(
    "Las entradas que ha añadido, cambiado o borrado sin abrir el libro de claves no se han "
    "salvado y se perderán. ¿Salir de todos modos?");
const QString kUnopenedEditsAtLoad = QStringLiteral(
    "Al abrir el libro se perderán las entradas que ha añadido, cambiado o borrado antes de "
    "abrirlo. ¿Abrir el libro?");

QString NewKeyQuestion(const QString& key) {
  return QStringLiteral(
             "El libro se cifrará con la nueva clave de acceso «%1». Sin ella no podrá volver a "
             "abrirlo. ¿Salvar el libro?")
      .arg(key);
}

// An entry's line as a list shows it, without its trailing blanks.
QString Line(const char* name, const char* clone, const char* key, const char* remark) {
  return ToQString(BuildEntryLine(name, clone, key, remark)).trimmed();
}

class KeyBookTest : public WindowsTest {
 protected:
  void SetUp() override {
    WindowsTest::SetUp();
    ShowMainWindow();
  }

  // The window shown and a new book started (over a stored book, if there
  // is one), with the cue record emptied.
  void OpenNewBook() {
    OpenKeyBook();
    if (QFile::exists(BookFile())) platform_.answers.push_back(true);
    Click(key_book_->SpeedNuevaLis);
    platform_.Reset();
  }

  void PickPage(int page) {
    QTabBar* bar = key_book_->TabbedNotebook1->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
  }

  void Choose(int row) {
    QListView* list = key_book_->PageList(key_book_->TabbedNotebook1->currentIndex());
    const QPoint at = RowRect(list, row).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
  }

  // Types over a field's text, as the user does; letters beyond ASCII come
  // as a keyboard layout that has them gives them.
  static void Type(QLineEdit* field, const QString& text) {
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    for (const QChar c : text) {
      if (c.unicode() < 128) {
        QTest::keyClick(field, c.toLatin1());
      } else {
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key(c.toUpper().unicode()), QString(c), {});
      }
    }
  }
  Entry Fields() const {
    return {key_book_->NombreA->text(), key_book_->Clon->text(), key_book_->Clave->text(),
            key_book_->Observ->text()};
  }

  // Arms an operation with the editor's fields and confirms it.
  void Confirm(QAbstractButton* operation) {
    Click(operation);
    Click(key_book_->Entrar);
  }
  void Add(int page, const Entry& e) {
    PickPage(page);
    Fill(e);
    Confirm(key_book_->AddDat);
  }

  // The access field typed over, as the user does: a click selects it all.
  void TypeAccessKey(const QString& key) {
    QTest::mouseClick(key_book_->Clave1, Qt::LeftButton);
    if (key.isEmpty()) {
      QTest::keyClick(key_book_->Clave1, Qt::Key_Delete);
    } else {
      QTest::keyClicks(key_book_->Clave1, key);
    }
  }

  // An earlier version kept beside the book.
  QString BookCopy(int number) const {
    return QDir(WorkDir()).filePath(QStringLiteral("Safety_Copy.%1.txt").arg(number));
  }
  QByteArray FileBytes() const { return ReadFile(BookFile()); }
  // A book of one entry on page 1, stored under the default access key.
  static constexpr char kStoredBook[] =
      "47213\r\n~~~\r\nguardado\r\n~~~\r\n~~~\r\n~~~\r\n~~~\r\n~~~\r\n~~~\r\n^^^^";
  // Stores that book, opens it and adds "Ana" on page 1, not yet saved.
  void OpenStoredBookAndAddAnEntry() {
    WriteBook(kStoredBook);
    OpenKeyBook();
    Click(key_book_->PistolaButton);
    ASSERT_EQ(key_book_->L4->text(), kOpenedWithoutCheck);
    Add(1, {QStringLiteral("Ana"), {}, {}, {}});
  }
  // A key-book file holding `text` as it stands, enciphered under the access
  // key and the book clone: for book texts that no save makes.
  void WriteBook(const std::string& text, const QString& key = kDefaultKey) {
    const PassOutcome out = Encipher({text, ToCp1252(key), "5172093846", TextState::kDeciphered});
    ASSERT_EQ(out.kind, PassOutcome::Kind::kDone) << out.message;
    WriteFile(BookFile(), QByteArray::fromStdString(out.text));
    // Made by hand, as another program makes one: no check file of an
    // earlier save stays beside it.
    QFile::remove(BookFile() + QStringLiteral(".sha256"));
  }
  // The file's book text, deciphered with the access key and book clone by
  // the decipher pass alone.
  std::string ReadBook(const QString& key = kDefaultKey) const {
    const QByteArray bytes = FileBytes();
    const PassOutcome out = Decipher({std::string_view(bytes.constData(), size_t(bytes.size())),
                                      ToCp1252(key), "5172093846", TextState::kEnciphered});
    return out.kind == PassOutcome::Kind::kDone ? out.text : "<" + out.message + ">";
  }

  // The main window with text, key and a disabled clone of the user's own.
  void PrepareMainWindow() {
    SetMemo(QStringLiteral("  Mensaje del usuario\r\n\r\n"));
    main_window_->Clave->setText(QStringLiteral(" Ab3dE"));
    main_window_->Clon_X->setText(QStringLiteral("1111111111"));
  }
  void ExpectMainWindowRestored(const char* where) {
    EXPECT_EQ(Memo(), QStringLiteral("Mensaje del usuario\r\n")) << where;
    EXPECT_EQ(main_window_->Clave->text(), QStringLiteral(" Ab3dE")) << where;
    EXPECT_EQ(main_window_->Clon_X->text(), QStringLiteral("1111111111")) << where;
    EXPECT_FALSE(main_window_->Clon_X->isEnabled()) << where;
    EXPECT_EQ(Status(), QString()) << where;
  }
};

TEST_F(KeyBookTest, EditButtonsFollowEachEvent) {
  struct Step {
    const char* event;
    std::function<void()> act;
    QString buttons;  // Entrar aSigilo AddDat BorrarDat Cambiar Reset
  };
  const Entry ana{QStringLiteral("Ana"), QStringLiteral("6038172945"), QStringLiteral("zzzzz"),
                  QString()};
  const std::vector<Step> steps = {
      {"first showing, book not open", [&] { OpenKeyBook(); }, "000000"},
      {"book page picked", [&] { PickPage(2); }, "011111"},
      {"change with empty fields", [&] { Click(key_book_->Cambiar); }, "011111"},
      {"access page picked", [&] { PickPage(0); }, "000000"},
      {"book page picked again", [&] { PickPage(1); }, "011111"},
      {"add armed",
       [&] {
         Fill(ana);
         Click(key_book_->AddDat);
       },
       "100001"},
      {"add confirmed", [&] { Click(key_book_->Entrar); }, "001000"},
      {"add armed with empty fields", [&] { Click(key_book_->AddDat); }, "100001"},
      {"entry chosen", [&] { Choose(0); }, "010111"},
      {"change armed", [&] { Click(key_book_->Cambiar); }, "100001"},
      {"cancel", [&] { Click(key_book_->Reset); }, "001000"},
      {"activation, book not open",
       [&] { ASSERT_TRUE(Activate(main_window_.get()) && Activate(key_book_.get())); }, "000000"},
      {"new list", [&] { Click(key_book_->SpeedNuevaLis); }, "011111"},
      {"send armed",
       [&] {
         Choose(0);
         Click(key_book_->aSigilo);
       },
       "100001"},
      {"activation, book open",
       [&] { ASSERT_TRUE(Activate(main_window_.get()) && Activate(key_book_.get())); }, "101001"},
      {"access page picked while armed", [&] { PickPage(0); }, "000000"},
  };
  for (const Step& step : steps) {
    step.act();
    EXPECT_EQ(Buttons(), step.buttons) << step.event;
  }
  EXPECT_EQ(key_book_->pending_operation(), KeyBookWindow::Operation::kSend);
}

TEST_F(KeyBookTest, BookChangedFlagFollowsEachEvent) {
  OpenNewBook();
  Add(1, {QStringLiteral("Ana"), QStringLiteral("6038172945"), QStringLiteral("zzzzz"), {}});
  struct Step {
    const char* event;
    std::function<void()> prepare;  // runs before the flag is set
    int before;
    std::function<void()> act;
    int after;
    bool written = false;  // the book file was written
  };
  auto choose_and = [this](QAbstractButton* operation) {
    return [this, operation] {
      Activate(key_book_.get());
      PickPage(1);
      Choose(0);
      Click(operation);
    };
  };
  auto none = [] {};
  auto book_button = [this] { Click(main_window_->LibroClaves); };
  auto type_key = [this] { TypeAccessKey(kDefaultKey); };
  auto arm_send = choose_and(key_book_->aSigilo);
  auto entrar = [this] { Click(key_book_->Entrar); };
  auto add = [this] {
    PickPage(1);
    Fill({QStringLiteral("Beto"), {}, {}, {}});
    Confirm(key_book_->AddDat);
  };
  auto save = [this] { Click(key_book_->SalvDat); };
  const std::vector<Step> steps = {
      {.event = "key-book button", .prepare = none, .before = 0, .act = book_button, .after = 0},
      {.event = "key-book button keeps unsaved edits",
       .prepare = none,
       .before = 1,
       .act = book_button,
       .after = 1},
      {.event = "key-book button forgets an armed send",
       .prepare = none,
       .before = 2,
       .act = book_button,
       .after = 0},
      {.event = "access field typed", .prepare = none, .before = 0, .act = type_key, .after = 1},
      {.event = "access field typed", .prepare = none, .before = 2, .act = type_key, .after = 1},
      {.event = "send armed", .prepare = none, .before = 0, .act = arm_send, .after = 2},
      {.event = "send armed", .prepare = none, .before = 1, .act = arm_send, .after = 1},
      {.event = "send armed", .prepare = none, .before = 2, .act = arm_send, .after = 2},
      {.event = "send confirmed",
       .prepare = choose_and(key_book_->aSigilo),
       .before = 2,
       .act = entrar,
       .after = 0},
      {.event = "send confirmed",
       .prepare = choose_and(key_book_->aSigilo),
       .before = 0,
       .act = entrar,
       .after = 0},
      {.event = "send confirmed",
       .prepare = choose_and(key_book_->aSigilo),
       .before = 1,
       .act = entrar,
       .after = 1},
      {.event = "send armed, then cancelled",
       .prepare = choose_and(key_book_->aSigilo),
       .before = 2,
       .act = [this] { Click(key_book_->Reset); },
       .after = 2},
      {.event = "add confirmed", .prepare = none, .before = 0, .act = add, .after = 1},
      {.event = "change confirmed",
       .prepare = choose_and(key_book_->Cambiar),
       .before = 2,
       .act = entrar,
       .after = 1},
      {.event = "delete confirmed",
       .prepare = choose_and(key_book_->BorrarDat),
       .before = 0,
       .act = entrar,
       .after = 1},
      {.event = "save", .prepare = none, .before = 0, .act = save, .after = 0, .written = false},
      {.event = "save", .prepare = none, .before = 1, .act = save, .after = 0, .written = true},
      {.event = "save", .prepare = none, .before = 2, .act = save, .after = 0, .written = true},
  };
  for (const Step& step : steps) {
    step.prepare();
    main_window_->SetBookChanged(static_cast<BookChanged>(step.before));
    QFile::remove(BookFile());
    step.act();
    EXPECT_EQ(static_cast<int>(main_window_->BookChangedFlag()), step.after)
        << step.event << " from " << step.before;
    EXPECT_EQ(QFile::exists(BookFile()), step.written) << step.event << " from " << step.before;
  }
  EXPECT_TRUE(platform_.errors.empty());
}

TEST_F(KeyBookTest, AccessButtonCountsItsPresses) {
  OpenNewBook();
  // Every press counts, also those that fail a check; the 4th, 6th and 9th
  // only warn, without a sound.
  const std::vector<std::pair<QString, QString>> presses = {
      {kDefaultKey, kKeyChange},
      {QStringLiteral("12"), kTooShort},
      {kDefaultKey, kKeyChange},
      {kDefaultKey, kViolence},
      {kDefaultKey, kKeyChange},
      {kDefaultKey, kViolence},
      {kDefaultKey, kKeyChange},
      {QStringLiteral("12"), kTooShort},
      {kDefaultKey, kViolence},
      {kDefaultKey, kKeyChange},
      {QStringLiteral("1 3-5"), kNotAlphanumeric},
  };
  int press = 0;
  for (const auto& [key, message] : presses) {
    ++press;
    key_book_->Clave1->setText(key);
    platform_.Reset();
    Click(key_book_->PistolaButton);
    EXPECT_EQ(key_book_->L4->text(), message) << "press " << press;
    EXPECT_EQ(CueCount(Cue::DISP), message == kViolence ? 0u : 1u) << "press " << press;
  }
  EXPECT_EQ(key_book_->press_count(), 11);
  EXPECT_EQ(key_book_->Index->text(), QStringLiteral("0"));  // the book was never read
}

TEST_F(KeyBookTest, AccessFieldTakesFiveCharactersInUpperCase) {
  OpenKeyBook();
  TypeAccessKey(QStringLiteral("ab3deX"));
  EXPECT_EQ(key_book_->Clave1->text(), QStringLiteral("AB3DE"));
  EXPECT_EQ(key_book_->Clave1->maxLength(), 5);
}

// Letters beyond ASCII turn to their capitals too. The field goes by the
// core's rule, which is Qt's Unicode case for every letter whose capital the
// code page holds.
TEST_F(KeyBookTest, AccessFieldTurnsAccentedLettersToTheirCapitals) {
  for (unsigned code = 0; code < 256; ++code) {
    const char byte = static_cast<char>(code);
    const QChar upper =
        QChar(static_cast<char16_t>(Cp1252ToUnicode(static_cast<unsigned char>(code)))).toUpper();
    const char in_code_page = EncodeCp1252(upper.unicode());
    EXPECT_EQ(Cp1252UpperCase(byte), in_code_page == '?' ? byte : in_code_page) << code;
  }
  OpenKeyBook();
  Type(key_book_->Clave1, QStringLiteral("ñé9šÿ"));
  EXPECT_EQ(key_book_->Clave1->text(), QStringLiteral("ÑÉ9ŠŸ"));
}

TEST_F(KeyBookTest, PagesPickedByTheUserSetThePageLabel) {
  OpenKeyBook();
  PickPage(3);
  EXPECT_EQ(key_book_->Index->text(), QStringLiteral("3"));
  key_book_->TabbedNotebook1->tabBar()->setFocus();
  QTest::keyClick(key_book_->TabbedNotebook1->tabBar(), Qt::Key_Right);
  EXPECT_EQ(key_book_->Index->text(), QStringLiteral("4"));
  PickPage(0);
  QTest::keyClick(key_book_->TabbedNotebook1->tabBar(), Qt::Key_Left);  // wraps around
  EXPECT_EQ(key_book_->TabbedNotebook1->currentIndex(), 7);
  EXPECT_EQ(key_book_->Index->text(), QStringLiteral("7"));
  EXPECT_EQ(Buttons(), QStringLiteral("011111"));
  // A page shown by the program is no pick.
  Click(key_book_->SpeedNuevaLis);
  EXPECT_EQ(key_book_->TabbedNotebook1->currentIndex(), 1);
  EXPECT_EQ(key_book_->Index->text(), QStringLiteral("7"));
}

TEST_F(KeyBookTest, ListsAppendReplaceAndRemoveWithoutSorting) {
  OpenNewBook();
  const Entry zoe{QStringLiteral("Zoe"), QStringLiteral("1234567890"), QStringLiteral("k9"), {}};
  const Entry ana{QStringLiteral("ana"), {}, {}, QStringLiteral("prima")};
  Add(1, zoe);
  Add(1, ana);
  EXPECT_EQ(Lines(1), (QStringList{QStringLiteral("Zoe        1234567890 k9"),
                                   Line("ana", "", "", "prima")}));
  EXPECT_EQ(Fields().name, QString());  // the confirm empties the editor

  Choose(0);
  EXPECT_EQ(Fields().clone, QStringLiteral("1234567890"));
  key_book_->NombreA->setText(QStringLiteral("Alba"));
  Confirm(key_book_->Cambiar);
  EXPECT_EQ(Lines(1).at(0), QStringLiteral("Alba       1234567890 k9"));  // in place
  EXPECT_TRUE(IsChosen(key_book_->ListBox1, 0));                          // still chosen

  // The operation applies to the page shown at the confirm.
  Choose(1);
  Click(key_book_->BorrarDat);
  PickPage(2);
  Click(key_book_->Entrar);
  EXPECT_EQ(Lines(1).size(), 2);
  PickPage(1);
  Choose(1);
  Confirm(key_book_->BorrarDat);
  EXPECT_EQ(Lines(1), QStringList{QStringLiteral("Alba       1234567890 k9")});
  EXPECT_TRUE(NoneChosen(key_book_->ListBox1));

  // Nothing chosen: a delete removes nothing, and a change adds nothing
  // either. (A click on the tab of the page shown counts as a pick.)
  PickPage(1);
  Fill(ana);
  Confirm(key_book_->BorrarDat);
  EXPECT_EQ(Lines(1).size(), 1);
  PickPage(1);
  Fill(ana);
  Confirm(key_book_->Cambiar);
  EXPECT_EQ(Lines(1).size(), 1);

  // Choosing the entry already chosen fills the editor again.
  Choose(0);
  Click(key_book_->Reset);
  EXPECT_EQ(Fields().name, QString());
  Choose(0);
  EXPECT_EQ(Fields().name, QStringLiteral("Alba"));
  // The list never sorts what is added: a name that sorts first shows last.
  Add(1, {QStringLiteral("Aaron"), {}, {}, {}});
  EXPECT_EQ(Lines(1).last(), QStringLiteral("Aaron"));
}

TEST_F(KeyBookTest, SendHandsCloneAndKeyToTheMainWindow) {
  OpenNewBook();
  Add(1, {QStringLiteral("Ana"), QStringLiteral("6038172945"), QStringLiteral("zZ9x "),
          QStringLiteral("prima")});
  Choose(0);
  Click(key_book_->aSigilo);
  EXPECT_EQ(Fields().name, QString());
  EXPECT_EQ(Fields().remark, QString());
  EXPECT_EQ(key_book_->Entrar->text(), QStringLiteral("Clon y Clave al Sigilero"));
  main_window_->SetTextState(TextState::kEnciphered);
  Click(key_book_->Entrar);
  EXPECT_EQ(main_window_->Clon_X->text(), QStringLiteral("6038172945"));
  EXPECT_EQ(main_window_->Clave->text(), QStringLiteral("zZ9x"));  // the split trimmed it
  EXPECT_TRUE(QTest::qWaitFor(
      [this] { return main_window_->CurrentTextState() == TextState::kPlain; }));  // activated
  EXPECT_EQ(Fields().clone, QString());
  EXPECT_EQ(platform_.cues.back(), Cue::BN);
}

TEST_F(KeyBookTest, SaveThenLoadGivesTheBookBackSortedAndPlain) {
  OpenNewBook();
  Add(1, {QStringLiteral("beto"), QStringLiteral("1234567890"), QStringLiteral("Ab3dE"),
          QStringLiteral("primo")});
  Add(1, {QStringLiteral("Ñico"), QStringLiteral("6038172945"), QStringLiteral("zzzzz"),
          QStringLiteral("Ñandú, sí: São 5")});
  Add(1, {QStringLiteral("Ana"), {}, QStringLiteral("k9"), {}});
  Add(7, {QStringLiteral("Zoe"), QStringLiteral("1"), {}, QStringLiteral("última")});
  // As added, and as the book keeps them.
  EXPECT_EQ(Lines(1), (QStringList{QStringLiteral("beto       1234567890 Ab3dE primo"),
                                   QStringLiteral("Nico       6038172945 zzzzz Nandu, si: Sao 5"),
                                   Line("Ana", "", "k9", "")}));
  PrepareMainWindow();
  platform_.Reset();

  Click(key_book_->SalvDat);
  EXPECT_TRUE(Errors().isEmpty()) << Errors().join(u'\n').toStdString();
  EXPECT_EQ(platform_.cues.front(), Cue::BN);
  EXPECT_EQ(main_window_->BookChangedFlag(), BookChanged::kNo);
  EXPECT_EQ(main_window_->CurrentTextState(), TextState::kEnciphered);
  ExpectMainWindowRestored("after the save");
  const QByteArray bytes = FileBytes();
  EXPECT_TRUE(bytes.endsWith("\r\n"));
  EXPECT_EQ(bytes.count("\r\n"), 1);
  EXPECT_EQ(Mode(BookFile()), 0600u);

  Restart();
  OpenKeyBook();
  PrepareMainWindow();
  platform_.Reset();
  Click(key_book_->PistolaButton);
  EXPECT_EQ(key_book_->L4->text(), kCorrect);
  EXPECT_EQ(CueCount(Cue::DISP), 2u);
  EXPECT_EQ(main_window_->IsBookOpen(), true);
  EXPECT_EQ(main_window_->BookChangedFlag(), BookChanged::kNo);
  EXPECT_EQ(main_window_->CurrentTextState(), TextState::kDeciphered);
  EXPECT_EQ(key_book_->TabbedNotebook1->currentIndex(), 1);
  EXPECT_EQ(key_book_->Index->text(), QStringLiteral("1"));
  EXPECT_EQ(Buttons(), QStringLiteral("011111"));
  ExpectMainWindowRestored("after the load");
  EXPECT_EQ(
      Lines(1),
      (QStringList{Line("Ana", "", "k9", ""), QStringLiteral("beto       1234567890 Ab3dE primo"),
                   QStringLiteral("Nico       6038172945 zzzzz Nandu, si: Sao 5")}));
  EXPECT_EQ(Lines(7), QStringList{Line("Zoe", "1", "", "ultima")});
  for (int page = 2; page <= 6; ++page) EXPECT_TRUE(Lines(page).isEmpty()) << page;

  // Without its check file, as a correspondent's copy of it comes, the book
  // the window wrote is no damaged one: it opens with no question.
  Restart();
  ASSERT_TRUE(QFile::remove(BookFile() + QStringLiteral(".sha256")));
  OpenKeyBook();
  platform_.Reset();
  Click(key_book_->PistolaButton);
  EXPECT_EQ(key_book_->L4->text(), kOpenedWithoutCheck);
  EXPECT_TRUE(platform_.questions.empty());
  EXPECT_EQ(Lines(1).size(), 3);
  EXPECT_EQ(Lines(7), QStringList{Line("Zoe", "1", "", "ultima")});
}

TEST_F(KeyBookTest, AnEmptyBookIsNineLinesAndLoadsAsSevenEmptyPages) {
  OpenNewBook();
  TypeAccessKey(QStringLiteral("Xy7Q1"));
  platform_.answers.push_back(true);  // the book under a new access key
  Click(key_book_->SalvDat);
  EXPECT_EQ(ReadBook(QStringLiteral("XY7Q1")),
            "XY7Q1\r\n~~~\r\n~~~\r\n~~~\r\n~~~\r\n~~~\r\n~~~\r\n~~~\r\n^^^^\r\n");

  Restart();
  OpenKeyBook();
  // Entries added before the book is open are replaced by the load.
  Add(2, {QStringLiteral("previo"), {}, {}, {}});
  TypeAccessKey(QStringLiteral("xy7q1"));
  platform_.answers.push_back(true);  // they may go
  Click(key_book_->PistolaButton);
  EXPECT_EQ(key_book_->L4->text(), kCorrect);
  for (int page = 1; page <= 7; ++page) EXPECT_TRUE(Lines(page).isEmpty()) << page;
}

TEST_F(KeyBookTest, LoadReadsPagesUpToTheEndLine) {
  struct Case {
    const char* name;
    std::string text;
    QStringList page1, page7;
    // No save writes the text (a separator more, the end line or a line
    // missing): opened as it is on request.
    bool damaged;
  };
  const std::vector<Case> cases = {
      {.name = "more than seven separators",
       .text = "47213\r\n~~~\r\nb\r\na\r\n~~~\r\n~~~\r\n~~~\r\n~~~\r\n~~~\r\n~~~\r\ng\r\n"
               "~~~\r\nlost\r\n^^^^",
       .page1 = {QStringLiteral("a"), QStringLiteral("b")},
       .page7 = {QStringLiteral("g")},
       .damaged = true},
      {.name = "lines after the end line",
       .text = "47213\r\n~~~\r\na\r\n~~~\r\n~~~\r\n~~~\r\n~~~\r\n~~~\r\n~~~\r\n^^^^\r\nnever\r\n"
               "~~~\r\nz",
       .page1 = {QStringLiteral("a")},
       .page7 = {},
       .damaged = false},
      {.name = "empty lines and no end line",
       .text = "47213\r\n~~~\r\nc\r\n\r\na\r\n~~~\r\n~~~\r\n~~~\r\n~~~\r\n~~~\r\n~~~\r\nz",
       .page1 = {QStringLiteral("a"), QStringLiteral("c")},
       .page7 = {QStringLiteral("z")},
       .damaged = true},
  };
  for (const Case& c : cases) {
    Restart();
    WriteBook(c.text);
    OpenKeyBook();
    if (c.damaged) platform_.choices.push_back(0);  // "Abrir igual": no earlier version
    Click(key_book_->PistolaButton);
    EXPECT_EQ(key_book_->L4->text(),
              c.damaged ? QStringLiteral("El libro de claves está dañado.") : kOpenedWithoutCheck)
        << c.name;
    EXPECT_EQ(Lines(1), c.page1) << c.name;
    EXPECT_EQ(Lines(7), c.page7) << c.name;
  }
}

TEST_F(KeyBookTest, LoadThatFailsLeavesTheListsAndRestoresTheMainWindow) {
  struct Case {
    const char* name;
    std::function<void()> file;
    QString message;  // empty: the error report instead
  };
  const std::vector<Case> cases = {
      {"wrong access key", [this] { WriteBook("99999\r\n~~~\r\n^^^^", QStringLiteral("99999")); },
       kIncorrect},
      {"empty file", [this] { WriteFile(BookFile(), {}); }, kIncorrect},
      {"a folder in its place",
       [this] {
         QFile::remove(BookFile());
         QDir().mkpath(BookFile());
       },
       QString()},
  };
  for (const Case& c : cases) {
    Restart();
    c.file();
    OpenKeyBook();
    Add(1, {QStringLiteral("previo"), {}, {}, {}});
    PrepareMainWindow();
    platform_.Reset();
    Click(key_book_->PistolaButton);
    EXPECT_EQ(key_book_->L4->text(), c.message) << c.name;
    EXPECT_EQ(platform_.errors.size(), c.message.isEmpty() ? 1u : 0u) << c.name;
    EXPECT_EQ(CueCount(Cue::DISP), c.message.isEmpty() ? 1u : 2u) << c.name;
    EXPECT_EQ(main_window_->IsBookOpen(), false) << c.name;
    EXPECT_EQ(Lines(1), QStringList{QStringLiteral("previo")}) << c.name;
    ExpectMainWindowRestored(c.name);
    QDir().rmdir(BookFile());
  }
  EXPECT_TRUE(Errors().at(0).contains(QStringLiteral("Safety_Copy.txt")));
}

TEST_F(KeyBookTest, AFirstBookStartsWithoutAnErrorReport) {
  OpenKeyBook();
  Add(1, {QStringLiteral("previo"), {}, {}, {}});
  PickPage(0);
  PrepareMainWindow();
  main_window_->SetTextState(TextState::kDeciphered);
  platform_.Reset();
  Click(key_book_->PistolaButton);
  EXPECT_EQ(key_book_->L4->text(),
            QStringLiteral("Aún no hay libro de claves: pulse «Nueva Lista» para empezar uno."));
  EXPECT_TRUE(Errors().isEmpty()) << Errors().join(u'\n').toStdString();
  EXPECT_EQ(platform_.cues, std::vector<Cue>{Cue::DISP});
  EXPECT_FALSE(main_window_->IsBookOpen());
  EXPECT_EQ(key_book_->Index->text(), QStringLiteral("0"));
  EXPECT_EQ(key_book_->TabbedNotebook1->currentIndex(), 0);
  EXPECT_EQ(Lines(1), QStringList{QStringLiteral("previo")});
  EXPECT_EQ(main_window_->CurrentTextState(), TextState::kDeciphered);
  EXPECT_EQ(Memo(), QStringLiteral("  Mensaje del usuario\r\n\r\n"));
  EXPECT_EQ(main_window_->Clave->text(), QStringLiteral(" Ab3dE"));
  EXPECT_EQ(main_window_->Clon_X->text(), QStringLiteral("1111111111"));
  EXPECT_TRUE(QDir(WorkDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());

  // The message is shown whole.
  const QLabel* label = key_book_->L4;
  const QRect needed = label->fontMetrics().boundingRect(QRect(0, 0, label->width(), 1000),
                                                         Qt::TextWordWrap, label->text());
  EXPECT_LE(needed.width(), label->width());
  EXPECT_LE(needed.height(), label->height());
  EXPECT_TRUE(label->wordWrap());
  EXPECT_LE(label->geometry().bottom(), key_book_->Panel5->height());
}

TEST_F(KeyBookTest, CloneButtonNeedsTwoClicksAfterASave) {
  OpenNewBook();
  Click(main_window_->ClonXButton);
  ASSERT_TRUE(main_window_->Clon_X->isEnabled());
  TypeAccessKey(kDefaultKey);
  Click(key_book_->SalvDat);
  EXPECT_FALSE(main_window_->Clon_X->isEnabled());
  EXPECT_TRUE(main_window_->CloneEditing());
  Click(main_window_->ClonXButton);
  EXPECT_FALSE(main_window_->Clon_X->isEnabled());
  Click(main_window_->ClonXButton);
  EXPECT_TRUE(main_window_->Clon_X->isEnabled());
}

TEST_F(KeyBookTest, CloseQuestionAsksOnlyForUnsavedEdits) {
  using enum SaveAnswer;
  struct Case {
    int flag;
    std::optional<SaveAnswer> answer;  // nullopt: no question expected
    bool saved;
    bool closed;
  };
  const std::vector<Case> cases = {
      {.flag = 0, .answer = std::nullopt, .saved = false, .closed = true},
      {.flag = 2, .answer = std::nullopt, .saved = false, .closed = true},
      {.flag = 1, .answer = kDiscard, .saved = false, .closed = true},
      {.flag = 1, .answer = kSave, .saved = true, .closed = true},
      {.flag = 1, .answer = kCancel, .saved = false, .closed = false}};
  const QString backup = QDir(ProgramDir()).filePath(QStringLiteral("Copy_S-y.txt"));
  for (const Case& c : cases) {
    const std::string name =
        std::to_string(c.flag) + " " + std::to_string(c.answer ? static_cast<int>(*c.answer) : -1);
    Restart();
    OpenNewBook();
    Add(1, {QStringLiteral("Ana"), {}, {}, {}});
    QFile::remove(BookFile());
    QFile::remove(backup);
    SetMemo(QStringLiteral("Mensaje del usuario"));
    main_window_->SetBookChanged(static_cast<BookChanged>(c.flag));
    if (c.answer) platform_.save_answers.push_back(*c.answer);
    EXPECT_EQ(main_window_->close(), c.closed) << name;
    ASSERT_EQ(platform_.questions.size(), c.answer ? 1u : 0u) << name;
    if (c.answer) {
      EXPECT_EQ(platform_.questions[0].text,
                QStringLiteral("¿Salvar, ha añadido algo al -Libro-?"));
      EXPECT_EQ(platform_.questions[0].caption, QStringLiteral("__Texto Libro de Agentes."));
    }
    EXPECT_EQ(QFile::exists(BookFile()), c.saved) << name;
    // The backup is written only when the program really closes.
    EXPECT_EQ(QFile::exists(backup), c.closed) << name;
    EXPECT_EQ(main_window_->isVisible(), !c.closed) << name;
    if (c.closed) continue;
    // Cancelled: nothing is lost, and the question comes again.
    EXPECT_EQ(main_window_->BookChangedFlag(), BookChanged::kUnsaved) << name;
    EXPECT_EQ(Lines(1), QStringList{QStringLiteral("Ana")}) << name;
    EXPECT_EQ(Memo(), QStringLiteral("Mensaje del usuario")) << name;
    platform_.save_answers.push_back(kSave);
    EXPECT_TRUE(main_window_->close()) << name;
    EXPECT_TRUE(QFile::exists(BookFile())) << name;
  }
}

// The close question asks only when the entries or the access key differ
// from what the book file holds, and says which: typing the access key to
// open the book, or an edit undone, is no change.
TEST_F(KeyBookTest, CloseAsksOnlyWhenTheBookReallyChanged) {
  const QString entries = QStringLiteral("¿Salvar, ha añadido algo al -Libro-?");
  const QString new_key = QStringLiteral("¿Salvar, ha cambiado la clave de acceso del -Libro-?");
  const QString none;
  // F2 on the chosen entry with the remark as `remark`, confirmed.
  const auto change_remark = [this](const QString& remark) {
    PickPage(1);
    Choose(0);
    QTest::keyClick(key_book_->NombreA, Qt::Key_F2);
    Type(key_book_->Observ, remark);
    QTest::keyClick(key_book_->Observ, Qt::Key_Return);
  };
  struct Case {
    const char* name;
    std::function<void()> act;
    QString question;  // empty: none asked
  };
  const std::vector<Case> cases = {
      {"opened only", [] {}, none},
      {"access key typed over with itself", [this] { TypeAccessKey(kDefaultKey); }, none},
      {"access key changed and changed back",
       [this] {
         TypeAccessKey(QStringLiteral("99999"));
         TypeAccessKey(kDefaultKey);
       },
       none},
      {"entry changed with F2 and changed back",
       [&] {
         const QString remark = Lines(1).at(0).mid(28);
         change_remark(QStringLiteral("X"));
         change_remark(remark);
       },
       none},
      {"entry added and deleted again",
       [this] {
         Add(2, {QStringLiteral("Ana"), {}, {}, {}});
         PickPage(2);
         Choose(0);
         Confirm(key_book_->BorrarDat);
       },
       none},
      {"entry added and saved",
       [this] {
         Add(2, {QStringLiteral("Ana"), {}, {}, {}});
         Click(key_book_->SalvDat);
       },
       none},
      {"entry added",
       [this] {
         Add(2, {QStringLiteral("Ana"), {}, {}, {}});
       },
       entries},
      {"entry changed with F2", [&] { change_remark(QStringLiteral("X")); }, entries},
      {"entry deleted",
       [this] {
         PickPage(1);
         Choose(0);
         Confirm(key_book_->BorrarDat);
       },
       entries},
      {"access key changed", [this] { TypeAccessKey(QStringLiteral("99999")); }, new_key},
      {"access key changed and an entry added",
       [this] {
         TypeAccessKey(QStringLiteral("99999"));
         Add(2, {QStringLiteral("Ana"), {}, {}, {}});
       },
       entries},
  };
  for (const Case& c : cases) {
    Restart();
    WriteBook(kStoredBook);
    OpenKeyBook();
    TypeAccessKey(kDefaultKey);
    Click(key_book_->PistolaButton);
    ASSERT_EQ(key_book_->L4->text(), kOpenedWithoutCheck) << c.name;
    c.act();
    const QByteArray stored = FileBytes();
    platform_.Reset();
    platform_.save_answers.push_back(SaveAnswer::kDiscard);
    EXPECT_TRUE(main_window_->close()) << c.name;
    ASSERT_EQ(platform_.questions.size(), c.question.isEmpty() ? 0u : 1u) << c.name;
    if (!c.question.isEmpty()) {
      EXPECT_EQ(platform_.questions[0].text, c.question) << c.name;
    }
    EXPECT_EQ(FileBytes(), stored) << c.name;
  }
}

// A key-book window already gone (as it goes first when the program ends)
// cannot save: the main window stays open on "Salvar", keeping its text,
// and closes on "No salvar".
TEST_F(KeyBookTest, CloseQuestionWithTheKeyBookWindowGone) {
  OpenNewBook();
  Add(1, {QStringLiteral("Ana"), {}, {}, {}});
  SetMemo(QStringLiteral("Mensaje del usuario"));
  key_book_.reset();
  ASSERT_EQ(main_window_->BookChangedFlag(), BookChanged::kUnsaved);
  platform_.save_answers.push_back(SaveAnswer::kSave);
  EXPECT_FALSE(main_window_->close());
  EXPECT_TRUE(main_window_->isVisible());
  EXPECT_EQ(Memo(), QStringLiteral("Mensaje del usuario"));
  EXPECT_FALSE(QFile::exists(BookFile()));
  platform_.save_answers.push_back(SaveAnswer::kDiscard);
  EXPECT_TRUE(main_window_->close());
  EXPECT_EQ(platform_.questions.size(), 2u);
}

// Closing the main window ends the program, so the key-book window shown
// beside it closes with it; a close the user cancels leaves both open.
TEST_F(KeyBookTest, TheKeyBookWindowClosesWithTheMainWindow) {
  OpenNewBook();
  Add(1, {QStringLiteral("Ana"), {}, {}, {}});
  ASSERT_TRUE(key_book_->isVisible());
  platform_.save_answers.push_back(SaveAnswer::kCancel);
  EXPECT_FALSE(main_window_->close());
  EXPECT_TRUE(key_book_->isVisible());
  platform_.save_answers.push_back(SaveAnswer::kDiscard);
  EXPECT_TRUE(main_window_->close());
  EXPECT_FALSE(key_book_->isVisible());
}

// The close question as the desktop shows it: what each button and key
// answers.
TEST_F(KeyBookTest, TheSaveQuestionOffersSaveDiscardAndCancel) {
  auto press = [](const char* text) {
    return [text](QMessageBox* box) {
      for (QAbstractButton* button : box->buttons()) {
        if (button->text() == QString::fromUtf8(text)) button->click();
      }
    };
  };
  struct Case {
    const char* name;
    std::function<void(QMessageBox*)> act;
    SaveAnswer answer;
  };
  const std::vector<Case> cases = {
      {"Salvar", press("Salvar"), SaveAnswer::kSave},
      {"No salvar", press("No salvar"), SaveAnswer::kDiscard},
      {"Cancelar", press("Cancelar"), SaveAnswer::kCancel},
      {"Return", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); }, SaveAnswer::kSave},
      {"keypad Enter",
       [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Enter, Qt::KeypadModifier); },
       SaveAnswer::kSave},
      {"Escape", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); },
       SaveAnswer::kCancel},
      {"closing the box", [](QMessageBox* box) { box->close(); }, SaveAnswer::kCancel},
  };
  QtPlatform desktop;
  for (const Case& c : cases) {
    QStringList buttons;
    QString default_button;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      for (const QAbstractButton* button : box->buttons()) buttons << button->text();
      default_button = box->defaultButton()->text();
      EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
      c.act(box);
    });
    const SaveAnswer answer = desktop.AskSaveDiscardCancel(
        main_window_.get(), QStringLiteral("¿Salvar?"), QStringLiteral("Libro"));
    EXPECT_EQ(answer, c.answer) << c.name;
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{QStringLiteral("Cancelar"), QStringLiteral("No salvar"),
                                    QStringLiteral("Salvar")}))
        << c.name;
    EXPECT_EQ(default_button, QStringLiteral("Salvar")) << c.name;
  }
}

// Nothing of the book is lost without an error report.

TEST_F(KeyBookTest, ABookNeverOpenedIsNotSaved) {
  WriteBook(kStoredBook);
  const QByteArray stored = FileBytes();
  OpenKeyBook();
  TypeAccessKey(kDefaultKey);
  ASSERT_EQ(main_window_->BookChangedFlag(), BookChanged::kUnsaved);
  Click(key_book_->SalvDat);
  EXPECT_EQ(Errors(), QStringList{kNotOpen});
  EXPECT_EQ(FileBytes(), stored);
  EXPECT_EQ(main_window_->BookChangedFlag(), BookChanged::kUnsaved);
  EXPECT_TRUE(main_window_->close());  // nothing to ask about
  EXPECT_TRUE(platform_.questions.empty());
}

TEST_F(KeyBookTest, ASaveThatWritesNothingKeepsTheEditsCounted) {
  struct Case {
    const char* name;
    std::function<void()> spoil;
    QString error;
  };
  const std::vector<Case> cases = {
      {"access key refused by the encipher pass",
       [this] { key_book_->Clave1->setText(QStringLiteral("4721")); },
       QStringLiteral("El libro no se ha salvado: Ponga una clave 5 caracteres !!!")},
      {"file not writable",
       [this] {
         QFile::remove(BookFile() + QStringLiteral(".sha256"));
         QDir().mkpath(BookFile() + QStringLiteral(".sha256"));
       },
       QStringLiteral("El libro no se ha salvado: No se puede escribir el archivo")},
      {"error inside the pass",
       [this] {
         settings_.book_clone = QStringLiteral("0000000000");
         Restart();
         settings_ = LoadSettings();
         OpenNewBook();
       },
       QStringLiteral("El libro no se ha salvado: El clon «0000000000» no sirve para el cifrado "
                      "('' is not a valid integer value).")},
  };
  for (const Case& c : cases) {
    Restart();
    WriteBook("47213\r\n~~~\r\n~~~\r\n~~~\r\n~~~\r\n~~~\r\n~~~\r\n~~~\r\n^^^^");
    const QByteArray stored = FileBytes();
    OpenNewBook();
    c.spoil();
    Add(1, {QStringLiteral("Ana"), {}, {}, {}});
    PrepareMainWindow();
    platform_.Reset();
    Click(key_book_->SalvDat);
    ASSERT_EQ(platform_.errors.size(), 1u) << c.name;
    EXPECT_TRUE(platform_.errors[0].text.startsWith(c.error))
        << c.name << ": " << platform_.errors[0].text.toStdString();
    EXPECT_EQ(main_window_->BookChangedFlag(), BookChanged::kUnsaved) << c.name;
    EXPECT_EQ(FileBytes(), stored) << c.name;
    ExpectMainWindowRestored(c.name);

    // Closing asks, tries again, fails, and stays open.
    platform_.save_answers.push_back(SaveAnswer::kSave);
    EXPECT_FALSE(main_window_->close()) << c.name;
    EXPECT_TRUE(main_window_->isVisible()) << c.name;
    EXPECT_EQ(platform_.errors.size(), 2u) << c.name;
  }
}

TEST_F(KeyBookTest, EachSaveKeepsTheBookItReplaces) {
  OpenNewBook();
  QList<QByteArray> saved;
  for (const char* name : {"Ana", "Berta", "Carmen"}) {
    Add(1, {QString::fromUtf8(name), {}, {}, {}});
    Click(key_book_->SalvDat);
    ASSERT_TRUE(Errors().isEmpty()) << Errors().join(u'\n').toStdString();
    saved << FileBytes();
  }
  // The first save had no book to keep.
  EXPECT_EQ(ReadFile(BookCopy(1)), saved[1]);
  EXPECT_EQ(ReadFile(BookCopy(2)), saved[0]);
  EXPECT_FALSE(QFile::exists(BookCopy(3)));
  for (int copy : {1, 2}) {
    EXPECT_EQ(Mode(BookCopy(copy)), 0600u) << copy;
  }

  // Nothing changed: nothing is written, so nothing is kept either.
  Click(key_book_->SalvDat);
  EXPECT_EQ(FileBytes(), saved[2]);
  EXPECT_EQ(ReadFile(BookCopy(1)), saved[1]);
  EXPECT_FALSE(QFile::exists(BookCopy(3)));
}

TEST_F(KeyBookTest, ABookThatCannotBeReplacedSafelyStaysAsItWas) {
  const QString victim = temp_.filePath(QStringLiteral("victim.txt"));
  struct Case {
    const char* name;
    bool needs_root;
    std::function<void()> plant;
    QString error;
    bool has_copies = false;  // versions 1 to 4 planted
  };
  const std::vector<Case> cases = {
      {.name = "the earlier version cannot be kept",
       .needs_root = false,
       .plant =
           [this] {
             for (int copy = 1; copy <= 4; ++copy) {
               WriteFile(BookCopy(copy), QByteArray::number(copy));
             }
             QDir().mkpath(BookCopy(5) + QStringLiteral("/dentro"));  // .4 cannot move up
           },
       .error =
           QStringLiteral("El libro no se ha salvado: No se puede escribir el archivo \"%1\": Es "
                          "una carpeta, no un archivo.")
               .arg(BookCopy(5)),
       .has_copies = true},
      // Planted where others may write: a link that would make the save
      // replace a file of the user's.
      {.name = "the book is another user's link",
       .needs_root = true,
       .plant =
           [&] {
             QFile::rename(BookFile(), victim);
             const QByteArray link = QFile::encodeName(BookFile());
             ASSERT_EQ(symlink(QFile::encodeName(victim).constData(), link.constData()), 0);
             ASSERT_EQ(lchown(link.constData(), 65534, 65534), 0);
           },
       .error = QStringLiteral(
                    "El libro no se ha salvado: No se escribe «%1»: es un enlace simbólico de "
                    "otro usuario.")
                    .arg(BookFile())},
  };
  for (const Case& c : cases) {
    if (c.needs_root && geteuid() != 0) continue;  // only root can give a link away
    const QString work = WorkDir();
    QDir(work).removeRecursively();
    QDir().mkpath(work);
    Restart();
    WriteBook("47213\r\n~~~\r\n~~~\r\n~~~\r\n~~~\r\n~~~\r\n~~~\r\n~~~\r\n^^^^");
    const QByteArray stored = FileBytes();
    c.plant();
    OpenNewBook();
    Add(1, {QStringLiteral("Ana"), {}, {}, {}});
    platform_.Reset();
    Click(key_book_->SalvDat);
    EXPECT_EQ(Errors(), QStringList{c.error}) << c.name;
    EXPECT_EQ(main_window_->BookChangedFlag(), BookChanged::kUnsaved) << c.name;
    EXPECT_EQ(FileBytes(), stored) << c.name;
    for (int copy = 1; copy <= 4; ++copy) {
      EXPECT_EQ(ReadFile(BookCopy(copy)),
                c.has_copies ? QByteArray::number(copy) : QByteArray("<missing>"))
          << c.name << copy;
    }
    EXPECT_TRUE(QDir(work).entryList({QStringLiteral("*.sigilero-*")}, QDir::AllEntries).isEmpty())
        << c.name;
  }
}

TEST_F(KeyBookTest, EntriesTheFileCannotCarryAreRefusedAtTheConfirm) {
  OpenNewBook();
  Add(1, {QStringLiteral("Ana"), {}, {}, {}});
  const std::vector<std::pair<Entry, QString>> cases = {
      {{QString(), QStringLiteral("1234567890"), {}, {}}, kCannotCarry},
      {{QStringLiteral(" Ana"), {}, {}, {}}, kCannotCarry},
      {{QStringLiteral("~Ana"), {}, {}, {}}, kCannotCarry},
      {{QStringLiteral("^Ana"), {}, {}, {}}, kCannotCarry},
      {{QStringLiteral("A|na"), {}, {}, {}}, kCannotCarry},
      {{QStringLiteral("Ana"), QStringLiteral("12|4"), {}, {}}, kCannotCarry},
      {{QStringLiteral("Ana"), {}, QStringLiteral("k|"), {}}, kCannotCarry},
      {{QStringLiteral("Ana"), {}, {}, QStringLiteral("a | b")}, kCannotCarry},
      {{QStringLiteral("Straße"), {}, {}, {}}, CannotKeep("ß")},
      {{QStringLiteral("Ana"), QStringLiteral("12€4"), {}, {}}, CannotKeep("€")},
      {{QStringLiteral("Ana"), {}, QStringLiteral("æ9"), {}}, CannotKeep("æ")},
      {{QStringLiteral("Ana"), {}, {}, QStringLiteral("¿Vienes?")}, CannotKeep("¿")},
  };
  for (QAbstractButton* operation : {key_book_->AddDat, key_book_->Cambiar}) {
    for (const auto& [entry, message] : cases) {
      if (operation == key_book_->Cambiar) Choose(0);
      Fill(entry);
      Click(operation);
      main_window_->SetBookChanged(BookChanged::kNo);
      platform_.Reset();
      Click(key_book_->Entrar);
      const std::string name = (operation->text() + u' ' + entry.name).toStdString();
      EXPECT_EQ(Errors(), QStringList{message}) << name;
      EXPECT_EQ(Lines(1), QStringList{QStringLiteral("Ana")}) << name;
      EXPECT_EQ(Fields().clone, entry.clone) << name;
      EXPECT_EQ(Fields().remark, entry.remark) << name;
      EXPECT_TRUE(key_book_->Entrar->isEnabled()) << name;
      EXPECT_EQ(main_window_->BookChangedFlag(), BookChanged::kNo) << name;
      EXPECT_TRUE(platform_.cues.empty()) << name;
      Click(key_book_->Reset);
    }
  }
}

TEST_F(KeyBookTest, EntriesAreKeptAsTheUserSawThem) {
  OpenNewBook();
  PickPage(1);
  const std::vector<std::pair<QLineEdit*, QString>> typed = {
      {key_book_->NombreA, QStringLiteral("Toño Núñez")},
      {key_book_->Clon, QStringLiteral("6038172945")},
      {key_book_->Clave, QStringLiteral("ñu5ab")},
      {key_book_->Observ, QStringLiteral("São Paulo")},
  };
  for (const auto& [field, text] : typed) Type(field, text);
  // Armed, the fields show the entry as the book will keep it.
  Click(key_book_->AddDat);
  EXPECT_EQ(key_book_->NombreA->text(), QStringLiteral("Tono Nunez"));
  EXPECT_EQ(key_book_->Clave->text(), QStringLiteral("nu5ab"));
  EXPECT_EQ(key_book_->Observ->text(), QStringLiteral("Sao Paulo"));
  Click(key_book_->Entrar);
  Add(1, {QStringLiteral("Óscar"), {}, {}, QStringLiteral("Güemes 1ª")});
  EXPECT_EQ(Errors(), QStringList{CannotKeep("ª")});
  Click(key_book_->Reset);
  Add(1, {QStringLiteral("Álvaro"), {}, QStringLiteral("ÇÃ9"), QStringLiteral("Güemes")});
  Choose(1);
  Fill({QStringLiteral("Óscar"), {}, {}, QStringLiteral("Zoë à Lérida")});
  Confirm(key_book_->Cambiar);
  const QStringList lines = {Line("Tono Nunez", "6038172945", "nu5ab", "Sao Paulo"),
                             Line("Oscar", "", "", "Zoe a Lerida")};
  EXPECT_EQ(Lines(1), lines);
  EXPECT_TRUE(Errors().size() == 1u) << Errors().join(u'\n').toStdString();

  // Saved and opened again: what the list showed.
  Click(key_book_->SalvDat);
  Restart();
  OpenKeyBook();
  Click(key_book_->PistolaButton);
  ASSERT_EQ(key_book_->L4->text(), kCorrect);
  EXPECT_EQ(Lines(1), (QStringList{lines[1], lines[0]}));  // sorted
  Choose(1);
  EXPECT_EQ(key_book_->NombreA->text(), QStringLiteral("Tono Nunez"));
  EXPECT_EQ(key_book_->Clave->text(), QStringLiteral("nu5ab"));
  EXPECT_EQ(key_book_->Observ->text(), QStringLiteral("Sao Paulo"));
}

TEST_F(KeyBookTest, CloneAndKeyFieldsTakeWhatTheMainWindowTakes) {
  OpenNewBook();
  PickPage(1);
  struct Case {
    QLineEdit* field;
    QString text;
    bool pasted;
    QString kept;
  };
  const std::vector<Case> cases = {
      {.field = key_book_->Clon,
       .text = QStringLiteral("12ab5"),
       .pasted = false,
       .kept = QStringLiteral("125")},
      {.field = key_book_->Clon, .text = QStringLiteral("?"), .pasted = false, .kept = QString()},
      {.field = key_book_->Clon,
       .text = QStringLiteral("603-817-2945 "),
       .pasted = true,
       .kept = QStringLiteral("6038172945")},
      {.field = key_book_->Clon,
       .text = QStringLiteral("60381729451234"),
       .pasted = true,
       .kept = QStringLiteral("6038172945")},
      {.field = key_book_->Clave,
       .text = QStringLiteral("x y"),
       .pasted = false,
       .kept = QStringLiteral("xy")},
      {.field = key_book_->Clave,
       .text = QStringLiteral("k?9!"),
       .pasted = false,
       .kept = QStringLiteral("k9")},
      {.field = key_book_->Clave,
       .text = QStringLiteral("ñu5ab"),
       .pasted = false,
       .kept = QStringLiteral("ñu5ab")},
      {.field = key_book_->Clave,
       .text = QStringLiteral("ßa€"),
       .pasted = true,
       .kept = QStringLiteral("a")},
      {.field = key_book_->Clave,
       .text = QStringLiteral(" Ab-3d-E"),
       .pasted = true,
       .kept = QStringLiteral("Ab3dE")},
      {.field = key_book_->NombreA,
       .text = QStringLiteral("Jo Ann?"),
       .pasted = false,
       .kept = QStringLiteral("Jo Ann?")},
      {.field = key_book_->Observ,
       .text = QStringLiteral("12ab5 x y"),
       .pasted = false,
       .kept = QStringLiteral("12ab5 x y")},
  };
  for (const Case& c : cases) {
    if (c.pasted) {
      c.field->clear();
      QGuiApplication::clipboard()->setText(c.text);
      c.field->setFocus();
      QTest::keyClick(c.field, Qt::Key_V, Qt::ControlModifier);
    } else {
      Type(c.field, c.text);
    }
    EXPECT_EQ(c.field->text(), c.kept)
        << c.field->objectName().toStdString() << " " << c.text.toStdString();
  }

  // A book from before keeps its clones and keys as they are, and sends them.
  WriteBook(
      "47213\r\n~~~\r\nAna        123-45     x y   nota\r\n~~~\r\n~~~\r\n~~~\r\n~~~\r\n~~~"
      "\r\n~~~\r\n^^^^");
  Restart();
  OpenKeyBook();
  Click(key_book_->PistolaButton);
  ASSERT_EQ(key_book_->L4->text(), kOpenedWithoutCheck);
  EXPECT_EQ(Lines(1), QStringList{QStringLiteral("Ana        123-45     x y   nota")});
  Choose(0);
  EXPECT_EQ(Fields().clone, QStringLiteral("123-45"));
  EXPECT_EQ(Fields().key, QStringLiteral("x y"));
  Confirm(key_book_->aSigilo);
  EXPECT_EQ(main_window_->Clon_X->text(), QStringLiteral("123-45"));
  EXPECT_EQ(main_window_->Clave->text(), QStringLiteral("x y"));
}

TEST_F(KeyBookTest, ControlsSitAtTheirPlaces) {
  struct Place {
    QWidget* widget;
    QRect rect;
  };
  const std::vector<Place> places = {
      {key_book_->ToolBar1, {24, 24, 497, 267}},
      {key_book_->TabbedNotebook1, {0, 2, 497, 263}},
      {key_book_->Panel5, {56, 24, 377, 153}},
      {key_book_->Clave1, {136, 47, 57, 26}},
      {key_book_->PistolaButton, {208, 46, 49, 29}},
      {key_book_->NombreA, {37, 309, 100, 25}},
      {key_book_->Clon, {138, 309, 96, 25}},
      {key_book_->Clave, {234, 309, 56, 25}},
      {key_book_->Observ, {290, 309, 205, 25}},
      {key_book_->Panel1, {24, 304, 665, 33}},
      {key_book_->Reset, {475, 5, 27, 23}},
      {key_book_->Entrar, {505, 5, 156, 23}},
      {key_book_->SpeedNuevaLis, {531, 169, 73, 17}},
      {key_book_->SalvDat, {607, 169, 73, 17}},
      {key_book_->aSigilo, {531, 190, 149, 22}},
      {key_book_->Cambiar, {531, 268, 149, 22}},
  };
  for (const Place& p : places) {
    EXPECT_EQ(p.widget->geometry(), p.rect) << p.widget->objectName().toStdString();
  }
  EXPECT_EQ(key_book_->size(), QSize(697, 359));
  EXPECT_EQ(key_book_->minimumSize(), key_book_->maximumSize());
  EXPECT_EQ(key_book_->TabbedNotebook1->count(), 8);
  EXPECT_EQ(key_book_->TabbedNotebook1->tabText(0), QStringLiteral(" Células"));
  EXPECT_EQ(key_book_->TabbedNotebook1->tabText(7), QStringLiteral(" 007"));
  EXPECT_EQ(key_book_->Clave1->text(), kDefaultKey);
  EXPECT_EQ(key_book_->Index->text(), QStringLiteral("0"));
  const QListView* list = key_book_->ListBox4;
  EXPECT_EQ(list->geometry().size(), QSize(473, 169));
  EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection);
  EXPECT_EQ(key_book_->Panel16->geometry().x(), 204);
  EXPECT_EQ(key_book_->Panel16->size(), QSize(1, 166));
  EXPECT_EQ(key_book_->Edit4->text().size(), 65);
  // The remark takes 22 characters (its validator keeps them, so that a cut
  // can be said).
  key_book_->Observ->setFocus();
  QTest::keyClicks(key_book_->Observ, QString(30, u'x'));
  EXPECT_EQ(key_book_->Observ->text().size(), 22);
  key_book_->Observ->clear();
  for (const QToolButton* button :
       {key_book_->Entrar, key_book_->PistolaButton, key_book_->SalvDat, key_book_->aSigilo}) {
    EXPECT_EQ(button->focusPolicy(), Qt::NoFocus) << button->objectName().toStdString();
  }
  EXPECT_EQ(key_book_->aSigilo->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_NE(key_book_->SalvDat->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(KeyBookTest, EntryFieldsDropControlCharactersAsTheyArePasted) {
  OpenNewBook();
  PickPage(1);
  struct Case {
    QLineEdit* field;
    QString pasted, kept;
  };
  const std::vector<Case> cases = {
      {.field = key_book_->NombreA,
       .pasted = QStringLiteral("Ana\t"),
       .kept = QStringLiteral("Ana")},  // a spreadsheet cell
      {.field = key_book_->Clon,
       .pasted = QStringLiteral("6038\r\n1729"),
       .kept = QStringLiteral("60381729")},
      {.field = key_book_->Clave,
       .pasted = QString(QChar(1)) + QStringLiteral("k9") + QChar(0x1f),
       .kept = QStringLiteral("k9")},
      {.field = key_book_->Observ,
       .pasted = QStringLiteral("prima\vde\nAna"),
       .kept = QStringLiteral("primadeAna")},
  };
  for (const Case& c : cases) {
    QGuiApplication::clipboard()->setText(c.pasted);
    c.field->setFocus();
    QTest::keyClick(c.field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(c.field->text(), c.kept) << c.field->objectName().toStdString();
  }
  Confirm(key_book_->AddDat);
  EXPECT_TRUE(Errors().isEmpty()) << Errors().join(u'\n').toStdString();
  EXPECT_EQ(Lines(1), QStringList{Line("Ana", "60381729", "k9", "primadeAna")});

  // So does a text the program puts there: a line of an older book chosen.
  key_book_->NombreA->setText(QStringLiteral("Be\tto"));
  EXPECT_EQ(key_book_->NombreA->text(), QStringLiteral("Beto"));

  // Should a field hold one all the same, the confirm refuses the entry.
  const std::vector<std::pair<QLineEdit*, QString>> held = {
      {key_book_->NombreA, QStringLiteral("\tAna")},
      {key_book_->Clon, QStringLiteral("12\r\n34")},
      {key_book_->Clave, QStringLiteral("k\v9")},
      {key_book_->Observ, QStringLiteral("a") + QChar(0) + u'b'},
  };
  for (QAbstractButton* operation : {key_book_->AddDat, key_book_->Cambiar}) {
    for (const auto& [field, text] : held) {
      if (operation == key_book_->Cambiar) Choose(0);
      Fill({QStringLiteral("Ana"), {}, {}, {}});
      field->setValidator(nullptr);
      field->setText(text);
      Click(operation);
      platform_.Reset();
      Click(key_book_->Entrar);
      const std::string name = (operation->text() + u' ' + field->objectName()).toStdString();
      EXPECT_EQ(Errors(), QStringList{kCannotHoldControls}) << name;
      EXPECT_EQ(Lines(1), QStringList{Line("Ana", "60381729", "k9", "primadeAna")}) << name;
      Click(key_book_->Reset);
    }
  }
}

TEST_F(KeyBookTest, ChangeAndDeleteActOnlyOnAChosenLine) {
  OpenNewBook();
  Add(1, {QStringLiteral("Ana"), {}, {}, {}});
  Add(1, {QStringLiteral("Beto"), {}, {}, {}});
  Add(2, {QStringLiteral("Zoe"), {}, {}, {}});
  PickPage(1);

  // A click on the empty space under the lines keeps the chosen line.
  Choose(0);
  key_book_->NombreA->setText(QStringLiteral("Alba"));
  QTest::mouseClick(key_book_->ListBox1->viewport(), Qt::LeftButton, {},
                    key_book_->ListBox1->viewport()->rect().bottomLeft() + QPoint(20, -5));
  Confirm(key_book_->Cambiar);
  EXPECT_EQ(Lines(1), (QStringList{QStringLiteral("Alba"), QStringLiteral("Beto")}));

  // The chosen line given up (Ctrl+click) before a change or a delete is
  // armed, by its button or its key: said at once on the message line, and
  // nothing is armed.
  const QPoint second = RowRect(key_book_->ListBox1, 1).center();
  struct Arming {
    const char* name;
    std::function<void()> arm;
  };
  const std::vector<Arming> armings = {
      {"change button", [this] { Click(key_book_->Cambiar); }},
      {"F2", [this] { QTest::keyClick(key_book_->NombreA, Qt::Key_F2); }},
      {"delete button", [this] { Click(key_book_->BorrarDat); }},
      {"Delete in the list", [this] { QTest::keyClick(key_book_->ListBox1, Qt::Key_Delete); }},
  };
  for (const Arming& a : armings) {
    PickPage(1);
    Choose(1);
    QTest::mouseClick(key_book_->ListBox1->viewport(), Qt::LeftButton, Qt::ControlModifier, second);
    ASSERT_TRUE(NoneChosen(key_book_->ListBox1)) << a.name;
    main_window_->SetBookChanged(BookChanged::kNo);
    platform_.Reset();
    a.arm();
    EXPECT_EQ(key_book_->AvisosLibro->text(), kChooseFirst) << a.name;
    EXPECT_FALSE(key_book_->Entrar->isEnabled()) << a.name;
    EXPECT_TRUE(key_book_->Entrar->text().isEmpty()) << a.name;
    EXPECT_TRUE(Errors().isEmpty()) << a.name;
    EXPECT_EQ(Lines(1), (QStringList{QStringLiteral("Alba"), QStringLiteral("Beto")})) << a.name;
    EXPECT_EQ(main_window_->BookChangedFlag(), BookChanged::kNo) << a.name;
    // The message goes once it is no longer true.
    Choose(0);
    EXPECT_TRUE(key_book_->AvisosLibro->text().isEmpty()) << a.name;
  }

  // An operation carried to a page without a chosen line: refused at the
  // confirm, and nothing changes.
  PickPage(1);
  Choose(1);
  Click(key_book_->BorrarDat);
  PickPage(2);
  main_window_->SetBookChanged(BookChanged::kNo);
  platform_.Reset();
  Click(key_book_->Entrar);
  EXPECT_EQ(Errors(), QStringList{kChooseFirst});
  EXPECT_EQ(Lines(1), (QStringList{QStringLiteral("Alba"), QStringLiteral("Beto")}));
  EXPECT_EQ(Lines(2), QStringList{QStringLiteral("Zoe")});
  EXPECT_EQ(main_window_->BookChangedFlag(), BookChanged::kNo);
  EXPECT_TRUE(key_book_->Entrar->isEnabled());
}

TEST_F(KeyBookTest, AFailedSaveKeepsTheFlagItHad) {
  OpenNewBook();
  Add(1, {QStringLiteral("Ana"), QStringLiteral("6038172945"), QStringLiteral("zzzzz"), {}});
  Click(key_book_->SalvDat);
  ASSERT_EQ(main_window_->BookChangedFlag(), BookChanged::kNo);
  // A folder where the book's check file goes: no save gets through.
  QFile::remove(BookFile() + QStringLiteral(".sha256"));
  QDir().mkpath(BookFile() + QStringLiteral(".sha256"));
  for (const BookChanged flag : {BookChanged::kUnsaved, BookChanged::kSendArmed}) {
    if (flag == BookChanged::kSendArmed) {
      Choose(0);
      Click(key_book_->aSigilo);  // a send armed on a saved book
    }
    main_window_->SetBookChanged(flag);
    platform_.Reset();
    Click(key_book_->SalvDat);
    EXPECT_EQ(platform_.errors.size(), 1u) << static_cast<int>(flag);
    EXPECT_EQ(main_window_->BookChangedFlag(), flag);
  }
}

// Another running copy of the program: its own windows and platform, on the
// same working folder.
struct OtherCopy {
  explicit OtherCopy(const Settings& settings) {
    main_window = std::make_unique<MainWindow>(platform, settings);
    key_book = std::make_unique<KeyBookWindow>(*main_window, platform, settings);
    main_window->SetKeyBookWindow(key_book.get());
    main_window->FormActivate();
    key_book->show();
  }
  ~OtherCopy() {
    key_book.reset();
    main_window.reset();
  }
  OtherCopy(const OtherCopy&) = delete;
  OtherCopy& operator=(const OtherCopy&) = delete;

  FakePlatform platform;
  std::unique_ptr<MainWindow> main_window;
  std::unique_ptr<KeyBookWindow> key_book;
};

// A book that did not open, with a wrong access key or damaged and not
// chosen, holds no lock: another running copy opens it.
TEST_F(KeyBookTest, ABookThatDidNotOpenHoldsNoLock) {
  WriteBook(kStoredBook);
  OpenKeyBook();
  key_book_->Clave1->setText(QStringLiteral("OTRA7"));
  Click(key_book_->PistolaButton);
  ASSERT_EQ(key_book_->L4->text(), kIncorrect);
  OtherCopy other(settings_);
  Click(other.key_book->PistolaButton);
  EXPECT_TRUE(other.platform.ErrorTexts().isEmpty())
      << other.platform.ErrorTexts().join(u'\n').toStdString();
  EXPECT_TRUE(other.main_window->IsBookOpen());
}

TEST_F(KeyBookTest, OneCopyOfTheProgramHoldsTheBookAtATime) {
  ASSERT_NO_FATAL_FAILURE(OpenStoredBookAndAddAnEntry());
  const QByteArray stored = FileBytes();

  {
    OtherCopy other(settings_);
    // It can neither open the book nor start a new one over it.
    Click(other.key_book->PistolaButton);
    Click(other.key_book->SpeedNuevaLis);
    EXPECT_EQ(other.platform.ErrorTexts(), (QStringList{kBookInUse, kBookInUse}));
    EXPECT_TRUE(other.platform.questions.empty());
    EXPECT_FALSE(other.main_window->IsBookOpen());
    EXPECT_NE(other.key_book->L4->text(), kCorrect);

    // A book it started elsewhere is not saved over this one when its
    // working folder turns out to be this one: it stays with its own file.
    const QString elsewhere = QDir(temp_.path()).filePath(QStringLiteral("otra"));
    other.main_window->SetWorkingFolder(elsewhere);
    QDir().mkpath(other.main_window->WorkingFolder());
    Click(other.key_book->SpeedNuevaLis);
    ASSERT_TRUE(other.main_window->IsBookOpen());
    other.main_window->SetWorkingFolder(WorkDir());
    other.main_window->SetBookChanged(BookChanged::kUnsaved);
    other.platform.Reset();
    Click(other.key_book->SalvDat);
    EXPECT_TRUE(other.platform.ErrorTexts().isEmpty())
        << other.platform.ErrorTexts().join(u'\n').toStdString();
    EXPECT_EQ(other.key_book->L4->text(),
              QStringLiteral("El libro abierto sigue en «%1».").arg(elsewhere));
    EXPECT_TRUE(QFile::exists(elsewhere + QStringLiteral("/Safety_Copy.txt")));
    EXPECT_EQ(FileBytes(), stored);
  }

  // This copy saves as usual; once it has ended, another copy opens the book.
  Click(key_book_->SalvDat);
  EXPECT_TRUE(Errors().isEmpty()) << Errors().join(u'\n').toStdString();
  key_book_.reset();
  main_window_.reset();
  OtherCopy later(settings_);
  Click(later.key_book->PistolaButton);
  EXPECT_EQ(later.key_book->L4->text(), kCorrect);
  EXPECT_EQ(later.key_book->ListBox1->model()->rowCount(), 2);
}

// ---- The book's file: where it is saved, its lock, damage ----------------

// A book stays with the file it was opened from: a working folder found
// later (a Sigilo_R that appears beside a new current folder) gets neither
// its saves nor its lock, and the message line says so once.
TEST_F(KeyBookTest, TheBookIsSavedToTheFileItWasOpenedFrom) {
  ASSERT_NO_FATAL_FAILURE(OpenStoredBookAndAddAnEntry());
  const QString other = temp_.filePath(QStringLiteral("otro"));
  QDir().mkpath(other + QStringLiteral("/program"));
  QDir().mkpath(other + QStringLiteral("/Sigilo_R"));
  const QString other_book = other + QStringLiteral("/Sigilo_R/Safety_Copy.txt");
  const QByteArray book_b = "B\r\n";
  WriteFile(other_book, book_b, 0600);
  QDir::setCurrent(other + QStringLiteral("/program"));
  ASSERT_TRUE(Activate(main_window_.get()));
  ASSERT_EQ(main_window_->WorkingFolder(),
            QDir(other + QStringLiteral("/Sigilo_R")).canonicalPath());
  ASSERT_TRUE(Activate(key_book_.get()));
  const QString said = QStringLiteral("El libro abierto sigue en «%1».").arg(WorkDir());
  EXPECT_EQ(key_book_->L4->text(), said);

  Click(key_book_->SalvDat);
  EXPECT_TRUE(Errors().isEmpty()) << Errors().join(u'\n').toStdString();
  EXPECT_EQ(ReadFile(other_book), book_b);
  EXPECT_FALSE(QFile::exists(other + QStringLiteral("/Sigilo_R/Safety_Copy.1.txt")));
  EXPECT_FALSE(QFile::exists(other_book + QStringLiteral(".lock")));
  EXPECT_NE(ReadBook().find(Line("Ana", "", "", "").toStdString()), std::string::npos)
      << ReadBook();

  // Once: another message stays.
  Click(key_book_->PistolaButton);
  ASSERT_EQ(key_book_->L4->text(), QStringLiteral("                    _Cambio de clave !!!"));
  ASSERT_TRUE(Activate(main_window_.get()));
  ASSERT_TRUE(Activate(key_book_.get()));
  Add(1, {QStringLiteral("Berta"), {}, {}, {}});
  Click(key_book_->SalvDat);
  EXPECT_EQ(key_book_->L4->text(), QStringLiteral("                    _Cambio de clave !!!"));
  EXPECT_EQ(ReadFile(other_book), book_b);
  QDir::setCurrent(ProgramDir());
}

// A book whose folder is gone is saved nowhere else.
TEST_F(KeyBookTest, ASaveIntoAFolderThatIsGoneIsRefused) {
  ASSERT_NO_FATAL_FAILURE(OpenStoredBookAndAddAnEntry());
  const QString folder = WorkDir();
  const QString before = key_book_->L4->text();
  ASSERT_TRUE(QDir(folder).removeRecursively());
  // The window, activated again, finds (and makes) the documents folder's,
  // in a home of the test's own.
  const QByteArray home = qgetenv("HOME");
  qputenv("HOME", temp_.filePath(QStringLiteral("home")).toLocal8Bit());
  const auto restore = qScopeGuard([&home] { qputenv("HOME", home); });
  ASSERT_TRUE(Activate(main_window_.get()));
  ASSERT_TRUE(Activate(key_book_.get()));
  const QString found = main_window_->WorkingFolder();
  ASSERT_TRUE(found.startsWith(temp_.path())) << found.toStdString();
  ASSERT_NE(found, folder);
  // The message line does not say the book is still in a folder that is
  // gone: the save says what became of it.
  EXPECT_EQ(key_book_->L4->text(), before);
  platform_.Reset();
  Click(key_book_->SalvDat);
  EXPECT_EQ(key_book_->L4->text(), before);
  EXPECT_EQ(Errors(),
            QStringList{QStringLiteral("La carpeta del libro ya no existe: «%1».").arg(folder)});
  EXPECT_FALSE(QFile::exists(found + QStringLiteral("/Safety_Copy.txt")));
  EXPECT_FALSE(QDir(folder).exists());
  EXPECT_EQ(main_window_->BookChangedFlag(), BookChanged::kUnsaved);
}

// The book's folder moved away under the running window, and a copy or an
// empty folder put in its place: the save is refused and writes nothing,
// there or anywhere; the edits stay unsaved.
TEST_F(KeyBookTest, AFolderReplacedUnderTheWindowIsNoticedAtTheSave) {
  const QString folder = WorkDir();
  const QString changed = QStringLiteral(
                              "La carpeta del libro ha cambiado desde que se abrió: «%1». No se ha "
                              "salvado nada.")
                              .arg(folder);
  for (const bool copied : {true, false}) {
    SCOPED_TRACE(copied ? "a copy" : "an empty folder");
    Restart();
    ASSERT_NO_FATAL_FAILURE(OpenStoredBookAndAddAnEntry());
    const QString moved = folder + (copied ? QStringLiteral(".copia") : QStringLiteral(".vacia"));
    ASSERT_TRUE(QDir().rename(folder, moved));
    if (copied) {
      std::filesystem::copy(moved.toStdString(), folder.toStdString(),
                            std::filesystem::copy_options::recursive);
    } else {
      ASSERT_TRUE(QDir().mkdir(folder));
    }
    const QStringList there = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    const QByteArray aside = ReadFile(moved + QStringLiteral("/Safety_Copy.txt"));
    platform_.Reset();
    Click(key_book_->SalvDat);
    EXPECT_EQ(Errors(), QStringList{changed});
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), there);
    EXPECT_EQ(ReadFile(moved + QStringLiteral("/Safety_Copy.txt")), aside);
    EXPECT_EQ(main_window_->BookChangedFlag(), BookChanged::kUnsaved);
    Restart();
    QDir(folder).removeRecursively();
    ASSERT_TRUE(QDir().rename(moved, folder));
    QDir(moved).removeRecursively();
  }
}

// A book opened and closed leaves no lock file behind.
// A book without a check file (a correspondent's, one the page saved, a
// copy moved without it) says so when it opens; once saved, it has one.
TEST_F(KeyBookTest, ABookWithoutACheckFileSaysSoWhenItOpens) {
  ASSERT_NO_FATAL_FAILURE(OpenStoredBookAndAddAnEntry());
  EXPECT_EQ(Lines(1).size(), 2);
  Click(key_book_->SalvDat);
  ASSERT_TRUE(QFile::exists(BookFile() + QStringLiteral(".sha256")));
  Restart();
  OpenKeyBook();
  Click(key_book_->PistolaButton);
  EXPECT_EQ(key_book_->L4->text(), kCorrect);
}

TEST_F(KeyBookTest, NoLockIsLeftOnceTheBookIsClosed) {
  ASSERT_NO_FATAL_FAILURE(OpenStoredBookAndAddAnEntry());
  Click(key_book_->SalvDat);
  ASSERT_TRUE(QFile::exists(BookFile() + QStringLiteral(".lock")));
  Restart();
  EXPECT_FALSE(QFile::exists(BookFile() + QStringLiteral(".lock")));
}

// A lock that cannot be taken (a folder at its name here; another user's
// lock file, in the lock's own test) stops the open, with the reason.
TEST_F(KeyBookTest, ALockThatCannotBeTakenStopsTheOpen) {
  WriteBook(kStoredBook);
  const QString lock = BookFile() + QStringLiteral(".lock");
  QDir().mkpath(lock);
  OpenKeyBook();
  Click(key_book_->PistolaButton);
  EXPECT_EQ(Errors(), QStringList{QStringLiteral("No se puede bloquear el libro de claves: «%1» "
                                                 "(Es una carpeta, no un archivo).")
                                      .arg(lock)});
  EXPECT_FALSE(main_window_->IsBookOpen());
  EXPECT_NE(key_book_->L4->text(), kCorrect);
  Click(key_book_->SpeedNuevaLis);
  EXPECT_EQ(Errors().size(), 2);
  EXPECT_FALSE(main_window_->IsBookOpen());
}

// Without a working folder of the user's own (another user's Sigilo_R in
// the documents folder) the book is kept nowhere: not in the root folder,
// nor beside the current directory.
TEST_F(KeyBookTest, NoWorkingFolderKeepsNoBook) {
  OpenKeyBook();
  main_window_->SetWorkingFolder(QString());
  Click(key_book_->SpeedNuevaLis);
  EXPECT_EQ(Errors(), QStringList{QStringLiteral("No hay carpeta de trabajo Sigilo_R propia: la "
                                                 "de su carpeta de documentos no es suya.")});
  EXPECT_FALSE(main_window_->IsBookOpen());
  EXPECT_FALSE(QFile::exists(QStringLiteral("/Safety_Copy.txt.lock")));
  EXPECT_TRUE(QDir(ProgramDir()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

// A book saved twice, then damaged on the disk: the window asks, offering
// the earlier version with its date, the book as it is, or nothing.
class DamagedBookTest : public KeyBookTest {
 protected:
  void SaveTwoBooks() {
    OpenNewBook();
    Add(1, {QStringLiteral("Begoña"), QStringLiteral("0987654321"), QStringLiteral("K7P2Q"),
            QStringLiteral("antes")});
    Click(key_book_->SalvDat);
    Add(1, {QStringLiteral("Íñigo"), QStringLiteral("1234567890"), QStringLiteral("ZX9Y8"),
            QStringLiteral("después")});
    Click(key_book_->SalvDat);
    ASSERT_TRUE(Errors().isEmpty()) << Errors().join(u'\n').toStdString();
    ASSERT_TRUE(QFile::exists(BookCopy(1)));
    sound_ = FileBytes();
    Restart();
    OpenKeyBook();
  }
  QString Question() const {
    return platform_.questions.empty() ? QString() : platform_.questions.back().text;
  }
  QByteArray sound_;
};

TEST_F(DamagedBookTest, ABookDamagedOnTheDiskIsNotTakenAsSound) {
  ASSERT_NO_FATAL_FAILURE(SaveTwoBooks());
  QByteArray flipped = sound_;
  flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 0x04);
  struct Case {
    const char* name;
    QByteArray bytes;
  };
  const Case cases[] = {{"half", sound_.left(sound_.size() / 2)},
                        {"one byte", sound_.left(1)},
                        {"three bytes short", sound_.left(sound_.size() - 3)},
                        {"a bit flipped", flipped}};
  const QString saved_at =
      QFileInfo(BookCopy(1)).lastModified().toString(QStringLiteral("dd/MM/yyyy 'a las' HH:mm"));
  for (const Case& c : cases) {
    Restart();
    OpenKeyBook();
    WriteFile(BookFile(), c.bytes, 0600);
    platform_.Reset();
    platform_.choices.push_back(0);  // the earlier version
    Click(key_book_->PistolaButton);
    ASSERT_EQ(platform_.questions.size(), 1u) << c.name;
    EXPECT_TRUE(Question().startsWith(
        QStringLiteral("El libro de claves ha cambiado fuera de Sigilero o está dañado.")))
        << c.name;
    EXPECT_TRUE(Question().contains(saved_at)) << c.name << Question().toStdString();
    EXPECT_EQ(platform_.questions.back().buttons,
              (QStringList{QStringLiteral("Abrir la copia anterior"), QStringLiteral("Abrir igual"),
                           QStringLiteral("Cancelar")}))
        << c.name;
    EXPECT_EQ(key_book_->L4->text(),
              QStringLiteral("Abierta la copia anterior del %1.").arg(saved_at))
        << c.name;
    EXPECT_EQ(Lines(1), QStringList{Line("Begona", "0987654321", "K7P2Q", "antes")}) << c.name;
    EXPECT_TRUE(main_window_->IsBookOpen()) << c.name;
    // Nothing is removed: the damaged file stays until a save keeps it.
    EXPECT_EQ(FileBytes(), c.bytes) << c.name;
    EXPECT_EQ(main_window_->BookChangedFlag(), BookChanged::kUnsaved) << c.name;
  }
  // Closing with nothing else done says that the file holds another book.
  platform_.Reset();
  platform_.save_answers.push_back(SaveAnswer::kCancel);
  EXPECT_FALSE(main_window_->close());
  ASSERT_EQ(platform_.questions.size(), 1u);
  EXPECT_EQ(Question(), QStringLiteral("¿Salvar? El archivo del -Libro- guarda otro libro: ha "
                                       "abierto una copia anterior."));
  // Saved, the damaged book becomes the newest earlier version, and the
  // file holds the book shown.
  Click(key_book_->SalvDat);
  EXPECT_EQ(ReadFile(BookCopy(1)), flipped);
  TypeAccessKey(kDefaultKey);  // counted as a change, but none
  platform_.Reset();
  EXPECT_TRUE(main_window_->close());
  EXPECT_TRUE(platform_.questions.empty());
}

TEST_F(DamagedBookTest, OpenAsItIsOrCancel) {
  ASSERT_NO_FATAL_FAILURE(SaveTwoBooks());
  QByteArray flipped = sound_;
  flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 0x04);
  WriteFile(BookFile(), flipped, 0600);
  platform_.choices.push_back(2);  // Cancelar
  Click(key_book_->PistolaButton);
  EXPECT_EQ(key_book_->L4->text(),
            QStringLiteral("El libro de claves ha cambiado fuera de Sigilero o está dañado."));
  EXPECT_FALSE(main_window_->IsBookOpen());
  EXPECT_TRUE(Lines(1).isEmpty());

  platform_.choices.push_back(1);  // Abrir igual
  Click(key_book_->PistolaButton);
  EXPECT_TRUE(main_window_->IsBookOpen());
  EXPECT_EQ(Lines(1).size(), 2) << "a flipped bit changes a character, not the lines";
  EXPECT_NE(Lines(1), (QStringList{Line("Begona", "0987654321", "K7P2Q", "antes"),
                                   Line("Inigo", "1234567890", "ZX9Y8", "despues")}));
  // The close question (once the book counts as changed, as typing its
  // access key makes it) says what the file holds.
  TypeAccessKey(kDefaultKey);
  platform_.Reset();
  platform_.save_answers.push_back(SaveAnswer::kCancel);
  EXPECT_FALSE(main_window_->close());
  EXPECT_EQ(Question(), QStringLiteral("¿Salvar? El archivo del -Libro- está dañado: ha abierto "
                                       "lo que se pudo leer."));
}

// A wrong access key on a sound book is a wrong key; on a book cut short
// inside its text, or holding a line no save writes, with no check file,
// the text is damaged.
TEST_F(DamagedBookTest, AWrongKeyIsNotDamageAndACutTextIsNotAWrongKey) {
  ASSERT_NO_FATAL_FAILURE(SaveTwoBooks());
  TypeAccessKey(QStringLiteral("OTRA7"));
  Click(key_book_->PistolaButton);
  EXPECT_TRUE(platform_.questions.empty());
  EXPECT_EQ(key_book_->L4->text(), QStringLiteral("                   _Clave Incorrecta !!!"));

  const std::string pages_2_to_7 = "~~~\r\n~~~\r\n~~~\r\n~~~\r\n~~~\r\n~~~\r\n^^^^";
  for (const std::string& text :
       {std::string("47213\r\n~~~\r\nBegona     0987654321 K7P2Q antes\r\n~~~\r\nIni"),
        "47213\r\n~~~\r\nBegona     0987654321 K7P2Q antes\r\nIni\xF1go 1234567890\r\n" +
            pages_2_to_7,
        "47213\r\n~~~\r\nBegona     0987654321 K7P2Q antes\r\nInigo      1234567890ZX9Y8\r\n" +
            pages_2_to_7}) {
    Restart();
    OpenKeyBook();
    QFile::remove(BookFile() + QStringLiteral(".sha256"));
    WriteBook(text);
    platform_.Reset();
    platform_.choices.push_back(0);  // the earlier version, sound and with its check
    Click(key_book_->PistolaButton);
    ASSERT_EQ(platform_.questions.size(), 1u) << text;
    EXPECT_TRUE(Question().startsWith(QStringLiteral("El libro de claves está dañado.")))
        << Question().toStdString();
    EXPECT_EQ(Lines(1), (QStringList{Line("Begona", "0987654321", "K7P2Q", "antes")}));
  }
}

// A book copied back from any earlier version, without its check file, as
// the README tells: every version's check file accepts it, not only the
// first one's.
TEST_F(DamagedBookTest, AVersionCopiedBackOpensAsSound) {
  ASSERT_NO_FATAL_FAILURE(SaveTwoBooks());
  Click(key_book_->PistolaButton);
  Add(1, {QStringLiteral("Carmen"), {}, {}, {}});
  Click(key_book_->SalvDat);
  ASSERT_TRUE(QFile::exists(BookCopy(2)));
  for (const int version : {2, 1}) {
    Restart();
    OpenKeyBook();
    WriteFile(BookFile(), ReadFile(BookCopy(version)), 0600);
    platform_.Reset();
    Click(key_book_->PistolaButton);
    EXPECT_TRUE(platform_.questions.empty()) << version << " " << Question().toStdString();
    EXPECT_EQ(key_book_->L4->text(), kCorrect) << version;
    EXPECT_EQ(Lines(1).size(), 3 - version) << version;
  }
}

// The damage question offers the newest earlier version that is sound: one
// that is itself cut short, and has no check file to say so, is passed over.
TEST_F(DamagedBookTest, ADamagedEarlierVersionIsNotOffered) {
  ASSERT_NO_FATAL_FAILURE(SaveTwoBooks());
  Click(key_book_->PistolaButton);
  Add(1, {QStringLiteral("Carmen"), {}, {}, {}});
  Click(key_book_->SalvDat);
  const QByteArray version1 = ReadFile(BookCopy(1));
  // Its text cut short inside a page, under the right key; its bytes cut.
  const PassOutcome cut_text =
      Encipher({"47213\r\n~~~\r\nCortada    0987654321 K7P2Q antes\r\n~~~\r\nIni",
                ToCp1252(kDefaultKey), "5172093846", TextState::kDeciphered});
  ASSERT_EQ(cut_text.kind, PassOutcome::Kind::kDone);
  for (const QByteArray& damaged :
       {QByteArray::fromStdString(cut_text.text), version1.left(version1.size() - 3)}) {
    Restart();
    OpenKeyBook();
    WriteFile(BookFile(), FileBytes().left(FileBytes().size() / 2), 0600);
    WriteFile(BookCopy(1), damaged, 0600);
    QFile::remove(BookCopy(1) + QStringLiteral(".sha256"));
    platform_.Reset();
    platform_.choices.push_back(0);  // the earlier version offered
    Click(key_book_->PistolaButton);
    ASSERT_EQ(platform_.questions.size(), 1u);
    EXPECT_EQ(Lines(1), QStringList{Line("Begona", "0987654321", "K7P2Q", "antes")})
        << "version 2, not the damaged version 1";
  }
}

// Whatever the damage question opened, the disk does not hold it: the
// close question asks.
TEST_F(DamagedBookTest, TheCloseQuestionAsksAfterADamagedBookIsOpened) {
  ASSERT_NO_FATAL_FAILURE(SaveTwoBooks());
  QByteArray flipped = sound_;
  flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 0x04);
  // Each says what the file holds instead of the book shown.
  const QString says[] = {
      QStringLiteral("¿Salvar? El archivo del -Libro- guarda otro libro: ha abierto una copia "
                     "anterior."),
      QStringLiteral("¿Salvar? El archivo del -Libro- está dañado: ha abierto lo que se pudo "
                     "leer.")};
  for (const int choice : {0, 1}) {  // the earlier version, the book as it is
    Restart();
    OpenKeyBook();
    WriteFile(BookFile(), flipped, 0600);
    platform_.Reset();
    platform_.choices.push_back(choice);
    Click(key_book_->PistolaButton);
    ASSERT_TRUE(main_window_->IsBookOpen()) << choice;
    platform_.Reset();
    platform_.save_answers.push_back(SaveAnswer::kCancel);
    EXPECT_FALSE(main_window_->close()) << choice;
    ASSERT_EQ(platform_.questions.size(), 1u) << choice;
    EXPECT_EQ(platform_.questions[0].text, says[choice]) << choice;
  }
}

TEST_F(KeyBookTest, ALockOfAProgramThatIsGoneIsTakenOver) {
  WriteBook(kStoredBook);
  // A copy of the program in another process holds the lock, and then
  // crashes.
  QProcess holder;
  holder.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--hold-lock"), BookFile() + QStringLiteral(".lock")});
  ASSERT_TRUE(holder.waitForReadyRead(10000));
  ASSERT_EQ(holder.readAllStandardOutput().trimmed(), QByteArray("locked"));

  OpenKeyBook();
  Click(key_book_->PistolaButton);
  EXPECT_EQ(Errors(), QStringList{kBookInUse});
  EXPECT_FALSE(main_window_->IsBookOpen());

  holder.kill();
  ASSERT_TRUE(holder.waitForFinished(10000));
  platform_.Reset();
  Click(key_book_->PistolaButton);
  EXPECT_TRUE(Errors().isEmpty()) << Errors().join(u'\n').toStdString();
  EXPECT_EQ(key_book_->L4->text(), kOpenedWithoutCheck);
  EXPECT_TRUE(main_window_->IsBookOpen());
}

TEST_F(KeyBookTest, ALockThatNobodyHoldsIsTakenOverWhateverItHolds) {
  WriteBook(kStoredBook);
  OpenKeyBook();
  const QString lock = BookFile() + QStringLiteral(".lock");
  // Left by a kill or a power cut at the wrong moment, or by a program
  // that is gone.
  const std::pair<const char*, QByteArray> cases[] = {
      {"empty", ""},
      {"truncated", "1"},
      {"garbage", "\x01\xff no es un bloqueo\n"},
      {"a program that is gone", "2147483646\nsigilero\nhost\n"},
  };
  for (const auto& [name, content] : cases) {
    Restart();
    OpenKeyBook();
    WriteFile(lock, content);
    platform_.Reset();
    Click(key_book_->PistolaButton);
    EXPECT_TRUE(Errors().isEmpty()) << name << ": " << Errors().join(u'\n').toStdString();
    EXPECT_EQ(key_book_->L4->text(), kOpenedWithoutCheck) << name;
    EXPECT_TRUE(main_window_->IsBookOpen()) << name;
    // Taken over: it now names this process.
    EXPECT_TRUE(
        ReadFile(lock).startsWith(QByteArray::number(QCoreApplication::applicationPid()) + '\n'))
        << name;
  }
}

TEST_F(KeyBookTest, OnlyTheUsersOwnRegularFileIsOpenedAsTheBook) {
  const QString elsewhere = temp_.filePath(QStringLiteral("planted.txt"));
  struct Case {
    const char* name;
    bool needs_root;
    std::function<void()> plant;
    QString error;
  };
  const auto plant_link = [&](const QString& at) {
    const QByteArray link = QFile::encodeName(at);
    ASSERT_EQ(symlink(QFile::encodeName(elsewhere).constData(), link.constData()), 0);
    ASSERT_EQ(lchown(link.constData(), 65534, 65534), 0);
  };
  const std::vector<Case> cases = {
      // Another user's book, under the default access key, that would hand
      // the user keys its planter knows.
      {.name = "the book is another user's link",
       .needs_root = true,
       .plant =
           [&] {
             QFile::rename(BookFile(), elsewhere);
             plant_link(BookFile());
           },
       .error = QStringLiteral("No se lee «%1»: es un enlace simbólico de otro usuario.")
                    .arg(BookFile())},
      {.name = "the lock is another user's link",
       .needs_root = true,
       .plant = [&] { plant_link(BookFile() + QStringLiteral(".lock")); },
       .error = QStringLiteral("No se lee «%1»: es un enlace simbólico de otro usuario.")
                    .arg(BookFile() + QStringLiteral(".lock"))},
      {.name = "a pipe at the book's name",
       .needs_root = false,
       .plant =
           [&] {
             QFile::remove(BookFile());
             ASSERT_EQ(mkfifo(QFile::encodeName(BookFile()).constData(), 0600), 0);
           },
       .error = QStringLiteral(
                    "No se puede abrir el archivo \"%1\": Es una tubería (FIFO), no un archivo.")
                    .arg(BookFile())},
  };
  for (const Case& c : cases) {
    if (c.needs_root && geteuid() != 0) continue;  // only root can give a link away
    const QString work = WorkDir();
    QDir(work).removeRecursively();
    QDir().mkpath(work);
    QFile::remove(elsewhere);
    Restart();
    WriteBook(kStoredBook);
    c.plant();
    OpenKeyBook();
    PrepareMainWindow();
    platform_.Reset();
    Click(key_book_->PistolaButton);
    EXPECT_EQ(Errors(), QStringList{c.error}) << c.name;
    EXPECT_NE(key_book_->L4->text(), kCorrect) << c.name;
    EXPECT_FALSE(main_window_->IsBookOpen()) << c.name;
    EXPECT_TRUE(Lines(1).isEmpty()) << c.name;
    if (c.error.contains(QStringLiteral(".lock"))) {
      // Refused before the main window was borrowed.
      EXPECT_EQ(Memo(), QStringLiteral("  Mensaje del usuario\r\n\r\n")) << c.name;
    } else {
      ExpectMainWindowRestored(c.name);
    }
  }
}

TEST_F(KeyBookTest, NewListOverAStoredBookAsksFirst) {
  WriteBook(kStoredBook);
  OpenKeyBook();
  Click(key_book_->SpeedNuevaLis);  // Cancel
  ASSERT_EQ(platform_.questions.size(), 1u);
  EXPECT_EQ(platform_.questions[0].text, kReplaceStoredBook);
  EXPECT_EQ(platform_.questions[0].caption, kCaption);
  EXPECT_FALSE(main_window_->IsBookOpen());
  EXPECT_EQ(key_book_->TabbedNotebook1->currentIndex(), 0);
  EXPECT_EQ(Buttons(), QStringLiteral("000000"));

  platform_.answers.push_back(true);
  Click(key_book_->SpeedNuevaLis);
  EXPECT_TRUE(main_window_->IsBookOpen());
  EXPECT_EQ(key_book_->TabbedNotebook1->currentIndex(), 1);
  Click(key_book_->SpeedNuevaLis);  // started already: nothing to ask
  EXPECT_EQ(platform_.questions.size(), 2u);

  // No stored book: nothing to ask either.
  QFile::remove(BookFile());
  Restart();
  OpenKeyBook();
  platform_.Reset();
  Click(key_book_->SpeedNuevaLis);
  EXPECT_TRUE(platform_.questions.empty());
  EXPECT_TRUE(main_window_->IsBookOpen());
}

TEST_F(KeyBookTest, ASaveUnderAnotherAccessKeyAsksFirst) {
  ASSERT_NO_FATAL_FAILURE(OpenStoredBookAndAddAnEntry());
  const QByteArray stored = FileBytes();

  TypeAccessKey(QStringLiteral("ab3de"));
  platform_.Reset();
  Click(key_book_->SalvDat);  // Cancel
  ASSERT_EQ(platform_.questions.size(), 1u);
  EXPECT_EQ(platform_.questions[0].text, NewKeyQuestion(QStringLiteral("AB3DE")));
  EXPECT_EQ(platform_.questions[0].caption, kCaption);
  EXPECT_EQ(FileBytes(), stored);
  EXPECT_EQ(main_window_->BookChangedFlag(), BookChanged::kUnsaved);

  // Closing: the book is to be saved, but not under that key; the program
  // stays open with nothing written.
  platform_.save_answers.push_back(SaveAnswer::kSave);
  platform_.answers.push_back(false);
  EXPECT_FALSE(main_window_->close());
  EXPECT_TRUE(main_window_->isVisible());
  EXPECT_EQ(platform_.questions.size(), 3u);
  EXPECT_EQ(FileBytes(), stored);

  platform_.answers.push_back(true);
  Click(key_book_->SalvDat);
  const std::string book = ReadBook(QStringLiteral("AB3DE"));
  EXPECT_EQ(book.rfind("AB3DE\r\n~~~\r\nguardado\r\nAna\r\n", 0), 0u) << book;
  // From now on that is the book's key.
  Add(1, {QStringLiteral("Beto"), {}, {}, {}});
  platform_.Reset();
  Click(key_book_->SalvDat);
  EXPECT_TRUE(platform_.questions.empty());
  EXPECT_NE(ReadBook(QStringLiteral("AB3DE")).find("Beto"), std::string::npos);
}

TEST_F(KeyBookTest, EntriesEditedBeforeTheBookIsOpenAreNotDroppedSilently) {
  // Closing the program.
  OpenKeyBook();
  Add(1, {QStringLiteral("Ana"), {}, {}, {}});
  EXPECT_FALSE(main_window_->close());  // Cancel
  ASSERT_EQ(platform_.questions.size(), 1u);
  EXPECT_EQ(platform_.questions[0].text, kUnopenedEditsAtClose);
  EXPECT_EQ(platform_.questions[0].caption, kCaption);
  EXPECT_TRUE(main_window_->isVisible());
  platform_.answers.push_back(true);
  EXPECT_TRUE(main_window_->close());

  // Opening the book, which replaces them.
  WriteBook(kStoredBook);
  Restart();
  OpenKeyBook();
  Add(1, {QStringLiteral("Ana"), {}, {}, {}});
  PrepareMainWindow();
  platform_.Reset();
  Click(key_book_->PistolaButton);  // Cancel
  ASSERT_EQ(platform_.questions.size(), 1u);
  EXPECT_EQ(platform_.questions[0].text, kUnopenedEditsAtLoad);
  EXPECT_FALSE(main_window_->IsBookOpen());
  EXPECT_EQ(Lines(1), QStringList{QStringLiteral("Ana")});
  ExpectMainWindowRestored("after the load that was cancelled");
  platform_.answers.push_back(true);
  Click(key_book_->PistolaButton);
  EXPECT_TRUE(main_window_->IsBookOpen());
  EXPECT_EQ(Lines(1), QStringList{QStringLiteral("guardado")});
  main_window_->SetBookChanged(BookChanged::kNo);
  platform_.Reset();
  EXPECT_TRUE(main_window_->close());
  EXPECT_TRUE(platform_.questions.empty());

  // Starting a new list with them keeps them, and closing asks to save.
  QFile::remove(BookFile());
  Restart();
  OpenKeyBook();
  Add(1, {QStringLiteral("Ana"), {}, {}, {}});
  Click(key_book_->SpeedNuevaLis);
  platform_.Reset();
  platform_.save_answers.push_back(SaveAnswer::kDiscard);
  EXPECT_TRUE(main_window_->close());
  ASSERT_EQ(platform_.questions.size(), 1u);
  EXPECT_EQ(platform_.questions[0].text, QStringLiteral("¿Salvar, ha añadido algo al -Libro-?"));
}

TEST_F(KeyBookTest, FindChoosesEntriesByNameOnEveryPage) {
  OpenNewBook();
  Add(1, {QStringLiteral("Ana"), {}, {}, QStringLiteral("nico")});  // only the remark
  Add(3, {QStringLiteral("Beto"), {}, {}, {}});
  Add(3, {QStringLiteral("Ñico"), QStringLiteral("6038172945"), QStringLiteral("k9"), {}});
  Add(5, {QStringLiteral("Nicolás"), {}, {}, {}});
  PickPage(0);
  auto press = [this](int key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(key_book_.get(), Qt::Key(key), modifiers);
  };
  // The name of the entry chosen on the page shown.
  auto chosen = [this] {
    const QListView* list = key_book_->PageList(key_book_->TabbedNotebook1->currentIndex());
    const QModelIndexList items =
        list != nullptr ? list->selectionModel()->selectedIndexes() : QModelIndexList();
    return items.isEmpty()
               ? QString()
               : ToQString(SplitEntryLine(ToCp1252(items.constFirst().data().toString())).name);
  };

  platform_.texts.push_back(QStringLiteral("níC"));
  press(Qt::Key_F, Qt::ControlModifier);
  ASSERT_EQ(platform_.prompts.size(), 1u);
  EXPECT_EQ(platform_.prompts[0].caption, kCaption);
  EXPECT_EQ(platform_.prompts[0].label, QStringLiteral("Nombre a buscar:"));
  EXPECT_EQ(key_book_->TabbedNotebook1->currentIndex(), 3);
  EXPECT_EQ(chosen(), QStringLiteral("Nico"));
  EXPECT_EQ(Fields().clone, QStringLiteral("6038172945"));  // chosen as by a click
  EXPECT_EQ(Buttons(), QStringLiteral("010111"));

  press(Qt::Key_F3);
  EXPECT_EQ(key_book_->TabbedNotebook1->currentIndex(), 5);
  EXPECT_EQ(chosen(), QStringLiteral("Nicolas"));
  press(Qt::Key_F3);  // round to the first again
  EXPECT_EQ(key_book_->TabbedNotebook1->currentIndex(), 3);
  EXPECT_EQ(chosen(), QStringLiteral("Nico"));
  EXPECT_EQ(platform_.prompts.size(), 1u);

  platform_.texts.push_back(QStringLiteral("zz"));
  press(Qt::Key_F, Qt::ControlModifier);
  EXPECT_EQ(key_book_->L4->text(), QStringLiteral("No se ha encontrado «zz»."));
  EXPECT_EQ(key_book_->TabbedNotebook1->currentIndex(), 3);
  EXPECT_EQ(chosen(), QStringLiteral("Nico"));

  press(Qt::Key_F, Qt::ControlModifier);  // Cancel
  EXPECT_EQ(platform_.prompts.size(), 3u);
  EXPECT_EQ(chosen(), QStringLiteral("Nico"));
  EXPECT_TRUE(Errors().isEmpty()) << Errors().join(u'\n').toStdString();
}

// Every message of the key book shows where the user looks: in the message
// line under the entry editor while a page of entries is shown, in the
// access page's label while that page is shown.
TEST_F(KeyBookTest, MessagesShowOnThePageInView) {
  OpenNewBook();
  Add(3, {QStringLiteral("Beto"), {}, {}, {}});
  PickPage(3);
  platform_.texts.push_back(QStringLiteral("Zapata"));
  QTest::keyClick(key_book_.get(), Qt::Key_F, Qt::ControlModifier);
  const QString not_found = QStringLiteral("No se ha encontrado «Zapata».");
  EXPECT_TRUE(key_book_->AvisosLibro->isVisible());
  EXPECT_EQ(key_book_->AvisosLibro->text(), not_found);
  EXPECT_EQ(key_book_->L4->text(), not_found);
  EXPECT_EQ(key_book_->AvisosLibro->accessibleDescription(), QStringLiteral("Mensajes del libro"));

  // The access page has its own label for them, and the line under the
  // editor gives way to it.
  PickPage(0);
  EXPECT_FALSE(key_book_->AvisosLibro->isVisible());
  EXPECT_TRUE(key_book_->L4->isVisible());
  TypeAccessKey(QStringLiteral("ab"));
  Click(key_book_->PistolaButton);
  EXPECT_EQ(key_book_->L4->text(), kTooShort);
  PickPage(5);
  EXPECT_TRUE(key_book_->AvisosLibro->isVisible());
  EXPECT_EQ(key_book_->AvisosLibro->text(), kTooShort);
}

// Insert arms "Añadir Datos" wherever adding makes sense, and says in one
// line why not where it does not.
// The key book's messages say what is true now: "no book yet" goes once a
// new list is there, and the editor's own messages at its next step.
TEST_F(KeyBookTest, MessagesGoWhenTheyAreNoLongerTrue) {
  const QString no_book =
      QStringLiteral("Aún no hay libro de claves: pulse «Nueva Lista» para empezar uno.");
  const QString choose_page =
      QStringLiteral("Para añadir datos, elija antes una página del libro.");
  OpenKeyBook();
  Click(key_book_->PistolaButton);
  ASSERT_EQ(key_book_->L4->text(), no_book);
  Click(key_book_->SpeedNuevaLis);
  EXPECT_TRUE(key_book_->AvisosLibro->text().isEmpty());
  Add(1, {QStringLiteral("Ana"), {}, {}, {}});
  Click(key_book_->SalvDat);
  EXPECT_TRUE(key_book_->AvisosLibro->text().isEmpty());

  PickPage(0);
  QTest::keyClick(key_book_->Clave1, Qt::Key_Insert);
  ASSERT_EQ(key_book_->L4->text(), choose_page);
  PickPage(1);
  EXPECT_TRUE(key_book_->AvisosLibro->text().isEmpty());
  Add(1, {QStringLiteral("Beto"), {}, {}, {}});
  Add(1, {QStringLiteral("Celia"), {}, {}, {}});
  EXPECT_TRUE(key_book_->AvisosLibro->text().isEmpty());

  // A message of the access button stays until the next one: the editor
  // clears only what it said itself.
  PickPage(0);
  TypeAccessKey(QStringLiteral("AB"));
  Click(key_book_->PistolaButton);
  PickPage(1);
  Choose(0);
  EXPECT_EQ(key_book_->AvisosLibro->text(), kTooShort);
}

TEST_F(KeyBookTest, InsertAlwaysAnswers) {
  const QString on_access_page =
      QStringLiteral("Para añadir datos, elija antes una página del libro.");
  const QString pending =
      QStringLiteral("Hay una operación pendiente: confírmela con Intro o cancélela con Esc.");
  struct Case {
    const char* name;
    std::function<void()> state;
    bool arms;
    QString message;  // when it does not
  };
  const std::vector<Case> cases = {
      {"an entry clicked",
       [this] {
         PickPage(1);
         Choose(0);
       },
       true,
       {}},
      {"an entry found with Ctrl+F",
       [this] {
         platform_.texts.push_back(QStringLiteral("ana"));
         QTest::keyClick(key_book_.get(), Qt::Key_F, Qt::ControlModifier);
       },
       true,
       {}},
      {"a page picked", [this] { PickPage(4); }, true, {}},
      {"after a confirmed edit",
       [this] {
         Add(2, {QStringLiteral("Zoe"), {}, {}, {}});
       },
       true,
       {}},
      {"the access page", [this] { PickPage(0); }, false, on_access_page},
      {"a change armed",
       [this] {
         PickPage(1);
         Choose(0);
         Click(key_book_->Cambiar);
       },
       false, pending},
  };
  for (const Case& c : cases) {
    Restart();
    OpenNewBook();
    Add(1, {QStringLiteral("Ana"), QStringLiteral("6038172945"), QStringLiteral("k9zZ1"), {}});
    c.state();
    const KeyBookWindow::Operation before = key_book_->pending_operation();
    key_book_->AvisosLibro->clear();
    key_book_->L4->clear();
    QTest::keyClick(key_book_.get(), Qt::Key_Insert);
    if (c.arms) {
      EXPECT_EQ(key_book_->pending_operation(), KeyBookWindow::Operation::kAdd) << c.name;
      EXPECT_TRUE(key_book_->Entrar->isEnabled()) << c.name;
      EXPECT_EQ(key_book_->Entrar->text(), QStringLiteral("Añadir Datos")) << c.name;
    } else {
      EXPECT_EQ(key_book_->pending_operation(), before) << c.name;
      EXPECT_EQ(key_book_->L4->text(), c.message) << c.name;
      EXPECT_EQ(key_book_->AvisosLibro->text(), c.message) << c.name;
    }
    EXPECT_TRUE(Errors().isEmpty()) << c.name;
  }
}

// A paste or typed text that a field cuts to its length says so.
TEST_F(KeyBookTest, AFieldThatCutsATextSaysSo) {
  OpenNewBook();
  PickPage(1);
  struct Case {
    const char* name;
    QLineEdit* field;
    QString pasted;
    QString kept;
    int length;  // 0: nothing was cut
  };
  const std::vector<Case> cases = {
      {"name", key_book_->NombreA, QStringLiteral("Álvaro Núñez"), QStringLiteral("Álvaro Núñ"),
       10},
      {"remark", key_book_->Observ, QStringLiteral("Vive en la calle de Alcalá, número 7"),
       QStringLiteral("Vive en la calle de Al"), 22},
      {"clone", key_book_->Clon, QStringLiteral("60381729451"), QStringLiteral("6038172945"), 10},
      {"key", key_book_->Clave, QStringLiteral("Ab3dEf"), QStringLiteral("Ab3dE"), 5},
      {"a name that fits", key_book_->NombreA, QStringLiteral("Ñico"), QStringLiteral("Ñico"), 0},
  };
  for (const Case& c : cases) {
    c.field->clear();
    key_book_->AvisosLibro->setText(QStringLiteral("previo"));
    c.field->setFocus();
    QApplication::clipboard()->setText(c.pasted);
    QTest::keyClick(c.field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(c.field->text(), c.kept) << c.name;
    EXPECT_EQ(key_book_->AvisosLibro->text(),
              c.length == 0
                  ? QStringLiteral("previo")
                  : QStringLiteral(" Cortado: el campo admite %1 caracteres ").arg(c.length))
        << c.name;
  }
  // Typing into a full field.
  key_book_->AvisosLibro->clear();
  key_book_->Clave->setText(QString());
  Type(key_book_->Clave, QStringLiteral("Ab3dEx"));
  EXPECT_EQ(key_book_->Clave->text(), QStringLiteral("Ab3dE"));
  EXPECT_EQ(key_book_->AvisosLibro->text(),
            QStringLiteral(" Cortado: el campo admite 5 caracteres "));
}

TEST_F(KeyBookTest, RightClickCopiesTheCloneOrTheKeyForAWhile) {
  OpenNewBook();
  Add(1, {QStringLiteral("Ana"), QStringLiteral("6038172945"), QStringLiteral("k9zZ1"), {}});
  key_book_->SetClipboardClearDelay(std::chrono::milliseconds(50));
  QWidget* viewport = key_book_->ListBox1->viewport();
  // Right-clicks at `at`; the menu shown, or nullptr.
  auto menu_at = [viewport](const QPoint& at) -> QMenu* {
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QCoreApplication::sendEvent(viewport, &event);
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
  };
  auto copy = [&](const QString& what) {
    QMenu* menu = menu_at(RowRect(key_book_->ListBox1, 0).center());
    ASSERT_NE(menu, nullptr);
    QStringList texts;
    for (const QAction* action : menu->actions()) texts << action->text();
    ASSERT_EQ(texts, (QStringList{QStringLiteral("Copiar clon"), QStringLiteral("Copiar clave")}));
    QAction* action = menu->actions().at(texts.indexOf(what));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
  };

  copy(QStringLiteral("Copiar clon"));
  EXPECT_EQ(platform_.clipboard, QStringLiteral("6038172945"));
  EXPECT_EQ(Fields().clone, QString());  // the editor is left alone
  EXPECT_TRUE(QTest::qWaitFor([this] { return platform_.clipboard.isEmpty(); }));

  // Something else copied since stays.
  copy(QStringLiteral("Copiar clave"));
  EXPECT_EQ(platform_.clipboard, QStringLiteral("k9zZ1"));
  platform_.clipboard = QStringLiteral("otra cosa");
  QTest::qWait(200);
  EXPECT_EQ(platform_.clipboard, QStringLiteral("otra cosa"));

  EXPECT_EQ(menu_at(viewport->rect().bottomLeft() + QPoint(20, -5)), nullptr);  // no line there

  // Nor does it outlive the program.
  key_book_->SetClipboardClearDelay(std::chrono::minutes(1));
  copy(QStringLiteral("Copiar clon"));
  ASSERT_EQ(platform_.clipboard, QStringLiteral("6038172945"));
  key_book_.reset();
  main_window_.reset();
  EXPECT_EQ(platform_.clipboard, QString());
}

TEST_F(KeyBookTest, DoubleClickArmsTheSend) {
  OpenNewBook();
  Add(1, {QStringLiteral("Ana"), QStringLiteral("6038172945"), QStringLiteral("k9zZ1"),
          QStringLiteral("prima")});
  main_window_->SetBookChanged(BookChanged::kNo);
  const QPoint at = RowRect(key_book_->ListBox1, 0).center();
  // A double-click as the window gets it: press, release, double-click,
  // release.
  QTest::mouseClick(key_book_->ListBox1->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(key_book_->ListBox1->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseRelease(key_book_->ListBox1->viewport(), Qt::LeftButton, {}, at);
  EXPECT_EQ(key_book_->pending_operation(), KeyBookWindow::Operation::kSend);
  EXPECT_EQ(key_book_->Entrar->text(), QStringLiteral("Clon y Clave al Sigilero"));
  EXPECT_EQ(Buttons(), QStringLiteral("100001"));
  EXPECT_EQ(main_window_->BookChangedFlag(), BookChanged::kSendArmed);
  EXPECT_EQ(Fields().name, QString());
  Click(key_book_->Entrar);
  EXPECT_EQ(main_window_->Clon_X->text(), QStringLiteral("6038172945"));
  EXPECT_EQ(main_window_->Clave->text(), QStringLiteral("k9zZ1"));
}

}  // namespace
}  // namespace sigilero::testing
