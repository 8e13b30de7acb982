// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The decipher pass on any key, clone, text and text state, and the encipher
// pass's promise: a message it enciphers deciphers back to that message as
// the decipher pass shows it.
//
// Input: one control byte, then key, clone and text (FuzzedDataProvider).
// Control bits 0 and 1 map the key onto the key alphabet and the clone onto
// decimal digits, so that many runs get past the checks; bits 2 to 4 pick
// the text state (-1 to 3).
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "cipher/build_config.h"
#include "cipher/passes.h"
#include "fuzz_checks.h"
#include "step_by_step_passes.h"

namespace {

using sigilero::fuzz::Check;
using sigilero::fuzz::Trimmed;

using Kind = sigilero::PassOutcome::Kind;

// Invariants of any outcome of either pass.
void CheckOutcome(const sigilero::PassOutcome& out, const sigilero::PassInput& in,
                  sigilero::TextState done_state) {
  switch (out.kind) {
    case Kind::kDone:
      Check(out.text.size() >= 2 && out.text.ends_with("\r\n"));
      Check(out.text_state == done_state);
      Check(out.key.has_value() && *out.key == Trimmed(in.key));
      break;
    case Kind::kRefused:
    case Kind::kConversionError:
      Check(!out.message.empty());
      Check(out.text.empty());
      if (out.key) Check(*out.key == Trimmed(in.key));
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider provider(data, size);
  const auto control = provider.ConsumeIntegral<uint8_t>();
  std::string key = provider.ConsumeRandomLengthString(16);
  std::string clone = provider.ConsumeRandomLengthString(24);
  const std::string text = provider.ConsumeRemainingBytesAsString();
  if (control & 1) {
    for (char& c : key) c = sigilero::kKeyAlphabet[static_cast<unsigned char>(c) % 62];
  }
  if (control & 2) {
    for (char& c : clone) c = static_cast<char>('0' + static_cast<unsigned char>(c) % 10);
  }
  // Also the values outside the three states, which no caller should pass.
  const auto state = static_cast<sigilero::TextState>(((control >> 2) & 7) % 5 - 1);

  // Decipher anything.
  const sigilero::PassInput input{text, key, clone, state};
  const sigilero::PassOutcome deciphered = sigilero::Decipher(input);
  CheckOutcome(deciphered, input, sigilero::TextState::kDeciphered);
  if (state == sigilero::TextState::kDeciphered) Check(deciphered.kind != Kind::kDone);

  // Encipher the same text as a message; when that works, the cipher text
  // must decipher to it.
  const sigilero::PassOutcome enciphered = sigilero::Encipher(input);
  CheckOutcome(enciphered, input, sigilero::TextState::kEnciphered);
  if (enciphered.kind != Kind::kDone) return 0;
  Check(state != sigilero::TextState::kEnciphered);
  Check(enciphered.text.find_first_of("\r\n") == enciphered.text.size() - 2);

  const sigilero::PassInput back{enciphered.text, key, clone, sigilero::TextState::kEnciphered};
  const sigilero::PassOutcome round_trip = sigilero::Decipher(back);
  Check(round_trip.kind == Kind::kDone);
  // The message as the decipher pass gives it back: trimmed, shown as a
  // deciphered text, with CR LF at the end.
  Check(round_trip.text == sigilero::step_by_step::AsDeciphered(Trimmed(text)) + "\r\n");
  return 0;
}
