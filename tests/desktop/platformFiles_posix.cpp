#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QtGlobal>

#include "platformFiles.h"

namespace polkano::testing {

bool asOrdinaryPlayer(const std::function<void()>& body) {
  constexpr uid_t kNobody = 65534;
  const bool root = geteuid() == 0;
  if (root && (setegid(kNobody) != 0 || seteuid(kNobody) != 0)) return false;
  body();
  if (root && (seteuid(0) != 0 || setegid(0) != 0)) qFatal("cannot become root again");
  return true;
}

// Bytes that are no UTF-8, as folders unpacked from old archives are named.
QByteArray makeDirectoryNamedInAnyBytes(const QString& root) {
  const QByteArray dir = QFile::encodeName(root) + "/\xff\xfe\x93";
  return ::mkdir(dir.constData(), 0755) == 0 ? dir : QByteArray();
}

// Unlinking takes the name away at once.
bool removedOpenFilesStayReachable() { return false; }

bool makeNoFileAt(const QByteArray& path) { return ::mkfifo(path.constData(), 0666) == 0; }

bool makeLinkToNoFileAt(const QByteArray& path) {
  return makeNoFileAt(path + ".fifo") && ::symlink((path + ".fifo").constData(), path.constData()) == 0;
}

bool addSecondName(const QByteArray& path) {
  return ::link(path.constData(), (path + ".other").constData()) == 0;
}

}  // namespace polkano::testing
