// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The encipher and decipher passes: the checks of each button in their own
// order, the key schedule, the shift, the bit stage and the output, as pure
// functions of the text area's text, the key and clone fields and the text
// state.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace sigilero {

// The shortest text the encipher pass takes, in characters.
inline constexpr size_t kMinTextLength = 10;

// What the text area holds, as far as the cipher buttons are concerned.
enum class TextState { kPlain, kEnciphered, kDeciphered };

struct PassInput {
  std::string_view text;   // the text area's whole text (Windows-1252)
  std::string_view key;    // the key field's text
  std::string_view clone;  // the clone field's text
  TextState text_state = TextState::kPlain;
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
  TextState text_state = TextState::kPlain;
};

// Called once the checks have passed, before the work starts, so that the
// caller can show the processing message.
using ProgressHook = std::function<void()>;

PassOutcome Encipher(const PassInput& input, const ProgressHook& on_progress = {});
PassOutcome Decipher(const PassInput& input, const ProgressHook& on_progress = {});

// How the encipher pass finds the line breaks of its text: as the text area
// holds them (a CR stands for a line break; an LF is dropped like any other
// control character), or as the bytes of a document file before it is
// loaded (each CR LF pair, lone CR and lone LF is one line break, since
// loading makes every one of them a CR LF pair).
enum class LineBreaks { kTextArea, kDocumentFile };

// A pass on a buffer that the caller owns, for texts too large to copy: the
// pass reads the text from `text` and writes its result over it.
struct BufferPass {
  std::span<char> text;
  std::string_view key;
  std::string_view clone;
  TextState text_state = TextState::kPlain;
};

// What a pass on a buffer gives: the outcome, whose `text` stays empty, and
// on kDone the part of the buffer that holds the result: the cipher text,
// or the message with a "|" for each of its line breaks (LineMarksToBreaks
// writes it as the text area shows it). Once the checks have passed, the
// buffer's other bytes are scratch, whatever the outcome.
struct InPlaceOutcome {
  PassOutcome outcome;
  std::span<char> result;
};

InPlaceOutcome EncipherInPlace(const BufferPass& pass, LineBreaks line_breaks,
                               const ProgressHook& on_progress = {});
InPlaceOutcome DecipherInPlace(const BufferPass& pass, const ProgressHook& on_progress = {});

// Whether a pass gets as far as its processing message: the checks before
// that point alone, without the work (the decipher pass checks the key's
// characters after it; the encipher pass has none left then).
bool PassShowsProcessing(bool encipher, const PassInput& input);

// How many characters of a message the encipher pass leaves out: the tabs
// and other control characters (codes 0 to 31) inside the trimmed text,
// line breaks (CR and LF) aside.
size_t DroppedControlCount(std::string_view text);

// The text with each of those characters a blank, so that the pass keeps
// its place.
std::string ControlsAsBlanks(std::string_view text);

// Writes a deciphered message held with "|" for its line breaks as the text
// area shows it, each "|" a CR LF pair, into `out`, which has room for
// marked.size() bytes plus one for each "|". Returns the bytes written.
size_t LineMarksToBreaks(std::string_view marked, char* out);

// The pass bodies on their own, for a stream already built (its digits end
// with "*"). EncipherText takes the trimmed message and gives the cipher
// text; DecipherText takes the trimmed cipher text and gives the message.
// Both throw ConversionError for a stream that is "*" alone.
std::string EncipherText(std::string_view message, std::string_view stream);
std::string DecipherText(std::string_view cipher, std::string_view stream);

}  // namespace sigilero
