// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "web/page_facts.h"

#include "cipher/key_schedule.h"
#include "cipher/messages.h"
#include "cipher/passes.h"
#include "cipher/program_defaults.h"
#include "documents/document_messages.h"
#include "documents/field_messages.h"
#include "documents/filter_messages.h"
#include "keybook/book_messages.h"
#include "keybook/book_text.h"
#include "keybook/check_file.h"
#include "keybook/entry_line.h"

namespace sigilero::web {

// Builds the two tables, one of texts and one of numbers, from which the page's script takes its
// constants. The values come from the cipher, document and key-book headers, so a change there
// reaches the page without an edit here. Both functions keep no state and build their table anew
// on each call, so the caller owns the result. The names on the left are the contract with the
// script: renaming one here means renaming it there too.
std::vector<std::pair<std::string, std::string>> PageTexts() {
  // Copies name and value into strings the pair owns. The std::string is spelled out because a
  // string_view does not convert to one implicitly. The check-file entries do without this helper,
  // since CheckFilePath works them out at run time.
  const auto text = [](const char* name, std::string_view value) {
    return std::pair<std::string, std::string>(name, std::string(value));
  };
  return {
      text("processing", msg::kProcessing),
      text("enciphered", msg::kEnciphered),
      text("controlsToBlanks", msg::kControlsToBlanks),
      text("encipherWithoutControls", msg::kEncipherWithoutControls),
      text("deciphered", msg::kDeciphered),
      text("defaultClone", kDefaultClone),
      text("bookClone", kBookClone),
      text("defaultAccessKey", kDefaultAccessKey),
      text("bookFileName", kBookFileName),
      {"checkFileName", CheckFilePath(std::string(kBookFileName))},
      {"checkFileSuffix", CheckFilePath("")},
      text("filterEnciphered", msg::kFilterEnciphered),
      text("filtering", msg::kFiltering),
      text("filterNothing", msg::kFilterNothing),
      text("filtered", msg::kFiltered),
      text("rememberKey", msg::kRememberKey),
      text("nothingToPrint", msg::kNothingToPrint),
      text("digitsOnly", msg::kDigitsOnly),
      text("noKey", msg::kNoKey),
      text("saveBeforeLoading", msg::kSaveBeforeLoading),
      text("noBookYet", msg::kNoBookYet),
      text("accessKeyChange", msg::kAccessKeyChange),
      text("sendCaption", msg::kSendCaption),
      text("addCaption", msg::kAddCaption),
      text("deleteCaption", msg::kDeleteCaption),
      text("changeCaption", msg::kChangeCaption),
      text("chooseFirst", msg::kChooseFirst),
      text("bookNotOpen", msg::kBookNotOpen),
      text("saveBookBeforeOpening", msg::kSaveBookBeforeOpening),
  };
}

// The pass lengths and the entry lengths come from separate constants, so passKeyLength and
// keyLength must not be swapped for one another. The text states are cast from the enum, so the
// numbers the script gets follow the enumerators if their values ever change.
std::vector<std::pair<std::string, int>> PageNumbers() {
  return {
      {"passKeyLength", kKeyLength},
      {"passCloneLength", kCloneLength},
      {"textPlain", static_cast<int>(TextState::kPlain)},
      {"textEnciphered", static_cast<int>(TextState::kEnciphered)},
      {"textDeciphered", static_cast<int>(TextState::kDeciphered)},
      {"bookPages", kBookPages},
      {"nameLength", kEntryNameLength},
      {"cloneLength", kEntryCloneLength},
      {"keyLength", kEntryKeyLength},
      {"remarkLength", kEntryRemarkLength},
  };
}

}  // namespace sigilero::web
