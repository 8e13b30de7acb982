// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// LoadDocumentText against a reference that works line by line: the input is
// cut at every CR LF pair, lone CR and lone LF, and joined again with CR LF;
// IsLoadedText says whether that changed anything.
// DecodeDocument against the plain converters: bytes not read as UTF-8 stay
// as they are, and every '?' it adds is counted; and line breaks after a
// text (the one the text area adds after a pass) never change how it reads.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "cipher/cp1252.h"
#include "documents/document_format.h"

namespace {

std::vector<std::string_view> Lines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  while (true) {
    const size_t end = bytes.find_first_of("\r\n");
    if (end == std::string_view::npos) {
      lines.push_back(bytes);
      return lines;
    }
    lines.push_back(bytes.substr(0, end));
    const size_t skip = bytes.substr(end).starts_with("\r\n") ? 2 : 1;
    bytes.remove_prefix(end + skip);
  }
}

std::string Reference(std::string_view bytes) {
  std::string text;
  const std::vector<std::string_view> lines = Lines(bytes);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += "\r\n";
    text += lines[i];
  }
  return text;
}

void CheckDecode(std::string_view bytes) {
  const sigilero::DecodedDocument decoded = sigilero::DecodeDocument(bytes);
  if (!decoded.read_as_utf8) {
    if (decoded.text != bytes || decoded.replaced_count != 0) abort();
    return;
  }
  const bool marked = bytes.starts_with("\xEF\xBB\xBF");
  const std::string_view body = marked ? bytes.substr(3) : bytes;
  const auto marks = [](std::string_view s) { return size_t(std::count(s.begin(), s.end(), '?')); };
  if (marks(decoded.text) != marks(body) + decoded.replaced_count) abort();
  if (!marked && decoded.text != sigilero::Utf8ToCp1252(body)) abort();
  // Well-formed UTF-8 that Windows-1252 holds entirely comes back byte for byte.
  if (!marked && decoded.replaced_count == 0 && sigilero::Cp1252ToUtf8(decoded.text) != body) {
    abort();
  }
}

void CheckLineBreaksAfter(std::string_view bytes) {
  const bool utf8 = sigilero::DecodeDocument(bytes).read_as_utf8;
  for (const char* after : {"\r\n", "\n", "\r\n\r\n"}) {
    if (sigilero::DecodeDocument(std::string(bytes) + after).read_as_utf8 != utf8) abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string text = sigilero::LoadDocumentText(bytes);
  if (text != Reference(bytes)) abort();
  if (sigilero::IsLoadedText(bytes) != (text == bytes)) abort();
  if (!sigilero::IsLoadedText(text)) abort();
  // A loaded text loads again unchanged.
  if (sigilero::LoadDocumentText(text) != text) abort();
  CheckDecode(bytes);
  CheckLineBreaksAfter(bytes);
  return 0;
}
