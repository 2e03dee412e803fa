#include "records/recordFile.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>

#include "records/recordFormat.h"
#include "slots.h"

namespace polkano {
namespace {

constexpr uid_t kNobody = 65534;
constexpr gid_t kGames = 60;

// Exit codes of child processes; they use no test assertions.
constexpr int kChildSkipped = 77;
int code(SaveResult result) { return 10 + static_cast<int>(result); }

QByteArray native(const QString& path) { return QFile::encodeName(path); }

QByteArray readAll(const QByteArray& path) {
  QFile file(QFile::decodeName(path));
  const int fd = ::open(path.constData(), O_RDONLY);
  if (fd < 0) return "<missing>";
  file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
  return file.readAll();
}

void writeAll(const QByteArray& path, const QByteArray& bytes) {
  const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0) << path.constData();
  ASSERT_EQ(::write(fd, bytes.constData(), static_cast<size_t>(bytes.size())), bytes.size());
  ::close(fd);
}

struct stat statOf(const QByteArray& path) {
  struct stat status {};
  ::stat(path.constData(), &status);
  return status;
}

// 900 bytes with a distinct name and time in every record.
QByteArray numberedRecords() {
  RecordSlots table;
  for (int s = 0; s < kSlotCount; ++s)
    table[s] = RecordSlot{
        static_cast<int16_t>(100 + 10 * (s % 5)), U"old" + QString::number(s).toStdU32String(), {}};
  return encodeRecords(table);
}

QByteArray someTail(qsizetype size) {
  QByteArray tail(size, '\0');
  for (qsizetype i = 0; i < size; ++i) tail[i] = static_cast<char>((i * 7 + 3) % 251);
  return tail;
}

// Runs body in a forked child and returns its exit code, or -signal when it
// was killed.
int inChild(const std::function<int()>& body) {
  const pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

// Root is not stopped by permissions: a child that must meet them becomes
// nobody first (with the given extra group). Without root it is already an
// ordinary user.
bool becomeNobody(std::vector<gid_t> groups = {}) {
  if (geteuid() != 0) return true;
  return setgroups(groups.size(), groups.data()) == 0 && setgid(kNobody) == 0 &&
         setuid(kNobody) == 0;
}

std::u32string u32(const QString& text) { return text.toStdU32String(); }

class RecordFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root_.isValid());
    ::chmod(native(root_.path()).constData(), 0755);  // nobody may look in
    program_ = native(root_.filePath(QStringLiteral("program")));
    user_ = native(root_.filePath(QStringLiteral("user/data")));
    ASSERT_EQ(::mkdir(program_.constData(), 0777), 0);
    ::chmod(program_.constData(), 0777);
  }

  QByteArray programFile() const { return recordFilePath(program_); }
  QByteArray userFile() const { return recordFilePath(user_); }
  RecordFile makeFile() const { return RecordFile(program_, user_); }
  // Everything in the program's directory.
  QStringList besideProgram() const {
    return QDir(QFile::decodeName(program_))
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  }

  QTemporaryDir root_;
  QByteArray program_;
  QByteArray user_;
};

TEST(RecordFilePath, HasOneSeparatorBeforeTheName) {
  EXPECT_EQ(recordFilePath("/"), "/70518.rnk");
  EXPECT_EQ(recordFilePath("/opt/game/"), "/opt/game/70518.rnk");
  EXPECT_EQ(recordFilePath("/opt/game"), "/opt/game/70518.rnk");
  EXPECT_EQ(recordFilePath("/opt/\xff\xfe"), "/opt/\xff\xfe/70518.rnk");
  EXPECT_EQ(recordFilePath(""), "");  // no directory is no place, not the current one
}

TEST(UserDataDirectory, FollowsTheXdgRulesAndNeedsARealHome) {
  QTemporaryDir home;
  const QByteArray h = native(home.path());
  const struct {
    const char* what;
    const char* xdg;  // nullptr: unset
    const char* home;
    QByteArray expected;
  } cases[] = {
      {"XDG_DATA_HOME", "/srv/data", h.constData(), "/srv/data/polkano"},
      {"HOME", nullptr, h.constData(), h + "/.local/share/polkano"},
      {"a relative XDG_DATA_HOME is ignored", "rel/data", h.constData(),
       h + "/.local/share/polkano"},
      {"no HOME", nullptr, nullptr, ""},
      {"a relative HOME", nullptr, "rel", ""},
      {"HOME is the root", nullptr, "/", ""},
      {"HOME does not exist", nullptr, "/nonexistent/home", ""},
  };
  const QByteArray savedXdg = qgetenv("XDG_DATA_HOME"), savedHome = qgetenv("HOME");
  const bool hadXdg = qEnvironmentVariableIsSet("XDG_DATA_HOME");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.xdg ? qputenv("XDG_DATA_HOME", c.xdg) : qunsetenv("XDG_DATA_HOME");
    c.home ? qputenv("HOME", c.home) : qunsetenv("HOME");
    EXPECT_EQ(native::userDataDirectory(), c.expected);
  }
  hadXdg ? qputenv("XDG_DATA_HOME", savedXdg) : qunsetenv("XDG_DATA_HOME");
  qputenv("HOME", savedHome);
}

TEST_F(RecordFileTest, MissingFileIsCreatedEmptyAndShowsFreePlaces) {
  RecordFile records = makeFile();
  const RecordSlots table = records.loadRecords();
  ASSERT_TRUE(records.isOpen());
  EXPECT_TRUE(records.isWritable());
  EXPECT_EQ(records.filePath(), programFile());
  EXPECT_TRUE(S_ISREG(statOf(programFile()).st_mode));
  EXPECT_EQ(statOf(programFile()).st_size, 0);
  for (const RecordSlot& slot : table) EXPECT_EQ(shown(slot), shown(kFreeTime, U""));
  EXPECT_FALSE(QFile::exists(QFile::decodeName(user_)));
}

TEST_F(RecordFileTest, SaveWritesInPlaceAndNeverTouchesTheTail) {
  const QByteArray tail = someTail(200 * 1024);
  writeAll(programFile(), numberedRecords() + tail);
  const struct stat before = statOf(programFile());
  RecordFile records = makeFile();
  EXPECT_EQ(shown(records.loadRecords()[7]), shown(120, U"old7      "));

  ASSERT_EQ(records.saveRecords(1, 115, U"日本語の名前です長い"), SaveResult::Saved);

  const QByteArray after = readAll(programFile());
  ASSERT_EQ(after.size(), kRecordsSize + tail.size());
  EXPECT_EQ(after.sliced(kRecordsSize), tail);
  QByteArray expected = numberedRecords();
  // Category 1 held 100..140: the new 115 takes rank 2, 120..130 move down, 140 drops out.
  expected.replace(7 * kRecordSize, kRecordSize, QByteArray::fromHex("93fa967b8cea82cc96bc 7300"));
  expected.replace(8 * kRecordSize, 2 * kRecordSize,
                   numberedRecords().sliced(7 * kRecordSize, 2 * kRecordSize));
  EXPECT_EQ(after.first(kRecordsSize).toHex(' '), expected.toHex(' '));
  const struct stat now = statOf(programFile());
  EXPECT_EQ(now.st_ino, before.st_ino);
  EXPECT_EQ(now.st_mode, before.st_mode);
  EXPECT_EQ(besideProgram(), QStringList{QStringLiteral("70518.rnk")});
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

TEST_F(RecordFileTest, OtherPlayersNameBytesSurviveASave) {
  // Bytes that no code page round trip gives back, in categories 0 and 1;
  // the save enters a time in category 2 only.
  QByteArray content;
  for (const char* field : {"80 41 20 20 20 20 20 20 20 20", "a0 42 20 20 20 20 20 20 20 20",
                            "43 fd 20 20 20 20 20 20 20 20", "93 20 44 20 20 20 20 20 20 20",
                            "45 46 00 47 20 20 20 20 20 20", "41 42 43 44 45 46 47 48 49 93",
                            "00 00 00 00 00 00 00 00 00 00", "fc fc 85 40 20 20 20 20 20 20"})
    content += QByteArray::fromHex(field) + QByteArray::fromHex("2c 01");
  writeAll(programFile(), content);
  RecordFile records = makeFile();
  records.loadRecords();
  ASSERT_EQ(records.saveRecords(2, 50, U"new"), SaveResult::Saved);
  const QByteArray after = readAll(programFile());
  EXPECT_EQ(after.first(content.size()).toHex(' '), content.toHex(' '));
  EXPECT_EQ(after.sliced(10 * kRecordSize, kRecordSize).toHex(' '),
            "6e 65 77 20 20 20 20 20 20 20 32 00");
}

TEST_F(RecordFileTest, SavesOfTwoOpeningsMerge) {
  RecordFile first = makeFile();
  RecordFile second = makeFile();
  first.loadRecords();
  second.loadRecords();
  ASSERT_EQ(first.saveRecords(3, 200, U"first"), SaveResult::Saved);
  ASSERT_EQ(second.saveRecords(3, 100, U"second"), SaveResult::Saved);

  const RecordSlots table = decodeRecords(readAll(programFile()));
  EXPECT_EQ(shown(table[15]), shown(100, U"second    "));
  EXPECT_EQ(shown(table[16]), shown(200, U"first     "));
  EXPECT_EQ(table[17].time, kFreeTime);
}

TEST_F(RecordFileTest, ATimeOutrunMeanwhileIsNotWritten) {
  RecordFile late = makeFile();
  late.loadRecords();  // sees free places
  {
    RecordFile other = makeFile();
    other.loadRecords();
    for (int16_t t = 10; t <= 50; t += 10)
      ASSERT_EQ(other.saveRecords(0, t, U"x"), SaveResult::Saved);
  }
  const QByteArray before = readAll(programFile());
  EXPECT_EQ(late.saveRecords(0, 60, U"late"), SaveResult::NotInTopFive);
  EXPECT_EQ(readAll(programFile()), before);
}

// Where a school, a shared machine or an old archive puts the game: which
// file is used, whether it can be written, and what a save does. Each case
// runs as an ordinary player in a fresh program directory.
TEST_F(RecordFileTest, InstallSituations) {
  enum class Used { Beside, User, None };
  // Each make() prepares the program directory dir (mode 777, empty) and
  // returns false when that cannot be done here.
  const struct {
    const char* what;
    const char* dirName;  // bytes of the directory's name
    std::function<bool(const QByteArray& dir)> make;
    std::vector<gid_t> groups;  // of the player
    Used used;
    bool writable;
    SaveResult save;
  } cases[] = {
      {"writable file in a read-only folder",
       "ro-folder",
       [](const QByteArray& dir) {
         writeAll(recordFilePath(dir), numberedRecords());
         return ::chmod(recordFilePath(dir).constData(), 0666) == 0 &&
                ::chmod(dir.constData(), 0555) == 0;
       },
       {},
       Used::Beside,
       true,
       SaveResult::Saved},
      {"read-only file in a writable folder",
       "ro-file",
       [](const QByteArray& dir) {
         writeAll(recordFilePath(dir), numberedRecords());
         return ::chmod(recordFilePath(dir).constData(), 0444) == 0;
       },
       {},
       Used::Beside,
       false,
       SaveResult::ReadOnly},
      {"unreadable file in a writable folder",
       "no-read",
       [](const QByteArray& dir) {
         writeAll(recordFilePath(dir), numberedRecords());
         return ::chmod(recordFilePath(dir).constData(), 0000) == 0;
       },
       {},
       Used::None,
       false,
       SaveResult::Failed},
      {"missing file in a read-only folder",
       "ro-empty",
       [](const QByteArray& dir) { return ::chmod(dir.constData(), 0555) == 0; },
       {},
       Used::User,
       true,
       SaveResult::Saved},
      {"folder whose name is not UTF-8",
       "\xff\xfe\x93-game",
       [](const QByteArray& dir) {
         writeAll(recordFilePath(dir), numberedRecords());
         return ::chmod(recordFilePath(dir).constData(), 0666) == 0;
       },
       {},
       Used::Beside,
       true,
       SaveResult::Saved},
      {"folder and file shared by a group",
       "shared",
       [](const QByteArray& dir) {
         if (geteuid() != 0) return false;
         writeAll(recordFilePath(dir), numberedRecords());
         return ::chown(dir.constData(), 0, kGames) == 0 && ::chmod(dir.constData(), 0775) == 0 &&
                ::chown(recordFilePath(dir).constData(), 0, kGames) == 0 &&
                ::chmod(recordFilePath(dir).constData(), 0664) == 0;
       },
       {kGames},
       Used::Beside,
       true,
       SaveResult::Saved},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QByteArray dir = native(root_.path()) + "/" + c.dirName;
    const QByteArray home = dir + "-home";  // the player's, where the per-user file goes
    const QByteArray user = home + "/data";
    ASSERT_EQ(::mkdir(dir.constData(), 0777), 0);
    ASSERT_EQ(::mkdir(home.constData(), 0777), 0);
    ::chmod(dir.constData(), 0777);
    ::chmod(home.constData(), 0777);
    if (!c.make(dir)) {
      std::printf("[  SKIPPED ] %s: needs root to make it\n", c.what);
      continue;
    }
    const QByteArray besideFile = recordFilePath(dir);
    const QByteArray before = readAll(besideFile);
    const struct stat statBefore = statOf(besideFile);
    const int result = inChild([&] {
      if (!becomeNobody(c.groups)) return 1;
      RecordFile records(dir, user);
      const RecordSlots table = records.loadRecords();
      const QByteArray expectedPath = c.used == Used::Beside ? besideFile
                                      : c.used == Used::User ? recordFilePath(user)
                                                             : QByteArray();
      if (records.filePath() != expectedPath) return 2;
      if (records.isWritable() != c.writable) return 3;
      // A file that can be read shows its list as it is.
      if (c.used == Used::Beside && table[7].name != U"old7      ") return 4;
      return code(records.saveRecords(0, 42, U"player"));
    });
    ::chmod(dir.constData(), 0777);
    ASSERT_EQ(result, code(c.save));
    if (c.save == SaveResult::Saved) {
      const QByteArray saved = readAll(c.used == Used::User ? recordFilePath(user) : besideFile);
      EXPECT_EQ(shown(decodeRecords(saved)[0]), shown(42, U"player    "));
    } else {
      EXPECT_EQ(readAll(besideFile), before);
    }
    EXPECT_EQ(QFile::exists(QFile::decodeName(user)), c.used == Used::User);
    if (c.used == Used::Beside) {
      const struct stat statAfter = statOf(besideFile);
      EXPECT_EQ(statAfter.st_ino, statBefore.st_ino);
      EXPECT_EQ(statAfter.st_uid, statBefore.st_uid);
      EXPECT_EQ(statAfter.st_gid, statBefore.st_gid);
      EXPECT_EQ(statAfter.st_mode, statBefore.st_mode);
    }
  }
}

// A writable file on a read-only mount: its list is shown, a save says it
// cannot write, and no other file is used instead.
TEST_F(RecordFileTest, FileOnAReadOnlyMountIsShownNotReplaced) {
  writeAll(programFile(), numberedRecords());
  ::chmod(programFile().constData(), 0666);
  const int result = inChild([&] {
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount(program_.constData(), program_.constData(), nullptr, MS_BIND, nullptr) != 0 ||
        ::mount(nullptr, program_.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY,
                nullptr) != 0)
      return kChildSkipped;
    RecordFile records = makeFile();
    if (records.loadRecords()[7].name != U"old7      ") return 2;
    if (records.filePath() != programFile() || records.isWritable()) return 3;
    if (records.clearRecords()) return 4;
    return code(records.saveRecords(0, 42, U"player"));
  });
  if (result == kChildSkipped) GTEST_SKIP() << "no mount namespace here (needs root)";
  EXPECT_EQ(result, code(SaveResult::ReadOnly));
  EXPECT_EQ(readAll(programFile()), numberedRecords());
  EXPECT_FALSE(QFile::exists(QFile::decodeName(user_)));
}

// The production constructor finds the file beside the running program by
// the directory's bytes: the test copies itself into a directory whose name
// is not UTF-8 and runs this test there.
TEST(RecordFileBesideProgram, IsFoundInADirectoryNamedInAnyBytes) {
  if (qEnvironmentVariableIsSet("RECORDS_TEST_CHILD")) {
    RecordFile records;
    records.loadRecords();
    ASSERT_EQ(records.saveRecords(0, 7, U"beside"), SaveResult::Saved);
    return;
  }
  QTemporaryDir root;
  const QByteArray dir = native(root.path()) + "/\xff\xfe\x93-game";
  ASSERT_EQ(::mkdir(dir.constData(), 0755), 0);
  const QByteArray copy = dir + "/records_tests";
  std::error_code error;
  std::filesystem::copy_file("/proc/self/exe", copy.toStdString(), error);
  ASSERT_FALSE(error) << error.message();
  ::chmod(copy.constData(), 0755);
  const QByteArray home = native(root.path()) + "/home";
  ASSERT_EQ(::mkdir(home.constData(), 0755), 0);

  const int result = inChild([&] {
    setenv("RECORDS_TEST_CHILD", "1", 1);
    setenv("HOME", home.constData(), 1);
    unsetenv("XDG_DATA_HOME");
    const char* argv[] = {
        copy.constData(),
        "--gtest_filter=RecordFileBesideProgram.IsFoundInADirectoryNamedInAnyBytes", nullptr};
    ::execv(copy.constData(), const_cast<char* const*>(argv));
    return 127;
  });
  ASSERT_EQ(result, 0);
  EXPECT_EQ(shown(decodeRecords(readAll(recordFilePath(dir)))[0]), shown(7, U"beside    "));
  EXPECT_FALSE(QFile::exists(QFile::decodeName(home + "/.local")));
}

TEST_F(RecordFileTest, FullDiskKeepsTheOldFile) {
  const struct {
    const char* what;
    QByteArray old;
    rlim_t fileSizeLimit;  // bytes the file may reach
  } cases[] = {
      {"a whole file, written halfway", numberedRecords() + someTail(300), 512},
      {"a short file that cannot grow", numberedRecords().first(100), 512},
      {"an empty file that cannot grow", {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    writeAll(programFile(), c.old);
    const int result = inChild([&] {
      signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
      const rlimit limit{c.fileSizeLimit, c.fileSizeLimit};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 1;
      RecordFile records = makeFile();
      records.loadRecords();
      return code(records.saveRecords(0, 1, U"lost"));
    });
    EXPECT_EQ(result, code(SaveResult::Failed));
    EXPECT_EQ(readAll(programFile()).toHex(' '), c.old.toHex(' '));
    EXPECT_EQ(besideProgram(), QStringList{QStringLiteral("70518.rnk")});
  }
}

TEST_F(RecordFileTest, DirectoryGoneBeforeSaveIsAFailure) {
  writeAll(programFile(), numberedRecords());
  RecordFile records = makeFile();
  records.loadRecords();
  const QByteArray moved = native(root_.filePath(QStringLiteral("moved")));
  ASSERT_EQ(::rename(program_.constData(), moved.constData()), 0);
  EXPECT_EQ(records.saveRecords(0, 1, U"lost"), SaveResult::Failed);
  EXPECT_EQ(readAll(recordFilePath(moved)), numberedRecords());
}

// Whatever stands at the file's name is never opened when it is no regular
// file, never followed when it leads nowhere, and never waited on. Files that
// older versions of the game left beside it do not matter.
TEST_F(RecordFileTest, OddThingsAtTheNameAreNotOpened) {
  enum class Used { Beside, User };
  const struct {
    const char* what;
    std::function<void(const QByteArray&)> make;
    Used used;
  } cases[] = {
      {"directory", [](const QByteArray& path) { ::mkdir(path.constData(), 0777); }, Used::User},
      {"FIFO", [](const QByteArray& path) { ::mkfifo(path.constData(), 0666); }, Used::User},
      {"link to a device", [](const QByteArray& path) { ::symlink("/dev/zero", path.constData()); },
       Used::User},
      {"dangling link", [](const QByteArray& path) { ::symlink("elsewhere", path.constData()); },
       Used::User},
      {"link to a record file",
       [this](const QByteArray& path) {
         const QByteArray real = native(root_.filePath(QStringLiteral("real.rnk")));
         writeAll(real, {});
         ::symlink(real.constData(), path.constData());
       },
       Used::Beside},
      {"FIFOs of older versions' locks",
       [](const QByteArray& path) {
         ::mkfifo((path + ".lock").constData(), 0666);
         ::mkfifo((path + ".lock.rmlock").constData(), 0666);
       },
       Used::Beside},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir dirs;
    const QByteArray program = native(dirs.filePath(QStringLiteral("program")));
    const QByteArray user = native(dirs.filePath(QStringLiteral("user")));
    ::mkdir(program.constData(), 0777);
    c.make(recordFilePath(program));

    RecordFile records(program, user);
    records.loadRecords();
    EXPECT_EQ(records.filePath(), recordFilePath(c.used == Used::Beside ? program : user));
    EXPECT_EQ(records.saveRecords(0, 9, U"x"), SaveResult::Saved);
    EXPECT_FALSE(QFile::exists(dirs.filePath(QStringLiteral("program/elsewhere"))));
  }
  EXPECT_EQ(shown(decodeRecords(readAll(native(root_.filePath(QStringLiteral("real.rnk")))))[0]),
            shown(9, U"x         "));
}

// Between the opening and the save the name may come to mean another thing;
// the save then fails at once instead of writing into a file nobody reads.
TEST_F(RecordFileTest, SomethingSwappedInBeforeSaveIsAFailureNotAHang) {
  const QByteArray other = native(root_.filePath(QStringLiteral("other.rnk")));
  const struct {
    const char* what;
    std::function<void()> swap;
  } cases[] = {
      {"FIFO", [&] { ::mkfifo(programFile().constData(), 0666); }},
      {"link to another file",
       [&] {
         writeAll(other, {});
         ::symlink(other.constData(), programFile().constData());
       }},
      {"a new file", [&] { writeAll(programFile(), {}); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    writeAll(programFile(), numberedRecords());
    RecordFile records = makeFile();
    records.loadRecords();
    ASSERT_EQ(::unlink(programFile().constData()), 0);
    c.swap();
    EXPECT_EQ(records.saveRecords(0, 1, U"x"), SaveResult::Failed);
    EXPECT_FALSE(records.clearRecords());
    records.close();
    ::unlink(programFile().constData());
    EXPECT_NE(readAll(other).size(), kRecordsSize);
  }
}

TEST_F(RecordFileTest, NoUsablePlaceGivesEmptyListsAndWritesNothing) {
  ::mkfifo(programFile().constData(), 0666);
  writeAll(native(root_.filePath(QStringLiteral("user"))),
           "a file, so the directory cannot be made");

  RecordFile records = makeFile();
  const RecordSlots table = records.loadRecords();
  EXPECT_FALSE(records.isOpen());
  EXPECT_TRUE(records.filePath().isEmpty());
  for (const RecordSlot& slot : table) EXPECT_EQ(slot.time, kFreeTime);
  EXPECT_EQ(records.saveRecords(0, 5, U"x"), SaveResult::Failed);
  EXPECT_FALSE(records.clearRecords());
  EXPECT_EQ(besideProgram(), QStringList{QStringLiteral("70518.rnk")});

  RecordFile homeless(program_, {});  // no usable home: no per-user file either
  homeless.loadRecords();
  EXPECT_FALSE(homeless.isOpen());
}

// A copy that holds the lock and hangs: the save gives up after 5 s, so the
// player is told instead of the window freezing.
TEST_F(RecordFileTest, AHungHolderDelaysASaveAtMostFiveSeconds) {
  writeAll(programFile(), numberedRecords());
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t holder = fork();
  if (holder == 0) {
    const int fd = ::open(programFile().constData(), O_RDWR);
    ::flock(fd, LOCK_EX);
    (void)!::write(ready[1], "x", 1);
    ::pause();
    _exit(0);
  }
  char byte;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  RecordFile records = makeFile();
  records.loadRecords();
  QElapsedTimer timer;
  timer.start();
  EXPECT_EQ(records.saveRecords(0, 1, U"late"), SaveResult::Failed);
  const qint64 waited = timer.elapsed();
  EXPECT_GE(waited, 4500);
  EXPECT_LE(waited, 6000);
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);
  // The holder died: its lock went with it.
  timer.restart();
  EXPECT_EQ(records.saveRecords(0, 1, U"now"), SaveResult::Saved);
  EXPECT_LT(timer.elapsed(), 500);
  ::close(ready[0]);
  ::close(ready[1]);
}

TEST_F(RecordFileTest, ALargeTailCostsTheSaveNothing) {
  constexpr qint64 kTail = 100LL * 1024 * 1024;
  auto medianSaveMs = [&](const QByteArray& path) {
    std::vector<qint64> costs;
    for (int16_t t = 60; t > 53; --t) {  // each better than the last, so each is saved
      RecordFile records(QFile::encodeName(QFileInfo(QFile::decodeName(path)).path()), {});
      records.loadRecords();
      QElapsedTimer timer;
      timer.start();
      EXPECT_EQ(records.saveRecords(0, t, U"t"), SaveResult::Saved);
      costs.push_back(timer.nsecsElapsed());
    }
    std::sort(costs.begin(), costs.end());
    return static_cast<double>(costs[costs.size() / 2]) / 1e6;
  };
  // A sparse file: 900 bytes of records, then 100 MB nobody has written.
  writeAll(programFile(), numberedRecords());
  ASSERT_EQ(::truncate(programFile().constData(), kRecordsSize + kTail), 0);
  const struct stat before = statOf(programFile());
  const QByteArray plainDir = native(root_.filePath(QStringLiteral("plain")));
  ::mkdir(plainDir.constData(), 0777);
  writeAll(recordFilePath(plainDir), numberedRecords());

  const double withTail = medianSaveMs(programFile());
  const double without = medianSaveMs(recordFilePath(plainDir));
  std::printf("[          ] save with a 100 MB tail: %.2f ms, without: %.2f ms (median of 7)\n",
              withTail, without);
  EXPECT_LT(withTail, without * 3 + 5);
  const struct stat after = statOf(programFile());
  EXPECT_EQ(after.st_size, before.st_size);
  EXPECT_EQ(after.st_blocks, before.st_blocks);  // no byte of the tail was written
}

// The save a killed helper would have made next, as the game computes it.
struct SaveStep {
  int category;
  int16_t time;
  std::u32string name;
};

SaveStep stepOf(int round, int i) {
  const int category = (round + i) % kRankedCategoryCount;
  const auto time = static_cast<int16_t>(1 + (round * 7919 + i * 104729) % 3600);
  return {category, time, u32(QStringLiteral("k%1-%2").arg(round).arg(i))};
}

// Kills a saving helper at random moments. After every kill the file holds
// exactly the saves completed before it (no torn, wrong or lost record), the
// next save succeeds at once, and nothing but the file is ever there.
TEST_F(RecordFileTest, SavesKilledAtRandomMomentsLoseNothing) {
  constexpr int kKills = 300;
  const QByteArray tail = someTail(5000);
  writeAll(programFile(), encodeRecords(clearedSlots()) + tail);
  int torn = 0, wrong = 0, slowAfterKill = 0, failedAfterKill = 0, litter = 0, completed = 0;
  qint64 slowestAfterKillUs = 0;
  for (int round = 0; round < kKills; ++round) {
    const QByteArray start = readAll(programFile());
    const pid_t pid = fork();
    if (pid == 0) {
      for (int i = 0;; ++i) {
        const SaveStep step = stepOf(round, i);
        RecordFile records = makeFile();
        records.loadRecords();
        records.saveRecords(step.category, step.time, step.name);
      }
    }
    QThread::usleep(QRandomGenerator::global()->bounded(200u, 20000u));
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);

    const QByteArray now = readAll(programFile());
    if (now.size() != kRecordsSize + tail.size() || now.sliced(kRecordsSize) != tail) {
      ++torn;
      writeAll(programFile(), start);
      continue;
    }
    // The file must be the start with the first k saves of the helper applied.
    RecordSlots expected = decodeRecords(start);
    bool found = encodeRecords(expected) == now.first(kRecordsSize) || start == now;
    for (int i = 0; !found && i < 2000; ++i) {
      const SaveStep step = stepOf(round, i);
      insertIntoTopFive(expected, step.category, step.time, step.name);
      found = encodeRecords(expected) == now.first(kRecordsSize);
      if (found) completed += i + 1;
    }
    if (!found) ++wrong;
    if (besideProgram() != QStringList{QStringLiteral("70518.rnk")}) ++litter;

    // Whatever the helper held when it died, the next save goes through.
    RecordFile next = makeFile();
    next.loadRecords();
    QElapsedTimer timer;
    timer.start();
    if (next.saveRecords(1, 1, U"probe") != SaveResult::Saved) ++failedAfterKill;
    const qint64 us = timer.nsecsElapsed() / 1000;
    slowestAfterKillUs = std::max(slowestAfterKillUs, us);
    if (us > 1'000'000) ++slowAfterKill;
  }
  std::printf(
      "[          ] %d kills: %d saves completed in all, %d torn, %d wrong, %d with litter, "
      "%d failed and %d slow saves after a kill (slowest %lld us)\n",
      kKills, completed, torn, wrong, litter, failedAfterKill, slowAfterKill,
      static_cast<long long>(slowestAfterKillUs));
  EXPECT_EQ(torn, 0);
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(litter, 0);
  EXPECT_EQ(failedAfterKill, 0);
  EXPECT_EQ(slowAfterKill, 0);
  EXPECT_GT(completed, 0);
}

// Eight copies saving twenty times each, all at once: every save goes
// through, and each category ends with exactly the five best times saved
// into it, so no save overwrote another's.
TEST_F(RecordFileTest, EightCopiesSavingAtOnceLoseNothing) {
  constexpr int kCopies = 8;
  constexpr int kSaves = 20;
  auto timeOf = [](int copy, int i) {
    return static_cast<int16_t>(1 + (copy * 7717 + i * 3313) % 3000);
  };
  auto categoryOf = [](int copy, int i) { return (copy * kSaves + i) % kRankedCategoryCount; };
  auto nameOf = [](int copy, int i) { return u32(QStringLiteral("c%1-%2").arg(copy).arg(i)); };
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  std::vector<pid_t> children;
  for (int copy = 0; copy < kCopies; ++copy) {
    const pid_t pid = fork();
    if (pid == 0) {
      ::close(go[1]);
      char byte;
      if (::read(go[0], &byte, 1) != 0) _exit(2);  // wait until the parent closes the pipe
      int failed = 0;
      for (int i = 0; i < kSaves; ++i) {
        RecordFile records = makeFile();
        records.loadRecords();
        const SaveResult r =
            records.saveRecords(categoryOf(copy, i), timeOf(copy, i), nameOf(copy, i));
        if (r != SaveResult::Saved && r != SaveResult::NotInTopFive) ++failed;
      }
      _exit(failed);
    }
    children.push_back(pid);
  }
  ::close(go[0]);
  QElapsedTimer timer;
  timer.start();
  ::close(go[1]);
  int failedSaves = 0;
  for (pid_t pid : children) {
    int status = 0;
    waitpid(pid, &status, 0);
    failedSaves += WIFEXITED(status) ? WEXITSTATUS(status) : kSaves;
  }
  std::printf("[          ] %d copies x %d saves: %d failed, %lld ms in all\n", kCopies, kSaves,
              failedSaves, static_cast<long long>(timer.elapsed()));
  EXPECT_EQ(failedSaves, 0);

  std::map<int, std::vector<std::pair<int16_t, std::u32string>>> saved;
  for (int copy = 0; copy < kCopies; ++copy)
    for (int i = 0; i < kSaves; ++i)
      saved[categoryOf(copy, i)].push_back({timeOf(copy, i), nameOf(copy, i) + U"      "});
  const RecordSlots table = decodeRecords(readAll(programFile()));
  for (auto& [category, entries] : saved) {
    std::sort(entries.begin(), entries.end());
    for (int r = 0; r < kRanksPerCategory; ++r) {
      const RecordSlot& slot = table[firstSlot(category) + r];
      EXPECT_EQ(slot.time, entries[r].first) << "category " << category << " rank " << r;
      EXPECT_EQ(shown(slot).second, shown(0, entries[r].second.substr(0, 10)).second);
    }
  }
  EXPECT_EQ(besideProgram(), QStringList{QStringLiteral("70518.rnk")});
}

}  // namespace
}  // namespace polkano
