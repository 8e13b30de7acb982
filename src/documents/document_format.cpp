#include "documents/document_format.h"

namespace sigilero {

std::string LoadDocumentText(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size() + bytes.size() / 32 + 2);
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\r') {
      text.append("\r\n");
      if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else if (c == '\n') {
      text.append("\r\n");
    } else {
      text.push_back(c);
    }
  }
  return text;
}

}  // namespace sigilero
