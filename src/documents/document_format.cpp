// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "documents/document_format.h"

#include <algorithm>

#include "cipher/cp1252.h"

namespace sigilero {
namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// The line breaks of a text that are not CR LF pairs, in order: each CR
// without an LF after it and each LF without a CR before it. The two
// cursors only move forward, so a walk over the whole text reads each byte
// a bounded number of times.
class LoneBreaks {
 public:
  static constexpr size_t kNone = std::string_view::npos;

  explicit LoneBreaks(std::string_view bytes)
      : bytes_(bytes), cr_(bytes.find('\r')), lf_(bytes.find('\n')) {}

  // The next lone break's position, or kNone.
  size_t Next() {
    while (cr_ != kNone || lf_ != kNone) {
      if (lf_ < cr_) return Take(lf_, '\n');
      if (lf_ != cr_ + 1) return Take(cr_, '\r');
      cr_ = bytes_.find('\r', lf_ + 1);  // a CR LF pair: go on after it
      lf_ = bytes_.find('\n', lf_ + 1);
    }
    return kNone;
  }

 private:
  size_t Take(size_t& cursor, char c) {
    const size_t at = cursor;
    cursor = bytes_.find(c, at + 1);
    return at;
  }

  std::string_view bytes_;
  size_t cr_;
  size_t lf_;
};

}  // namespace

std::string LoadDocumentText(std::string_view bytes) {
  // Sized first and written in place: a large file is copied once, and the
  // web page's module makes no call per line that may throw.
  size_t lone = 0;
  for (LoneBreaks count(bytes); count.Next() != LoneBreaks::kNone;) ++lone;
  std::string text(bytes.size() + lone, '\0');  // each lone break becomes two bytes
  char* out = text.data();
  LoneBreaks breaks(bytes);
  size_t start = 0;
  for (size_t at = breaks.Next(); at != LoneBreaks::kNone; at = breaks.Next()) {
    out = std::copy(bytes.data() + start, bytes.data() + at, out);
    *out++ = '\r';
    *out++ = '\n';
    start = at + 1;
  }
  std::copy(bytes.data() + start, bytes.data() + bytes.size(), out);
  return text;
}

bool IsLoadedText(std::string_view bytes) { return LoneBreaks(bytes).Next() == LoneBreaks::kNone; }

std::span<char> LoadedInPlace(std::span<char> bytes, std::string& loaded) {
  const std::string_view view(bytes.data(), bytes.size());
  if (IsLoadedText(view)) return bytes;
  loaded = LoadDocumentText(view);
  return loaded;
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
    const size_t length = DecodeUtf8Sequence(bytes.substr(i), code_point);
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

namespace {

// Whether the bytes are one line of codes 32 to 255 with nothing around it
// but blanks, line breaks and other codes up to 32: the shape of a cipher
// text as the text area, a saved document or a mail leaves it.
bool IsLoneLine(std::string_view bytes) {
  const auto at_most_blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  size_t begin = 0;
  size_t end = bytes.size();
  while (begin < end && at_most_blank(bytes[begin])) ++begin;
  while (end > begin && at_most_blank(bytes[end - 1])) --end;
  for (size_t i = begin; i < end; ++i) {
    if (static_cast<unsigned char>(bytes[i]) < 32) return false;
  }
  return true;
}

bool IsAsciiLetter(char32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The letters and signs of Spanish text beyond ASCII.
bool IsSpanishMark(char32_t c) {
  switch (c) {
    case U'á':
    case U'é':
    case U'í':
    case U'ó':
    case U'ú':
    case U'ü':
    case U'ñ':
    case U'Á':
    case U'É':
    case U'Í':
    case U'Ó':
    case U'Ú':
    case U'Ü':
    case U'Ñ':
    case U'¿':
    case U'¡':
    case U'«':
    case U'»':
    case U'\u201C':
    case U'\u201D':
      return true;
    default:
      return false;
  }
}

// Whether the UTF-8 reading of well-formed `bytes` shows at least two
// Spanish letters or signs beside an ASCII letter, and no more characters
// that Windows-1252 lacks than those.
bool ReadsAsSpanish(std::string_view bytes) {
  size_t spanish = 0;
  size_t missing = 0;
  char32_t before = 0;   // the character before the current one
  bool pending = false;  // the character before is Spanish, without a letter before it
  for (size_t i = 0; i < bytes.size();) {
    char32_t c = 0;
    const size_t length = DecodeUtf8Sequence(bytes.substr(i), c);
    if (length == 0) return false;
    if (pending && IsAsciiLetter(c)) ++spanish;
    pending = false;
    if (IsSpanishMark(c)) {
      if (IsAsciiLetter(before)) {
        ++spanish;
      } else {
        pending = true;
      }
    } else if (length > 1 && EncodeCp1252(c) == '?') {
      ++missing;
    }
    before = c;
    i += length;
  }
  return spanish >= 2 && missing <= spanish;
}

}  // namespace

DecodedDocument DecodeDocument(std::string_view bytes) {
  const bool marked = bytes.starts_with(kUtf8ByteOrderMark);
  DecodedDocument utf8{std::string(bytes.size(), '\0'), true, 0};
  const Utf8Walk walk = WalkUtf8(bytes, utf8.text.data(), !marked);
  if (!marked && (walk.malformed || !walk.multi_byte)) return {std::string(bytes), false, 0};
  if (!marked && IsLoneLine(bytes) && !ReadsAsSpanish(bytes)) return {std::string(bytes), false, 0};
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
