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

char EncodeCp1252(char32_t code_point) {
  if (code_point < 0x80 || (code_point >= 0xA0 && code_point <= 0xFF)) {
    return static_cast<char>(static_cast<unsigned char>(code_point));
  }
  for (size_t i = 0; i < kHighControls.size(); ++i) {
    if (kHighControls[i] == code_point) return static_cast<char>(0x80 + i);
  }
  return '?';
}

namespace {

// Calls `put` with the Windows-1252 byte of each character of `utf8`, after
// reading all of that character's bytes.
template <typename Put>
void DecodeUtf8(std::string_view utf8, Put&& put) {
  size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    size_t extra = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
      cp = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      extra = 1, cp = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      extra = 2, cp = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      extra = 3, cp = lead & 0x07u;
    } else {
      put('?');
      ++i;
      continue;
    }
    size_t k = 1;
    for (; k <= extra && i + k < utf8.size(); ++k) {
      const auto cont = static_cast<unsigned char>(utf8[i + k]);
      if ((cont & 0xC0) != 0x80) break;
      cp = (cp << 6) | (cont & 0x3Fu);
    }
    if (k <= extra) {  // truncated or broken sequence: one '?' for the lead byte
      put('?');
      ++i;
      continue;
    }
    const bool overlong = (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000);
    put(overlong ? '?' : EncodeCp1252(cp));
    i += extra + 1;
  }
}

}  // namespace

std::string Utf8ToCp1252(std::string_view utf8) {
  std::string out(utf8.size(), '\0');  // never more bytes than the UTF-8 has
  size_t o = 0;
  DecodeUtf8(utf8, [&](char c) { out[o++] = c; });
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
