// The encipher and decipher passes: the checks of each button in their own
// order, the key schedule, the shift, the bit stage and the output, as pure
// functions of the text area's text, the key and clone fields and the text
// state.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace sigilero {

// What the text area holds: 0 plain or nothing, 1 enciphered, 2 deciphered.
inline constexpr int kTextPlain = 0;
inline constexpr int kTextEnciphered = 1;
inline constexpr int kTextDeciphered = 2;

struct PassInput {
  std::string_view text;   // the text area's whole text (Windows-1252)
  std::string_view key;    // the key field's text
  std::string_view clone;  // the clone field's text
  int text_state = kTextPlain;
};

struct PassOutcome {
  enum class Kind { kRefused, kConversionError, kDone };
  Kind kind = Kind::kRefused;
  // kRefused: the status-line message; kConversionError: the error text
  // (both UTF-8).
  std::string message;
  // The trimmed key to write back into the key field; unset when the pass
  // ended before it read the key.
  std::optional<std::string> key;
  // kDone: the text area's new content (result followed by CR LF) and the
  // new text state.
  std::string text;
  int text_state = kTextPlain;
};

// Called once the checks have passed, before the work starts, so that the
// caller can show the processing message.
using ProgressHook = std::function<void()>;

PassOutcome Encipher(const PassInput& input, const ProgressHook& on_progress = {});
PassOutcome Decipher(const PassInput& input, const ProgressHook& on_progress = {});

// The pass bodies on their own, for a stream already built (its digits end
// with "*"). EncipherText takes the trimmed message and gives the cipher
// text; DecipherText takes the trimmed cipher text and gives the message.
// Both throw ConversionError for a stream that is "*" alone.
std::string EncipherText(std::string_view message, std::string_view stream);
std::string DecipherText(std::string_view cipher, std::string_view stream);

}  // namespace sigilero
