// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The platform services the windows use: sound cues, file dialogs, the
// OK/Cancel, two-choice and save questions, the text prompt, the error
// report, the clipboard, the browser and the printer. The program uses
// QtPlatform; tests replace it with a recording fake.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace sigilero {

// The program's three sound cues, named as their sound resources:
// TC, a short click: the usual cue of buttons and of a finished pass;
// BN, a longer tone: documents, the key-book button, the book's save and
// the end of an edit of the book;
// DISP, a shot of about a second: the key book's access button.
enum class Cue { TC, BN, DISP };

// The caption of a question's button that cancels, which Escape means.
inline QString CancelCaption() { return QStringLiteral("Cancelar"); }

// The answers to the question whether to save before closing.
enum class SaveAnswer { kSave, kDiscard, kCancel };

class Platform {
 public:
  virtual ~Platform() = default;

  // Starts a cue and returns at once; a new cue cuts off the one playing.
  virtual void PlayCue(Cue cue) = 0;

  // The open dialog, in `folder`, proposing `pattern`; default extension
  // "txt". nullopt when the user cancels.
  virtual std::optional<QString> OpenFileName(QWidget* parent, const QString& folder,
                                              const QString& pattern) = 0;
  // The save dialog, likewise; a file that exists is replaced only after the
  // dialog's own question, whose "No" goes back to the dialog.
  // `pattern` may also be a name to propose ("Sigilero.pdf"): its extension
  // is then the default one and the dialog lists the files that have it.
  virtual std::optional<QString> SaveFileName(QWidget* parent, const QString& folder,
                                              const QString& pattern) = 0;

  // A modal question with OK and Cancel and no icon; true for OK.
  virtual bool AskOkCancel(QWidget* parent, const QString& text, const QString& caption) = 0;

  // A modal question with two buttons of the given texts and no icon; true
  // for `accept`, false for `reject`, Escape or closing the box.
  virtual bool AskChoice(QWidget* parent, const QString& text, const QString& caption,
                         const QString& accept, const QString& reject) = 0;

  // A modal question with a button for each of `buttons` (the first the
  // default) and no icon; the index of the button chosen. Escape and closing
  // the box choose the last button; -1 when no button was chosen at all.
  virtual int AskAmong(QWidget* parent, const QString& text, const QString& caption,
                       const QStringList& buttons) = 0;

  // A modal question with "Salvar" (the default), "No salvar" and
  // "Cancelar" and no icon; Escape and closing the box cancel.
  virtual SaveAnswer AskSaveDiscardCancel(QWidget* parent, const QString& text,
                                          const QString& caption) = 0;

  // A modal prompt for one line of text; nullopt when the user cancels.
  virtual std::optional<QString> AskText(QWidget* parent, const QString& caption,
                                         const QString& label) = 0;

  // The error report: a modal message box with the error's text.
  virtual void ReportError(QWidget* parent, const QString& title, const QString& text) = 0;

  // The system clipboard's text; setting an empty text clears it.
  virtual QString ClipboardText() const = 0;
  virtual void SetClipboardText(const QString& text) = 0;

  // Hands a web address to the system's browser; failures are ignored.
  virtual void OpenUrl(const QString& url) = 0;

  // Prints plain lines in the print buffer's monospace font on
  // the default printer, without a dialog. False, and nothing printed, when
  // there is no default printer; throws std::runtime_error when printing
  // fails.
  [[nodiscard]] virtual bool Print(const QStringList& lines, const QString& job_title) = 0;
};

}  // namespace sigilero
