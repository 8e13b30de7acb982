/*
 * Runs the key book window: an access key field and a notebook whose pages 1 to 7 each show a list
 * of entries. Choosing a list line splits it into four edit fields. The operation buttons only arm
 * an operation, kept in pending_operation_; Entrar then carries it out on the page shown, using
 * what the fields hold at that moment. Whether the book is open and whether it has changed is kept
 * by the host, so the handlers ask it and report to it. The program blocks signals around its own
 * changes to lists and pages, so that they do not count as the user's choices.
 */
#include "gui/key_book/M_LiAg.h"

#include <QKeyEvent>
#include <QSignalBlocker>
#include <QTabBar>
#include <stdexcept>

#include "cipher/key_schedule.h"
#include "documents/ascii_filter.h"
#include "gui/platform/guarded.h"
#include "gui/platform/text_codec.h"
#include "keybook/entry_line.h"

using sigilero::BookChanged;
using sigilero::Cue;
using sigilero::ToCp1252;
using sigilero::ToQString;

namespace {

// Page 0 counts among the eight but has no list, so loops over the lists start at 1.
constexpr int kNotebookPages = 8;

constexpr const char* kCannotCarry =
    "El libro no puede guardar esta entrada: el nombre no puede estar vacío ni empezar por "
    "blanco, ~ o ^, y ningún campo puede llevar |.";
constexpr const char* kCannotFilter =
    "El libro no puede guardar esta entrada: el nombre, el clon y la clave solo pueden llevar "
    "caracteres ASCII y las letras á é í ó ú ñ Ñ ç Ç.";

// Why the book file could not give the entry back as it is, or nullptr. The
// save filters the book to ASCII: a character that the filter drops from the
// name, clone or key would move the columns of the fields after it.
const char* EntryRefusal(const sigilero::EntryFields& entry) {
  if (!sigilero::BookCanCarry(entry)) return kCannotCarry;
  for (const std::string* field : {&entry.name, &entry.clone, &entry.key}) {
    // The filter replaces letters one for one, so a shorter result means that something was
    // dropped: "España" keeps its 6 bytes, while "10€" shrinks from 3 to 2. The remark is not
    // tested, as no field comes after it.
    if (sigilero::AsciiFilter(*field).size() != field->size()) return kCannotFilter;
  }
  return nullptr;
}

}  // namespace

TForm2::TForm2(sigilero::BookHost& host, sigilero::Platform& platform, sigilero::Settings settings,
               QWidget* parent)
    : QWidget(parent), host_(host), platform_(platform), settings_(std::move(settings)) {
  setupUi(this);
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(697, 359);
  RichEdit1->hide();

  // The index is the page number, with a null entry for page 0.
  lists_ = {nullptr, ListBox1, ListBox2, ListBox3, ListBox4, ListBox5, ListBox6, ListBox7};
  for (int page = 1; page < kNotebookPages; ++page) {
    QListWidget* list = PageList(page);
    list->setSortingEnabled(false);  // the load places lines itself
    // Mouse presses reach a list through its viewport, so the filter has to sit there and not on
    // the list itself.
    list->viewport()->installEventFilter(this);
  }
  Clave1->setValidator(new sigilero::Cp1252Validator(true, Clave1));
  for (QLineEdit* field : {NombreA, Clon, Clave, Observ}) {
    field->setValidator(new sigilero::Cp1252Validator(false, field));
  }
  // This comes before ConnectHandlers, so filling in the default key does not reach Clave1Change
  // and mark the book as unsaved.
  Clave1->setText(settings_.default_access_key);
  Label1->setText(Label1->text().replace(QStringLiteral("-47213-"),
                                         u'-' + settings_.default_access_key + u'-'));
  Clave1->installEventFilter(this);
  TabbedNotebook1->tabBar()->installEventFilter(this);
  ConnectHandlers();
  activation_ =
      std::make_unique<sigilero::ActivationWatcher>(this, platform_, [this] { FormActivate(); });
  activation_->SetPartner(host_.MainWindow());
}

// The activation watcher goes first: closing the window moves the focus
// while the widget is torn down.
TForm2::~TForm2() = default;

// Null for page 0 and for any number out of range, such as the -1 of a notebook without a current
// page. Callers must test the result.
QListWidget* TForm2::PageList(int page) const {
  return page >= 1 && page < kNotebookPages ? lists_[static_cast<size_t>(page)] : nullptr;
}

void TForm2::ConnectHandlers() {
  const sigilero::HandlerConnector guard(this, platform_);
  guard(PistolaButton, &QToolButton::clicked, &TForm2::PistolaButtonClick);
  guard(aSigilo, &QToolButton::clicked, &TForm2::aSigiloClick);
  guard(AddDat, &QToolButton::clicked, &TForm2::AddDatClick);
  guard(BorrarDat, &QToolButton::clicked, &TForm2::BorrarDatClick);
  guard(Cambiar, &QToolButton::clicked, &TForm2::CambiarClick);
  guard(Entrar, &QToolButton::clicked, &TForm2::EntrarClick);
  guard(Reset, &QToolButton::clicked, &TForm2::ResetClick);
  guard(SpeedNuevaLis, &QToolButton::clicked, &TForm2::SpeedNuevaLisClick);
  guard(SpeedButton2, &QToolButton::clicked, &TForm2::SalvDatClick);
  guard(Clave1, &QLineEdit::textChanged, &TForm2::Clave1Change);
  // The user's page picks: a change of page, or a click on the tab of the
  // page already shown. The program's own page changes are not picks.
  guard(TabbedNotebook1, &QTabWidget::currentChanged, &TForm2::TabbedNotebook1Click);
  connect(TabbedNotebook1, &QTabWidget::tabBarClicked, this, [this](int clicked) {
    // Without this return, a click on another tab would run the handler twice, once here and once
    // for the change of page.
    if (clicked != TabbedNotebook1->currentIndex()) return;  // the change of page follows
    sigilero::RunGuarded(platform_, this, [this] { TabbedNotebook1Click(); });
  });
  // An entry is chosen when the user moves the choice, by mouse or keys, or
  // clicks the entry already chosen.
  for (int page = 1; page < kNotebookPages; ++page) {
    QListWidget* list = PageList(page);
    ConnectGuarded(list, &QListWidget::itemSelectionChanged, this, platform_, [this, list] {
      // The signal also comes when the selection is emptied; then there is no entry to show.
      if (ChosenRow(list) >= 0) ListBox1Click();
    });
    connect(list, &QListWidget::itemPressed, this, [this, list](QListWidgetItem* item) {
      const int row = list->row(item);
      // With row 2 chosen, a press on row 4 changes the selection, and that signal already shows
      // the entry; here 4 differs from the remembered 2. A second press on row 4 changes no
      // selection, finds 4 remembered and shows the entry again.
      if (row != chosen_before_press_ || row != ChosenRow(list)) return;
      sigilero::RunGuarded(platform_, this, [this] { ListBox1Click(); });
    });
  }
}

// ---- Activation ------------------------------------------------------------

void TForm2::FormActivate() {
  AddDat->setEnabled(false);
  if (host_.IsBookOpen()) {
    AddDat->setEnabled(true);
  } else {
    ButtEnabFalse();
  }
}

// ---- Access key ------------------------------------------------------------

void TForm2::PistolaButtonClick() {
  // This is the count before the present press. Starting from 0, the fourth, sixth and ninth
  // presses get only the message, and they are counted too.
  const int presses = press_count_++;
  if (presses == 3 || presses == 5 || presses == 8) {
    L4->setText(QStringLiteral("     No seas violento  y usa la inteligencia !!!"));
    return;
  }
  L4->repaint();
  platform_.PlayCue(Cue::DISP);
  const QString key = Clave1->text();
  if (key.size() < 5) {
    L4->setText(QStringLiteral("        Clave inferior a cinco caracteres !!! "));
    return;
  }
  if (sigilero::KeyCheck(ToCp1252(key), ToCp1252(host_.KeyAlphabet())) < 5) {
    L4->setText(QStringLiteral("Clave solo con caracteres Alfanuméricos !!! "));
    return;
  }
  // With a book already open the press ends here, so TraerDatClick runs only when none is open.
  if (host_.IsBookOpen()) {
    L4->setText(QStringLiteral("                    _Cambio de clave !!!"));
    return;
  }
  Index->setText(QStringLiteral("1"));
  TraerDatClick();
  platform_.PlayCue(Cue::DISP);
}

void TForm2::Clave1Click() { Clave1->selectAll(); }

void TForm2::Clave1Change() { host_.SetBookChanged(BookChanged::kUnsaved); }

// ---- Pages and entries -----------------------------------------------------

void TForm2::ShowPage(int page) {
  // The blocked signal keeps TabbedNotebook1Click from running, so neither Index nor the buttons
  // follow this change; a caller sets what it needs itself.
  const QSignalBlocker blocker(TabbedNotebook1);
  TabbedNotebook1->setCurrentIndex(page);
}

// Goes by the selection and not by the current item, which Qt can keep while nothing is selected.
// Gives -1 when no row is chosen.
int TForm2::ChosenRow(const QListWidget* list) {
  const QList<QListWidgetItem*> chosen = list->selectedItems();
  return chosen.isEmpty() ? -1 : list->row(chosen.constFirst());
}

void TForm2::TabbedNotebook1Click() {
  Index->setText(QString::number(TabbedNotebook1->currentIndex()));
  if (Index->text() == QStringLiteral("0")) {
    ButtEnabFalse();
  } else {
    ButtEnabTrue();
  }
}

void TForm2::ListBox1Click() {
  current_page_ = TabbedNotebook1->currentIndex();
  platform_.PlayCue(Cue::TC);
  const QListWidget* list = PageList(current_page_);
  const int row = list != nullptr ? ChosenRow(list) : -1;
  // Without a chosen row an empty line is split, so the fields show no entry.
  const sigilero::EntryFields entry =
      sigilero::SplitEntryLine(row >= 0 ? ToCp1252(list->item(row)->text()) : std::string());
  NombreA->setText(ToQString(entry.name));
  Clon->setText(ToQString(entry.clone));
  Clave->setText(ToQString(entry.key));
  Observ->setText(ToQString(entry.remark));
  Entrar->setEnabled(false);
  Entrar->setText(QString());
  ButtEnabTrue();
  // ButtEnabTrue has just enabled AddDat, so this must come after it.
  AddDat->setEnabled(false);
}

void TForm2::FillPrintBuffer(const QStringList& lines) {
  RichEdit1->setPlainText(lines.join(QLatin1Char('\n')));
}

// ---- Edit buttons ----------------------------------------------------------

void TForm2::ButtEnabTrue() {
  for (QToolButton* button : {aSigilo, AddDat, BorrarDat, Cambiar, Reset}) {
    button->setEnabled(true);
  }
}

void TForm2::ButtEnabFalse() {
  for (QToolButton* button : {Entrar, aSigilo, AddDat, BorrarDat, Cambiar, Reset}) {
    button->setEnabled(false);
  }
}

void TForm2::BorrarEntr() {
  Entrar->setText(QString());
  for (QLineEdit* field : {NombreA, Clon, Clave, Observ}) field->setText(QString());
}

// First half of an edit: remembers the operation and leaves only Entrar and Reset enabled, so that
// the user confirms or gives up. With all four fields empty nothing is armed.
void TForm2::Arm(Operation operation, const QString& caption) {
  platform_.PlayCue(Cue::TC);
  if ((NombreA->text() + Clon->text() + Clave->text() + Observ->text()).isEmpty()) return;
  // Only an unchanged book is marked as armed for sending; unsaved changes keep their mark.
  // EntrarClick takes the armed mark back to kNo.
  if (operation == kSend && host_.BookChangedFlag() == BookChanged::kNo) {
    host_.SetBookChanged(BookChanged::kSendArmed);
  }
  pending_operation_ = operation;
  if (operation == kSend) {
    NombreA->setText(QString());
    Observ->setText(QString());
  }
  // This also disables Entrar and Reset, so it must come before they are enabled.
  ButtEnabFalse();
  Reset->setEnabled(true);
  Entrar->setEnabled(true);
  Entrar->setText(caption);
}

void TForm2::aSigiloClick() { Arm(kSend, QStringLiteral("Clon y Clave al Sigilero")); }

void TForm2::AddDatClick() { Arm(kAdd, QStringLiteral("Añadir Datos")); }

void TForm2::BorrarDatClick() { Arm(kDelete, QStringLiteral("Borrar estos datos")); }

void TForm2::CambiarClick() { Arm(kChange, QStringLiteral("Cambiar los Datos")); }

std::string TForm2::EntryLine() const {
  return sigilero::BuildEntryLine(ToCp1252(NombreA->text()), ToCp1252(Clon->text()),
                                  ToCp1252(Clave->text()), ToCp1252(Observ->text()));
}

void TForm2::CheckEntryFitsTheFile() const {
  const sigilero::EntryFields entry{ToCp1252(NombreA->text()), ToCp1252(Clon->text()),
                                    ToCp1252(Clave->text()), ToCp1252(Observ->text())};
  // The exception leaves EntrarClick before it has touched the list, the fields or the pending
  // operation.
  if (const char* refusal = EntryRefusal(entry)) throw std::runtime_error(refusal);
}

// Second half of an edit: carries out what Arm remembered, on the page shown now, which may differ
// from the page where it was armed.
void TForm2::EntrarClick() {
  const int page = TabbedNotebook1->currentIndex();
  // An entry goes into a list only if it comes back the same from the file;
  // otherwise nothing changes and the user can correct the fields.
  if ((pending_operation_ == kAdd || pending_operation_ == kChange) && PageList(page) != nullptr) {
    CheckEntryFitsTheFile();
  }
  current_page_ = page;
  QListWidget* list = PageList(current_page_);
  switch (pending_operation_) {
    case kSend:
      host_.TakeCloneAndKey(Clon->text(), Clave->text());
      break;
    case kAdd:
      if (list != nullptr) {
        const QSignalBlocker blocker(list);
        list->addItem(ToQString(EntryLine()));
      }
      break;
    case kDelete:
      if (const int row = list != nullptr ? ChosenRow(list) : -1; row >= 0) {
        const QSignalBlocker blocker(list);
        // takeItem hands the item over to the caller, which must delete it. Qt may then move the
        // choice to a neighbour, so the selection and the current item are cleared, and the
        // blocker keeps this from loading another entry into the fields.
        delete list->takeItem(row);
        list->clearSelection();
        list->setCurrentItem(nullptr);
      }
      break;
    case kChange:
      if (list != nullptr) {
        const QSignalBlocker blocker(list);
        const int row = ChosenRow(list);
        if (row >= 0) {
          list->item(row)->setText(ToQString(EntryLine()));
        } else {
          // With no row chosen, a change adds the fields as a new entry.
          list->addItem(ToQString(EntryLine()));
        }
      }
      break;
    default:
      break;
  }
  if (pending_operation_ == kAdd || pending_operation_ == kDelete ||
      pending_operation_ == kChange) {
    host_.SetBookChanged(BookChanged::kUnsaved);
  } else if (pending_operation_ == kSend && host_.BookChangedFlag() == BookChanged::kSendArmed) {
    host_.SetBookChanged(BookChanged::kNo);
  }
  BorrarEntr();
  ButtEnabFalse();
  platform_.PlayCue(Cue::BN);
  // ButtEnabFalse has just switched AddDat off; it is enabled again so that another entry can
  // follow.
  AddDat->setEnabled(true);
}

void TForm2::ResetClick() {
  platform_.PlayCue(Cue::TC);
  Entrar->setEnabled(false);
  BorrarEntr();
  ButtEnabFalse();
  AddDat->setEnabled(true);
}

void TForm2::SpeedNuevaLisClick() {
  platform_.PlayCue(Cue::TC);
  host_.SetBookOpen(true);
  ShowPage(1);
  // ShowPage runs no page handler, so the buttons are enabled here.
  ButtEnabTrue();
}

// ---- Events ----------------------------------------------------------------

bool TForm2::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Clave1 && event->type() == QEvent::MouseButtonRelease) {
    Clave1Click();
  } else if (event->type() == QEvent::MouseButtonPress) {
    for (int page = 1; page < kNotebookPages; ++page) {
      // The filter sees the press before the list handles it, so this is still the old choice,
      // which the itemPressed handler compares with the pressed row.
      if (watched == PageList(page)->viewport()) chosen_before_press_ = ChosenRow(PageList(page));
    }
  } else if (watched == TabbedNotebook1->tabBar() && event->type() == QEvent::KeyPress) {
    // The arrow keys move to the previous or next page, wrapping around.
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Left || key == Qt::Key_Right) {
      // Adding 7 instead of subtracting 1 keeps the sum from going negative: left from page 0
      // gives 7 % 8 = 7, and right from page 7 gives 8 % 8 = 0.
      const int step = key == Qt::Key_Left ? kNotebookPages - 1 : 1;
      TabbedNotebook1->setCurrentIndex((TabbedNotebook1->currentIndex() + step) % kNotebookPages);
      // Consuming the key keeps the tab bar from moving the page a second time.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}
