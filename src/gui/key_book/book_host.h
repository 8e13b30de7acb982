// The key-book window's only way to the main window. The main window
// implements it: it lends its text area, key and clone fields to the book's
// save and load, runs its filter and cipher handlers for them as plain calls
// (cues, status line and state changes included) and holds the program-wide
// flags that both windows read and write.
#pragma once

#include <QString>
#include <memory>
#include <string>
#include <string_view>

class QWidget;

namespace sigilero {

// What the text area holds, as far as the cipher buttons are concerned.
enum class TextState { kPlain = 0, kEnciphered = 1, kDeciphered = 2 };

// Whether the key book has something to save.
enum class BookChanged {
  kNo = 0,         // nothing to save
  kUnsaved = 1,    // entries or the access key changed since the last save
  kSendArmed = 2,  // a send is armed on a book without unsaved changes
};

// What a cipher handler did, handed back as a value.
struct PassResult {
  enum class Kind { kDone, kRefused, kConversionError };
  Kind kind = Kind::kDone;
  std::string message;  // UTF-8: the refusal's status-line message, or the error
};

class BookHost {
 public:
  // While a loan lives, the text area, key and clone fields serve the book;
  // destroying it puts back what they held, also when an error ends the loan.
  class Loan {
   public:
    virtual ~Loan() = default;
  };

  virtual ~BookHost() = default;

  // The main window itself: the key-book window comes back to it.
  virtual QWidget* HostWindow() = 0;

  // Program-wide state.
  virtual TextState CurrentTextState() const = 0;
  virtual void SetTextState(TextState state) = 0;
  virtual bool IsBookOpen() const = 0;
  virtual void SetBookOpen(bool open) = 0;
  virtual BookChanged BookChangedFlag() const = 0;
  virtual void SetBookChanged(BookChanged changed) = 0;
  virtual QString KeyAlphabet() const = 0;
  // The key-book file in the working folder.
  virtual QString BookFilePath() const = 0;

  // Keeps the clone, the key and the trimmed text, then puts `clone` into
  // the clone field (left disabled) and `key` into the key field. The loan
  // empties the text area, gives the three back and empties the status line.
  [[nodiscard]] virtual std::unique_ptr<Loan> LendWorkspace(const QString& clone,
                                                            const QString& key) = 0;
  // The text area's whole text, in Windows-1252 with CR LF line breaks.
  virtual std::string WorkspaceText() const = 0;
  // Replaces the text area's text.
  virtual void SetWorkspaceText(std::string_view cp1252) = 0;
  // Empties the text area and adds `cp1252` as one block (ended by CR LF).
  virtual void ReplaceWorkspaceBlock(std::string_view cp1252) = 0;

  // The main window's handlers, as if their buttons had been clicked. A
  // conversion error of a pass comes back in the result instead of being
  // thrown.
  virtual void FilterAscii() = 0;
  virtual PassResult Encipher() = 0;
  virtual PassResult Decipher() = 0;

  // Writes a status-line message.
  virtual void ShowStatus(const QString& text) = 0;
  // Trims the text area's text of blanks and control characters at both
  // ends and ends it with CR LF, as putting back a loan leaves it.
  virtual void TrimWorkspace() = 0;
  // Disables the clone field, keeping its text.
  virtual void DisableCloneField() = 0;

  // Puts an entry's clone and key into the main window's fields and brings
  // the main window to the front.
  virtual void TakeCloneAndKey(const QString& clone, const QString& key) = 0;
};

}  // namespace sigilero
