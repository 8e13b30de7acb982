// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window: the text area, key and clone fields, status line and the
// program-wide state that both windows read and write. The key-book window
// reaches it only through BookHost.
#pragma once

#include <QKeySequence>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/settings.h"
#include "gui/key_book_window/book_host.h"
#include "gui/platform/activation.h"
#include "gui/platform/platform.h"
#include "ui_main_window.h"

class KeyBookWindow;

class MainWindow : public QWidget, public Ui::MainWindow, public sigilero::BookHost {
  Q_OBJECT

 public:
  MainWindow(sigilero::Platform& platform, sigilero::Settings settings, QWidget* parent = nullptr);
  ~MainWindow() override;

  // The key-book window, which the key-book button shows; it may be
  // destroyed before this window.
  void SetKeyBookWindow(KeyBookWindow* key_book);
  // Builds the key-book window when it is first needed instead: most runs
  // never open it, and building it costs as much as this window.
  void SetKeyBookWindowMaker(std::function<KeyBookWindow*()> make_key_book_window);

  // Program-wide state, read and written by the handlers of both windows.
  bool book_open = false;  // once a key book was loaded or a new list started
  sigilero::TextState text_state = sigilero::TextState::kPlain;
  sigilero::BookChanged book_changed = sigilero::BookChanged::kNo;
  QString key_alphabet;
  QString working_folder;  // without trailing separator

  // Scratch state of the main window's handlers.
  bool clone_edit = false;  // while the user has the clone field enabled

  // Text area operations, in Windows-1252 with CR LF line breaks.
  std::string MemoText() const;
  void MemoClear();
  void MemoAdd(std::string_view text);  // the area then holds text + CR LF
  void MemoSetText(std::string_view text);
  // The lines as the text area shows them (long lines wrapped count as
  // several); a final empty line is not counted.
  QStringList MemoDisplayLines() const;

  // Writes a status-line message; Avisos sizes itself to its text.
  void ShowMessage(const QString& text);

  // BookHost.
  QWidget* HostWindow() override { return this; }
  void SetTextState(sigilero::TextState state) override { text_state = state; }
  bool IsBookOpen() const override { return book_open; }
  void SetBookOpen(bool open) override { book_open = open; }
  sigilero::BookChanged BookChangedFlag() const override { return book_changed; }
  void SetBookChanged(sigilero::BookChanged changed) override { book_changed = changed; }
  QString KeyAlphabet() const override { return key_alphabet; }
  QString BookFilePath() const override;
  void TakeCloneAndKey(const QString& clone, const QString& key) override;
  void ShowStatus(const QString& text) override { ShowMessage(text); }
  void TrimWorkspace() override;
  void DisableCloneField() override { Clon_X->setEnabled(false); }

 public slots:
  void FormActivate();
  void Memo1Change();
  void BorrarClick();
  void ClaveClick();
  void Clon_XClick();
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
  void Clon_XKeyUp(int key, Qt::KeyboardModifiers modifiers, quint32 native_scan_code);
  // Files dropped on the window: one file loads as TraerClick loads the file
  // its dialog gives; several files, or a folder, are refused.
  void DropFiles(const QStringList& files);
  // The steps of a load once the file is chosen: the text area, text state,
  // key field and status line, and what the status line says of UTF-8.
  void LoadDocument(const QString& file);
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
  KeyBookWindow* KeyBook();
  void RepaintNow(QWidget* button);
  // Has the long paragraphs among those that a change of the text area
  // touched keep their layout.
  void KeepLongLayouts(int from, int added);
  // Runs a pass with all of its effects; a conversion error throws.
  void RunPass(bool encipher, QWidget* button);

  sigilero::Platform& platform_;
  sigilero::Settings settings_;
  QPointer<KeyBookWindow> key_book_window_;
  std::function<KeyBookWindow*()> make_key_book_window_;
  std::unique_ptr<sigilero::ActivationWatcher> activation_;
  QList<QKeySequence> shortcut_keys_;
  // The keys pressed in the clone field and not yet released there: its
  // filter acts only on their releases.
  QSet<quint64> clone_keys_down_;
  // The text area's text as INFO last left it.
  std::optional<std::string> info_text_shown_;
};
