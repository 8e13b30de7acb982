// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/windows_support.h"

#include <aclapi.h>

#include <cerrno>

namespace sigilero::win {

// The first call only measures and the second fills a buffer of exactly that size. Because the
// byte count is passed explicitly, the length includes no terminator: the two bytes of "é" give a
// length of 1.
std::wstring Wide(std::string_view utf8) {
  // Both conversion calls treat a zero length as an error, so empty text is answered here.
  if (utf8.empty()) return {};
  const int length =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
  return wide;
}

std::string Utf8(std::wstring_view wide) {
  if (wide.empty()) return {};
  // The size is in bytes, not characters: a single UTF-16 unit "é" needs 2.
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), length,
                      nullptr, nullptr);
  return utf8;
}

// The errno value closest to a Windows error.
int ErrnoOf(DWORD error) {
  // OpenPrivate reports ENOENT and ENOTDIR from its attribute query as a missing file and other
  // values as a failure, so moving a code between groups changes what its callers see.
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
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_NOT_SAME_DEVICE:
      return EXDEV;
    case ERROR_TOO_MANY_LINKS:
      return EMLINK;
    case ERROR_INVALID_FUNCTION:
    case ERROR_NOT_SUPPORTED:
      return EOPNOTSUPP;
    case ERROR_DIR_NOT_EMPTY:
      return ENOTEMPTY;
    case ERROR_CANT_RESOLVE_FILENAME:
      return ELOOP;
    default:
      return EIO;
  }
}

Handle OpenShared(const std::string& path, DWORD access, DWORD flags, DWORD disposition) {
  HANDLE handle = CreateFileW(Wide(path).c_str(), access,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              disposition, FILE_FLAG_BACKUP_SEMANTICS | flags, nullptr);
  // CreateFileW signals failure with a value that is not null; turned into null, it makes the
  // callers' `!file` tests work and keeps the closer from running on it.
  return Handle(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

const std::vector<BYTE>& UserSid() {
  // Worked out once, on first use; an empty result after a failure is kept for the rest of the
  // process too.
  static const std::vector<BYTE> sid = [] {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return std::vector<BYTE>();
    const Handle owned(token);
    DWORD size = 0;
    // Expected to fail: it is called for the size it leaves in `size`.
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    if (size == 0 || !GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) {
      return std::vector<BYTE>();
    }
    const PSID user = reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid;
    // The SID lies inside `buffer`, which ends with this lambda, so its bytes are copied out.
    return std::vector<BYTE>(static_cast<BYTE*>(user),
                             static_cast<BYTE*>(user) + GetLengthSid(user));
  }();
  return sid;
}

bool IsTrusted(PSID sid) {
  const std::vector<BYTE>& user = UserSid();
  if (sid == nullptr || !IsValidSid(sid)) return false;
  // With no user SID known, only the system and administrators pass.
  if (!user.empty() && EqualSid(sid, const_cast<BYTE*>(user.data()))) return true;
  return IsWellKnownSid(sid, WinLocalSystemSid) || IsWellKnownSid(sid, WinBuiltinAdministratorsSid);
}

bool IsOwnedByTrusted(HANDLE handle) {
  PSID owner = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (GetSecurityInfo(handle, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr,
                      nullptr, &descriptor) != ERROR_SUCCESS) {
    return false;
  }
  // `owner` points into the descriptor, which must therefore stay allocated until IsTrusted has
  // returned.
  const std::unique_ptr<void, LocalFreer> freed(descriptor);
  return IsTrusted(owner);
}

}  // namespace sigilero::win
