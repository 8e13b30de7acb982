// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "documents/document_format.h"

#include "cipher/cp1252.h"

namespace sigilero {
namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// The length of the well-formed UTF-8 sequence that `bytes` starts with,
// with its code point in `code_point`; 0 when it starts with none. Only the
// shortest form of a code point counts, and neither surrogates nor code
// points beyond U+10FFFF do.
size_t DecodeSequence(std::string_view bytes, char32_t& code_point) {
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

}  // namespace

std::string LoadDocumentText(std::string_view bytes) {
  // Sized first and written by index: a large file is copied once, and the
  // web page's module makes no call per byte that may throw.
  size_t length = bytes.size();
  for (size_t i = 0; i < bytes.size(); ++i) {
    const bool pair = bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n';
    if (pair) {
      ++i;
    } else if (bytes[i] == '\r' || bytes[i] == '\n') {
      ++length;
    }
  }
  std::string text(length, '\0');
  size_t o = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\r' || c == '\n') {
      text[o++] = '\r';
      text[o++] = '\n';
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      text[o++] = c;
    }
  }
  return text;
}

namespace {

// What reading bytes as UTF-8 met.
struct Utf8Walk {
  size_t written = 0;         // Windows-1252 bytes given
  size_t replaced_count = 0;  // of them, '?' for a character or a bad byte
  bool multi_byte = false;    // a well-formed multi-byte sequence was read
  bool malformed = false;     // a byte was no part of a well-formed sequence
};

// Reads `bytes` as UTF-8, the byte-order mark dropped, and writes one
// Windows-1252 byte for each character, and '?' for each character that
// Windows-1252 lacks and each byte that is no part of a well-formed
// sequence, to `out` from its start. Each byte is written after the bytes it
// stands for are read and no further on than the first of them, so `out`
// may be `bytes` itself. With `stop_at_malformed`, stops at the first
// malformed byte.
Utf8Walk WalkUtf8(std::string_view bytes, char* out, bool stop_at_malformed) {
  Utf8Walk walk;
  size_t i = bytes.starts_with(kUtf8ByteOrderMark) ? kUtf8ByteOrderMark.size() : 0;
  while (i < bytes.size()) {
    char32_t code_point = 0;
    const size_t length = DecodeSequence(bytes.substr(i), code_point);
    char c = '?';
    if (length == 0) {
      walk.malformed = true;
      if (stop_at_malformed) return walk;
    } else if (length > 1) {
      walk.multi_byte = true;
      c = EncodeCp1252(code_point);
    } else {
      c = static_cast<char>(code_point);
    }
    if (length != 1 && c == '?') ++walk.replaced_count;
    out[walk.written++] = c;
    i += length == 0 ? 1 : length;
  }
  return walk;
}

}  // namespace

DecodedDocument DecodeDocument(std::string_view bytes) {
  const bool marked = bytes.starts_with(kUtf8ByteOrderMark);
  DecodedDocument utf8{std::string(bytes.size(), '\0'), true, 0};
  const Utf8Walk walk = WalkUtf8(bytes, utf8.text.data(), !marked);
  if (!marked && (walk.malformed || !walk.multi_byte)) return {std::string(bytes), false, 0};
  utf8.text.resize(walk.written);
  utf8.replaced_count = walk.replaced_count;
  return utf8;
}

size_t Utf8DocumentToCp1252InPlace(std::span<char> bytes, size_t* replaced) {
  const Utf8Walk walk = WalkUtf8({bytes.data(), bytes.size()}, bytes.data(), false);
  if (replaced != nullptr) *replaced = walk.replaced_count;
  return walk.written;
}

}  // namespace sigilero
