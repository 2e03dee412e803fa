#include "records/recordFile.h"

#include <algorithm>

#include "records/lockWait.h"
#include "records/recordFormat.h"
#include "records/recordPlace.h"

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
  std::string bytes = std::string(kRecordsSize, '\0');
  int64_t read = 0;
};

RecordBytes readRecordBytes(native::File& file) {
  RecordBytes content;
  content.read = file.readAt(content.bytes.data(), kRecordsSize, 0);
  return content;
}

// Writes the bytes of after in [offset, offset + size). When only part of
// them could be written, the bytes of before go back over that part (they
// fit again, as the same bytes were there), so the file is as it was.
bool writeOrPutBack(native::File& file, const std::string& after, const std::string& before,
                    int64_t offset, int64_t size) {
  const int64_t written = file.writeAt(after.data() + offset, size, offset);
  if (written == size) return true;
  if (written > 0) file.writeAt(before.data() + offset, written, offset);
  return false;
}

}  // namespace

std::string recordFilePath(const std::string& dir) { return native::joinPath(dir, kRecordFileName); }

RecordFile::RecordFile()
    : RecordFile(native::Folder::program().path(), native::userDataDirectory(), kSharedRecordDir) {
  programFolder_ = &native::Folder::program();
}

RecordFile::RecordFile(std::string programDir, std::string userDir, std::string sharedDir)
    : programDir_(std::move(programDir)),
      userDir_(std::move(userDir)),
      sharedDir_(std::move(sharedDir)) {}

RecordFile::~RecordFile() { close(); }

namespace {

FileNotice noticeOf(native::File::Opened beside) {
  using Opened = native::File::Opened;
  switch (beside) {
    case Opened::LinkNotFollowed: return FileNotice::LinkNotFollowed;
    case Opened::NotAFile: return FileNotice::NotAFile;
    case Opened::Absent: return FileNotice::NoneBeside;
    case Opened::Busy: return FileNotice::Busy;
    case Opened::Yes:
    case Opened::Refused: break;
  }
  return FileNotice::None;
}

}  // namespace

RecordSlots RecordFile::loadRecords() {
  close();
  using Opened = native::File::Opened;
  // The shared file is the administrator's to make (with the group that may
  // save), so the game never makes one there, nor a file beside the program.
  // The program's folder is held for the run; a shared one is opened now,
  // reached one name at a time as any link at its name is.
  const bool shared = !sharedDir_.empty();
  const bool held = programFolder_ && !shared;
  const native::Folder openedNow(held ? std::string() : shared ? sharedDir_ : programDir_);
  const Opened usual =
      file_.open(held ? *programFolder_ : openedNow, kRecordFileName, !shared, kLoadLockWaitMs);
  notice_ = shared && usual != Opened::Yes && usual != Opened::Busy ? FileNotice::SharedUnusable
                                                                     : noticeOf(usual);
  // A file beside the program that this user may not read, or a file that
  // another program keeps busy, is not replaced; an unusable shared file is,
  // as the player is told.
  if (usual != Opened::Yes && usual != Opened::Busy && (shared || usual != Opened::Refused) &&
      !userDir_.empty() && native::makeDirectories(userDir_))
    file_.open(userDir_, kRecordFileName, true, kLoadLockWaitMs);
  if (!file_.isOpen()) return RecordSlots{};
  if (notice_ == FileNotice::None && file_.hasOtherNames()) notice_ = FileNotice::OtherNames;
  if (notice_ == FileNotice::None && shared && !file_.isWritable())
    notice_ = FileNotice::SharedReadOnly;

  // A save of another copy in progress is waited for, so the list does not
  // show half of it. Where a lock bars reading (a mandatory lock over SMB),
  // the read is tried again as long as the lock is waited for; a file that
  // still cannot be read is told, not shown as an empty list.
  const LockedFor reading(file_, false, kLoadLockWaitMs);
  RecordBytes content;
  native::waitForLock(kLoadLockWaitMs, [&] {
    content = readRecordBytes(file_);
    return content.read >= 0 ? native::LockTry::Taken : native::LockTry::Busy;
  });
  if (content.read < 0) {
    file_.close();
    notice_ = FileNotice::Busy;
    return RecordSlots{};
  }
  return decodeRecords(std::string_view(content.bytes.data(), content.read));
}

bool RecordFile::isOpen() const { return file_.isOpen(); }

bool RecordFile::isWritable() const { return file_.isWritable(); }

std::string RecordFile::filePath() const { return file_.path(); }

std::string RecordFile::sharedFilePath() const { return recordFilePath(sharedDir_); }

SaveResult RecordFile::rewrite(const std::function<std::optional<Span>(RecordSlots&)>& change) {
  if (!isOpen()) return SaveResult::Failed;
  if (!isWritable()) return SaveResult::ReadOnly;
  const LockedFor writing(file_, true, kSaveLockWaitMs);
  if (!writing.locked()) return SaveResult::Failed;
  // Removed, replaced or moved away since the list opened: writing to the
  // open file would save into a file nobody reads.
  if (!file_.isAtItsName()) return SaveResult::Failed;

  const RecordBytes before = readRecordBytes(file_);
  // A record that cannot be read must not be overwritten with an empty one.
  if (before.read < 0) return SaveResult::Failed;
  RecordSlots table = decodeRecords(std::string_view(before.bytes.data(), before.read));
  const std::optional<Span> span = change(table);
  if (!span) return SaveResult::NotInTopFive;

  // A short file is first extended with zero bytes, which read as the same
  // empty records as no bytes. Then one write covers only the records that
  // changed, so a write torn by a power cut cannot reach the others.
  const std::string after = encodeRecords(table);
  const bool written =
      file_.reserve(kRecordsSize) &&
      writeOrPutBack(file_, after, before.bytes, span->offset, span->size) &&
      file_.sync();
  if (written) return SaveResult::Saved;
  removeIfUnwritten();
  return SaveResult::Failed;
}

void RecordFile::removeIfUnwritten() {
  if (!file_.wasCreated()) return;
  // Under the lock nobody writes; zero bytes are what no save ever writes.
  std::string content(kRecordsSize + 1, '\0');
  const int64_t read = file_.readAt(content.data(), static_cast<int64_t>(content.size()), 0);
  if (read < 0 || read > kRecordsSize) return;
  if (std::count(content.begin(), content.begin() + read, '\0') != read) return;
  file_.removeName();
}

SaveResult RecordFile::saveRecords(int category, int16_t newTime, const std::u32string& name) {
  if (!isRankedCategory(category) || newTime <= 0) return SaveResult::Failed;
  std::optional<int> slot;
  const SaveResult result = rewrite([&](RecordSlots& table) -> std::optional<Span> {
    slot = insertIntoTopFive(table, category, newTime, name);
    if (!slot) return std::nullopt;
    return Span{firstSlot(category) * kRecordSize, kRanksPerCategory * kRecordSize};
  });
  if (result == SaveResult::Saved) savedRank_ = *slot - firstSlot(category) + 1;
  return result;
}

bool RecordFile::clearRecords() {
  return rewrite([](RecordSlots& table) -> std::optional<Span> {
           table = clearedSlots();
           return Span{0, kRecordsSize};
         }) == SaveResult::Saved;
}

void RecordFile::close() {
  file_.close();
  notice_ = FileNotice::None;
}

}  // namespace polkano
