// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The order of a save's steps as the system sees them, traced with strace:
// the temporary file created, written and synced, renamed over the target,
// and the folder synced after the rename. A step dropped or moved leaves the
// saved file as it should be, so only the calls show it.
#include <unistd.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "case_name.h"
#include "file_helpers.h"

namespace {

struct Save {
  const char* name;
  bool target_exists;
  bool private_file;
};

class SafeWriteOrderTest : public testing::TestWithParam<Save> {};

// The steps of the save in `trace` that touch `target`, its temporary file
// and its folder, in order, each repeated step once.
std::vector<std::string> Steps(const QString& trace, const QString& folder, const QString& target) {
  const QString temp_prefix = target + QStringLiteral(".sigilero-");
  // "PID call(FIRST_ARGUMENT<path>, ..." as strace -y writes a call.
  static const QRegularExpression call(QStringLiteral(R"(^\d+\s+(\w+)\((.*)$)"));
  std::vector<std::string> steps;
  auto add = [&steps](const char* step) {
    if (steps.empty() || steps.back() != step) steps.push_back(step);
  };
  for (const QString& line : trace.split(u'\n')) {
    const QRegularExpressionMatch match = call.match(line);
    if (!match.hasMatch()) continue;
    const QString name = match.captured(1);
    const QString arguments = match.captured(2);
    const bool on_temp = arguments.contains(QStringLiteral("<") + temp_prefix);
    if ((name == u"openat" || name == u"open" || name == u"creat") &&
        arguments.contains(QStringLiteral("\"") + temp_prefix) && arguments.contains(u"O_CREAT")) {
      add("create the temporary file");
    } else if ((name == u"write" || name == u"pwrite64" || name == u"writev") && on_temp) {
      add("write");
    } else if (name == u"fsync" || name == u"fdatasync") {
      // After the rename the file's descriptor shows the target's name.
      if (on_temp || arguments.contains(QStringLiteral("<") + target + u'>')) {
        add("sync the file");
      } else if (arguments.contains(QStringLiteral("<") + folder + u'>')) {
        add("sync the folder");
      }
    } else if (name.startsWith(u"rename") &&
               arguments.contains(QStringLiteral("\"") + temp_prefix) &&
               arguments.contains(QStringLiteral("\"") + target + u'"')) {
      add("rename over the target");
    }
  }
  return steps;
}

TEST_P(SafeWriteOrderTest, SyncsTheFileBeforeTheRenameAndTheFolderAfterIt) {
  const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
  if (strace.isEmpty()) GTEST_SKIP() << "strace is not installed (scripts/packages.sh test)";
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // The folder as the system names it, links resolved, as strace shows it.
  const QString folder = QDir(dir.path()).canonicalPath();
  const QString target = folder + QStringLiteral("/Copy_S-y.txt");
  if (GetParam().target_exists) {
    ASSERT_NO_FATAL_FAILURE(sigilero::testing::WriteFile(target, "el texto de antes\r\n"));
  }
  const QString log = folder + QStringLiteral("/trace.log");
  const QString text = QStringLiteral("Querida Ana:\r\n\tLlego el lunes.\r\n");

  QProcess probe;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // LeakSanitizer cannot stop a process that strace traces.
  environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
  probe.setProcessEnvironment(environment);
  QStringList arguments = {QStringLiteral("-f"),
                           QStringLiteral("-qq"),
                           QStringLiteral("-y"),
                           QStringLiteral("-e"),
                           QStringLiteral("trace=open,openat,creat,write,pwrite64,writev,fsync,"
                                          "fdatasync,close,rename,renameat,renameat2"),
                           QStringLiteral("-o"),
                           log,
                           QStringLiteral(WRITE_FILE_PROBE_PATH),
                           target,
                           text};
  if (GetParam().private_file) arguments << QStringLiteral("private");
  probe.start(strace, arguments);
  ASSERT_TRUE(probe.waitForFinished(60000));
  ASSERT_EQ(probe.exitStatus(), QProcess::NormalExit);
  ASSERT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();

  EXPECT_EQ(sigilero::testing::ReadFile(target), text.toUtf8());
  ASSERT_TRUE(QFile::exists(log));
  const QString calls = QString::fromUtf8(sigilero::testing::ReadFile(log));
  QString ours;  // the calls on the folder's files, to show when the order is wrong
  for (const QString& line : calls.split(u'\n')) {
    if (line.contains(folder)) ours += line + u'\n';
  }
  EXPECT_EQ(Steps(calls, folder, target),
            (std::vector<std::string>{"create the temporary file", "write", "sync the file",
                                      "rename over the target", "sync the folder"}))
      << ours.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Saves, SafeWriteOrderTest,
    testing::Values(
        Save{.name = "NewDocument", .target_exists = false, .private_file = false},
        Save{.name = "ReplacedDocument", .target_exists = true, .private_file = false},
        Save{.name = "NewPrivateFile", .target_exists = false, .private_file = true},
        Save{.name = "ReplacedPrivateFile", .target_exists = true, .private_file = true}),
    sigilero::testing::CaseName<Save>);

}  // namespace
