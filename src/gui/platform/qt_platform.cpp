// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/platform/qt_platform.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QUrl>
#include <stdexcept>

#include "gui/platform/cue_player.h"

namespace sigilero {
namespace {

// Carries out the window services with Qt's own dialogs, clipboard and printing. Each question or
// dialog is a modal object on the stack: a method builds it, runs it and turns the outcome into a
// plain value before it goes out of scope. Both file dialogs share one helper and differ by mode,
// and printing hands its lines to a routine that paints on a paged device. The sound player, made
// at the first cue, is the one thing kept between calls.
std::optional<QString> RunDialog(QWidget* parent, QFileDialog::AcceptMode mode,
                                 const QString& folder, const QString& pattern) {
  QFileDialog dialog(parent);
  dialog.setAcceptMode(mode);
  dialog.setFileMode(QFileDialog::AnyFile);  // a typed name need not exist yet
  // The save dialog asks before it replaces a file that exists ("No" goes
  // back to the dialog), in Qt's own words, which Qt's translations give in
  // Spanish.
  dialog.setDirectory(folder);
  // A `*` marks a filter. Without one, the part after the last dot sets both extension and filter:
  // "Sigilero.pdf" gives "pdf" and "*.pdf", with the name already filled in.
  if (pattern.contains(u'*')) {
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.setNameFilter(pattern);
  } else {  // a name to propose
    const QString suffix = QFileInfo(pattern).suffix();
    dialog.setDefaultSuffix(suffix);
    dialog.setNameFilter(QStringLiteral("*.") + suffix);
    dialog.selectFile(pattern);
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().constFirst();
}

}  // namespace

QtPlatform::QtPlatform(QObject* parent) : QObject(parent) {}

QtPlatform::~QtPlatform() = default;

void QtPlatform::PlayCue(Cue cue) {
  // The sound module loads at the first cue, not at start; without it the
  // cues stay silent.
  if (!player_loaded_) {
    // Set before the attempt, so that a failed load is not tried again at each cue: a true flag
    // with a null player means tried and absent, and the warning appears once.
    player_loaded_ = true;
    player_ = LoadCuePlayer(SoundModuleDirs());
    if (player_ == nullptr) qWarning("sigilero: no sound module, the sound cues stay silent");
  }
  if (player_ != nullptr) player_->Play(cue);
}

std::optional<QString> QtPlatform::OpenFileName(QWidget* parent, const QString& folder,
                                                const QString& pattern) {
  return RunDialog(parent, QFileDialog::AcceptOpen, folder, pattern);
}

std::optional<QString> QtPlatform::SaveFileName(QWidget* parent, const QString& folder,
                                                const QString& pattern) {
  return RunDialog(parent, QFileDialog::AcceptSave, folder, pattern);
}

bool QtPlatform::AskOkCancel(QWidget* parent, const QString& text, const QString& caption) {
  QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok | QMessageBox::Cancel,
                  parent);
  return box.exec() == QMessageBox::Ok;
}

bool QtPlatform::AskChoice(QWidget* parent, const QString& text, const QString& caption,
                           const QString& accept, const QString& reject) {
  QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::NoButton, parent);
  QPushButton* yes = box.addButton(accept, QMessageBox::AcceptRole);
  QPushButton* no = box.addButton(reject, QMessageBox::RejectRole);
  box.setDefaultButton(yes);
  box.setEscapeButton(no);
  box.exec();
  // These buttons are not standard ones, so exec()'s result does not name the answer; the clicked
  // button's pointer does.
  return box.clickedButton() == yes;
}

int QtPlatform::AskAmong(QWidget* parent, const QString& text, const QString& caption,
                         const QStringList& buttons) {
  QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::NoButton, parent);
  QList<QPushButton*> added;
  for (const QString& button : buttons) {
    // The size is read before the push, so with three buttons it runs 0, 1, 2 and only the last
    // gets the reject role. A single button is thus a reject button, and both default and escape.
    added.push_back(box.addButton(button, added.size() + 1 == buttons.size()
                                              ? QMessageBox::RejectRole
                                              : QMessageBox::AcceptRole));
  }
  // front() and back() need a non-empty list. With no buttons given, Qt adds an OK of its own,
  // which is not in `added`, so the answer is -1.
  if (!added.isEmpty()) {
    box.setDefaultButton(added.front());
    box.setEscapeButton(added.back());
  }
  box.exec();
  const qsizetype chosen = added.indexOf(static_cast<QPushButton*>(box.clickedButton()));
  return chosen < 0 || box.clickedButton() == nullptr ? -1 : static_cast<int>(chosen);
}

SaveAnswer QtPlatform::AskSaveDiscardCancel(QWidget* parent, const QString& text,
                                            const QString& caption) {
  QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::NoButton, parent);
  QPushButton* save = box.addButton(QStringLiteral("Salvar"), QMessageBox::AcceptRole);
  QPushButton* discard = box.addButton(QStringLiteral("No salvar"), QMessageBox::DestructiveRole);
  QPushButton* cancel = box.addButton(CancelCaption(), QMessageBox::RejectRole);
  box.setDefaultButton(save);
  box.setEscapeButton(cancel);
  box.exec();
  if (box.clickedButton() == save) return SaveAnswer::kSave;
  if (box.clickedButton() == discard) return SaveAnswer::kDiscard;
  // Also the answer when no button was clicked, so that only an explicit choice saves or discards.
  return SaveAnswer::kCancel;
}

std::optional<QString> QtPlatform::AskText(QWidget* parent, const QString& caption,
                                           const QString& label) {
  bool ok = false;
  QString text = QInputDialog::getText(parent, caption, label, QLineEdit::Normal, QString(), &ok);
  // The flag tells a cancelled prompt from an accepted empty text, as getText() returns an empty
  // string for both.
  if (!ok) return std::nullopt;
  return text;
}

void QtPlatform::ReportError(QWidget* parent, const QString& title, const QString& text) {
  QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, parent);
  box.exec();
}

QString QtPlatform::ClipboardText() const { return QGuiApplication::clipboard()->text(); }

void QtPlatform::SetClipboardText(const QString& text) {
  if (text.isEmpty()) {
    QGuiApplication::clipboard()->clear();
  } else {
    QGuiApplication::clipboard()->setText(text);
  }
}

void QtPlatform::OpenUrl(const QString& url) { QDesktopServices::openUrl(QUrl(url)); }

bool QtPlatform::Print(const QStringList& lines, const QString& job_title) {
  const QPrinterInfo default_printer = QPrinterInfo::defaultPrinter();
  if (default_printer.isNull()) return false;
  QPrinter printer(default_printer);
  printer.setDocName(job_title);
  PaintPages(printer, lines);
  return true;
}

void PaintPages(QPagedPaintDevice& device, const QStringList& lines) {
  QPainter painter;
  if (!painter.begin(&device)) throw std::runtime_error("No se puede imprimir.");
  QFont font(QStringLiteral("Courier New"));
  font.setStyleHint(QFont::TypeWriter);
  font.setPointSize(11);
  painter.setFont(font);
  painter.setPen(Qt::black);
  // Measured for the device, not the screen: at a printer's higher resolution the same 11 points
  // cover more pixels, and screen metrics would make the lines overlap.
  const QFontMetrics metrics(font, &device);
  const int line_height = metrics.lineSpacing();
  const int page_height = painter.viewport().height();
  int y = 0;
  for (const QString& line : lines) {
    // Tested before drawing, so a page starts only when a line needs it and no blank one trails.
    // With lines of 50 on a page of 120, two fit (0 and 50); the third would end at 150 and moves
    // on.
    if (y + line_height > page_height) {
      if (!device.newPage()) throw std::runtime_error("No se puede imprimir la página.");
      y = 0;
    }
    // drawText() takes the baseline, so the ascent puts the line's top at `y`.
    painter.drawText(0, y + metrics.ascent(), line);
    y += line_height;
  }
  // Ended by hand because the destructor would finish the job without telling of a failure.
  if (!painter.end()) throw std::runtime_error("No se puede imprimir.");
}

}  // namespace sigilero
