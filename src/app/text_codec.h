// The one place where the windows' QString meets the core's Windows-1252
// bytes, and the guard that keeps the text controls inside Windows-1252.
#pragma once

#include <QString>
#include <QValidator>
#include <string>
#include <string_view>

namespace sigilero {

QString ToQString(std::string_view cp1252);
std::string ToCp1252(const QString& text);

// Every character that Windows-1252 lacks becomes '?'.
QString Cp1252Only(const QString& text);

// A line-edit validator that replaces, in place, what Windows-1252 lacks,
// and, when asked, turns letters to upper case as they are typed.
class Cp1252Validator : public QValidator {
 public:
  explicit Cp1252Validator(bool upper_case, QObject* parent = nullptr)
      : QValidator(parent), upper_case_(upper_case) {}
  State validate(QString& input, int& pos) const override;

 private:
  bool upper_case_;
};

}  // namespace sigilero
