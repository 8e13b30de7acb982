// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A plain-text area that holds only Windows-1252 characters: whatever is
// typed, pasted or dropped that the code page lacks becomes '?', and only
// plain text is ever inserted.
#pragma once

#include <QPlainTextEdit>

namespace sigilero {

class Cp1252TextEdit : public QPlainTextEdit {
  Q_OBJECT

 public:
  using QPlainTextEdit::QPlainTextEdit;

 signals:
  // After a paste, a dropped text or characters typed in which `replaced`
  // characters that Windows-1252 lacks became '?'.
  void PastedReplaced(int replaced);

 protected:
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
};

}  // namespace sigilero
