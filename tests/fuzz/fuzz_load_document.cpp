// LoadDocumentText against a reference that works line by line: the input is
// cut at every CR LF pair, lone CR and lone LF, and joined again with CR LF.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string text = sigilero::LoadDocumentText(bytes);
  if (text != Reference(bytes)) abort();
  // A loaded text loads again unchanged.
  if (sigilero::LoadDocumentText(text) != text) abort();
  return 0;
}
