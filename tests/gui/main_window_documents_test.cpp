// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The document buttons of the main window: load and save, the information
// text and the backup file, the ASCII filter and printing.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAccessible>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>
#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "case_name.h"
#include "documents/document_format.h"
#include "file_helpers.h"
#include "file_size_limit.h"
#include "full_device.h"
#include "gui/main_window/info_text.h"
#include "gui/platform/guarded.h"
#include "gui/platform/qt_platform.h"
#include "gui_fixture.h"

namespace sigilero::testing {
namespace {

// Twelve blanks. The print tests expect them in front of each line of text, while the empty lines
// at the top of the print and in the break block carry none. PrintedPageTest measures the same
// indent on paper as twelve character widths.
const QString kMargin(12, QLatin1Char(' '));

// The length comes from the closing zero of the literal, so a document with a zero byte inside
// cannot be written this way: it would be cut there.
QByteArray Bytes(const char* literal) { return QByteArray(literal); }

// Fixture for tests that press a document button and then look at the text area, the files and the
// calls that platform_ recorded. File dialogs open in the work folder, while the backup and a
// local information text live in the program folder, so the two paths are kept apart. Prepare and
// ExpectUnchanged are a pair: give both the same text and state.
class DocumentsTest : public WindowsTest {
 protected:
  QString InWork(const QString& name) const { return QDir(WorkDir()).filePath(name); }
  QString InProgram(const QString& name) const { return QDir(ProgramDir()).filePath(name); }
  // The backup belongs to the program folder; InfoShowsTheShippedText also checks that none turns
  // up in the work folder.
  QString Backup() const { return InProgram(QStringLiteral("Copy_S-y.txt")); }

  // A window in a known state, so that a test can see what a click left.
  // Its text was never saved, so a load asks first: these tests let it go
  // ("No salvar"); what the question does is tested on its own.
  void Prepare(const QString& text, TextState state = TextState::kPlain) {
    SetMemo(text);
    main_window_->SetTextState(state);
    main_window_->Clave->setText(QStringLiteral("Ab3dE"));
    main_window_->ShowMessage(QStringLiteral(" previo !!! "));
    // Drops what earlier clicks recorded, so that the counts of dialogs, errors and cues start
    // from zero. Tests that call Prepare inside a loop depend on this. Answers for the next click
    // are queued after it.
    platform_.Reset();
    platform_.save_answers = {SaveAnswer::kDiscard};
  }

  // The window as Prepare left it: text, state, key and status line.
  void ExpectUnchanged(const QString& text, TextState state = TextState::kPlain) {
    // The text area gives back each line break as CR LF, so a text prepared with a lone LF does
    // not equal itself here. Such a test passes the Memo() it took after Prepare, as the PDF test
    // does.
    EXPECT_EQ(Memo(), text);
    EXPECT_EQ(main_window_->CurrentTextState(), state);
    EXPECT_EQ(main_window_->Clave->text(), QStringLiteral("Ab3dE"));
    EXPECT_EQ(Status(), QStringLiteral(" previo !!! "));
  }

  // A braced list cannot be deduced as an argument of EXPECT_EQ, so this turns it into the vector
  // type of platform_.cues. The comparison covers order and number: a cue played twice fails.
  std::vector<Cue> Cues(std::initializer_list<Cue> cues) const { return cues; }
};

// ---- Load and save ---------------------------------------------------------

struct LoadCase {
  // Goes through CaseName into the name of the test, so within a suite it must be unique and hold
  // only letters, digits and underscores, as GoogleTest asks.
  const char* name;
  // What the file on disk holds, byte for byte, up to the closing zero of the literal.
  const char* bytes;
  // What the text area must hold afterwards, written as UTF-8 whatever the encoding of the file
  // was.
  const char* text;
  const char* status = "";  // what the status line says after the load
};

class LoadTest : public DocumentsTest, public ::testing::WithParamInterface<LoadCase> {};

// Starts from an enciphered text with a key and a status line, so that each thing a load resets is
// seen to change: the state goes to plain, the key to its placeholder and the clone to the default
// of the settings.
TEST_P(LoadTest, EveryLoneBreakBecomesALineBreak) {
  const QString file = InWork(QStringLiteral("carta.txt"));
  WriteFile(file, Bytes(GetParam().bytes));
  Prepare(QStringLiteral("anterior"), TextState::kEnciphered);
  platform_.files.push_back(file);

  Click(main_window_->Traer);

  EXPECT_EQ(Memo(), QString::fromUtf8(GetParam().text));
  EXPECT_EQ(main_window_->CurrentTextState(), TextState::kPlain);
  EXPECT_EQ(main_window_->Clave->text(), QStringLiteral("  ?"));
  EXPECT_EQ(main_window_->Clon_X->text(), settings_.default_clone);
  // Prepare left another message in the status line, so an empty expectation proves that the load
  // cleared it and did not just leave it alone.
  EXPECT_EQ(Status(), QString::fromUtf8(GetParam().status));
  EXPECT_EQ(platform_.cues, Cues({Cue::BN}));
  ASSERT_EQ(platform_.dialogs.size(), 1u);
  EXPECT_FALSE(platform_.dialogs[0].save);
  EXPECT_EQ(platform_.dialogs[0].folder, WorkDir());
  EXPECT_EQ(platform_.dialogs[0].pattern, QStringLiteral("*.txt"));
  EXPECT_TRUE(platform_.errors.empty());
}

// LF and CR each count as one break unless they stand together as CR LF. So LF CR is two breaks,
// and in Mixed the bytes after "d" are CR, CR LF, LF: three breaks, which leave two empty lines
// before "e".
INSTANTIATE_TEST_SUITE_P(
    Breaks, LoadTest,
    ::testing::Values(LoadCase{.name = "LfOnly", .bytes = "uno\ndos\n", .text = "uno\r\ndos\r\n"},
                      LoadCase{.name = "CrOnly", .bytes = "uno\rdos", .text = "uno\r\ndos"},
                      LoadCase{.name = "LfCr", .bytes = "uno\n\rdos", .text = "uno\r\n\r\ndos"},
                      LoadCase{.name = "Mixed",
                               .bytes = "a\r\nb\nc\rd\r\r\n\ne",
                               .text = "a\r\nb\r\nc\r\nd\r\n\r\n\r\ne"}),
    CaseName<LoadCase>);

// Documents from other programs: UTF-8 is read as such, and said so.
INSTANTIATE_TEST_SUITE_P(
    Encodings, LoadTest,
    ::testing::Values(
        LoadCase{.name = "Utf8",
                 .bytes = "Ma\xC3\xB1"
                          "ana\n\xC2\xBFS\xC3\xAD?\n",
                 .text = "Mañana\r\n¿Sí?\r\n",
                 .status = " Leído como UTF-8 "},
        LoadCase{.name = "ByteOrderMark",
                 .bytes = "\xEF\xBB\xBFhola\r\n",
                 .text = "hola\r\n",
                 .status = " Leído como UTF-8 "},
        LoadCase{.name = "Replaced",
                 .bytes = "\xE2\x86\x92 \xE6\x97\xA5\xE6\x9C\xAC\n\xC3\xB1\xE2\x82\xAC",
                 .text = "? ??\r\nñ€",
                 .status = " Leído como UTF-8: 3 caracteres cambiados por ? "},
        LoadCase{.name = "Windows1252",
                 .bytes = "Ma\xF1"
                          "ana \x80",
                 .text = "Mañana €",
                 .status = ""},
        LoadCase{.name = "Ascii", .bytes = "hola\n", .text = "hola\r\n", .status = ""},
        // One line, as a cipher text is: as many characters that
        // Windows-1252 lacks as Spanish letters is still UTF-8, one more is
        // Windows-1252.
        LoadCase{.name = "OneLineAsManyMissingAsSpanish",
                 .bytes = "Niño y niña, Łukasz → Krakow\n",
                 .text = "Niño y niña, ?ukasz ? Krakow\r\n",
                 .status = " Leído como UTF-8: 2 caracteres cambiados por ? "},
        LoadCase{.name = "OneLineOneMoreMissingThanSpanish",
                 .bytes = "Niño y niña, Łukasz → Lodz Ł\n",
                 .text = "NiÃ±o y niÃ±a, Å\xC2\x81ukasz â†’ Lodz Å\xC2\x81\r\n",
                 .status = ""}),
    CaseName<LoadCase>);

// sigilero-cli run on a file.
QByteArray RunCli(const QStringList& args, const QByteArray& input = {}) {
  QProcess cli;
  cli.start(QStringLiteral(SIGILERO_CLI_PATH), args);
  // The input goes to standard input, and closing the channel gives the program its end of input.
  // Without that, a run that reads its text from there would wait until the timeout.
  cli.write(input);
  cli.closeWriteChannel();
  // A timeout or a bad exit code is recorded with what the program wrote to standard error, but
  // the function goes on and returns the output, so the caller's own comparison is still made.
  if (!cli.waitForFinished(60000) || cli.exitCode() != 0) {
    ADD_FAILURE() << "sigilero-cli " << args.join(QLatin1Char(' ')).toStdString() << ": "
                  << cli.readAllStandardError().toStdString();
  }
  return cli.readAllStandardOutput();
}

// A file loaded with Traer and enciphered gives the bytes that sigilero-cli
// gives for the same file, and both decipher that cipher text alike.
TEST_F(DocumentsTest, TheWindowAndSigileroCliEncipherAFileAlike) {
  struct Case {
    QByteArray file;
    QString key;
    QString clone;
    // True when the file must be read as UTF-8. The program then gets --utf8, and its output is
    // compared as UTF-8 too.
    bool utf8;
  };
  // The files mix CR LF, LF, CR and LF CR, and tabs. The lone \xa1 after a letter in the third is
  // not valid UTF-8, so that file is read as Windows-1252. The last one opens with a byte order
  // mark and is read as UTF-8.
  const std::vector<Case> cases = {
      {.file = "Hola\r\nque tal estas hoy amigo mio de mi vida",
       .key = "Lobo7",
       .clone = "6038172945",
       .utf8 = false},
      {.file = "a\r\naaaaaaaaaa\naaaaaaaaaaaaaaaaaa",
       .key = "50JyE",
       .clone = "5300005819",
       .utf8 = false},
      {.file = "Querida Ana:\n\n\tLlego el\r\nlunes\ra las 9|\n\rUn abrazo\xa1\r\n",
       .key = "Ab3dE",
       .clone = "6038172945",
       .utf8 = false},
      {.file = "\xef\xbb\xbfQuerida Ana:\r\n\r\nLlego ma\xc3\xb1"
               "ana\ta las 9.\r\n\xc2\xbfVienes?\n",
       .key = "Ab3dE",
       .clone = "6038172945",
       .utf8 = true},
  };
  const QString file = InWork(QStringLiteral("carta.txt"));
  for (const Case& c : cases) {
    WriteFile(file, c.file);
    platform_.files.push_back(file);
    platform_.save_answers = {SaveAnswer::kDiscard};  // the last case's message goes
    Click(main_window_->Traer);
    // The key and the clone are set after the load, because loading puts the placeholder and the
    // default clone in their place.
    main_window_->Clave->setText(c.key);
    main_window_->Clon_X->setText(c.clone);
    platform_.choices = {1};  // tabs left out, as sigilero-cli leaves them
    Click(main_window_->Cifrar);
    ASSERT_EQ(Status(), QStringLiteral(" _MENSAJE_CIFRADO_  !!! ")) << c.file.toStdString();
    // Kept as the Windows-1252 bytes of the text area, since the next click replaces them with the
    // deciphered message.
    const std::string window = main_window_->MemoText();

    QStringList args = {QStringLiteral("encipher"), QStringLiteral("--key"), c.key,
                        QStringLiteral("--clone"), c.clone};
    if (c.utf8) args << QStringLiteral("--utf8");
    // The window always hands out Windows-1252. For a UTF-8 case the same characters are encoded
    // again as UTF-8, because that is what the program writes when it runs with --utf8.
    const auto as_cli_writes = [&](const std::string& cp1252) {
      return c.utf8 ? ToQString(cp1252).toUtf8() : QByteArray::fromStdString(cp1252);
    };
    // The file name is added to a copy of the list, so args stays without it for the decipher run
    // below.
    const QByteArray cipher = RunCli(args + QStringList{file});
    EXPECT_EQ(cipher, as_cli_writes(window)) << c.file.toStdString();

    Click(main_window_->Descifrar);
    // Only the verb changes; the key, the clone and --utf8 stay. With no file named, the program
    // takes the cipher text from standard input, and it is given its own output and not the
    // window's.
    args[0] = QStringLiteral("decipher");
    EXPECT_EQ(RunCli(args, cipher), as_cli_writes(main_window_->MemoText()))
        << c.file.toStdString();
  }
}

// A letter of `size` bytes in Windows-1252 as users write them: Spanish
// words, accents, tabs, and line breaks CR LF, LF or CR, as `breaks` says
// ("crlf", "lf" or "mixed").
QByteArray SpanishLetter(size_t size, std::string_view breaks) {
  // Some literals are cut in two after a hexadecimal escape. In "ma\xF1" "ana" the next letter is
  // itself a hexadecimal digit, so written in one piece the escape would swallow it.
  static const char* const kWords[] = {"Querida",
                                       "Ana:",
                                       "ma\xF1"
                                       "ana",
                                       "llego",
                                       "a",
                                       "las",
                                       "9.30",
                                       "\xBFvienes?",
                                       "\xA1s\xED!",
                                       "coraz\xF3n",
                                       "ping\xFC"
                                       "ino",
                                       "\tabrazo",
                                       "ESPA\xD1"
                                       "A",
                                       "\x80 20",
                                       "t\xFA"};
  // The fourth entry is an empty line in CR LF, and the fifth is LF CR, which the loader takes as
  // two breaks and not as one.
  static const char* const kMixed[] = {"\r\n", "\n", "\r", "\r\n\r\n", "\n\r"};
  QByteArray text;
  // The loop can pass the wanted size by one word and one break, at most twelve bytes, so 32 spare
  // bytes mean that the buffer never has to grow.
  text.reserve(qsizetype(size) + 32);
  // A fixed seed makes the same letter in each run, so a failure can be repeated.
  unsigned state = 7;
  int words_in_line = 0;
  while (size_t(text.size()) < size) {
    // A linear congruential step that wraps at 32 bits. From 7 it gives 3429651764; shifted right
    // by 8 and taken modulo the 15 words that is 7, so each letter starts with "\xBFvienes?". The
    // shifts here and below skip the lowest bits, which repeat after a few steps in such a
    // generator.
    state = state * 1103515245u + 12345u;
    text += kWords[(state >> 8) % std::size(kWords)];
    // Words one to eight of a line are followed by a blank and the ninth by a line break.
    if (++words_in_line < 9) {
      text += ' ';
      continue;
    }
    words_in_line = 0;
    // Any name other than "crlf" and "lf" falls through to the mixed breaks, a misspelt one
    // included.
    text += breaks == "crlf" ? "\r\n" : breaks == "lf" ? "\n" : kMixed[(state >> 16) % 5];
  }
  // Cut to one byte less than asked for, so that the closing letter makes the length exactly
  // `size`, which must be at least one. The cut may fall inside a CR LF and leave a lone CR before
  // the last letter.
  text.truncate(qsizetype(size) - 1);
  text += 'z';  // nothing trimmed off the end
  return text;
}

// Large texts, pasted or loaded, encipher in the window to the bytes that
// sigilero-cli gives for the same file, and decipher alike; what a screen
// reader reads of the text area is the text it holds.
TEST_F(DocumentsTest, LargeTextsPassInTheWindowAsInSigileroCli) {
  struct Case {
    size_t size;
    std::string_view breaks;
    bool paste;
  };
  // Three ways in: 8 MiB (8388608 bytes) of mixed breaks through the clipboard, then 1 MiB loaded
  // from a file and 1 MiB pasted. The pasted text has to end up with the same line breaks as the
  // file that sigilero-cli reads.
  const Case cases[] = {{.size = size_t{8} << 20, .breaks = "mixed", .paste = true},
                        {.size = size_t{1} << 20, .breaks = "crlf", .paste = false},
                        {.size = size_t{1} << 20, .breaks = "lf", .paste = true}};
  ShowMainWindow();
  const QString file = InWork(QStringLiteral("larga.txt"));
  const QStringList key_and_clone = {QStringLiteral("--key"), QStringLiteral("Ab3dE"),
                                     QStringLiteral("--clone"), QStringLiteral("6038172945")};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.size) + " bytes, " + std::string(c.breaks) +
                 (c.paste ? ", pasted" : ", loaded"));
    const QByteArray letter = SpanishLetter(c.size, c.breaks);
    WriteFile(file, letter);
    // The message of the case before must be gone. A paste goes in at the cursor, next to whatever
    // is there, and no save answer is queued for a load that asks.
    Click(main_window_->Borrar);
    if (c.paste) {
      QGuiApplication::clipboard()->setText(ToQString(letter.toStdString()));
      QTest::keyClick(main_window_->Memo1, Qt::Key_V, Qt::ControlModifier);
      QGuiApplication::clipboard()->clear();
    } else {
      platform_.files.push_back(file);
      Click(main_window_->Traer);
    }
    main_window_->Clave->setText(QStringLiteral("Ab3dE"));
    main_window_->Clon_X->setText(QStringLiteral("6038172945"));
    platform_.choices = {1};  // tabs left out, as sigilero-cli leaves them
    // Ciphering and deciphering are started from the keyboard in this test, so it also covers the
    // shortcuts Ctrl+E and Ctrl+D.
    QTest::keyClick(main_window_->Memo1, Qt::Key_E, Qt::ControlModifier);
    ASSERT_EQ(Status(), QStringLiteral(" _MENSAJE_CIFRADO_  !!! "));
    const QByteArray cipher =
        RunCli(QStringList{QStringLiteral("encipher")} + key_and_clone + QStringList{file});
    // The sizes are compared first, and then the bytes inside EXPECT_TRUE. EXPECT_EQ on the texts
    // themselves would print megabytes when they differ.
    ASSERT_EQ(cipher.size(), qsizetype(main_window_->MemoText().size()));
    EXPECT_TRUE(cipher == QByteArray::fromStdString(main_window_->MemoText()));
    // A screen reader reads the cipher text whole, and its line break.
    QAccessibleInterface* area = QAccessible::queryAccessibleInterface(main_window_->Memo1);
    // Either pointer is null when the widget offers no accessible text, so both are checked before
    // the text is read through them.
    ASSERT_NE(area, nullptr);
    ASSERT_NE(area->textInterface(), nullptr);
    const QString read = area->textInterface()->text(0, area->textInterface()->characterCount());
    EXPECT_TRUE(read == ToQString(main_window_->MemoText(), true))
        << read.size() << " characters read of " << main_window_->MemoText().size();

    QTest::keyClick(main_window_->Memo1, Qt::Key_D, Qt::ControlModifier);
    ASSERT_EQ(Status(), QStringLiteral(" _MENSAJE_DESCIFRADO_  !!! "));
    // No file is named, so the cipher text from the first run goes in on standard input.
    const QByteArray message =
        RunCli(QStringList{QStringLiteral("decipher")} + key_and_clone, cipher);
    ASSERT_EQ(message.size(), qsizetype(main_window_->MemoText().size()));
    EXPECT_TRUE(message == QByteArray::fromStdString(main_window_->MemoText()));
  }
}

// The same path is queued twice, for the load and then for the save, so the file is replaced by
// its own text in the other encoding: C2 A1 becomes A1, C3 B1 becomes F1, and the lone LF becomes
// CR LF.
TEST_F(DocumentsTest, AUtf8DocumentIsSavedAsWindows1252) {
  const QString file = InWork(QStringLiteral("carta.txt"));
  WriteFile(file, Bytes("\xC2\xA1Ma\xC3\xB1"
                        "ana!\n"));
  platform_.files = {file, file};
  Click(main_window_->Traer);
  Click(main_window_->Salvar);
  EXPECT_EQ(ReadFile(file), Bytes("\xA1Ma\xF1"
                                  "ana!\r\n"));
}

TEST_F(DocumentsTest, SaveWritesTheTextAreaByteForByte) {
  // Cipher text uses every code from 32 to 255, the five that Windows-1252
  // leaves undefined included.
  QByteArray cipher;
  // 224 bytes, one for each code. The loop counts in an int and converts at the end, as a char
  // could not hold the bound of 255 on platforms where it is signed.
  for (int code = 32; code <= 255; ++code) cipher.append(char(code));
  // The literal puts the ñ in as two UTF-8 bytes, but the cipher bytes after it make the whole
  // invalid as UTF-8. The file is therefore read as Windows-1252 and those two bytes pass as two
  // characters, which the save must give back unchanged.
  const QByteArray document = Bytes("Mañana\r\n\r\n") + cipher + Bytes("\r\n\tfin");
  const QString source = InWork(QStringLiteral("origen.txt"));
  const QString target = InWork(QStringLiteral("copia.txt"));
  WriteFile(source, document);
  WriteFile(target, Bytes("lo que habia antes, y mas largo que el texto"));
  // The dialogs take their answers in this order: the source for Traer, then the target for
  // Salvar.
  platform_.files = {source, target};

  Click(main_window_->Traer);
  // Set after the load, which always leaves the text plain. A state other than plain shows that
  // the save keeps it.
  main_window_->SetTextState(TextState::kDeciphered);
  Click(main_window_->Salvar);

  EXPECT_EQ(ReadFile(target), document);
  EXPECT_EQ(Status(), QStringLiteral(" Recordar no olvidar la clave!!! "));
  EXPECT_EQ(main_window_->CurrentTextState(), TextState::kDeciphered);
  // The placeholder that the load put there: saving does not touch the key.
  EXPECT_EQ(main_window_->Clave->text(), QStringLiteral("  ?"));
  EXPECT_EQ(platform_.cues, Cues({Cue::BN, Cue::BN}));
  ASSERT_EQ(platform_.dialogs.size(), 2u);
  EXPECT_TRUE(platform_.dialogs[1].save);
  EXPECT_EQ(platform_.dialogs[1].folder, WorkDir());
  EXPECT_EQ(platform_.dialogs[1].pattern, QStringLiteral("*.txt"));
  EXPECT_TRUE(platform_.errors.empty());
}

// Traer changes line breaks but Salvar adds nothing of its own: a text without a break at its end
// gives a file without one.
TEST_F(DocumentsTest, SaveAddsNoFinalLineBreak) {
  Prepare(QStringLiteral("sin salto"));
  platform_.files.push_back(InWork(QStringLiteral("nota.txt")));
  Click(main_window_->Salvar);
  EXPECT_EQ(ReadFile(InWork(QStringLiteral("nota.txt"))), Bytes("sin salto"));
}

TEST_F(DocumentsTest, CancelledDialogsOnlyPlayTheirCue) {
  for (QAbstractButton* button : {main_window_->Traer, main_window_->Salvar}) {
    Prepare(QStringLiteral("texto"), TextState::kEnciphered);
    // An empty answer stands for a dialog that the user cancelled.
    platform_.files.push_back(std::nullopt);
    Click(button);
    ExpectUnchanged(QStringLiteral("texto"), TextState::kEnciphered);
    EXPECT_EQ(platform_.cues, Cues({Cue::BN}));
    EXPECT_EQ(platform_.dialogs.size(), 1u);
    EXPECT_TRUE(platform_.errors.empty());
  }
  // Looked at after both buttons, so a file that the cancelled save had created would show up
  // here.
  EXPECT_TRUE(QDir(WorkDir()).isEmpty());
}

// The expected title, the name of the file in the message and the untouched window together show
// that the read fails before the load has replaced any text, key or state.
TEST_F(DocumentsTest, AFileThatCannotBeReadIsReportedAndChangesNothing) {
  Prepare(QStringLiteral("texto"), TextState::kDeciphered);
  platform_.files.push_back(InWork(QStringLiteral("no_existe.txt")));
  Click(main_window_->Traer);
  ASSERT_EQ(platform_.errors.size(), 1u);
  EXPECT_EQ(platform_.errors[0].title, ProgramTitle());
  EXPECT_TRUE(platform_.errors[0].text.contains(QStringLiteral("no_existe.txt")));
  ExpectUnchanged(QStringLiteral("texto"), TextState::kDeciphered);
}

// A file given to the program (`sigilero FILE`, a file manager's "Open
// with") opens as Traer opens the file its dialog gives: the same reading,
// messages and question, and no dialog; one that cannot be read goes to
// the error report and changes nothing.
TEST_F(DocumentsTest, AGivenFileOpensAsTraerOpensIt) {
  const QString file = InWork(QStringLiteral("carta de Ana.txt"));
  WriteFile(file, Bytes("Ma\xC3\xB1"
                        "ana\n\xC2\xBFS\xC3\xAD?\n"));
  // The click of a button is not involved here, so the test wraps the call in RunGuarded itself,
  // with the same platform and window. That is how a failed read becomes an entry in
  // platform_.errors that can be checked.
  const auto open = [this](const QString& given) {
    RunGuarded(platform_, main_window_.get(), [&] { main_window_->OpenGivenFile(given); });
  };
  Prepare(QStringLiteral("anterior"), TextState::kEnciphered);
  open(file);
  EXPECT_EQ(Memo(), QStringLiteral("Mañana\r\n¿Sí?\r\n"));
  EXPECT_EQ(Status(), QStringLiteral(" Leído como UTF-8 "));
  EXPECT_EQ(main_window_->Clave->text(), QStringLiteral("  ?"));
  EXPECT_EQ(main_window_->CurrentTextState(), TextState::kPlain);
  // Exactly one question, about the text that was never saved. Prepare queued the answer that lets
  // it go.
  ASSERT_EQ(platform_.questions.size(), 1u);
  EXPECT_EQ(platform_.questions[0].text,
            QStringLiteral("¿Salvar el texto actual antes de traer otro?"));
  EXPECT_TRUE(platform_.dialogs.empty());
  EXPECT_TRUE(platform_.errors.empty());

  Prepare(QStringLiteral("otro texto"));
  // Replaces the discard answer that Prepare has just queued, so it must come after it.
  platform_.save_answers = {SaveAnswer::kCancel};
  open(file);
  ExpectUnchanged(QStringLiteral("otro texto"));

  // The second path is a folder, which exists but is no document. Its report must name it just as
  // the one for a file that does not exist does.
  for (const QString& unreadable : {InWork(QStringLiteral("no_existe.txt")), WorkDir()}) {
    Prepare(QStringLiteral("texto"), TextState::kDeciphered);
    open(unreadable);
    ASSERT_EQ(platform_.errors.size(), 1u) << unreadable.toStdString();
    EXPECT_TRUE(platform_.errors[0].text.contains(QFileInfo(unreadable).fileName()))
        << platform_.errors[0].text.toStdString();
    ExpectUnchanged(QStringLiteral("texto"), TextState::kDeciphered);
  }
}

// The missing folder is not created for the user: the work folder must still be empty after the
// report.
TEST_F(DocumentsTest, ATargetInAMissingFolderIsReportedAndNothingIsWritten) {
  Prepare(QStringLiteral("texto"));
  platform_.files.push_back(InWork(QStringLiteral("falta/nota.txt")));
  Click(main_window_->Salvar);
  ASSERT_EQ(platform_.errors.size(), 1u);
  EXPECT_TRUE(platform_.errors[0].text.contains(QStringLiteral("nota.txt")));
  ExpectUnchanged(QStringLiteral("texto"));
  EXPECT_TRUE(QDir(WorkDir()).isEmpty());
}

TEST_F(DocumentsTest, AWriteThatFailsHalfwayLeavesThePreviousFile) {
  const QString target = InWork(QStringLiteral("nota.txt"));
  WriteFile(target, Bytes("version anterior"));
  Prepare(QString(5000, QLatin1Char('x')));
  platform_.files.push_back(target);
  {
    // 5000 letters cannot pass a limit of 1000, so the write stops partway. The block ends the
    // limit again before the results are checked.
    const FileSizeLimit full_disk(1000);
    Click(main_window_->Salvar);
  }
  ASSERT_EQ(platform_.errors.size(), 1u);
  EXPECT_TRUE(platform_.errors[0].text.contains(QStringLiteral("nota.txt")));
  EXPECT_EQ(ReadFile(target), Bytes("version anterior"));
  // Hidden files are listed as well, so that a half-written temporary file with a leading dot
  // would be found.
  EXPECT_EQ(QDir(WorkDir()).entryList(QDir::Files | QDir::Hidden),
            QStringList{QStringLiteral("nota.txt")});
  ExpectUnchanged(QString(5000, QLatin1Char('x')));
}

TEST_F(DocumentsTest, ErrorReportsNameTheCauseInSpanish) {
  QDir(WorkDir()).mkpath(QStringLiteral("carpeta"));
  // A pipe with no writer: neither Traer nor Salvar may wait on it.
  ASSERT_EQ(mkfifo(QFile::encodeName(InWork(QStringLiteral("tuberia"))).constData(), 0600), 0);
  // One refused file: the button to press, the path its dialog gives, and the exact report
  // expected. The name only labels a failure.
  struct Case {
    const char* name;
    QAbstractButton* button;
    QString file;
    QString error;
  };
  const QString full = FullDevice(temp_.path());
  const std::vector<Case> cases = {
      {.name = "a device as the target",
       .button = main_window_->Salvar,
       .file = full,
       .error = QStringLiteral("No es un archivo normal: «%1».").arg(full)},
      {.name = "a pipe to fetch",
       .button = main_window_->Traer,
       .file = InWork(QStringLiteral("tuberia")),
       .error =
           QStringLiteral("No es un archivo normal: «%1».").arg(InWork(QStringLiteral("tuberia")))},
      {.name = "a pipe as the target",
       .button = main_window_->Salvar,
       .file = InWork(QStringLiteral("tuberia")),
       .error =
           QStringLiteral("No es un archivo normal: «%1».").arg(InWork(QStringLiteral("tuberia")))},
      {.name = "folder as the target",
       .button = main_window_->Salvar,
       .file = InWork(QStringLiteral("carpeta")),
       .error =
           QStringLiteral("No se puede escribir el archivo \"%1\": Es una carpeta, no un archivo.")
               .arg(InWork(QStringLiteral("carpeta")))},
      {.name = "missing file",
       .button = main_window_->Traer,
       .file = InWork(QStringLiteral("no_existe.txt")),
       .error = QStringLiteral("No se puede abrir el archivo \"%1\": El archivo no existe.")
                    .arg(InWork(QStringLiteral("no_existe.txt")))},
  };
  for (const Case& c : cases) {
    if (c.file.isEmpty()) continue;  // no device node for a full disk
    // Each case starts from a fresh window and an empty list of errors, so a count of one belongs
    // to this click alone.
    Prepare(QStringLiteral("texto"));
    platform_.files.push_back(c.file);
    Click(c.button);
    ASSERT_EQ(platform_.errors.size(), 1u) << c.name;
    EXPECT_EQ(platform_.errors[0].text, c.error) << c.name;
    ExpectUnchanged(QStringLiteral("texto"));
  }
  // The pipe is still in the folder, but QDir lists pipes only when QDir::System is asked for, so
  // the folder is the single entry expected. Anything else would be a file that a refused save had
  // left.
  EXPECT_EQ(QDir(WorkDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("carpeta")});
}

// ---- Drag and drop ---------------------------------------------------------

// A drag that enters `target` at `pos`, moves there and drops, as the window
// system delivers it: the drop goes to whichever widget took the drag.
void DragAndDrop(QWidget* target, const QMimeData* mime, QPoint pos = QPoint(10, 10)) {
  // sendEvent returns after the event has been handled, so each event may live on the stack. The
  // enter event has to come first, since it settles which widget gets the move and the drop. The
  // events only point to the mime data, which stays the caller's.
  QDragEnterEvent enter(pos, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  QDragMoveEvent move(pos, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &move);
  QDropEvent drop(QPointF(pos), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
}

// Builds what a file manager offers for a drag of these paths. The drop tests expect the content
// of the file in the text area, so the window must go by the URLs and not by the text beside them.
// The caller owns the result and keeps it until the drop is over.
std::unique_ptr<QMimeData> Files(const QStringList& paths) {
  auto mime = std::make_unique<QMimeData>();
  QList<QUrl> urls;
  for (const QString& path : paths) urls.append(QUrl::fromLocalFile(path));
  mime->setUrls(urls);
  mime->setText(paths.join('\n'));  // file managers offer the paths as text too
  return mime;
}

// The base fixture has to be set up first, because it provides the window that is changed and
// shown here.
class DropTest : public DocumentsTest {
 protected:
  void SetUp() override {
    DocumentsTest::SetUp();
    main_window_->ClonXButtonClick();
    main_window_->show();
  }
};

TEST_F(DropTest, OneFileLoadsAsTraerLoadsWhereverItLands) {
  const QString file = InWork(QStringLiteral("carta.txt"));
  WriteFile(file, Bytes("Ma\xC3\xB1"
                        "ana\ntemprano\n"));
  const std::unique_ptr<QMimeData> mime = Files({file});
  // A scroll area receives drags on its viewport, hence Memo1->viewport(). Line edits take dropped
  // text on their own, so the cases for Clave and Clon_X show that a file dropped there is loaded
  // and that its path does not end up in the field. The casts give the list a single pointer type.
  for (QWidget* target :
       {main_window_->Memo1->viewport(), static_cast<QWidget*>(main_window_->Label5),
        static_cast<QWidget*>(main_window_.get()), static_cast<QWidget*>(main_window_->Clave),
        static_cast<QWidget*>(main_window_->Clon_X)}) {
    Prepare(QStringLiteral("anterior"), TextState::kEnciphered);
    DragAndDrop(target, mime.get());
    const std::string where = target->objectName().toStdString();
    EXPECT_EQ(Memo(), QStringLiteral("Mañana\r\ntemprano\r\n")) << where;
    EXPECT_EQ(main_window_->CurrentTextState(), TextState::kPlain) << where;
    EXPECT_EQ(main_window_->Clave->text(), QStringLiteral("  ?")) << where;
    EXPECT_EQ(main_window_->Clon_X->text(), settings_.default_clone) << where;
    EXPECT_EQ(Status(), QStringLiteral(" Leído como UTF-8 ")) << where;
    EXPECT_EQ(platform_.cues, Cues({Cue::BN})) << where;
    EXPECT_TRUE(platform_.dialogs.empty()) << where;
    EXPECT_TRUE(platform_.errors.empty()) << where;
  }
}

TEST_F(DropTest, SeveralFilesOrAFolderAreRefused) {
  const QString one = InWork(QStringLiteral("uno.txt"));
  const QString two = InWork(QStringLiteral("dos.txt"));
  WriteFile(one, Bytes("uno"));
  WriteFile(two, Bytes("dos"));
  // Two files, then one folder. Both are refused with the same message, so what counts is not the
  // number of URLs alone.
  for (const QStringList& paths : {QStringList{one, two}, QStringList{WorkDir()}}) {
    const std::unique_ptr<QMimeData> mime = Files(paths);
    for (QWidget* target :
         {main_window_->Memo1->viewport(), static_cast<QWidget*>(main_window_.get())}) {
      Prepare(QStringLiteral("texto"), TextState::kDeciphered);
      DragAndDrop(target, mime.get());
      ASSERT_EQ(platform_.errors.size(), 1u);
      EXPECT_EQ(platform_.errors[0].title, ProgramTitle());
      EXPECT_EQ(platform_.errors[0].text, QStringLiteral("Suelte un solo archivo de texto."));
      // A refused drop stays silent, while a load that goes through plays one cue.
      EXPECT_TRUE(platform_.cues.empty());
      ExpectUnchanged(QStringLiteral("texto"), TextState::kDeciphered);
    }
  }
}

TEST_F(DropTest, AFileThatCannotBeReadIsReportedAndChangesNothing) {
  const std::unique_ptr<QMimeData> mime = Files({InWork(QStringLiteral("no_existe.txt"))});
  Prepare(QStringLiteral("texto"), TextState::kDeciphered);
  DragAndDrop(main_window_->Memo1->viewport(), mime.get());
  ASSERT_EQ(platform_.errors.size(), 1u);
  EXPECT_TRUE(platform_.errors[0].text.contains(QStringLiteral("no_existe.txt")));
  ExpectUnchanged(QStringLiteral("texto"), TextState::kDeciphered);
}

// Dropped text is not a document: it goes in without a cue and the state stays as it was.
// Characters that Windows-1252 lacks become a question mark, so the arrow is replaced while the
// Spanish letters stay.
TEST_F(DropTest, TextIsInsertedAsBefore) {
  QMimeData mime;
  mime.setText(QStringLiteral("¡hola → adiós!"));
  Prepare(QString(), TextState::kDeciphered);
  DragAndDrop(main_window_->Memo1->viewport(), &mime);
  EXPECT_EQ(Memo(), QStringLiteral("¡hola ? adiós!"));
  EXPECT_EQ(main_window_->CurrentTextState(), TextState::kDeciphered);
  EXPECT_TRUE(platform_.cues.empty());
  EXPECT_TRUE(platform_.errors.empty());

  // A link from elsewhere is text too.
  QMimeData link;
  // The URL names no local file, so this must neither be loaded nor be refused as a bad file drop.
  link.setUrls({QUrl(QStringLiteral("https://example.org/nota.txt"))});
  link.setText(QStringLiteral("https://example.org/nota.txt"));
  Prepare(QString());
  DragAndDrop(main_window_->Memo1->viewport(), &link);
  EXPECT_EQ(Memo(), QStringLiteral("https://example.org/nota.txt"));
  EXPECT_TRUE(platform_.errors.empty());
}

// ---- Busy cursor -----------------------------------------------------------

class BusyCursorTest : public DocumentsTest {
 protected:
  void SetUp() override {
    DocumentsTest::SetUp();
    // Notes whether the busy cursor is up at the very moment the text changes, which a check after
    // the click could not see. The window is the context object, so the connection ends with it.
    QObject::connect(main_window_->Memo1, &QPlainTextEdit::textChanged, main_window_.get(),
                     [this] { busy_at_change_.push_back(BusyCursorShown()); });
  }
  std::vector<bool> busy_at_change_;  // one entry for each change of the text area
};

TEST_F(BusyCursorTest, ShownWhileLoadingAndPassingNotOverDialogsOrErrors) {
  const QString file = InWork(QStringLiteral("carta.txt"));
  WriteFile(file, Bytes("Un mensaje que cifrar luego"));
  platform_.files = {file};
  Click(main_window_->Traer);
  ASSERT_EQ(platform_.dialogs.size(), 1u);
  // The cursor must still be the normal one while the user chooses a file; it becomes busy only
  // after that.
  EXPECT_FALSE(platform_.dialogs[0].busy);
  // One entry: a load replaces the text in a single change, with the busy cursor up.
  EXPECT_EQ(busy_at_change_, std::vector<bool>({true}));
  EXPECT_FALSE(BusyCursorShown());

  busy_at_change_.clear();
  main_window_->Clave->setText(QStringLiteral("Ab3dE"));
  Click(main_window_->Cifrar);
  EXPECT_EQ(Status(), QStringLiteral(" _MENSAJE_CIFRADO_  !!! "));
  // How often the text changes while it is enciphered is left open. There must be at least one
  // change, or the count in the next line would pass with nothing to count.
  EXPECT_FALSE(busy_at_change_.empty());
  EXPECT_EQ(std::count(busy_at_change_.begin(), busy_at_change_.end(), false), 0);
  EXPECT_FALSE(BusyCursorShown());

  // A failure ends the busy cursor before its report.
  platform_.files = {InWork(QStringLiteral("no_existe.txt")),
                     InWork(QStringLiteral("falta/x.txt"))};
  platform_.save_answers = {SaveAnswer::kDiscard};  // the cipher text was never saved
  Click(main_window_->Traer);
  Click(main_window_->Salvar);
  // Makes the text count as plain again so that Cifrar tries to encipher it, and then gives it a
  // clone that it must refuse. This is the third of the three errors expected.
  main_window_->SetTextState(TextState::kPlain);
  main_window_->Clon_X->setText(QStringLiteral("0000000000"));
  Click(main_window_->Cifrar);
  ASSERT_EQ(platform_.errors.size(), 3u);
  for (const auto& error : platform_.errors) EXPECT_FALSE(error.busy) << error.text.toStdString();
  EXPECT_FALSE(BusyCursorShown());
}

// ---- Information text and backup -------------------------------------------

QString ShippedInfo() {
  // Reads the text built into the program as a Qt resource and passes it through the same reading
  // as a document, so that its line breaks and characters compare equal to what the text area
  // shows.
  return ToQString(LoadDocumentText(ReadFile(QStringLiteral(":/INFO_S-R.txt")).toStdString()));
}

TEST_F(DocumentsTest, InfoShowsTheShippedText) {
  Prepare(QStringLiteral("mi texto"), TextState::kDeciphered);
  Click(main_window_->INFO);
  // The user's text goes to the backup before the information text takes its place in the window.
  EXPECT_EQ(ReadFile(Backup()), Bytes("mi texto"));
  EXPECT_FALSE(QFile::exists(InWork(QStringLiteral("Copy_S-y.txt"))));
  // Guards the next check: if the resource were empty, an empty text area would match it.
  EXPECT_TRUE(ShippedInfo().contains(QStringLiteral("Sigilero")));
  EXPECT_EQ(Memo(), ShippedInfo());
  EXPECT_EQ(main_window_->CurrentTextState(), TextState::kPlain);
  // Unlike a load, showing the information text leaves the key alone, so the user can go on with
  // it.
  EXPECT_EQ(main_window_->Clave->text(), QStringLiteral("Ab3dE"));
  EXPECT_EQ(Status(), QString());
  EXPECT_EQ(platform_.cues, Cues({Cue::TC}));
  EXPECT_TRUE(platform_.errors.empty());
}

// A file of that name in the program folder is shown in place of the built-in text, and it is read
// like any document: its lone LF becomes CR LF. The backup is made all the same.
TEST_F(DocumentsTest, AnInfoFileInTheCurrentDirectoryWins) {
  WriteFile(InProgram(QStringLiteral("INFO_S-R.txt")), Bytes("Ayuda local\n"));
  Prepare(QStringLiteral("mi texto"));
  Click(main_window_->INFO);
  EXPECT_EQ(Memo(), QStringLiteral("Ayuda local\r\n"));
  EXPECT_EQ(ReadFile(Backup()), Bytes("mi texto"));
}

struct InfoPlaceCase {
  const char* name;
  bool in_current;    // INFO_S-R.txt in the current directory
  bool in_installed;  // INFO_S-R.txt among the installed data
  const char* found;  // "current", "installed" or the built-in path
};

// Calls InfoTextPath with two temporary folders, so it needs no window and does not depend on what
// is installed on the machine.
class InfoPlaceTest : public ::testing::TestWithParam<InfoPlaceCase> {};

TEST_P(InfoPlaceTest, CurrentDirectoryThenInstalledCopyThenBuiltInCopy) {
  QTemporaryDir temp;
  ASSERT_TRUE(temp.isValid());
  const QString current = temp.filePath(QStringLiteral("current"));
  const QString installed = temp.filePath(QStringLiteral("share/sigilero"));
  ASSERT_TRUE(QDir().mkpath(current) && QDir().mkpath(installed));
  const QString name = QStringLiteral("INFO_S-R.txt");
  if (GetParam().in_current) WriteFile(QDir(current).filePath(name), Bytes("local"));
  if (GetParam().in_installed) WriteFile(QDir(installed).filePath(name), Bytes("installed"));
  // The two words stand for folders that exist only while the test runs. Any other value is itself
  // the path expected, as with the built-in copy.
  const QString found = QString::fromLatin1(GetParam().found);
  const QString expected = found == QStringLiteral("current")     ? QDir(current).filePath(name)
                           : found == QStringLiteral("installed") ? QDir(installed).filePath(name)
                                                                  : found;
  EXPECT_EQ(InfoTextPath(current, installed), expected);
}

// "Both" is the case that settles the order: with a file in each place, the one in the current
// directory is chosen.
INSTANTIATE_TEST_SUITE_P(
    Places, InfoPlaceTest,
    ::testing::Values(
        InfoPlaceCase{.name = "Both", .in_current = true, .in_installed = true, .found = "current"},
        InfoPlaceCase{
            .name = "CurrentOnly", .in_current = true, .in_installed = false, .found = "current"},
        InfoPlaceCase{.name = "InstalledOnly",
                      .in_current = false,
                      .in_installed = true,
                      .found = "installed"},
        InfoPlaceCase{.name = "Neither",
                      .in_current = false,
                      .in_installed = false,
                      .found = ":/INFO_S-R.txt"}),
    CaseName<InfoPlaceCase>);

// What the user does with the keyboard, then what the backup holds: the
// user's own text, never the information text or an empty one.
struct BackupCase {
  const char* name;
  const char* typed;  // into the text area, before anything else
  // Further keys sent to the text area once `typed` is in it. The window is closed after that, so
  // each sequence runs through the backup made on closing too.
  std::function<void(QWidget* memo)> then;
  const char* backup;
  bool then_info_text = false;  // the backup goes on with the information text
};

// GoogleTest prints a parameter through this function. Without it the failure text would show the
// raw bytes of the struct, pointers and function object included.
void PrintTo(const BackupCase& c, std::ostream* os) { *os << c.name; }

class BackupSequenceTest : public DocumentsTest,
                           public ::testing::WithParamInterface<BackupCase> {};

TEST_P(BackupSequenceTest, TheBackupKeepsTheUsersText) {
  // An earlier backup with a text of its own, so that a case in which nothing may be written can
  // be told from one that wrote an empty file.
  WriteFile(Backup(), Bytes("copia de antes"));
  main_window_->show();
  main_window_->activateWindow();
  // Key presses and shortcuts reach a widget reliably only in an active window, so the test stops
  // here if the window does not become active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(main_window_.get()));
  QWidget* memo = main_window_->Memo1;
  memo->setFocus();
  QTest::keyClicks(memo, QString::fromUtf8(GetParam().typed));
  GetParam().then(memo);
  EXPECT_TRUE(main_window_->close());
  const QString backup = QString::fromUtf8(GetParam().backup) +
                         (GetParam().then_info_text ? ShippedInfo() : QString());
  // The backup is Windows-1252 on disk. It is turned into a QString so that it can be compared
  // with the typed text and the information text.
  EXPECT_EQ(ToQString(ReadFile(Backup()).toStdString()), backup);
  EXPECT_TRUE(platform_.errors.empty());
}

void F1(QWidget* memo) { QTest::keyClick(memo, Qt::Key_F1); }

// With InfoThenClose and InfoTwice, the second occasion for a backup finds the information text in
// the window and must not write it over the user's. An empty text, or "  \\r\\t" with blanks only,
// leaves the earlier copy in place. A typed \\r is the Enter key and is stored as CR LF.
INSTANTIATE_TEST_SUITE_P(
    Sequences, BackupSequenceTest,
    ::testing::Values(
        BackupCase{.name = "InfoThenClose",
                   .typed = "Nos vemos a las 8\ren la plaza",
                   .then = F1,
                   .backup = "Nos vemos a las 8\r\nen la plaza"},
        BackupCase{.name = "InfoTwice",
                   .typed = "Hola Ana",
                   .then = [](QWidget* memo) { F1(memo), F1(memo); },
                   .backup = "Hola Ana"},
        BackupCase{
            .name = "InfoOnAnEmptyTextArea", .typed = "", .then = F1, .backup = "copia de antes"},
        BackupCase{
            .name = "InfoOnBlanks", .typed = "  \r\t", .then = F1, .backup = "copia de antes"},
        // The information text once the user has written in it is theirs.
        BackupCase{.name = "InfoTextEdited",
                   .typed = "",
                   .then =
                       [](QWidget* memo) {
                         // The information text must be there before it can be edited. Ctrl+Home
                         // moves to its start, so that the backup is the typed note followed by
                         // the whole information text.
                         F1(memo);
                         QTest::keyClick(memo, Qt::Key_Home, Qt::ControlModifier);
                         QTest::keyClicks(memo, "Notas: ");
                       },
                   .backup = "Notas: ",
                   .then_info_text = true}),
    CaseName<BackupCase>);

TEST_F(DocumentsTest, TheBackupIsReadableByItsOwnerOnly) {
  WriteFile(Backup(), Bytes("copia de antes"));
  // The earlier backup starts as 0644, readable by everyone. Replacing it must narrow it to 0600,
  // whereas a document saved with Salvar keeps the mode it had.
  ASSERT_TRUE(QFile::setPermissions(
      Backup(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
  Prepare(QStringLiteral("secreto"));
  Click(main_window_->INFO);
  EXPECT_EQ(ReadFile(Backup()), Bytes("secreto"));
  EXPECT_EQ(Mode(Backup()), 0600u);
}

// A file named Copy_S-y.txt that another user planted in a folder that
// others may write (a program started in /tmp): a link to the user's notes.
TEST_F(DocumentsTest, TheBackupIsNeverWrittenThroughAnotherUsersLink) {
  if (geteuid() != 0) {
    GTEST_SKIP() << "only root can give a link to another user";
  }
  const QString notes = temp_.filePath(QStringLiteral("notes.txt"));
  WriteFile(notes, Bytes("notas de la víctima"));
  const QByteArray link = QFile::encodeName(Backup());
  ASSERT_EQ(symlink(QFile::encodeName(notes).constData(), link.constData()), 0);
  // lchown changes the owner of the link itself; chown would follow it and change the notes. From
  // here on the link belongs to someone other than the user who runs the test.
  ASSERT_EQ(lchown(link.constData(), 65534, 65534), 0);
  const QStringList refused = {
      QStringLiteral("No se escribe «%1»: es un enlace simbólico de otro usuario.").arg(Backup())};

  Prepare(QStringLiteral("secreto"));
  Click(main_window_->INFO);
  EXPECT_EQ(Errors(), refused);
  // The information text must not replace a text whose backup was refused, as that text would then
  // exist nowhere.
  ExpectUnchanged(QStringLiteral("secreto"));
  // Clears the first report, so that the next comparison sees only what closing the window adds.
  platform_.Reset();
  EXPECT_FALSE(main_window_->close());  // the close-time backup is refused the same way
  EXPECT_EQ(Errors(), refused);
  EXPECT_EQ(ReadFile(notes), Bytes("notas de la víctima"));
  // The link still stands and still points to the notes: it was neither followed nor replaced by a
  // new file.
  EXPECT_EQ(QFile::symLinkTarget(Backup()), notes);
  // System entries are listed too, so that no odd leftover beside the link goes unseen.
  EXPECT_EQ(QDir(ProgramDir()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("Copy_S-y.txt")});

  // A document the user names in the dialog follows the link, as editors do.
  platform_.files.push_back(Backup());
  Click(main_window_->Salvar);
  EXPECT_EQ(ReadFile(notes), Bytes("secreto"));
}

TEST_F(DocumentsTest, TheBackupFollowsTheUsersOwnLink) {
  const QString kept = InWork(QStringLiteral("respaldo.txt"));
  WriteFile(kept, Bytes("copia de antes"));
  // A relative link is resolved from the folder that holds it, so this path goes from the program
  // folder up and into the work folder next to it.
  ASSERT_EQ(symlink("../Sigilo_R/respaldo.txt", QFile::encodeName(Backup()).constData()), 0);
  Prepare(QStringLiteral("secreto"));
  Click(main_window_->INFO);
  EXPECT_TRUE(platform_.errors.empty());
  EXPECT_EQ(ReadFile(kept), Bytes("secreto"));
  // The owner-only mode goes to the file at the end of the link, which is where the text really
  // is.
  EXPECT_EQ(Mode(kept), 0600u);
  EXPECT_EQ(QFile::symLinkTarget(Backup()), kept);
}

struct CloseCase {
  const char* name;
  const char* text;
  const char* backup;  // what Copy_S-y.txt holds after closing
};

class CloseBackupTest : public DocumentsTest, public ::testing::WithParamInterface<CloseCase> {};

// Closing makes its backup in silence: no cue and no error, whether or not there was anything to
// write. The earlier copy shows which of the two happened.
TEST_P(CloseBackupTest, OnlyTextThatIsMoreThanBlanksIsBackedUp) {
  WriteFile(Backup(), Bytes("copia de antes"));
  Prepare(QString::fromUtf8(GetParam().text));
  EXPECT_TRUE(main_window_->close());
  EXPECT_EQ(ReadFile(Backup()), Bytes(GetParam().backup));
  EXPECT_TRUE(platform_.errors.empty());
  EXPECT_TRUE(platform_.cues.empty());
}

// Blanks only decide whether there is something to keep. Once there is, the text is written as it
// stands, with the blanks around " hola " and its line break.
INSTANTIATE_TEST_SUITE_P(
    Texts, CloseBackupTest,
    ::testing::Values(
        CloseCase{.name = "Blank", .text = " \r\n\t \r\n", .backup = "copia de antes"},
        CloseCase{.name = "Text", .text = " hola \r\n", .backup = " hola \r\n"}),
    CaseName<CloseCase>);

// Here no backup exists beforehand, so a newly created one must have the narrow mode too.
TEST_F(DocumentsTest, TheCloseBackupIsReadableByItsOwnerOnly) {
  Prepare(QStringLiteral("secreto"));
  EXPECT_TRUE(main_window_->close());
  EXPECT_EQ(Mode(Backup()), 0600u);
}

// ---- ASCII filter ----------------------------------------------------------

struct FilterCase {
  const char* name;
  // Both plain and deciphered text may be filtered, and the state must be the same afterwards.
  TextState state;
  const char* text;
  const char* filtered;
};

class FilterTest : public DocumentsTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(FilterTest, KeepsSevenBitAscii) {
  Prepare(QString::fromUtf8(GetParam().text), GetParam().state);
  Click(main_window_->QuitarAcentos);
  EXPECT_EQ(Memo(), QString::fromUtf8(GetParam().filtered));
  EXPECT_EQ(Status(), QStringLiteral(" Ya se ha Filtrado Texto ASCII !!! "));
  EXPECT_EQ(main_window_->CurrentTextState(), GetParam().state);
  EXPECT_EQ(platform_.cues, Cues({Cue::TC}));
}

// Small accented letters and ñ, Ñ lose their mark, but a capital such as Á is dropped, so "ÁRBOL"
// gives "RBOL". Blanks and breaks at both ends go and one CR LF is added. In TabsKeptEndsTrimmed
// the inner tab and the blank before "tres" stay; in OnlyAbove127 nothing is left but that CR LF.
const FilterCase kFilters[] = {
    {.name = "Cancion", .state = TextState::kPlain, .text = "Canción", .filtered = "Cancion\r\n"},
    {.name = "Nandu", .state = TextState::kDeciphered, .text = "Ñandú", .filtered = "Nandu\r\n"},
    {.name = "CapitalAccent", .state = TextState::kPlain, .text = "ÁRBOL", .filtered = "RBOL\r\n"},
    {.name = "OnlyAbove127", .state = TextState::kPlain, .text = "¿¡", .filtered = "\r\n"},
    {.name = "TabsKeptEndsTrimmed",
     .state = TextState::kDeciphered,
     .text = "\r\n \tuno\tdos\r\n tres \r\n\r\n",
     .filtered = "uno\tdos\r\n tres\r\n"},
};

INSTANTIATE_TEST_SUITE_P(Examples, FilterTest, ::testing::ValuesIn(kFilters), CaseName<FilterCase>);

// The closing CR LF that the filter adds must not pile up: the second pass trims it and adds it
// again. É, €, « and » vanish, while í, ñ and Ç become i, n and C.
TEST_F(DocumentsTest, FilteringTwiceGivesWhatFilteringOnceGives) {
  Prepare(QStringLiteral("  Él dijo: «¡Sí, señor!»\r\n\r\nÇa va, 5€\r\n"));
  Click(main_window_->QuitarAcentos);
  const QString once = Memo();
  Click(main_window_->QuitarAcentos);
  EXPECT_EQ(Memo(), once);
  EXPECT_EQ(once, QStringLiteral("l dijo: Si, senor!\r\n\r\nCa va, 5\r\n"));
}

// Cipher text uses codes above 127, so filtering would destroy it. The text stays, and only the
// status line tells why.
TEST_F(DocumentsTest, FilterRefusesCipherTextWithoutACue) {
  Prepare(QStringLiteral("Ñ¿x"), TextState::kEnciphered);
  Click(main_window_->QuitarAcentos);
  EXPECT_EQ(Memo(), QStringLiteral("Ñ¿x"));
  EXPECT_EQ(Status(), QStringLiteral(" Es cifrado no se puede -Filtrar- ASCII !!! "));
  EXPECT_EQ(main_window_->CurrentTextState(), TextState::kEnciphered);
  EXPECT_TRUE(platform_.cues.empty());
}

// With nothing to filter the blanks are left as they are, not trimmed, and the cue is played,
// unlike in the refusal of cipher text.
TEST_F(DocumentsTest, FilterOfBlanksOnly) {
  Prepare(QStringLiteral(" \r\n\t "));
  Click(main_window_->QuitarAcentos);
  EXPECT_EQ(Memo(), QStringLiteral(" \r\n\t "));
  EXPECT_EQ(Status(), QStringLiteral(" No hay texto para proceder !!! "));
  EXPECT_EQ(platform_.cues, Cues({Cue::TC}));
}

// ---- Printing --------------------------------------------------------------

class PrintTest : public DocumentsTest {
 protected:
  void SetUp() override {
    DocumentsTest::SetUp();
    // The text area wraps at its width once it is on screen.
    main_window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main_window_.get()));
  }

  // The print buffer as the window keeps it, with its lines parted by a plain LF and not by CR LF.
  QString Buffer() const { return main_window_->RichEdit1->toPlainText(); }

  // Prints `text` and returns the one job's lines.
  QStringList PrintText(const QString& text) {
    Prepare(text);
    Click(main_window_->Imprimir);
    EXPECT_EQ(platform_.printed.size(), 1u);
    // EXPECT_EQ does not stop the test, so an empty list of jobs is caught here before its first
    // element is read.
    return platform_.printed.empty() ? QStringList() : platform_.printed[0];
  }
};

// Both ends count: Numbered(60, 61) gives two lines.
QStringList Numbered(int first, int last) {
  QStringList lines;
  for (int i = first; i <= last; ++i) lines.append(QStringLiteral("linea %1").arg(i));
  return lines;
}

QStringList WithMargin(const QStringList& lines) {
  QStringList out;
  for (const QString& line : lines) out.append(kMargin + line);
  return out;
}

TEST_F(PrintTest, OneLine) {
  const QStringList printed = PrintText(QStringLiteral("hola"));
  // A print starts with nine empty lines, and then the text follows with its margin.
  EXPECT_EQ(printed, QStringList(9, QString()) << kMargin + QStringLiteral("hola"));
  EXPECT_EQ(Buffer(), printed.join(QLatin1Char('\n')));
  EXPECT_EQ(platform_.print_titles, QStringList{QStringLiteral("__Sigilero.")});
  EXPECT_EQ(platform_.cues, Cues({Cue::TC}));
  EXPECT_EQ(Status(), QStringLiteral(" previo !!! "));
  EXPECT_EQ(Memo(), QStringLiteral("hola"));
  EXPECT_TRUE(platform_.questions.empty());  // a printer: straight to it
  EXPECT_TRUE(platform_.dialogs.empty());
}

// The line break after the last line adds no printed line: nine empty lines and 59 of text, 68 in
// all.
TEST_F(PrintTest, FiftyNineLinesGetNoBreakBlock) {
  const QStringList text = Numbered(1, 59);
  EXPECT_EQ(PrintText(text.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")),
            QStringList(9, QString()) + WithMargin(text));
}

// Together with the test above this fixes the place of the break block: after the 59th line of
// text, not counting the nine empty ones on top. 61 lines give 9 + 59 + 4 + 2 = 74.
TEST_F(PrintTest, TheSixtiethLineFollowsFourEmptyLines) {
  const QStringList text = Numbered(1, 61);
  EXPECT_EQ(PrintText(text.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")),
            QStringList(9, QString()) + WithMargin(Numbered(1, 59)) + QStringList(4, QString()) +
                WithMargin(Numbered(60, 61)));
}

TEST_F(PrintTest, AWrappedParagraphPrintsAsTheTextAreaShowsIt) {
  // Far down the text, out of view, the paragraph still counts as several.
  const QStringList before = Numbered(1, 30);
  QString paragraph;
  for (int i = 1; i <= 40; ++i) paragraph += QStringLiteral("palabra%1 ").arg(i);
  paragraph = paragraph.trimmed();
  const QStringList printed =
      PrintText(before.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n") + paragraph);

  // At least three pieces, so the paragraph was really wrapped and the checks below have something
  // to prove.
  ASSERT_GT(printed.size(), 9 + 30 + 2);
  EXPECT_EQ(printed.mid(9, 30), WithMargin(before));
  QString joined;
  // Each piece carries the margin and is shorter than the paragraph, and the pieces joined without
  // a separator give it back. So wrapping loses no character, and the blank at which a line is cut
  // is printed too. An empty line of a break block would fail the margin check.
  for (const QString& line : printed.mid(9 + 30)) {
    ASSERT_TRUE(line.startsWith(kMargin)) << line.toStdString();
    EXPECT_LT(line.size(), kMargin.size() + paragraph.size());
    joined += line.mid(kMargin.size());
  }
  EXPECT_EQ(joined, paragraph);
}

TEST_F(PrintTest, BlankTextIsNotPrinted) {
  // A leftover from an earlier print, which shows that blank text does not even clear the buffer.
  main_window_->RichEdit1->setPlainText(QStringLiteral("lo impreso antes"));
  Prepare(QStringLiteral("  \r\n\t\r\n"));
  Click(main_window_->Imprimir);
  EXPECT_EQ(Status(), QStringLiteral(" No hay texto para Imprimir !!! "));
  EXPECT_EQ(Buffer(), QStringLiteral("lo impreso antes"));
  EXPECT_TRUE(platform_.printed.empty());
  EXPECT_EQ(platform_.cues, Cues({Cue::TC}));
}

TEST_F(PrintTest, WithoutAPrinterCancelLeavesTheBufferFilledAndNothingElse) {
  platform_.has_printer = false;
  // Cancelar at the question, then Cancelar in the save dialog.
  for (const bool save_pdf : {false, true}) {
    Prepare(QStringLiteral("hola"));
    // The answer to the question: false is Cancelar and true is Guardar PDF. In the second pass no
    // file is queued for the save dialog, so it ends as cancelled.
    platform_.answers = {save_pdf};
    Click(main_window_->Imprimir);

    ASSERT_EQ(platform_.questions.size(), 1u);
    EXPECT_EQ(platform_.questions[0].text,
              QStringLiteral("No hay impresora predeterminada. ¿Guardar la página como PDF?"));
    EXPECT_EQ(platform_.questions[0].caption, QStringLiteral("__Sigilero."));
    EXPECT_EQ(platform_.questions[0].buttons,
              (QStringList{QStringLiteral("Guardar PDF"), QStringLiteral("Cancelar")}));
    EXPECT_EQ(platform_.dialogs.size(), save_pdf ? 1u : 0u);
    EXPECT_TRUE(platform_.errors.empty());
    // The buffer is filled before the question is asked, so it holds the page even though nothing
    // was printed or saved.
    EXPECT_EQ(
        Buffer(),
        (QStringList(9, QString()) << kMargin + QStringLiteral("hola")).join(QLatin1Char('\n')));
    ExpectUnchanged(QStringLiteral("hola"));
    EXPECT_EQ(platform_.cues, Cues({Cue::TC}));
    EXPECT_EQ(QDir(WorkDir()).entryList(QDir::Files), QStringList());
  }
}

// The text lines of a page as pdftotext -layout shows them: without the
// indent that all lines share and without trailing blanks. A tab or a run
// of blanks inside a line counts as one blank, and empty lines are left out,
// as pdftotext guesses the width of gaps.
QStringList AsLaidOut(const QStringList& lines) {
  // Matches only gaps with something other than a blank on both sides, so the indent at the start
  // of a line survives for the measurement below.
  static const QRegularExpression gap(QStringLiteral("(?<=\\S)[ \\t]+(?=\\S)"));
  QStringList text;
  qsizetype indent = std::numeric_limits<qsizetype>::max();
  for (QString line : lines) {
    line.replace(gap, QStringLiteral(" "));
    while (line.endsWith(u' ')) line.chop(1);
    if (line.isEmpty()) continue;
    // Trailing blanks are gone by now, so what trimmed() takes off is the indent. The smallest one
    // found is the part that all lines share. If no line is left, the starting maximum is never
    // used.
    indent = std::min(indent, line.size() - line.trimmed().size());
    text.append(line);
  }
  for (QString& line : text) line = line.mid(indent);
  return text;
}

// The text of a PDF page by page, as pdftotext (poppler-utils) lays it out.
std::vector<QStringList> PdfPages(const QString& pdf) {
  QProcess process;
  process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                              QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
  // A missing tool is reported as a failure and gives no pages, so the tests that call this fail
  // and do not skip.
  if (!process.waitForFinished(60000) || process.exitCode() != 0) {
    ADD_FAILURE() << "pdftotext (poppler-utils) did not run: "
                  << process.errorString().toStdString();
    return {};
  }
  QStringList texts = QString::fromUtf8(process.readAllStandardOutput()).split(u'\f');
  // split() returns at least one element even for an empty output, so there is always one to
  // remove.
  texts.removeLast();  // what follows the last page's form feed
  std::vector<QStringList> pages;
  for (const QString& text : texts) pages.push_back(AsLaidOut(text.split(u'\n')));
  return pages;
}

TEST_F(PrintTest, WithoutAPrinterTheSamePagesGoToAPdfOfTheOwnerAlone) {
  // A letter as users write it: accents, tabs, mixed line breaks, empty
  // lines, long enough for three pages.
  QString text;
  for (int i = 1; i <= 140; ++i) {
    if (i % 10 == 0) {
      text += QStringLiteral("\r\n");
    } else if (i % 10 == 5) {
      text += QStringLiteral("%1.\tSeñor Peña: el cañón está en la colina.\n").arg(i);
    } else {
      text += QStringLiteral("%1. Línea del mensaje, ¿verdad? ¡Sí!\r\n").arg(i);
    }
  }
  const QString pdf = InWork(QStringLiteral("Sigilero.pdf"));
  platform_.has_printer = false;
  Prepare(text);
  // Taken from the text area because the lone LFs are CR LF by now; the original string would not
  // match in ExpectUnchanged.
  const QString shown = Memo();  // with every line break as CR LF
  platform_.answers = {true};
  platform_.files = {pdf};
  Click(main_window_->Imprimir);

  ASSERT_TRUE(platform_.errors.empty()) << Errors().join(u'\n').toStdString();
  ASSERT_EQ(platform_.dialogs.size(), 1u);
  EXPECT_TRUE(platform_.dialogs[0].save);
  EXPECT_EQ(platform_.dialogs[0].folder, WorkDir());
  EXPECT_EQ(platform_.dialogs[0].pattern, QStringLiteral("Sigilero.pdf"));
  EXPECT_FALSE(platform_.dialogs[0].busy);
  EXPECT_EQ(Mode(pdf), 0600u);
  // The PDF is the only file, so nothing made on the way to it is left beside it.
  EXPECT_EQ(QDir(WorkDir()).entryList(QDir::Files), QStringList{QStringLiteral("Sigilero.pdf")});
  ExpectUnchanged(shown);

  // The pages hold the print buffer cut into pages of one same length.
  const QStringList buffer = Buffer().split(u'\n');
  // Nine empty lines on top, 140 of text and one break block of four. The sum also shows that the
  // block comes only once and that no line was wrapped.
  ASSERT_EQ(buffer.size(), 9 + 140 + 4);
  const std::vector<QStringList> pages = PdfPages(pdf);
  ASSERT_GE(pages.size(), 3u);
  std::vector<QStringList> expected;
  // The number of lines on a page depends on the font, so it is searched for: the buffer is cut
  // into pages of 10 lines, then 11, and so on, until the cut gives the pages of the PDF. If none
  // does, the last attempt stays in `expected` and the comparison below fails.
  for (qsizetype per_page = 10; per_page < buffer.size() && expected != pages; ++per_page) {
    expected.clear();
    for (qsizetype first = 0; first < buffer.size(); first += per_page) {
      expected.push_back(AsLaidOut(buffer.mid(first, per_page)));
    }
  }
  EXPECT_EQ(pages, expected);
}

// ---- The printed page ------------------------------------------------------

struct PdfWord {
  // The box of the word in points, with y counted from the top of the page downwards.
  double x_min, y_min, x_max, y_max;
  QString text;
};
using PdfPage = std::vector<PdfWord>;

// The words of a PDF with their boxes in points, page by page, as pdftotext
// (poppler-utils) reads them.
std::vector<PdfPage> PdfWords(const QString& pdf) {
  QProcess process;
  process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
  if (!process.waitForFinished(60000) || process.exitCode() != 0) {
    ADD_FAILURE() << "pdftotext (poppler-utils) did not run: "
                  << process.errorString().toStdString();
    return {};
  }
  const QString html = QString::fromUtf8(process.readAllStandardOutput());
  // One expression finds both the start of a page and the words. The matches come in the order of
  // the output, so each word belongs to the page tag seen last.
  static const QRegularExpression tag(
      QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" "
                     "xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
  std::vector<PdfPage> pages;
  for (const QRegularExpressionMatch& match : tag.globalMatch(html)) {
    if (match.captured(0) == QStringLiteral("<page ")) {
      pages.emplace_back();
    } else if (!pages.empty()) {
      pages.back().push_back({match.captured(1).toDouble(), match.captured(2).toDouble(),
                              match.captured(3).toDouble(), match.captured(4).toDouble(),
                              match.captured(5)});
    }
  }
  return pages;
}

TEST(PrintedPageTest, LinesFlowFromTheTopLeftOfThePrintableArea) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString pdf = dir.filePath(QStringLiteral("impreso.pdf"));
  // The lines have the shape of a print buffer: nine empty ones on top, then text with its margin.
  // Each line is a single word without blanks, so words found can be counted as lines.
  QStringList lines(9, QString());
  for (int i = 1; i <= 150; ++i) lines.append(kMargin + QStringLiteral("Linea-%1").arg(i));
  // 15 / 25.4 * 72 is about 42.5 points.
  constexpr double kPageMargin = 15 / 25.4 * 72;  // 15 mm in points
  constexpr double kPageHeight = 842;             // A4
  {
    // QPdfWriter completes the file when it is destroyed, so the block has to end before pdftotext
    // reads it.
    QPdfWriter writer(pdf);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    PaintPages(writer, lines);
  }
  const std::vector<PdfPage> pages = PdfWords(pdf);
  // Three pages are needed for a full one between the first and the last, and the asserts also
  // cover the elements read by index below.
  ASSERT_GE(pages.size(), 3u);
  ASSERT_GE(pages[0].size(), 2u);
  ASSERT_FALSE(pages[1].empty());

  // Every line once, in order, each page but the last one full alike: the
  // first page holds the nine empty lines on top besides its text lines.
  int next = 1;
  for (const PdfPage& page : pages) {
    for (const PdfWord& word : page) {
      EXPECT_EQ(word.text, QStringLiteral("Linea-%1").arg(next));
      // No line may reach into the bottom margin; the limit is about 842 - 42.5 = 799.5 points.
      EXPECT_LE(word.y_max, kPageHeight - kPageMargin);
      ++next;
    }
  }
  // The counter stands one past the last line, so all 150 were found.
  EXPECT_EQ(next, 151);
  const size_t full_page = pages[1].size();
  // The second page is full and holds text only, so it gives the number of lines on a page. The
  // first has nine words fewer, because the empty lines take up room but leave no word.
  EXPECT_EQ(pages[0].size() + 9, full_page);
  for (size_t i = 2; i + 1 < pages.size(); ++i) EXPECT_EQ(pages[i].size(), full_page);

  // A page's first line starts at the top of the printable area.
  EXPECT_NEAR(pages[1][0].y_min, kPageMargin, 3);

  // Twelve blanks in front of each line, nine empty lines on the first page.
  const PdfWord& first = pages[0][0];
  // Dividing the width of the box by the number of letters gives the width of one character, which
  // holds for a font of fixed pitch.
  const double char_width = (first.x_max - first.x_min) / double(first.text.size());
  const double line_pitch = pages[0][1].y_min - first.y_min;
  EXPECT_NEAR(first.x_min - kPageMargin, 12 * char_width, char_width / 2);
  // The second page starts at the top of the printable area, so the distance between the two first
  // lines is what the nine empty lines take up.
  EXPECT_NEAR(first.y_min - pages[1][0].y_min, 9 * line_pitch, line_pitch / 2);
}

// ---- The mode of a document that Salvar replaces ---------------------------

// The process's umask for a while.
class Umask {
 public:
  // umask() sets the new mask and returns the one before, so a single call does both. The mask
  // belongs to the whole process and would otherwise reach the tests that follow.
  explicit Umask(mode_t mask) : previous_(umask(mask)) {}
  ~Umask() { umask(previous_); }
  // A copy would put the old mask back a second time, perhaps while another mask is meant to hold.
  Umask(const Umask&) = delete;
  Umask& operator=(const Umask&) = delete;

 private:
  mode_t previous_;
};

struct SaveModeCase {
  const char* name;
  std::optional<mode_t> before;  // the document's mode; nullopt: a new one
  mode_t umask;
  // The mode expected after the first save and after the second one.
  mode_t after;
};

void PrintTo(const SaveModeCase& c, std::ostream* out) { *out << c.name; }

class SaveModeTest : public DocumentsTest, public ::testing::WithParamInterface<SaveModeCase> {};

// A document that Salvar replaces keeps the permissions its owner gave it,
// whatever the umask, and is written whole; a new one gets the umask's, as
// an editor gives it. Salvar writes to the same file twice: the first save
// does not change what the second keeps.
TEST_P(SaveModeTest, SalvarKeepsTheModeOfTheDocumentItReplaces) {
  const SaveModeCase& c = GetParam();
  // Lives until the end of the test, so both saves run under the same mask.
  const Umask mask(c.umask);
  const QString file = InWork(QStringLiteral("carta.txt"));
  // Without a mode beforehand no file is made, and the first save creates it. The old text differs
  // from the new one, so a save that did nothing is noticed.
  if (c.before) WriteFile(file, Bytes("Querido Juan:\r\nantes\r\n"), *c.before);
  Prepare(QStringLiteral("Querido Juan:\nNos vemos el martes.\n"));
  platform_.files = {file, file};
  Click(main_window_->Salvar);
  EXPECT_EQ(ReadFile(file), Bytes("Querido Juan:\r\nNos vemos el martes.\r\n"));
  EXPECT_EQ(Mode(file), unsigned(c.after));
  // SetMemo and not Prepare, which would reset the platform between the two saves and with it the
  // errors of the first.
  SetMemo(QStringLiteral("Querido Juan:\nmejor el jueves.\n"));
  Click(main_window_->Salvar);
  EXPECT_EQ(ReadFile(file), Bytes("Querido Juan:\r\nmejor el jueves.\r\n"));
  EXPECT_EQ(Mode(file), unsigned(c.after));
  EXPECT_TRUE(platform_.errors.empty()) << platform_.ErrorTexts().join(u' ').toStdString();
  EXPECT_EQ(QDir(WorkDir()).entryList(QDir::Files | QDir::Hidden),
            QStringList{QStringLiteral("carta.txt")});
}

// A new file gets 0666 without the bits of the umask: 022 gives 0644, 077 gives 0600 and 002 gives
// 0664. One that existed keeps its mode even where the mask would forbid it, such as 0664 under
// 022, and is not widened either: 0600 stays 0600 under 002.
INSTANTIATE_TEST_SUITE_P(
    Modes, SaveModeTest,
    ::testing::Values(
        SaveModeCase{.name = "NewUnderUmask022", .before = {}, .umask = 022, .after = 0644},
        SaveModeCase{.name = "NewUnderUmask077", .before = {}, .umask = 077, .after = 0600},
        SaveModeCase{.name = "NewUnderUmask002", .before = {}, .umask = 002, .after = 0664},
        SaveModeCase{.name = "GroupReadable", .before = 0640, .umask = 022, .after = 0640},
        SaveModeCase{.name = "GroupWritable", .before = 0664, .umask = 022, .after = 0664},
        SaveModeCase{.name = "OwnerOnlyUnderUmask002", .before = 0600, .umask = 002, .after = 0600},
        SaveModeCase{.name = "OthersButNotGroup", .before = 0604, .umask = 022, .after = 0604},
        SaveModeCase{
            .name = "ExecutableUnderUmask077", .before = 0755, .umask = 077, .after = 0755}),
    CaseName<SaveModeCase>);

// Through the user's link (a document kept in a synced folder): the file at
// the end of the link is replaced and keeps its mode, and the link stays.
// A save that failed (a disk nearly full) changes neither, and the next one
// keeps the mode too.
TEST_F(DocumentsTest, SalvarThroughALinkKeepsTheLinkAndTheModeAlsoAfterAFailedSave) {
  const Umask mask(022);
  QDir(WorkDir()).mkpath(QStringLiteral("sync"));
  const QString real = InWork(QStringLiteral("sync/carta.txt"));
  const QString link = InWork(QStringLiteral("carta.txt"));
  WriteFile(real, Bytes("antes"), 0640);
  // The target is relative to the folder of the link, so it leads to the file in the sync folder.
  ASSERT_TRUE(QFile::link(QStringLiteral("sync/carta.txt"), link));
  Prepare(QString(5000, QLatin1Char('x')));
  // The link is the answer both times: first for the save that fails, then for the one that
  // succeeds.
  platform_.files = {link, link};
  {
    const FileSizeLimit full_disk(1000);
    Click(main_window_->Salvar);
  }
  ASSERT_EQ(platform_.errors.size(), 1u);
  EXPECT_EQ(ReadFile(real), Bytes("antes"));
  EXPECT_EQ(Mode(real), 0640u);
  SetMemo(QStringLiteral("Nos vemos el martes."));
  Click(main_window_->Salvar);
  // Still the one error of the first save, as nothing has cleared the list: the second save added
  // none.
  EXPECT_EQ(platform_.errors.size(), 1u);
  EXPECT_EQ(ReadFile(real), Bytes("Nos vemos el martes."));
  EXPECT_EQ(Mode(real), 0640u);
  EXPECT_EQ(QFileInfo(link).symLinkTarget(), QFileInfo(real).absoluteFilePath());
  // The file is replaced in the folder at the end of the link, so that is where a temporary file
  // from the failed save would have stayed.
  EXPECT_EQ(QDir(InWork(QStringLiteral("sync"))).entryList(QDir::Files | QDir::Hidden),
            QStringList{QStringLiteral("carta.txt")});
}

}  // namespace
}  // namespace sigilero::testing
