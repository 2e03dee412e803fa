#include "records/recordFile.h"

#include "records/recordFormat.h"

namespace polkano {

namespace {

// After this, a copy that holds the lock has hung: the player is told
// rather than the window frozen.
constexpr int kSaveLockWaitMs = 5000;
// Opening the list only reads; a held lock delays it at most this much.
constexpr int kLoadLockWaitMs = 1000;

// Unlocks on every way out of a save.
class LockedFor {
 public:
  LockedFor(native::File& file, bool exclusive, int timeoutMs)
      : file_(file), locked_(file.lock(exclusive, timeoutMs)) {}
  ~LockedFor() {
    if (locked_) file_.unlock();
  }
  LockedFor(const LockedFor&) = delete;
  LockedFor& operator=(const LockedFor&) = delete;
  bool locked() const { return locked_; }

 private:
  native::File& file_;
  bool locked_;
};

// The first 900 bytes as they are now, zero beyond the end of the file; -1
// bytes read on an error.
struct RecordBytes {
  QByteArray bytes = QByteArray(kRecordsSize, '\0');
  qint64 read = 0;
};

RecordBytes readRecordBytes(native::File& file) {
  RecordBytes content;
  content.read = file.readAt(content.bytes.data(), kRecordsSize, 0);
  return content;
}

}  // namespace

QByteArray recordFilePath(const QByteArray& dir) { return native::joinPath(dir, kRecordFileName); }

RecordFile::RecordFile() : RecordFile(native::executableDirectory(), native::userDataDirectory()) {}

RecordFile::RecordFile(QByteArray programDir, QByteArray userDir)
    : programDir_(std::move(programDir)), userDir_(std::move(userDir)) {}

RecordFile::~RecordFile() { close(); }

RecordSlots RecordFile::loadRecords() {
  close();
  using Opened = native::File::Opened;
  const QByteArray beside = recordFilePath(programDir_);
  const Opened opened = file_.open(beside, true);
  if (opened == Opened::Yes) {
    path_ = beside;
  } else if (opened == Opened::Absent && !userDir_.isEmpty() && native::makeDirectories(userDir_)) {
    const QByteArray own = recordFilePath(userDir_);
    if (file_.open(own, true) == Opened::Yes) path_ = own;
  }
  if (!file_.isOpen()) return RecordSlots{};

  // A save of another copy in progress is waited for, so the list does not
  // show half of it. A read error leaves the slots empty; the list is still shown.
  const LockedFor reading(file_, false, kLoadLockWaitMs);
  const RecordBytes content = readRecordBytes(file_);
  return decodeRecords(QByteArrayView(content.bytes).first(std::max<qint64>(content.read, 0)));
}

bool RecordFile::isOpen() const { return file_.isOpen(); }

bool RecordFile::isWritable() const { return file_.isWritable(); }

QByteArray RecordFile::filePath() const { return path_; }

SaveResult RecordFile::rewrite(const std::function<bool(RecordSlots&)>& change) {
  if (!isOpen()) return SaveResult::Failed;
  if (!isWritable()) return SaveResult::ReadOnly;
  const LockedFor writing(file_, true, kSaveLockWaitMs);
  if (!writing.locked()) return SaveResult::Failed;
  // Removed, replaced or moved away since the list opened: writing to the
  // open file would save into a file nobody reads.
  if (!file_.isAt(path_)) return SaveResult::Failed;

  const RecordBytes before = readRecordBytes(file_);
  // A record that cannot be read must not be overwritten with an empty one.
  if (before.read < 0) return SaveResult::Failed;
  RecordSlots table = decodeRecords(QByteArrayView(before.bytes).first(before.read));
  if (!change(table)) return SaveResult::NotInTopFive;

  // One write of 900 bytes at the start of the file is never torn by a
  // kill; a short file is first extended with zero bytes, which read as the
  // same empty records as no bytes.
  const QByteArray after = encodeRecords(table);
  if (!file_.reserve(kRecordsSize)) return SaveResult::Failed;
  if (!file_.writeAt(after.constData(), before.bytes.constData(), kRecordsSize, 0))
    return SaveResult::Failed;
  return file_.sync() ? SaveResult::Saved : SaveResult::Failed;
}

SaveResult RecordFile::saveRecords(int category, int16_t newTime, const std::u32string& name) {
  if (!isRankedCategory(category) || newTime <= 0) return SaveResult::Failed;
  return rewrite([&](RecordSlots& table) {
    return insertIntoTopFive(table, category, newTime, name).has_value();
  });
}

bool RecordFile::clearRecords() {
  return rewrite([](RecordSlots& table) {
           table = clearedSlots();
           return true;
         }) == SaveResult::Saved;
}

void RecordFile::close() {
  file_.close();
  path_.clear();
}

}  // namespace polkano
