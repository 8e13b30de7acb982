#include "gui/platform/text_codec.h"

#include "cipher/cp1252.h"

namespace sigilero {

QString ToQString(std::string_view cp1252) {
  const std::string utf8 = Cp1252ToUtf8(cp1252);
  return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

std::string ToCp1252(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  return Utf8ToCp1252(std::string_view(utf8.constData(), size_t(utf8.size())));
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

Cp1252Validator::Cp1252Validator(bool upper_case, int max_typed, QLineEdit* field)
    : QValidator(field), upper_case_(upper_case), max_typed_(max_typed) {
  last_size_ = field->text().size();
  connect(field, &QLineEdit::textChanged, this,
          [this](const QString& text) { last_size_ = text.size(); });
}

void Cp1252Validator::Install(QLineEdit* field, bool upper_case, int max_typed) {
  field->setValidator(new Cp1252Validator(upper_case, max_typed, field));
  if (max_typed > 0) field->setMaxLength(32767);
}

QValidator::State Cp1252Validator::validate(QString& input, int& pos) const {
  // Refuse an edit that makes the text longer than the limit (and longer
  // than it was, so that a long text set by the program can be shortened).
  if (max_typed_ > 0 && input.size() > max_typed_ && input.size() > last_size_) {
    return Invalid;
  }
  const qsizetype before = input.size();
  input = Cp1252Only(input);
  if (upper_case_) {
    for (QChar& c : input) {
      const QChar upper = c.toUpper();
      if (EncodeCp1252(upper.unicode()) != '?') c = upper;
    }
  }
  pos = int(qMax<qsizetype>(0, pos - (before - input.size())));
  return Acceptable;
}

}  // namespace sigilero
