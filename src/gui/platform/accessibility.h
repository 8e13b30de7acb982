// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What assistive technology (a screen reader, through AT-SPI) is told about
// the windows' controls: names, descriptions, roles and which widgets are
// left out. Nothing here changes how a widget looks.
#pragma once

#include <QString>
#include <initializer_list>

class QAbstractButton;
class QKeySequence;
class QLabel;
class QWidget;

namespace sigilero {

// A control's name (what it is or does) and description (its hint and key).
struct AccessibleText {
  QWidget* widget;
  QString name;
  QString description;
};
void SetAccessibleTexts(std::initializer_list<AccessibleText> texts);

// Leaves decorations (pictures, rules, boxes, dividers) out of the tree
// that assistive technology walks; their parents must skip them:
// SkipDecorations(). A top-level window is also read as a window.
void MarkAsDecoration(std::initializer_list<QWidget*> widgets);
void SkipDecorations(std::initializer_list<QWidget*> parents);

// A label that shows the latest message: a status bar whose name is the
// message, so that every new message reaches assistive technology as a
// change of name.
void MakeStatusLine(QLabel* label, const QString& description);

// A key as the descriptions say it, in Spanish: "Ctrl+Mayús+B", "F1",
// "Ctrl+Intro", "Supr".
QString SpanishKeyText(const QKeySequence& keys);

// A button whose caption says what it will do, or nothing: named `name`,
// followed by the caption when it has one.
void NameButtonWithCaption(QAbstractButton* button, const QString& name);

}  // namespace sigilero
