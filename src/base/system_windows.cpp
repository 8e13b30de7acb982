// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The system seam on Windows: wide (UTF-16) calls behind UTF-8 paths and
// texts, files opened so that others may still replace or delete them,
// owners and access lists where Linux has owners and permission bits.
#include <windows.h>
// After windows.h, which they need.
#include <aclapi.h>
#include <fcntl.h>
#include <io.h>
#include <knownfolders.h>
#include <sddl.h>
#include <shellapi.h>
#include <shlobj.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <new>

#include "base/program_facts.h"
#include "base/system.h"
#include "base/windows_support.h"

namespace sigilero::sys {
namespace {

constexpr size_t kMostPerCall = size_t{1} << 30;

using win::ErrnoOf;
using win::Handle;
using win::LocalFreer;
using win::Utf8;
using win::Wide;

// Whether the link or junction at `path` was made by someone trusted.
bool IsOwnReparsePoint(const std::string& path) {
  const Handle link = win::OpenShared(path, READ_CONTROL, FILE_FLAG_OPEN_REPARSE_POINT);
  return link && win::IsOwnedByTrusted(link.get());
}

// The rights that let someone change what a folder holds.
constexpr ACCESS_MASK kWriteRights = FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_WRITE_EA |
                                     FILE_DELETE_CHILD | FILE_WRITE_ATTRIBUTES | DELETE |
                                     WRITE_DAC | WRITE_OWNER | GENERIC_WRITE | GENERIC_ALL;

}  // namespace

void PrepareStandardStreams() {
  // Bytes as they are: no CR LF turned into LF, no read ending at Ctrl+Z.
  for (FILE* stream : {stdin, stdout, stderr}) _setmode(_fileno(stream), _O_BINARY);
  // The console shows the UTF-8 that the messages are written in, and gets
  // its own code pages back when the program ends.
  static const UINT output_code_page = GetConsoleOutputCP();
  static const UINT input_code_page = GetConsoleCP();
  if (output_code_page != 0 && SetConsoleOutputCP(CP_UTF8)) {
    std::atexit([] { SetConsoleOutputCP(output_code_page); });
  }
  if (input_code_page != 0 && SetConsoleCP(CP_UTF8)) {
    std::atexit([] { SetConsoleCP(input_code_page); });
  }
}

std::vector<std::string> Arguments(int argc, char** argv) {
  int count = 0;
  const std::unique_ptr<LPWSTR, LocalFreer> wide(CommandLineToArgvW(GetCommandLineW(), &count));
  if (!wide) return {argv, argv + argc};
  std::vector<std::string> args;
  for (int i = 0; i < count; ++i) args.push_back(Utf8(wide.get()[i]));
  return args;
}

const char* Environment(const char* name) {
  // Each value read is kept for the rest of the process, so that what was
  // handed out stays valid.
  static std::mutex guard;
  static std::deque<std::string> values;
  const wchar_t* value = _wgetenv(Wide(name).c_str());
  if (value == nullptr) return nullptr;
  const std::lock_guard<std::mutex> lock(guard);
  return values.emplace_back(Utf8(value)).c_str();
}

bool DisplayLanguageIsSpanish() {
  return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_SPANISH;
}

char PathListSeparator() { return ';'; }

std::string CurrentFolder() {
  const DWORD length = GetCurrentDirectoryW(0, nullptr);
  if (length == 0) return {};
  std::wstring folder(length, L'\0');
  const DWORD written = GetCurrentDirectoryW(length, folder.data());
  if (written == 0 || written >= length) return {};
  folder.resize(written);
  return Utf8(folder);
}

std::string DocumentsFolder() {
  PWSTR path = nullptr;
  const HRESULT result = SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &path);
  std::string folder = SUCCEEDED(result) && path != nullptr ? Utf8(path) : std::string();
  CoTaskMemFree(path);
  return folder;
}

ptrdiff_t ReadSome(int fd, char* data, size_t size) {
  return _read(fd, data, static_cast<unsigned>(std::min(size, kMostPerCall)));
}

ptrdiff_t WriteSome(int fd, const char* data, size_t size) {
  return _write(fd, data, static_cast<unsigned>(std::min(size, kMostPerCall)));
}

int OpenForReading(const std::string& path) {
  Handle file = win::OpenShared(path, GENERIC_READ, 0);
  if (!file) {
    errno = ErrnoOf(GetLastError());
    return -1;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileInformationByHandle(file.get(), &info) &&
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    errno = EISDIR;
    return -1;
  }
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file.get()), _O_RDONLY | _O_BINARY);
  if (fd >= 0) file.release();  // the descriptor owns it now
  return fd;
}

PrivateOpen OpenPrivate(const std::string& path) {
  PrivateOpen opened;
  opened.reached = path;
  const std::wstring wide = Wide(path);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    opened.error = ErrnoOf(GetLastError());
    opened.fault = opened.error == ENOENT || opened.error == ENOTDIR ? PrivateOpen::Fault::kMissing
                                                                     : PrivateOpen::Fault::kFailed;
    return opened;
  }
  // A symbolic link or junction that another user made may lead anywhere.
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && !IsOwnReparsePoint(path)) {
    opened.fault = PrivateOpen::Fault::kForeignLink;
    opened.foreign_link = path;
    return opened;
  }
  Handle file = win::OpenShared(path, GENERIC_READ, 0);
  if (!file) {
    opened.error = ErrnoOf(GetLastError());
    opened.fault =
        opened.error == ENOENT ? PrivateOpen::Fault::kMissing : PrivateOpen::Fault::kFailed;
    return opened;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  const DWORD type = GetFileType(file.get());
  if (type != FILE_TYPE_DISK) {
    opened.fault = PrivateOpen::Fault::kNotAFile;
    opened.what.fifo = type == FILE_TYPE_PIPE;
    opened.what.device = type != FILE_TYPE_PIPE;
    return opened;
  }
  if (!GetFileInformationByHandle(file.get(), &info)) {
    opened.error = ErrnoOf(GetLastError());
    opened.fault = PrivateOpen::Fault::kFailed;
    return opened;
  }
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    opened.fault = PrivateOpen::Fault::kNotAFile;
    opened.what.kind = fs::Kind::kDirectory;
    return opened;
  }
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file.get()), _O_RDONLY | _O_BINARY);
  if (fd < 0) {
    opened.error = errno;
    opened.fault = PrivateOpen::Fault::kFailed;
    return opened;
  }
  file.release();  // the descriptor owns it now
  opened.fd = fd;
  opened.size = (uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
  return opened;
}

// Windows has no groups of the POSIX kind: the access list says it all.
bool IsUsersPrivateGroup(uint32_t) { return false; }

bool IsOwnFolder(const std::string& path, const PrivateGroupCheck&) {
  const std::wstring wide = Wide(path);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    return false;
  }
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && !IsOwnReparsePoint(path)) return false;
  PSID owner = nullptr;
  PACL acl = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (GetNamedSecurityInfoW(wide.c_str(), SE_FILE_OBJECT,
                            OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &owner, nullptr,
                            &acl, nullptr, &descriptor) != ERROR_SUCCESS) {
    return false;
  }
  const std::unique_ptr<void, LocalFreer> freed(descriptor);
  // No access list at all lets everyone in.
  if (!win::IsTrusted(owner) || acl == nullptr) return false;
  for (DWORD i = 0; i < acl->AceCount; ++i) {
    void* entry = nullptr;
    if (!GetAce(acl, i, &entry)) return false;
    const auto* header = static_cast<const ACE_HEADER*>(entry);
    // Entries that deny, or that only folders and files inside inherit,
    // give no one this folder.
    if (header->AceType != ACCESS_ALLOWED_ACE_TYPE || (header->AceFlags & INHERIT_ONLY_ACE) != 0) {
      continue;
    }
    auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(entry);
    if ((allowed->Mask & kWriteRights) == 0) continue;
    if (!win::IsTrusted(reinterpret_cast<PSID>(&allowed->SidStart))) return false;
  }
  return true;
}

std::optional<std::string> ReadSetting(std::string_view key) {
  const std::wstring place =
      L"Software\\" + Wide(kOrganizationName) + L"\\" + Wide(kApplicationName);
  const std::wstring name = Wide(key);
  DWORD size = 0;
  if (RegGetValueW(HKEY_CURRENT_USER, place.c_str(), name.c_str(), RRF_RT_REG_SZ, nullptr, nullptr,
                   &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  std::wstring value(size / sizeof(wchar_t) + 1, L'\0');
  size = static_cast<DWORD>(value.size() * sizeof(wchar_t));
  if (RegGetValueW(HKEY_CURRENT_USER, place.c_str(), name.c_str(), RRF_RT_REG_SZ, nullptr,
                   value.data(), &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  value.resize(wcsnlen(value.data(), value.size()));
  return Utf8(value);
}

size_t PageSize() {
  SYSTEM_INFO info{};
  GetSystemInfo(&info);
  return info.dwPageSize;
}

// Windows gives large pages only to a privileged process: `huge` is left
// to the system.
char* MapPages(size_t length, bool) {
  void* pages = VirtualAlloc(nullptr, length, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  if (pages == nullptr) throw std::bad_alloc();
  return static_cast<char*>(pages);
}

char* GrowPages(char* data, size_t old_length, size_t length, bool huge) {
  char* grown = MapPages(length, huge);
  std::memcpy(grown, data, old_length);
  UnmapPages(data, old_length);
  return grown;
}

void UnmapPages(char* data, size_t) { VirtualFree(data, 0, MEM_RELEASE); }

void PrefaultPages(char*, size_t) {}  // committed pages come zeroed on first touch

}  // namespace sigilero::sys
