// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The document file format: plain Windows-1252 text with CR LF line breaks,
// and the UTF-8 that documents from other programs often hold.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace sigilero {

// A file's bytes as the text area takes them: a CR LF pair stays one line
// break, and every other CR and every other LF becomes a CR LF pair.
std::string LoadDocumentText(std::string_view bytes);

// Whether LoadDocumentText gives `bytes` back unchanged: every CR is followed
// by an LF and every LF follows a CR. A face that holds a file's bytes can
// then use them where they are instead of a loaded copy.
bool IsLoadedText(std::string_view bytes);

// A file's bytes as loading leaves them: where they are when LoadDocumentText
// would change nothing, else in `loaded`, which then holds the loaded copy.
std::span<char> LoadedInPlace(std::span<char> bytes, std::string& loaded);

// A document's bytes as Windows-1252 text, and how they were read.
struct DecodedDocument {
  std::string text;           // Windows-1252 bytes, line breaks untouched
  bool read_as_utf8 = false;  // the bytes were taken as UTF-8
  size_t replaced_count = 0;  // characters read as UTF-8 that became '?'
};

// Reads a document as UTF-8 when it starts with the UTF-8 byte-order mark
// (which is dropped), or when it is well-formed UTF-8 holding at least one
// multi-byte sequence and is not a lone line that reads better as
// Windows-1252; otherwise as Windows-1252, byte for byte. Read as UTF-8,
// every character that Windows-1252 lacks, and every byte that is no part of
// a well-formed sequence (possible only after a byte-order mark), becomes
// '?' and is counted.
//
// Text in Windows-1252 with letters above 127 is practically never
// well-formed UTF-8 (an accented letter would have to be followed by one or
// more of the codes 128 to 191). A cipher text is: the pass shifts letters
// by at most 9, so a capital with an accent can become a lead byte and a "¡"
// or "¿" beside it a continuation byte, in about one of a thousand cipher
// texts of such messages. A cipher text is always one line of codes 32 to
// 255; such a line, with nothing around it but blanks and line breaks, is
// read as UTF-8 only when the UTF-8 reading shows at least two Spanish
// letters or signs (áéíóúüñ, their capitals, ¿ ¡ « » “ ”) standing beside an
// ASCII letter, and no more characters that Windows-1252 lacks than those.
// A cipher text practically never does (none in many millions), while
// Spanish text of a line or more does as soon as it has two such letters.
DecodedDocument DecodeDocument(std::string_view bytes);

// Reads a document as UTF-8 whatever it holds, exactly as DecodeDocument
// reads one that it takes as UTF-8 (the byte-order mark dropped, '?' for
// what Windows-1252 lacks and for each malformed byte), written over its own
// bytes for texts too large to copy. Returns the converted length;
// `replaced`, when given, gets the number of '?' put in.
size_t Utf8DocumentToCp1252InPlace(std::span<char> bytes, size_t* replaced = nullptr);

}  // namespace sigilero
