// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/main_window/main_window.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QShortcut>
#include <optional>
#include <stdexcept>
#include <utility>

#include "base/utf8_view.h"
#include "base/working_folder.h"
#include "cipher/build_config.h"
#include "cipher/messages.h"
#include "cipher/passes.h"
#include "cipher/text_rules.h"
#include "documents/document_messages.h"
#include "documents/field_messages.h"
#include "gui/main_window/main_window_accessibility.h"
#include "gui/platform/busy_cursor.h"
#include "gui/platform/cp1252_text_edit.h"
#include "gui/platform/dropped_files.h"
#include "gui/platform/focus_keys.h"
#include "gui/platform/guarded.h"
#include "gui/platform/text_codec.h"
#include "ui_main_window.h"

using sigilero::BookChanged;
using sigilero::Cue;
using sigilero::FieldFilter;
using sigilero::FromUtf8;
using sigilero::TextState;

namespace {

// Where the window opens, and where it goes back each time it is activated.
constexpr QPoint kOpeningPosition(249, 150);
constexpr QPoint kActivePosition(114, 124);

}  // namespace

MainWindow::MainWindow(sigilero::Platform& platform, sigilero::Settings settings, QWidget* parent)
    : QWidget(parent), platform_(platform), settings_(std::move(settings)) {
  // The flags first: changing them later would restyle every child again.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  Ui::MainWindow form;
  form.setupUi(this);
  SIGILERO_MAIN_WINDOW_WIDGETS(SIGILERO_TAKE_WIDGET)
  // Every control gets its style sheet's font and colours now, once, and
  // not only when the window is first shown.
  ensurePolished();
  move(kOpeningPosition);
  for (QLabel* label : {Label2, Label5, Label6, Label7, Label9}) label->adjustSize();

  sigilero::Cp1252Validator::Install(Clave, false, Clave->maxLength());
  // The clone field takes, of what the user types, pastes or drops, digits
  // only, from either block of the keyboard; a typed character that is not
  // one leaves the field as it was. What the program sets there (a key-book
  // entry's clone, unchecked) stays as it is.
  auto* clone_filter =
      new sigilero::Cp1252Validator(false, Clon_X->maxLength(), Clon_X, FieldFilter::kDigits);
  clone_filter->SetFilterNotice([this](const QString& message) {
    ShowMessage(message);
    clone_refused_ = true;
  });
  Clon_X->setMaxLength(32767);  // the validator keeps what fits
  Clon_X->setValidator(clone_filter);
  Clon_X->setText(settings_.default_clone);
  Clave->installEventFilter(this);
  Clon_X->installEventFilter(this);
  Memo1->installEventFilter(this);
  Memo1->viewport()->installEventFilter(this);
  setAcceptDrops(true);
  ConnectHandlers();
  InstallShortcuts();
  sigilero::LetCtrlTabMoveOn(this);
  sigilero::DescribeMainWindow(*this);
  activation_ =
      std::make_unique<sigilero::ActivationWatcher>(this, platform_, [this] { FormActivate(); });
}

// The activation watcher goes first, so that focus changes made while the
// widget is torn down run nothing of this window.
MainWindow::~MainWindow() = default;

QWidget* MainWindow::KeyBook() {
  if (key_book_window_ == nullptr && build_key_book_window_) {
    // Built once: once gone, it stays gone.
    const std::function<void()> build = std::move(build_key_book_window_);
    build_key_book_window_ = nullptr;
    build();
  }
  return key_book_window_;
}

void MainWindow::ConnectHandlers() {
  const sigilero::HandlerConnector guard(this, platform_);
  guard(Memo1, &QPlainTextEdit::textChanged, &MainWindow::Memo1Change);
  connect(Memo1, &sigilero::Cp1252TextEdit::PastedReplaced, this, [this](int replaced) {
    ShowMessage(FromUtf8(sigilero::msg::PastedReplaced(size_t(replaced))));
  });
  guard(Clon_X, &QLineEdit::textEdited, &MainWindow::Clon_XChange);
  connect(Memo1->document(), &QTextDocument::contentsChange, this,
          [this](int from, int, int added) { KeepLongLayouts(from, added); });
  guard(Borrar, &QToolButton::clicked, &MainWindow::BorrarClick);
  guard(ClonXButton, &QPushButton::clicked, &MainWindow::ClonXButtonClick);
  guard(T_O, &QPushButton::clicked, &MainWindow::T_OClick);
  guard(Cifrar, &QToolButton::clicked, &MainWindow::CifrarClick);
  guard(Descifrar, &QToolButton::clicked, &MainWindow::DescifrarClick);
  guard(LibroClaves, &QToolButton::clicked, &MainWindow::LibroClavesClick);
  guard(Traer, &QToolButton::clicked, &MainWindow::TraerClick);
  guard(Salvar, &QToolButton::clicked, &MainWindow::SalvarClick);
  guard(INFO, &QToolButton::clicked, &MainWindow::INFOClick);
  guard(QuitarAcentos, &QToolButton::clicked, &MainWindow::QuitarAcentosClick);
  guard(Imprimir, &QToolButton::clicked, &MainWindow::ImprimirClick);
}

void MainWindow::InstallShortcuts() {
  const std::pair<QKeySequence, QAbstractButton*> shortcuts[] = {
      {QKeySequence(Qt::CTRL | Qt::Key_O), Traer},
      {QKeySequence(Qt::CTRL | Qt::Key_S), Salvar},
      {QKeySequence(Qt::CTRL | Qt::Key_P), Imprimir},
      {QKeySequence(Qt::CTRL | Qt::Key_E), Cifrar},
      {QKeySequence(Qt::CTRL | Qt::Key_D), Descifrar},
      {QKeySequence(Qt::CTRL | Qt::Key_L), LibroClaves},
      {QKeySequence(Qt::Key_F1), INFO},
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B), Borrar},
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F), QuitarAcentos},
  };
  for (const auto& [keys, button] : shortcuts) {
    auto* shortcut = new QShortcut(keys, this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, button, [button = button] { button->click(); });
    shortcut_keys_.append(keys);
    shortcut_buttons_.append(button);
  }
}

QKeySequence MainWindow::ShortcutOf(const QAbstractButton* button) const {
  const qsizetype at = shortcut_buttons_.indexOf(button);
  return at < 0 ? QKeySequence() : shortcut_keys_.at(at);
}

bool MainWindow::IsWindowShortcut(const QKeyEvent* event) const {
  return shortcut_keys_.contains(QKeySequence(event->keyCombination()));
}

void MainWindow::Memo1Change() { ShowMessage(QString()); }

// ---- Activation ------------------------------------------------------------

void MainWindow::FormActivate() {
  move(kActivePosition);
  text_state_ = TextState::kPlain;
  working_folder_ = sigilero::EnsureWorkingFolder();
  key_alphabet_ =
      QString::fromLatin1(sigilero::kKeyAlphabet.data(), qsizetype(sigilero::kKeyAlphabet.size()));
  Clave->resize(Clave->width(), 25);
  Memo1->setFocus();
}

// ---- Small controls --------------------------------------------------------

void MainWindow::BorrarClick() {
  platform_.PlayCue(Cue::TC);
  text_state_ = TextState::kPlain;
  // Ctrl+Z in the text area brings the text back.
  MemoClearUndoably();
  ShowMessage(QString());
  Clave->setText(sigilero::FromUtf8(sigilero::msg::kNoKey));
  Memo1->setFocus();
  Clon_X->setText(settings_.default_clone);
}

void MainWindow::ClaveClick() { Clave->selectAll(); }

void MainWindow::Clon_XClick() { Clon_X->selectAll(); }

void MainWindow::ClonXButtonClick() {
  platform_.PlayCue(Cue::TC);
  if (!clone_edit_) {
    clone_edit_ = true;
    Clon_X->setEnabled(true);
  } else {
    clone_edit_ = false;
    Clon_X->setEnabled(false);
  }
}

void MainWindow::Clon_XChange() {
  // An edit that the field's validator cut short of a character that is
  // not a digit keeps its message; any other edit empties the status line.
  if (!clone_refused_) ShowMessage(QString());
  clone_refused_ = false;
}

void MainWindow::T_OClick() {
  platform_.PlayCue(Cue::TC);
  if (!settings_.maker_url.isEmpty()) platform_.OpenUrl(settings_.maker_url);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::ShortcutOverride:
      // The text widgets claim Ctrl+E and Ctrl+D for their own editing; the
      // window's shortcuts win.
      if (IsWindowShortcut(static_cast<QKeyEvent*>(event))) {
        event->ignore();
        return true;
      }
      break;
    case QEvent::DragEnter:
      // A file dragged over the text area or a field goes to the window, which
      // loads it; text drops as it always did.
      if (!sigilero::DroppedFiles(static_cast<QDragEnterEvent*>(event)->mimeData()).isEmpty()) {
        event->ignore();
        return true;
      }
      break;
    case QEvent::KeyPress:
      // A key that refuses nothing leaves no refusal of an earlier key behind.
      if (watched == Clon_X) clone_refused_ = false;
      break;
    case QEvent::MouseButtonRelease:
      if (watched == Clave) ClaveClick();
      if (watched == Clon_X && Clon_X->isEnabled()) Clon_XClick();
      break;
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

// ---- Dropped files ---------------------------------------------------------

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (!sigilero::DroppedFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event) {
  if (!sigilero::DroppedFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  const QStringList files = sigilero::DroppedFiles(event->mimeData());
  if (files.isEmpty()) return;
  event->acceptProposedAction();
  sigilero::RunGuarded(platform_, this, [&] { DropFiles(files); });
}

void MainWindow::DropFiles(const QStringList& files) {
  if (files.size() != 1 || QFileInfo(files.constFirst()).isDir()) {
    throw std::runtime_error("Suelte un solo archivo de texto.");
  }
  platform_.PlayCue(Cue::BN);
  OpenGivenFile(files.constFirst());
}

// ---- Cipher buttons --------------------------------------------------------

void MainWindow::CifrarClick() { RunPass(true, Cifrar); }

void MainWindow::DescifrarClick() { RunPass(false, Descifrar); }

bool MainWindow::ControlsMayGo() {
  const std::string text = MemoText();
  const size_t dropped = sigilero::DroppedControlCount(text);
  if (dropped == 0) return true;
  // A pass that refuses says why; the question comes only before one that
  // would leave them out.
  const std::string key = sigilero::ToCp1252(Clave->text());
  const std::string clone = sigilero::ToCp1252(Clon_X->text());
  if (!sigilero::PassShowsProcessing(true, {text, key, clone, text_state_})) return true;
  const QStringList answers = {FromUtf8(sigilero::msg::kControlsToBlanks),
                               FromUtf8(sigilero::msg::kEncipherWithoutControls),
                               sigilero::CancelCaption()};
  switch (platform_.AskAmong(this, FromUtf8(sigilero::msg::ControlsQuestion(dropped)),
                             QStringLiteral("__Texto Libro de Agentes."), answers)) {
    case 0:
      MemoSetText(sigilero::ControlsAsBlanks(text));
      return true;
    case 1:
      return true;
    default:
      return false;
  }
}

void MainWindow::RunPass(bool encipher, QWidget* button) {
  platform_.PlayCue(Cue::TC);
  if (encipher && !ControlsMayGo()) return;
  const std::string text = MemoText();
  const std::string key = sigilero::ToCp1252(Clave->text());
  const std::string clone = sigilero::ToCp1252(Clon_X->text());
  const sigilero::PassInput input{text, key, clone, text_state_};
  std::optional<sigilero::BusyCursor> busy;
  auto progress = [&] {
    ShowMessage(FromUtf8(sigilero::msg::kProcessing));
    busy.emplace();
    RepaintNow(button);
  };
  const sigilero::PassOutcome out =
      encipher ? sigilero::Encipher(input, progress) : sigilero::Decipher(input, progress);

  if (out.key) Clave->setText(sigilero::ToQString(*out.key));
  switch (out.kind) {
    case sigilero::PassOutcome::Kind::kRefused:
      ShowMessage(FromUtf8(out.message));
      return;
    case sigilero::PassOutcome::Kind::kConversionError:
      // A conversion error reaches the error report.
      throw std::runtime_error(out.message);
    case sigilero::PassOutcome::Kind::kDone:
      break;
  }
  // The outcome's text already ends with the line break the text area adds.
  MemoClear();
  MemoSetText(out.text);
  text_state_ = out.text_state;
  ShowMessage(FromUtf8(encipher ? sigilero::msg::kEnciphered : sigilero::msg::kDeciphered));
  busy.reset();
  platform_.PlayCue(Cue::TC);
}

// ---- Key book ------------------------------------------------------------

void MainWindow::LibroClavesClick() {
  platform_.PlayCue(Cue::BN);
  // Only an armed send is forgotten here; unsaved edits stay counted so
  // that the close question still asks.
  if (book_changed_ == BookChanged::kSendArmed) book_changed_ = BookChanged::kNo;
  QWidget* key_book = KeyBook();
  key_book->show();
  key_book->raise();
  key_book->activateWindow();
}
