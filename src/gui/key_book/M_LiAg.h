// The key-book window: seven pages of correspondents, the access key, the
// two-step edits and the book file.
#pragma once

#include <QStringList>
#include <QWidget>
#include <array>
#include <memory>
#include <string>

#include "base/settings.h"
#include "gui/key_book/book_host.h"
#include "gui/platform/activation.h"
#include "gui/platform/platform.h"
#include "ui_M_LiAg.h"

class QListWidget;

class TForm2 : public QWidget, public Ui::TForm2 {
  Q_OBJECT

 public:
  // Operations that the confirm button carries out.
  enum Operation { kNone = 0, kSend = 1, kAdd = 2, kDelete = 3, kChange = 4 };

  TForm2(sigilero::BookHost& host, sigilero::Platform& platform, sigilero::Settings settings,
         QWidget* parent = nullptr);
  ~TForm2() override;

  // The list of a book page (1 to 7); nullptr for the access page.
  QListWidget* PageList(int page) const;

  // The printer's line buffer: the main window's print fills it.
  void FillPrintBuffer(const QStringList& lines);

  // State of the window's own unit.
  int pending_operation() const { return pending_operation_; }
  int press_count() const { return press_count_; }

 public slots:
  void PistolaButtonClick();
  void FormActivate();
  void TabbedNotebook1Click();
  void ListBox1Click();
  void aSigiloClick();
  void EntrarClick();
  void ResetClick();
  void BorrarDatClick();
  void ButtEnabTrue();
  void ButtEnabFalse();
  void AddDatClick();
  void CambiarClick();
  // Saves the book to its file.
  void SalvDatClick();
  void BorrarEntr();
  // Opens the book from its file.
  void TraerDatClick();
  void Clave1Click();
  void SpeedNuevaLisClick();
  void Clave1Change();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ConnectHandlers();
  void Arm(Operation operation, const QString& caption);
  // Throws when the entry in the editor would not come back from the file.
  void CheckEntryFitsTheFile() const;
  // The page shown, as the program shows it: the page label stays.
  void ShowPage(int page);
  // The line chosen in a list, or -1.
  static int ChosenRow(const QListWidget* list);
  // The entry editor's four fields, as they stand.
  std::string EntryLine() const;

  sigilero::BookHost& host_;
  sigilero::Platform& platform_;
  sigilero::Settings settings_;

  int pending_operation_ = kNone;
  int current_page_ = 0;
  int press_count_ = 0;

  std::array<QListWidget*, 8> lists_{};
  int chosen_before_press_ = -1;
  std::unique_ptr<sigilero::ActivationWatcher> activation_;
};
