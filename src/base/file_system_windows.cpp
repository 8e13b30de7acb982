// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The file-system calls on Windows. Files are opened sharing read, write
// and delete, so that a reader never stops a replace; a replace writes
// through, a sync flushes the file's buffers, versions are hard links, and
// the lock is LockFileEx on a byte far past the lock file's content (which
// stays readable). Windows keeps no rwx bits: the program's private files
// get an access list for the user alone when created.
#include <windows.h>
// After windows.h, which they need.
#include <aclapi.h>
#include <sddl.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "base/system.h"
#include "base/windows_support.h"

namespace sigilero::fs {
namespace {

using win::ErrnoOf;
using win::Handle;
using win::Utf8;
using win::Wide;

constexpr DWORD kMostPerCall = DWORD{1} << 30;

HANDLE Of(const File& file) { return reinterpret_cast<HANDLE>(file.handle()); }

int LastError() { return ErrnoOf(GetLastError()); }

// Seconds since 1970 of a file time (100 ns steps since 1601).
std::int64_t UnixSeconds(const FILETIME& time) {
  const std::uint64_t ticks = (std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime;
  return static_cast<std::int64_t>(ticks / 10000000) - 11644473600;
}

int Fill(HANDLE handle, Status& out) {
  BY_HANDLE_FILE_INFORMATION info{};
  out = Status{};
  const DWORD type = GetFileType(handle);
  if (type != FILE_TYPE_DISK) {
    out.fifo = type == FILE_TYPE_PIPE;
    out.device = type == FILE_TYPE_CHAR;
    return 0;
  }
  if (!GetFileInformationByHandle(handle, &info)) return LastError();
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    out.kind = Kind::kSymlink;
  } else if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    out.kind = Kind::kDirectory;
  } else {
    out.kind = Kind::kRegular;
  }
  out.id = {info.dwVolumeSerialNumber,
            (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
  out.size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
  // What the access list allows is not told in bits: the program's own
  // files are the user's alone.
  out.permissions = 0600;
  out.owned_by_user = win::IsOwnedByTrusted(handle);
  out.modified = UnixSeconds(info.ftLastWriteTime);
  return 0;
}

int Stat(const std::string& path, DWORD flags, Status& out) {
  const Handle handle = win::OpenShared(path, FILE_READ_ATTRIBUTES | READ_CONTROL, flags);
  if (!handle) return LastError();
  return Fill(handle.get(), out);
}

// An access list for the user alone, inheriting nothing from the folder.
class OwnerOnly {
 public:
  OwnerOnly() {
    LPWSTR user = nullptr;
    const std::vector<BYTE>& sid = win::UserSid();
    if (sid.empty() || !ConvertSidToStringSidW(const_cast<BYTE*>(sid.data()), &user)) return;
    const std::wstring sddl = L"D:P(A;;FA;;;" + std::wstring(user) + L")";
    LocalFree(user);
    ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1,
                                                         &descriptor_, nullptr);
    attributes_.nLength = sizeof attributes_;
    attributes_.lpSecurityDescriptor = descriptor_;
  }
  ~OwnerOnly() { LocalFree(descriptor_); }
  OwnerOnly(const OwnerOnly&) = delete;
  OwnerOnly& operator=(const OwnerOnly&) = delete;
  // Null when no such list could be made: then the file is refused.
  SECURITY_ATTRIBUTES* attributes() { return descriptor_ != nullptr ? &attributes_ : nullptr; }

 private:
  PSECURITY_DESCRIPTOR descriptor_ = nullptr;
  SECURITY_ATTRIBUTES attributes_{};
};

int Create(const std::string& path, DWORD access, DWORD disposition, bool owner_only, File& out) {
  OwnerOnly owner;
  SECURITY_ATTRIBUTES* security = nullptr;
  if (owner_only) {
    security = owner.attributes();
    if (security == nullptr) return EACCES;
  }
  HANDLE handle = CreateFileW(
      Wide(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, security,
      disposition, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return LastError();
  out = File(reinterpret_cast<std::intptr_t>(handle));
  return 0;
}

// Refuses a link at the name, as O_NOFOLLOW does.
int NotALink(File& file) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileType(Of(file)) == FILE_TYPE_DISK && GetFileInformationByHandle(Of(file), &info) &&
      (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    file.Close();
    return ELOOP;
  }
  return 0;
}

}  // namespace

int File::Close() {
  if (handle_ < 0) return 0;
  return CloseHandle(reinterpret_cast<HANDLE>(std::exchange(handle_, -1))) ? 0 : LastError();
}

int StatName(const std::string& path, Status& out) {
  return Stat(path, FILE_FLAG_OPEN_REPARSE_POINT, out);
}

int StatFollowing(const std::string& path, Status& out) { return Stat(path, 0, out); }

int StatOpen(const File& file, Status& out) { return Fill(Of(file), out); }

int OpenRead(const std::string& path, File& out) {
  if (const int error = Create(path, GENERIC_READ, OPEN_EXISTING, false, out); error != 0) {
    return error;
  }
  return NotALink(out);
}

int OpenReadWrite(const std::string& path, File& out) {
  if (const int error = Create(path, GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS, true, out);
      error != 0) {
    return error;
  }
  return NotALink(out);
}

int CreateExclusive(const std::string& path, File& out, Access access) {
  return Create(path, GENERIC_READ | GENERIC_WRITE, CREATE_NEW, access == Access::kOwnerOnly, out);
}

int Read(const File& file, char* buffer, std::size_t size, std::size_t& got) {
  got = 0;
  DWORD read = 0;
  if (!ReadFile(Of(file), buffer, static_cast<DWORD>(std::min<std::size_t>(size, kMostPerCall)),
                &read, nullptr)) {
    // A pipe whose writer has gone has simply ended.
    return GetLastError() == ERROR_BROKEN_PIPE ? 0 : LastError();
  }
  got = read;
  return 0;
}

int WriteAll(const File& file, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD wrote = 0;
    if (!WriteFile(Of(file), bytes.data(),
                   static_cast<DWORD>(std::min<std::size_t>(bytes.size(), kMostPerCall)), &wrote,
                   nullptr)) {
      return LastError();
    }
    if (wrote == 0) return ENOSPC;  // nothing taken: no room
    bytes.remove_prefix(wrote);
  }
  return 0;
}

int Truncate(const File& file) {
  LARGE_INTEGER start{};
  if (!SetFilePointerEx(Of(file), start, nullptr, FILE_BEGIN)) return LastError();
  return SetEndOfFile(Of(file)) ? 0 : LastError();
}

int Sync(const File& file) { return FlushFileBuffers(Of(file)) ? 0 : LastError(); }

// The access list made at the file's creation is all there is to set.
int SetPermissions(const File&, unsigned) { return 0; }

int TryLock(const File& file) {
  // A byte far past any content: Windows's locks keep others from reading
  // what they cover, and the holder's facts must stay readable.
  OVERLAPPED at{};
  at.OffsetHigh = 0x40000000;
  if (LockFileEx(Of(file), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
    return 0;
  }
  const DWORD error = GetLastError();
  if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING) return EWOULDBLOCK;
  if (error == ERROR_INVALID_FUNCTION || error == ERROR_NOT_SUPPORTED) return ENOLCK;
  return ErrnoOf(error);
}

int Rename(const std::string& from, const std::string& to) {
  // Replaces what is at `to` (rename() would refuse) and returns only once
  // the move is on the disk.
  return MoveFileExW(Wide(from).c_str(), Wide(to).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
             ? 0
             : LastError();
}

int Link(const std::string& from, const std::string& to) {
  return CreateHardLinkW(Wide(to).c_str(), Wide(from).c_str(), nullptr) ? 0 : LastError();
}

int Unlink(const std::string& path) {
  const std::wstring wide = Wide(path);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  // A link or junction to a folder goes as a folder does; what it leads
  // to stays.
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && RemoveDirectoryW(wide.c_str()) ? 0
           : (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? LastError()
                                                              : EISDIR;
  }
  return DeleteFileW(wide.c_str()) ? 0 : LastError();
}

// A folder's names reach the disk with the moves themselves (written
// through); Windows syncs no folder.
int SyncFolder(const std::string&) { return 0; }

int ListFolder(const std::string& folder, std::vector<std::string>& names) {
  names.clear();
  WIN32_FIND_DATAW entry{};
  HANDLE search = FindFirstFileW(Wide(folder + "\\*").c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return LastError();
  do {
    const std::wstring_view name = entry.cFileName;
    if (name != L"." && name != L"..") names.push_back(Utf8(name));
  } while (FindNextFileW(search, &entry));
  const DWORD error = GetLastError();
  FindClose(search);
  return error == ERROR_NO_MORE_FILES ? 0 : ErrnoOf(error);
}

// Where the link leads, all its links followed: Windows tells the end, not
// one step.
int ReadLink(const std::string& path, std::string& target) {
  const Handle end = win::OpenShared(path, FILE_READ_ATTRIBUTES, 0);
  if (!end) return LastError();
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetFinalPathNameByHandleW(
        end.get(), buffer.data(), static_cast<DWORD>(buffer.size()), FILE_NAME_NORMALIZED);
    if (length == 0) return LastError();
    if (length < buffer.size()) {
      buffer.resize(length);
      break;
    }
    buffer.resize(length + 1);
  }
  std::wstring_view name = buffer;
  if (name.starts_with(L"\\\\?\\UNC\\")) {
    target = "\\\\" + Utf8(name.substr(8));
  } else {
    if (name.starts_with(L"\\\\?\\")) name.remove_prefix(4);
    target = Utf8(name);
  }
  return 0;
}

int MayWrite(const std::string& path) {
  return win::OpenShared(path, FILE_WRITE_DATA, 0) ? 0 : LastError();
}

ProcessFacts ThisProcess() {
  ProcessFacts facts;
  facts.process = GetCurrentProcessId();
  std::wstring program(MAX_PATH, L'\0');
  const DWORD length = GetModuleFileNameW(nullptr, program.data(), MAX_PATH);
  program.resize(length);
  facts.program = Utf8(program.substr(program.find_last_of(L"\\/") + 1));
  wchar_t host[256] = {};
  DWORD size = 256;
  if (GetComputerNameExW(ComputerNameDnsHostname, host, &size)) facts.host = Utf8(host);
  wchar_t machine[64] = {};
  DWORD machine_size = sizeof machine;
  if (RegGetValueW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Cryptography", L"MachineGuid",
                   RRF_RT_REG_SZ, nullptr, machine, &machine_size) == ERROR_SUCCESS) {
    facts.machine = Utf8(machine);
  }
  return facts;
}

}  // namespace sigilero::fs
