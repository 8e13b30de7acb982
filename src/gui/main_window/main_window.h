// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window: the text area, key and clone fields, status line and the
// program-wide state that both windows read and write. The key-book window
// reaches it only through BookHost; it knows the key-book window only as a
// window to show and one question to ask at close.
#pragma once

#include <QApplication>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QToolButton>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/settings.h"
#include "gui/key_book_window/book_host.h"
#include "gui/platform/activation.h"
#include "gui/platform/cp1252_text_edit.h"
#include "gui/platform/form_widgets.h"
#include "gui/platform/platform.h"

class KeyBookWindow;

// The widgets of main_window.ui, each public under the name and class that
// the layout gives it.
#define SIGILERO_MAIN_WINDOW_WIDGETS(WIDGET) \
  WIDGET(QLabel, Image1)                     \
  WIDGET(QLabel, Image2)                     \
  WIDGET(QLabel, Image3)                     \
  WIDGET(QLabel, Image4)                     \
  WIDGET(QLabel, Image5)                     \
  WIDGET(QLabel, Image6)                     \
  WIDGET(QLabel, Image7)                     \
  WIDGET(QLabel, Image8)                     \
  WIDGET(QLabel, Image9)                     \
  WIDGET(QLabel, Image10)                    \
  WIDGET(QLabel, Image11)                    \
  WIDGET(QLabel, Label1)                     \
  WIDGET(QLabel, Label3)                     \
  WIDGET(QLabel, Label4)                     \
  WIDGET(QLabel, Label8)                     \
  WIDGET(QLabel, Label2)                     \
  WIDGET(QLabel, Label5)                     \
  WIDGET(QLabel, Label6)                     \
  WIDGET(QLabel, Label7)                     \
  WIDGET(QLabel, Label9)                     \
  WIDGET(QLabel, Avisos)                     \
  WIDGET(QLineEdit, Clave)                   \
  WIDGET(sigilero::Cp1252TextEdit, Memo1)    \
  WIDGET(QLineEdit, Clon_X)                  \
  WIDGET(QToolButton, Borrar)                \
  WIDGET(QToolButton, Cifrar)                \
  WIDGET(QToolButton, Descifrar)             \
  WIDGET(QToolButton, INFO)                  \
  WIDGET(QToolButton, LibroClaves)           \
  WIDGET(QToolButton, Traer)                 \
  WIDGET(QToolButton, Salvar)                \
  WIDGET(QToolButton, Imprimir)              \
  WIDGET(QPushButton, T_O)                   \
  WIDGET(QPushButton, ClonXButton)           \
  WIDGET(QToolButton, QuitarAcentos)         \
  WIDGET(QPlainTextEdit, RichEdit1)

class MainWindow : public QWidget, public sigilero::BookHost {
  Q_OBJECT

 public:
  SIGILERO_MAIN_WINDOW_WIDGETS(SIGILERO_DECLARE_WIDGET)

  MainWindow(sigilero::Platform& platform, sigilero::Settings settings, QWidget* parent = nullptr);
  ~MainWindow() override;

  // The key-book window, which the key-book button shows and the close
  // question asks; it may be destroyed before this window.
  void SetKeyBookWindow(KeyBookWindow* key_book);
  // Builds the key-book window when it is first needed instead: most runs
  // never open it, and building it costs as much as this window.
  void SetKeyBookWindowMaker(std::function<KeyBookWindow*()> make_key_book_window);

  // Program-wide state, which the key-book window reaches through BookHost.
  sigilero::TextState CurrentTextState() const { return text_state_; }
  const QString& KeyAlphabet() const { return key_alphabet_; }
  // Without trailing separator. Each activation searches it again; until
  // then it is the one set here.
  const QString& WorkingFolder() const { return working_folder_; }
  void SetWorkingFolder(const QString& folder) { working_folder_ = folder; }
  // While the user has the clone field enabled.
  bool CloneEditing() const { return clone_edit_; }

  // Text area operations, in Windows-1252 with CR LF line breaks.
  std::string MemoText() const;
  void MemoClear();
  // Empties the text area as an edit that Ctrl+Z undoes.
  void MemoClearUndoably();
  void MemoAdd(std::string_view text);  // the area then holds text + CR LF
  void MemoSetText(std::string_view text);
  // The lines as the text area shows them (long lines wrapped count as
  // several); a final empty line is not counted.
  QStringList MemoDisplayLines() const;

  // The key that clicks `button` from anywhere in the window; empty when
  // there is none.
  QKeySequence ShortcutOf(const QAbstractButton* button) const;

  // Writes a status-line message; Avisos sizes itself to its text.
  void ShowMessage(const QString& text);

  // BookHost.
  void SetTextState(sigilero::TextState state) override { text_state_ = state; }
  bool IsBookOpen() const override { return book_open_; }
  void SetBookOpen(bool open) override { book_open_ = open; }
  sigilero::BookChanged BookChangedFlag() const override { return book_changed_; }
  void SetBookChanged(sigilero::BookChanged changed) override { book_changed_ = changed; }
  QString BookFilePath() const override;
  void TakeCloneAndKey(const QString& clone, const QString& key) override;
  void ShowStatus(const QString& text) override { ShowMessage(text); }
  void SettleAfterBookFile() override;
  QWidget* HostWindow() override { return this; }

 public slots:
  void FormActivate();
  void Memo1Change();
  void BorrarClick();
  void ClaveClick();
  void Clon_XClick();
  // After each of the user's edits in the clone field, whose validator has
  // already left out what is not a digit.
  void Clon_XChange();
  void ClonXButtonClick();
  void T_OClick();
  void CifrarClick();
  void DescifrarClick();
  void LibroClavesClick();
  // Documents.
  void TraerClick();
  void SalvarClick();
  void INFOClick();
  void QuitarAcentosClick();
  void ImprimirClick();

 public:
  // Files dropped on the window: one file loads as TraerClick loads the file
  // its dialog gives; several files, or a folder, are refused.
  void DropFiles(const QStringList& files);
  // A file given to the program or dropped on it: loaded as TraerClick
  // loads the file its dialog gives, after the same question.
  void OpenGivenFile(const QString& file);
  // The steps of a load once the file is chosen: the text area, text state,
  // key field and status line, and what the status line says of UTF-8.
  void LoadDocument(const QString& file);
  // Whether the text area holds text that a load would lose: more than
  // blanks, not the information text, and not what the last load or save
  // left there.
  bool HoldsUnsavedText() const;
  // Before a load: asks whether to save such text first, and saves it when
  // asked to. False when the load should not go on (cancelled, or the save
  // dialog cancelled).
  bool UnsavedTextMayGo();
  // Salvar's steps after its cue: the dialog, the write and the message.
  // False when the dialog was cancelled.
  bool SaveDocument();
  // The close question: with unsaved key-book changes, save, close without
  // saving, or cancel; false keeps the window open.
  bool FormCloseQuery();
  // Writes the text area to the backup file, unless it holds nothing but
  // blanks or the information text as INFO showed it: an earlier backup of
  // the user's own text stays then.
  void WriteBackup();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void ConnectHandlers();
  // Ctrl+O, Ctrl+S, Ctrl+P, Ctrl+E, Ctrl+D, Ctrl+L, F1, Ctrl+Shift+B (Borrar)
  // and Ctrl+Shift+F (Filtrar) click their buttons.
  void InstallShortcuts();
  bool IsWindowShortcut(const QKeyEvent* event) const;
  // The key-book window, built now if it is not yet.
  QWidget* KeyBook();
  void RepaintNow(QWidget* button);
  // Has the long paragraphs among those that a change of the text area
  // touched keep their layout.
  void KeepLongLayouts(int from, int added);
  // Before the encipher pass leaves out tabs or other control characters
  // of the text: asks whether to make them blanks first, and does when
  // asked to. False when the pass should not go on.
  bool ControlsMayGo();
  // Runs a pass with all of its effects; a conversion error throws.
  void RunPass(bool encipher, QWidget* button);

  sigilero::Platform& platform_;
  sigilero::Settings settings_;
  // The key-book window as far as this window knows it: a window to show,
  // what the close question asks it (valid while the window is), and how
  // to build it (main_window_key_book.cpp joins them).
  QPointer<QWidget> key_book_window_;
  sigilero::BookAtClose* book_at_close_ = nullptr;
  std::function<void()> build_key_book_window_;
  // What the close question asks of the key-book window; nullptr when
  // there is none, or none any more.
  sigilero::BookAtClose* BookAtClose() const {
    return key_book_window_ != nullptr ? book_at_close_ : nullptr;
  }

  // Program-wide state, read and written by the handlers of both windows.
  bool book_open_ = false;  // once a key book was loaded or a new list started
  sigilero::TextState text_state_ = sigilero::TextState::kPlain;
  sigilero::BookChanged book_changed_ = sigilero::BookChanged::kNo;
  QString key_alphabet_;
  QString working_folder_;
  // Scratch state of the main window's handlers.
  bool clone_edit_ = false;
  std::unique_ptr<sigilero::ActivationWatcher> activation_;
  QList<QKeySequence> shortcut_keys_;
  QList<const QAbstractButton*> shortcut_buttons_;  // each clicked by the key beside it
  // The clone field's validator has just left out a character.
  bool clone_refused_ = false;
  // The text area's text as the last load or save left it, or wrote it.
  std::optional<std::string> document_text_;
  // The text area's text as INFO last left it.
  std::optional<std::string> info_text_shown_;
};
