#include "cipher/passes.h"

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

// Applies `table[digit]` to every character, the digits cycling.
void ShiftAll(std::string& text, const std::vector<uint8_t>& digits,
              const std::array<std::array<uint8_t, 256>, 10>& table) {
  size_t index = 0;
  for (char& c : text) {
    c = FromCode(table[digits[index]][Code(c)]);
    if (++index == digits.size()) index = 0;
  }
}

// The message reversed, each CR written as "|", other control codes dropped.
std::string WorkingText(std::string_view message) {
  std::string working;
  working.reserve(message.size() + 2);  // room for the CR LF of the output
  for (auto it = message.rbegin(); it != message.rend(); ++it) {
    const unsigned c = Code(*it);
    if (c == kCarriageReturn) {
      working.push_back(FromCode(kLineMark));
    } else if (c >= kBlank) {
      working.push_back(*it);
    }
  }
  return working;
}

std::string CipherFromWorking(std::string working, const std::vector<uint8_t>& digits) {
  ShiftAll(working, digits, kShift.up);
  BitStage(working);
  if (!working.empty() && Code(working[0]) == kBlank) working[0] = FromCode(kLeadingBlankMarker);
  return working;
}

// Whether the decipher pass, given `cipher` as the text area shows it, gets
// `working` back. Cipher codes are all 32 or more, so trimming can only take
// blanks off its end, and the bit stage is a plain swap of low halves.
bool ReadsBack(std::string_view working, std::string_view cipher,
               const std::vector<uint8_t>& digits) {
  const size_t length = working.size();
  if (Trim(cipher).size() != length) return false;
  auto at = [&](size_t k) {
    const unsigned c = Code(cipher[k]);
    return k == 0 && c == kLeadingBlankMarker ? kBlank : c;
  };
  const bool odd = length % 2 == 1;
  size_t index = 0;
  for (size_t k = 0; k < length; ++k) {
    unsigned b = at(k);
    if (odd) b = (b & 0xF0u) | (at(length - 1 - k) & 0x0Fu);
    if (kShift.down[digits[index]][b] != Code(working[k])) return false;
    if (++index == digits.size()) index = 0;
  }
  return true;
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
  return CipherFromWorking(WorkingText(message), StreamDigits(stream));
}

std::string DecipherText(std::string_view cipher, std::string_view stream) {
  const std::vector<uint8_t> digits = StreamDigits(stream);
  std::string working(cipher);
  if (!working.empty() && Code(working[0]) == kLeadingBlankMarker) working[0] = FromCode(kBlank);
  BitStage(working);
  ShiftAll(working, digits, kShift.down);

  std::string message;
  message.reserve(working.size() + 2);
  for (auto it = working.rbegin(); it != working.rend(); ++it) {
    if (Code(*it) == kLineMark) {
      message.append("\r\n");
    } else {
      message.push_back(*it);
    }
  }
  return message;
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
    std::string working = WorkingText(message);
    std::string cipher = CipherFromWorking(working, digits);
    if (!ReadsBack(working, cipher, digits)) return Refuse(msg::kWouldNotReadBack, key);
    working = std::string();  // release before the output is built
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
