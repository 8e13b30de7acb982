// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The cipher passes worked step by step as the cipher is defined: one
// character and one digit string at a time, nothing in place and no blocks.
// They are the plain twins that the passes' fast paths (block-wise filters,
// in-place passes, the mark writer) must match byte for byte, in the unit
// tests and in the fuzz targets.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "bit_stage_by_slots.h"
#include "cipher/build_config.h"
#include "cipher/cp1252.h"
#include "cipher/key_schedule.h"
#include "cipher/messages.h"
#include "cipher/passes.h"
#include "cipher/text_rules.h"

namespace sigilero::step_by_step {

// The stream's digits read as the passes read them: from the first, back to
// the first where "*" follows.
class StreamReader {
 public:
  explicit StreamReader(std::string_view stream) : stream_(stream) {}
  int Next() {
    const int digit = StrToInt(stream_.substr(index_, 1));
    if (stream_[++index_] == '*') index_ = 0;
    return digit;
  }

 private:
  std::string_view stream_;
  size_t index_ = 0;
};

inline bool IsAccentedVowel(unsigned c) {
  return c == 225 || c == 233 || c == 237 || c == 243 || c == 250;
}

// The working text of a message: read backwards, each CR a "|", every other
// control code left out.
inline std::string WorkingText(std::string_view message) {
  std::string working;
  for (size_t i = message.size(); i-- > 0;) {
    if (message[i] == '\r') {
      working += '|';
    } else if (Code(message[i]) >= 32) {
      working += message[i];
    }
  }
  return working;
}

inline std::string EncipherText(std::string_view message, std::string_view stream) {
  StreamReader digits(stream);
  std::string shifted;
  for (char c : WorkingText(message)) {
    const int d = digits.Next();
    int p = static_cast<int>(Code(c));
    if (p + 10 < 256 || Code(c) == 250) p += d;
    if (IsAccentedVowel(Code(c))) p -= d;
    shifted.push_back(Code(c) == 241 ? c : FromCode(static_cast<unsigned>(p) & 0xFFu));
  }
  std::string cipher = BitStageBySlots(shifted);
  if (!cipher.empty() && cipher[0] == ' ') cipher[0] = FromCode(185);
  return cipher;
}

// The working text, with "|" for the line breaks, of a cipher text.
inline std::string MarkedMessage(std::string_view cipher, std::string_view stream) {
  std::string text(cipher);
  if (!text.empty() && Code(text[0]) == 185) text[0] = ' ';
  StreamReader digits(stream);
  std::string working;
  for (char c : BitStageBySlots(text)) {
    const int d = digits.Next();
    int v = static_cast<int>(Code(c));
    if (v + 10 <= 255 || Code(c) == 250) v -= d;
    if (IsAccentedVowel(Code(c))) v += d;
    working.push_back(Code(c) == 241 ? c : FromCode(static_cast<unsigned>(v) & 0xFFu));
  }
  return std::string(working.rbegin(), working.rend());
}

// Each "|" a CR LF pair, one character at a time.
inline std::string LineMarksToBreaks(std::string_view marked) {
  std::string message;
  for (char c : marked) {
    if (c == '|') {
      message += "\r\n";
    } else {
      message += c;
    }
  }
  return message;
}

inline std::string DecipherText(std::string_view cipher, std::string_view stream) {
  return LineMarksToBreaks(MarkedMessage(cipher, stream));
}

// A message as a deciphered text shows it: each CR, and each "|", a CR LF
// pair, other control codes gone.
inline std::string AsDeciphered(std::string_view message) {
  std::string shown;
  for (char c : message) {
    if (c == '\r' || c == '|') {
      shown += "\r\n";
    } else if (Code(c) >= 32) {
      shown += c;
    }
  }
  return shown;
}

inline PassOutcome Refusal(std::string_view message, std::optional<std::string> key = {}) {
  PassOutcome out;
  out.kind = PassOutcome::Kind::kRefused;
  out.message = message;
  out.key = std::move(key);
  return out;
}

// Both passes whole, as the text area's buttons run them: the checks in
// their order, the stream, the pass, and (encipher) the refusal of a cipher
// text that would not decipher to the message.
inline PassOutcome Pass(const PassInput& input, bool encipher) {
  const std::string_view text = Trim(input.text);
  if (text.empty()) return Refusal(encipher ? msg::kNoText : msg::kNoCipherText);
  if (encipher && text.size() < 10) return Refusal(msg::kTextTooShort);
  const std::string key(Trim(input.key));
  if (key.size() < 5) return Refusal(msg::kKeyTooShort, key);
  if (input.text_state == (encipher ? TextState::kEnciphered : TextState::kDeciphered)) {
    return Refusal(encipher ? msg::kAlreadyEnciphered : msg::kAlreadyDeciphered, key);
  }
  const std::string_view clone = Trim(input.clone);
  if (clone.size() < 10) return Refusal(msg::kCloneTooShort, key);
  if (KeyCheck(key, kKeyAlphabet) < 5) return Refusal(msg::kKeyNotAlphanumeric, key);
  PassOutcome out;
  out.key = key;
  try {
    const std::string stream = ShiftStream(key, clone);
    if (encipher) {
      const std::string cipher = EncipherText(text, stream);
      if (DecipherText(Trim(cipher), stream) != AsDeciphered(text)) {
        return Refusal(msg::kWouldNotReadBack, key);
      }
      out.text = cipher + "\r\n";
    } else {
      out.text = DecipherText(text, stream) + "\r\n";
    }
  } catch (const ConversionError& error) {
    out.kind = PassOutcome::Kind::kConversionError;
    out.message = msg::CloneNotUsable(Cp1252ToUtf8(clone), Cp1252ToUtf8(error.what()));
    return out;
  }
  out.kind = PassOutcome::Kind::kDone;
  out.text_state = encipher ? TextState::kEnciphered : TextState::kDeciphered;
  return out;
}

inline PassOutcome Encipher(const PassInput& input) { return Pass(input, true); }
inline PassOutcome Decipher(const PassInput& input) { return Pass(input, false); }

}  // namespace sigilero::step_by_step
