#include "records/recordFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <functional>

#include "records/recordFormat.h"

namespace polkano {

namespace {

// A save holds the lock only for a read and a write of about a kilobyte, so an
// older lock is left over. Qt takes over the lock of a dead process at once,
// but not one whose owner was killed before writing its process id into it.
constexpr int kStaleLockMs = 2000;
// After this, a copy that holds the lock has hung; give up rather than freeze.
constexpr int kLockWaitMs = 5000;
constexpr qint64 kCopyChunk = 64 * 1024;

// Opens path only when it is, or is created as, a regular file. A directory,
// a FIFO or a device is refused before opening (a FIFO could block the game,
// a device could do anything); O_NONBLOCK and the check of the open file
// cover something swapped in between.
int openRegularFile(const QString& path, int flags) {
  const QFileInfo info(path);  // follows links
  if (info.exists() && !info.isFile()) return -1;
  const int fd = ::open(QFile::encodeName(path).constData(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return -1;
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool openFd(QFile& file, int fd, QIODevice::OpenMode mode) {
  if (file.open(fd, mode, QFileDevice::AutoCloseHandle)) return true;
  ::close(fd);
  return false;
}

struct RecordBytes {
  QByteArray bytes;
  bool readError = false;
};

// The slots take at most the first 900 bytes, whatever the file's size.
RecordBytes readRecordBytes(QFile& file) {
  RecordBytes read;
  if (!file.seek(0)) return {{}, true};
  while (read.bytes.size() < kRecordsSize) {
    const QByteArray chunk = file.read(kRecordsSize - read.bytes.size());
    if (chunk.isEmpty()) break;
    read.bytes += chunk;
  }
  read.readError = file.error() != QFileDevice::NoError;
  return read;
}

// Copies what follows record 75, unchanged.
bool copyTail(QFile& from, QSaveFile& to) {
  if (from.size() <= kRecordsSize) return true;
  if (!from.seek(kRecordsSize)) return false;
  for (;;) {
    const QByteArray chunk = from.read(kCopyChunk);
    if (chunk.isEmpty()) return from.error() == QFileDevice::NoError;
    if (to.write(chunk) != chunk.size()) return false;
  }
}

// Under the lock beside the file: reads the file as it is now (another copy
// may have saved since it was loaded), lets change work on its slots, and
// writes the whole new content to a temporary file that replaces the old one
// only when every byte was written. Unbuffered, so that a full disk fails the
// write instead of a later flush that commit() does not report.
SaveResult rewriteFile(const QString& path, const std::function<bool(RecordSlots&)>& change) {
  QLockFile lock(path + QStringLiteral(".lock"));
  lock.setStaleLockTime(kStaleLockMs);
  if (!lock.tryLock(kLockWaitMs)) return SaveResult::Failed;

  QFile current;
  const QFileInfo info(path);
  if (info.exists() || info.isSymLink()) {
    const int fd = openRegularFile(path, O_RDONLY);
    if (fd < 0 || !openFd(current, fd, QIODevice::ReadOnly)) return SaveResult::Failed;
  }
  const RecordBytes read = current.isOpen() ? readRecordBytes(current) : RecordBytes{};
  // A record that cannot be read must not be overwritten with an empty one.
  if (read.readError) return SaveResult::Failed;
  RecordSlots table = decodeRecords(read.bytes);
  if (!change(table)) return SaveResult::NotInTopFive;

  const QByteArray records = encodeRecords(table);
  QSaveFile out(path);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return SaveResult::Failed;
  if (out.write(records) != records.size()) return SaveResult::Failed;
  if (current.isOpen() && !copyTail(current, out)) return SaveResult::Failed;
  return out.commit() ? SaveResult::Saved : SaveResult::Failed;
}

}  // namespace

QString recordFilePath(const QString& dir) {
  return QDir(dir).filePath(QString::fromLatin1(kRecordFileName));
}

RecordFile::RecordFile()
    : RecordFile(QCoreApplication::applicationDirPath(),
                 QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)) {}

RecordFile::RecordFile(QString programDir, QString fallbackDir)
    : programDir_(std::move(programDir)), fallbackDir_(std::move(fallbackDir)) {}

RecordFile::~RecordFile() { close(); }

bool RecordFile::openIn(const QString& dir) {
  if (dir.isEmpty()) return false;
  // Saving puts a temporary file and a lock beside the file, so the directory
  // itself must be writable, not only the file.
  const QFileInfo dirInfo(dir);
  if (!dirInfo.isDir() || !dirInfo.isWritable()) return false;
  const QString path = recordFilePath(dir);
  const int fd = openRegularFile(path, O_RDWR | O_CREAT);
  if (fd < 0 || !openFd(file_, fd, QIODevice::ReadWrite)) return false;
  path_ = path;
  return true;
}

RecordSlots RecordFile::loadRecords() {
  close();
  if (!openIn(programDir_)) {
    if (!fallbackDir_.isEmpty()) QDir().mkpath(fallbackDir_);
    if (!openIn(fallbackDir_)) return RecordSlots{};
  }
  // A read error leaves the rest of the slots empty; the list is still shown.
  return decodeRecords(readRecordBytes(file_).bytes);
}

bool RecordFile::isOpen() const { return file_.isOpen(); }

QString RecordFile::filePath() const { return path_; }

SaveResult RecordFile::saveRecords(int category, int16_t newTime, const std::u32string& name) {
  if (!isOpen() || !isRankedCategory(category) || newTime <= 0) return SaveResult::Failed;
  return rewriteFile(path_, [&](RecordSlots& table) {
    return insertIntoTopFive(table, category, newTime, name).has_value();
  });
}

bool RecordFile::clearRecords() {
  if (!isOpen()) return false;
  return rewriteFile(path_, [](RecordSlots& table) {
           table = clearedSlots();
           return true;
         }) == SaveResult::Saved;
}

void RecordFile::close() {
  file_.close();
  path_.clear();
}

}  // namespace polkano
