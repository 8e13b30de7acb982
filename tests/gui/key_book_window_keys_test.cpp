// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The key-book window with the keyboard alone: each key does what its
// button's click does, and a whole book is started, filled, saved and sent
// with key presses only.
#include <QApplication>
#include <QFile>
#include <QListView>
#include <QToolButton>
#include <functional>

#include "cipher/passes.h"
#include "file_helpers.h"
#include "gui_fixture.h"
#include "keybook/entry_line.h"

namespace sigilero::testing {
namespace {

// Drives the key-book window with simulated keys and checks the outcome against the same action
// made by mouse. Run brings freshly built windows to a given state, performs one action and
// returns an Effects snapshot; the table test calls it twice per row, once for the click and once
// for the key, and compares the two. The other two tests are single long sessions in which every
// key goes to whatever has the focus, so each step depends on where the one before left it. They
// follow a book from its start to the main window's fields, and an unconfirmed entry through three
// attempts to close.
class KeyBookKeysTest : public WindowsTest {
 protected:
  // The base class builds the windows but shows neither. Without an active window there is no
  // focus widget, and Press and Type would fail at once.
  void SetUp() override {
    WindowsTest::SetUp();
    ShowMainWindow();
  }

  // A key pressed and released as the keyboard sends it: to the widget
  // that has the focus, shortcuts first.
  static void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    // A failed ASSERT leaves only this function, not the test that called it, which goes on with
    // its next step. It also needs a function that returns void.
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, Qt::Key(key), modifiers);
  }
  static void Type(const QString& text) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClicks(focus, text);
  }
  static QString FocusName() {
    const QWidget* focus = QApplication::focusWidget();
    // A missing focus becomes a text, so it can be compared and printed like any widget's name.
    return focus != nullptr ? focus->objectName() : QStringLiteral("<none>");
  }

  // A new book with Ana on page 1, chosen, and the focus on the list.
  void BookWithAnaChosen() {
    OpenKeyBook();
    // The handlers are called directly, so this state does not lean on the keys under test.
    // AddDatClick arms the addition and EntrarClick confirms it.
    key_book_->SpeedNuevaLisClick();
    Fill({QStringLiteral("Ana"), QStringLiteral("6038172945"), QStringLiteral("Ab3dE"),
          QStringLiteral("amiga")});
    key_book_->AddDatClick();
    key_book_->EntrarClick();
    key_book_->ListBox1->setFocus();
    // Making the row current also selects it, as a user's choice would. The focus set just before
    // matters too: the Delete and Return rows send their key to the list.
    key_book_->ListBox1->setCurrentIndex(key_book_->ListBox1->model()->index(0, 0));
  }

  // What the user can see and hear of the windows after an action.
  struct Effects {
    // Compared as a sequence: the same sounds in another order count as a difference.
    std::vector<Cue> cues;
    QString buttons;  // enabled: Entrar aSigilo AddDat BorrarDat Cambiar Reset
    QString caption;
    KeyBookWindow::Operation pending;
    QString message;
    QStringList fields;
    QStringList page1;
    int book_changed;
    bool book_open;
    size_t errors;
    // Whether the book's file exists on disk, which is how a save shows here.
    bool file;
    QString main_key;
    QString focus;
    // Compares every member, so a new one joins the check by itself. It must still be added to
    // Capture, which fills the members by position, and to PrintTo if a failure is to show it.
    bool operator==(const Effects&) const = default;
    // Found by GoogleTest through the argument's type. Cues are printed only as a count, so two
    // snapshots that differ just in which cue played print alike.
    friend void PrintTo(const Effects& e, std::ostream* os) {
      *os << e.cues.size() << " cues, buttons " << e.buttons.toStdString() << ", caption \""
          << e.caption.toStdString() << "\", pending " << static_cast<int>(e.pending)
          << ", message \"" << e.message.toStdString() << "\", fields "
          << e.fields.join(u'|').toStdString() << ", page 1 " << e.page1.join(u'|').toStdString()
          << ", changed " << e.book_changed << ", open " << e.book_open << ", errors " << e.errors
          << ", file " << e.file << ", main key " << e.main_key.toStdString() << ", focus "
          << e.focus.toStdString();
    }
  };
  Effects Capture() const {
    Effects e{platform_.cues,
              Buttons(),
              key_book_->Entrar->text(),
              key_book_->pending_operation(),
              key_book_->L4->text(),
              {},
              Lines(1),
              static_cast<int>(main_window_->BookChangedFlag()),
              main_window_->IsBookOpen(),
              platform_.errors.size(),
              QFile::exists(BookFile()),
              main_window_->Clave->text(),
              FocusName()};
    // In the order name, clone, key, remark, filling the member left empty above.
    for (const QLineEdit* f :
         {key_book_->NombreA, key_book_->Clon, key_book_->Clave, key_book_->Observ}) {
      e.fields << f->text();
    }
    return e;
  }
  // The effects of `act` on windows just started, with no book file, and
  // brought to `state`.
  Effects Run(const std::function<void()>& state, const std::function<void()>& act) {
    // Removed before the windows are rebuilt, or a book saved by an earlier run, such as the
    // Ctrl+S row's, would still be there for the next.
    QFile::remove(BookFile());
    Restart();
    state();
    // Drops the cues and errors caused by reaching the state, so the snapshot holds only those of
    // the action itself.
    platform_.Reset();
    act();
    return Capture();
  }
};

TEST_F(KeyBookKeysTest, EachKeyDoesWhatItsButtonDoes) {
  auto access_field = [this] {
    OpenKeyBook();
    key_book_->Clave1->setFocus();
  };
  // Sets no focus itself: the rows using it rely on AddDatClick leaving it in an entry field.
  auto add_armed = [this] {
    OpenKeyBook();
    key_book_->SpeedNuevaLisClick();
    key_book_->AddDatClick();
    key_book_->NombreA->setText(QStringLiteral("Beto"));
  };
  auto delete_armed = [this] {
    BookWithAnaChosen();
    key_book_->BorrarDatClick();
  };
  struct Case {
    const char* what;
    std::function<void()> state;
    int key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    // A pointer to member rather than to a button, because each Run destroys and rebuilds the
    // window; it is applied to the current key_book_ at the moment of the click.
    QToolButton* KeyBookWindow::*button;  // nullptr: the key does nothing
    // With nullptr no particular widget is demanded, but key and click must still leave the focus
    // in the same place, since it is part of Effects.
    const char* focus_after;              // where the key leaves the focus
  };
  const std::vector<Case> cases = {
      {.what = "Return in the access field",
       .state = access_field,
       .key = Qt::Key_Return,
       .button = &KeyBookWindow::PistolaButton,
       .focus_after = "Clave1"},
      {.what = "Ctrl+N",
       .state = access_field,
       .key = Qt::Key_N,
       .modifiers = Qt::ControlModifier,
       .button = &KeyBookWindow::SpeedNuevaLis,
       .focus_after = nullptr},
      {.what = "Insert",
       .state =
           [this] {
             OpenKeyBook();
             key_book_->SpeedNuevaLisClick();
           },
       .key = Qt::Key_Insert,
       .button = &KeyBookWindow::AddDat,
       .focus_after = "NombreA"},
      {.what = "F2",
       .state = [this] { BookWithAnaChosen(); },
       .key = Qt::Key_F2,
       .button = &KeyBookWindow::Cambiar,
       .focus_after = "NombreA"},
      {.what = "Delete in the list",
       .state = [this] { BookWithAnaChosen(); },
       .key = Qt::Key_Delete,
       .button = &KeyBookWindow::BorrarDat,
       .focus_after = "ListBox1"},
      {.what = "Return in an entry field, add armed",
       .state = add_armed,
       .key = Qt::Key_Return,
       .button = &KeyBookWindow::Entrar,
       .focus_after = "NombreA"},
      {.what = "Return in the list, delete armed",
       .state = delete_armed,
       .key = Qt::Key_Return,
       .button = &KeyBookWindow::Entrar,
       .focus_after = "ListBox1"},
      {.what = "Escape, add armed",
       .state = add_armed,
       .key = Qt::Key_Escape,
       .button = &KeyBookWindow::Reset,
       .focus_after = "NombreA"},
      {.what = "Ctrl+Return",
       .state = [this] { BookWithAnaChosen(); },
       .key = Qt::Key_Return,
       .modifiers = Qt::ControlModifier,
       .button = &KeyBookWindow::aSigilo,
       .focus_after = "ListBox1"},
      {.what = "Ctrl+S",
       .state = [this] { BookWithAnaChosen(); },
       .key = Qt::Key_S,
       .modifiers = Qt::ControlModifier,
       .button = &KeyBookWindow::SalvDat,
       .focus_after = "ListBox1"},
      {.what = "Return in an entry field, nothing armed",
       .state =
           [this] {
             BookWithAnaChosen();
             // Moves the focus off the list, so that Return reaches an entry field while no
             // operation waits for it.
             key_book_->NombreA->setFocus();
           },
       .key = Qt::Key_Return,
       .button = nullptr,
       .focus_after = "NombreA"},
      {.what = "Escape, nothing armed",
       .state = [this] { BookWithAnaChosen(); },
       .key = Qt::Key_Escape,
       .button = nullptr,
       .focus_after = "ListBox1"},
      // The keypad's Enter wherever Return confirms.
      {.what = "keypad Enter in the access field",
       .state = access_field,
       .key = Qt::Key_Enter,
       .modifiers = Qt::KeypadModifier,
       .button = &KeyBookWindow::PistolaButton,
       .focus_after = "Clave1"},
      {.what = "keypad Enter in an entry field, add armed",
       .state = add_armed,
       .key = Qt::Key_Enter,
       .modifiers = Qt::KeypadModifier,
       .button = &KeyBookWindow::Entrar,
       .focus_after = "NombreA"},
      {.what = "keypad Enter in the list, delete armed",
       .state = delete_armed,
       .key = Qt::Key_Enter,
       .modifiers = Qt::KeypadModifier,
       .button = &KeyBookWindow::Entrar,
       .focus_after = "ListBox1"},
      {.what = "Ctrl+keypad Enter",
       .state = [this] { BookWithAnaChosen(); },
       .key = Qt::Key_Enter,
       .modifiers = Qt::ControlModifier | Qt::KeypadModifier,
       .button = &KeyBookWindow::aSigilo,
       .focus_after = "ListBox1"},
      {.what = "keypad Enter in an entry field, nothing armed",
       .state =
           [this] {
             BookWithAnaChosen();
             key_book_->NombreA->setFocus();
           },
       .key = Qt::Key_Enter,
       .modifiers = Qt::KeypadModifier,
       .button = nullptr,
       .focus_after = "NombreA"},
  };
  for (const Case& c : cases) {
    // For a row without a button nothing is done here, so the key must leave the state exactly as
    // it found it.
    const Effects clicked = Run(c.state, [&] {
      if (c.button != nullptr) QTest::mouseClick(key_book_.get()->*c.button, Qt::LeftButton);
    });
    const Effects pressed = Run(c.state, [&] { Press(c.key, c.modifiers); });
    EXPECT_EQ(pressed, clicked) << c.what;
    // Equality alone would also hold if click and key both did nothing. A row with a button must
    // therefore sound at least one cue, and a row without one must stay silent.
    EXPECT_EQ(pressed.cues.empty(), c.button == nullptr) << c.what;
    if (c.focus_after != nullptr) {
      EXPECT_EQ(pressed.focus, c.focus_after) << c.what;
    }
  }
}

TEST_F(KeyBookKeysTest, ABookIsStartedFilledSavedAndSentWithKeysAlone) {
  Press(Qt::Key_L, Qt::ControlModifier);
  // Activation arrives through the event loop; keys pressed before it would go to the wrong
  // window.
  ASSERT_TRUE(BecomesActive(key_book_.get()));
  Press(Qt::Key_Tab);
  ASSERT_EQ(FocusName(), QStringLiteral("Clave1"));
  Type(QStringLiteral("k9x2a"));
  Press(Qt::Key_Return);  // no book yet: it says so, and the book stays closed
  EXPECT_FALSE(main_window_->IsBookOpen());
  Press(Qt::Key_N, Qt::ControlModifier);
  // Insert also puts the focus in the name field, so the typing can follow without a Tab.
  Press(Qt::Key_Insert);
  Type(QStringLiteral("Ana"));
  for (const char* field : {"6038172945", "Ab3dE", "amiga"}) {
    Press(Qt::Key_Tab);
    Type(QString::fromUtf8(field));
  }
  Press(Qt::Key_Return);
  Press(Qt::Key_S, Qt::ControlModifier);

  const QByteArray bytes = ReadFile(BookFile());
  // Reads the file back without the window's help. The access key was typed as "k9x2a" but
  // deciphers as "K9X2A": the book is enciphered under the capitals.
  const PassOutcome book =
      Decipher({std::string_view(bytes.constData(), size_t(bytes.size())), "K9X2A",
                ToCp1252(settings_.book_clone), TextState::kEnciphered});
  ASSERT_EQ(book.kind, PassOutcome::Kind::kDone) << book.message;
  const std::string entry = BuildEntryLine("Ana", "6038172945", "Ab3dE", "amiga");
  // Trailing spaces are cut from the expected line before the search: for "Ana  " the last other
  // character is at 2, so substr keeps 3 characters, "Ana". The match then does not depend on
  // padding at the end.
  EXPECT_NE(book.text.find(entry.substr(0, entry.find_last_not_of(' ') + 1)), std::string::npos)
      << book.text;

  // Back from the remark through the entry fields to the list: choose the
  // entry, arm its send and confirm it.
  for (int field = 0; field < 4; ++field) Press(Qt::Key_Backtab, Qt::ShiftModifier);
  // Stops here if the tab order differs, since the Space and Returns that follow mean something
  // else in another widget.
  ASSERT_EQ(FocusName(), QStringLiteral("ListBox1"));
  Press(Qt::Key_Space);  // the list's cursor stands on its first entry
  Press(Qt::Key_Return, Qt::ControlModifier);
  Press(Qt::Key_Return);
  EXPECT_EQ(main_window_->Clon_X->text(), QStringLiteral("6038172945"));
  EXPECT_EQ(main_window_->Clave->text(), QStringLiteral("Ab3dE"));
  EXPECT_TRUE(BecomesActive(main_window_.get()));
}

// An entry armed and typed but not confirmed is asked about as the program
// ends; cancelled, nothing is lost and Return still confirms it.
TEST_F(KeyBookKeysTest, AnEntryTypedAndNotConfirmedIsAskedForAtClose) {
  Press(Qt::Key_L, Qt::ControlModifier);
  ASSERT_TRUE(BecomesActive(key_book_.get()));
  Press(Qt::Key_Tab);
  Type(QStringLiteral("k9x2a"));
  Press(Qt::Key_Return);
  Press(Qt::Key_N, Qt::ControlModifier);
  Press(Qt::Key_Insert);
  Type(QStringLiteral("Dolores"));
  Press(Qt::Key_Tab);
  Type(QStringLiteral("4444455555"));
  Press(Qt::Key_Tab);
  // The remark stays empty and no Return follows, so the addition is still armed when the window
  // is asked to close.
  Type(QStringLiteral("Lince"));

  platform_.Reset();
  // Queued answers survive Reset, which clears only what was recorded. The cleared record lets the
  // count below cover this close alone.
  platform_.answers.push_back(false);
  EXPECT_FALSE(main_window_->close());
  ASSERT_EQ(platform_.questions.size(), 1u);
  EXPECT_EQ(platform_.questions[0].text,
            QStringLiteral("Hay una entrada preparada con «Añadir Datos» que no se ha confirmado "
                           "(Intro) y se perderá. ¿Salir de todos modos?"));
  EXPECT_TRUE(main_window_->isVisible());
  EXPECT_EQ(key_book_->NombreA->text(), QStringLiteral("Dolores"));
  EXPECT_TRUE(key_book_->Entrar->isEnabled());

  // Confirmed, the close question is the book's own.
  key_book_->activateWindow();
  ASSERT_TRUE(BecomesActive(key_book_.get()));
  // Return confirms an armed addition from an entry field, so the focus is put in one explicitly
  // after the interrupted close.
  key_book_->Observ->setFocus();
  Press(Qt::Key_Return);
  ASSERT_EQ(Lines(1),
            QStringList{ToQString(BuildEntryLine("Dolores", "4444455555", "Lince", "")).trimmed()});
  platform_.Reset();
  // The save question draws on its own queue, apart from the OK/Cancel one used before. With
  // nothing armed any more, it is the only question expected.
  platform_.save_answers.push_back(SaveAnswer::kCancel);
  EXPECT_FALSE(main_window_->close());
  ASSERT_EQ(platform_.questions.size(), 1u);
  EXPECT_EQ(platform_.questions[0].text, QStringLiteral("¿Salvar, ha añadido algo al -Libro-?"));

  // Let go: the program ends.
  platform_.Reset();
  // Arms a second entry on top of the unsaved first, so this close meets both questions.
  Press(Qt::Key_Insert);
  Type(QStringLiteral("Eva"));
  platform_.answers.push_back(true);
  platform_.save_answers.push_back(SaveAnswer::kDiscard);
  EXPECT_TRUE(main_window_->close());
  // One question for the unconfirmed entry and one for the changed book. Their order is not
  // checked, as each takes its answer from a separate queue.
  EXPECT_EQ(platform_.questions.size(), 2u);
}

}  // namespace
}  // namespace sigilero::testing
