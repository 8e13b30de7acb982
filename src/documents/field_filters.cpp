// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "documents/field_filters.h"

#include "cipher/cp1252.h"
#include "documents/document_messages.h"
#include "documents/field_messages.h"

namespace sigilero {

// Walks the inserted UTF-8 one character at a time, keeping, replacing or dropping each as the
// filter asks, then derives the refusal and message from the counts. With kDigits, "1a2" gives
// kept "12" and left_out 1.
FilteredInsertion FilterInsertion(FieldFilter filter, std::string_view inserted) {
  FilteredInsertion out;
  out.kept.reserve(inserted.size());
  size_t i = 0;
  while (i < inserted.size()) {
    char32_t code_point = 0;
    size_t length = DecodeUtf8Sequence(inserted.substr(i), code_point);
    // A byte that starts no well-formed sequence stands for one character
    // the code page lacks, as documents read it.
    const bool well_formed = length != 0;
    // A length of zero would leave the loop stuck on this byte.
    if (!well_formed) length = 1;
    const std::string_view character = inserted.substr(i, length);
    i += length;
    if (filter == FieldFilter::kDigits) {
      if (well_formed && code_point >= U'0' && code_point <= U'9') {
        out.kept.append(character);
      } else {
        ++out.left_out;
      }
      continue;
    }
    // '?' is also what EncodeCp1252 gives for a lacking character, so a real one is tested first
    // and not counted as replaced.
    if (well_formed && (code_point == U'?' || EncodeCp1252(code_point) != '?')) {
      out.kept.append(character);
    } else {
      out.kept.push_back('?');
      ++out.replaced;
    }
  }
  // Only kDigits can refuse, since kCp1252 keeps at least a '?' per character.
  out.refused = !inserted.empty() && out.kept.empty();
  if (out.left_out > 0) {
    out.message = std::string(msg::kDigitsOnly);
  } else if (out.replaced > 0) {
    out.message = msg::PastedReplaced(out.replaced);
  }
  return out;
}

}  // namespace sigilero
