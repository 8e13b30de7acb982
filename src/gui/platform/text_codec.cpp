// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/platform/text_codec.h"

#include "cipher/cp1252.h"

namespace sigilero {

QString ToQString(std::string_view cp1252, bool lf_breaks) {
  QString text(qsizetype(cp1252.size()), Qt::Uninitialized);
  text.resize(
      qsizetype(Cp1252ToUtf16(cp1252, reinterpret_cast<char16_t*>(text.data()), lf_breaks)));
  return text;
}

std::string ToCp1252(QStringView text, char16_t paragraph) {
  return Utf16ToCp1252(std::u16string_view(text.utf16(), size_t(text.size())), paragraph);
}

QString Cp1252Only(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
      out.append(QLatin1Char('?'));  // one mark for the whole character
      ++i;
      continue;
    }
    const char byte = EncodeCp1252(c.unicode());
    out.append(byte == '?' ? QChar('?') : QChar(Cp1252ToUnicode(static_cast<unsigned char>(byte))));
  }
  return out;
}

qsizetype ReplacedCount(const QString& original, const QString& kept) {
  // Each replaced character became exactly one '?', and nothing else changed.
  return kept.count(u'?') - original.count(u'?');
}

Cp1252Validator::Cp1252Validator(bool upper_case, int max_typed, QLineEdit* field,
                                 FieldFilter filter)
    : QValidator(field),
      upper_case_(upper_case),
      max_typed_(max_typed),
      field_(field),
      filter_(filter) {
  last_text_ = field->text();
  connect(field, &QLineEdit::textChanged, this, [this](const QString& text) { last_text_ = text; });
}

void Cp1252Validator::Install(QLineEdit* field, bool upper_case, int max_typed,
                              FieldFilter filter) {
  field->setValidator(new Cp1252Validator(upper_case, max_typed, field, filter));
  if (max_typed > 0) field->setMaxLength(32767);
}

std::optional<Cp1252Validator::EditSplit> Cp1252Validator::SplitEdit(const QString& input,
                                                                     int pos) const {
  // The edit put the inserted text before the cursor `pos`, in place of a
  // part of the old text (the selection, if any): what follows the cursor is
  // the old text's end, and the old text's start is kept up to where the two
  // texts part.
  const qsizetype old_size = last_text_.size();
  const qsizetype suffix = input.size() - pos;
  if (pos < 0 || suffix < 0 || suffix > old_size ||
      QStringView(last_text_).right(suffix) != QStringView(input).right(suffix)) {
    return std::nullopt;
  }
  qsizetype prefix = 0;
  const qsizetype prefix_limit = qMin<qsizetype>(pos, old_size - suffix);
  while (prefix < prefix_limit && last_text_.at(prefix) == input.at(prefix)) ++prefix;
  return EditSplit{prefix, suffix};
}

bool Cp1252Validator::FilterInserted(QString& input, int& pos) const {
  // An edit that does not read as an insertion at the cursor is filtered
  // whole.
  const EditSplit split = SplitEdit(input, pos).value_or(EditSplit{0, 0});
  if (split.prefix + split.suffix == input.size()) return true;  // nothing inserted
  const qsizetype end = input.size() - split.suffix;
  const QString inserted = input.mid(split.prefix, end - split.prefix);
  const FilteredInsertion out = FilterInsertion(filter_, inserted.toStdString());
  if (!out.Changed()) return true;
  if (filter_notice_ && !out.message.empty()) filter_notice_(QString::fromStdString(out.message));
  if (out.refused) return false;
  const QString kept = QString::fromStdString(out.kept);
  const bool cursor_after = pos >= end;
  input = input.left(split.prefix) + kept + input.right(split.suffix);
  pos = cursor_after ? int(split.prefix + kept.size()) : qMin(pos, int(input.size()));
  return true;
}

bool Cp1252Validator::KeepWhatFits(QString& input, int& pos) const {
  const std::optional<EditSplit> split = SplitEdit(input, pos);
  if (!split) return false;
  const auto [prefix, suffix] = *split;
  const qsizetype room = max_typed_ - (prefix + suffix);
  if (room <= 0) return false;
  const qsizetype inserted = qMin<qsizetype>(room, pos - prefix);
  input = input.left(prefix + inserted) + input.right(suffix);
  pos = int(prefix + inserted);
  return true;
}

QValidator::State Cp1252Validator::validate(QString& input, int& pos) const {
  // What the user inserted goes through the field's filter first; a
  // refusal leaves the field as it was (QLineEdit undoes an invalid edit).
  if (filter_ != FieldFilter::kCp1252 && IsUsersEdit() && !FilterInserted(input, pos)) {
    return Invalid;
  }
  // An edit of the user's that makes the text longer than the limit (and
  // longer than it was, so that a long text set by the program can be
  // shortened) keeps what fits.
  if (max_typed_ > 0 && IsUsersEdit() && input.size() > max_typed_ &&
      input.size() > last_text_.size()) {
    const bool kept = KeepWhatFits(input, pos);
    if (cut_notice_) cut_notice_(max_typed_);
    if (!kept) return Invalid;
  }
  const qsizetype before = input.size();
  input = Cp1252Only(input);
  if (upper_case_) {
    for (QChar& c : input) {
      const char upper = Cp1252UpperCase(EncodeCp1252(c.unicode()));
      if (upper != '?') c = QChar(Cp1252ToUnicode(static_cast<unsigned char>(upper)));
    }
  }
  pos = int(qMax<qsizetype>(0, pos - (before - input.size())));
  return Acceptable;
}

}  // namespace sigilero
