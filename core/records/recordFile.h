#pragma once

// The record file "70518.rnk" beside the program: opened when the score list
// loads and held open while it exists. A save re-reads the 900 bytes of the
// records under a lock on the file itself, enters the new time into what
// the file holds now (another copy may have saved meanwhile) and writes the
// five records of that category back in place; clearing writes all 75.
// Nothing else is ever written: no lock file, no temporary file, not the
// bytes after the records; the file keeps its owner, group and mode.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "records/nativeFile.h"
#include "records/ranking.h"

namespace polkano {

inline constexpr char kRecordFileName[] = "70518.rnk";

// The record file's path in dir (native bytes), with exactly one separator
// before the name.
std::string recordFilePath(const std::string& dir);

enum class SaveResult {
  Saved,
  NotInTopFive,  // the times saved meanwhile by another copy are all better; nothing written
  ReadOnly,      // the file may be read but not written; nothing written
  Failed,        // the file on disk is unchanged (or, after a failed flush, may not be saved)
};

// Why the usual file is not used as usual.
enum class FileNotice {
  None,
  LinkNotFollowed,  // a link that may not be followed stands there: another file is used
  NotAFile,         // a FIFO, socket, folder or device stands there: another file is used
  OtherNames,       // the file in use has other names (hard links): shown, never written
  NoneBeside,       // no file beside the program and none can be made: another file is used
  SharedUnusable,   // the shared file is missing or cannot be used: another file is used
  SharedReadOnly,   // this player may only read the shared file (not in its group)
  Busy,             // another program keeps the file from being opened or read: none is
                    // used in its place
};

class RecordFile {
 public:
  // Beside the executable (its folder held open for the whole run), or the
  // shared file where the build names a folder for it; the per-user data
  // directory when neither can be used.
  RecordFile();
  // The directories given (native bytes), for tests. The per-user one is
  // created when it is needed; empty means there is none. A shared folder,
  // when given, replaces the program's: its file is used and never made.
  RecordFile(std::string programDir, std::string userDir, std::string sharedDir = {});
  ~RecordFile();

  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  // Opens the file and reads the 75 slots. The regular file beside the
  // program is used whenever it is there (through a link only as
  // native::File::open allows): for reading and writing, or for reading only
  // when it may not be written or has other names. When nothing is there it
  // is created; when it cannot be, or a link or something other than a file
  // stands there that is not used, the per-user file is used. A file that
  // cannot even be read, or no place at all, gives empty slots (time 3600)
  // and isOpen() false: the list can be shown, and saving and clearing fail.
  // So does a file beside the program that another program keeps busy (a
  // lease, a lock that bars reading) longer than a load waits: it is told,
  // never replaced.
  RecordSlots loadRecords();

  bool isOpen() const;
  bool isWritable() const;
  std::string filePath() const;  // empty while not open
  std::string sharedFilePath() const;  // empty when there is no shared file
  // What the player should be told about the last loadRecords.
  FileNotice notice() const { return notice_; }

  // Enters newTime with the player's name into the category's top five as
  // the file holds it now, and writes the records.
  SaveResult saveRecords(int category, int16_t newTime, const std::u32string& name);
  // The rank (1..5) the last save that returned Saved wrote the time at, as
  // the file held it then: another copy may have saved a better time since
  // the list was loaded.
  int savedRank() const { return savedRank_; }

  // Writes 75 empty records (blank name, time 0). Returns false when nothing
  // was written.
  bool clearRecords();

  void close();

 private:
  // The bytes of the records that a change wrote: offset and size.
  struct Span {
    int64_t offset;
    int64_t size;
  };
  // Applies change to the records as the file holds them now and writes
  // back the span it returns; nothing is written when it returns none.
  SaveResult rewrite(const std::function<std::optional<Span>(RecordSlots&)>& change);
  // A file this opening made that holds nothing anyone wrote goes again
  // when the save that was to fill it fails.
  void removeIfUnwritten();

  std::string programDir_;
  const native::Folder* programFolder_ = nullptr;  // held for the run; else opened at each load
  std::string userDir_;
  std::string sharedDir_;
  FileNotice notice_ = FileNotice::None;
  int savedRank_ = 0;
  native::File file_;
};

}  // namespace polkano
