// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cipher/cp1252.h"

#include <array>

namespace sigilero {
namespace {

// Code points of bytes 0x80 to 0x9F; the undefined ones keep their value.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Writes the UTF-8 of `cp` (below U+10000) at `out`; returns the bytes
// written. The loops write by index into strings sized beforehand: in the
// web page's module a call that may throw costs a trip through JavaScript,
// which a push_back per character would make.
size_t PutUtf8(char* out, char32_t cp) {
  auto byte = [](char32_t v) { return static_cast<char>(static_cast<unsigned char>(v)); };
  if (cp < 0x80) {
    out[0] = byte(cp);
    return 1;
  }
  if (cp < 0x800) {
    out[0] = byte(0xC0 | (cp >> 6));
    out[1] = byte(0x80 | (cp & 0x3F));
    return 2;
  }
  out[0] = byte(0xE0 | (cp >> 12));
  out[1] = byte(0x80 | ((cp >> 6) & 0x3F));
  out[2] = byte(0x80 | (cp & 0x3F));
  return 3;
}

}  // namespace

char32_t Cp1252ToUnicode(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F) return kHighControls[byte - 0x80u];
  return byte;
}

// Undefined bytes such as 0x81 survive a round trip because the table maps them to themselves.
// U+0080 is not in the table, so it gives '?'.
char EncodeCp1252(char32_t code_point) {
  if (code_point < 0x80 || (code_point >= 0xA0 && code_point <= 0xFF)) {
    return static_cast<char>(static_cast<unsigned char>(code_point));
  }
  for (size_t i = 0; i < kHighControls.size(); ++i) {
    if (kHighControls[i] == code_point) return static_cast<char>(0x80 + i);
  }
  return '?';
}

char Cp1252UpperCase(char c) {
  const auto code = static_cast<unsigned char>(c);
  const auto byte = [](unsigned value) {
    return static_cast<char>(static_cast<unsigned char>(value));
  };
  if (code >= 'a' && code <= 'z') return byte(code - 0x20u);
  if (code >= 0xE0 && code <= 0xFE && code != 0xF7) return byte(code - 0x20u);  // à to þ, but not ÷
  switch (code) {
    case 0x9A:  // š
    case 0x9C:  // œ
    case 0x9E:  // ž
      return byte(code - 0x10u);
    case 0xFF:  // ÿ
      return byte(0x9Fu);
    default:
      return c;
  }
}

size_t DecodeUtf8Sequence(std::string_view bytes, char32_t& code_point) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) {
    code_point = lead;
    return 1;
  }
  size_t length = 0;
  unsigned char second_low = 0x80;  // the range of the second byte
  unsigned char second_high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code_point = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code_point = lead & 0x0Fu;
    if (lead == 0xE0) second_low = 0xA0;   // no overlong forms
    if (lead == 0xED) second_high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code_point = lead & 0x07u;
    if (lead == 0xF0) second_low = 0x90;   // no overlong forms
    if (lead == 0xF4) second_high = 0x8F;  // nothing beyond U+10FFFF
  } else {
    return 0;
  }
  if (bytes.size() < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    const unsigned char low = i == 1 ? second_low : 0x80;
    const unsigned char high = i == 1 ? second_high : 0xBF;
    if (byte(i) < low || byte(i) > high) return 0;
    code_point = (code_point << 6) | (byte(i) & 0x3Fu);
  }
  return length;
}

std::string Utf8ToCp1252(std::string_view utf8) {
  std::string out(utf8.size(), '\0');  // never more bytes than the UTF-8 has
  size_t o = 0;
  for (size_t i = 0; i < utf8.size();) {
    char32_t code_point = 0;
    const size_t length =
        DecodeUtf8Sequence(std::string_view(utf8.data() + i, utf8.size() - i), code_point);
    out[o++] = length == 0 ? '?' : EncodeCp1252(code_point);
    i += length == 0 ? 1 : length;
  }
  out.resize(o);
  return out;
}

std::string Cp1252ToUtf8(std::string_view text) {
  size_t length = 0;
  for (const char c : text) {
    const char32_t cp = Cp1252ToUnicode(static_cast<unsigned char>(c));
    length += cp < 0x80 ? 1 : cp < 0x800 ? 2 : 3;
  }
  std::string out(length, '\0');
  size_t o = 0;
  for (const char c : text) o += PutUtf8(&out[o], Cp1252ToUnicode(static_cast<unsigned char>(c)));
  return out;
}

size_t Cp1252ToUtf16(std::string_view text, char16_t* out, bool lf_breaks) {
  size_t o = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (lf_breaks && byte == '\r') {
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out[o++] = u'\n';
      continue;
    }
    out[o++] = static_cast<char16_t>(Cp1252ToUnicode(byte));
  }
  return o;
}

std::string Utf16ToCp1252(std::u16string_view text, char16_t paragraph) {
  size_t length = text.size();
  if (paragraph != 0) {
    for (const char16_t unit : text) length += unit == paragraph ? 1 : 0;
  }
  std::string out(length, '\0');
  size_t o = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (paragraph != 0 && unit == paragraph) {
      out[o++] = '\r';
      out[o++] = '\n';
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      // A pair stands for one character above U+FFFF, which the code page
      // lacks; a lone half is no character at all.
      if (unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
        ++i;
      }
      out[o++] = '?';
    } else {
      out[o++] = EncodeCp1252(unit);
    }
  }
  out.resize(o);
  return out;
}

}  // namespace sigilero
