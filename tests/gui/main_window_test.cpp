// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QtEndian>
#include <functional>

#include "case_name.h"
#include "documents/folder_search.h"
#include "file_helpers.h"
#include "gui_fixture.h"

namespace sigilero::testing {
namespace {

// Drives the main window as a user would, with clicks, key events and pastes, and compares the
// text area, fields, status line and text state with exact expected values. The fixtures build on
// each other: MainWindowTest loads a text and key, ActiveWindowTest also shows and activates the
// window so that focus counts, and ShortcutTest adds a key-claiming filter and records what an
// action did. They share platform_, which keeps cues, questions, dialogs, errors and printed pages
// and hands out prepared answers. It must therefore be reset after the setup and before the action
// whose effects are counted. The sound and folder-search tests need no window.
const QString kProcessing = QStringLiteral(" Procesando bits con el Polarizandor Cuántico++!!! ");

// The windows, platform_, settings_ and helpers such as Click, Status, Memo, SetMemo and CueCount
// are inherited; this class adds just the two helpers below.
class MainWindowTest : public WindowsTest {
 protected:
  // A key event carrying any character, as a keyboard layout would send it.
  static void SendKey(QWidget* widget, QEvent::Type type, int key, const QString& text,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // Key code and text are given separately, so a test can send Key_4 with the text "$", or
    // Key_unknown with a character that has no key of its own. sendEvent delivers before it
    // returns, so an event on the stack is enough, and it goes straight to the widget given,
    // whichever one has the focus.
    QKeyEvent event(type, key, modifiers, text);
    QApplication::sendEvent(widget, &event);
  }

  // A message and key ready for a pass, with the cue record emptied.
  void Prepare(const QString& text, const QString& key = QStringLiteral("Ab3dE")) {
    // The reset comes last, so that nothing recorded while the text and key were being set is
    // counted. It empties the questions too, so a test queues its answer to a question after this
    // call. The text state is not set here; a test that depends on a particular one calls
    // SetTextState itself.
    SetMemo(text);
    main_window_->Clave->setText(key);
    platform_.Reset();
  }
};

// The whole round trip on one window: each step starts from the text and state the step before it
// left, so the order of the clicks matters. A pass that is carried out gives two cues, a refused
// one gives a single cue.
TEST_F(MainWindowTest, EncipherThenDecipherThroughTheButtons) {
  Prepare(QStringLiteral("Nos vemos mañana, ¿vale?"), QStringLiteral(" Ab3dE "));
  Click(main_window_->Cifrar);
  EXPECT_EQ(Status(), QStringLiteral(" _MENSAJE_CIFRADO_  !!! "));
  EXPECT_EQ(main_window_->CurrentTextState(), TextState::kEnciphered);
  EXPECT_EQ(main_window_->Clave->text(), QStringLiteral("Ab3dE"));  // written back trimmed
  EXPECT_EQ(CueCount(Cue::TC), 2u);
  EXPECT_TRUE(Memo().endsWith(QStringLiteral("\r\n")));
  // The enciphered text ends in a line break and has no other. That break stays through
  // deciphering, which is why the message comes back with "\r\n" after it although it was entered
  // without one.
  EXPECT_EQ(Memo().count(QStringLiteral("\r\n")), 1);

  platform_.Reset();
  Click(main_window_->Cifrar);  // a second encipher is refused
  EXPECT_EQ(Status(), QStringLiteral(" Está ya -CIFRADO- el mensaje !!! "));
  EXPECT_EQ(CueCount(Cue::TC), 1u);

  platform_.Reset();
  Click(main_window_->Descifrar);
  EXPECT_EQ(Status(), QStringLiteral(" _MENSAJE_DESCIFRADO_  !!! "));
  EXPECT_EQ(Memo(), QStringLiteral("Nos vemos mañana, ¿vale?\r\n"));
  EXPECT_EQ(main_window_->CurrentTextState(), TextState::kDeciphered);
  EXPECT_EQ(CueCount(Cue::TC), 2u);

  Click(main_window_->Descifrar);
  EXPECT_EQ(Status(), QStringLiteral(" Está ya -DESCIFRADO- el mensaje !!! "));
}

// Several cases break more than one rule at once, so that the message shows which check comes
// first: text, then key length. With a four-character key, blank text is still reported as missing
// text, and a text already enciphered is still reported as having a short key. The minimum of ten
// counts the trimmed text: " 123456789 " has eleven characters but nine without its blanks.
// Deciphering has no such minimum, as "xyz" gets as far as the key checks.
TEST_F(MainWindowTest, ChecksOfBothButtonsInOrder) {
  struct Case {
    bool encipher;
    QString text;
    QString key;
    TextState state;
    QString message;
    // Shows when the key is trimmed: " Ab3d " keeps its blanks when the text is refused, and
    // becomes "Ab3d" once the key itself is looked at.
    QString key_after;
  };
  const std::vector<Case> cases = {
      {.encipher = true,
       .text = QStringLiteral("  \r\n "),
       .key = QStringLiteral(" Ab3d "),
       .state = TextState::kPlain,
       .message = QStringLiteral(" No hay Texto a procesar !!! "),
       .key_after = QStringLiteral(" Ab3d ")},
      {.encipher = true,
       .text = QStringLiteral(" 123456789 "),
       .key = QStringLiteral(" Ab3d "),
       .state = TextState::kPlain,
       .message = QStringLiteral(" Texto 10 caracteres mínimo!!! "),
       .key_after = QStringLiteral(" Ab3d ")},
      {.encipher = true,
       .text = QStringLiteral("Hola mundo!"),
       .key = QStringLiteral(" Ab3d "),
       .state = TextState::kEnciphered,
       .message = QStringLiteral(" Ponga una clave 5 caracteres !!! "),
       .key_after = QStringLiteral("Ab3d")},
      {.encipher = true,
       .text = QStringLiteral("Hola mundo!"),
       .key = QStringLiteral("Ab-dE"),
       .state = TextState::kPlain,
       .message = QStringLiteral(" Clave solo con caracteres Alfanuméricos !!! "),
       .key_after = QStringLiteral("Ab-dE")},
      {.encipher = false,
       .text = QStringLiteral(" \r\n"),
       .key = QStringLiteral(" Ab3d "),
       .state = TextState::kPlain,
       .message = QStringLiteral(" No hay cifrado a procesar !!! "),
       .key_after = QStringLiteral(" Ab3d ")},
      {.encipher = false,
       .text = QStringLiteral("xyz"),
       .key = QStringLiteral("Ab3d"),
       .state = TextState::kDeciphered,
       .message = QStringLiteral(" Ponga una clave 5 caracteres !!! "),
       .key_after = QStringLiteral("Ab3d")},
      {.encipher = false,
       .text = QStringLiteral("xyz"),
       .key = QStringLiteral("Añ3dE"),
       .state = TextState::kPlain,
       .message = QStringLiteral(" Clave solo con caracteres Alfanuméricos !!! "),
       .key_after = QStringLiteral("Añ3dE")},
  };
  for (const Case& c : cases) {
    Prepare(c.text, c.key);
    // Set after Prepare, so that the click meets the state of the case whatever loading the text
    // did to it.
    main_window_->SetTextState(c.state);
    Click(c.encipher ? main_window_->Cifrar : main_window_->Descifrar);
    EXPECT_EQ(Status(), c.message) << c.message.toStdString();
    EXPECT_EQ(main_window_->Clave->text(), c.key_after) << c.message.toStdString();
    // A refusal must change neither the text nor the state, and gives one cue rather than the two
    // of a finished pass.
    EXPECT_EQ(Memo(), c.text) << c.message.toStdString();
    EXPECT_EQ(main_window_->CurrentTextState(), c.state);
    EXPECT_EQ(platform_.cues, std::vector<Cue>{Cue::TC});
  }
}

// A failed conversion takes another way out than the refusals above: it is recorded in
// platform_.errors instead of being shown in the status line. The text and state must be as they
// were before the click.
TEST_F(MainWindowTest, ACloneThatDoesNotConvertGoesToTheErrorReport) {
  Prepare(QStringLiteral("Un mensaje cualquiera"));
  main_window_->Clon_X->setText(QStringLiteral("0000000000"));
  Click(main_window_->Cifrar);
  // Fatal, because the checks below read element 0.
  ASSERT_EQ(platform_.errors.size(), 1u);
  // In Spanish, naming the clone, with the conversion's own text after it.
  EXPECT_EQ(
      platform_.errors[0].text,
      QStringLiteral(
          "El clon «0000000000» no sirve para el cifrado ('' is not a valid integer value)."));
  EXPECT_FALSE(platform_.errors[0].title.isEmpty());
  EXPECT_EQ(Memo(), QStringLiteral("Un mensaje cualquiera"));
  EXPECT_EQ(main_window_->CurrentTextState(), TextState::kPlain);
  // The processing message goes up before the clone is converted, and nothing replaces it when the
  // conversion fails.
  EXPECT_EQ(Status(), kProcessing);  // the handler stopped at the failure
}

// The text has 17 characters and the default key is valid, so none of the earlier checks can
// explain the refusal. An accent alone is not the reason either: the "ñ" of the round-trip test
// goes through.
TEST_F(MainWindowTest, AMessageThatWouldNotReadBackIsRefused) {
  Prepare(QStringLiteral("Hola amigo, voilà"));
  Click(main_window_->Cifrar);
  EXPECT_EQ(Status(), QStringLiteral(" No se descifraría igual: filtre o cambie !!! "));
  EXPECT_EQ(Memo(), QStringLiteral("Hola amigo, voilà"));
  EXPECT_EQ(main_window_->CurrentTextState(), TextState::kPlain);
}

TEST_F(MainWindowTest, TypingEmptiesTheStatusLine) {
  // The line is filled first; otherwise an empty one would prove nothing about typing.
  main_window_->ShowMessage(QStringLiteral(" Recordar no olvidar la clave!!! "));
  QTest::keyClicks(main_window_->Memo1, QStringLiteral("a"));
  EXPECT_EQ(Status(), QString());
}

// State, position and key-field height are all moved away from their expected values first, so
// that each check can fail. FormActivate is called directly, so the test does not wait for a
// window system to activate anything.
TEST_F(MainWindowTest, ActivationResetsTheStateAndPlace) {
  main_window_->SetTextState(TextState::kEnciphered);
  main_window_->move(300, 300);
  main_window_->Clave->resize(65, 30);
  main_window_->FormActivate();
  EXPECT_EQ(main_window_->CurrentTextState(), TextState::kPlain);
  EXPECT_EQ(main_window_->pos(), QPoint(114, 124));
  EXPECT_EQ(main_window_->Clave->height(), 25);
  EXPECT_EQ(main_window_->WorkingFolder(), WorkDir());
  EXPECT_EQ(main_window_->KeyAlphabet().size(), 62);
}

// Text, key, state, clone and status line each get a value that differs from the expected one
// before the click. The key left behind trims to a single "?", shorter than the five characters a
// pass asks for, so a new key has to be typed before the next one.
TEST_F(MainWindowTest, ClearResetsTextKeyCloneAndState) {
  Prepare(QStringLiteral("algo de texto"));
  main_window_->SetTextState(TextState::kEnciphered);
  main_window_->Clon_X->setText(QStringLiteral("1111111111"));
  main_window_->ShowMessage(QStringLiteral(" x !!! "));
  Click(main_window_->Borrar);
  EXPECT_EQ(Memo(), QString());
  EXPECT_EQ(Status(), QString());
  EXPECT_EQ(main_window_->Clave->text(), QStringLiteral("  ?"));
  EXPECT_EQ(main_window_->Clon_X->text(), QStringLiteral("6038172945"));
  EXPECT_FALSE(main_window_->Clon_X->isEnabled());  // stays as it was
  EXPECT_EQ(main_window_->CurrentTextState(), TextState::kPlain);
  EXPECT_EQ(platform_.cues, std::vector<Cue>{Cue::TC});
}

// The field's enabled state and CloneEditing must change together: on with the first click, off
// with the second, with one cue for each click.
TEST_F(MainWindowTest, CloneButtonTogglesTheField) {
  EXPECT_FALSE(main_window_->Clon_X->isEnabled());
  Click(main_window_->ClonXButton);
  EXPECT_TRUE(main_window_->Clon_X->isEnabled());
  EXPECT_TRUE(main_window_->CloneEditing());
  Click(main_window_->ClonXButton);
  EXPECT_FALSE(main_window_->Clon_X->isEnabled());
  EXPECT_FALSE(main_window_->CloneEditing());
  EXPECT_EQ(CueCount(Cue::TC), 2u);
}

// Keys that edit or move do their usual job in the clone field and remove
// nothing; digits of either block are digits; a character that is not a
// digit, typed or pasted, is removed wherever it stands, with the message.
TEST_F(MainWindowTest, CloneFieldRemovesOnlyWhatIsNotADigit) {
  QLineEdit* clone = main_window_->Clon_X;
  // Enables the field, which starts disabled and would take no keys. The cue it leaves is the one
  // counted at the end of the test.
  main_window_->ClonXButtonClick();
  main_window_->show();
  clone->setFocus();
  const QString refused = QStringLiteral(" Solo caracteres numéricos !!! ");
  struct Case {
    const char* name;
    QString before;
    int cursor;  // where the caret stands first
    // Kept as a function because some cases need several keys, hand-made events or a paste instead
    // of one key click.
    std::function<void(QLineEdit*)> keys;
    QString after;
    int cursor_after;
    bool message;
  };
  // Key and modifiers are captured by copy, because the function returned runs later in the loop,
  // when the parameters of this call are gone.
  const auto click = [](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    return [=](QLineEdit* field) { QTest::keyClick(field, key, modifiers); };
  };
  const std::vector<Case> cases = {
      {"End", "6038172945", 3, click(Qt::Key_End), "6038172945", 10, false},
      {"Home", "6038172945", 10, click(Qt::Key_Home), "6038172945", 0, false},
      {"Left", "6038172945", 10, click(Qt::Key_Left), "6038172945", 9, false},
      {"Right", "6038172945", 0, click(Qt::Key_Right), "6038172945", 1, false},
      {"Shift", "6038172945", 10, click(Qt::Key_Shift), "6038172945", 10, false},
      {"Ctrl", "6038172945", 10, click(Qt::Key_Control), "6038172945", 10, false},
      {"Ctrl+A", "6038172945", 4, click(Qt::Key_A, Qt::ControlModifier), "6038172945", 10, false},
      {"Delete at the start", "6038172945", 0, click(Qt::Key_Delete), "038172945", 0, false},
      {"Backspace at the end", "6038172945", 10, click(Qt::Key_Backspace), "603817294", 9, false},
      {"Backspace in the middle", "6038172945", 4, click(Qt::Key_Backspace), "603172945", 3, false},
      {"main-block digit", "60381", 5, click(Qt::Key_7), "603817", 6, false},
      {"keypad digit", "60381", 5, click(Qt::Key_7, Qt::KeypadModifier), "603817", 6, false},
      {"letter in the middle", "6038172945", 3, click(Qt::Key_A), "6038172945", 3, true},
      {"letter at the end", "60381", 5, click(Qt::Key_Z), "60381", 5, true},
      {"letter, then a digit: the digit takes the refusal away", "60381", 5,
       [](QLineEdit* field) {
         // The letter brings up the refusal and the digit accepted after it takes it down, so this
         // case expects no message at the end.
         QTest::keyClick(field, Qt::Key_Z);
         QTest::keyClick(field, Qt::Key_7);
       },
       "603817", 6, false},
      {"Shift+4 gives $", "60381", 2,
       [](QLineEdit* field) {
         QTest::keyPress(field, Qt::Key_Shift);
         // The key code is that of a digit while the text is "$", so the field has to judge by the
         // text. Looking at Key_4 alone would let the "$" pass as a digit.
         SendKey(field, QEvent::KeyPress, Qt::Key_4, QStringLiteral("$"), Qt::ShiftModifier);
         SendKey(field, QEvent::KeyRelease, Qt::Key_4, QStringLiteral("$"), Qt::ShiftModifier);
         QTest::keyRelease(field, Qt::Key_Shift);
       },
       "60381", 2, true},
      {"paste with letters and blanks", "603", 3,
       [](QLineEdit* field) {
         // The field has room for seven more characters and this text has ten, of which seven are
         // digits. Non-digits must go before the length is cut: all seven digits then fit and give
         // "6038172945". Cutting first would keep "81 72-9" and end at "60381729".
         QGuiApplication::clipboard()->setText(QStringLiteral("81 72-94x5"));
         QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
       },
       "6038172945", 10, true},
      {"paste of digits", "603", 3,
       [](QLineEdit* field) {
         QGuiApplication::clipboard()->setText(QStringLiteral("8172945"));
         QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
       },
       "6038172945", 10, false},
  };
  for (const Case& c : cases) {
    clone->setText(c.before);
    // Has to follow setText, which moves the caret to the end of the field.
    clone->setCursorPosition(c.cursor);
    // Replaces the message of the case before, so that a refusal left over from it cannot satisfy
    // or spoil the check of this one.
    main_window_->ShowMessage(QStringLiteral(" previo !!! "));
    c.keys(clone);
    EXPECT_EQ(clone->text(), c.after) << c.name;
    EXPECT_EQ(clone->cursorPosition(), c.cursor_after) << c.name;
    if (c.message) {
      EXPECT_EQ(Status(), refused) << c.name;
    } else {
      // Either the earlier message or an empty line will do here, as long as the refusal is not
      // shown.
      EXPECT_NE(Status(), refused) << c.name;
    }
  }
  // Neither the refused characters nor the pastes give a cue.
  EXPECT_TRUE(platform_.cues.size() == 1u);  // only the clone button's cue
}

// A character refused in the clone field, typed or pasted over a
// selection, leaves the field exactly as it was: its text, its selection
// and its caret, so that the next digit goes where the user expects.
TEST_F(MainWindowTest, ARefusedCharacterLeavesTheCloneAsItWas) {
  QLineEdit* clone = main_window_->Clon_X;
  main_window_->ClonXButtonClick();
  main_window_->show();
  clone->setFocus();
  const QString refused = QStringLiteral(" Solo caracteres numéricos !!! ");
  // Builds an action that presses the listed keys in order. The list is copied into a vector owned
  // by the returned function, since the array behind an initializer_list ends with the statement
  // that made it, long before the loop runs the action.
  const auto keys = [](std::initializer_list<std::pair<Qt::Key, Qt::KeyboardModifiers>> list) {
    return [list = std::vector(list)](QLineEdit* field) {
      for (const auto& [key, modifiers] : list) QTest::keyClick(field, key, modifiers);
    };
  };
  // Keeps just the pointer to the text, so the argument must outlive the returned function; a
  // string literal does.
  const auto paste = [](const char* text) {
    return [text](QLineEdit* field) {
      QGuiApplication::clipboard()->setText(QString::fromUtf8(text));
      QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    };
  };
  struct Case {
    const char* name;
    std::function<void(QLineEdit*)> edit;
    QString selected;  // after the edit
    int cursor;
    // Typing a digit shows that the selection still works and is not merely reported: the digit
    // must take the place of exactly the characters selected before the refusal.
    QString after_next_digit;  // once "5" is typed next
  };
  const Qt::KeyboardModifiers none = Qt::NoModifier;
  // In "letter over one digit", End and three Lefts put the caret at 7, and Shift+Left selects the
  // "1" at place 6. The X is refused, so the "1" stays selected with the caret at 6, and the next
  // "5" replaces it: 2718281828 becomes 2718285828. In "letter over everything", the "5" replaces
  // all ten digits.
  const std::vector<Case> cases = {
      {"letter over everything", keys({{Qt::Key_A, Qt::ControlModifier}, {Qt::Key_O, none}}),
       "2718281828", 10, "5"},
      {"letter over one digit",
       keys({{Qt::Key_End, none},
             {Qt::Key_Left, none},
             {Qt::Key_Left, none},
             {Qt::Key_Left, none},
             {Qt::Key_Left, Qt::ShiftModifier},
             {Qt::Key_X, none}}),
       "1", 6, "2718285828"},
      {"letters pasted over a selection",
       [&](QLineEdit* field) {
         // Selects the "182" at places 2 to 4 and leaves the caret at 5. After the refused paste,
         // the "5" replaces these three digits: "27", "5" and "81828" give "27581828".
         field->setSelection(2, 3);
         paste("ab")(field);
       },
       "182", 5, "27581828"},
      {"letter typed between digits",
       [](QLineEdit* field) {
         field->setCursorPosition(2);
         QTest::keyClick(field, Qt::Key_A);
       },
       "", 2, "2718281828"},  // a full field takes no digit either
  };
  for (const Case& c : cases) {
    clone->setText(QStringLiteral("2718281828"));
    clone->setCursorPosition(10);
    main_window_->ShowMessage(QStringLiteral(" previo !!! "));
    c.edit(clone);
    EXPECT_EQ(clone->text(), QStringLiteral("2718281828")) << c.name;
    EXPECT_EQ(clone->selectedText(), c.selected) << c.name;
    EXPECT_EQ(clone->cursorPosition(), c.cursor) << c.name;
    EXPECT_EQ(Status(), refused) << c.name;
    // Pressed after the checks above, because it changes the very text, selection and caret they
    // look at.
    QTest::keyClick(clone, Qt::Key_5);
    EXPECT_EQ(clone->text(), c.after_next_digit) << c.name;
  }
}

// The window shown and active, as the user has it, with the clone field
// enabled.
class ActiveWindowTest : public MainWindowTest {
 protected:
  // The base setup comes first, as main_window_ is used right after it. Enabling the clone field
  // goes through the button's handler, so tests that compare cues reset platform_ before they act.
  void SetUp() override {
    MainWindowTest::SetUp();
    main_window_->ClonXButtonClick();
    Activate();
  }

  // Also called again in the middle of a test, to get back to a known start after an action that
  // opened the key book. It returns void because ASSERT_TRUE needs that; a failure during SetUp
  // keeps the test body from running.
  void Activate() {
    // Hidden first, so that a key book opened by an earlier action neither stays in front nor
    // counts as shown by the next one.
    key_book_->hide();
    main_window_->show();
    main_window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main_window_.get()));
  }

  // Presses a key, with its modifiers pressed first and released last, as
  // a keyboard does.
  static void Press(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    // Focus is set on each call, because an earlier action may have moved it and shortcuts depend
    // on where it is.
    widget->setFocus();
    QTest::keyClick(widget, key, modifiers);
  }
};

// Borrar clears as it always did, and Ctrl+Z in the text area brings the
// text back, typed or made by a pass, by the button or by its key.
TEST_F(ActiveWindowTest, CtrlZBringsTheTextBackAfterBorrar) {
  struct Case {
    const char* name;
    bool by_key;
    bool after_pass;
  };
  for (const Case& c : {Case{"button", false, false}, Case{"key", true, false},
                        Case{"after a pass", false, true}}) {
    SetMemo(QString());
    main_window_->Memo1->setFocus();
    // The text is typed key by key instead of being set, so that the undo history is the one a
    // user would have when Borrar is pressed.
    QTest::keyClicks(main_window_->Memo1, QStringLiteral("Querida Ana:"));
    QTest::keyClick(main_window_->Memo1, Qt::Key_Return);
    QTest::keyClicks(main_window_->Memo1, QStringLiteral("llego el lunes por la tarde."));
    if (c.after_pass) {
      main_window_->Clave->setText(QStringLiteral("Ab3dE"));
      Click(main_window_->Cifrar);
      ASSERT_EQ(main_window_->CurrentTextState(), TextState::kEnciphered) << c.name;
    }
    // Taken after the pass, so in the third case it is the enciphered text, and that is what
    // Ctrl+Z must bring back, not the message as typed.
    const QString before = Memo();
    if (c.by_key) {
      Press(main_window_->Memo1, Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
    } else {
      Click(main_window_->Borrar);
    }
    EXPECT_EQ(Memo(), QString()) << c.name;
    EXPECT_EQ(main_window_->Clave->text(), QStringLiteral("  ?")) << c.name;
    // keyClick delivers to the widget it is given even without focus, so the undo below would not
    // show that the focus had stayed. A user who presses Ctrl+Z right after the button needs it to
    // be in the text area.
    ASSERT_TRUE(main_window_->Memo1->hasFocus()) << c.name;
    QTest::keyClick(main_window_->Memo1, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Memo(), before) << c.name;
    // Undo restores the text alone. The state stays as Borrar left it, even when the text brought
    // back is an enciphered one.
    EXPECT_EQ(main_window_->CurrentTextState(), TextState::kPlain) << c.name;
  }
}

// Before Cifrar leaves out tabs and other control characters the user
// typed, it asks: blanks in their place (the default), the pass without
// them as before, or nothing at all (also Escape).
TEST_F(ActiveWindowTest, CifrarAsksBeforeItLeavesOutTabs) {
  const QString question = QStringLiteral(
      "El texto tiene 2 caracteres que el cifrado no conserva (tabuladores u otros de control). "
      "¿Cambiarlos por blancos antes de cifrar?");
  struct Case {
    const char* name;
    // An index into the button list checked below: 0 changes to blanks, 1 enciphers without them,
    // 2 cancels.
    int choice;          // -1 for Escape
    QString deciphered;  // empty when nothing was enciphered
  };
  const std::vector<Case> cases = {
      {"blanks", 0, QStringLiteral("Saludos cordiales,\r\nAna Luz\r\n")},
      {"without them", 1, QStringLiteral("Saludoscordiales,\r\nAnaLuz\r\n")},
      {"cancel", 2, QString()},
      {"escape", -1, QString()},
  };
  for (const Case& c : cases) {
    SetMemo(QString());
    // An earlier case can end deciphered, so the state is put back for each one.
    main_window_->SetTextState(TextState::kPlain);
    main_window_->Memo1->setFocus();
    QTest::keyClicks(main_window_->Memo1, QStringLiteral("Saludos"));
    QTest::keyClick(main_window_->Memo1, Qt::Key_Tab);
    QTest::keyClicks(main_window_->Memo1, QStringLiteral("cordiales,"));
    QTest::keyClick(main_window_->Memo1, Qt::Key_Return);
    QTest::keyClicks(main_window_->Memo1, QStringLiteral("Ana"));
    QGuiApplication::clipboard()->setText(QStringLiteral("\x01"));  // pasted with a name
    QTest::keyClick(main_window_->Memo1, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClicks(main_window_->Memo1, QStringLiteral("Luz"));
    const QString typed = Memo();
    main_window_->Clave->setText(QStringLiteral("Ab3dE"));
    platform_.Reset();
    // Queued after the reset and before the key press, since the question is asked and answered
    // while that press is being handled.
    platform_.choices.push_back(c.choice);
    Press(main_window_->Memo1, Qt::Key_E, Qt::ControlModifier);
    ASSERT_EQ(platform_.questions.size(), 1u) << c.name;
    EXPECT_EQ(platform_.questions[0].text, question) << c.name;
    EXPECT_EQ(platform_.questions[0].buttons,
              QStringList({QStringLiteral("Cambiar por blancos"),
                           QStringLiteral("Cifrar sin ellos"), QStringLiteral("Cancelar")}))
        << c.name;
    // Cancel and Escape must leave the typed text as it was, tab and control character included,
    // with the single cue of a pass that was not carried out.
    if (c.deciphered.isEmpty()) {
      EXPECT_EQ(Memo(), typed) << c.name;
      EXPECT_EQ(main_window_->CurrentTextState(), TextState::kPlain) << c.name;
      EXPECT_EQ(platform_.cues, std::vector<Cue>{Cue::TC}) << c.name;
      continue;
    }
    EXPECT_EQ(main_window_->CurrentTextState(), TextState::kEnciphered) << c.name;
    EXPECT_EQ(Status(), QStringLiteral(" _MENSAJE_CIFRADO_  !!! ")) << c.name;
    EXPECT_EQ(platform_.cues, std::vector<Cue>({Cue::TC, Cue::TC})) << c.name;
    // The enciphered text does not show what became of the two characters, so it is deciphered
    // again and the result compared.
    Click(main_window_->Descifrar);
    EXPECT_EQ(Memo(), c.deciphered) << c.name;
  }
  // No question where nothing would be left out, nor before a pass that
  // refuses for another reason.
  for (const auto& [text, key] : {std::pair(QStringLiteral("Saludos cordiales"), "Ab3dE"),
                                  std::pair(QStringLiteral("Saludos\tcordiales"), "Ab3")}) {
    Prepare(text, QString::fromLatin1(key));
    Click(main_window_->Cifrar);
    // Prepare emptied the record, so any question found here was asked by this click.
    EXPECT_TRUE(platform_.questions.empty()) << text.toStdString();
  }
}

// What a control of the window did, as the user sees it.
struct Effects {
  std::vector<Cue> cues;
  std::vector<bool> dialogs;  // true for the save dialog
  size_t printed = 0;
  QString memo;
  QString status;
  QString key;
  QString clone;
  bool book_shown = false;
  // Compares field by field, so a field added to the struct joins the comparison without further
  // work; PrintTo has to be extended by hand.
  bool operator==(const Effects&) const = default;
};

// GoogleTest finds this by its name and namespace and prints both sides of a failed comparison
// with it. Cues and dialogs appear as counts, so two effects that differ just in the kind or order
// of their cues print alike.
void PrintTo(const Effects& e, std::ostream* os) {
  *os << e.cues.size() << " cues, " << e.dialogs.size() << " dialogs, " << e.printed
      << " printed, memo \"" << e.memo.toStdString() << "\", status \"" << e.status.toStdString()
      << "\", key \"" << e.key.toStdString() << "\", clone \"" << e.clone.toStdString()
      << "\", book " << e.book_shown;
}

// Claims Ctrl+E and Ctrl+D for a text widget, as Qt's text widgets do under
// the key schemes of Linux desktops (end of line, delete); the offscreen
// platform's scheme leaves them free.
class ClaimsEditingKeys : public QObject {
 public:
  using QObject::QObject;
  // Qt sends ShortcutOverride to the focused widget before it tries a shortcut, and accepting it
  // means that the widget wants the key as ordinary input. Returning false lets the event go on to
  // the filters installed earlier and to the widget. The modifiers must be exactly Ctrl, so
  // combinations with Shift are left alone.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::ShortcutOverride) {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (key->modifiers() == Qt::ControlModifier &&
          (key->key() == Qt::Key_E || key->key() == Qt::Key_D)) {
        event->accept();
      }
    }
    return false;
  }
};

// Makes the two ways to start a command comparable: the same action run from the same start, once
// by the button and once by the key, must give equal Effects.
class ShortcutTest : public ActiveWindowTest {
 protected:
  void SetUp() override {
    ActiveWindowTest::SetUp();
    // Installed last, so it has its say before the window's own filter.
    for (QWidget* widget :
         {static_cast<QWidget*>(main_window_->Memo1), static_cast<QWidget*>(main_window_->Clave),
          static_cast<QWidget*>(main_window_->Clon_X)}) {
      widget->installEventFilter(&claims_);
    }
  }

  // Runs `act` on the same starting state each time and collects its effects.
  Effects Run(const std::function<void()>& act) {
    // Text, state, key, clone and status line are set again on each call, so no run sees what the
    // one before it did. The reset follows them, so the cues collected are those of `act` alone.
    Activate();
    SetMemo(QStringLiteral("Un mensaje para probar los atajos"));
    main_window_->SetTextState(TextState::kPlain);
    main_window_->Clave->setText(QStringLiteral("Ab3dE"));
    main_window_->Clon_X->setText(settings_.default_clone);
    main_window_->ShowMessage(QStringLiteral(" previo !!! "));
    platform_.Reset();
    // Answers a file dialog with no file, so the open and save commands end at their dialog. It
    // has to come after the reset.
    platform_.files = {std::nullopt};
    act();
    // The values follow the order of the fields in Effects. The dialogs start empty and are filled
    // below, because just the save flag of each record is wanted.
    Effects effects{platform_.cues,
                    {},
                    platform_.printed.size(),
                    Memo(),
                    Status(),
                    main_window_->Clave->text(),
                    main_window_->Clon_X->text(),
                    key_book_->isVisible()};
    for (const auto& dialog : platform_.dialogs) effects.dialogs.push_back(dialog.save);
    return effects;
  }

  // A member, so that one filter serves the three widgets for the whole test. Qt drops a destroyed
  // object from the filters of the widgets it was installed on.
  ClaimsEditingKeys claims_;
};

// The click on the button gives the reference, and the key must match it from the text area, the
// key field and the clone field. As Effects holds the contents of all three, a key that ran its
// command but also edited the field it was pressed in would fail.
TEST_F(ShortcutTest, EachRunsItsButtonFromTheTextAreaAndTheFields) {
  struct Shortcut {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QAbstractButton* button;
  };
  const Shortcut shortcuts[] = {
      {Qt::Key_O, Qt::ControlModifier, main_window_->Traer},
      {Qt::Key_S, Qt::ControlModifier, main_window_->Salvar},
      {Qt::Key_P, Qt::ControlModifier, main_window_->Imprimir},
      {Qt::Key_E, Qt::ControlModifier, main_window_->Cifrar},
      {Qt::Key_D, Qt::ControlModifier, main_window_->Descifrar},
      {Qt::Key_L, Qt::ControlModifier, main_window_->LibroClaves},
      {Qt::Key_F1, Qt::NoModifier, main_window_->INFO},
      {Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier, main_window_->Borrar},
      {Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier, main_window_->QuitarAcentos},
  };
  for (const Shortcut& s : shortcuts) {
    const std::string name = s.button->objectName().toStdString();
    const Effects clicked = Run([&] { Click(s.button); });
    // If the click had done nothing, a key that did nothing would match it and the comparison
    // would prove nothing. Each of these buttons gives at least one cue.
    ASSERT_FALSE(clicked.cues.empty()) << name;
    for (QWidget* focus :
         {static_cast<QWidget*>(main_window_->Memo1), static_cast<QWidget*>(main_window_->Clave),
          static_cast<QWidget*>(main_window_->Clon_X)}) {
      const Effects pressed = Run([&] { Press(focus, s.key, s.modifiers); });
      EXPECT_EQ(pressed, clicked) << name << " from " << focus->objectName().toStdString();
    }
  }
}

// The releases go through SendKey because QTest::keyClick sends a press and its release as a pair,
// and here one comes without the other.
TEST_F(ActiveWindowTest, StrayKeyReleasesInTheCloneFieldRemoveNothing) {
  QLineEdit* clone = main_window_->Clon_X;
  clone->setFocus();
  clone->setText(QStringLiteral("6038172945"));
  main_window_->ShowMessage(QStringLiteral(" previo !!! "));

  // The release of the Return or Escape that closed a dialog over the field,
  // or of a key pressed elsewhere.
  SendKey(clone, QEvent::KeyRelease, Qt::Key_Return, QStringLiteral("\r"));
  SendKey(clone, QEvent::KeyRelease, Qt::Key_Escape, QString());
  SendKey(main_window_->Clave, QEvent::KeyPress, Qt::Key_A, QStringLiteral("a"));
  // This release carries a letter, yet neither the digits nor the message may change: the press
  // went to the key field, so no character entered this one.
  SendKey(clone, QEvent::KeyRelease, Qt::Key_A, QStringLiteral("a"));
  EXPECT_EQ(clone->text(), QStringLiteral("6038172945"));
  EXPECT_EQ(Status(), QStringLiteral(" previo !!! "));

  // A key held while the focus went elsewhere and came back is forgotten.
  SendKey(clone, QEvent::KeyPress, Qt::Key_Left, QString());
  main_window_->Memo1->setFocus();
  clone->setFocus();
  SendKey(clone, QEvent::KeyRelease, Qt::Key_Left, QString());
  EXPECT_EQ(clone->text(), QStringLiteral("6038172945"));

  // Return pressed and released in the field removes nothing either.
  SendKey(clone, QEvent::KeyPress, Qt::Key_Return, QStringLiteral("\r"));
  SendKey(clone, QEvent::KeyRelease, Qt::Key_Return, QStringLiteral("\r"));
  // A second release with no press before it, which must be ignored just like the first.
  SendKey(clone, QEvent::KeyRelease, Qt::Key_Return, QStringLiteral("\r"));
  EXPECT_EQ(clone->text(), QStringLiteral("6038172945"));
  EXPECT_EQ(Status(), QStringLiteral(" previo !!! "));
}

struct PasteCase {
  const char* name;
  bool clone;  // else the key field
  const char* before;
  int cursor;
  int selected;  // characters selected from the cursor on
  const char* pasted;
  const char* after;
};

// Joins the window fixture to GoogleTest's parameters, so each row of kPastes runs as a test of
// its own with a new fixture.
class PasteTest : public MainWindowTest, public ::testing::WithParamInterface<PasteCase> {};

TEST_P(PasteTest, KeepsWhatFits) {
  const PasteCase& c = GetParam();
  QLineEdit* field = c.clone ? main_window_->Clon_X : main_window_->Clave;
  // Enabled directly instead of through its button; the paste is what is tested here, not the
  // editing switch.
  main_window_->Clon_X->setEnabled(true);
  field->setText(QString::fromUtf8(c.before));
  field->setSelection(c.cursor, c.selected);
  // With nothing to select, the caret is placed explicitly, since it decides where the pasted text
  // goes.
  if (c.selected == 0) field->setCursorPosition(c.cursor);
  QApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
  field->paste();
  EXPECT_EQ(field->text(), QString::fromUtf8(c.after));
}

// The key field holds five characters and the clone field ten, and a paste is cut to the room
// left, counting a selection as room. "XYZ" over two selected letters of a full key gives "aXYde".
// "abab" before "ab" has room for three and gives "aba" plus "ab". For "12" with "ab345678901"
// pasted, the letters go first and eight digits then fit, giving "1234567890"; cutting first would
// end at "12345678".
const PasteCase kPastes[] = {
    {.name = "KeyEmpty",
     .clone = false,
     .before = "",
     .cursor = 0,
     .selected = 0,
     .pasted = "ABCDEFGH",
     .after = "ABCDE"},
    {.name = "KeyBetween",
     .clone = false,
     .before = "ab",
     .cursor = 1,
     .selected = 0,
     .pasted = "XYZW",
     .after = "aXYZb"},
    {.name = "KeyOverSelection",
     .clone = false,
     .before = "abcde",
     .cursor = 1,
     .selected = 2,
     .pasted = "XYZ",
     .after = "aXYde"},
    {.name = "KeyFull",
     .clone = false,
     .before = "abcde",
     .cursor = 5,
     .selected = 0,
     .pasted = "X",
     .after = "abcde"},
    {.name = "KeyRepeatedLetters",
     .clone = false,
     .before = "ab",
     .cursor = 0,
     .selected = 0,
     .pasted = "abab",
     .after = "abaab"},
    {.name = "CloneEmpty",
     .clone = true,
     .before = "",
     .cursor = 0,
     .selected = 0,
     .pasted = "12345678901234",
     .after = "1234567890"},
    {.name = "CloneOverAll",
     .clone = true,
     .before = "6038172945",
     .cursor = 0,
     .selected = 10,
     .pasted = "11112222333344",
     .after = "1111222233"},
    {.name = "CloneDigitsOnly",
     .clone = true,
     .before = "12",
     .cursor = 2,
     .selected = 0,
     .pasted = "ab345678901",
     .after = "1234567890"},
};

// The names become part of the test names, so each must be unique and hold just letters, digits
// and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Fields, PasteTest, ::testing::ValuesIn(kPastes), CaseName<PasteCase>);

// The limit has to act on what the user enters. QLineEdit's own maxLength would not do, as it also
// cuts a text set by the program, and the seven characters of " Ab3dE " must stay whole.
TEST_F(MainWindowTest, KeyFieldLimitsTypingAndPastingButNotTheProgram) {
  QLineEdit* key = main_window_->Clave;
  key->clear();
  QApplication::clipboard()->setText(QStringLiteral("Lobo7xyz"));
  QTest::keyClick(key, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(key->text(), QStringLiteral("Lobo7"));
  // The program may set a longer text; typing cannot lengthen it.
  key->setText(QStringLiteral(" Ab3dE "));
  QTest::keyClicks(key, QStringLiteral("x"));
  EXPECT_EQ(key->text(), QStringLiteral(" Ab3dE "));
  key->setCursorPosition(0);
  // Deleting must work even while the text is over the limit: seven characters become six, still
  // more than five, and the edit is accepted.
  QTest::keyClick(key, Qt::Key_Delete);
  EXPECT_EQ(key->text(), QStringLiteral("Ab3dE "));
}

TEST_F(MainWindowTest, AClickOnTheDisabledCloneFieldSelectsNothing) {
  main_window_->show();
  ASSERT_FALSE(main_window_->Clon_X->isEnabled());
  QTest::mouseClick(main_window_->Clon_X, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_FALSE(main_window_->Clon_X->hasSelectedText());
}

// The counterpart of the test above: once the clone field is enabled, a click selects its whole
// content, as it does in the key field, so that typing replaces it.
TEST_F(MainWindowTest, ClickIntoKeyOrCloneSelectsAll) {
  main_window_->show();
  main_window_->Clave->setText(QStringLiteral("Ab3dE"));
  QTest::mouseClick(main_window_->Clave, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(main_window_->Clave->selectedText(), QStringLiteral("Ab3dE"));
  main_window_->ClonXButtonClick();
  QTest::mouseClick(main_window_->Clon_X, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(main_window_->Clon_X->selectedText(), QStringLiteral("6038172945"));
}

// No address is set here, so the click gives its cue and hands nothing to the platform.
TEST_F(MainWindowTest, MakerButtonHandsTheAddressOverOnlyWhenSet) {
  Click(main_window_->T_O);
  EXPECT_TRUE(platform_.urls.isEmpty());
  EXPECT_EQ(platform_.cues, std::vector<Cue>{Cue::TC});
}

TEST_F(MainWindowTest, FieldsHoldOnlyWindows1252) {
  // The three stand for different cases: "a" is in the code page, "日" is not and becomes "?", and
  // "€" lies outside Latin-1 but belongs to Windows-1252, so it must stay.
  for (const QString& c : {QStringLiteral("a"), QStringLiteral("日"), QStringLiteral("€")}) {
    SendKey(main_window_->Clave, QEvent::KeyPress, Qt::Key_unknown, c);
  }
  EXPECT_EQ(main_window_->Clave->text(), QStringLiteral("a?€"));
  // A character beyond U+FFFF pasted in the middle becomes one "?", and
  // the caret stands right after it, where the next key goes.
  main_window_->Clave->setText(QStringLiteral("Ab"));
  main_window_->Clave->setCursorPosition(1);
  QApplication::clipboard()->setText(QStringLiteral("😀"));
  main_window_->Clave->paste();
  EXPECT_EQ(main_window_->Clave->text(), QStringLiteral("A?b"));
  EXPECT_EQ(main_window_->Clave->cursorPosition(), 2);

  // Paste is plain text only, with what the code page lacks marked.
  auto* mime = new QMimeData;
  mime->setText(QStringLiteral("ñ→😀 x"));
  mime->setHtml(QStringLiteral("<b>rich</b>"));
  // The clipboard takes ownership of the data, so it is not deleted here.
  QApplication::clipboard()->setMimeData(mime);
  main_window_->Memo1->clear();
  main_window_->Memo1->paste();
  // The arrow and the character beyond U+FFFF give one "?" each. The text comes from the plain
  // part, and nothing of the HTML part appears.
  EXPECT_EQ(Memo(), QStringLiteral("ñ?? x"));
  SendKey(main_window_->Memo1, QEvent::KeyPress, Qt::Key_unknown, QStringLiteral("Ω"));
  EXPECT_EQ(Memo(), QStringLiteral("ñ?? x?"));
}

// Covers the 224 codes from 32 to 255. Among them are 160, the no-break space, which Qt's
// toPlainText turns into an ordinary blank, and the few codes Windows-1252 leaves without a
// character. MemoText must return each byte as it was set.
TEST_F(MainWindowTest, NoBreakSpacesAndHighCodesSurviveTheTextArea) {
  std::string bytes;
  for (int c = 32; c < 256; ++c) bytes.push_back(static_cast<char>(c));
  main_window_->MemoSetText(bytes);
  EXPECT_EQ(main_window_->MemoText(), bytes);
}

TEST_F(MainWindowTest, ControlsSitAtTheirPlaces) {
  struct Place {
    QWidget* widget;
    QRect rect;
  };
  // Each rectangle is x, y, width and height, relative to the widget's parent as geometry()
  // reports it.
  const std::vector<Place> places = {
      {main_window_->Clave, {64, 80, 65, 25}},
      {main_window_->Borrar, {177, 336, 108, 19}},
      {main_window_->Cifrar, {510, 328, 41, 41}},
      {main_window_->Descifrar, {133, 328, 41, 41}},
      {main_window_->Memo1, {64, 128, 553, 193}},
      {main_window_->INFO, {397, 336, 110, 19}},
      {main_window_->LibroClaves, {141, 72, 39, 40}},
      {main_window_->Traer, {531, 72, 40, 40}},
      {main_window_->Salvar, {579, 72, 40, 40}},
      {main_window_->Imprimir, {286, 336, 110, 19}},
      {main_window_->Clon_X, {72, 34, 82, 16}},
      {main_window_->T_O, {542, 40, 7, 7}},
      {main_window_->ClonXButton, {158, 36, 7, 13}},
      {main_window_->QuitarAcentos, {573, 41, 50, 22}},
      {main_window_->Image1, {208, 23, 273, 62}},
      {main_window_->Image2, {482, 32, 65, 9}},
      {main_window_->Image3, {8, 8, 33, 33}},
      {main_window_->Image4, {640, 8, 41, 33}},
      {main_window_->Image5, {8, 368, 41, 25}},
      {main_window_->Image6, {648, 360, 25, 41}},
      {main_window_->Image7, {10, 38, 9, 321}},
      {main_window_->Image8, {664, 38, 9, 321}},
      {main_window_->Image9, {34, 11, 606, 17}},
      {main_window_->Image10, {37, 385, 606, 17}},
      {main_window_->Image11, {172, 30, 49, 33}},
      {main_window_->Label8, {64, 33, 104, 18}},
  };
  for (const Place& p : places) {
    EXPECT_EQ(p.widget->geometry(), p.rect) << p.widget->objectName().toStdString();
  }
  EXPECT_EQ(main_window_->size(), QSize(679, 402));
  // Equal minimum and maximum sizes mean that the user cannot resize the window.
  EXPECT_EQ(main_window_->minimumSize(), main_window_->maximumSize());
  // The print buffer is never shown.
  EXPECT_FALSE(main_window_->RichEdit1->isVisibleTo(main_window_.get()));
  EXPECT_EQ(main_window_->RichEdit1->lineWrapMode(), QPlainTextEdit::NoWrap);
  EXPECT_FALSE(main_window_->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_EQ(main_window_->windowTitle(), QStringLiteral("__Sigilero."));
  QTest::keyClicks(main_window_->Clave, QStringLiteral("1234567"));
  EXPECT_EQ(main_window_->Clave->text(), QStringLiteral("12345"));
  main_window_->ClonXButtonClick();
  main_window_->Clon_X->clear();
  QTest::keyClicks(main_window_->Clon_X, QStringLiteral("123456789012"));
  EXPECT_EQ(main_window_->Clon_X->text(), QStringLiteral("1234567890"));
  EXPECT_EQ(main_window_->Cifrar->toolTip(), QStringLiteral("_Codificar TEXTO !!!"));
  EXPECT_EQ(main_window_->T_O->toolTip(), QStringLiteral(" Taller_Orvex "));
  EXPECT_TRUE(main_window_->Imprimir->toolTip().isEmpty());
  EXPECT_EQ(main_window_->Label5->text(),
            QStringLiteral("<< Libro-Claves de agentes, espías, topos, infiltrados, etc."));
  main_window_->ShowMessage(QStringLiteral(" Un aviso largo !!! "));
  EXPECT_EQ(main_window_->Avisos->pos(), QPoint(231, 372));
  EXPECT_GT(main_window_->Avisos->width(), 50);
  // Tab order: text area, key, clone (the text area's own parts between).
  const auto next_stop = [](QWidget* from) {
    // The focus chain holds widgets that Tab does not stop at, so those without the TabFocus bit
    // are passed over. The chain is a ring, and the search ends at the next widget that takes Tab.
    QWidget* w = from->nextInFocusChain();
    while ((w->focusPolicy() & Qt::TabFocus) == 0) w = w->nextInFocusChain();
    return w;
  };
  EXPECT_EQ(next_stop(main_window_->Memo1), main_window_->Clave);
  EXPECT_EQ(next_stop(main_window_->Clave), main_window_->Clon_X);
}

// The program builds the key-book window when it is first needed, by the
// key-book button, and once only; printing does not need it.
TEST_F(MainWindowTest, TheKeyBookWindowIsBuiltWhenFirstNeeded) {
  // A window of its own, because the maker has to be set before the button is first pressed. It
  // shares platform_ and settings_ with the fixture.
  MainWindow main_window(platform_, settings_);
  std::unique_ptr<KeyBookWindow> key_book;
  int built = 0;
  // The window gets a plain pointer while key_book keeps ownership. The counter shows how often
  // the maker was called.
  main_window.SetKeyBookWindowMaker([&] {
    ++built;
    key_book = std::make_unique<KeyBookWindow>(main_window, platform_, settings_);
    return key_book.get();
  });
  main_window.MemoSetText("  ");
  Click(main_window.Imprimir);  // nothing to print
  main_window.MemoSetText("hola");
  Click(main_window.Imprimir);
  // One print job after two clicks: the text of blanks sent nothing to the printer.
  ASSERT_EQ(platform_.printed.size(), 1u);
  // The print buffer holds the same lines that went to the printer, joined by line breaks.
  EXPECT_EQ(main_window.RichEdit1->toPlainText(), platform_.printed[0].join(QLatin1Char('\n')));
  EXPECT_EQ(built, 0);

  platform_.Reset();
  Click(main_window.LibroClaves);
  Click(main_window.LibroClaves);
  // The second click must show the window already built; it still gives its own cue.
  EXPECT_EQ(built, 1);
  EXPECT_TRUE(key_book->isVisible());
  EXPECT_EQ(platform_.cues, (std::vector<Cue>{Cue::BN, Cue::BN}));
  key_book.reset();  // the key-book window goes first, as in the program
}

// The three cues ship in the program with their exact formats and lengths.
TEST(SoundResourcesTest, FormatsAndLengths) {
  struct Sound {
    const char* path;
    quint16 channels;
    quint32 rate;
    quint16 bits;
    quint32 frames;
  };
  const Sound sounds[] = {
      {.path = ":/sounds/TC.wav", .channels = 1, .rate = 22050, .bits = 16, .frames = 54},
      {.path = ":/sounds/BN.wav", .channels = 2, .rate = 22050, .bits = 16, .frames = 4651},
      {.path = ":/sounds/DISP.wav", .channels = 1, .rate = 22050, .bits = 8, .frames = 22371},
  };
  for (const Sound& s : sounds) {
    const QByteArray wav = ReadFile(QString::fromLatin1(s.path));
    ASSERT_TRUE(wav.startsWith("RIFF") && wav.mid(8, 4) == "WAVE") << s.path;
    auto u16 = [&](qsizetype at) { return qFromLittleEndian<quint16>(wav.constData() + at); };
    auto u32 = [&](qsizetype at) { return qFromLittleEndian<quint32>(wav.constData() + at); };
    // Chunks begin after the 12 bytes of "RIFF", the file size and "WAVE". Each has a
    // four-character name and a four-byte size, then its data, so the fields of the format chunk
    // are read from eight bytes past its start.
    qsizetype at = 12;
    quint16 block_align = 0;
    quint32 data_size = 0;
    bool fmt_seen = false;
    // Needs the eight bytes of a whole chunk header, which are read at the top of the loop.
    while (at + 8 <= wav.size()) {
      const QByteArray id = wav.mid(at, 4);
      const quint32 size = u32(at + 4);
      if (id == "fmt ") {
        fmt_seen = true;
        EXPECT_EQ(u16(at + 8), 1) << s.path;  // uncompressed PCM
        EXPECT_EQ(u16(at + 10), s.channels) << s.path;
        EXPECT_EQ(u32(at + 12), s.rate) << s.path;
        block_align = u16(at + 20);
        EXPECT_EQ(u16(at + 22), s.bits) << s.path;
      } else if (id == "data") {
        data_size = size;
      }
      // RIFF pads a chunk of odd size with one byte that its size does not count. The 8-bit mono
      // sound has 22371 frames of one byte, an odd size; without the extra step, a chunk after it
      // would be read one byte too early.
      at += 8 + size + (size % 2);
    }
    ASSERT_TRUE(fmt_seen);
    // Fatal, because the next line divides by it.
    ASSERT_GT(block_align, 0);
    // Block align is the number of bytes in one frame over all channels. BN has two channels of 16
    // bits, so four bytes for each frame, and its 4651 frames take 18604 bytes.
    EXPECT_EQ(data_size / block_align, s.frames) << s.path;
  }
}

TEST(FolderSearchTest, CurrentDirectoryThenPathInOrder) {
  QTemporaryDir temp;
  const QDir root(temp.path());
  for (const char* dir : {"a/bin", "b/bin", "b/Sigilo_R", "c/bin", "c/Sigilo_R", "Sigilo_R"}) {
    root.mkpath(QString::fromLatin1(dir));
  }
  auto at = [&](const char* rel) { return root.filePath(QString::fromLatin1(rel)).toStdString(); };
  // Expected values are canonical paths, so that a temporary folder reached through a symbolic
  // link still compares equal.
  auto canon = [&](const char* rel) {
    return QDir(root.filePath(QString::fromLatin1(rel))).canonicalPath().toStdString();
  };
  // The second entry is in quotes, so the search must strip them to find the folder beside b/bin.
  const std::string path = at("a/bin") + ":\"" + at("b/bin") + "\":" + at("c/bin");
  EXPECT_EQ(SearchWorkingFolder(at("a/bin"), path), canon("b/Sigilo_R"));
  // b/bin comes earlier in the path and has a match too, so this result shows that the current
  // directory is tried before the path.
  EXPECT_EQ(SearchWorkingFolder(at("c/bin"), path), canon("c/Sigilo_R"));
  EXPECT_EQ(SearchWorkingFolder(at("Sigilo_R"), ""), canon("Sigilo_R"));  // started inside it
  // The root has a Sigilo_R folder, but it is two levels above a/bin. The search looks beside a
  // directory and no higher, so the result is empty.
  EXPECT_EQ(SearchWorkingFolder(at("a/bin"), at("a/bin")), "");
}

// One tab is asked about as two are; Descifrar never asks, nor does a
// Cifrar that refuses, which says why.
TEST_F(ActiveWindowTest, ASingleTabIsAskedAboutBeforeCifrarOnly) {
  Prepare(QStringLiteral("Saludos\tcordiales"));
  platform_.choices.push_back(2);  // Cancelar
  Click(main_window_->Cifrar);
  ASSERT_EQ(platform_.questions.size(), 1u);
  // The wording keeps its plural for a count of one; just the number changes.
  EXPECT_TRUE(platform_.questions[0].text.startsWith(QStringLiteral("El texto tiene 1 caracteres")))
      << platform_.questions[0].text.toStdString();
  EXPECT_EQ(Memo(), QStringLiteral("Saludos\tcordiales"));
  Prepare(QStringLiteral("Saludos\tcordiales"));
  Click(main_window_->Descifrar);
  EXPECT_TRUE(platform_.questions.empty());
  EXPECT_EQ(main_window_->CurrentTextState(), TextState::kDeciphered);
  // Descifrar left the text marked as deciphered, so the state is put back before Cifrar is tried
  // with a short key.
  main_window_->SetTextState(TextState::kPlain);
  Prepare(QStringLiteral("Saludos\tcordiales"), QStringLiteral("Ab3"));
  Click(main_window_->Cifrar);
  EXPECT_TRUE(platform_.questions.empty());
  EXPECT_EQ(Status(), QStringLiteral(" Ponga una clave 5 caracteres !!! "));
}

}  // namespace
}  // namespace sigilero::testing
