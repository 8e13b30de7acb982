// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The windows as a screen reader finds them (the tree of accessible
// interfaces, the names and roles it reads, the events it hears) and the
// main window's focus keys. The key book's keys have tests of their own.
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>
#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QListView>
#include <QRegularExpression>
#include <QSet>
#include <QTextCursor>
#include <algorithm>
#include <functional>
#include <vector>

#include "gui_fixture.h"
#include "keybook/entry_line.h"

namespace sigilero::testing {
namespace {

// What a screen reader meets walking a window: every interface under it.
void Walk(QAccessibleInterface* iface, std::vector<QAccessibleInterface*>& found) {
  found.push_back(iface);
  for (int i = 0; i < iface->childCount(); ++i) {
    if (QAccessibleInterface* child = iface->child(i)) Walk(child, found);
  }
}

// The roles of the controls a user works with; scroll bars belong to their
// text area or list.
bool IsControl(QAccessible::Role role) {
  switch (role) {
    case QAccessible::PushButton:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::EditableText:
    case QAccessible::List:
    case QAccessible::ComboBox:
    case QAccessible::SpinBox:
    case QAccessible::PageTab:
      return true;
    default:
      return false;
  }
}

// Parts of a control, such as a page tab, have no object of their own.
QString ObjectName(QAccessibleInterface* iface) {
  return iface->object() != nullptr ? iface->object()->objectName() : QString();
}

QString Describe(QAccessibleInterface* iface) {
  return ObjectName(iface) + QStringLiteral(" (role ") + QString::number(iface->role()) + u')';
}

// Records the accessibility events that the windows send while it lives.
// Qt sends them only while the platform's accessibility is active, as it is
// once a screen reader has connected: the recorder turns it on meanwhile.
class EventRecorder {
 public:
  EventRecorder() : platform_(QGuiApplicationPrivate::platformIntegration()->accessibility()) {
    events_ = &events;
    previous_ = QAccessible::installUpdateHandler(&Record);
    was_active_ = platform_->isActive();
    platform_->setActive(true);
  }
  ~EventRecorder() {
    platform_->setActive(was_active_);
    QAccessible::installUpdateHandler(previous_);
    events_ = nullptr;
  }
  EventRecorder(const EventRecorder&) = delete;
  EventRecorder& operator=(const EventRecorder&) = delete;

  bool Saw(const QObject* object, QAccessible::Event type) const {
    return std::any_of(events.begin(), events.end(),
                       [&](const auto& e) { return e.first == object && e.second == type; });
  }

  std::vector<std::pair<const QObject*, QAccessible::Event>> events;

 private:
  static void Record(QAccessibleEvent* event) {
    if (events_ != nullptr) events_->emplace_back(event->object(), event->type());
  }
  static inline std::vector<std::pair<const QObject*, QAccessible::Event>>* events_ = nullptr;

  QPlatformAccessibility* platform_;
  QAccessible::UpdateHandler previous_ = nullptr;
  bool was_active_ = false;
};

class AccessibilityTest : public WindowsTest {
 protected:
  void SetUp() override {
    WindowsTest::SetUp();
    main_window_->show();
    key_book_->show();
  }
};

TEST_F(AccessibilityTest, EveryControlHasANameAndDecorationsAreLeftOut) {
  const QRegularExpression letter_or_digit(QStringLiteral("[\\p{L}\\p{N}]"));
  const QSet<QString> decorations = {
      QStringLiteral("Image1"),    QStringLiteral("Image2"),  QStringLiteral("Image3"),
      QStringLiteral("Image4"),    QStringLiteral("Image5"),  QStringLiteral("Image6"),
      QStringLiteral("Image7"),    QStringLiteral("Image8"),  QStringLiteral("Image9"),
      QStringLiteral("Image10"),   QStringLiteral("Image11"), QStringLiteral("Label1"),
      QStringLiteral("Label3"),    QStringLiteral("Label4"),  QStringLiteral("Label8"),
      QStringLiteral("RichEdit1"), QStringLiteral("Panel2"),  QStringLiteral("Panel13"),
      QStringLiteral("Panel23")};
  int controls = 0;
  for (QWidget* window :
       {static_cast<QWidget*>(main_window_.get()), static_cast<QWidget*>(key_book_.get())}) {
    std::vector<QAccessibleInterface*> found;
    Walk(QAccessible::queryAccessibleInterface(window), found);
    for (QAccessibleInterface* iface : found) {
      const QString object_name = ObjectName(iface);
      // Key-book labels of the same names are advice and titles, read out.
      if (window == main_window_.get() || !object_name.startsWith(QStringLiteral("Label"))) {
        EXPECT_FALSE(decorations.contains(object_name)) << Describe(iface).toStdString();
      }
      if (!IsControl(iface->role())) continue;
      ++controls;
      EXPECT_TRUE(iface->text(QAccessible::Name).contains(letter_or_digit))
          << Describe(iface).toStdString() << " is named \""
          << iface->text(QAccessible::Name).toStdString() << '"';
    }
  }
  // The fourteen controls of the main window; the key book's ten buttons,
  // four entry fields, seven lists and seven header fields; its page tabs.
  EXPECT_GE(controls, 14 + 21 + 7 + 8);
}

TEST_F(AccessibilityTest, ButtonsAreNamedByTheirActionAndFieldsByTheirLabels) {
  struct Case {
    QWidget* widget;
    QString name;
  };
  const std::vector<Case> cases = {
      {main_window_->Cifrar, QStringLiteral("Cifrar")},
      {main_window_->Memo1, QStringLiteral("Texto del mensaje")},
      {key_book_->SalvDat, QStringLiteral("Salvar")},
      {key_book_->ListBox3, QStringLiteral("Entradas de la página 3")},
      {key_book_->Entrar, QStringLiteral("Entrar")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QAccessible::queryAccessibleInterface(c.widget)->text(QAccessible::Name), c.name)
        << c.widget->objectName().toStdString();
  }
  // The armed operation is part of the confirm button's name.
  key_book_->SpeedNuevaLisClick();
  key_book_->AddDatClick();
  EXPECT_EQ(QAccessible::queryAccessibleInterface(key_book_->Entrar)->text(QAccessible::Name),
            QStringLiteral("Entrar: Añadir Datos"));
  // The hint is the description; the labels point at their fields.
  QAccessibleInterface* key = QAccessible::queryAccessibleInterface(main_window_->Clave);
  EXPECT_TRUE(QAccessible::queryAccessibleInterface(main_window_->Cifrar)
                  ->text(QAccessible::Description)
                  .contains(QStringLiteral("Ctrl+E")));
  const auto labels = key->relations(QAccessible::Label);
  ASSERT_EQ(labels.size(), 1);
  EXPECT_EQ(labels.constFirst().first->object(), main_window_->Label2);
}

// Each button that a key clicks from anywhere in its window says that key,
// in Spanish, at the end of its description; the key is the one that
// clicks it.
TEST_F(AccessibilityTest, EachButtonSaysTheKeyThatClicksIt) {
  const std::pair<QAbstractButton*, QString> cases[] = {
      {main_window_->Traer, QStringLiteral("Ctrl+O")},
      {main_window_->Salvar, QStringLiteral("Ctrl+S")},
      {main_window_->Imprimir, QStringLiteral("Imprime el texto. Ctrl+P")},
      {main_window_->Cifrar, QStringLiteral("Codificar texto. Ctrl+E")},
      {main_window_->Descifrar, QStringLiteral("Descifrar el código. Ctrl+D")},
      {main_window_->LibroClaves, QStringLiteral("Claves y agentes. Ctrl+L")},
      {main_window_->INFO, QStringLiteral("Lea atentamente esta información. F1")},
      {main_window_->Borrar, QStringLiteral("Borra el texto, la clave y el clon. Ctrl+Mayús+B")},
      {main_window_->QuitarAcentos,
       QStringLiteral("Primero filtrar texto ASCII: quita acentos y eñes. Ctrl+Mayús+F")},
      {key_book_->SpeedNuevaLis, QStringLiteral("Empieza un libro nuevo. Ctrl+N")},
      {key_book_->SalvDat, QStringLiteral("Salva el libro. Ctrl+S")},
      {key_book_->aSigilo,
       QStringLiteral("Prepara el envío del clon y la clave a la ventana principal. Ctrl+Intro")},
      {key_book_->AddDat, QStringLiteral("Prepara una entrada nueva. Insert")},
      {key_book_->Cambiar, QStringLiteral("Prepara el cambio de la entrada elegida. F2")},
      {key_book_->Reset, QStringLiteral("Resetea datos presentados y anula la operación. Escape")},
  };
  for (const auto& [button, description] : cases) {
    EXPECT_EQ(QAccessible::queryAccessibleInterface(button)->text(QAccessible::Description),
              description)
        << button->objectName().toStdString();
  }
}

// The four operation buttons show their captions, and a screen reader
// reads the same words.
TEST_F(AccessibilityTest, TheFourOperationsShowAndAreNamedByTheirCaptions) {
  const std::pair<QAbstractButton*, QString> cases[] = {
      {key_book_->aSigilo, QStringLiteral("Clon y Clave al Sigilero")},
      {key_book_->AddDat, QStringLiteral("Añadir Datos")},
      {key_book_->BorrarDat, QStringLiteral("Borrar estos datos")},
      {key_book_->Cambiar, QStringLiteral("Cambiar los Datos")},
  };
  for (const auto& [button, caption] : cases) {
    EXPECT_EQ(button->text(), caption) << button->objectName().toStdString();
    EXPECT_EQ(QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name), caption)
        << button->objectName().toStdString();
  }
}

// A page's list is read entry by entry: each entry line as it shows, in
// the page's order, and the chosen one said to be chosen. The lists are
// views over the book's pages; a reader meets what seven lists of items
// gave it before.
TEST_F(AccessibilityTest, EachPageListReadsItsEntriesOneByOne) {
  key_book_->SpeedNuevaLisClick();
  const std::vector<Entry> entries = {
      {QStringLiteral("Zoe"), QStringLiteral("0123456789"), QStringLiteral("47213"),
       QStringLiteral("x")},
      {QStringLiteral("Ana"), QStringLiteral("6210889350"), QStringLiteral("C1VhE"), {}},
      {QStringLiteral("Beto"), {}, QStringLiteral("k9"), QStringLiteral("primo")}};
  for (const Entry& e : entries) {
    key_book_->AddDatClick();
    Fill(e);
    key_book_->EntrarClick();
  }
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(key_book_->ListBox1);
  ASSERT_EQ(list->role(), QAccessible::List);
  ASSERT_EQ(list->childCount(), 3);
  for (int row = 0; row < 3; ++row) {
    const Entry& e = entries[static_cast<size_t>(row)];
    QAccessibleInterface* item = list->child(row);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->role(), QAccessible::ListItem);
    EXPECT_EQ(item->text(QAccessible::Name),
              ToQString(BuildEntryLine(ToCp1252(e.name), ToCp1252(e.clone), ToCp1252(e.key),
                                       ToCp1252(e.remark))));
  }
  key_book_->ListBox1->setCurrentIndex(key_book_->ListBox1->model()->index(1, 0));
  EXPECT_TRUE(list->child(1)->state().selected);
  EXPECT_FALSE(list->child(0)->state().selected);
  EXPECT_EQ(QAccessible::queryAccessibleInterface(key_book_->ListBox2)->childCount(), 0);
}

TEST_F(AccessibilityTest, NewMessagesReachAssistiveTechnologyAsStatusBarNames) {
  EventRecorder recorder;
  struct Case {
    const char* what;
    QLabel* line;
    std::function<void()> act;
    QString message;
  };
  const std::vector<Case> cases = {
      {"refused encipher", main_window_->Avisos,
       [this] { QTest::mouseClick(main_window_->Cifrar, Qt::LeftButton); },
       QStringLiteral("No hay Texto a procesar !!!")},
      {"short access key", key_book_->L4,
       [this] {
         key_book_->Clave1->setText(QStringLiteral("12"));
         QTest::mouseClick(key_book_->PistolaButton, Qt::LeftButton);
       },
       QStringLiteral("Clave inferior a cinco caracteres !!!")},
  };
  for (const Case& c : cases) {
    recorder.events.clear();
    c.act();
    EXPECT_TRUE(recorder.Saw(c.line, QAccessible::NameChanged)) << c.what;
    QAccessibleInterface* line = QAccessible::queryAccessibleInterface(c.line);
    EXPECT_EQ(line->role(), QAccessible::StatusBar) << c.what;
    EXPECT_EQ(line->text(QAccessible::Name), c.message) << c.what;
  }
}

TEST_F(AccessibilityTest, TabTypesATabInTheTextAreaAndCtrlTabLeavesIt) {
  key_book_->hide();
  main_window_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(main_window_.get()));
  struct Case {
    const char* what;
    bool clone_enabled;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QWidget* focus_after;
  };
  const std::vector<Case> cases = {
      {.what = "Tab",
       .clone_enabled = false,
       .key = Qt::Key_Tab,
       .modifiers = Qt::NoModifier,
       .focus_after = main_window_->Memo1},
      {.what = "Ctrl+Tab, clone field disabled",
       .clone_enabled = false,
       .key = Qt::Key_Tab,
       .modifiers = Qt::ControlModifier,
       .focus_after = main_window_->Clave},
      {.what = "Ctrl+Tab",
       .clone_enabled = true,
       .key = Qt::Key_Tab,
       .modifiers = Qt::ControlModifier,
       .focus_after = main_window_->Clave},
      {.what = "Ctrl+Shift+Tab",
       .clone_enabled = false,
       .key = Qt::Key_Backtab,
       .modifiers = Qt::ControlModifier | Qt::ShiftModifier,
       .focus_after = main_window_->T_O},
  };
  for (const Case& c : cases) {
    main_window_->Clon_X->setEnabled(c.clone_enabled);
    SetMemo(QStringLiteral("Hola"));
    main_window_->Memo1->setFocus();
    main_window_->Memo1->moveCursor(QTextCursor::End);
    QTest::keyClick(main_window_->Memo1, c.key, c.modifiers);
    EXPECT_EQ(QApplication::focusWidget(), c.focus_after) << c.what;
    EXPECT_EQ(Memo(), c.focus_after == main_window_->Memo1 ? QStringLiteral("Hola\t")
                                                           : QStringLiteral("Hola"))
        << c.what;
  }
}

// Ctrl+Tab and Ctrl+Shift+Tab move on from every control that takes the
// focus, round the order a user expects: the text area, the key field, the
// clone field (when enabled), the clone field's switch, the maker's page.
// Tab and Shift+Tab go the same way from the fields and the buttons.
TEST_F(AccessibilityTest, CtrlTabMovesOnFromEveryControlInOrder) {
  key_book_->hide();
  main_window_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(main_window_.get()));
  MainWindow& w = *main_window_;
  for (const bool clone_enabled : {true, false}) {
    w.Clon_X->setEnabled(clone_enabled);
    std::vector<QWidget*> order = {w.Memo1, w.Clave, w.Clon_X, w.ClonXButton, w.T_O};
    if (!clone_enabled) order.erase(order.begin() + 2);
    const std::string what = clone_enabled ? "clone enabled, from " : "clone disabled, from ";
    for (size_t i = 0; i < order.size(); ++i) {
      QWidget* next = order[(i + 1) % order.size()];
      QWidget* previous = order[(i + order.size() - 1) % order.size()];
      const std::string from = what + order[i]->objectName().toStdString();
      order[i]->setFocus();
      QTest::keyClick(order[i], Qt::Key_Tab, Qt::ControlModifier);
      EXPECT_EQ(QApplication::focusWidget(), next) << "Ctrl+Tab, " << from;
      order[i]->setFocus();
      QTest::keyClick(order[i], Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
      EXPECT_EQ(QApplication::focusWidget(), previous) << "Ctrl+Shift+Tab, " << from;
      if (order[i] == w.Memo1) continue;  // where Tab types a tab
      order[i]->setFocus();
      QTest::keyClick(order[i], Qt::Key_Tab);
      EXPECT_EQ(QApplication::focusWidget(), next) << "Tab, " << from;
    }
  }
  EXPECT_EQ(Memo(), QString());
}

TEST_F(AccessibilityTest, TheDotButtonsShowTheFocus) {
  key_book_->hide();
  main_window_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(main_window_.get()));
  for (QWidget* dot : {static_cast<QWidget*>(main_window_->T_O),
                       static_cast<QWidget*>(main_window_->ClonXButton)}) {
    main_window_->Memo1->setFocus();
    const QImage plain = dot->grab().toImage();
    dot->setFocus();
    EXPECT_NE(dot->grab().toImage(), plain) << dot->objectName().toStdString();
    main_window_->Memo1->setFocus();
    EXPECT_EQ(dot->grab().toImage(), plain) << dot->objectName().toStdString();
  }
}

}  // namespace
}  // namespace sigilero::testing
