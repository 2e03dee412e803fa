// The record file as the score list uses it, on arbitrary file content: load,
// enter a won game's time, let the player name it (or clear the lists), save,
// and load again as the next opening does. The file written must hold the
// 75 records the model gives and the old tail; the next load must show the
// names as saved and the times as written. The end of the input chooses the
// game and the name; the rest is the file.

#include <fuzzer/FuzzedDataProvider.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <optional>

#include "nameSource.h"
#include "recordModel.h"
#include "records/recordFile.h"
#include "records/recordFormat.h"

using namespace polkano;
using namespace fuzzmodel;

namespace {

// One program directory for the whole run, under TMPDIR (run.sh keeps that
// inside the build tree). The fallback is never needed, so never created.
struct Place {
  QTemporaryDir root;
  QString programDir = root.filePath(QStringLiteral("program"));
  QString fallbackDir = root.filePath(QStringLiteral("fallback"));
  QString file = QFile::decodeName(QByteArray::fromStdString(recordFilePath(QFile::encodeName(programDir).toStdString())));

  Place() {
    FUZZ_CHECK(root.isValid() && QDir().mkpath(programDir), "no directory in %s",
               qPrintable(QDir::tempPath()));
  }
};

Place& place() {
  static Place p;
  return p;
}

QByteArray readAll(const QString& path) {
  QFile file(path);
  FUZZ_CHECK(file.open(QIODevice::ReadOnly), "cannot read %s", qPrintable(path));
  return file.readAll();
}

void writeAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  FUZZ_CHECK(
      file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size(),
      "cannot write %s", qPrintable(path));
}

struct Game {
  WonGame win;
  OwnBestTimes ownBest = ProgramValues().ownBest;
  bool clear = false;  // the player clears the lists instead of leaving with the name
  std::u32string name;
};

Game nextGame(FuzzedDataProvider& in) {
  Game game;
  const int level = in.ConsumeIntegralInRange<int>(1, kLevelCount);
  game.win.category = category(level, in.ConsumeIntegralInRange<int>(0, kFormCount - 1));
  // Mostly times around the free place's 3600; sometimes any 16-bit value.
  game.win.seconds = in.ConsumeBool() ? in.ConsumeIntegral<int16_t>()
                                      : in.ConsumeIntegralInRange<int32_t>(-1, kFreeTime + 1);
  game.win.hintUsed = in.ConsumeIntegralInRange<int>(0, 3) == 0;
  game.clear = in.ConsumeIntegralInRange<int>(0, 7) == 0;
  game.name = nextName(in, 14);
  return game;
}

// Whether the won game counts for the lists at all.
bool counts(const WonGame& win) {
  return win.recordedTime() > 0 && !win.hintUsed && isRankedCategory(win.category);
}

// insertNewTime against the ranking rule: the category is put in order (a
// hand-edited file may hold it out of order; equal times keep their order),
// the time goes before the first time that is not better, the fifth drops
// out, nothing else moves; the own best times take it likewise, also when it misses the top
// five; without a time, after the hint or at the practice level nothing
// changes at all.
void checkInsertion(const WonGame& win, const OwnBestTimes& ownBefore, const OwnBestTimes& ownAfter,
                    const RecordSlots& loaded, const RecordSlots& table, std::optional<int> entry) {
  const int cat = win.category;
  const int16_t time = win.recordedTime();
  if (!counts(win)) {
    FUZZ_CHECK(!entry && table == loaded && ownAfter == ownBefore,
               "a game that does not count changed something");
    return;
  }
  // The own best times start at 3600, so they take the time only up to that.
  const auto& own = ownAfter[cat];
  const bool ownTakes = time <= ownBefore[cat][kOwnBestRanks - 1];
  FUZZ_CHECK(own[0] <= own[1] && own[1] <= own[2] &&
                 ownTakes == (own[0] == time || own[1] == time || own[2] == time),
             "own best times %d %d %d after %d", own[0], own[1], own[2], time);
  const int first = firstSlot(cat);
  RecordSlots ordered = loaded;
  for (int r = 1; r < kRanksPerCategory; ++r)  // an insertion sort: stable, and not the game's own
    for (int k = first + r; k > first && ordered[k - 1].time > ordered[k].time; --k)
      std::swap(ordered[k - 1], ordered[k]);
  int rank = 0;
  while (rank < kRanksPerCategory && ordered[first + rank].time < time) ++rank;
  if (rank == kRanksPerCategory) {
    FUZZ_CHECK(!entry && table == ordered, "a miss was entered");
    return;
  }
  FUZZ_CHECK(entry == first + rank, "time %d entered at %d, expected %d", time,
             entry.value_or(-1), first + rank);
  RecordSlots expected = ordered;
  for (int r = kRanksPerCategory - 1; r > rank; --r) expected[first + r] = ordered[first + r - 1];
  expected[first + rank] = RecordSlot{time, kNewEntryPlaceholder, std::nullopt};
  FUZZ_CHECK(table == expected, "the top five of category %d is not as ranked", cat);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  Game game = nextGame(in);
  const std::string rest = in.ConsumeRemainingBytesAsString();
  const QByteArray content(rest.data(), static_cast<qsizetype>(rest.size()));
  const Place& at = place();
  writeAll(at.file, content);

  RecordFile records(QFile::encodeName(at.programDir).toStdString(),
                     QFile::encodeName(at.fallbackDir).toStdString());
  const RecordSlots loaded = records.loadRecords();
  FUZZ_CHECK(records.isOpen() && records.filePath() == QFile::encodeName(at.file).toStdString(),
             "the file was not opened");
  FUZZ_CHECK(loaded == decodeRecords(rest), "loading differs from reading the bytes");

  const OwnBestTimes ownBefore = game.ownBest;
  RecordSlots table = loaded;
  const std::optional<int> entry = insertNewTime(game.win, game.ownBest, &table);
  checkInsertion(game.win, ownBefore, game.ownBest, loaded, table, entry);
  const int cat = game.win.category;
  const int16_t time = game.win.recordedTime();

  // What the file must hold now; nothing when nothing was to be written.
  // Clearing writes every record, a save only the five of its category.
  std::optional<RecordSlots> written;
  int firstWritten = 0, countWritten = kSlotCount;
  if (game.clear) {
    FUZZ_CHECK(records.clearRecords(), "clearing failed");
    written = clearedSlots();
  } else if (entry) {
    table[*entry].name = game.name;  // the name box replaces the placeholder
    FUZZ_CHECK(records.saveRecords(cat, time, game.name) == SaveResult::Saved,
               "saving failed");
    written = table;
    firstWritten = firstSlot(cat);
    countWritten = kRanksPerCategory;
  } else if (counts(game.win)) {
    FUZZ_CHECK(records.saveRecords(cat, time, game.name) == SaveResult::NotInTopFive,
               "a time that missed the top five was saved");
  } else if (!isRankedCategory(cat) || time <= 0) {
    FUZZ_CHECK(records.saveRecords(cat, time, game.name) == SaveResult::Failed,
               "a time of no category or below 1 s was accepted");
  }
  auto wasWritten = [&](int slot) {
    return slot >= firstWritten && slot < firstWritten + countWritten;
  };

  const QByteArray after = readAll(at.file);
  if (!written) {
    FUZZ_CHECK(after == content, "the file changed without a save");
  } else {
    const QByteArray tail =
        content.size() > kRecordsSize ? content.sliced(kRecordsSize) : QByteArray();
    FUZZ_CHECK(after.size() == kRecordsSize + tail.size(), "file of %lld bytes, tail of %lld",
               static_cast<long long>(after.size()), static_cast<long long>(tail.size()));
    checkRecords(*written, after.toStdString(), firstWritten, countWritten);
    // The other records keep their bytes (zero where the file was short).
    QByteArray old = content.first(std::min<qsizetype>(content.size(), kRecordsSize));
    old.append(kRecordsSize - old.size(), '\0');
    for (int s = 0; s < kSlotCount; ++s)
      FUZZ_CHECK(wasWritten(s) || after.sliced(s * kRecordSize, kRecordSize) ==
                                      old.sliced(s * kRecordSize, kRecordSize),
                 "record %d was written by a save of category %d", s + 1, cat);
    FUZZ_CHECK(after.sliced(kRecordsSize) == tail, "the tail after the records changed");
  }
  const QStringList left =
      QDir(at.programDir)
          .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  FUZZ_CHECK(left == QStringList{QString::fromLatin1(kRecordFileName)}, "left beside the file: %s",
             qPrintable(left.join(u' ')));
  records.close();

  // The next opening of the score list.
  RecordFile next(QFile::encodeName(at.programDir).toStdString(),
                  QFile::encodeName(at.fallbackDir).toStdString());
  const RecordSlots reloaded = next.loadRecords();
  if (!written) {
    FUZZ_CHECK(reloaded == loaded, "an unchanged file reads differently");
    return 0;
  }
  for (int s = 0; s < kSlotCount; ++s) {
    const RecordSlot& was = (*written)[s];
    const RecordSlot& now = reloaded[s];
    if (!wasWritten(s)) {
      FUZZ_CHECK(now == loaded[s], "slot %d, not written, reads differently", s);
      continue;
    }
    const std::string field = keptField(was) ? std::string(was.storedName->data(), kNameFieldSize)
                                             : expectedField(was.name);
    const std::u32string expected = expectedName(field);
    FUZZ_CHECK(now.time == (was.time <= 0 ? kFreeTime : was.time), "slot %d: time %d read as %d", s,
               was.time, now.time);
    FUZZ_CHECK(now.storedName && std::string_view(now.storedName->data(), kNameFieldSize) == field,
               "slot %d: name field not read back as written", s);
    FUZZ_CHECK(sameName(now.name, expected), "slot %d: %s read back as %s, expected %s", s,
               codePoints(was.name).c_str(), codePoints(now.name).c_str(),
               codePoints(expected).c_str());
  }
  return 0;
}
