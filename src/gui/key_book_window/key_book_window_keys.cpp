// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/key_book_window/key_book_window_keys.h"

#include <QKeyEvent>
#include <QListView>
#include <QShortcut>
#include <utility>

#include "gui/key_book_window/key_book_window.h"

namespace sigilero {
namespace {

bool IsReturn(const QKeyEvent* key) {
  return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
         (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Return in the entry fields and the lists confirms an armed operation;
// Delete in a list arms a delete.
class EntryKeys : public QObject {
 public:
  explicit EntryKeys(KeyBookWindow& window) : QObject(&window), window_(window) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (IsReturn(key)) {
      // Entrar is enabled exactly while an operation is armed.
      if (!window_.Entrar->isEnabled()) return false;
      window_.Entrar->click();
      return true;
    }
    if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier &&
        qobject_cast<QListView*>(watched) != nullptr) {
      window_.BorrarDat->click();
      return true;
    }
    return false;
  }

 private:
  KeyBookWindow& window_;
};

}  // namespace

void InstallKeyBookKeys(KeyBookWindow& w) {
  const std::pair<QKeySequence, QAbstractButton*> buttons[] = {
      {NewListKey(), w.SpeedNuevaLis},
      {ChangeKey(), w.Cambiar},
      {SendKey(), w.aSigilo},
      {QKeySequence(Qt::CTRL | Qt::Key_Enter), w.aSigilo},  // the keypad's
      {SaveBookKey(), w.SalvDat},
  };
  for (const auto& [keys, button] : buttons) {
    auto* shortcut = new QShortcut(keys, &w);
    // A disabled button ignores the click, as it ignores the mouse.
    QObject::connect(shortcut, &QShortcut::activated, button, &QAbstractButton::click);
  }
  // Insert always answers, also where the add button is disabled.
  auto* insert = new QShortcut(AddKey(), &w);
  QObject::connect(insert, &QShortcut::activated, &w, [&w] { w.InsertPressed(); });
  auto* escape = new QShortcut(ResetKey(), &w);
  QObject::connect(escape, &QShortcut::activated, &w, [&w] {
    if (w.Entrar->isEnabled()) w.Reset->click();
  });
  QObject::connect(w.Clave1, &QLineEdit::returnPressed, w.PistolaButton, &QAbstractButton::click);
  auto* entry_keys = new EntryKeys(w);
  for (QWidget* field : {w.NombreA, w.Clon, w.Clave, w.Observ}) {
    field->installEventFilter(entry_keys);
  }
  for (int page = 1; page <= 7; ++page) w.PageList(page)->installEventFilter(entry_keys);
}

}  // namespace sigilero
