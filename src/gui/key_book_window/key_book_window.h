// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The key-book window: seven pages of correspondents, the access key, the
// two-step edits and the book file.
#pragma once

#include <QApplication>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QStringList>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVariant>
#include <QWidget>
#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/settings.h"
#include "gui/key_book_window/book_host.h"
#include "gui/key_book_window/key_book_file.h"
#include "gui/platform/activation.h"
#include "gui/platform/form_widgets.h"
#include "gui/platform/platform.h"
#include "keybook/book_file.h"
#include "keybook/book_in_place.h"
#include "keybook/book_messages.h"
#include "keybook/book_text.h"
#include "keybook/entry_editor.h"
#include "keybook/entry_line.h"

class EntryListModel;
class QMenu;

// The widgets of key_book_window.ui, each public under the name and class that
// the layout gives it.
#define SIGILERO_KEY_BOOK_WINDOW_WIDGETS(WIDGET) \
  WIDGET(QLabel, Image1)                         \
  WIDGET(QLabel, Image2)                         \
  WIDGET(QFrame, ToolBar1)                       \
  WIDGET(QTabWidget, TabbedNotebook1)            \
  WIDGET(QWidget, TabPage0)                      \
  WIDGET(QFrame, Panel5)                         \
  WIDGET(QLineEdit, Clave1)                      \
  WIDGET(QToolButton, PistolaButton)             \
  WIDGET(QLabel, Label2)                         \
  WIDGET(QLabel, L4)                             \
  WIDGET(QLabel, AvisosLibro)                    \
  WIDGET(QLabel, Label1)                         \
  WIDGET(QLabel, Label3)                         \
  WIDGET(QWidget, TabPage1)                      \
  WIDGET(QLineEdit, Edit1)                       \
  WIDGET(QListView, ListBox1)                    \
  WIDGET(QFrame, Panel2)                         \
  WIDGET(QFrame, Panel3)                         \
  WIDGET(QFrame, Panel4)                         \
  WIDGET(QWidget, TabPage2)                      \
  WIDGET(QLineEdit, Edit2)                       \
  WIDGET(QListView, ListBox2)                    \
  WIDGET(QFrame, Panel6)                         \
  WIDGET(QFrame, Panel7)                         \
  WIDGET(QFrame, Panel8)                         \
  WIDGET(QWidget, TabPage3)                      \
  WIDGET(QLineEdit, Edit3)                       \
  WIDGET(QListView, ListBox3)                    \
  WIDGET(QFrame, Panel9)                         \
  WIDGET(QFrame, Panel10)                        \
  WIDGET(QFrame, Panel11)                        \
  WIDGET(QWidget, TabPage4)                      \
  WIDGET(QLineEdit, Edit4)                       \
  WIDGET(QListView, ListBox4)                    \
  WIDGET(QFrame, Panel12)                        \
  WIDGET(QFrame, Panel16)                        \
  WIDGET(QFrame, Panel20)                        \
  WIDGET(QWidget, TabPage5)                      \
  WIDGET(QLineEdit, Edit5)                       \
  WIDGET(QListView, ListBox5)                    \
  WIDGET(QFrame, Panel13)                        \
  WIDGET(QFrame, Panel17)                        \
  WIDGET(QFrame, Panel21)                        \
  WIDGET(QWidget, TabPage6)                      \
  WIDGET(QLineEdit, Edit6)                       \
  WIDGET(QListView, ListBox6)                    \
  WIDGET(QFrame, Panel14)                        \
  WIDGET(QFrame, Panel18)                        \
  WIDGET(QFrame, Panel22)                        \
  WIDGET(QWidget, TabPage7)                      \
  WIDGET(QLineEdit, Edit7)                       \
  WIDGET(QListView, ListBox7)                    \
  WIDGET(QFrame, Panel15)                        \
  WIDGET(QFrame, Panel19)                        \
  WIDGET(QFrame, Panel23)                        \
  WIDGET(QFrame, Panel1)                         \
  WIDGET(QToolButton, Reset)                     \
  WIDGET(QToolButton, Entrar)                    \
  WIDGET(QLineEdit, NombreA)                     \
  WIDGET(QLineEdit, Clon)                        \
  WIDGET(QLineEdit, Clave)                       \
  WIDGET(QLineEdit, Observ)                      \
  WIDGET(QToolButton, SpeedNuevaLis)             \
  WIDGET(QToolButton, SalvDat)                   \
  WIDGET(QToolButton, aSigilo)                   \
  WIDGET(QToolButton, AddDat)                    \
  WIDGET(QToolButton, BorrarDat)                 \
  WIDGET(QToolButton, Cambiar)                   \
  WIDGET(QLabel, Index)

class KeyBookWindow : public QWidget, public sigilero::BookAtClose {
  Q_OBJECT

 public:
  SIGILERO_KEY_BOOK_WINDOW_WIDGETS(SIGILERO_DECLARE_WIDGET)

  // Operations that the confirm button carries out.
  using Operation = sigilero::EntryOperation;

  KeyBookWindow(sigilero::BookHost& host, sigilero::Platform& platform, sigilero::Settings settings,
                QWidget* parent = nullptr);
  ~KeyBookWindow() override;

  // The list of a book page (1 to 7); nullptr for the access page.
  QListView* PageList(int page) const;
  // The book's pages as the lists show them.
  const sigilero::EntryPages& pages() const { return pages_; }

  // State of the window's own unit.
  Operation pending_operation() const { return editor_.pending(); }
  // The entry editor that the window shows.
  const sigilero::EntryEditor& editor() const { return editor_; }
  int press_count() const { return press_count_; }

  // BookAtClose.
  QString CloseQuestion() const override;
  bool SaveBookAtClose() override;
  bool UnopenedEditsMayGo() override;
  bool UnconfirmedEntryMayGo() override;

  // Writes a message of the key book where it is seen: the access page's
  // label, and the message line under the entry editor.
  void ShowBookMessage(const QString& text);

  // How long a copied clone or key stays on the clipboard.
  void SetClipboardClearDelay(std::chrono::milliseconds delay) { clipboard_clear_delay_ = delay; }

 public slots:
  void PistolaButtonClick();
  void FormActivate();
  void TabbedNotebook1Click();
  // The click handler that all seven page lists share, ListBox1 to
  // ListBox7: the entry chosen on the page shown goes into the entry editor.
  void ListBox1Click();
  void aSigiloClick();
  void EntrarClick();
  void ResetClick();
  void BorrarDatClick();
  void AddDatClick();
  // The Insert key: arms an add wherever adding makes sense, else says why
  // not.
  void InsertPressed();
  void CambiarClick();
  // Saves the book to its file: the handler of the save button SalvDat.
  void SalvDatClick();
  // Opens the book from its file.
  void TraerDatClick();
  void Clave1Click();
  void SpeedNuevaLisClick();
  void Clave1Change();
  // Ctrl+F: asks for a name and chooses the first entry that holds it; F3:
  // the next one.
  void Buscar();
  void BuscarSiguiente();
  // A double-click on an entry of any of the seven page lists arms its send.
  void ListBox1DblClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ConnectHandlers();
  // The entry fields take what the entry editor's rules let them.
  void InstallEntryFieldRules();
  // The first step of an edit.
  void Arm(Operation operation);
  // A confirmed edit of a page's lines, on its list.
  void ApplyEdit(const sigilero::ListEdit& edit);
  void UpdateBookChanged(const sigilero::ConfirmOutcome& confirmed);
  // The entry editor's page kept as the notebook's, before each handler.
  void SyncEditorPage();
  // The entry editor as it is now: the edit buttons, the confirm button's
  // caption, the four fields and its notice on the message line (which
  // goes, when the editor has nothing more to say, if it is still shown).
  void ShowEditor();
  // The book shown on page 1 with the edit buttons on: opened (its lists
  // replaced) or started as a new list.
  void ShowBook(bool lists_replaced);
  // The message line under the editor shows while a page of entries does.
  void ShowMessageWhereSeen();
  // The book as loaded or saved just now: its access key and entries.
  void RememberStoredBook();
  // The page shown, as the program shows it: the page label stays.
  void ShowPage(int page);
  // The line chosen in a list, or -1.
  static int ChosenRow(const QListView* list);
  // The seven lists' lines, as they stand.
  sigilero::BookPages ListedPages() const;
  std::uint64_t ListedPagesDigest() const;
  // What a save or load of the book file leaves in the main window.
  void SettleMainWindow();

  // Says once, in the message label, that the open book stays in its
  // folder when the working folder found now is another one (and its own
  // folder is still there).
  void NoteBookFolder();
  // The book file read, checked against its check file and deciphered with
  // the access key where its bytes lie, as the main window's decipher pass
  // would: its cues and the text state included. Throws when the file
  // cannot be read. The pages are views into `bytes` or `loaded`, or into
  // `version` once an earlier version is chosen instead.
  struct BookFromFile {
    std::string bytes;
    std::string loaded;
    sigilero::BookPages version;
    sigilero::OpenedBookLines book;
    sigilero::BookCheck check = sigilero::BookCheck::kMatches;  // what its check file says
    // What the file holds, once the user chose what to open of it.
    sigilero::msg::UnsavedBook::File file = sigilero::msg::UnsavedBook::File::kHoldsIt;
  };
  BookFromFile ReadBookFile();
  // Asks what to open of a book that is damaged or was changed outside the
  // program: `opened` filled with what is chosen; false on Cancel.
  bool ChooseOnDamage(const QString& sentence, BookFromFile& read);
  // The opened book's pages into the seven lists, and the book open.
  void ShowOpenedBook(const sigilero::BookPageViews& pages);
  // Asks before the book's entries replace those edited while it was not
  // open; true when there are none or the user agrees.
  bool UnopenedEditsMayBeReplaced();
  // Asks before a save under another access key than the book's own; false
  // when the user cancels.
  bool NewAccessKeyAccepted();
  // Chooses the first entry at or after (page, row), going on to the later
  // pages and then round from page 1, whose name holds `text`.
  bool FindFrom(int page, int row, const QString& text);
  // The right-click menu of a list line, and its copy to the clipboard.
  void ShowEntryMenu(QListView* list, const QPoint& at);
  void CopyToClipboard(const QString& text);
  void ClearCopiedText();

  sigilero::BookHost& host_;
  sigilero::Platform& platform_;
  sigilero::Settings settings_;

  sigilero::EntryEditor editor_;
  QString notice_shown_;  // the editor's notice last shown on the message line
  int notices_seen_ = 0;  // the editor's notices given when it was shown last
  int press_count_ = 0;

  std::array<QListView*, 8> lists_{};
  // The book's pages, and each page's model over them (nullptr for the
  // access page).
  sigilero::EntryPages pages_;
  std::array<EntryListModel*, 8> models_{};
  int chosen_before_press_ = -1;

  // The book's file, its lock and versions, while this window holds it.
  KeyBookFile file_;
  QString book_key_;  // the access key the book was opened, started or last saved with
  // The digest of the entries as the book file holds them, once it was
  // loaded or saved.
  std::optional<std::uint64_t> stored_pages_;
  bool unopened_edits_ = false;
  // Whether the file holds the book shown, or another one (an earlier
  // version or a damaged book was opened in its place), until it is saved.
  sigilero::msg::UnsavedBook::File file_holds_ = sigilero::msg::UnsavedBook::File::kHoldsIt;

  QString find_text_;
  QMenu* entry_menu_ = nullptr;
  QString copied_;
  QTimer clipboard_timer_;
  std::chrono::milliseconds clipboard_clear_delay_{30000};
  std::unique_ptr<sigilero::ActivationWatcher> activation_;
};
