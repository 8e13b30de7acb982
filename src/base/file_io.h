// Reading and writing whole files. Writes go through a temporary file and an
// atomic rename, so a failed write leaves the previous file as it was.
// Failures throw std::runtime_error with a Spanish message naming the file.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace sigilero {

std::string ReadWholeFile(const QString& path);

// `owner_only`: the file is created readable and writable by its owner alone
// (for files that hold private text or secrets).
void WriteWholeFile(const QString& path, std::string_view bytes, bool owner_only = false);

}  // namespace sigilero
