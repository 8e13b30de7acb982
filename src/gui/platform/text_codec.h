// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The one place where the windows' QString meets the core's Windows-1252
// bytes, and the guard that keeps the text controls inside Windows-1252.
#pragma once

#include <QLineEdit>
#include <QString>
#include <QStringView>
#include <QValidator>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "documents/field_filters.h"

namespace sigilero {

// With `lf_breaks`, each CR LF pair and each lone CR becomes one LF.
QString ToQString(std::string_view cp1252, bool lf_breaks = false);
// Each `paragraph` unit (unless 0) becomes CR LF.
std::string ToCp1252(QStringView text, char16_t paragraph = 0);

// Every character that Windows-1252 lacks becomes '?'.
QString Cp1252Only(const QString& text);

// How many characters Cp1252Only(original), given as `kept`, made '?'.
qsizetype ReplacedCount(const QString& original, const QString& kept);

// A line-edit validator that replaces, in place, what Windows-1252 lacks,
// and, when asked, turns letters to upper case as they are typed.
//
// With the digits filter, what the user types, pastes or drops keeps its
// digits only; an edit that keeps nothing is refused, and the field stays
// exactly as it was, its selection and caret included.
//
// With a typing limit it also stands in for the field's maximum length: of
// what the user types, pastes or drops, the field keeps what fits in
// `max_typed` characters (the first ones), while the program may still set
// a longer text. Install it with Install(), which lifts the field's own
// maximum length.
class Cp1252Validator : public QValidator {
 public:
  explicit Cp1252Validator(bool upper_case, QObject* parent = nullptr)
      : QValidator(parent), upper_case_(upper_case), max_typed_(-1) {}
  Cp1252Validator(bool upper_case, int max_typed, QLineEdit* field,
                  FieldFilter filter = FieldFilter::kCp1252);
  static void Install(QLineEdit* field, bool upper_case, int max_typed,
                      FieldFilter filter = FieldFilter::kCp1252);
  State validate(QString& input, int& pos) const override;

  // Called, with the typing limit, each time an edit of the user's was cut
  // to fit it or refused because nothing more fits.
  void SetCutNotice(std::function<void(int)> notice) { cut_notice_ = std::move(notice); }
  // Called, with the status line's text, each time the filter left out or
  // replaced something that the user inserted, or refused it.
  void SetFilterNotice(std::function<void(const QString&)> notice) {
    filter_notice_ = std::move(notice);
  }

 protected:
  // Whether the edit being validated is the user's: the program's own writes
  // (QLineEdit::setText) start with an empty undo history; a user's edit has
  // just added to it.
  bool IsUsersEdit() const { return field_ != nullptr && field_->isUndoAvailable(); }

 private:
  // Where an edit that left `input` with the cursor at `pos` put its
  // inserted text: the old text's first `prefix` characters, the inserted
  // ones up to `pos`, then the old text's last `suffix` characters. Unset
  // when the edit does not read so.
  struct EditSplit {
    qsizetype prefix;
    qsizetype suffix;
  };
  std::optional<EditSplit> SplitEdit(const QString& input, int pos) const;
  // Cuts what the user inserted down to what fits; false when nothing does.
  bool KeepWhatFits(QString& input, int& pos) const;
  // Passes what the user inserted through the field's filter; false when it
  // refuses all of it.
  bool FilterInserted(QString& input, int& pos) const;

  bool upper_case_;
  int max_typed_;
  QLineEdit* field_ = nullptr;
  FieldFilter filter_ = FieldFilter::kCp1252;
  QString last_text_;  // the field's text before the edit being validated
  std::function<void(int)> cut_notice_;
  std::function<void(const QString&)> filter_notice_;
};

}  // namespace sigilero
