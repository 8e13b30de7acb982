// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The one seam between base/ and the operating system: what Linux and
// Windows do differently, behind one set of calls, so that the rules above
// it (which file may be read, which folder is the user's, where the book
// is) are one code. system_posix.cpp and system_windows.cpp implement it;
// the build takes the one of its target. No Qt (sigilero-cli's Windows
// build has none), except the POSIX settings, which live in Qt's file as
// the window keeps them (settings_store.cpp). Every path and text here is
// UTF-8, on Windows too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/file_system.h"

namespace sigilero::sys {

// --- The process: standard streams, command line, environment.

// Makes standard input, output and error carry bytes as they are (Windows
// would otherwise turn CR LF into LF and end a read at a Ctrl+Z) and the
// console show UTF-8. Call it first thing in main().
void PrepareStandardStreams();

// The command line as UTF-8, the program first (Windows hands main() the
// ANSI code page's bytes; the wide command line is read instead).
std::vector<std::string> Arguments(int argc, char** argv);

// An environment variable as UTF-8, or nullptr when it is not set. The text
// stays valid for the rest of the process.
const char* Environment(const char* name);

// Whether the user's display language is Spanish where no locale variable
// says which (Windows's display language; elsewhere the variables decide,
// and this says no).
bool DisplayLanguageIsSpanish();

// What separates the folders of PATH.
char PathListSeparator();

// The current folder; empty when it cannot be told.
std::string CurrentFolder();

// The user's documents folder (the desktop's own: user-dirs.dirs's on Linux,
// the known folder on Windows); empty when there is none.
std::string DocumentsFolder();

// --- Files.

// Opens `path` for reading as a C library descriptor, bytes as they are,
// letting others (on Windows) delete or replace the file meanwhile. -1 with
// errno set when it cannot.
int OpenForReading(const std::string& path);

// One read or write on a descriptor (at most a gigabyte of it): the bytes
// read or written, 0 at the end of the input, or -1 with errno set.
ptrdiff_t ReadSome(int fd, char* data, size_t size);
ptrdiff_t WriteSome(int fd, const char* data, size_t size);

// What opening a private file found: only a regular file at the end of the
// user's own links is opened.
struct PrivateOpen {
  enum class Fault {
    kNone,         // `fd` is open for reading
    kMissing,      // nothing at the name (or a folder on the way is missing)
    kForeignLink,  // `foreign_link` is another user's link or junction
    kNotAFile,     // `mode` tells what stands at the name
    kFailed,       // the look-up or the open failed with `error`
  };
  Fault fault = Fault::kNone;
  int error = 0;             // errno, for kMissing and kFailed
  fs::Status what;           // for kNotAFile: what stands at the name
  std::string reached;       // the end of the user's own links
  std::string foreign_link;  // for kForeignLink
  int fd = -1;               // for kNone: the caller closes it
  uint64_t size = 0;         // for kNone: the file's size when opened
};
PrivateOpen OpenPrivate(const std::string& path);

// Whether the group `group` is the user's own private group: the user's
// primary group, named as the user, with no other member.
using PrivateGroupCheck = std::function<bool(uint32_t group)>;
bool IsUsersPrivateGroup(uint32_t group);

// Whether `path` is a folder of the user's own: a real folder, or the
// user's own link to one, owned by the user (or the system's administrator)
// that nobody else may write. On Linux its group may write it when that
// group is the user's private one (`private_group` tells); on Windows its
// access list may grant writing to the user, the system and the
// administrators only.
bool IsOwnFolder(const std::string& path,
                 const PrivateGroupCheck& private_group = IsUsersPrivateGroup);

// --- Settings.

// The stored value of the setting `key` (UTF-8), or nullopt when none is
// stored: on Linux in Qt's settings file of the organisation and
// application (~/.config/Sigilero/Sigilero.conf), on Windows in the
// registry key that Qt would use, HKEY_CURRENT_USER\Software\Sigilero\Sigilero.
std::optional<std::string> ReadSetting(std::string_view key);

// --- Memory.

// Fresh zeroed pages of `length` bytes (a multiple of PageSize(), or of
// kHugePage when `huge`), starting on a huge-page boundary when `huge`, so
// that the system may back them with huge pages. Throw std::bad_alloc.
inline constexpr size_t kHugePage = size_t{2} << 20;
size_t PageSize();
char* MapPages(size_t length, bool huge);
// The pages of `data` grown to `length`, their content kept; they may move.
char* GrowPages(char* data, size_t old_length, size_t length, bool huge);
void UnmapPages(char* data, size_t length);
// Asks the system to back the pages now rather than one fault at a time.
// Advice only.
void PrefaultPages(char* data, size_t length);

}  // namespace sigilero::sys
