#include "gui/platform/guarded.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace sigilero {

QString ProgramTitle() {
  const QString path = QCoreApplication::applicationFilePath();
  return path.isEmpty() ? QStringLiteral("sigilero") : QFileInfo(path).completeBaseName();
}

}  // namespace sigilero
