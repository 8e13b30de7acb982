// The document file format: plain Windows-1252 text with CR LF line breaks.
#pragma once

#include <string>
#include <string_view>

namespace sigilero {

// A file's bytes as the text area takes them: a CR LF pair stays one line
// break, and every other CR and every other LF becomes a CR LF pair.
std::string LoadDocumentText(std::string_view bytes);

}  // namespace sigilero
