// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A large text in the main window, as a user handles it, with the platform's
// accessibility on (as it is once a screen reader has connected): the text
// is pasted into the text area with Ctrl+V, the key and clone are typed and
// Ctrl+E (or Ctrl+D) runs the pass. Prints the peak resident memory after
// the paste and after the pass, and the time from the key press to the
// status line's message and to the painted result. `bare` does the same
// with a bare QPlainTextEdit that is given the paste and then the cipher
// text that sigilero-cli makes: Qt's own cost of holding and showing them.
//
// `book` opens a key-book file in the key-book window with the default
// access key, as its access button does, and prints the peak memory then.
//
// usage: sigilero_window_large_text {encipher|decipher|bare|book|bare-book} FILE [CIPHER]
//   encipher  FILE is the message (Windows-1252 with CR LF line breaks)
//   decipher  FILE is a cipher text
//   bare      FILE is the message and CIPHER its cipher text
//   book      FILE is a key-book file saved under the access key 47213
//   bare-book FILE likewise, its entry lines put into bare QListWidgets
// Run it with QT_QPA_PLATFORM=offscreen; bench/large_texts.sh runs it
// several times and prints medians.
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/settings.h"
#include "gui/fake_platform.h"
#include "gui/key_book_window/key_book_window.h"
#include "gui/main_window/main_window.h"
#include "gui/platform/resources_init.h"
#include "gui/platform/text_codec.h"
#include "keybook/book_in_place.h"

namespace {

// A figure of the process's memory from /proc/self/status, in MiB.
double StatusMiB(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const size_t length = std::strlen(field);
  while (std::getline(status, line)) {
    if (line.compare(0, length, field) == 0) return std::stod(line.substr(length)) / 1024.0;
  }
  return 0;
}

// The peak resident memory so far, and what is resident now.
double PeakMiB() { return StatusMiB("VmHWM:"); }
double ResidentMiB() { return StatusMiB("VmRSS:"); }

std::string ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Lets every pending event run, paints included.
void Settle(QWidget* window) {
  QApplication::processEvents();
  window->repaint();
  QApplication::processEvents();
}

// The text as the text area's paste takes it: the clipboard holds it as
// text, with LF line breaks, as the other program offered it.
void Paste(QWidget* area, const std::string& cp1252) {
  QString text = sigilero::ToQString(cp1252);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QGuiApplication::clipboard()->setText(text);
  text = QString();
  QTest::keyClick(area, Qt::Key_V, Qt::ControlModifier);
  // The other program owns the clipboard's copy, not this one.
  QGuiApplication::clipboard()->clear();
}

int Window(bool encipher, const std::string& text) {
  sigilero::testing::FakePlatform platform;
  sigilero::Settings settings = sigilero::LoadSettings();
  MainWindow window(platform, settings);
  window.show();
  window.FormActivate();
  Settle(&window);
  Paste(window.Memo1, text);
  Settle(&window);
  const double after_paste = PeakMiB();
  window.Clave->setText(QStringLiteral("Ab3dE"));
  window.Clon_X->setText(QStringLiteral("6038172945"));
  window.Memo1->setFocus();
  QElapsedTimer timer;
  timer.start();
  QTest::keyClick(window.Memo1, encipher ? Qt::Key_E : Qt::Key_D, Qt::ControlModifier);
  const double to_message = double(timer.nsecsElapsed()) / 1e6;
  Settle(&window);
  const double to_painted = double(timer.nsecsElapsed()) / 1e6;
  const double after_pass = PeakMiB();
  const bool done = window.Avisos->text().contains(
      encipher ? QStringLiteral("_MENSAJE_CIFRADO_") : QStringLiteral("_MENSAJE_DESCIFRADO_"));
  // A second of the window's life after the pass: the caret blinks.
  QTest::qWait(1200);
  std::printf(
      "paste_peak_mib %.1f\npass_peak_mib %.1f\nresident_after_mib %.1f\nto_message_ms "
      "%.1f\nto_painted_ms %.1f\n",
      after_paste, after_pass, ResidentMiB(), to_message, to_painted);
  if (!done) {
    std::fprintf(stderr, "the pass did not end with its message: %s\n",
                 window.Avisos->text().toUtf8().constData());
    return 1;
  }
  return 0;
}

int Bare(const std::string& text, const std::string& cipher) {
  QPlainTextEdit area;
  area.resize(660, 240);
  area.show();
  Settle(&area);
  Paste(&area, text);
  Settle(&area);
  const double after_paste = PeakMiB();
  QElapsedTimer timer;
  timer.start();
  area.setPlainText(sigilero::ToQString(cipher));
  const double to_message = double(timer.nsecsElapsed()) / 1e6;
  Settle(&area);
  const double to_painted = double(timer.nsecsElapsed()) / 1e6;
  const double after_pass = PeakMiB();
  area.setFocus();
  QTest::qWait(1200);
  std::printf(
      "paste_peak_mib %.1f\npass_peak_mib %.1f\nresident_after_mib %.1f\nto_message_ms "
      "%.1f\nto_painted_ms %.1f\n",
      after_paste, after_pass, ResidentMiB(), to_message, to_painted);
  return 0;
}

int Book(const char* file) {
  // The program's folder and the working folder beside it, with the book.
  QTemporaryDir scratch;
  QDir(scratch.path()).mkpath(QStringLiteral("program"));
  QDir(scratch.path()).mkpath(QStringLiteral("Sigilo_R"));
  if (!QFile::copy(QString::fromLocal8Bit(file),
                   scratch.filePath(QStringLiteral("Sigilo_R/Safety_Copy.txt")))) {
    std::fprintf(stderr, "cannot copy %s\n", file);
    return 66;
  }
  QDir::setCurrent(scratch.filePath(QStringLiteral("program")));
  sigilero::testing::FakePlatform platform;
  const sigilero::Settings settings = sigilero::LoadSettings();
  MainWindow window(platform, settings);
  KeyBookWindow key_book(window, platform, settings);
  window.SetKeyBookWindow(&key_book);
  window.show();
  window.FormActivate();
  Settle(&window);
  const double before = PeakMiB();
  QTest::mouseClick(window.LibroClaves, Qt::LeftButton);
  Settle(&key_book);
  QElapsedTimer timer;
  timer.start();
  QTest::mouseClick(key_book.PistolaButton, Qt::LeftButton);
  Settle(&key_book);
  const double opened_ms = double(timer.nsecsElapsed()) / 1e6;
  long entries = 0;
  for (int page = 1; page <= 7; ++page) entries += key_book.PageList(page)->model()->rowCount();
  std::printf("before_open_peak_mib %.1f\nopen_peak_mib %.1f\nentries %ld\nto_open_ms %.1f\n",
              before, PeakMiB(), entries, opened_ms);
  return entries > 0 ? 0 : 1;
}

// The same entry lines in seven bare QListWidgets, nothing else kept: Qt's
// own cost of holding them as list items.
int BareBook(const char* file) {
  std::string bytes = ReadFile(file);
  std::string loaded;
  const sigilero::OpenedBookLines book =
      sigilero::OpenBookInPlace(bytes, "47213", "5172093846", loaded);
  QWidget window;
  std::vector<QListWidget*> lists;
  for (int page = 0; page < 7; ++page) lists.push_back(new QListWidget(&window));
  window.show();
  Settle(&window);
  const double before = PeakMiB();
  long entries = 0;
  for (size_t page = 0; page < book.pages.size(); ++page) {
    for (const std::string_view line : book.pages[page]) {
      lists[page]->addItem(sigilero::ToQString(line));
      ++entries;
    }
  }
  bytes = std::string();
  Settle(&window);
  std::printf("before_open_peak_mib %.1f\nopen_peak_mib %.1f\nresident_mib %.1f\nentries %ld\n",
              before, PeakMiB(), ResidentMiB(), entries);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || (std::strcmp(argv[1], "bare") == 0 && argc < 4)) {
    std::fputs("usage: sigilero_window_large_text {encipher|decipher|bare} FILE [CIPHER]\n",
               stderr);
    return 64;
  }
  QApplication app(argc, argv);
  SigileroInitResources();
  // As a screen reader has it: Qt now sends every change of the text.
  QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
  if (std::strcmp(argv[1], "book") == 0) return Book(argv[2]);
  if (std::strcmp(argv[1], "bare-book") == 0) return BareBook(argv[2]);
  const std::string text = ReadFile(argv[2]);
  if (std::strcmp(argv[1], "bare") == 0) return Bare(text, ReadFile(argv[3]));
  return Window(std::strcmp(argv[1], "encipher") == 0, text);
}
