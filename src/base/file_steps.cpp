// SPDX-FileCopyrightText: 2026 Sigilero developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/file_steps.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

#include "base/own_links.h"

namespace sigilero::file_steps {
namespace {

// A write's temporary file is NAME.sigilero-XXXXXX beside NAME: a name no
// user gives a file, so that removing leftovers never takes one of theirs.
constexpr char kTempInfix[] = ".sigilero-";
// TempName draws this many letters and IsTempName demands exactly as many, so after a change here
// leftovers of the old length are no longer recognised.
constexpr int kTempRandomLength = 6;
constexpr char kTempLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// For the name "libro" an entry must have 5 + 10 + 6 = 21 characters, as "libro.sigilero-a1B2c3"
// has.
bool IsTempName(std::string_view entry, std::string_view name) {
  const std::string_view infix = kTempInfix;
  // The exact length comes first because the prefix, infix and tail tests below rely on it to stay
  // inside the entry.
  if (entry.size() != name.size() + infix.size() + kTempRandomLength) return false;
  if (entry.substr(0, name.size()) != name || entry.substr(name.size(), infix.size()) != infix) {
    return false;
  }
  const std::string_view letters = kTempLetters;
  return std::all_of(entry.end() - kTempRandomLength, entry.end(),
                     [&](char c) { return letters.find(c) != std::string_view::npos; });
}

}  // namespace

// `direction` matters for ENOENT alone: a write creates a missing file, so there the error means
// that the folder is missing.
std::string Reason(int error, Direction direction) {
  switch (error) {
    case ENOSPC:
      return "No queda espacio en el disco.";
#ifdef EDQUOT  // not on Windows
    case EDQUOT:
      return "Se ha agotado el espacio de disco asignado al usuario.";
#endif
    case EFBIG:
      return "El archivo supera el tamaño máximo permitido.";
    case EACCES:
      return "No tiene permiso de acceso al archivo o a su carpeta.";
    case EPERM:
      return "Operación no permitida: el archivo está protegido o es de otro usuario.";
    case EROFS:
      return "El disco es de solo lectura.";
    case EISDIR:
      return "Es una carpeta, no un archivo.";
    case ENOTDIR:
      return "Una parte de la ruta es un archivo, no una carpeta.";
    case ENOENT:
      return direction == Direction::kReading ? "El archivo no existe." : "La carpeta no existe.";
    case ENAMETOOLONG:
      return "El nombre es demasiado largo.";
    case ELOOP:
      return "Hay demasiados enlaces simbólicos seguidos.";
    case EIO:
      return "Error de lectura o escritura en el disco.";
    case EMFILE:
    case ENFILE:
      return "Hay demasiados archivos abiertos.";
    case ENOMEM:
      return "No queda memoria libre.";
    case EBUSY:
    case ETXTBSY:
      return "El archivo está en uso.";
    default:
      return "Error del sistema número " + std::to_string(error) + ".";
  }
}

void Fail(const Report& report, const std::string& reason) {
  throw std::runtime_error(std::string(report.what) + " \"" + report.path + "\": " + reason);
}

void Fail(const Report& report, int error) { Fail(report, Reason(error, report.direction)); }

void FailForeignLink(const std::string& link, Direction direction) {
  throw std::runtime_error((direction == Direction::kReading ? "No se lee «" : "No se escribe «") +
                           link + "»: es un enlace simbólico de otro usuario.");
}

// A link that was not followed has none of the flags set and gets the general sentence at the end.
std::string NotAFile(const fs::Status& status) {
  if (status.kind == fs::Kind::kDirectory) return "Es una carpeta, no un archivo.";
  if (status.fifo) return "Es una tubería (FIFO), no un archivo.";
  if (status.socket) return "Es un socket, no un archivo.";
  if (status.device) return "Es un dispositivo, no un archivo.";
  return "No es un archivo normal.";
}

void FailNotARegularFile(const std::string& path) {
  throw std::runtime_error("No es un archivo normal: «" + path + "».");
}

void FailTooLarge(const std::string& path) {
  throw std::runtime_error("El archivo es demasiado grande para abrirlo: «" + path + "».");
}

// "a/b" gives "a", "b" gives "." and "/b" gives "/"; without the case for position 0 the root
// would come out as an empty name.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of(fs::kSeparators);
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const size_t slash = path.find_last_of(fs::kSeparators);
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Follows the links first, then takes the status of the name they end at. A missing file is no
// failure here: `info` stays empty, and the caller chooses between creating and replacing by it.
Target Resolve(const std::string& path, Links links, Direction direction) {
  const Report report{direction == Direction::kReading ? kOpenFailed : kWriteFailed, path,
                      direction};
  const LinkEnd end =
      FollowLinks(path, links == Links::kOwnOnly ? LinkOwners::kUsersOnly : LinkOwners::kAny);
  // The rule the kernel applies to links in shared sticky folders, here for
  // every folder: another user's link may lead anywhere the user can read
  // or write.
  if (!end.foreign_link.empty()) FailForeignLink(end.foreign_link, direction);
  if (end.error == ENOENT || end.error == ENOTDIR) return {end.path, std::nullopt};  // not there
  if (end.error != 0) Fail(report, end.error);
  fs::Status status;
  // The file can vanish after its links were followed, so ENOENT counts as missing here too.
  if (const int error = fs::StatName(end.path, status); error != 0) {
    if (error == ENOENT) return {end.path, std::nullopt};
    Fail(report, error);
  }
  return {end.path, status};
}

// Only proposes a name and reserves nothing; the exclusive creation in TempFile settles whether it
// is free.
std::string TempName(const std::string& final_path) {
  static thread_local std::mt19937 random(std::random_device{}());
  // The bounds are inclusive. The array has 62 letters and a closing null, 63 in all, so the last
  // letter is at 63 - 2 = 61.
  std::uniform_int_distribution<size_t> letter(0, sizeof(kTempLetters) - 2);
  std::string name = final_path + kTempInfix;
  for (int i = 0; i < kTempRandomLength; ++i) name += kTempLetters[letter(random)];
  return name;
}

// A taken name is answered with a fresh one, up to 100 times; any other error would meet each name
// alike and fails at once.
TempFile::TempFile(const std::string& final_path, Report report, fs::Access access)
    : report_(std::move(report)) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string candidate = TempName(final_path);
    const int error = fs::CreateExclusive(candidate, file_, access);
    if (error == 0) {
      // A non-empty `path_` means that this object must remove the file, so it is set only once
      // the file exists.
      path_ = candidate;
      return;
    }
    if (error != EEXIST) Fail(report_, error);
  }
  Fail(report_, EEXIST);
}

// Runs during the unwinding of a failed write too, so errors are dropped rather than thrown. The
// file is closed before its name is removed, since Windows commonly refuses to delete an open
// file.
TempFile::~TempFile() {
  file_.Close();
  if (!path_.empty()) fs::Unlink(path_);
}

// Must come before Write, which closes the file that this call works on.
void TempFile::SetPermissions(unsigned permissions) {
  if (const int error = fs::SetPermissions(file_, permissions); error != 0) Fail(report_, error);
}

// Can be called once, as it leaves the file closed. The sync comes before Commit's rename, so that
// the final name never leads to content that a power cut could still lose.
void TempFile::Write(std::string_view bytes) {
  if (const int error = fs::WriteAll(file_, bytes); error != 0) Fail(report_, error);
  if (const int error = fs::Sync(file_); error != 0) Fail(report_, error);
  // Some file systems report a failed write only at the close.
  if (const int error = file_.Close(); error != 0) Fail(report_, error);
}

void TempFile::Commit(const std::string& final_path) {
  if (const int error = fs::Rename(path_, final_path); error != 0) Fail(report_, error);
  // From here the destructor has nothing to remove. When the rename fails, the path is still set
  // and the temporary file goes.
  path_.clear();
}

// Emptying `path_` hands the removal over to the caller; path() is empty afterwards.
std::string TempFile::Release() {
  file_.Close();
  return std::exchange(path_, std::string());
}

// A non-zero `injected` is reported as the failure, and the folder is then not synced.
void SyncFolder(const std::string& folder, const Report& report, int injected) {
  if (injected != 0) Fail(report, injected);
  if (const int error = fs::SyncFolder(folder); error != 0) Fail(report, error);
}

// Errors are passed over: ReplaceWhole calls this when the new file is already in place, and a
// leftover that stays does not undo that.
void RemoveLeftovers(const std::string& folder, const std::string& name) {
  std::vector<std::string> names;
  if (fs::ListFolder(folder, names) != 0) return;
  for (const std::string& entry : names) {
    if (!IsTempName(entry, name)) continue;
    const std::string path = folder + "/" + entry;
    fs::Status status;
    if (fs::StatName(path, status) != 0) continue;
    // StatName does not follow links, so a link that bears a temporary name is not regular and
    // stays.
    if (status.kind == fs::Kind::kRegular && status.owned_by_user) fs::Unlink(path);
  }
}

// A missing target passes; whether its folder takes a new file shows when the temporary file is
// created.
void CheckReplaceable(const Target& target, const Report& report) {
  if (!target.info) return;
  if (target.info->kind == fs::Kind::kDirectory) Fail(report, EISDIR);
  if (const int error = fs::MayWrite(target.path); error != 0) Fail(report, error);
}

// The kind is asked of the open file, not of the name, so a file swapped in after the opening
// cannot be mistaken for the one read.
std::optional<std::string> RegularFileBytes(const std::string& path) {
  fs::File file;
  fs::Status status;
  if (fs::OpenRead(path, file) != 0 || fs::StatOpen(file, status) != 0 ||
      status.kind != fs::Kind::kRegular) {
    return std::nullopt;
  }
  std::string bytes;
  char buffer[1 << 16];
  for (;;) {
    size_t got = 0;
    // An error halfway drops what was read, so that a caller never takes part of a file for the
    // whole.
    if (fs::Read(file, buffer, sizeof buffer, got) != 0) return std::nullopt;
    if (got == 0) return bytes;
    bytes.append(buffer, got);
  }
}

// Goes from cheap to costly: identity, then size, and the bytes only when both leave the answer
// open.
bool SameContent(const std::string& a, const std::string& b) {
  fs::Status first, second;
  if (fs::StatName(a, first) != 0 || fs::StatName(b, second) != 0 ||
      first.kind != fs::Kind::kRegular || second.kind != fs::Kind::kRegular) {
    return false;
  }
  if (first.id == second.id) return true;
  if (first.size != second.size) return false;
  const std::optional<std::string> bytes = RegularFileBytes(a);
  // Without the test of `bytes`, two files that both could not be read would compare as equal.
  return bytes && bytes == RegularFileBytes(b);
}

void ReplaceWhole(const Target& target, std::string_view bytes, const Report& report, Links links) {
  // Only a document that already exists passes on its permissions; private files and new documents
  // get theirs at creation.
  const bool keeps_mode = links == Links::kAny && target.info;
  TempFile temp(
      target.path, report,
      links == Links::kOwnOnly || keeps_mode ? fs::Access::kOwnerOnly : fs::Access::kAsUmask);
  // The temporary file starts as owner only and takes the old bits, say 0644, before any content
  // is in it.
  if (keeps_mode) temp.SetPermissions(target.info->permissions);
  temp.Write(bytes);
  temp.Commit(target.path);
  // A failure here throws although the new content already stands at the name.
  SyncFolder(FolderOf(target.path), report);
  RemoveLeftovers(FolderOf(target.path), NameOf(target.path));
}

// Messages name `path` as the caller gave it, while the write goes to the end of its links, so the
// link itself stays.
void ReplacePrivateFile(const std::string& path, std::string_view bytes) {
  if (path.empty()) Fail({kCreateFailed, path}, ENOENT);
  const Target target = Resolve(path, Links::kOwnOnly, Direction::kWriting);
  const Report report{target.info ? kWriteFailed : kCreateFailed, path};
  CheckReplaceable(target, report);
  ReplaceWhole(target, bytes, report, Links::kOwnOnly);
}

}  // namespace sigilero::file_steps
