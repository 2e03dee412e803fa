#include "records/recordFile.h"

#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <functional>

#include "records/recordFormat.h"

namespace polkano {
namespace {

constexpr uid_t kNobody = 65534;

QByteArray readAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

// 900 bytes with a distinct name and time in every record.
QByteArray numberedRecords() {
  RecordSlots table;
  for (int s = 0; s < kSlotCount; ++s)
    table[s] = RecordSlot{static_cast<int16_t>(100 + 10 * (s % 5)),
                          U"old" + QString::number(s).toStdU32String(), false};
  return encodeRecords(table);
}

QByteArray someTail(qsizetype size) {
  QByteArray tail(size, '\0');
  for (qsizetype i = 0; i < size; ++i) tail[i] = static_cast<char>((i * 7 + 3) % 251);
  return tail;
}

// Runs body in a forked child and returns its exit code, or -signal when it
// was killed. Children use no test assertions: they answer with the code.
int inChild(const std::function<int()>& body) {
  const pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

// Tests run as root in CI, where permissions do not stop writes: a child
// that must meet them becomes nobody first.
bool becomeNobody() {
  if (geteuid() != 0) return true;
  return setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0;
}

int code(SaveResult result) { return 10 + static_cast<int>(result); }

class RecordFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root_.isValid());
    QFile::setPermissions(root_.path(), QFileDevice::Permissions(0x7755));  // nobody may look in
    ASSERT_TRUE(QDir(root_.path()).mkdir(QStringLiteral("program")));
  }

  QString programDir() const { return root_.filePath(QStringLiteral("program")); }
  QString fallbackDir() const { return root_.filePath(QStringLiteral("user/data")); }
  QString programFile() const { return recordFilePath(programDir()); }
  QString fallbackFile() const { return recordFilePath(fallbackDir()); }
  RecordFile makeFile() const { return RecordFile(programDir(), fallbackDir()); }

  QTemporaryDir root_;
};

TEST(RecordFilePath, HasOneSeparatorBeforeTheName) {
  EXPECT_EQ(recordFilePath(QStringLiteral("/")), QStringLiteral("/70518.rnk"));
  EXPECT_EQ(recordFilePath(QStringLiteral("/opt/game/")), QStringLiteral("/opt/game/70518.rnk"));
  EXPECT_EQ(recordFilePath(QStringLiteral("/opt/game")), QStringLiteral("/opt/game/70518.rnk"));
}

TEST_F(RecordFileTest, MissingFileIsCreatedEmptyAndShowsFreePlaces) {
  RecordFile records = makeFile();
  const RecordSlots table = records.loadRecords();
  ASSERT_TRUE(records.isOpen());
  EXPECT_EQ(records.filePath(), programFile());
  EXPECT_TRUE(QFileInfo(programFile()).isFile());
  EXPECT_EQ(QFileInfo(programFile()).size(), 0);
  for (const RecordSlot& slot : table) EXPECT_EQ(slot, (RecordSlot{kFreeTime, U"", true}));
  EXPECT_FALSE(QDir(fallbackDir()).exists());
}

TEST_F(RecordFileTest, SaveEntersTheNameAndKeepsTheTail) {
  const QByteArray tail = someTail(200 * 1024);  // more than one copy chunk
  writeAll(programFile(), numberedRecords() + tail);
  RecordFile records = makeFile();
  const RecordSlots loaded = records.loadRecords();
  EXPECT_EQ(loaded[7].name, U"old7      ");

  ASSERT_EQ(records.saveRecords(1, 115, U"日本語の名前です長い"), SaveResult::Saved);

  const QByteArray after = readAll(programFile());
  ASSERT_EQ(after.size(), kRecordsSize + tail.size());
  EXPECT_EQ(after.sliced(kRecordsSize), tail);
  QByteArray expected = numberedRecords();
  // Category 1 held 100..140: the new 115 takes rank 2, 120..130 move down, 140 drops out.
  expected.replace(7 * kRecordSize, kRecordSize,
                   QByteArray::fromHex("93fa967b8cea82cc96bc 7300"));
  expected.replace(8 * kRecordSize, 2 * kRecordSize,
                   numberedRecords().sliced(7 * kRecordSize, 2 * kRecordSize));
  EXPECT_EQ(after.first(kRecordsSize).toHex(' '), expected.toHex(' '));
}

TEST_F(RecordFileTest, SaveOfAShortFileWritesAll75Records) {
  writeAll(programFile(), QByteArray::fromHex("41 20 20 20 20 20 20 20 20 20 05 00 42"));
  RecordFile records = makeFile();
  records.loadRecords();
  ASSERT_EQ(records.saveRecords(14, 3600, U"Z"), SaveResult::Saved);
  const QByteArray after = readAll(programFile());
  ASSERT_EQ(after.size(), kRecordsSize);
  EXPECT_EQ(after.first(13).toHex(' '), "41 20 20 20 20 20 20 20 20 20 05 00 42");
  EXPECT_EQ(after.sliced(70 * kRecordSize, kRecordSize).toHex(' '),
            "5a 20 20 20 20 20 20 20 20 20 10 0e");
  EXPECT_EQ(after.sliced(71 * kRecordSize, kRecordSize).toHex(' '),
            "00 00 00 00 00 00 00 00 00 00 10 0e");
}

TEST_F(RecordFileTest, ClearWritesEmptyRecordsAndKeepsTheTail) {
  writeAll(programFile(), numberedRecords() + "tail");
  RecordFile records = makeFile();
  records.loadRecords();
  ASSERT_TRUE(records.clearRecords());
  EXPECT_EQ(readAll(programFile()), encodeRecords(clearedSlots()) + "tail");
}

TEST_F(RecordFileTest, SavesOfTwoOpeningsMerge) {
  RecordFile first = makeFile();
  RecordFile second = makeFile();
  first.loadRecords();
  second.loadRecords();
  ASSERT_EQ(first.saveRecords(3, 200, U"first"), SaveResult::Saved);
  ASSERT_EQ(second.saveRecords(3, 100, U"second"), SaveResult::Saved);

  const RecordSlots table = decodeRecords(readAll(programFile()));
  EXPECT_EQ(table[15], (RecordSlot{100, U"second    ", false}));
  EXPECT_EQ(table[16], (RecordSlot{200, U"first     ", false}));
  EXPECT_EQ(table[17].time, kFreeTime);
}

TEST_F(RecordFileTest, ATimeOutrunMeanwhileIsNotWritten) {
  RecordFile late = makeFile();
  late.loadRecords();  // sees free places
  {
    RecordFile other = makeFile();
    other.loadRecords();
    for (int16_t t = 10; t <= 50; t += 10) ASSERT_EQ(other.saveRecords(0, t, U"x"), SaveResult::Saved);
  }
  const QByteArray before = readAll(programFile());
  EXPECT_EQ(late.saveRecords(0, 60, U"late"), SaveResult::NotInTopFive);
  EXPECT_EQ(readAll(programFile()), before);
}

TEST_F(RecordFileTest, ProcessesSavingAtOnceLoseNoName) {
  constexpr int kCopies = 5;
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  std::vector<pid_t> children;
  for (int i = 0; i < kCopies; ++i) {
    const pid_t pid = fork();
    if (pid == 0) {
      ::close(go[1]);
      RecordFile records = makeFile();
      records.loadRecords();
      char byte;
      if (read(go[0], &byte, 1) != 0) _exit(2);  // wait until the parent closes the pipe
      _exit(code(records.saveRecords(9, static_cast<int16_t>(100 + i), U"copy" + std::u32string(1, U'0' + static_cast<char32_t>(i)))));
    }
    children.push_back(pid);
  }
  ::close(go[0]);
  QThread::msleep(200);  // let every child load first
  ::close(go[1]);
  for (pid_t pid : children) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == code(SaveResult::Saved)) << status;
  }
  const RecordSlots table = decodeRecords(readAll(programFile()));
  for (int i = 0; i < kCopies; ++i)
    EXPECT_EQ(table[45 + i], (RecordSlot{static_cast<int16_t>(100 + i),
                                         U"copy" + std::u32string(1, U'0' + static_cast<char32_t>(i)) + U"     ",
                                         false}));
}

TEST_F(RecordFileTest, LockOfAKilledCopyIsTakenOver) {
  const QString lockPath = programFile() + QStringLiteral(".lock");
  const struct {
    const char* what;
    std::function<void()> leaveLock;
    qint64 maxWaitMs;
  } cases[] = {
      {"killed while saving",
       [&] {
         inChild([&] {
           QLockFile lock(lockPath);
           _exit(lock.tryLock(0) ? 0 : 1);  // leaves the lock file behind
           return 1;
         });
       },
       1000},
      // Killed between creating the lock file and writing its process id.
      {"killed while locking", [&] { writeAll(lockPath, {}); }, 4000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.leaveLock();
    ASSERT_TRUE(QFile::exists(lockPath));

    RecordFile records = makeFile();
    records.loadRecords();
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(records.saveRecords(0, 42, U"after"), SaveResult::Saved);
    EXPECT_LT(timer.elapsed(), c.maxWaitMs);
    EXPECT_FALSE(QFile::exists(lockPath));
  }
}

TEST_F(RecordFileTest, FullDiskKeepsTheOldFile) {
  const struct {
    const char* what;
    qsizetype tailSize;
    rlim_t fileSizeLimit;  // above what the lock file needs
  } cases[] = {
      {"the records do not fit", 0, 512},
      {"the tail does not fit", 5000, 2048},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QByteArray old = numberedRecords() + someTail(c.tailSize);
    writeAll(programFile(), old);
    const int result = inChild([&] {
      signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
      const rlimit limit{c.fileSizeLimit, c.fileSizeLimit};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 1;
      RecordFile records = makeFile();
      records.loadRecords();
      return code(records.saveRecords(0, 1, U"lost"));
    });
    EXPECT_EQ(result, code(SaveResult::Failed));
    EXPECT_EQ(readAll(programFile()), old);
    EXPECT_EQ(QDir(programDir()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("70518.rnk")});  // no temporary file left
  }
}

TEST_F(RecordFileTest, SaveWithoutWriteAccessKeepsTheOldFile) {
  const QByteArray old = numberedRecords();
  writeAll(programFile(), old);
  RecordFile records = makeFile();
  records.loadRecords();  // opened here; the child inherits the open file
  ASSERT_TRUE(records.isOpen());
  const int saveResult = inChild([&] {
    if (!becomeNobody()) return 1;
    return code(records.saveRecords(0, 1, U"lost"));
  });
  const int clearResult = inChild([&] {
    if (!becomeNobody()) return 1;
    return records.clearRecords() ? 3 : 4;
  });
  EXPECT_EQ(saveResult, code(SaveResult::Failed));
  EXPECT_EQ(clearResult, 4);
  EXPECT_EQ(readAll(programFile()), old);
}

TEST_F(RecordFileTest, DirectoryGoneBeforeSaveIsAFailure) {
  writeAll(programFile(), numberedRecords());
  RecordFile records = makeFile();
  records.loadRecords();
  const QString moved = root_.filePath(QStringLiteral("moved"));
  ASSERT_TRUE(QDir().rename(programDir(), moved));
  EXPECT_EQ(records.saveRecords(0, 1, U"lost"), SaveResult::Failed);
  EXPECT_EQ(readAll(recordFilePath(moved)), numberedRecords());
}

TEST_F(RecordFileTest, OddThingsAtThePathAreNotOpened) {
  const struct {
    const char* what;
    std::function<void(const QString&)> make;
  } cases[] = {
      {"directory", [](const QString& path) { QDir().mkdir(path); }},
      {"FIFO", [](const QString& path) { mkfifo(QFile::encodeName(path).constData(), 0666); }},
      {"link to a device", [](const QString& path) { QFile::link(QStringLiteral("/dev/zero"), path); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir dirs;
    const QString program = dirs.filePath(QStringLiteral("program"));
    const QString fallback = dirs.filePath(QStringLiteral("fallback"));
    QDir().mkdir(program);
    c.make(recordFilePath(program));

    RecordFile records(program, fallback);
    records.loadRecords();
    EXPECT_EQ(records.filePath(), recordFilePath(fallback));
    EXPECT_TRUE(QFileInfo(recordFilePath(fallback)).isFile());
  }
}

TEST_F(RecordFileTest, FifoSwappedInBeforeSaveIsAFailureNotAHang) {
  RecordFile records = makeFile();
  records.loadRecords();
  ASSERT_TRUE(QFile::remove(programFile()));
  ASSERT_EQ(mkfifo(QFile::encodeName(programFile()).constData(), 0666), 0);
  EXPECT_EQ(records.saveRecords(0, 1, U"x"), SaveResult::Failed);
  EXPECT_FALSE(QFileInfo(programFile()).isFile());
}

TEST_F(RecordFileTest, ReadOnlyProgramDirectoryFallsBackToTheUserDirectory) {
  QFile::setPermissions(programDir(), QFileDevice::Permissions(0x5555));
  QDir().mkpath(fallbackDir());
  ASSERT_EQ(chown(QFile::encodeName(fallbackDir()).constData(), kNobody, kNobody), 0);
  const int result = inChild([&] {
    if (!becomeNobody()) return 1;
    RecordFile records = makeFile();
    records.loadRecords();
    if (records.filePath() != fallbackFile()) return 2;
    return code(records.saveRecords(0, 77, U"user"));
  });
  EXPECT_EQ(result, code(SaveResult::Saved));
  EXPECT_FALSE(QFile::exists(programFile()));
  EXPECT_EQ(decodeRecords(readAll(fallbackFile()))[0], (RecordSlot{77, U"user      ", false}));
}

TEST_F(RecordFileTest, NoUsablePlaceGivesEmptyListsAndWritesNothing) {
  mkfifo(QFile::encodeName(programFile()).constData(), 0666);
  writeAll(root_.filePath(QStringLiteral("user")), "a file, so the directory cannot be made");

  RecordFile records = makeFile();
  const RecordSlots table = records.loadRecords();
  EXPECT_FALSE(records.isOpen());
  EXPECT_TRUE(records.filePath().isEmpty());
  for (const RecordSlot& slot : table) EXPECT_EQ(slot.time, kFreeTime);
  EXPECT_EQ(records.saveRecords(0, 5, U"x"), SaveResult::Failed);
  EXPECT_FALSE(records.clearRecords());
  EXPECT_EQ(QDir(programDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
            QStringList{QStringLiteral("70518.rnk")});
}

// A save killed at any moment leaves the old or the new file whole, and what
// a killed save leaves behind (its temporary file, its lock) does no harm.
TEST_F(RecordFileTest, SavesKilledAtRandomMomentsLeaveAWholeFile) {
  constexpr int kKills = 40;
  const QByteArray tail = someTail(5000);
  writeAll(programFile(), encodeRecords(clearedSlots()) + tail);
  int killedMidSave = 0;
  int roundsThatSaved = 0;
  QByteArray previous = readAll(programFile());
  for (int round = 0; round < kKills; ++round) {
    // A lock left without a process id would idle the next rounds until it
    // is stale; the takeover is tested on its own and after the last round.
    QFile::remove(programFile() + QStringLiteral(".lock"));
    const pid_t pid = fork();
    if (pid == 0) {
      for (int16_t t = 3600;; t = static_cast<int16_t>(t > 1 ? t - 1 : 3600)) {
        RecordFile records = makeFile();
        records.loadRecords();
        records.saveRecords(0, t, U"kill");
      }
    }
    QThread::usleep(QRandomGenerator::global()->bounded(2000u, 40000u));
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);

    const QByteArray now = readAll(programFile());
    ASSERT_EQ(now.size(), kRecordsSize + tail.size()) << "round " << round;
    ASSERT_EQ(now.sliced(kRecordsSize), tail) << "round " << round;
    const RecordSlots table = decodeRecords(now);
    for (int r = 0; r < 4; ++r) ASSERT_LE(table[r].time, table[r + 1].time) << "round " << round;
    if (QFile::exists(programFile() + QStringLiteral(".lock"))) ++killedMidSave;
    if (now != previous) ++roundsThatSaved;
    previous = now;
  }
  // The next opening reads the real file and saves despite any leftovers.
  RecordFile records = makeFile();
  records.loadRecords();
  EXPECT_EQ(records.saveRecords(0, 1, U"last"), SaveResult::Saved);
  EXPECT_EQ(decodeRecords(readAll(programFile()))[0], (RecordSlot{1, U"last      ", false}));
  std::printf("[          ] %d kills: %d after a completed save, %d inside a locked save\n", kKills,
              roundsThatSaved, killedMidSave);
}

}  // namespace
}  // namespace polkano
