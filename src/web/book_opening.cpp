#include "web/book_opening.h"

#include "cipher/build_config.h"
#include "cipher/key_schedule.h"
#include "cipher/passes.h"
#include "documents/document_format.h"

namespace sigilero::web {

OpenedBook OpenBook(std::string_view file_bytes, std::string_view access_key,
                    std::string_view book_clone) {
  OpenedBook opened;
  if (access_key.size() < 5) {
    opened.verdict = OpenedBook::Verdict::kRefusedKey;
    opened.message = "        Clave inferior a cinco caracteres !!! ";
    return opened;
  }
  if (KeyCheck(access_key, kKeyAlphabet) < 5) {
    opened.verdict = OpenedBook::Verdict::kRefusedKey;
    opened.message = "Clave solo con caracteres Alfanuméricos !!! ";
    return opened;
  }
  const std::string text = LoadDocumentText(file_bytes);
  const PassOutcome outcome = Decipher({text, access_key, book_clone, kTextEnciphered});
  if (outcome.kind == PassOutcome::Kind::kConversionError) {
    opened.verdict = OpenedBook::Verdict::kConversionError;
    opened.message = outcome.message;
    return opened;
  }
  // A refused pass leaves the file's own text, whose first line is no key.
  BookRead book =
      ReadBookText(outcome.kind == PassOutcome::Kind::kDone ? outcome.text : text, access_key);
  if (!book.key_matches) {
    opened.message = "                   _Clave Incorrecta !!!";
    return opened;
  }
  opened.verdict = OpenedBook::Verdict::kOpen;
  opened.message = "                    _Clave Correcta !!!";
  opened.pages = std::move(book.pages);
  return opened;
}

}  // namespace sigilero::web
