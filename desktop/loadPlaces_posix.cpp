// Linux: libraries come from the system's loader paths. Qt's plugins come
// from Qt's own installed folder only: the program's folder, which a school
// may have given to the pupils' group, holds nothing the game needs.

#include <QCoreApplication>
#include <QDir>

#include "desktop/loadPlaces.h"

namespace polkano {

void restrictLibrarySearch() {}

void restrictPluginPlaces() {
  const QString dir = QCoreApplication::applicationDirPath();
  QCoreApplication::removeLibraryPath(dir);
  QCoreApplication::removeLibraryPath(QDir(dir).canonicalPath());
}

}  // namespace polkano
