// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The Windows-1252 <-> UTF-8 conversions and the ASCII filter, on the input
// read both as Windows-1252 bytes and as UTF-8:
// - every byte string survives Windows-1252 -> UTF-8 -> Windows-1252, and
//   the UTF-8 in between is well formed;
// - UTF-8 -> Windows-1252 keeps every ASCII character in its order, gives
//   one byte per well-formed character, gives well-formed UTF-8 of
//   code-page characters back unchanged, and reads every byte as the
//   document reader reads a file taken as UTF-8;
// - the filter gives only codes below 128: the input's ASCII in its order
//   and one plain letter for each of the nine accented ones;
// - the direct conversions between Windows-1252 and UTF-16 give what the
//   route through UTF-8 gives.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "cipher/cp1252.h"
#include "documents/ascii_filter.h"
#include "documents/document_format.h"
#include "fuzz_checks.h"

namespace {

using sigilero::fuzz::Check;

unsigned Code(char c) { return static_cast<unsigned char>(c); }

// Decodes the UTF-8 character at `i` (strict: no overlong forms, no
// surrogates, nothing above U+10FFFF); returns its length, 0 when malformed.
size_t DecodeUtf8(std::string_view s, size_t i, char32_t& cp) {
  const unsigned lead = Code(s[i]);
  size_t length = 0;
  char32_t min = 0;
  if (lead < 0x80) {
    cp = lead;
    return 1;
  } else if (lead >= 0xC0 && lead < 0xE0) {
    length = 2, cp = lead & 0x1F, min = 0x80;
  } else if (lead >= 0xE0 && lead < 0xF0) {
    length = 3, cp = lead & 0x0F, min = 0x800;
  } else if (lead >= 0xF0 && lead < 0xF8) {
    length = 4, cp = lead & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (i + length > s.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    const unsigned next = Code(s[i + k]);
    if ((next & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (next & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return length;
}

bool IsWellFormedUtf8(std::string_view s) {
  char32_t cp = 0;
  for (size_t i = 0; i < s.size();) {
    const size_t length = DecodeUtf8(s, i, cp);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

// The ASCII characters of `s` other than '?', in order.
std::string AsciiOf(std::string_view s) {
  std::string ascii;
  for (char c : s) {
    if (Code(c) < 0x80 && c != '?') ascii += c;
  }
  return ascii;
}

// Whether some byte of the code page stands for `cp`.
bool InCodePage(char32_t cp) {
  for (unsigned byte = 0; byte < 256; ++byte) {
    if (sigilero::Cp1252ToUnicode(static_cast<unsigned char>(byte)) == cp) return true;
  }
  return false;
}

void CheckCodePageText(std::string_view bytes) {
  const std::string utf8 = sigilero::Cp1252ToUtf8(bytes);
  Check(IsWellFormedUtf8(utf8));
  Check(sigilero::Utf8ToCp1252(utf8) == bytes);
}

void CheckUtf8Text(std::string_view utf8) {
  const std::string bytes = sigilero::Utf8ToCp1252(utf8);
  Check(bytes.size() <= utf8.size());
  Check(AsciiOf(bytes) == AsciiOf(utf8));
  if (!utf8.starts_with("\xEF\xBB\xBF")) {
    std::string document(utf8);
    document.resize(sigilero::Utf8DocumentToCp1252InPlace(document));
    Check(document == bytes);
  }
  if (!IsWellFormedUtf8(utf8)) return;

  size_t characters = 0;
  bool all_in_code_page = true;
  char32_t cp = 0;
  for (size_t i = 0; i < utf8.size(); ++characters) {
    i += DecodeUtf8(utf8, i, cp);
    all_in_code_page = all_in_code_page && InCodePage(cp);
  }
  Check(bytes.size() == characters);
  if (all_in_code_page) Check(sigilero::Cp1252ToUtf8(bytes) == utf8);
}

void CheckFilter(std::string_view bytes) {
  static const std::string accented = sigilero::Utf8ToCp1252("áéíóúñÑçÇ");
  static constexpr std::string_view kPlain = "aeiounNcC";
  const std::string filtered = sigilero::AsciiFilter(bytes);

  std::string expected;
  for (char c : bytes) {
    if (Code(c) < 0x80) {
      expected += c;
    } else if (const size_t at = accented.find(c); at != std::string::npos) {
      expected += kPlain[at];
    }
  }
  for (char c : filtered) Check(Code(c) < 0x80);
  Check(filtered == expected);
  Check(sigilero::AsciiFilter(filtered) == filtered);
}

// UTF-16 as UTF-8, the way Qt writes it: a surrogate pair as its one
// character, a lone surrogate as U+FFFD.
std::string Utf16AsUtf8(std::u16string_view units) {
  std::string utf8;
  auto put = [&utf8](unsigned v) { utf8 += static_cast<char>(static_cast<unsigned char>(v)); };
  for (size_t i = 0; i < units.size(); ++i) {
    char32_t cp = units[i];
    const bool high = cp >= 0xD800 && cp <= 0xDBFF;
    if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (units[++i] - 0xDC00);
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;
    }
    if (cp < 0x80) {
      put(cp);
    } else if (cp < 0x800) {
      put(0xC0 | (cp >> 6)), put(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      put(0xE0 | (cp >> 12)), put(0x80 | ((cp >> 6) & 0x3F)), put(0x80 | (cp & 0x3F));
    } else {
      put(0xF0 | (cp >> 18)), put(0x80 | ((cp >> 12) & 0x3F));
      put(0x80 | ((cp >> 6) & 0x3F)), put(0x80 | (cp & 0x3F));
    }
  }
  return utf8;
}

// The direct UTF-16 conversions against the route through UTF-8: the input
// read as Windows-1252 bytes, and its bytes taken two by two as UTF-16
// units (with U+2029 as the paragraph that becomes CR LF).
void CheckUtf16(std::string_view bytes) {
  std::u16string units(bytes.size(), u'\0');
  for (const bool lf_breaks : {false, true}) {
    units.resize(sigilero::Cp1252ToUtf16(bytes, units.data(), lf_breaks));
    std::string expected;
    for (size_t i = 0; i < bytes.size(); ++i) {
      if (lf_breaks && bytes[i] == '\r') {
        if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        expected += '\n';
      } else {
        expected += bytes[i];
      }
    }
    Check(Utf16AsUtf8(units) == sigilero::Cp1252ToUtf8(expected));
    units.resize(bytes.size());
  }

  std::u16string text;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    text += static_cast<char16_t>(Code(bytes[i]) | (Code(bytes[i + 1]) << 8));
  }
  Check(sigilero::Utf16ToCp1252(text) == sigilero::Utf8ToCp1252(Utf16AsUtf8(text)));
  // A paragraph mark cannot be half of a pair, so it splits the text where
  // it stands.
  std::string expected;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == 0x2029) {
      expected += sigilero::Utf8ToCp1252(Utf16AsUtf8(text.substr(start, i - start)));
      if (i < text.size()) expected += "\r\n";
      start = i + 1;
    }
  }
  Check(sigilero::Utf16ToCp1252(text, 0x2029) == expected);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  CheckCodePageText(input);
  CheckUtf8Text(input);
  CheckFilter(input);
  CheckUtf16(input);
  return 0;
}
