// Opening a key-book file's bytes in the web page: the same road as the
// key-book window's access button and load, without a window to borrow.
#pragma once

#include <string>
#include <string_view>

#include "keybook/book_text.h"

namespace sigilero::web {

struct OpenedBook {
  enum class Verdict {
    kOpen,             // the first line matched: `pages` holds the book
    kRefusedKey,       // the access key failed its checks: `message` says why
    kWrongKey,         // the file did not open with this key and book clone
    kConversionError,  // the cipher could not convert the book clone: `message`
  };
  Verdict verdict = Verdict::kWrongKey;
  std::string message;  // UTF-8
  BookPages pages;
};

// Checks the access key as the access button does (five characters of the
// key alphabet), then reads the file's bytes as the window loads the book:
// as a document, deciphered with the access key and the book clone, the
// first line compared with the access key. The caller passes the access key
// as the access field holds it (letters in upper case).
OpenedBook OpenBook(std::string_view file_bytes, std::string_view access_key,
                    std::string_view book_clone);

}  // namespace sigilero::web
