// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/platform/cp1252_text_edit.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>

#include "gui/platform/text_codec.h"

namespace sigilero {

// Data without text, such as a bare picture, is turned away here, before insertFromMimeData() is
// asked.
bool Cp1252TextEdit::canInsertFromMimeData(const QMimeData* source) const {
  return source->hasText();
}

void Cp1252TextEdit::insertFromMimeData(const QMimeData* source) {
  if (!source->hasText()) return;
  const QString pasted = source->text();
  const QString kept = Cp1252Only(pasted);
  insertPlainText(kept);
  // Counted after the insert, whose change empties the status line.
  if (const qsizetype replaced = ReplacedCount(pasted, kept); replaced > 0) {
    emit PastedReplaced(int(replaced));
  }
}

void Cp1252TextEdit::keyPressEvent(QKeyEvent* event) {
  const QString typed = event->text();
  // Keys without text, control characters such as Return, and a read-only area all take the base
  // class's path below.
  if (!typed.isEmpty() && typed.at(0).isPrint() && !isReadOnly()) {
    if (const QString kept = Cp1252Only(typed); kept != typed) {
      // The base class would insert the event's own text, so the substitute goes in here and the
      // key ends: a typed omega becomes '?' and counts as one replacement.
      insertPlainText(kept);
      event->accept();
      // Counted after the insert, whose change empties the status line.
      emit PastedReplaced(int(ReplacedCount(typed, kept)));
      return;
    }
  }
  QPlainTextEdit::keyPressEvent(event);
}

void Cp1252TextEdit::inputMethodEvent(QInputMethodEvent* event) {
  const QString commit = Cp1252Only(event->commitString());
  if (commit == event->commitString()) {
    QPlainTextEdit::inputMethodEvent(event);
    return;
  }
  // Only the committed text changes; the preedit, its attributes and the replacement range carry
  // over, so the composition goes on undisturbed. The preedit stays unfiltered because it is not
  // yet part of the document.
  QInputMethodEvent clean(event->preeditString(), event->attributes());
  clean.setCommitString(commit, event->replacementStart(), event->replacementLength());
  QPlainTextEdit::inputMethodEvent(&clean);
  emit PastedReplaced(int(ReplacedCount(event->commitString(), commit)));
}

}  // namespace sigilero
