// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// sigilero --help and --version: answered and ended before any window, so
// that they work without a display.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

#include "case_name.h"
#include "gui/start_options.h"

namespace sigilero::testing {
namespace {

// Runs the built program as a child process and checks what it prints and the code it ends with,
// and calls ReadStartOptions in this process to check which file a command line names. The tests
// that run it remove the display variables, so a run that needed a window could not pass. The
// parameterized test starts its own process and inherits the locale; the tests of errors and of
// language go through RunProgram, which clears the locale first and hands back a RunResult.
// Expected texts sit in tables, one row for each command line.
struct OptionCase {
  const char* name;
  const char* option;
  const char* exact;                  // the whole output, or nullptr
  std::vector<const char*> mentions;  // what the output must name
};

class StartOptionsTest : public ::testing::TestWithParam<OptionCase> {};

TEST_P(StartOptionsTest, PrintsAndExitsWithoutADisplay) {
  // Starting from a copy of the real environment keeps what else the program needs to start; the
  // removals touch the copy and not the test's own process.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    environment.remove(QString::fromLatin1(name));
  }
  QProcess program;
  program.setProcessEnvironment(environment);
  program.start(QStringLiteral(SIGILERO_PROGRAM), {QString::fromLatin1(GetParam().option)});
  // False after 30 seconds or when the program could not start; the assertion ends the test there,
  // since the exit status and code would mean nothing.
  ASSERT_TRUE(program.waitForFinished(30000));
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0);
  // Standard error must be empty, so even a stray warning from a library fails the test.
  EXPECT_EQ(program.readAllStandardError(), QByteArray());
  const QString out = QString::fromUtf8(program.readAllStandardOutput());
  // The version is compared whole and has no mentions, so the loop below does nothing for it; the
  // help has a null exact text and is checked by its mentions alone.
  if (GetParam().exact) {
    EXPECT_EQ(out, QString::fromUtf8(GetParam().exact));
  }
  for (const char* mention : GetParam().mentions) {
    EXPECT_TRUE(out.contains(QString::fromUtf8(mention))) << mention << " in:\n"
                                                          << out.toStdString();
  }
}

// SIGILERO_VERSION must be a string literal, because it is joined to its neighbours at compile
// time. The line break after it in the help's first mention makes the version end its line.
INSTANTIATE_TEST_SUITE_P(
    Options, StartOptionsTest,
    ::testing::Values(
        OptionCase{.name = "Version",
                   .option = "--version",
                   .exact = "sigilero " SIGILERO_VERSION "\n",
                   .mentions = {}},
        OptionCase{
            .name = "Help",
            .option = "--help",
            .exact = nullptr,
            .mentions = {"sigilero " SIGILERO_VERSION "\n", "usage: sigilero",
                         "Working folder: Sigilo_R beside", "else Sigilo_R in your documents",
                         "the key book, Safety_Copy.txt.", "INFO shows INFO_S-R.txt from there",
                         "your text, Copy_S-y.txt, there.", "~/.config/Sigilero/Sigilero.conf",
                         "defaultClone, bookClone, defaultAccessKey, makerUrl.",
                         "sigilero-cli --help"}}),
    CaseName<OptionCase>);

struct RunResult {
  // Stays -1 when the program did not finish; the tests expect 0 or 64, so such a run cannot pass
  // for a good one.
  int code = -1;
  QString out;
  QString err;
};

// The program run with `args` and no display, its locale variables unset
// but for `locale`.
RunResult RunProgram(const QStringList& args, const QStringList& locale = {}) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // LC_ALL outranks LC_MESSAGES, which outranks LANG, so one left over from the tester's session
  // would override the locale a case sets.
  for (const char* name :
       {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    environment.remove(QString::fromLatin1(name));
  }
  for (const QString& setting : locale) {
    // Splits at the first equals sign: "LANG=es_ES.UTF-8" gives the name LANG and the value
    // es_ES.UTF-8. The second call has no end index, so a value keeps any further equals signs.
    environment.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
  }
  QProcess program;
  program.setProcessEnvironment(environment);
  program.start(QStringLiteral(SIGILERO_PROGRAM), args);
  RunResult result;
  if (!program.waitForFinished(30000)) {
    // The second wait lets the killed process end before its QProcess is destroyed. The result
    // goes back with code -1 and both texts empty.
    program.kill();
    program.waitForFinished();
    return result;
  }
  // An exit code has meaning only after a normal exit, so a crash is reported as -1 too.
  result.code = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
  result.out = QString::fromUtf8(program.readAllStandardOutput());
  result.err = QString::fromUtf8(program.readAllStandardError());
  return result;
}

// An option the program does not know is named on standard error, in the
// locale's language, and no window opens (there is no display to open one
// on: the program would fail otherwise).
TEST(StartOptionsErrorTest, AnUnknownOptionIsNamedAndExits64) {
  struct Case {
    QStringList args;
    QStringList locale;
    QString first_line;
  };
  // "--help --nada" must give the error and not the help, so an option that could be answered does
  // not hide a bad one after it. The last row sets LC_MESSAGES to Spanish and LANG to C and
  // expects Spanish, which holds the order of precedence; rows with no locale expect English.
  const std::vector<Case> cases = {
      {{QStringLiteral("--bogus")}, {}, QStringLiteral("sigilero: unknown option '--bogus'")},
      {{QStringLiteral("-x")},
       {QStringLiteral("LANG=C.UTF-8")},
       QStringLiteral("sigilero: unknown option '-x'")},
      {{QStringLiteral("--help"), QStringLiteral("--nada")},
       {},
       QStringLiteral("sigilero: unknown option '--nada'")},
      {{QStringLiteral("uno.txt"), QStringLiteral("dos.txt")},
       {QStringLiteral("LANG=es_ES.UTF-8")},
       QStringLiteral("sigilero: un archivo cada vez: «dos.txt» sobra")},
      {{QStringLiteral("-platform")},
       {},
       QStringLiteral("sigilero: option '-platform' needs a value")},
      {{QStringLiteral("carta.txt"), QStringLiteral("--style")},
       {QStringLiteral("LANG=es_ES.UTF-8")},
       QStringLiteral("sigilero: la opción «--style» necesita un valor")},
      {{QStringLiteral("--verbose")},
       {QStringLiteral("LC_MESSAGES=es_MX.UTF-8"), QStringLiteral("LANG=C")},
       QStringLiteral("sigilero: opción desconocida «--verbose»")},
  };
  for (const Case& c : cases) {
    const RunResult run = RunProgram(c.args, c.locale);
    const std::string name = c.args.join(u' ').toStdString();
    EXPECT_EQ(run.code, 64) << name;
    EXPECT_EQ(run.out, QString()) << name;
    // Only the first line is compared, so the program may print more below it; the whole error
    // text appears when the check fails.
    EXPECT_EQ(run.err.section(u'\n', 0, 0), c.first_line) << name << ": " << run.err.toStdString();
  }
}

// What the window starts with: a file to open, as the command line gives
// it, after Qt's options; "--" ends the options, so that a file whose name
// starts with a dash opens too.
TEST(StartOptionsFileTest, OneFileOpensInTheWindow) {
  struct Case {
    std::vector<const char*> args;
    std::optional<std::string> file;
  };
  const std::vector<Case> cases = {
      {{}, std::nullopt},
      {{"carta.txt"}, "carta.txt"},
      {{"/home/ana/Documentos/carta de Ana.txt"}, "/home/ana/Documentos/carta de Ana.txt"},
      {{"-platform", "offscreen", "carta.txt"}, "carta.txt"},
      {{"carta.txt", "-platform=offscreen"}, "carta.txt"},
      {{"--", "-rara.txt"}, "-rara.txt"},
      {{"--", "--help"}, "--help"},
      {{"-platform", "offscreen"}, std::nullopt},
  };
  for (const Case& c : cases) {
    // The program's name takes the first place, as in a real argv, and the case's arguments follow
    // it.
    std::vector<const char*> argv = {"sigilero"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    // The lookup passed in returns null whatever it is asked, so the result does not vary with
    // settings it would otherwise find.
    const StartRequest request =
        ReadStartOptions(int(argv.size()), argv.data(), [](const char*) { return nullptr; });
    std::string name;
    for (const char* arg : c.args) name += std::string(arg) + " ";
    // No row may be taken as a request for printed text: after "--", even "--help" is the name of
    // a file.
    EXPECT_FALSE(request.answer) << name;
    EXPECT_EQ(request.file, c.file) << name;
  }
}

// --help follows the locale as sigilero-cli's does; --version is the same
// in every language.
TEST(StartOptionsErrorTest, HelpFollowsTheLocale) {
  const RunResult spanish =
      RunProgram({QStringLiteral("--help")}, {QStringLiteral("LANG=es_ES.UTF-8")});
  EXPECT_EQ(spanish.code, 0);
  EXPECT_TRUE(spanish.out.contains(QStringLiteral("uso: sigilero"))) << spanish.out.toStdString();
  EXPECT_TRUE(spanish.out.contains(QStringLiteral("Carpeta de trabajo")))
      << spanish.out.toStdString();
  EXPECT_TRUE(spanish.out.contains(QStringLiteral("sigilero-cli --help")));
  const RunResult english = RunProgram({QStringLiteral("--help")}, {QStringLiteral("LANG=C")});
  EXPECT_TRUE(english.out.contains(QStringLiteral("usage: sigilero"))) << english.out.toStdString();
  // Compared whole under a Spanish locale, so a translated version line would fail.
  EXPECT_EQ(RunProgram({QStringLiteral("--version")}, {QStringLiteral("LANG=es_ES.UTF-8")}).out,
            QStringLiteral("sigilero " SIGILERO_VERSION "\n"));
}

}  // namespace
}  // namespace sigilero::testing
