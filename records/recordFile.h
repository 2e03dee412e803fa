#pragma once

// The record file "70518.rnk" beside the program: opened when the score list
// loads and held open while it exists. Saving re-reads the file under a lock
// and writes it whole through a temporary file, so a save never leaves a
// half-written file and never loses what another copy of the program saved.

#include <QFile>
#include <QString>
#include <cstdint>
#include <string>

#include "records/ranking.h"

namespace polkano {

inline constexpr char kRecordFileName[] = "70518.rnk";

// The record file's path in dir, with exactly one separator before the name.
QString recordFilePath(const QString& dir);

enum class SaveResult {
  Saved,
  NotInTopFive,  // records saved meanwhile by another copy are all better; nothing written
  Failed,        // the file on disk is unchanged
};

class RecordFile {
 public:
  // Beside the executable; the per-user data directory when that fails.
  RecordFile();
  // Both directories given, for tests. The fallback is created when needed.
  RecordFile(QString programDir, QString fallbackDir);
  ~RecordFile();

  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  // Opens the file (created empty when missing) and reads the 75 slots; only a
  // regular file is opened. When it can be opened in neither directory, the
  // slots are empty (time 3600) and isOpen() is false: the list can be shown,
  // and saving and clearing fail.
  RecordSlots loadRecords();

  bool isOpen() const;
  QString filePath() const;  // empty while not open

  // Enters newTime with the player's name into the category's top five as
  // the file holds it now, and writes the file.
  SaveResult saveRecords(int category, int16_t newTime, const std::u32string& name);

  // Writes 75 empty records (blank name, time 0). Returns false when the file
  // on disk is unchanged.
  bool clearRecords();

  void close();

 private:
  bool openIn(const QString& dir);

  QString programDir_;
  QString fallbackDir_;
  QString path_;
  QFile file_;
};

}  // namespace polkano
