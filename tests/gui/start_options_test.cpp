// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// sigilero --help and --version: answered and ended before any window, so
// that they work without a display.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <vector>

#include "case_name.h"

namespace sigilero::testing {
namespace {

// Runs the built program as a child process, once for each option case, and checks its exit, its
// silence on standard error and its standard output. The cases at the end of the file feed the one
// test body, which applies both checks a case may carry: exact compares the whole output, mentions
// looks for pieces of it. A case leaves either one out with nullptr or an empty list.
struct OptionCase {
  const char* name;
  const char* option;
  const char* exact;                  // the whole output, or nullptr
  std::vector<const char*> mentions;  // what the output must name
};

class StartOptionsTest : public ::testing::TestWithParam<OptionCase> {};

TEST_P(StartOptionsTest, PrintsAndExitsWithoutADisplay) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // The removal touches only the copy handed to the child, so the program finds no display even
  // when the tests run in a desktop session.
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    environment.remove(QString::fromLatin1(name));
  }
  QProcess program;
  program.setProcessEnvironment(environment);
  program.start(QStringLiteral(SIGILERO_PROGRAM), {QString::fromLatin1(GetParam().option)});
  // Stops here if the program cannot start or still runs after 30 seconds, since its exit code and
  // output mean nothing before it ends.
  ASSERT_TRUE(program.waitForFinished(30000));
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0);
  EXPECT_EQ(program.readAllStandardError(), QByteArray());
  const QString out = QString::fromUtf8(program.readAllStandardOutput());
  if (GetParam().exact) {
    EXPECT_EQ(out, QString::fromUtf8(GetParam().exact));
  }
  for (const char* mention : GetParam().mentions) {
    EXPECT_TRUE(out.contains(QString::fromUtf8(mention))) << mention << " in:\n"
                                                          << out.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Options, StartOptionsTest,
    ::testing::Values(OptionCase{.name = "Version",
                                 .option = "--version",
                                 .exact = "sigilero " SIGILERO_VERSION "\n",
                                 .mentions = {}},
                      OptionCase{.name = "Help",
                                 .option = "--help",
                                 .exact = nullptr,
                                 .mentions = {"sigilero " SIGILERO_VERSION "\n", "usage: sigilero",
                                              "Sigilo_R", "~/.config/Sigilero/Sigilero.conf",
                                              "defaultClone", "sigilero-cli --help"}}),
    CaseName<OptionCase>);

}  // namespace
}  // namespace sigilero::testing
