// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The desktop's questions as the user answers them: each button gives its
// own answer, Return and the keypad's Enter the default one, and Escape or
// closing the box the one that changes nothing.
#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "gui/platform/qt_platform.h"
#include "gui_fixture.h"

namespace sigilero::testing {
namespace {

// What the user does to the question on the screen.
using Act = std::function<void(QDialog*)>;

// A key pressed where the keyboard sends it: to the control with the focus
// in the question (its default button), else to the question itself.
Act Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  return [key, modifiers](QDialog* dialog) {
    QWidget* focus = QApplication::focusWidget();
    QWidget* target = focus != nullptr && focus->window() == dialog ? focus : dialog;
    QTest::keyClick(target, key, modifiers);
  };
}

Act Press(const char* text) {
  return [text](QDialog* dialog) {
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
      if (button->text().remove(u'&') == QString::fromUtf8(text)) {
        QTest::mouseClick(button, Qt::LeftButton);
        return;
      }
    }
    ADD_FAILURE() << "no button " << text;
    dialog->reject();
  };
}

Act CloseBox() {
  return [](QDialog* dialog) { dialog->close(); };
}

const Act kReturn = Key(Qt::Key_Return);
const Act kKeypadEnter = Key(Qt::Key_Enter, Qt::KeypadModifier);
const Act kEscape = Key(Qt::Key_Escape);

class QuestionsTest : public WindowsTest {
 protected:
  // Runs `ask` with `act` done to the question it shows; fails when it
  // shows none.
  template <typename Answer>
  Answer Answered(const std::function<Answer()>& ask, const Act& act, const char* what) {
    bool shown = false;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr) return;
      shown = true;
      act(dialog);
    });
    const Answer answer = ask();
    EXPECT_TRUE(shown) << what;
    return answer;
  }

  QtPlatform desktop_;
};

TEST_F(QuestionsTest, OkCancel) {
  const std::vector<std::tuple<const char*, Act, bool>> cases = {
      {"Aceptar", Press("Aceptar"), true}, {"Cancelar", Press("Cancelar"), false},
      {"Return", kReturn, true},           {"keypad Enter", kKeypadEnter, true},
      {"Escape", kEscape, false},          {"closing the box", CloseBox(), false},
  };
  for (const auto& [what, act, ok] : cases) {
    EXPECT_EQ(Answered<bool>(
                  [&] {
                    return desktop_.AskOkCancel(main_window_.get(), QStringLiteral("¿Borrar?"),
                                                QStringLiteral("Libro"));
                  },
                  act, what),
              ok)
        << what;
  }
}

TEST_F(QuestionsTest, AChoiceOfTwo) {
  const std::vector<std::tuple<const char*, Act, bool>> cases = {
      {"Guardar PDF", Press("Guardar PDF"), true},
      {"Cancelar", Press("Cancelar"), false},
      {"Return", kReturn, true},
      {"keypad Enter", kKeypadEnter, true},
      {"Escape", kEscape, false},
      {"closing the box", CloseBox(), false},
  };
  for (const auto& [what, act, accepted] : cases) {
    EXPECT_EQ(Answered<bool>(
                  [&] {
                    return desktop_.AskChoice(
                        main_window_.get(), QStringLiteral("¿Guardar la página como PDF?"),
                        QStringLiteral("Sigilero"), QStringLiteral("Guardar PDF"),
                        QStringLiteral("Cancelar"));
                  },
                  act, what),
              accepted)
        << what;
  }
}

// The damage question's three buttons; Escape and closing mean the last.
TEST_F(QuestionsTest, AChoiceAmongSeveral) {
  const QStringList buttons = {QStringLiteral("Abrir la copia anterior"),
                               QStringLiteral("Abrir igual"), QStringLiteral("Cancelar")};
  const std::vector<std::tuple<const char*, Act, int>> cases = {
      {"first", Press("Abrir la copia anterior"), 0},
      {"second", Press("Abrir igual"), 1},
      {"last", Press("Cancelar"), 2},
      {"Return", kReturn, 0},
      {"keypad Enter", kKeypadEnter, 0},
      {"Escape", kEscape, 2},
      {"closing the box", CloseBox(), 2},
  };
  for (const auto& [what, act, chosen] : cases) {
    const int answer = Answered<int>(
        [&] {
          return desktop_.AskAmong(main_window_.get(), QStringLiteral("¿Qué abrir?"),
                                   QStringLiteral("Libro"), buttons);
        },
        act, what);
    EXPECT_EQ(answer < 0 ? int(buttons.size()) - 1 : answer, chosen) << what;
  }
  // Two buttons: the first is still the default, the last still Escape's.
  const QStringList two = {QStringLiteral("Abrir igual"), QStringLiteral("Cancelar")};
  for (const auto& [what, act, chosen] :
       {std::tuple<const char*, Act, int>{"Return", kReturn, 0}, {"Escape", kEscape, 1}}) {
    const int answer = Answered<int>(
        [&] {
          return desktop_.AskAmong(main_window_.get(), QStringLiteral("¿Abrir?"),
                                   QStringLiteral("Libro"), two);
        },
        act, what);
    EXPECT_EQ(answer < 0 ? 1 : answer, chosen) << what;
  }
}

// The find prompt: the name typed, then Return or the keypad's Enter
// confirms it; Escape and closing give nothing.
TEST_F(QuestionsTest, ATypedAnswer) {
  const auto typed = [](const Act& then) -> Act {
    return [then](QDialog* dialog) {
      auto* field = dialog->findChild<QLineEdit*>();
      ASSERT_NE(field, nullptr);
      field->setFocus();
      QTest::keyClicks(field, QStringLiteral("Ana"));
      then(dialog);
    };
  };
  const std::vector<std::tuple<const char*, Act, std::optional<QString>>> cases = {
      {"Return", typed(kReturn), QStringLiteral("Ana")},
      {"keypad Enter", typed(kKeypadEnter), QStringLiteral("Ana")},
      {"Escape", typed(kEscape), std::nullopt},
      {"closing the box", typed(CloseBox()), std::nullopt},
  };
  for (const auto& [what, act, expected] : cases) {
    EXPECT_EQ(Answered<std::optional<QString>>(
                  [&] {
                    return desktop_.AskText(main_window_.get(), QStringLiteral("Libro"),
                                            QStringLiteral("Nombre a buscar:"));
                  },
                  act, what),
              expected)
        << what;
  }
}

}  // namespace
}  // namespace sigilero::testing
