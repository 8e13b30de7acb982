// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window's text area and status line as every handler of the
// window uses them: its whole text in Windows-1252 with CR LF line breaks,
// its lines as shown, and the messages of the status line. It calls no
// handler.
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <string>

#include "gui/main_window/main_window.h"
#include "gui/platform/text_codec.h"

namespace {

constexpr QChar kParagraphSeparator(0x2029);

// The text area keeps line breaks as paragraphs: CR LF, and any lone CR or
// LF, is one break.
QString ForDisplay(std::string_view cp1252) { return sigilero::ToQString(cp1252, true); }

}  // namespace

// ---- Text area -------------------------------------------------------------

std::string MainWindow::MemoText() const {
  // The raw text keeps no-break spaces as they are; paragraphs become CR LF.
  return sigilero::ToCp1252(Memo1->document()->toRawText(), kParagraphSeparator.unicode());
}

void MainWindow::MemoClear() { Memo1->clear(); }

void MainWindow::MemoClearUndoably() {
  QTextCursor cursor(Memo1->document());
  cursor.select(QTextCursor::Document);
  cursor.removeSelectedText();
}

void MainWindow::MemoAdd(std::string_view text) {
  std::string content = MemoText();
  if (!content.empty() && !content.ends_with("\r\n")) content.append("\r\n");
  content.append(text);
  content.append("\r\n");
  MemoSetText(content);
}

void MainWindow::MemoSetText(std::string_view text) { Memo1->setPlainText(ForDisplay(text)); }

void MainWindow::KeepLongLayouts(int from, int added) {
  // Qt lays a paragraph out whole, and by default forgets that layout at
  // once: each blink of the caret and each paint of a long paragraph (a
  // cipher text is one) then analyses all of it again. A long paragraph
  // keeps its layout; the document tells of a change before it lays the
  // paragraph out.
  constexpr int kLongParagraph = 4096;
  const QTextDocument* doc = Memo1->document();
  const QTextBlock last = doc->findBlock(from + added);
  for (QTextBlock block = doc->findBlock(from); block.isValid(); block = block.next()) {
    if (block.length() > kLongParagraph) block.layout()->setCacheEnabled(true);
    if (block == last) break;
  }
}

QStringList MainWindow::MemoDisplayLines() const {
  QStringList lines;
  const QTextDocument* doc = Memo1->document();
  // The text area lays out only the blocks it has shown; lay out the others
  // too, at its width, so that every paragraph is wrapped as it would show.
  const auto* plain_layout = qobject_cast<QPlainTextDocumentLayout*>(doc->documentLayout());
  for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
    if (plain_layout != nullptr) plain_layout->ensureBlockLayout(block);
    const QString text = block.text();
    const QTextLayout* layout = block.layout();
    if (layout == nullptr || layout->lineCount() == 0) {
      lines.append(text);
      continue;
    }
    for (int i = 0; i < layout->lineCount(); ++i) {
      const QTextLine line = layout->lineAt(i);
      lines.append(text.mid(line.textStart(), line.textLength()));
    }
  }
  if (!lines.isEmpty() && lines.constLast().isEmpty()) lines.removeLast();
  return lines;
}

// ---- Status line -----------------------------------------------------------

void MainWindow::ShowMessage(const QString& text) {
  Avisos->setText(text);
  Avisos->adjustSize();  // it grows rightwards from its place in the layout
}

void MainWindow::RepaintNow(QWidget* button) {
  Avisos->repaint();
  if (button != nullptr) button->repaint();
}
