// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/key_book_window/key_book_window.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTabBar>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

#include "base/utf8_view.h"
#include "cipher/cp1252.h"
#include "cipher/messages.h"
#include "cipher/program_defaults.h"
#include "cipher/text_rules.h"
#include "gui/key_book_window/entry_list_model.h"
#include "gui/key_book_window/key_book_window_accessibility.h"
#include "gui/key_book_window/key_book_window_keys.h"
#include "gui/platform/busy_cursor.h"
#include "gui/platform/guarded.h"
#include "gui/platform/text_codec.h"
#include "keybook/book_messages.h"
#include "keybook/book_opening.h"
#include "keybook/book_text.h"
#include "keybook/entry_line.h"
#include "ui_key_book_window.h"

using sigilero::BookChanged;
using sigilero::Cue;
using sigilero::PassOutcome;
using sigilero::TextState;
using sigilero::ToCp1252;
using sigilero::ToQString;

namespace {

// The access page, then one page for each page of the book.
constexpr int kNotebookPages = sigilero::kBookPages + 1;

// The caption of the window's questions and prompts.
const QString kCaption = QStringLiteral("__Sigilero.");

// An entry field keeps, of what the user types, pastes or drops, what the
// entry editor's rules let it take; what it cuts for want of room is said.
// A text the program puts there, an entry of an older book, stays as it
// is, but for control characters.
class EntryFieldValidator : public QValidator {
 public:
  EntryFieldValidator(QLineEdit* field, sigilero::EntryField rules, std::function<void()> on_cut)
      : QValidator(field), field_(field), rules_(rules), on_cut_(std::move(on_cut)) {
    last_text_ = field->text();
    connect(field, &QLineEdit::textChanged, this,
            [this](const QString& text) { last_text_ = text; });
    field->setMaxLength(32767);  // the rules keep what fits
  }

  State validate(QString& input, int& pos) const override {
    // The program's own writes start with an empty undo history; a user's
    // edit has just added to it.
    if (!field_->isUndoAvailable()) {
      const qsizetype before = input.size();
      input.removeIf([](QChar c) { return c.unicode() < 32; });
      pos = int(qMax<qsizetype>(0, pos - (before - input.size())));
      return Acceptable;
    }
    const std::string after = ToCp1252(input);
    const sigilero::FittedField fitted = sigilero::FitEntryField(
        rules_, ToCp1252(last_text_), after, ToCp1252(input.left(pos)).size());
    if (fitted.cut) on_cut_();
    if (fitted.refused) return Invalid;
    input = ToQString(fitted.text);
    pos = int(fitted.caret);
    return Acceptable;
  }

 private:
  QLineEdit* field_;
  sigilero::EntryField rules_;
  std::function<void()> on_cut_;
  QString last_text_;  // the field's text before the edit being validated
};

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
    QListView* list = PageList(page);
    // Each list a view over its page of the book: every line one row high.
    models_[static_cast<size_t>(page)] = new EntryListModel(pages_, page, list);
    list->setModel(models_[static_cast<size_t>(page)]);
    list->setUniformItemSizes(true);
    list->viewport()->installEventFilter(this);
  }
  Clave1->setValidator(new sigilero::Cp1252Validator(true, Clave1));
  InstallEntryFieldRules();
  entry_menu_ = new QMenu(this);
  entry_menu_->addAction(QStringLiteral("Copiar clon"));
  entry_menu_->addAction(QStringLiteral("Copiar clave"));
  clipboard_timer_.setSingleShot(true);
  // The four operations' captions are the core's, as the page shows them.
  aSigilo->setText(sigilero::FromUtf8(sigilero::msg::kSendCaption));
  AddDat->setText(sigilero::FromUtf8(sigilero::msg::kAddCaption));
  BorrarDat->setText(sigilero::FromUtf8(sigilero::msg::kDeleteCaption));
  Cambiar->setText(sigilero::FromUtf8(sigilero::msg::kChangeCaption));
  Clave1->setText(settings_.default_access_key);
  // The layout's advice quotes the default access key; the setting's is shown.
  Label1->setText(
      Label1->text().replace(u'-' + sigilero::FromUtf8(sigilero::kDefaultAccessKey) + u'-',
                             u'-' + settings_.default_access_key + u'-'));
  Clave1->installEventFilter(this);
  TabbedNotebook1->tabBar()->installEventFilter(this);
  ConnectHandlers();
  ShowMessageWhereSeen();
  sigilero::InstallKeyBookKeys(*this);
  sigilero::DescribeKeyBookWindow(*this);
  activation_ =
      std::make_unique<sigilero::ActivationWatcher>(this, platform_, [this] { FormActivate(); });
  activation_->SetPartner(host_.HostWindow());
}

void KeyBookWindow::InstallEntryFieldRules() {
  const std::pair<QLineEdit*, sigilero::EntryField> fields[] = {
      {NombreA, sigilero::EntryField::kName},
      {Clon, sigilero::EntryField::kClone},
      {Clave, sigilero::EntryField::kKey},
      {Observ, sigilero::EntryField::kRemark},
  };
  for (const auto& [field, rules] : fields) {
    field->setValidator(new EntryFieldValidator(field, rules, [this, rules = rules] {
      editor_.NoteCut(rules);
      ShowEditor();
    }));
    connect(field, &QLineEdit::textChanged, this, [this, rules = rules](const QString& text) {
      editor_.SetField(rules, ToCp1252(text));
    });
  }
}

// The activation watcher goes first: closing the window moves the focus
// while the widget is torn down. A clone or key copied a moment ago does
// not outlive the program on the clipboard.
KeyBookWindow::~KeyBookWindow() {
  if (clipboard_timer_.isActive()) ClearCopiedText();
}

QListView* KeyBookWindow::PageList(int page) const {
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
    QListView* list = PageList(page);
    ConnectGuarded(
        list->selectionModel(), &QItemSelectionModel::selectionChanged, this, platform_,
        [this, list, page] {
          if (ChosenRow(list) >= 0) {
            ListBox1Click();
          } else {
            editor_.Unchoose(page);  // given up: a change or a delete has nothing to act on
          }
        });
    connect(list, &QListView::pressed, this, [this, list](const QModelIndex& index) {
      const int row = index.row();
      if (row != chosen_before_press_ || row != ChosenRow(list)) return;
      sigilero::RunGuarded(platform_, this, [this] { ListBox1Click(); });
    });
    guard(list, &QListView::doubleClicked, &KeyBookWindow::ListBox1DblClick);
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
  SyncEditorPage();
  editor_.Activate(host_.IsBookOpen());
  ShowEditor();
  NoteBookFolder();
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
  const sigilero::AccessKeyVerdict verdict = sigilero::CheckAccessKey(ToCp1252(Clave1->text()));
  // A refused key, or a new key for the book already open.
  if (verdict != sigilero::AccessKeyVerdict::kFit || host_.IsBookOpen()) {
    ShowBookMessage(sigilero::FromUtf8(sigilero::AccessKeyMessage(verdict)));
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
      sigilero::CheckAccessKey(ToCp1252(key)) != sigilero::AccessKeyVerdict::kFit) {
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
  file_holds_ = sigilero::msg::UnsavedBook::File::kHoldsIt;
}

QString KeyBookWindow::CloseQuestion() const {
  sigilero::msg::UnsavedBook differs;
  differs.file = file_holds_;
  if (stored_pages_) {
    differs.entries_changed = ListedPagesDigest() != *stored_pages_;
  } else {
    for (int page = 1; page <= sigilero::kBookPages; ++page) {
      if (pages_.Count(page) > 0) differs.entries_changed = true;
    }
  }
  differs.access_key_changed = Clave1->text() != book_key_;
  return sigilero::FromUtf8(sigilero::msg::CloseQuestion(differs));
}

bool KeyBookWindow::UnconfirmedEntryMayGo() {
  return !editor_.UnconfirmedEntry() ||
         platform_.AskOkCancel(
             host_.HostWindow(),
             sigilero::FromUtf8(sigilero::msg::UnconfirmedEntryQuestion(editor_.caption())),
             kCaption);
}

// A digest, not a copy: a large book is not held twice for the close
// question's sake.
std::uint64_t KeyBookWindow::ListedPagesDigest() const { return pages_.Digest(); }

bool KeyBookWindow::SaveBookAtClose() {
  SalvDatClick();
  return host_.BookChangedFlag() != BookChanged::kUnsaved;
}

bool KeyBookWindow::UnopenedEditsMayGo() {
  return !unopened_edits_ ||
         platform_.AskOkCancel(host_.HostWindow(),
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
  editor_.ShowPage(page);
  ShowMessageWhereSeen();
}

void KeyBookWindow::ShowBook(bool lists_replaced) {
  ShowPage(1);
  editor_.BookShown(lists_replaced);
  ShowEditor();
}

void KeyBookWindow::SyncEditorPage() { editor_.ShowPage(TabbedNotebook1->currentIndex()); }

void KeyBookWindow::ShowEditor() {
  const sigilero::EditButtons& buttons = editor_.buttons();
  Entrar->setEnabled(buttons.entrar);
  aSigilo->setEnabled(buttons.send);
  AddDat->setEnabled(buttons.add);
  BorrarDat->setEnabled(buttons.del);
  Cambiar->setEnabled(buttons.change);
  Reset->setEnabled(buttons.reset);
  Entrar->setText(sigilero::FromUtf8(editor_.caption()));
  const sigilero::EntryFields& fields = editor_.fields();
  const std::pair<QLineEdit*, const std::string*> shown[] = {{NombreA, &fields.name},
                                                             {Clon, &fields.clone},
                                                             {Clave, &fields.key},
                                                             {Observ, &fields.remark}};
  for (const auto& [field, text] : shown) {
    // A field that already shows its text keeps its caret and its undo.
    if (const QString wanted = ToQString(*text); field->text() != wanted) field->setText(wanted);
  }
  const QString notice = sigilero::FromUtf8(editor_.notice());
  if (editor_.notices_given() != notices_seen_) {
    ShowBookMessage(notice);
  } else if (notice.isEmpty() && !notice_shown_.isEmpty() && L4->text() == notice_shown_) {
    ShowBookMessage(QString());  // no longer true
  }
  notices_seen_ = editor_.notices_given();
  notice_shown_ = notice;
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

int KeyBookWindow::ChosenRow(const QListView* list) {
  const QModelIndexList chosen = list->selectionModel()->selectedIndexes();
  return chosen.isEmpty() ? -1 : chosen.constFirst().row();
}

void KeyBookWindow::TabbedNotebook1Click() {
  const int page = TabbedNotebook1->currentIndex();
  Index->setText(QString::number(page));  // shown only; the notebook holds the page
  ShowMessageWhereSeen();
  editor_.PickPage(page);
  ShowEditor();
}

void KeyBookWindow::ListBox1Click() {
  SyncEditorPage();
  platform_.PlayCue(Cue::TC);
  const QListView* list = PageList(editor_.page());
  const int row = list != nullptr ? ChosenRow(list) : -1;
  editor_.Choose(row, pages_.Line(editor_.page(), row));
  ShowEditor();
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
  const QListView* list = PageList(page);
  if (const int row = list != nullptr ? ChosenRow(list) : -1; row >= 0) {
    FindFrom(page, row + 1, find_text_);
  } else {
    FindFrom(1, 0, find_text_);
  }
}

bool KeyBookWindow::FindFrom(int page, int row, const QString& text) {
  const std::string wanted = ToCp1252(text);
  // The pages from `page` on and round again; the lines of `page` before
  // `row` come last.
  for (int step = 0; step <= sigilero::kBookPages; ++step) {
    const int p = (page - 1 + step) % sigilero::kBookPages + 1;
    QListView* list = PageList(p);
    const int first = step == 0 ? row : 0;
    const int count = pages_.Count(p);
    const int end = step == sigilero::kBookPages ? std::min(row, count) : count;
    for (int r = first; r < end; ++r) {
      if (!sigilero::NameHolds(sigilero::SplitEntryLine(pages_.Line(p, r)).name, wanted)) continue;
      ShowPage(p);
      const QModelIndex found = list->model()->index(r, 0);
      {
        const QSignalBlocker blocker(list->selectionModel());
        list->setCurrentIndex(found);
      }
      list->scrollTo(found);
      ListBox1Click();  // chosen as by a click
      return true;
    }
  }
  ShowBookMessage(QStringLiteral("No se ha encontrado «%1».").arg(text));
  return false;
}

void KeyBookWindow::ShowEntryMenu(QListView* list, const QPoint& at) {
  const QModelIndex index = list->indexAt(at);
  if (!index.isValid()) return;
  const sigilero::EntryFields entry =
      sigilero::SplitEntryLine(pages_.Line(TabbedNotebook1->currentIndex(), index.row()));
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
  const QListView* list = PageList(TabbedNotebook1->currentIndex());
  if (list != nullptr && ChosenRow(list) >= 0) aSigiloClick();
}

// ---- Edit buttons ----------------------------------------------------------

void KeyBookWindow::Arm(Operation operation) {
  SyncEditorPage();
  platform_.PlayCue(Cue::TC);
  const sigilero::ArmOutcome armed = editor_.Arm(operation);
  if (armed.send && host_.BookChangedFlag() == BookChanged::kNo) {
    host_.SetBookChanged(BookChanged::kSendArmed);
  }
  ShowEditor();
  // The new entry, or the chosen one, can be typed at once.
  if (armed.armed && (operation == Operation::kAdd || operation == Operation::kChange)) {
    NombreA->setFocus();
  }
}

void KeyBookWindow::aSigiloClick() { Arm(Operation::kSend); }

void KeyBookWindow::AddDatClick() { Arm(Operation::kAdd); }

void KeyBookWindow::InsertPressed() {
  SyncEditorPage();
  const sigilero::ArmOutcome armed = editor_.Insert();
  if (armed.armed) platform_.PlayCue(Cue::TC);  // the add button's
  ShowEditor();
  if (armed.armed) NombreA->setFocus();
}

void KeyBookWindow::BorrarDatClick() { Arm(Operation::kDelete); }

void KeyBookWindow::CambiarClick() { Arm(Operation::kChange); }

void KeyBookWindow::EntrarClick() {
  SyncEditorPage();
  const sigilero::ConfirmOutcome confirmed = editor_.Confirm();
  if (!confirmed.refusal.empty()) {
    ShowEditor();
    throw std::runtime_error(confirmed.refusal);
  }
  if (confirmed.operation == Operation::kSend) {
    host_.TakeCloneAndKey(ToQString(confirmed.clone), ToQString(confirmed.key));
  }
  ApplyEdit(confirmed.edit);
  UpdateBookChanged(confirmed);
  ShowEditor();
  platform_.PlayCue(Cue::BN);
}

void KeyBookWindow::ApplyEdit(const sigilero::ListEdit& edit) {
  QListView* list = PageList(edit.page);
  if (list == nullptr || edit.kind == sigilero::ListEdit::Kind::kNone) return;
  const QSignalBlocker blocker(list->selectionModel());
  models_[static_cast<size_t>(edit.page)]->Apply(edit);
  if (edit.kind == sigilero::ListEdit::Kind::kRemove) {
    list->clearSelection();
    list->setCurrentIndex(QModelIndex());
  }
}

void KeyBookWindow::UpdateBookChanged(const sigilero::ConfirmOutcome& confirmed) {
  if (confirmed.edits_book) {
    if (PageList(confirmed.edit.page) != nullptr && !host_.IsBookOpen()) unopened_edits_ = true;
    host_.SetBookChanged(BookChanged::kUnsaved);
  } else if (confirmed.operation == Operation::kSend &&
             host_.BookChangedFlag() == BookChanged::kSendArmed) {
    host_.SetBookChanged(BookChanged::kNo);
  }
}

void KeyBookWindow::ResetClick() {
  SyncEditorPage();
  platform_.PlayCue(Cue::TC);
  editor_.Reset();
  ShowEditor();
}

void KeyBookWindow::SpeedNuevaLisClick() {
  platform_.PlayCue(Cue::TC);
  if (!host_.IsBookOpen()) {
    file_.Lock(host_.BookFilePath());
    // Its first save would replace a stored book that was never opened.
    if (QFileInfo::exists(host_.BookFilePath()) &&
        !platform_.AskOkCancel(this,
                               QStringLiteral("Ya hay un libro de claves guardado y no se ha "
                                              "abierto. Si salva la lista nueva, reemplazará a "
                                              "ese libro (quedará una copia anterior). ¿Empezar "
                                              "una lista nueva?"),
                               kCaption)) {
      file_.Unlock();
      return;
    }
    book_key_ = Clave1->text();
    file_.SetFile(host_.BookFilePath());
    stored_pages_.reset();  // nothing of it is stored yet
  }
  host_.SetBookOpen(true);
  unopened_edits_ = false;  // the new book starts with them
  // A book is there now.
  if (L4->text() == sigilero::FromUtf8(sigilero::msg::kNoBookYet)) ShowBookMessage(QString());
  ShowBook(false);
}

// ---- Events ----------------------------------------------------------------

bool KeyBookWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Clave1 && event->type() == QEvent::MouseButtonRelease) {
    Clave1Click();
  } else if (event->type() == QEvent::MouseButtonPress) {
    for (int page = 1; page < kNotebookPages; ++page) {
      QListView* list = PageList(page);
      if (watched != list->viewport()) continue;
      // A press beside the lines keeps the chosen line, which a change or a
      // delete acts on.
      const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
      if (!list->indexAt(at).isValid()) return true;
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

// ---- The key-book file: the save and the load ------------------------------
//
// The book's sealing and opening are core calls, its file the hold's
// (KeyBookFile); this window writes their effects on the main window itself,
// as they were when the book passed through the main window's filter and
// cipher buttons: their cues, the text state, and the main window's text
// area trimmed, its clone field disabled and its status line emptied.

sigilero::BookPages KeyBookWindow::ListedPages() const { return pages_.Lines(); }

void KeyBookWindow::SettleMainWindow() {
  host_.SettleAfterBookFile();
  host_.ShowStatus(QString());
}

void KeyBookWindow::SalvDatClick() {
  platform_.PlayCue(Cue::BN);
  const BookChanged changed = host_.BookChangedFlag();
  if (changed == BookChanged::kNo) return;
  // Lists that were neither loaded nor started as a new list are not the
  // book: writing them would replace the stored book.
  if (!host_.IsBookOpen()) {
    throw std::runtime_error(std::string(sigilero::msg::kBookNotOpen));
  }
  // The book goes back to the file it came from, or nowhere.
  const QString file = file_.File(host_.BookFilePath());
  NoteBookFolder();
  file_.Lock(file);
  file_.Session().CheckFolder();        // nothing is asked or written into a folder that changed
  if (!NewAccessKeyAccepted()) return;  // nothing written, the flag as it was
  host_.SetTextState(TextState::kDeciphered);
  host_.SetBookChanged(BookChanged::kNo);

  std::optional<std::string> not_saved;
  {
    const auto settle = qScopeGuard([this] { SettleMainWindow(); });
    try {
      std::optional<sigilero::BusyCursor> busy;
      platform_.PlayCue(Cue::TC);  // the ASCII filter's
      platform_.PlayCue(Cue::TC);  // the encipher pass's
      const sigilero::SealedBook sealed = sigilero::SealBook(
          ToCp1252(Clave1->text()), ToCp1252(settings_.book_clone), ListedPages(), [&] {
            host_.ShowStatus(sigilero::FromUtf8(sigilero::msg::kProcessing));
            busy.emplace();
          });
      if (sealed.kind == PassOutcome::Kind::kDone) {
        host_.SetTextState(TextState::kEnciphered);
        platform_.PlayCue(Cue::TC);
        // The book it replaces becomes the newest earlier version.
        file_.Session().Save(sealed.bytes);
      } else {
        // The pass refused the book or failed; its message says why.
        not_saved = std::string(sigilero::Trim(sealed.message));
      }
    } catch (const std::exception& error) {
      not_saved = error.what();
    }
  }
  if (not_saved) {
    host_.SetBookChanged(changed);  // still as unsaved as before
    throw std::runtime_error(std::string(sigilero::msg::kBookNotSaved) + *not_saved);
  }
  RememberStoredBook();
}

KeyBookWindow::BookFromFile KeyBookWindow::ReadBookFile() {
  host_.SetTextState(TextState::kEnciphered);
  BookFromFile read;
  const auto settle = qScopeGuard([this] { SettleMainWindow(); });
  KeyBookFile::Bytes file = file_.Read();
  read.check = file.check;
  read.bytes = std::move(file.bytes);
  std::optional<sigilero::BusyCursor> busy;
  platform_.PlayCue(Cue::TC);  // the decipher pass's
  // Deciphered where the bytes lie: a large book is not held twice.
  read.book = sigilero::OpenBookInPlace(
      std::span<char>(read.bytes.data(), read.bytes.size()), ToCp1252(Clave1->text()),
      ToCp1252(settings_.book_clone), read.loaded, [&] {
        host_.ShowStatus(sigilero::FromUtf8(sigilero::msg::kProcessing));
        busy.emplace();
      });
  if (read.book.verdict == sigilero::BookVerdict::kConversionError) {
    throw std::runtime_error(read.book.message);
  }
  if (read.book.deciphered) {
    host_.SetTextState(TextState::kDeciphered);
    platform_.PlayCue(Cue::TC);
  }
  return read;
}

bool KeyBookWindow::ChooseOnDamage(const QString& sentence, BookFromFile& read) {
  std::optional<KeyBookFile::EarlierVersion> version =
      file_.NewestIntactVersion(ToCp1252(Clave1->text()), ToCp1252(settings_.book_clone));
  const QString when =
      version ? version->saved.toString(QStringLiteral("dd/MM/yyyy 'a las' HH:mm")) : QString();
  QString question = sentence + QStringLiteral("\n\n");
  QStringList buttons;
  if (version) {
    question += QStringLiteral(
                    "La copia anterior más reciente que se abre con esta clave es del "
                    "%1. Abrirla no borra nada: el libro dañado se guardará como "
                    "copia anterior al salvar.")
                    .arg(when);
    buttons << QStringLiteral("Abrir la copia anterior");
  } else {
    question += QStringLiteral("No hay ninguna copia anterior que se abra con esta clave.");
  }
  buttons << QStringLiteral("Abrir igual") << QStringLiteral("Cancelar");
  const int chosen = platform_.AskAmong(this, question, kCaption, buttons);
  if (chosen < 0 || chosen == buttons.size() - 1) {
    ShowBookMessage(sentence);
    return false;
  }
  if (version && chosen == 0) {
    read.book.verdict = sigilero::BookVerdict::kOpened;
    read.version = std::move(version->pages);
    for (size_t page = 0; page < read.version.size(); ++page) {
      read.book.pages[page].assign(read.version[page].begin(), read.version[page].end());
    }
    read.book.whole = true;
    ShowBookMessage(QStringLiteral("Abierta la copia anterior del %1.").arg(when));
    read.file = sigilero::msg::UnsavedBook::File::kEarlierVersion;
    // The book on the disk is not this one: the close question asks.
    host_.SetBookChanged(BookChanged::kUnsaved);
    return true;
  }
  ShowBookMessage(sentence);
  read.file = sigilero::msg::UnsavedBook::File::kDamaged;
  // The book as it is: what the disk holds is damaged, so the close
  // question says so until the book is saved.
  host_.SetBookChanged(BookChanged::kUnsaved);
  return true;
}

void KeyBookWindow::TraerDatClick() {
  const QString file = host_.BookFilePath();
  file_.Lock(file);
  // The lock stays with a book that opened.
  const auto unlock = qScopeGuard([this] {
    if (!host_.IsBookOpen()) file_.Unlock();
  });
  BookFromFile read = ReadBookFile();
  if (read.check == sigilero::BookCheck::kDiffers) {
    if (!ChooseOnDamage(sigilero::FromUtf8(sigilero::msg::kBookChangedOrDamaged), read)) {
      return;
    }
  } else if (read.book.verdict == sigilero::BookVerdict::kOpened && !read.book.whole) {
    const std::string_view damaged = sigilero::OpeningMessage(read.book.verdict, read.book.whole);
    if (!ChooseOnDamage(sigilero::FromUtf8(damaged), read)) return;
  }
  if (read.book.verdict != sigilero::BookVerdict::kOpened) {
    ShowBookMessage(sigilero::FromUtf8(sigilero::OpeningMessage(read.book.verdict, false)));
    return;
  }
  if (!UnopenedEditsMayBeReplaced()) return;
  const bool sound = read.check != sigilero::BookCheck::kDiffers && read.book.whole;
  // Sound as far as it shows; without a check file, nothing tells whether
  // it changed outside the program, and the message says so.
  if (sound) {
    ShowBookMessage(sigilero::FromUtf8(sigilero::OpenedBookMessage(read.check, true)));
  }
  file_.SetFile(file);
  ShowOpenedBook(read.book.pages);
  // What the disk holds is damaged or another version: the close question
  // says so until the book is saved.
  file_holds_ = read.file;
}

void KeyBookWindow::ShowOpenedBook(const sigilero::BookPageViews& pages) {
  unopened_edits_ = false;
  for (int page = 1; page <= sigilero::kBookPages; ++page) {
    const QSignalBlocker blocker(PageList(page)->selectionModel());
    // The lines come in their sorted place, letter case ignored.
    models_[static_cast<size_t>(page)]->Replace(
        [&] { pages_.Assign(page, pages[static_cast<size_t>(page - 1)]); });
  }
  RememberStoredBook();
  host_.SetBookOpen(true);
  ShowBook(true);
}

void KeyBookWindow::NoteBookFolder() {
  if (!host_.IsBookOpen()) return;
  if (const QString notice = file_.FolderNotice(host_.BookFilePath()); !notice.isEmpty()) {
    ShowBookMessage(notice);
  }
}
