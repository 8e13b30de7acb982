// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Whole files as tests write and read them, byte for byte, their
// permission bits, and a scratch folder for them. The plain C++ forms serve
// every test; tests that use Qt also get the same on QString paths and
// QByteArray contents (and make their scratch folders with QTemporaryDir).
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#ifdef _WIN32
#include <windows.h>
#endif
#include <sys/stat.h>

#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>

#ifdef QT_CORE_LIB
#include <QByteArray>
#include <QFile>
#include <QString>
#endif

namespace sigilero::testing {

// What a call threw (its what()), or "" when it returned.
inline std::string Thrown(const std::function<void()>& call) {
  try {
    call();
  } catch (const std::exception& error) {
    return error.what();
  }
  return {};
}

// What the readers return for a file that cannot be read, so that a missing
// file shows in an expectation as such.
inline constexpr char kMissingFile[] = "<missing>";

// The file's bytes, or kMissingFile.
inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file.is_open()) return kMissingFile;
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// Makes `bytes` the file's whole content, creating the file if need be.
inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  ASSERT_TRUE(file.is_open()) << path;
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  file.close();
  ASSERT_TRUE(file.good()) << path;
}

// A folder of the test's own in the system's temporary folder, removed with
// everything in it when the test is done; an empty path when none could be
// made.
class ScratchFolder {
 public:
  ScratchFolder() {
#ifdef _WIN32
    // No mkdtemp: a random name, taken only if nothing stands there.
    std::random_device random;
    for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
      const std::filesystem::path candidate =
          std::filesystem::temp_directory_path() / ("sigilero_test_" + std::to_string(random()));
      std::error_code error;
      if (std::filesystem::create_directory(candidate, error)) path_ = candidate;
    }
#else
    std::string pattern =
        (std::filesystem::temp_directory_path() / "sigilero_test_XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
#endif
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// The descriptors (on Windows, the handles) the process holds open now, for
// tests that what a call opened it also closed, whatever became of the call.
inline size_t OpenDescriptors() {
#ifdef _WIN32
  DWORD handles = 0;
  GetProcessHandleCount(GetCurrentProcess(), &handles);
  return handles;
#else
  std::error_code error;
  size_t count = 0;
  for (std::filesystem::directory_iterator entry("/proc/self/fd", error), end;
       !error && entry != end; entry.increment(error)) {
    ++count;
  }
  return count;
#endif
}

#ifdef QT_CORE_LIB

inline QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray(kMissingFile);
}

// With `mode`, the file's permission bits are set to it afterwards, whatever
// the umask.
inline void WriteFile(const QString& path, const QByteArray& bytes,
                      std::optional<mode_t> mode = std::nullopt) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
  ASSERT_EQ(file.write(bytes), bytes.size()) << path.toStdString();
  file.close();
  if (mode) {
    ASSERT_EQ(chmod(QFile::encodeName(path).constData(), *mode), 0) << path.toStdString();
  }
}

// The permission bits, as in "ls -l" (set-id and sticky bits too), or 0 when
// nothing is there.
inline unsigned Mode(const QString& path) {
  struct stat info {};
  return stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777u : 0u;
}

#endif

}  // namespace sigilero::testing
