#include "cipher/passes.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "cipher/bit_stage.h"
#include "cipher/build_config.h"
#include "cipher/cp1252.h"
#include "cipher/key_schedule.h"
#include "cipher/messages.h"
#include "cipher/text_rules.h"

namespace sigilero {
namespace {

constexpr unsigned kBlank = 32;
constexpr unsigned kLineMark = '|';
constexpr unsigned kCarriageReturn = 13;
constexpr unsigned kLeadingBlankMarker = 185;

// Codes the shift leaves alone: á é í ó ú ñ and 246 to 255. (For á é í ó ú
// the digit is added and taken off again; ú passes the range test too.)
constexpr bool Unshifted(unsigned code) {
  return code == 225 || code == 233 || code == 237 || code == 241 || code == 243 || code >= 246;
}

struct ShiftTables {
  std::array<std::array<uint8_t, 256>, 10> up{};
  std::array<std::array<uint8_t, 256>, 10> down{};
};

constexpr ShiftTables MakeShiftTables() {
  ShiftTables t;
  for (unsigned d = 0; d < 10; ++d) {
    for (unsigned c = 0; c < 256; ++c) {
      t.up[d][c] = static_cast<uint8_t>(Unshifted(c) ? c : c + d);
      t.down[d][c] = static_cast<uint8_t>(Unshifted(c) ? c : c - d);
    }
  }
  return t;
}

constexpr ShiftTables kShift = MakeShiftTables();

// The stream's digit values in order; the passes use them cyclically, one
// per character. A stream of "*" alone fails at its first digit.
std::vector<uint8_t> StreamDigits(std::string_view stream) {
  std::vector<uint8_t> digits;
  for (char c : stream) {
    if (c == '*') break;
    digits.push_back(static_cast<uint8_t>(StrToInt(std::string_view(&c, 1))));
  }
  if (digits.empty()) throw ConversionError(stream.substr(0, 1));
  return digits;
}

using ShiftTable = std::array<std::array<uint8_t, 256>, 10>;

// Applies `table[digit]` to every character in place, the digits cycling
// from the first. The inner loop runs over one round of digits at a time so
// that each digit's row stays fixed within it.
void ShiftAll(std::string& text, const std::vector<uint8_t>& digits, const ShiftTable& table) {
  const size_t n = digits.size();
  auto* p = reinterpret_cast<unsigned char*>(text.data());
  const size_t length = text.size();
  size_t k = 0;
  for (; k + n <= length; k += n) {
    for (size_t j = 0; j < n; ++j) p[k + j] = table[digits[j]][p[k + j]];
  }
  for (size_t j = 0; k < length; ++k, ++j) p[k] = table[digits[j]][p[k]];
}

// Walks the message from its last character to its first and calls `emit`
// with each character of the working text: a CR as "|", other control codes
// left out.
template <typename Emit>
void ForEachWorkingChar(std::string_view message, Emit&& emit) {
  for (size_t i = message.size(); i-- > 0;) {
    const unsigned c = Code(message[i]);
    if (c >= kBlank) {
      emit(c);
    } else if (c == kCarriageReturn) {
      emit(kLineMark);
    }
  }
}

// The cipher text of a message, with room reserved for the text area's
// closing CR LF.
std::string CipherOf(std::string_view message, const std::vector<uint8_t>& digits) {
  std::string cipher;
  cipher.reserve(message.size() + 2);
  cipher.resize(message.size());
  size_t length = 0;
  ForEachWorkingChar(message, [&](unsigned c) { cipher[length++] = FromCode(c); });
  cipher.resize(length);
  ShiftAll(cipher, digits, kShift.up);
  BitStage(cipher);
  if (!cipher.empty() && Code(cipher[0]) == kBlank) cipher[0] = FromCode(kLeadingBlankMarker);
  return cipher;
}

// Whether the decipher pass, given `cipher` as the text area shows it, gives
// back the message as it shows a deciphered text: the working text it
// recovers must equal the one the message made. Cipher codes are all 32 or
// more, so trimming can only take blanks off the end, and the bit stage is a
// plain exchange of low halves.
bool ReadsBack(std::string_view message, std::string_view cipher,
               const std::vector<uint8_t>& digits) {
  const size_t length = cipher.size();
  if (Trim(cipher).size() != length) return false;
  auto at = [&](size_t k) {
    const unsigned c = Code(cipher[k]);
    return k == 0 && c == kLeadingBlankMarker ? kBlank : c;
  };
  const bool odd = length % 2 == 1;
  size_t k = 0;
  size_t index = 0;
  bool same = true;
  ForEachWorkingChar(message, [&](unsigned expected) {
    if (!same) return;
    unsigned b = at(k);
    if (odd) b = (b & 0xF0u) | (at(length - 1 - k) & 0x0Fu);
    same = kShift.down[digits[index]][b] == expected;
    if (++index == digits.size()) index = 0;
    ++k;
  });
  return same && k == length;
}

PassOutcome Refuse(std::string_view message, std::optional<std::string> key = std::nullopt) {
  PassOutcome out;
  out.kind = PassOutcome::Kind::kRefused;
  out.message = message;
  out.key = std::move(key);
  return out;
}

PassOutcome ConversionFailure(const ConversionError& error, std::string key) {
  PassOutcome out;
  out.kind = PassOutcome::Kind::kConversionError;
  out.message = Cp1252ToUtf8(error.what());
  out.key = std::move(key);
  return out;
}

PassOutcome Done(std::string text, std::string key, int state) {
  PassOutcome out;
  out.kind = PassOutcome::Kind::kDone;
  out.text = std::move(text);
  out.text.append("\r\n");
  out.key = std::move(key);
  out.text_state = state;
  return out;
}

}  // namespace

std::string EncipherText(std::string_view message, std::string_view stream) {
  return CipherOf(message, StreamDigits(stream));
}

std::string DecipherText(std::string_view cipher, std::string_view stream) {
  const std::vector<uint8_t> digits = StreamDigits(stream);
  // One buffer serves every step. Its reserve covers the worst case of every
  // character being a line mark, plus the text area's closing CR LF; pages
  // of it that are never written cost no memory.
  std::string text;
  text.reserve(2 * cipher.size() + 2);
  text.assign(cipher);
  if (!text.empty() && Code(text[0]) == kLeadingBlankMarker) text[0] = FromCode(kBlank);
  BitStage(text);
  ShiftAll(text, digits, kShift.down);

  // The message is the working text reversed, each "|" written as CR LF:
  // reverse in place, then widen from the back so nothing unread is
  // overwritten.
  std::reverse(text.begin(), text.end());
  const size_t length = text.size();
  const auto marks = static_cast<size_t>(std::count(text.begin(), text.end(), '|'));
  text.resize(length + marks);
  size_t to = text.size();
  for (size_t from = length; from-- > 0 && to != from + 1;) {
    if (Code(text[from]) == kLineMark) {
      text[--to] = '\n';
      text[--to] = '\r';
    } else {
      text[--to] = text[from];
    }
  }
  return text;
}

PassOutcome Encipher(const PassInput& input, const ProgressHook& on_progress) {
  const std::string_view message = Trim(input.text);
  if (message.empty()) return Refuse(msg::kNoText);
  if (message.size() < 10) return Refuse(msg::kTextTooShort);
  std::string key(Trim(input.key));
  if (key.size() < 5) return Refuse(msg::kKeyTooShort, key);
  if (input.text_state == kTextEnciphered) return Refuse(msg::kAlreadyEnciphered, key);
  const std::string_view clone = Trim(input.clone);
  if (clone.size() < 10) return Refuse(msg::kCloneTooShort, key);
  if (KeyCheck(key, kKeyAlphabet) < 5) return Refuse(msg::kKeyNotAlphanumeric, key);
  if (on_progress) on_progress();

  try {
    const std::vector<uint8_t> digits = StreamDigits(ShiftStream(key, clone));
    std::string cipher = CipherOf(message, digits);
    if (!ReadsBack(message, cipher, digits)) return Refuse(msg::kWouldNotReadBack, key);
    return Done(std::move(cipher), key, kTextEnciphered);
  } catch (const ConversionError& error) {
    return ConversionFailure(error, key);
  }
}

PassOutcome Decipher(const PassInput& input, const ProgressHook& on_progress) {
  const std::string_view cipher = Trim(input.text);
  if (cipher.empty()) return Refuse(msg::kNoCipherText);
  std::string key(Trim(input.key));
  if (key.size() < 5) return Refuse(msg::kKeyTooShort, key);
  if (input.text_state == kTextDeciphered) return Refuse(msg::kAlreadyDeciphered, key);
  const std::string_view clone = Trim(input.clone);
  if (clone.size() < 10) return Refuse(msg::kCloneTooShort, key);
  if (on_progress) on_progress();
  if (KeyCheck(key, kKeyAlphabet) < 5) return Refuse(msg::kKeyNotAlphanumeric, key);

  try {
    return Done(DecipherText(cipher, ShiftStream(key, clone)), key, kTextDeciphered);
  } catch (const ConversionError& error) {
    return ConversionFailure(error, key);
  }
}

}  // namespace sigilero
