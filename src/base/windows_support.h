// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the Windows side of the system seam shares (system_windows.cpp,
// file_system_windows.cpp): UTF-8 and UTF-16, errno values for Windows
// errors, handles that close themselves, and who counts as the user.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sigilero::win {

std::wstring Wide(std::string_view utf8);
std::string Utf8(std::wstring_view wide);

// The errno value closest to a Windows error.
int ErrnoOf(DWORD error);

struct HandleCloser {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

struct LocalFreer {
  void operator()(void* memory) const { LocalFree(memory); }
};

// Opens `path` with `access`, letting others read, write, replace and
// delete it meanwhile (a reader that does not share deleting stops a
// save's replace); folders open too. Null with the error in GetLastError().
Handle OpenShared(const std::string& path, DWORD access, DWORD flags,
                  DWORD disposition = OPEN_EXISTING);

// The user that runs the program, as a SID's bytes.
const std::vector<BYTE>& UserSid();

// The user, the system and the administrators: those whom Linux's user and
// root stand for, who may own and write the user's files and folders.
bool IsTrusted(PSID sid);

// Whether the object open at `handle` is owned by someone trusted.
bool IsOwnedByTrusted(HANDLE handle);

}  // namespace sigilero::win
