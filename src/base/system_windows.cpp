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

namespace sigilero::sys {
namespace {

constexpr size_t kMostPerCall = size_t{1} << 30;

std::wstring Wide(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int length =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
  return wide;
}

std::string Utf8(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), length,
                      nullptr, nullptr);
  return utf8;
}

// The errno value closest to a Windows error.
int ErrnoOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
      return ENOENT;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_DIRECTORY:
      return ENOTDIR;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return EACCES;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ENOMEM;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_WRITE_PROTECT:
      return EROFS;
    default:
      return EIO;
  }
}

struct HandleCloser {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

struct LocalFreer {
  void operator()(void* memory) const { LocalFree(memory); }
};

// Opens `path` for reading, letting others read, write, replace and delete
// it meanwhile (a reader that does not share deleting would stop a save's
// replace); a folder opens too, so that it can be told apart.
Handle OpenShared(const std::wstring& path, DWORD access, DWORD flags) {
  HANDLE handle =
      CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | flags, nullptr);
  return Handle(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

// The user that runs the program.
std::vector<BYTE> UserSid() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
  const Handle owned(token);
  DWORD size = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::vector<BYTE> buffer(size);
  if (size == 0 || !GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) return {};
  const PSID sid = reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid;
  return {static_cast<BYTE*>(sid), static_cast<BYTE*>(sid) + GetLengthSid(sid)};
}

// The user, the system and the administrators: those that Linux's root
// stands for, who may own and write the user's folders.
bool IsTrusted(PSID sid) {
  static const std::vector<BYTE> user = UserSid();
  if (sid == nullptr || !IsValidSid(sid)) return false;
  if (!user.empty() && EqualSid(sid, const_cast<BYTE*>(user.data()))) return true;
  return IsWellKnownSid(sid, WinLocalSystemSid) ||
         IsWellKnownSid(sid, WinBuiltinAdministratorsSid);
}

// Whether the link or junction at `path` was made by someone trusted.
bool IsOwnReparsePoint(const std::wstring& path) {
  const Handle link = OpenShared(path, READ_CONTROL, FILE_FLAG_OPEN_REPARSE_POINT);
  if (!link) return false;
  PSID owner = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (GetSecurityInfo(link.get(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr,
                      nullptr, nullptr, &descriptor) != ERROR_SUCCESS) {
    return false;
  }
  const std::unique_ptr<void, LocalFreer> freed(descriptor);
  return IsTrusted(owner);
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
  Handle file = OpenShared(Wide(path), GENERIC_READ, 0);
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
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && !IsOwnReparsePoint(wide)) {
    opened.fault = PrivateOpen::Fault::kForeignLink;
    opened.foreign_link = path;
    return opened;
  }
  Handle file = OpenShared(wide, GENERIC_READ, 0);
  if (!file) {
    opened.error = ErrnoOf(GetLastError());
    opened.fault = opened.error == ENOENT ? PrivateOpen::Fault::kMissing
                                          : PrivateOpen::Fault::kFailed;
    return opened;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  const DWORD type = GetFileType(file.get());
  if (type != FILE_TYPE_DISK) {
    opened.fault = PrivateOpen::Fault::kNotAFile;
    opened.mode = static_cast<mode_t>(type == FILE_TYPE_PIPE ? _S_IFIFO : _S_IFCHR);
    return opened;
  }
  if (!GetFileInformationByHandle(file.get(), &info)) {
    opened.error = ErrnoOf(GetLastError());
    opened.fault = PrivateOpen::Fault::kFailed;
    return opened;
  }
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    opened.fault = PrivateOpen::Fault::kNotAFile;
    opened.mode = static_cast<mode_t>(_S_IFDIR);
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
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && !IsOwnReparsePoint(wide)) return false;
  PSID owner = nullptr;
  PACL acl = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (GetNamedSecurityInfoW(wide.c_str(), SE_FILE_OBJECT,
                            OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &owner,
                            nullptr, &acl, nullptr, &descriptor) != ERROR_SUCCESS) {
    return false;
  }
  const std::unique_ptr<void, LocalFreer> freed(descriptor);
  // No access list at all lets everyone in.
  if (!IsTrusted(owner) || acl == nullptr) return false;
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
    if (!IsTrusted(reinterpret_cast<PSID>(&allowed->SidStart))) return false;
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
