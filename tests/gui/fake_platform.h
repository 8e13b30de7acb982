// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A recording stand-in for the platform services: it keeps every cue,
// question, prompt, error report, address and print job, and answers the
// dialogs, questions and prompts with what the test queued. Its clipboard is
// a plain text.
#pragma once

#include <QCursor>
#include <QGuiApplication>
#include <QString>
#include <QStringList>
#include <deque>
#include <optional>
#include <vector>

#include "gui/platform/platform.h"

namespace sigilero::testing {

// Whether the program shows its busy cursor right now.
inline bool BusyCursorShown() {
  const QCursor* cursor = QGuiApplication::overrideCursor();
  return cursor != nullptr && cursor->shape() == Qt::WaitCursor;
}

class FakePlatform : public Platform {
 public:
  // Dialogs and error reports also record whether they came up under the
  // busy cursor (they should not).
  struct Dialog {
    bool save = false;
    QString folder;
    QString pattern;
    bool busy = false;
  };
  struct Error {
    QString title;
    QString text;
    bool busy = false;
  };
  struct Question {
    QString text;
    QString caption;
    QStringList buttons;  // of a choice or the save question; empty for OK/Cancel
  };
  struct Prompt {
    QString caption;
    QString label;
  };

  void PlayCue(Cue cue) override { cues.push_back(cue); }

  std::optional<QString> OpenFileName(QWidget*, const QString& folder,
                                      const QString& pattern) override {
    dialogs.push_back({false, folder, pattern, BusyCursorShown()});
    return NextFile();
  }
  std::optional<QString> SaveFileName(QWidget*, const QString& folder,
                                      const QString& pattern) override {
    dialogs.push_back({true, folder, pattern, BusyCursorShown()});
    return NextFile();
  }

  bool AskOkCancel(QWidget*, const QString& text, const QString& caption) override {
    questions.push_back({text, caption, {}});
    return NextAnswer();
  }
  bool AskChoice(QWidget*, const QString& text, const QString& caption, const QString& accept,
                 const QString& reject) override {
    questions.push_back({text, caption, {accept, reject}});
    return NextAnswer();
  }

  int AskAmong(QWidget*, const QString& text, const QString& caption,
               const QStringList& buttons) override {
    questions.push_back({text, caption, buttons});
    if (choices.empty()) return buttons.isEmpty() ? -1 : int(buttons.size()) - 1;
    const int choice = choices.front();
    choices.pop_front();
    return choice;
  }

  SaveAnswer AskSaveDiscardCancel(QWidget*, const QString& text, const QString& caption) override {
    questions.push_back({text, caption, {"Salvar", "No salvar", "Cancelar"}});
    if (save_answers.empty()) return SaveAnswer::kCancel;
    const SaveAnswer answer = save_answers.front();
    save_answers.pop_front();
    return answer;
  }

  std::optional<QString> AskText(QWidget*, const QString& caption, const QString& label) override {
    prompts.push_back({caption, label});
    return TakeFirst(texts);
  }

  void ReportError(QWidget*, const QString& title, const QString& text) override {
    errors.push_back({title, text, BusyCursorShown()});
  }

  QString ClipboardText() const override { return clipboard; }
  void SetClipboardText(const QString& text) override { clipboard = text; }

  void OpenUrl(const QString& url) override { urls.push_back(url); }

  bool Print(const QStringList& lines, const QString& job_title) override {
    if (!has_printer) return false;
    printed.push_back(lines);
    print_titles.push_back(job_title);
    return true;
  }

  // Answers for the next dialogs: a file name, or nullopt for Cancel.
  std::deque<std::optional<QString>> files;
  // Answers for the next questions: true for OK or a choice's first button
  // (Cancel or the second button when none is queued).
  std::deque<bool> answers;
  // Answers for the next questions among several buttons: the index of the
  // button (the last one, Cancel, when none is queued).
  std::deque<int> choices;
  // Answers for the next save questions (Cancel when none is queued).
  std::deque<SaveAnswer> save_answers;
  // Answers for the next text prompts: a text, or nullopt for Cancel (the
  // default).
  std::deque<std::optional<QString>> texts;
  QString clipboard;
  bool has_printer = true;

  std::vector<Cue> cues;
  std::vector<Dialog> dialogs;
  std::vector<Question> questions;
  std::vector<Prompt> prompts;
  std::vector<Error> errors;
  QStringList urls;
  std::vector<QStringList> printed;
  QStringList print_titles;

  // The texts of the error reports, in order.
  QStringList ErrorTexts() const {
    QStringList reported;
    for (const Error& e : errors) reported << e.text;
    return reported;
  }

  void Reset() {
    cues.clear();
    dialogs.clear();
    questions.clear();
    prompts.clear();
    errors.clear();
    urls.clear();
    printed.clear();
    print_titles.clear();
  }

 private:
  std::optional<QString> NextFile() { return TakeFirst(files); }

  bool NextAnswer() {
    if (answers.empty()) return false;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
  }

  // The first queued answer, or nothing. Swapped out rather than copied:
  // GCC 12 warns (wrongly) that a copied optional<QString> may be
  // uninitialised.
  static std::optional<QString> TakeFirst(std::deque<std::optional<QString>>& queue) {
    std::optional<QString> first;
    if (!queue.empty()) {
      first.swap(queue.front());
      queue.pop_front();
    }
    return first;
  }
};

}  // namespace sigilero::testing
