// The main window: the text area, key and clone fields, status line and the
// program-wide state that both windows read and write.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <string>

#include "app/platform.h"
#include "app/settings.h"
#include "ui_MainSigilo.h"

class TForm2;
class QWindow;

class TForm1 : public QWidget, public Ui::TForm1 {
  Q_OBJECT

 public:
  TForm1(sigilero::Platform& platform, sigilero::Settings settings, QWidget* parent = nullptr);
  ~TForm1() override;

  void SetForm2(TForm2* form2) { Form2 = form2; }

  // Program-wide state, read and written by the handlers of both windows.
  int book_open = 0;     // 1 once a key book was loaded or a new list started
  int text_state = 0;    // 0 plain or nothing, 1 enciphered, 2 deciphered
  int book_changed = 0;  // 0 nothing to save, 1 unsaved edits, 2 a send armed
  QString key_alphabet;
  QString working_folder;  // without trailing separator

  // Scratch state of the main window's handlers.
  int clone_edit = 0;  // 1 while the user has the clone field enabled

  sigilero::Platform& platform() { return platform_; }
  const sigilero::Settings& settings() const { return settings_; }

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
  void ShowMessage(std::string_view utf8);
  void RepaintNow(QWidget* button);

  // Where the key-book file lives.
  QString BookFilePath() const;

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
  // The close question; false keeps the window open.
  bool FormCloseQuery();
  // Writes the backup file when the text area holds more than blanks.
  void WriteCloseBackup();

  TForm2* Form2 = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void ConnectHandlers();
  void OnFocusWindowChanged(QWindow* window);
  void RunPass(bool encipher, QWidget* button);

  sigilero::Platform& platform_;
  sigilero::Settings settings_;
  QWindow* last_active_ = nullptr;
};

// The working folder: "../Sigilo_R" from the current directory or a PATH
// directory, else a folder Sigilo_R in the user's documents folder, created.
QString FindWorkingFolder();
