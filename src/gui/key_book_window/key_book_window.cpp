// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/key_book_window/key_book_window.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTabBar>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

#include "base/utf8_view.h"
#include "cipher/build_config.h"
#include "cipher/cp1252.h"
#include "cipher/key_schedule.h"
#include "gui/key_book_window/key_book_window_accessibility.h"
#include "gui/key_book_window/key_book_window_keys.h"
#include "gui/platform/guarded.h"
#include "gui/platform/text_codec.h"
#include "keybook/book_messages.h"
#include "keybook/book_text.h"
#include "keybook/entry_line.h"
#include "ui_key_book_window.h"

using sigilero::BookChanged;
using sigilero::Cue;
using sigilero::ToCp1252;
using sigilero::ToQString;

namespace {

// The access page, then one page for each page of the book.
constexpr int kNotebookPages = sigilero::kBookPages + 1;

// The caption of the window's questions and prompts.
const QString kCaption = QStringLiteral("__Sigilero.");

// The entry fields take no control characters (codes 0 to 31): a tab or a
// line break pasted with a name would split or shift the entry.
class EntryFieldValidator : public sigilero::Cp1252Validator {
 public:
  using Cp1252Validator::Cp1252Validator;

  State validate(QString& input, int& pos) const override {
    QString kept;
    kept.reserve(input.size());
    int kept_before_pos = 0;
    for (qsizetype i = 0; i < input.size(); ++i) {
      if (input.at(i).unicode() < 32) continue;
      kept.append(input.at(i));
      if (i < pos) ++kept_before_pos;
    }
    input = kept;
    pos = kept_before_pos;
    return Cp1252Validator::validate(input, pos);
  }
};

// The clone and key fields take, of what the user types, pastes or drops,
// only what the main window's fields take there: digits for the clone,
// letters and digits for the key (a letter with an accent counts, the book
// keeps it plain). What does not fit is left out. A text the program puts
// there, an entry of an older book, stays as it is.
class EntryCodeValidator : public sigilero::Cp1252Validator {
 public:
  EntryCodeValidator(QLineEdit* field, bool (*takes)(QChar))
      : Cp1252Validator(false, field->maxLength(), field), field_(field), takes_(takes) {
    field->setMaxLength(32767);  // the validator keeps what fits
  }

  State validate(QString& input, int& pos) const override {
    const bool users_edit = field_->isUndoAvailable();
    QString kept;
    kept.reserve(input.size());
    int kept_before_pos = 0;
    for (qsizetype i = 0; i < input.size(); ++i) {
      const QChar c = input.at(i);
      if (c.unicode() < 32 || (users_edit && !takes_(c))) continue;
      kept.append(c);
      if (i < pos) ++kept_before_pos;
    }
    input = kept;
    pos = kept_before_pos;
    return Cp1252Validator::validate(input, pos);
  }

 private:
  QLineEdit* field_;
  bool (*takes_)(QChar);
};

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

bool IsKeyCharacter(QChar c) {
  const char plain = sigilero::PlainLetter(sigilero::EncodeCp1252(c.unicode()));
  return (plain >= '0' && plain <= '9') || (plain >= 'A' && plain <= 'Z') ||
         (plain >= 'a' && plain <= 'z');
}

// A name as the find compares it: letter case and accents ignored.
QString Folded(const QString& text) {
  QString plain;
  for (const QChar c : text.normalized(QString::NormalizationForm_D)) {
    if (c.category() != QChar::Mark_NonSpacing) plain.append(c);
  }
  return plain.toCaseFolded();
}

sigilero::EntryFields EntryOf(const QListWidgetItem* item) {
  return sigilero::SplitEntryLine(ToCp1252(item->text()));
}

}  // namespace

KeyBookWindow::KeyBookWindow(sigilero::BookHost& host, sigilero::Platform& platform,
                             sigilero::Settings settings, QWidget* parent)
    : QWidget(parent), host_(host), platform_(platform), settings_(std::move(settings)) {
  Ui::KeyBookWindow form;
  form.setupUi(this);
  SIGILERO_KEY_BOOK_WINDOW_WIDGETS(SIGILERO_TAKE_WIDGET)
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);

  lists_ = {nullptr, ListBox1, ListBox2, ListBox3, ListBox4, ListBox5, ListBox6, ListBox7};
  for (int page = 1; page < kNotebookPages; ++page) {
    QListWidget* list = PageList(page);
    list->setSortingEnabled(false);  // the load places lines itself
    list->viewport()->installEventFilter(this);
  }
  Clave1->setValidator(new sigilero::Cp1252Validator(true, Clave1));
  std::vector<sigilero::Cp1252Validator*> entry_validators;
  for (QLineEdit* field : {NombreA, Observ}) {
    entry_validators.push_back(new EntryFieldValidator(false, field->maxLength(), field));
    field->setMaxLength(32767);  // the validator keeps what fits
    field->setValidator(entry_validators.back());
  }
  entry_validators.push_back(new EntryCodeValidator(Clon, IsDigit));
  Clon->setValidator(entry_validators.back());
  entry_validators.push_back(new EntryCodeValidator(Clave, IsKeyCharacter));
  Clave->setValidator(entry_validators.back());
  // What a field cuts to its length is said, not lost in silence.
  for (sigilero::Cp1252Validator* validator : entry_validators) {
    validator->SetCutNotice([this](int length) {
      ShowBookMessage(QStringLiteral(" Cortado: el campo admite %1 caracteres ").arg(length));
    });
  }
  entry_menu_ = new QMenu(this);
  entry_menu_->addAction(QStringLiteral("Copiar clon"));
  entry_menu_->addAction(QStringLiteral("Copiar clave"));
  clipboard_timer_.setSingleShot(true);
  Clave1->setText(settings_.default_access_key);
  Label1->setText(Label1->text().replace(QStringLiteral("-47213-"),
                                         u'-' + settings_.default_access_key + u'-'));
  Clave1->installEventFilter(this);
  TabbedNotebook1->tabBar()->installEventFilter(this);
  ConnectHandlers();
  ShowMessageWhereSeen();
  sigilero::InstallKeyBookKeys(*this);
  sigilero::DescribeKeyBookWindow(*this);
  activation_ =
      std::make_unique<sigilero::ActivationWatcher>(this, platform_, [this] { FormActivate(); });
}

void KeyBookWindow::JoinMainWindow(QWidget* main_window) {
  main_window_ = main_window;
  activation_->SetPartner(main_window);
}

// The activation watcher goes first: closing the window moves the focus
// while the widget is torn down. A clone or key copied a moment ago does
// not outlive the program on the clipboard.
KeyBookWindow::~KeyBookWindow() {
  if (clipboard_timer_.isActive()) ClearCopiedText();
}

QListWidget* KeyBookWindow::PageList(int page) const {
  return page >= 1 && page < kNotebookPages ? lists_[static_cast<size_t>(page)] : nullptr;
}

void KeyBookWindow::ConnectHandlers() {
  const sigilero::HandlerConnector guard(this, platform_);
  guard(PistolaButton, &QToolButton::clicked, &KeyBookWindow::PistolaButtonClick);
  guard(aSigilo, &QToolButton::clicked, &KeyBookWindow::aSigiloClick);
  guard(AddDat, &QToolButton::clicked, &KeyBookWindow::AddDatClick);
  guard(BorrarDat, &QToolButton::clicked, &KeyBookWindow::BorrarDatClick);
  guard(Cambiar, &QToolButton::clicked, &KeyBookWindow::CambiarClick);
  guard(Entrar, &QToolButton::clicked, &KeyBookWindow::EntrarClick);
  guard(Reset, &QToolButton::clicked, &KeyBookWindow::ResetClick);
  guard(SpeedNuevaLis, &QToolButton::clicked, &KeyBookWindow::SpeedNuevaLisClick);
  guard(SalvDat, &QToolButton::clicked, &KeyBookWindow::SalvDatClick);
  guard(Clave1, &QLineEdit::textChanged, &KeyBookWindow::Clave1Change);
  // The user's page picks: a change of page, or a click on the tab of the
  // page already shown. The program's own page changes are not picks.
  guard(TabbedNotebook1, &QTabWidget::currentChanged, &KeyBookWindow::TabbedNotebook1Click);
  connect(TabbedNotebook1, &QTabWidget::tabBarClicked, this, [this](int clicked) {
    if (clicked != TabbedNotebook1->currentIndex()) return;  // the change of page follows
    sigilero::RunGuarded(platform_, this, [this] { TabbedNotebook1Click(); });
  });
  // An entry is chosen when the user moves the choice, by mouse or keys, or
  // clicks the entry already chosen.
  for (int page = 1; page < kNotebookPages; ++page) {
    QListWidget* list = PageList(page);
    ConnectGuarded(list, &QListWidget::itemSelectionChanged, this, platform_, [this, list] {
      if (ChosenRow(list) >= 0) ListBox1Click();
    });
    connect(list, &QListWidget::itemPressed, this, [this, list](QListWidgetItem* item) {
      const int row = list->row(item);
      if (row != chosen_before_press_ || row != ChosenRow(list)) return;
      sigilero::RunGuarded(platform_, this, [this] { ListBox1Click(); });
    });
    guard(list, &QListWidget::itemDoubleClicked, &KeyBookWindow::ListBox1DblClick);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QWidget::customContextMenuRequested, this,
            [this, list](const QPoint& at) { ShowEntryMenu(list, at); });
  }
  guard(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this), &QShortcut::activated,
        &KeyBookWindow::Buscar);
  guard(new QShortcut(QKeySequence(Qt::Key_F3), this), &QShortcut::activated,
        &KeyBookWindow::BuscarSiguiente);
  connect(entry_menu_, &QMenu::triggered, this,
          [this](const QAction* action) { CopyToClipboard(action->data().toString()); });
  connect(&clipboard_timer_, &QTimer::timeout, this, &KeyBookWindow::ClearCopiedText);
}

// ---- Activation ------------------------------------------------------------

void KeyBookWindow::FormActivate() {
  NoteBookFolder();
  AddDat->setEnabled(false);
  if (host_.IsBookOpen()) {
    AddDat->setEnabled(true);
  } else {
    ButtEnabFalse();
  }
}

// ---- Access key ------------------------------------------------------------

void KeyBookWindow::PistolaButtonClick() {
  const int presses = press_count_++;
  if (presses == 3 || presses == 5 || presses == 8) {
    ShowBookMessage(sigilero::FromUtf8(sigilero::msg::kViolence));
    return;
  }
  L4->repaint();
  platform_.PlayCue(Cue::DISP);
  switch (sigilero::FindKeyFault(ToCp1252(Clave1->text()), sigilero::kKeyAlphabet)) {
    case sigilero::KeyFault::kTooShort:
      ShowBookMessage(sigilero::FromUtf8(sigilero::msg::kAccessKeyTooShort));
      return;
    case sigilero::KeyFault::kNotInAlphabet:
      ShowBookMessage(sigilero::FromUtf8(sigilero::msg::kAccessKeyNotAlphanumeric));
      return;
    case sigilero::KeyFault::kNone:
      break;
  }
  if (host_.IsBookOpen()) {
    ShowBookMessage(sigilero::FromUtf8(sigilero::msg::kAccessKeyChange));
    return;
  }
  // A first book: nothing to open, and nothing wrong.
  if (!QFileInfo::exists(host_.BookFilePath())) {
    ShowBookMessage(sigilero::FromUtf8(sigilero::msg::kNoBookYet));
    return;
  }
  Index->setText(QStringLiteral("1"));
  TraerDatClick();
  platform_.PlayCue(Cue::DISP);
}

void KeyBookWindow::Clave1Click() { Clave1->selectAll(); }

void KeyBookWindow::Clave1Change() { host_.SetBookChanged(BookChanged::kUnsaved); }

bool KeyBookWindow::NewAccessKeyAccepted() {
  const QString key = Clave1->text();
  // A key that the encipher pass refuses writes nothing anyway.
  if (key == book_key_ ||
      sigilero::FindKeyFault(ToCp1252(key), sigilero::kKeyAlphabet) != sigilero::KeyFault::kNone) {
    return true;
  }
  return platform_.AskOkCancel(
      this, sigilero::FromUtf8(sigilero::msg::NewAccessKeyQuestion(key.toStdString())), kCaption);
}

bool KeyBookWindow::UnopenedEditsMayBeReplaced() {
  return !unopened_edits_ ||
         platform_.AskOkCancel(this,
                               QStringLiteral("Al abrir el libro se perderán las entradas que ha "
                                              "añadido, cambiado o borrado antes de abrirlo. "
                                              "¿Abrir el libro?"),
                               kCaption);
}

void KeyBookWindow::RememberStoredBook() {
  book_key_ = Clave1->text();
  stored_pages_ = ListedPagesDigest();
}

bool KeyBookWindow::DiffersFromStoredBook() const {
  return !stored_pages_ || Clave1->text() != book_key_ || ListedPagesDigest() != *stored_pages_;
}

// FNV-1a over every page's lines, each line and each page closed by a code
// that no entry holds. A digest, not a copy: a large book is not held twice
// for the close question's sake.
std::uint64_t KeyBookWindow::ListedPagesDigest() const {
  std::uint64_t digest = 14695981039346656037u;
  const auto add = [&digest](char16_t unit) { digest = (digest ^ unit) * 1099511628211u; };
  for (int page = 1; page <= sigilero::kBookPages; ++page) {
    const QListWidget* list = PageList(page);
    for (int row = 0; row < list->count(); ++row) {
      for (const QChar c : list->item(row)->text()) add(c.unicode());
      add(u'\n');
    }
    add(u'\x01');
  }
  return digest;
}

bool KeyBookWindow::UnopenedEditsMayGo() {
  return !unopened_edits_ ||
         platform_.AskOkCancel(main_window_,
                               QStringLiteral("Las entradas que ha añadido, cambiado o borrado sin "
                                              "abrir el libro de claves no se han salvado y se "
                                              "perderán. ¿Salir de todos modos?"),
                               kCaption);
}

// ---- Pages and entries -----------------------------------------------------

void KeyBookWindow::ShowPage(int page) {
  {
    const QSignalBlocker blocker(TabbedNotebook1);
    TabbedNotebook1->setCurrentIndex(page);
  }
  ShowMessageWhereSeen();
}

// ---- Messages --------------------------------------------------------------

void KeyBookWindow::ShowBookMessage(const QString& text) {
  L4->setText(text);
  AvisosLibro->setText(text);
}

void KeyBookWindow::ShowMessageWhereSeen() {
  // The access page shows its own label; the pages of entries hide it.
  AvisosLibro->setVisible(TabbedNotebook1->currentIndex() != 0);
}

int KeyBookWindow::ChosenRow(const QListWidget* list) {
  const QList<QListWidgetItem*> chosen = list->selectedItems();
  return chosen.isEmpty() ? -1 : list->row(chosen.constFirst());
}

void KeyBookWindow::TabbedNotebook1Click() {
  const int page = TabbedNotebook1->currentIndex();
  Index->setText(QString::number(page));  // shown only; the notebook holds the page
  ShowMessageWhereSeen();
  if (page == 0) {
    ButtEnabFalse();
  } else {
    ButtEnabTrue();
  }
}

void KeyBookWindow::ListBox1Click() {
  current_page_ = TabbedNotebook1->currentIndex();
  platform_.PlayCue(Cue::TC);
  const QListWidget* list = PageList(current_page_);
  const int row = list != nullptr ? ChosenRow(list) : -1;
  ShowEntry(sigilero::SplitEntryLine(row >= 0 ? ToCp1252(list->item(row)->text()) : std::string()));
  Entrar->setEnabled(false);
  Entrar->setText(QString());
  ButtEnabTrue();
  AddDat->setEnabled(false);
}

// ---- Find, copy, double-click ----------------------------------------------

void KeyBookWindow::Buscar() {
  const std::optional<QString> text =
      platform_.AskText(this, kCaption, QStringLiteral("Nombre a buscar:"));
  if (!text || text->isEmpty()) return;
  find_text_ = *text;
  FindFrom(1, 0, find_text_);
}

void KeyBookWindow::BuscarSiguiente() {
  if (find_text_.isEmpty()) {
    Buscar();
    return;
  }
  // After the line chosen on the page shown; without one, from the start.
  const int page = TabbedNotebook1->currentIndex();
  const QListWidget* list = PageList(page);
  if (const int row = list != nullptr ? ChosenRow(list) : -1; row >= 0) {
    FindFrom(page, row + 1, find_text_);
  } else {
    FindFrom(1, 0, find_text_);
  }
}

bool KeyBookWindow::FindFrom(int page, int row, const QString& text) {
  const QString wanted = Folded(text);
  // The pages from `page` on and round again; the lines of `page` before
  // `row` come last.
  for (int step = 0; step <= sigilero::kBookPages; ++step) {
    const int p = (page - 1 + step) % sigilero::kBookPages + 1;
    QListWidget* list = PageList(p);
    const int first = step == 0 ? row : 0;
    const int end = step == sigilero::kBookPages ? std::min(row, list->count()) : list->count();
    for (int r = first; r < end; ++r) {
      if (!Folded(ToQString(EntryOf(list->item(r)).name)).contains(wanted)) continue;
      ShowPage(p);
      {
        const QSignalBlocker blocker(list);
        list->setCurrentRow(r);
      }
      list->scrollToItem(list->item(r));
      ListBox1Click();  // chosen as by a click
      return true;
    }
  }
  ShowBookMessage(QStringLiteral("No se ha encontrado «%1».").arg(text));
  return false;
}

void KeyBookWindow::ShowEntryMenu(QListWidget* list, const QPoint& at) {
  const QListWidgetItem* item = list->itemAt(at);
  if (item == nullptr) return;
  const sigilero::EntryFields entry = EntryOf(item);
  const QList<QAction*> actions = entry_menu_->actions();
  for (const auto& [action, value] : {std::pair{actions.at(0), ToQString(entry.clone)},
                                      std::pair{actions.at(1), ToQString(entry.key)}}) {
    action->setData(value);
    action->setEnabled(!value.isEmpty());
  }
  entry_menu_->popup(list->viewport()->mapToGlobal(at));
}

void KeyBookWindow::CopyToClipboard(const QString& text) {
  platform_.SetClipboardText(text);
  copied_ = text;
  clipboard_timer_.start(clipboard_clear_delay_);
}

void KeyBookWindow::ClearCopiedText() {
  clipboard_timer_.stop();
  // Something the user copied since stays.
  if (!copied_.isEmpty() && platform_.ClipboardText() == copied_) {
    platform_.SetClipboardText(QString());
  }
  copied_.clear();
}

void KeyBookWindow::ListBox1DblClick() {
  const QListWidget* list = PageList(TabbedNotebook1->currentIndex());
  if (list != nullptr && ChosenRow(list) >= 0) aSigiloClick();
}

// ---- Edit buttons ----------------------------------------------------------

void KeyBookWindow::ButtEnabTrue() {
  for (QToolButton* button : {aSigilo, AddDat, BorrarDat, Cambiar, Reset}) {
    button->setEnabled(true);
  }
}

void KeyBookWindow::ButtEnabFalse() {
  for (QToolButton* button : {Entrar, aSigilo, AddDat, BorrarDat, Cambiar, Reset}) {
    button->setEnabled(false);
  }
}

void KeyBookWindow::BorrarEntr() {
  Entrar->setText(QString());
  for (QLineEdit* field : {NombreA, Clon, Clave, Observ}) field->setText(QString());
}

namespace {

using Operation = KeyBookWindow::Operation;

// Operations that edit the book's lists.
bool EditsTheBook(Operation operation) {
  return operation == Operation::kAdd || operation == Operation::kDelete ||
         operation == Operation::kChange;
}

// Operations that act on the line chosen on the page shown.
bool NeedsAChosenLine(Operation operation) {
  return operation == Operation::kChange || operation == Operation::kDelete;
}

// Operations that write the entry editor's fields into a list.
bool WritesTheEditor(Operation operation) {
  return operation == Operation::kAdd || operation == Operation::kChange;
}

}  // namespace

void KeyBookWindow::Arm(Operation operation, const QString& caption) {
  platform_.PlayCue(Cue::TC);
  // A new entry may be typed after its add is armed; the other operations
  // act on what the fields hold.
  if (operation != Operation::kAdd &&
      (NombreA->text() + Clon->text() + Clave->text() + Observ->text()).isEmpty()) {
    return;
  }
  // The fields show at once what the book will keep.
  if (WritesTheEditor(operation)) ShowEntry(sigilero::BookForm(EditorEntry()));
  if (operation == Operation::kSend && host_.BookChangedFlag() == BookChanged::kNo) {
    host_.SetBookChanged(BookChanged::kSendArmed);
  }
  pending_operation_ = operation;
  if (operation == Operation::kSend) {
    NombreA->setText(QString());
    Observ->setText(QString());
  }
  ButtEnabFalse();
  Reset->setEnabled(true);
  Entrar->setEnabled(true);
  Entrar->setText(caption);
  // The new entry, or the chosen one, can be typed at once.
  if (operation == Operation::kAdd || operation == Operation::kChange) NombreA->setFocus();
}

void KeyBookWindow::aSigiloClick() {
  Arm(Operation::kSend, sigilero::FromUtf8(sigilero::msg::kSendCaption));
}

void KeyBookWindow::AddDatClick() {
  Arm(Operation::kAdd, sigilero::FromUtf8(sigilero::msg::kAddCaption));
}

void KeyBookWindow::InsertPressed() {
  if (TabbedNotebook1->currentIndex() == 0) {
    ShowBookMessage(QStringLiteral("Para añadir datos, elija antes una página del libro."));
  } else if (Entrar->isEnabled()) {
    ShowBookMessage(
        QStringLiteral("Hay una operación pendiente: confírmela con Intro o cancélela con Esc."));
  } else {
    // Also where the button itself waits for a confirm or a cancel of the
    // entry chosen: a new entry can always be added to a page.
    AddDatClick();
  }
}

void KeyBookWindow::BorrarDatClick() {
  Arm(Operation::kDelete, sigilero::FromUtf8(sigilero::msg::kDeleteCaption));
}

void KeyBookWindow::CambiarClick() {
  Arm(Operation::kChange, sigilero::FromUtf8(sigilero::msg::kChangeCaption));
}

std::string KeyBookWindow::EntryLine() const {
  return sigilero::BuildEntryLine(ToCp1252(NombreA->text()), ToCp1252(Clon->text()),
                                  ToCp1252(Clave->text()), ToCp1252(Observ->text()));
}

sigilero::EntryFields KeyBookWindow::EditorEntry() const {
  return {ToCp1252(NombreA->text()), ToCp1252(Clon->text()), ToCp1252(Clave->text()),
          ToCp1252(Observ->text())};
}

void KeyBookWindow::ShowEntry(const sigilero::EntryFields& entry) {
  NombreA->setText(ToQString(entry.name));
  Clon->setText(ToQString(entry.clone));
  Clave->setText(ToQString(entry.key));
  Observ->setText(ToQString(entry.remark));
}

void KeyBookWindow::BringEntryToBookForm() {
  const sigilero::EntryFields entry = sigilero::BookForm(EditorEntry());
  if (std::string refusal = sigilero::msg::EntryRefusalMessage(entry); !refusal.empty()) {
    throw std::runtime_error(refusal);
  }
  ShowEntry(entry);
}

void KeyBookWindow::EntrarClick() {
  const int page = TabbedNotebook1->currentIndex();
  PrepareConfirm(page);
  current_page_ = page;
  QListWidget* list = PageList(current_page_);
  CarryOut(pending_operation_, list);
  UpdateBookChanged(pending_operation_, list);
  EndEdit();
}

void KeyBookWindow::PrepareConfirm(int page) {
  const QListWidget* shown = PageList(page);
  if (shown == nullptr) return;  // the access page: no list changes
  // With no line chosen, nothing changes.
  if (NeedsAChosenLine(pending_operation_) && ChosenRow(shown) < 0) {
    throw std::runtime_error(std::string(sigilero::msg::kChooseFirst));
  }
  // An entry goes into a list in the form the book keeps, and only if it
  // comes back the same from the file; otherwise nothing changes and the
  // user can correct the fields.
  if (WritesTheEditor(pending_operation_)) BringEntryToBookForm();
}

void KeyBookWindow::CarryOut(Operation operation, QListWidget* list) {
  switch (operation) {
    case Operation::kSend:
      host_.TakeCloneAndKey(Clon->text(), Clave->text());
      break;
    case Operation::kAdd:
      AddEntry(list);
      break;
    case Operation::kDelete:
      DeleteEntry(list);
      break;
    case Operation::kChange:
      ChangeEntry(list);
      break;
    case Operation::kNone:
      break;
  }
}

void KeyBookWindow::UpdateBookChanged(Operation operation, const QListWidget* list) {
  if (EditsTheBook(operation)) {
    if (list != nullptr && !host_.IsBookOpen()) unopened_edits_ = true;
    host_.SetBookChanged(BookChanged::kUnsaved);
  } else if (operation == Operation::kSend && host_.BookChangedFlag() == BookChanged::kSendArmed) {
    host_.SetBookChanged(BookChanged::kNo);
  }
}

void KeyBookWindow::EndEdit() {
  BorrarEntr();
  ButtEnabFalse();
  platform_.PlayCue(Cue::BN);
  AddDat->setEnabled(true);
}

void KeyBookWindow::AddEntry(QListWidget* list) {
  if (list == nullptr) return;
  const QSignalBlocker blocker(list);
  list->addItem(ToQString(EntryLine()));
}

void KeyBookWindow::DeleteEntry(QListWidget* list) {
  const int row = list != nullptr ? ChosenRow(list) : -1;
  if (row < 0) return;
  const QSignalBlocker blocker(list);
  delete list->takeItem(row);
  list->clearSelection();
  list->setCurrentItem(nullptr);
}

// The chosen line takes the editor's fields (PrepareConfirm has made sure
// that one is chosen).
void KeyBookWindow::ChangeEntry(QListWidget* list) {
  const int row = list != nullptr ? ChosenRow(list) : -1;
  if (row < 0) return;
  const QSignalBlocker blocker(list);
  list->item(row)->setText(ToQString(EntryLine()));
}

void KeyBookWindow::ResetClick() {
  platform_.PlayCue(Cue::TC);
  Entrar->setEnabled(false);
  BorrarEntr();
  ButtEnabFalse();
  AddDat->setEnabled(true);
}

void KeyBookWindow::SpeedNuevaLisClick() {
  platform_.PlayCue(Cue::TC);
  if (!host_.IsBookOpen()) {
    LockBook(host_.BookFilePath());
    // Its first save would replace a stored book that was never opened.
    if (QFileInfo::exists(host_.BookFilePath()) &&
        !platform_.AskOkCancel(this,
                               QStringLiteral("Ya hay un libro de claves guardado y no se ha "
                                              "abierto. Si salva la lista nueva, reemplazará a "
                                              "ese libro (quedará una copia anterior). ¿Empezar "
                                              "una lista nueva?"),
                               kCaption)) {
      UnlockBook();
      return;
    }
    book_key_ = Clave1->text();
    SetBookFile(host_.BookFilePath());
    stored_pages_.reset();  // nothing of it is stored yet
  }
  host_.SetBookOpen(true);
  unopened_edits_ = false;  // the new book starts with them
  ShowPage(1);
  ButtEnabTrue();
}

// ---- Events ----------------------------------------------------------------

bool KeyBookWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Clave1 && event->type() == QEvent::MouseButtonRelease) {
    Clave1Click();
  } else if (event->type() == QEvent::MouseButtonPress) {
    for (int page = 1; page < kNotebookPages; ++page) {
      QListWidget* list = PageList(page);
      if (watched != list->viewport()) continue;
      // A press beside the lines keeps the chosen line, which a change or a
      // delete acts on.
      const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
      if (list->itemAt(at) == nullptr) return true;
      chosen_before_press_ = ChosenRow(list);
    }
  } else if (watched == TabbedNotebook1->tabBar() && event->type() == QEvent::KeyPress) {
    // The arrow keys move to the previous or next page, wrapping around.
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Left || key == Qt::Key_Right) {
      const int step = key == Qt::Key_Left ? kNotebookPages - 1 : 1;
      TabbedNotebook1->setCurrentIndex((TabbedNotebook1->currentIndex() + step) % kNotebookPages);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}
