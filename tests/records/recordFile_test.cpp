#include "records/recordFile.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <dirent.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "hexBytes.h"
#include "records/recordFormat.h"
#include "slots.h"
#include "writeLog.h"

namespace polkano {
namespace {

constexpr uid_t kNobody = 65534;
constexpr size_t kCategoryBytes = kRanksPerCategory * kRecordSize;  // what a save writes
constexpr gid_t kGames = 60;

// Exit codes of child processes; they use no test assertions.
constexpr int kChildSkipped = 77;
int code(SaveResult result) { return 10 + static_cast<int>(result); }

// Plain ASCII text as code points.
std::u32string u32(const std::string& text) { return std::u32string(text.begin(), text.end()); }

// The names in a folder, sorted, without "." and "..".
std::vector<std::string> entries(const std::string& dir) {
  std::vector<std::string> names;
  DIR* listing = ::opendir(dir.c_str());
  if (listing == nullptr) return names;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(listing);
  std::sort(names.begin(), names.end());
  return names;
}

// A fresh folder for one test, removed with all it holds at the end.
class TempDir {
 public:
  TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/records_tests-XXXXXX";
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TempDir() {
    if (!path_.empty()) remove(path_);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  bool isValid() const { return !path_.empty(); }
  const std::string& path() const { return path_; }
  std::string filePath(const std::string& name) const { return path_ + "/" + name; }

 private:
  // A test may leave folders nobody may enter or write: opened up first.
  static void remove(const std::string& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) return;
    if (S_ISDIR(status.st_mode)) {
      ::chmod(path.c_str(), 0700);
      for (const std::string& name : entries(path)) remove(path + "/" + name);
      ::rmdir(path.c_str());
    } else {
      ::unlink(path.c_str());
    }
  }

  std::string path_;
};

bool exists(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0;
}

using Names = std::vector<std::string>;

void replaceAll(std::string& text, const std::string& what, const std::string& with) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}

std::string octal(unsigned mode) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%o", mode);
  return digits;
}

// The time since it was made or restarted.
class Stopwatch {
 public:
  void restart() { start_ = std::chrono::steady_clock::now(); }
  int64_t elapsedMs() const { return since<std::chrono::milliseconds>(); }
  int64_t elapsedUs() const { return since<std::chrono::microseconds>(); }
  int64_t elapsedNs() const { return since<std::chrono::nanoseconds>(); }

 private:
  template <typename Unit>
  int64_t since() const {
    return std::chrono::duration_cast<Unit>(std::chrono::steady_clock::now() - start_).count();
  }
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

void sleepMs(int64_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

std::string readAll(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return "<missing>";
  std::string bytes;
  char buffer[65536];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<size_t>(n));
  ::close(fd);
  return bytes;
}

void writeAll(const std::string& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0) << path.c_str();
  ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  ::close(fd);
}

struct stat statOf(const std::string& path) {
  struct stat status {};
  ::stat(path.c_str(), &status);
  return status;
}

// 900 bytes with a distinct name and time in every record.
std::string numberedRecords() {
  RecordSlots table;
  for (int s = 0; s < kSlotCount; ++s)
    table[s] = RecordSlot{
        static_cast<int16_t>(100 + 10 * (s % 5)), u32("old" + std::to_string(s)), {}};
  return encodeRecords(table);
}

std::string someTail(size_t size) {
  std::string tail(size, '\0');
  for (size_t i = 0; i < size; ++i) tail[i] = static_cast<char>((i * 7 + 3) % 251);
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

// Another copy of the game, in a child process: it opens the file, takes the
// lock (LOCK_EX or LOCK_SH), runs meanwhile on its descriptor and then hangs
// until endHolder, or until it dies of old age: a wait for it that never
// gives up then ends in seconds and fails on its length. Returns once the
// lock is held (-1 when no child started).
constexpr unsigned kHolderLifeSeconds = 8;
pid_t holdLock(const std::string& path, int lock, const std::function<void(int fd)>& meanwhile = {}) {
  int ready[2];
  if (pipe(ready) != 0) return -1;
  const pid_t holder = fork();
  if (holder == 0) {
    ::alarm(kHolderLifeSeconds);
    const int fd = ::open(path.c_str(), O_RDWR);
    ::flock(fd, lock);
    (void)!::write(ready[1], "x", 1);
    if (meanwhile) meanwhile(fd);
    ::pause();
    _exit(0);
  }
  char byte = 0;
  const bool held = holder > 0 && ::read(ready[0], &byte, 1) == 1;
  ::close(ready[0]);
  ::close(ready[1]);
  return held ? holder : -1;
}

void endHolder(pid_t holder) {
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);
}

// Root is not stopped by permissions: a child that must meet them becomes
// nobody first (with the given extra group). Without root it is already an
// ordinary user.
bool becomeNobody(std::vector<gid_t> groups = {}) {
  if (geteuid() != 0) return true;
  return setgroups(groups.size(), groups.data()) == 0 && setgid(kNobody) == 0 &&
         setuid(kNobody) == 0;
}


class RecordFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root_.isValid());
    ::chmod(root_.path().c_str(), 0755);  // nobody may look in
    program_ = root_.filePath("program");
    user_ = root_.filePath("user/data");
    ASSERT_EQ(::mkdir(program_.c_str(), 0777), 0);
    ::chmod(program_.c_str(), 0777);
  }

  std::string programFile() const { return recordFilePath(program_); }
  std::string userFile() const { return recordFilePath(user_); }
  RecordFile makeFile() const { return RecordFile(program_, user_); }
  // Everything in the program's directory.
  Names besideProgram() const {
    return entries(program_);
  }

  TempDir root_;
  std::string program_;
  std::string user_;
};

TEST(RecordFilePath, HasOneSeparatorBeforeTheName) {
  EXPECT_EQ(recordFilePath("/"), "/70518.rnk");
  EXPECT_EQ(recordFilePath("/opt/game/"), "/opt/game/70518.rnk");
  EXPECT_EQ(recordFilePath("/opt/game"), "/opt/game/70518.rnk");
  EXPECT_EQ(recordFilePath("/opt/\xff\xfe"), "/opt/\xff\xfe/70518.rnk");
  EXPECT_EQ(recordFilePath(""), "");  // no directory is no place, not the current one
}

TEST(UserDataDirectory, FollowsTheXdgRulesAndNeedsARealHome) {
  TempDir home;
  const std::string h = home.path();
  const struct {
    const char* what;
    const char* xdg;  // nullptr: unset
    const char* home;
    std::string expected;
  } cases[] = {
      {"XDG_DATA_HOME", "/srv/data", h.c_str(), "/srv/data/polkano"},
      {"HOME", nullptr, h.c_str(), h + "/.local/share/polkano"},
      {"a relative XDG_DATA_HOME is ignored", "rel/data", h.c_str(),
       h + "/.local/share/polkano"},
      {"no HOME", nullptr, nullptr, ""},
      {"a relative HOME", nullptr, "rel", ""},
      {"HOME is the root", nullptr, "/", ""},
      {"HOME does not exist", nullptr, "/nonexistent/home", ""},
  };
  auto put = [](const char* name, const char* value) {
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
  };
  const char* xdgNow = std::getenv("XDG_DATA_HOME");
  const char* homeNow = std::getenv("HOME");
  const std::optional<std::string> savedXdg =
      xdgNow ? std::optional<std::string>(xdgNow) : std::nullopt;
  const std::string savedHome = homeNow ? homeNow : "";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    put("XDG_DATA_HOME", c.xdg);
    put("HOME", c.home);
    EXPECT_EQ(native::userDataDirectory(), c.expected);
  }
  put("XDG_DATA_HOME", savedXdg ? savedXdg->c_str() : nullptr);
  put("HOME", savedHome.c_str());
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
  EXPECT_FALSE(exists(user_));
}

TEST_F(RecordFileTest, SaveWritesInPlaceAndNeverTouchesTheTail) {
  const std::string tail = someTail(200 * 1024);
  writeAll(programFile(), numberedRecords() + tail);
  const struct stat before = statOf(programFile());
  RecordFile records = makeFile();
  EXPECT_EQ(shown(records.loadRecords()[7]), shown(120, U"old7      "));

  ASSERT_EQ(records.saveRecords(1, 115, U"日本語の名前です長い"), SaveResult::Saved);

  const std::string after = readAll(programFile());
  ASSERT_EQ(after.size(), kRecordsSize + tail.size());
  EXPECT_EQ(after.substr(kRecordsSize), tail);
  std::string expected = numberedRecords();
  // Category 1 held 100..140: the new 115 takes rank 2, 120..130 move down, 140 drops out.
  expected.replace(7 * kRecordSize, kRecordSize, hex("93fa967b8cea82cc96bc 7300"));
  expected.replace(8 * kRecordSize, 2 * kRecordSize,
                   numberedRecords().substr(7 * kRecordSize, 2 * kRecordSize));
  EXPECT_EQ(hexOf(after.substr(0, kRecordsSize)), hexOf(expected));
  const struct stat now = statOf(programFile());
  EXPECT_EQ(now.st_ino, before.st_ino);
  EXPECT_EQ(now.st_mode, before.st_mode);
  EXPECT_EQ(besideProgram(), Names{"70518.rnk"});
}

TEST_F(RecordFileTest, SaveOfAShortFileExtendsItTo900Bytes) {
  writeAll(programFile(), hex("41 20 20 20 20 20 20 20 20 20 05 00 42"));
  RecordFile records = makeFile();
  records.loadRecords();
  ASSERT_EQ(records.saveRecords(14, 3600, U"Z"), SaveResult::Saved);
  const std::string after = readAll(programFile());
  ASSERT_EQ(after.size(), kRecordsSize);
  EXPECT_EQ(hexOf(after.substr(0, 13)), "41 20 20 20 20 20 20 20 20 20 05 00 42");
  EXPECT_EQ(hexOf(after.substr(70 * kRecordSize, kRecordSize)),
            "5a 20 20 20 20 20 20 20 20 20 10 0e");
  EXPECT_EQ(hexOf(after.substr(71 * kRecordSize, kRecordSize)),
            "00 00 00 00 00 00 00 00 00 00 10 0e");
  // Records of other categories are not written: the zero bytes they got
  // read as empty records, as no bytes did.
  EXPECT_EQ(hexOf(after.substr(2 * kRecordSize, kRecordSize)),
            "00 00 00 00 00 00 00 00 00 00 00 00");
  EXPECT_EQ(decodeRecords(after)[2].time, kFreeTime);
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
  std::string content;
  for (const char* field : {"80 41 20 20 20 20 20 20 20 20", "a0 42 20 20 20 20 20 20 20 20",
                            "43 fd 20 20 20 20 20 20 20 20", "93 20 44 20 20 20 20 20 20 20",
                            "45 46 00 47 20 20 20 20 20 20", "41 42 43 44 45 46 47 48 49 93",
                            "00 00 00 00 00 00 00 00 00 00", "fc fc 85 40 20 20 20 20 20 20"})
    content += hex(field) + hex("2c 01");
  writeAll(programFile(), content);
  RecordFile records = makeFile();
  records.loadRecords();
  ASSERT_EQ(records.saveRecords(2, 50, U"new"), SaveResult::Saved);
  const std::string after = readAll(programFile());
  EXPECT_EQ(hexOf(after.substr(0, content.size())), hexOf(content));
  EXPECT_EQ(hexOf(after.substr(10 * kRecordSize, kRecordSize)),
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
  const std::string before = readAll(programFile());
  EXPECT_EQ(late.saveRecords(0, 60, U"late"), SaveResult::NotInTopFive);
  EXPECT_EQ(readAll(programFile()), before);
}

// Where a school, a shared machine or an old archive puts the game: which
// file is used, whether it can be written, and what a save does. Each case
// runs as an ordinary player in a fresh program directory.
enum class FileUsed { Beside, User, None };
struct InstallCase {
  const char* what;
  const char* dirName;  // bytes of the directory's name
  // Prepares the program directory dir (mode 777, empty); false when it cannot.
  std::function<bool(const std::string& dir)> make;
  std::vector<gid_t> groups;  // of the player
  FileUsed used;
  bool writable;
  SaveResult save;
  FileNotice notice = FileNotice::None;
};

void checkInstall(const TempDir& root, const InstallCase& c) {
  SCOPED_TRACE(c.what);
  const std::string dir = root.path() + "/" + c.dirName;
  const std::string home = dir + "-home";  // the player's, where the per-user file goes
  const std::string user = home + "/data";
  ASSERT_EQ(::mkdir(dir.c_str(), 0777), 0);
  ASSERT_EQ(::mkdir(home.c_str(), 0777), 0);
  ::chmod(dir.c_str(), 0777);
  ::chmod(home.c_str(), 0777);
  ASSERT_TRUE(c.make(dir));
  const std::string besideFile = recordFilePath(dir);
  const std::string before = readAll(besideFile);
  const struct stat statBefore = statOf(besideFile);
  const int result = inChild([&] {
    if (!becomeNobody(c.groups)) return 1;
    RecordFile records(dir, user);
    const RecordSlots table = records.loadRecords();
    const std::string expectedPath = c.used == FileUsed::Beside ? besideFile
                                    : c.used == FileUsed::User ? recordFilePath(user)
                                                           : std::string();
    if (records.filePath() != expectedPath) return 2;
    if (records.isWritable() != c.writable) return 3;
    // A file that can be read shows its list as it is.
    if (c.used == FileUsed::Beside && table[7].name != U"old7      ") return 4;
    if (records.notice() != c.notice) return 5;
    return code(records.saveRecords(0, 42, U"player"));
  });
  ::chmod(dir.c_str(), 0777);
  ASSERT_EQ(result, code(c.save));
  if (c.save == SaveResult::Saved) {
    const std::string saved = readAll(c.used == FileUsed::User ? recordFilePath(user) : besideFile);
    EXPECT_EQ(shown(decodeRecords(saved)[0]), shown(42, U"player    "));
  } else {
    EXPECT_EQ(readAll(besideFile), before);
  }
  EXPECT_EQ(exists(user), c.used == FileUsed::User);
  if (c.used == FileUsed::Beside) {
    const struct stat statAfter = statOf(besideFile);
    EXPECT_EQ(statAfter.st_ino, statBefore.st_ino);
    EXPECT_EQ(statAfter.st_uid, statBefore.st_uid);
    EXPECT_EQ(statAfter.st_gid, statBefore.st_gid);
    EXPECT_EQ(statAfter.st_mode, statBefore.st_mode);
  }
}

TEST_F(RecordFileTest, InstallSituations) {
  const InstallCase cases[] = {
      {"writable file in a read-only folder",
       "ro-folder",
       [](const std::string& dir) {
         writeAll(recordFilePath(dir), numberedRecords());
         return ::chmod(recordFilePath(dir).c_str(), 0666) == 0 &&
                ::chmod(dir.c_str(), 0555) == 0;
       },
       {},
       FileUsed::Beside,
       true,
       SaveResult::Saved},
      {"read-only file in a writable folder",
       "ro-file",
       [](const std::string& dir) {
         writeAll(recordFilePath(dir), numberedRecords());
         return ::chmod(recordFilePath(dir).c_str(), 0444) == 0;
       },
       {},
       FileUsed::Beside,
       false,
       SaveResult::ReadOnly},
      {"unreadable file in a writable folder",
       "no-read",
       [](const std::string& dir) {
         writeAll(recordFilePath(dir), numberedRecords());
         return ::chmod(recordFilePath(dir).c_str(), 0000) == 0;
       },
       {},
       FileUsed::None,
       false,
       SaveResult::Failed},
      {"missing file in a read-only folder",
       "ro-empty",
       [](const std::string& dir) { return ::chmod(dir.c_str(), 0555) == 0; },
       {},
       FileUsed::User,
       true,
       SaveResult::Saved,
       FileNotice::NoneBeside},
      {"folder whose name is not UTF-8",
       "\xff\xfe\x93-game",
       [](const std::string& dir) {
         writeAll(recordFilePath(dir), numberedRecords());
         return ::chmod(recordFilePath(dir).c_str(), 0666) == 0;
       },
       {},
       FileUsed::Beside,
       true,
       SaveResult::Saved},
  };
  for (const InstallCase& c : cases) checkInstall(root_, c);
}

// Only root can give the folder and the file to a group.
TEST_F(RecordFileTest, InstallSharedByAGroup) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give the folder and the file to a group";
  checkInstall(root_, {"folder and file shared by a group",
                       "shared",
                       [](const std::string& dir) {
                         writeAll(recordFilePath(dir), numberedRecords());
                         return ::chown(dir.c_str(), 0, kGames) == 0 &&
                                ::chmod(dir.c_str(), 0775) == 0 &&
                                ::chown(recordFilePath(dir).c_str(), 0, kGames) == 0 &&
                                ::chmod(recordFilePath(dir).c_str(), 0664) == 0;
                       },
                       {kGames},
                       FileUsed::Beside,
                       true,
                       SaveResult::Saved});
}

// A writable file on a read-only mount: its list is shown, a save says it
// cannot write, and no other file is used instead.
TEST_F(RecordFileTest, FileOnAReadOnlyMountIsShownNotReplaced) {
  writeAll(programFile(), numberedRecords());
  ::chmod(programFile().c_str(), 0666);
  const int result = inChild([&] {
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount(program_.c_str(), program_.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
        ::mount(nullptr, program_.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY,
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
  EXPECT_FALSE(exists(user_));
}

// The production constructor finds the file beside the running program by
// the directory's bytes: the test copies itself into a directory whose name
// is not UTF-8 and runs this test there.
TEST(RecordFileBesideProgram, IsFoundInADirectoryNamedInAnyBytes) {
  if (std::getenv("RECORDS_TEST_CHILD") != nullptr) {
    RecordFile records;
    records.loadRecords();
    ASSERT_EQ(records.saveRecords(0, 7, U"beside"), SaveResult::Saved);
    return;
  }
  TempDir root;
  const std::string dir = root.path() + "/\xff\xfe\x93-game";
  ASSERT_EQ(::mkdir(dir.c_str(), 0755), 0);
  const std::string copy = dir + "/records_tests";
  std::error_code error;
  std::filesystem::copy_file("/proc/self/exe", copy, error);
  ASSERT_FALSE(error) << error.message();
  ::chmod(copy.c_str(), 0755);
  const std::string home = root.path() + "/home";
  ASSERT_EQ(::mkdir(home.c_str(), 0755), 0);

  const int result = inChild([&] {
    setenv("RECORDS_TEST_CHILD", "1", 1);
    setenv("HOME", home.c_str(), 1);
    unsetenv("XDG_DATA_HOME");
    const char* argv[] = {
        copy.c_str(),
        "--gtest_filter=RecordFileBesideProgram.IsFoundInADirectoryNamedInAnyBytes", nullptr};
    ::execv(copy.c_str(), const_cast<char* const*>(argv));
    return 127;
  });
  ASSERT_EQ(result, 0);
  EXPECT_EQ(shown(decodeRecords(readAll(recordFilePath(dir)))[0]), shown(7, U"beside    "));
  EXPECT_FALSE(exists(home + "/.local"));
}

TEST_F(RecordFileTest, FullDiskKeepsTheOldFile) {
  const struct {
    const char* what;
    std::optional<std::string> old;  // none: no file until the list opens
    rlim_t fileSizeLimit;           // bytes the file may reach
    int category;
  } cases[] = {
      // Category 9 is bytes 540..600: the limit cuts its write after 20 bytes.
      {"a whole file, written halfway", numberedRecords() + someTail(300), 560, 9},
      {"a short file that cannot grow", numberedRecords().substr(0, 100), 512, 0},
      {"an empty file that cannot grow", std::string(), 0, 0},
      {"no file: the one the list made goes again", std::nullopt, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ::unlink(programFile().c_str());
    if (c.old) writeAll(programFile(), *c.old);
    const int result = inChild([&] {
      signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
      const rlimit limit{c.fileSizeLimit, c.fileSizeLimit};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 1;
      RecordFile records = makeFile();
      records.loadRecords();
      if (records.filePath() != programFile()) return 2;
      return code(records.saveRecords(c.category, 1, U"lost"));
    });
    EXPECT_EQ(result, code(SaveResult::Failed));
    if (c.old) {
      EXPECT_EQ(hexOf(readAll(programFile())), hexOf(*c.old));
      EXPECT_EQ(besideProgram(), Names{"70518.rnk"});
    } else {
      EXPECT_EQ(besideProgram(), Names{});
    }
    EXPECT_FALSE(exists(user_));
  }
}

// A disk that is really full: the first save of a new install fails and
// leaves no empty file of that player behind.
TEST_F(RecordFileTest, FirstSaveOnAFullDiskLeavesNoFile) {
  const int result = inChild([&] {
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", program_.c_str(), "tmpfs", 0, "size=64k") != 0)
      return kChildSkipped;
    // Fills the disk to its last byte.
    const std::string filler = program_ + "/filler";
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT, 0644);
    const std::string block(4096, 'f');
    while (::write(fd, block.c_str(), static_cast<size_t>(block.size())) > 0) {
    }
    ::close(fd);
    RecordFile records = makeFile();
    records.loadRecords();
    if (records.filePath() != programFile()) return 2;  // made, empty
    const SaveResult saved = records.saveRecords(3, 77, U"full");
    if (exists(programFile())) return 3;
    return code(saved);
  });
  if (result == kChildSkipped) GTEST_SKIP() << "no mount namespace here (needs root)";
  EXPECT_EQ(result, code(SaveResult::Failed));
}

// The folder is held from the opening on: moved, it still holds the file
// (and the program beside it), so the save goes there; the file renamed
// inside it is no longer at its name.
TEST_F(RecordFileTest, AMovedFolderKeepsItsFileARenamedFileFails) {
  writeAll(programFile(), numberedRecords());
  RecordFile records = makeFile();
  records.loadRecords();
  const std::string moved = root_.filePath("moved");
  ASSERT_EQ(::rename(program_.c_str(), moved.c_str()), 0);
  EXPECT_EQ(records.saveRecords(0, 1, U"moved"), SaveResult::Saved);
  EXPECT_EQ(shown(decodeRecords(readAll(recordFilePath(moved)))[0]), shown(1, U"moved     "));

  const std::string renamed = moved + "/renamed.rnk";
  ASSERT_EQ(::rename(recordFilePath(moved).c_str(), renamed.c_str()), 0);
  EXPECT_EQ(records.saveRecords(0, 1, U"lost"), SaveResult::Failed);
  EXPECT_EQ(shown(decodeRecords(readAll(renamed))[0]), shown(1, U"moved     "));
}

// Whatever stands at the file's name is never opened when it is no regular
// file, never followed when it leads nowhere, never written through another
// name, and never waited on. Files that older versions of the game left
// beside it do not matter.
TEST_F(RecordFileTest, OddThingsAtTheNameAreNotOpened) {
  enum class Used { Beside, User };
  const std::string real = root_.filePath("real.rnk");
  const std::string other = root_.filePath("other-names.txt");
  const struct {
    const char* what;
    std::function<void(const std::string&)> make;
    Used used;
    FileNotice notice;
    SaveResult save;
  } cases[] = {
      {"directory", [](const std::string& path) { ::mkdir(path.c_str(), 0777); }, Used::User,
       FileNotice::NotAFile, SaveResult::Saved},
      {"FIFO", [](const std::string& path) { ::mkfifo(path.c_str(), 0666); }, Used::User,
       FileNotice::NotAFile, SaveResult::Saved},
      {"socket",
       [](const std::string& path) {
         const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
         ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
         ::close(fd);
       },
       Used::User, FileNotice::NotAFile, SaveResult::Saved},
      {"link to a device", [](const std::string& path) { ::symlink("/dev/zero", path.c_str()); },
       Used::User, FileNotice::LinkNotFollowed, SaveResult::Saved},
      {"link to a FIFO",
       [](const std::string& path) {
         ::mkfifo((path + ".fifo").c_str(), 0666);
         ::symlink((path + ".fifo").c_str(), path.c_str());
       },
       Used::User, FileNotice::LinkNotFollowed, SaveResult::Saved},
      {"dangling link", [](const std::string& path) { ::symlink("elsewhere", path.c_str()); },
       Used::User, FileNotice::LinkNotFollowed, SaveResult::Saved},
      {"the folder owner's link to a record file",
       [&](const std::string& path) {
         writeAll(real, {});
         ::symlink(real.c_str(), path.c_str());
       },
       Used::Beside, FileNotice::None, SaveResult::Saved},
      {"another name of a file kept elsewhere",
       [&](const std::string& path) {
         writeAll(other, "someone's notes");
         ::link(other.c_str(), path.c_str());
       },
       Used::Beside, FileNotice::OtherNames, SaveResult::ReadOnly},
      {"FIFOs of older versions' locks",
       [](const std::string& path) {
         ::mkfifo((path + ".lock").c_str(), 0666);
         ::mkfifo((path + ".lock.rmlock").c_str(), 0666);
       },
       Used::Beside, FileNotice::None, SaveResult::Saved},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dirs;
    const std::string program = dirs.filePath("program");
    const std::string user = dirs.filePath("user");
    ::mkdir(program.c_str(), 0777);
    c.make(recordFilePath(program));

    RecordFile records(program, user);
    const FifoOpens opens;
    records.loadRecords();
    EXPECT_EQ(opens.count(), 0);
    EXPECT_EQ(records.filePath(), recordFilePath(c.used == Used::Beside ? program : user));
    EXPECT_EQ(records.notice(), c.notice);
    EXPECT_EQ(records.isWritable(), c.save == SaveResult::Saved);
    EXPECT_EQ(records.saveRecords(0, 9, U"x"), c.save);
    EXPECT_FALSE(exists(dirs.filePath("program/elsewhere")));
  }
  EXPECT_EQ(shown(decodeRecords(readAll(real))[0]), shown(9, U"x         "));
  EXPECT_EQ(readAll(other), "someone's notes");
}

// Whoever may write the program's folder can put a link at the name. The
// game follows it only when root or the folder's owner made it (an
// administrator pointing the file elsewhere); a link of anyone else is not a
// way to write into a file of the player who saves. Each case: the folder's
// owner and mode, the link's owner, and whether the save lands in the target.
TEST_F(RecordFileTest, LinksAreFollowedOnlyWhenRootOrTheFolderOwnerMadeThem) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give a link to another user";
  constexpr uid_t kRoot = 0, kThirdUser = 65533;
  const struct {
    const char* what;
    uid_t folderOwner;
    mode_t folderMode;
    uid_t linkOwner;
    bool followed;
  } cases[] = {
      {"a pupil's link in a folder shared by a group", kRoot, 02775, kNobody, false},
      {"a third user's link in someone's folder", kNobody, 0777, kThirdUser, false},
      {"the administrator's link", kNobody, 0755, kRoot, true},
      {"the folder owner's link", kNobody, 0755, kNobody, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dirs;
    ::chmod(dirs.path().c_str(), 0755);
    const std::string program = dirs.filePath("program");
    const std::string user = dirs.filePath("user");
    // The target: a private file of the player who saves (root here, so the
    // permissions would not stop a write that the link decision lets through).
    const std::string target = dirs.filePath("teacher-notes.txt");
    writeAll(target, numberedRecords());
    ::chmod(target.c_str(), 0600);
    ASSERT_EQ(::mkdir(program.c_str(), 0700), 0);
    ASSERT_EQ(::chown(program.c_str(), c.folderOwner, kGames), 0);
    ASSERT_EQ(::chmod(program.c_str(), c.folderMode), 0);
    ASSERT_EQ(::symlink(target.c_str(), recordFilePath(program).c_str()), 0);
    ASSERT_EQ(::lchown(recordFilePath(program).c_str(), c.linkOwner, kGames), 0);

    RecordFile records(program, user);
    records.loadRecords();
    EXPECT_EQ(records.filePath(), recordFilePath(c.followed ? program : user));
    EXPECT_EQ(records.notice(), c.followed ? FileNotice::None : FileNotice::LinkNotFollowed);
    ASSERT_EQ(records.saveRecords(0, 1, U"teacher"), SaveResult::Saved);
    records.close();
    const std::string after = readAll(target);
    if (c.followed) {
      EXPECT_EQ(shown(decodeRecords(after)[0]), shown(1, U"teacher   "));
    } else {
      EXPECT_EQ(after, numberedRecords());
      EXPECT_EQ(shown(decodeRecords(readAll(recordFilePath(user)))[0]), shown(1, U"teacher   "));
    }
  }
}

// A pupil swaps a link to the teacher's file and a real record file in and
// out of the name as fast as the system allows, while the teacher opens the
// list and saves again and again: whatever the look saw, what was opened
// decides, so the teacher's file is never written.
TEST_F(RecordFileTest, ASwapBetweenLookAndOpenChangesNothing) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give a link to another user";
  constexpr int kOpenings = 3000;
  const std::string target = root_.filePath("teacher-notes.txt");
  writeAll(target, numberedRecords());
  ::chmod(target.c_str(), 0600);
  const std::string spare = program_ + "/spare";
  writeAll(programFile(), {});
  ASSERT_EQ(::symlink(target.c_str(), spare.c_str()), 0);
  ASSERT_EQ(::lchown(spare.c_str(), kNobody, kNobody), 0);

  const pid_t swapper = fork();
  if (swapper == 0) {
    for (;;)
      ::syscall(SYS_renameat2, AT_FDCWD, programFile().c_str(), AT_FDCWD, spare.c_str(),
                RENAME_EXCHANGE);
  }
  int beside = 0, notFollowed = 0, saved = 0, other = 0;
  for (int i = 0; i < kOpenings; ++i) {
    RecordFile records = makeFile();
    records.loadRecords();
    if (records.filePath() == programFile() && records.notice() == FileNotice::None)
      ++beside;
    else if (records.filePath() == userFile() && records.notice() == FileNotice::LinkNotFollowed)
      ++notFollowed;
    else
      ++other;
    if (records.saveRecords(i % kRankedCategoryCount, static_cast<int16_t>(1 + i % 3000), U"t") ==
        SaveResult::Saved)
      ++saved;
  }
  kill(swapper, SIGKILL);
  waitpid(swapper, nullptr, 0);
  std::printf("[          ] %d openings during swaps: %d of the file, %d of a link not followed, "
              "%d other; %d saves went through\n",
              kOpenings, beside, notFollowed, other, saved);
  EXPECT_EQ(readAll(target), numberedRecords());
  EXPECT_EQ(other, 0);
  EXPECT_GT(beside, 0);
  EXPECT_GT(notFollowed, 0);
}

// Every link of a chain is judged in the folder it stands in, and every
// folder on the way is looked up in the one before: a root link that leads
// into a folder pupils may write, where a pupil put his own link (or swapped
// a folder for one), is not a way into the teacher's file. Root saves here,
// as the teacher, so permissions would not stop a write the links let through.
TEST_F(RecordFileTest, LinksAreJudgedAllTheWay) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give links to another user";
  enum class Ends { Followed, NotFollowed };
  const struct {
    const char* what;
    // (link, target, owner) made in order, relative to the test's folder.
    std::vector<std::tuple<const char*, const char*, uid_t>> links;
    Ends ends;
    bool shared = false;  // the folder "program" is the build's shared folder
  } cases[] = {
      {"a root link to a pupil's link to the teacher's file",
       {{"shared/next", "TEACHER/notes.txt", kNobody}, {"program/70518.rnk", "ROOT/shared/next", 0}},
       Ends::NotFollowed},
      {"a relative root link to a pupil's link",
       {{"shared/next", "../teacher/notes.txt", kNobody}, {"program/70518.rnk", "../shared/next", 0}},
       Ends::NotFollowed},
      {"a root link through a pupil's link standing for a folder",
       {{"teacher/70518.rnk", "notes.txt", 0},
        {"shared/sub", "TEACHER", kNobody},
        {"program/70518.rnk", "../shared/sub/70518.rnk", 0}},
       Ends::NotFollowed},
      {"a chain of root links to a record file",
       {{"shared/next", "../records/70518.rnk", 0}, {"program/70518.rnk", "ROOT/shared/next", 0}},
       Ends::Followed},
      {"a root link through a root link standing for a folder",
       {{"shared/sub", "../records", 0}, {"program/70518.rnk", "../shared/sub/70518.rnk", 0}},
       Ends::Followed},
      {"root links in a loop",
       {{"shared/a", "b", 0}, {"shared/b", "a", 0}, {"program/70518.rnk", "../shared/a", 0}},
       Ends::NotFollowed},
      {"the shared file: a root link to a pupil's link",
       {{"shared/next", "TEACHER/notes.txt", kNobody}, {"program/70518.rnk", "ROOT/shared/next", 0}},
       Ends::NotFollowed, true},
      {"the shared file: a chain of root links",
       {{"shared/next", "../records/70518.rnk", 0}, {"program/70518.rnk", "ROOT/shared/next", 0}},
       Ends::Followed, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dirs;
    const std::string root = dirs.path();
    ::chmod(root.c_str(), 0755);
    for (const char* folder : {"program", "shared", "teacher", "records", "user"})
      ASSERT_EQ(::mkdir((root + "/" + folder).c_str(), 0755), 0);
    // The program's folder and the shared one may be written by pupils;
    // the teacher's is hers alone.
    ASSERT_EQ(::chown((root + "/program").c_str(), 0, kGames), 0);
    ASSERT_EQ(::chmod((root + "/program").c_str(), 02775), 0);
    ASSERT_EQ(::chmod((root + "/shared").c_str(), 0777), 0);
    ASSERT_EQ(::chmod((root + "/teacher").c_str(), 0700), 0);
    const std::string notes = root + "/teacher/notes.txt", kept = root + "/records/70518.rnk";
    writeAll(notes, numberedRecords());
    writeAll(kept, numberedRecords());
    for (const auto& [at, to, owner] : c.links) {
      std::string target(to);
      replaceAll(target, "TEACHER", root + "/teacher");
      replaceAll(target, "ROOT", root);
      ASSERT_EQ(::symlink(target.c_str(), (root + "/" + at).c_str()), 0) << at;
      ASSERT_EQ(::lchown((root + "/" + at).c_str(), owner, kGames), 0);
    }

    RecordFile records = c.shared ? RecordFile(root + "/elsewhere", root + "/user", root + "/program")
                                  : RecordFile(root + "/program", root + "/user");
    records.loadRecords();
    const bool followed = c.ends == Ends::Followed;
    const FileNotice notFollowed = c.shared ? FileNotice::SharedUnusable : FileNotice::LinkNotFollowed;
    EXPECT_EQ(records.filePath(), recordFilePath(root + (followed ? "/program" : "/user")));
    EXPECT_EQ(records.notice(), followed ? FileNotice::None : notFollowed);
    ASSERT_EQ(records.saveRecords(0, 1, U"teacher"), SaveResult::Saved);
    records.close();
    EXPECT_EQ(readAll(notes), numberedRecords());
    EXPECT_EQ(shown(decodeRecords(readAll(followed ? kept : recordFilePath(root + "/user")))[0]),
              shown(1, U"teacher   "));
  }
}

// A pupil may write the folder above the program's: he swaps the program's
// folder for his link to the teacher's folder (where her own link leads to
// her notes) as fast as he can while the teacher opens the list and saves.
// The folders are looked up one by one, each in the one held before, so his
// link is met and judged, never followed.
TEST_F(RecordFileTest, AFolderSwappedDuringAnOpeningIsNotFollowed) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give a link to another user";
  constexpr int kOpenings = 3000;
  const std::string up = root_.filePath("up");
  const std::string teacher = root_.filePath("teacher");
  const std::string notes = teacher + "/notes.txt";
  for (const std::string& folder : {up, up + "/a", up + "/a/program", teacher, teacher + "/program"})
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
  ASSERT_EQ(::chmod(up.c_str(), 0777), 0);
  ASSERT_EQ(::chmod(teacher.c_str(), 0700), 0);
  writeAll(notes, numberedRecords());
  writeAll(recordFilePath(up + "/a/program"), numberedRecords());
  ASSERT_EQ(::symlink(notes.c_str(), recordFilePath(teacher + "/program").c_str()), 0);
  ASSERT_EQ(::symlink(teacher.c_str(), (up + "/evil").c_str()), 0);
  ASSERT_EQ(::lchown((up + "/evil").c_str(), kNobody, kNobody), 0);

  const pid_t swapper = fork();
  if (swapper == 0) {
    for (;;)
      ::syscall(SYS_renameat2, AT_FDCWD, (up + "/a").c_str(), AT_FDCWD,
                (up + "/evil").c_str(), RENAME_EXCHANGE);
  }
  int beside = 0, told = 0, other = 0;
  for (int i = 0; i < kOpenings; ++i) {
    RecordFile records(up + "/a/program", user_);
    records.loadRecords();
    if (records.filePath() == recordFilePath(up + "/a/program") &&
        records.notice() == FileNotice::None)
      ++beside;
    else if (records.filePath() == userFile() && records.notice() != FileNotice::None)
      ++told;
    else
      ++other;
    records.saveRecords(i % kRankedCategoryCount, static_cast<int16_t>(1 + i % 3000), U"t");
  }
  kill(swapper, SIGKILL);
  waitpid(swapper, nullptr, 0);
  std::printf("[          ] %d openings during folder swaps: %d of the file, %d told and kept "
              "elsewhere, %d other\n",
              kOpenings, beside, told, other);
  EXPECT_EQ(readAll(notes), numberedRecords());
  EXPECT_EQ(other, 0);
  EXPECT_GT(beside, 0);
  EXPECT_GT(told, 0);
}

// The pupil who made the shared file owns it and may take a lease on it.
// The teacher's opening waits as long as a load waits for a lock, then is
// told that the file is busy: no other file takes its place. A holder that
// gives the lease up when asked (a file server does) only delays it.
TEST_F(RecordFileTest, ALeaseOfTheFilesOwnerIsWaitedForThenTold) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as the pupil who owns the file";
  static int leased = -1;
  const struct {
    const char* what;
    bool givesUp;
    FileNotice notice;
  } cases[] = {
      {"a lease kept", false, FileNotice::Busy},
      {"a lease given up when asked", true, FileNotice::None},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    writeAll(programFile(), numberedRecords());
    ASSERT_EQ(::chown(programFile().c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(::chmod(programFile().c_str(), 0666), 0);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    if (holder == 0) {
      // The system asks the holder with SIGIO, whose default would end it.
      if (c.givesUp)
        ::signal(SIGIO, [](int) { ::fcntl(leased, F_SETLEASE, F_UNLCK); });
      else
        ::signal(SIGIO, SIG_IGN);
      char answer = 'n';
      if (becomeNobody()) {
        leased = ::open(programFile().c_str(), O_RDONLY);
        if (::fcntl(leased, F_SETLEASE, F_RDLCK) == 0) answer = 'y';
      }
      (void)!::write(ready[1], &answer, 1);
      for (;;) ::pause();
    }
    char answer = 0;
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    if (answer != 'y') {
      endHolder(holder);
      GTEST_SKIP() << "this file system gives no leases";
    }
    Stopwatch timer;
    RecordFile records = makeFile();
    const RecordSlots table = records.loadRecords();
    const int64_t waited = timer.elapsedMs();
    endHolder(holder);
    EXPECT_EQ(records.notice(), c.notice);
    EXPECT_EQ(records.isOpen(), c.notice == FileNotice::None);
    EXPECT_EQ(table[7].name, c.notice == FileNotice::None ? U"old7      " : U"");
    EXPECT_FALSE(exists(userFile()));
    EXPECT_LT(waited, 3000);
    if (c.notice == FileNotice::Busy) {
      EXPECT_GE(waited, 900);
    }
  }
}

// Only a regular file is ever opened: a FIFO swapped with the file at the
// name as fast as the system allows is held (O_PATH) to be looked at, never
// opened, and an opening that met it says so instead of showing an empty
// list. Counted at the system's door, not judged by the result.
TEST_F(RecordFileTest, AFifoSwappedInIsNeverOpened) {
  constexpr int kOpenings = 3000;
  const std::string fifo = program_ + "/fifo";
  writeAll(programFile(), numberedRecords());
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
  const pid_t swapper = fork();
  if (swapper == 0) {
    for (;;)
      ::syscall(SYS_renameat2, AT_FDCWD, programFile().c_str(), AT_FDCWD, fifo.c_str(),
                RENAME_EXCHANGE);
  }
  int file = 0, told = 0, other = 0;
  FifoOpens opens;
  for (int i = 0; i < kOpenings; ++i) {
    RecordFile records = makeFile();
    const RecordSlots table = records.loadRecords();
    if (records.filePath() == programFile() && table[7].name == U"old7      ")
      ++file;
    else if (records.filePath() == userFile() && records.notice() == FileNotice::NotAFile)
      ++told;
    else
      ++other;
  }
  const int fifoOpens = opens.count();
  kill(swapper, SIGKILL);
  waitpid(swapper, nullptr, 0);
  std::printf("[          ] %d openings during FIFO swaps: %d of the file, %d told, %d other, "
              "%d FIFOs opened\n",
              kOpenings, file, told, other, fifoOpens);
  EXPECT_EQ(fifoOpens, 0);
  EXPECT_EQ(other, 0);
  EXPECT_GT(file, 0);
  EXPECT_GT(told, 0);
}

// Two pupils win at once: each list was loaded before either saved, so the
// rank each was shown is a guess. The save says where the time went in
// the file as it was then.
TEST_F(RecordFileTest, SimultaneousSavesTellTheTrueRank) {
  writeAll(programFile(), numberedRecords());  // category 0: 100, 110, 120, 130, 140
  RecordFile first = makeFile(), second = makeFile();
  first.loadRecords();
  second.loadRecords();
  const struct {
    RecordFile& records;
    int16_t time;
    int rank;
  } saves[] = {{second, 105, 2}, {first, 115, 4}, {second, 1, 1}};
  for (const auto& save : saves) {
    SCOPED_TRACE(save.time);
    ASSERT_EQ(save.records.saveRecords(0, save.time, U"p"), SaveResult::Saved);
    EXPECT_EQ(save.records.savedRank(), save.rank);
  }
  const RecordSlots table = decodeRecords(readAll(programFile()));
  EXPECT_EQ(table[4].time, 115);
}

// The school set-up: a folder of the group games, setgid, mode 2775. The
// first pupil's win makes the file, and it is made so that every pupil of
// the group can save; in a folder the group may not write, the umask holds.
TEST_F(RecordFileTest, AFileMadeInAGroupFolderServesTheWholeGroup) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as two players";
  constexpr uid_t kPupil1 = kNobody, kPupil2 = 65533;
  const struct {
    const char* what;
    mode_t folderMode;
    mode_t fileMode;
    SaveResult secondSave;
  } cases[] = {
      {"a folder the group may write", 02775, 0664, SaveResult::Saved},
      {"a folder only its owner may write", 02755, 0644, SaveResult::ReadOnly},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dirs;
    ::chmod(dirs.path().c_str(), 0755);
    const std::string program = dirs.filePath("program");
    ASSERT_EQ(::mkdir(program.c_str(), 0700), 0);
    ASSERT_EQ(::chown(program.c_str(), kPupil1, kGames), 0);
    ASSERT_EQ(::chmod(program.c_str(), c.folderMode), 0);
    auto saveAs = [&](uid_t uid, int16_t time, const char32_t* name) {
      return inChild([&] {
        ::umask(022);
        const gid_t groups[] = {kGames};
        if (setgroups(1, groups) != 0 || setgid(uid) != 0 || setuid(uid) != 0) return 1;
        RecordFile records(program, {});
        records.loadRecords();
        if (records.filePath() != recordFilePath(program)) return 2;
        return code(records.saveRecords(0, time, name));
      });
    };
    ASSERT_EQ(saveAs(kPupil1, 30, U"pupil1"), code(SaveResult::Saved));
    const struct stat made = statOf(recordFilePath(program));
    EXPECT_EQ(made.st_mode & 07777, c.fileMode);
    EXPECT_EQ(made.st_uid, kPupil1);
    EXPECT_EQ(made.st_gid, kGames);
    EXPECT_EQ(saveAs(kPupil2, 20, U"pupil2"), code(c.secondSave));
    const RecordSlots table = decodeRecords(readAll(recordFilePath(program)));
    if (c.secondSave == SaveResult::Saved) {
      EXPECT_EQ(shown(table[0]), shown(20, U"pupil2    "));
      EXPECT_EQ(shown(table[1]), shown(30, U"pupil1    "));
    } else {
      EXPECT_EQ(shown(table[0]), shown(30, U"pupil1    "));
    }
  }
}

// The same without root: a setgid folder of the player's own group, which
// any user can make. The file takes the folder's group and, as the folder
// lets the group write, the group's write bit whatever the umask took away.
TEST_F(RecordFileTest, AFileMadeInAFolderOfTheOwnGroupIsGroupWritable) {
  const struct {
    const char* what;
    mode_t folderMode;
    mode_t fileMode;
  } cases[] = {
      {"a folder the group may write", 02775, 0664},
      {"a folder only its owner may write", 02755, 0644},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string folder = root_.filePath(octal(c.folderMode));
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
    EXPECT_EQ(inChild([&] {
                ::umask(022);
                RecordFile records(folder, {});
                records.loadRecords();
                return code(records.saveRecords(0, 30, U"pupil"));
              }),
              code(SaveResult::Saved));
    const struct stat made = statOf(recordFilePath(folder));
    EXPECT_EQ(made.st_mode & 07777, c.fileMode);
    EXPECT_EQ(made.st_gid, statOf(folder).st_gid);
  }
}

// The class's file as an installed package keeps it: a folder of root that
// the group may not write, the file root:games 664, empty or full. A member
// of the group saves into it (a short file grows to 900 bytes), anyone else
// reads it only; when it is missing or unusable the per-user file is used
// and the player is told. The game never makes a file there or beside
// itself, though both folders would let it.
TEST_F(RecordFileTest, TheClassesSharedFileServesItsGroupOnly) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as a member and a non-member of games";
  enum class Shared { Empty, Full, Missing, MissingInAnOpenFolder, NotAFile };
  const struct {
    const char* what;
    Shared file;
    std::vector<gid_t> groups;
    FileUsed used;  // Beside: the shared file
    FileNotice notice;
    SaveResult save;
  } cases[] = {
      {"a member, the empty file the package made", Shared::Empty, {kGames}, FileUsed::Beside,
       FileNotice::None, SaveResult::Saved},
      {"a member, a full file", Shared::Full, {kGames}, FileUsed::Beside, FileNotice::None,
       SaveResult::Saved},
      {"a non-member", Shared::Full, {}, FileUsed::Beside, FileNotice::SharedReadOnly,
       SaveResult::ReadOnly},
      {"no shared file", Shared::Missing, {kGames}, FileUsed::User, FileNotice::SharedUnusable,
       SaveResult::Saved},
      {"no shared file in a folder anyone may write", Shared::MissingInAnOpenFolder, {kGames},
       FileUsed::User, FileNotice::SharedUnusable, SaveResult::Saved},
      {"a folder at the name", Shared::NotAFile, {kGames}, FileUsed::User,
       FileNotice::SharedUnusable, SaveResult::Saved},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dirs;
    ::chmod(dirs.path().c_str(), 0755);
    const std::string shared = dirs.filePath("var-games");
    const std::string program = dirs.filePath("program");
    const std::string home = dirs.filePath("home");
    const std::string user = home + "/data";
    const std::string sharedFile = recordFilePath(shared);
    ASSERT_EQ(::mkdir(shared.c_str(), 0755), 0);
    if (c.file == Shared::MissingInAnOpenFolder) ::chmod(shared.c_str(), 0777);
    for (const std::string& open : {program, home}) {
      ASSERT_EQ(::mkdir(open.c_str(), 0777), 0);
      ::chmod(open.c_str(), 0777);
    }
    if (c.file == Shared::Empty || c.file == Shared::Full) {
      writeAll(sharedFile, c.file == Shared::Full ? numberedRecords() : std::string());
      ASSERT_EQ(::chown(sharedFile.c_str(), 0, kGames), 0);
      ASSERT_EQ(::chmod(sharedFile.c_str(), 0664), 0);
    }
    if (c.file == Shared::NotAFile) {
      ASSERT_EQ(::mkdir(sharedFile.c_str(), 0777), 0);
    }
    const std::string before = readAll(sharedFile);

    const int result = inChild([&] {
      if (!becomeNobody(c.groups)) return 1;
      RecordFile records(program, user, shared);
      const RecordSlots table = records.loadRecords();
      if (records.filePath() != (c.used == FileUsed::User ? recordFilePath(user) : sharedFile))
        return 2;
      if (records.notice() != c.notice) return 3;
      if (records.sharedFilePath() != sharedFile) return 4;
      if (c.file == Shared::Full && c.used == FileUsed::Beside && table[7].name != U"old7      ")
        return 5;
      return code(records.saveRecords(0, 42, U"pupil"));
    });
    ASSERT_EQ(result, code(c.save));

    EXPECT_EQ(entries(program), Names{});
    const std::string after = readAll(sharedFile);
    if (c.used == FileUsed::User) {
      EXPECT_EQ(after, before);  // nothing made at the shared name either
      EXPECT_EQ(shown(decodeRecords(readAll(recordFilePath(user)))[0]), shown(42, U"pupil     "));
    } else if (c.save == SaveResult::Saved) {
      ASSERT_EQ(after.size(), kRecordsSize);
      EXPECT_EQ(shown(decodeRecords(after)[0]), shown(42, U"pupil     "));
      std::string rest = before.size() > kCategoryBytes ? before.substr(kCategoryBytes) : "";
      rest.resize(std::max<size_t>(rest.size(), kRecordsSize - kCategoryBytes), '\0');
      EXPECT_EQ(after.substr(kCategoryBytes), rest);
      EXPECT_FALSE(exists(user));
    } else {
      EXPECT_EQ(after, before);
      EXPECT_FALSE(exists(user));
    }
    if (c.used == FileUsed::Beside) {
      const struct stat kept = statOf(sharedFile);
      EXPECT_EQ(kept.st_uid, 0u);
      EXPECT_EQ(kept.st_gid, kGames);
      EXPECT_EQ(kept.st_mode & 07777, 0664u);
    }
  }
}

// A save writes the five records of its category and nothing else, in one
// write, so that a write torn by a power cut stays inside them; clearing
// writes the 900 bytes in one.
TEST_F(RecordFileTest, WritesCoverOnlyTheChangedRecords) {
  const struct {
    const char* what;
    std::function<bool(RecordFile&)> act;
    int64_t offset, size;
  } cases[] = {
      {"save in category 0", [](RecordFile& r) { return r.saveRecords(0, 1, U"a") == SaveResult::Saved; },
       0, 60},
      {"save in category 8, across the first 512 bytes",
       [](RecordFile& r) { return r.saveRecords(8, 1, U"b") == SaveResult::Saved; }, 480, 60},
      {"save in category 14", [](RecordFile& r) { return r.saveRecords(14, 1, U"c") == SaveResult::Saved; },
       840, 60},
      {"clear", [](RecordFile& r) { return r.clearRecords(); }, 0, 900},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string before = numberedRecords() + "tail";
    writeAll(programFile(), before);
    RecordFile records = makeFile();
    records.loadRecords();
    std::vector<LoggedWrite> writes;
    {
      const WriteLog log;
      ASSERT_TRUE(c.act(records));
      writes = log.writes();
    }
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].offset, c.offset);
    EXPECT_EQ(writes[0].size, c.size);
    const std::string after = readAll(programFile());
    EXPECT_EQ(after.substr(0, c.offset), before.substr(0, c.offset));
    EXPECT_EQ(after.substr(c.offset + c.size), before.substr(c.offset + c.size));
  }
}

// A write that stops halfway (the disk filled under it) puts the old bytes
// back over the part it wrote: the save fails and the file is as before.
TEST_F(RecordFileTest, AWriteThatStopsHalfwayLeavesTheFileAsItWas) {
  const std::string before = numberedRecords() + "tail";
  writeAll(programFile(), before);
  RecordFile records = makeFile();
  records.loadRecords();
  std::vector<LoggedWrite> writes;
  {
    const WriteLog log(20);
    EXPECT_EQ(records.saveRecords(8, 1, U"b"), SaveResult::Failed);
    writes = log.writes();
  }
  ASSERT_EQ(writes.size(), 3u);
  const int fd = writes[0].fd;
  EXPECT_EQ(writes[1], (LoggedWrite{fd, 500, 40}));  // the rest, refused
  EXPECT_EQ(writes[2], (LoggedWrite{fd, 480, 20}));  // the old bytes back
  EXPECT_EQ(readAll(programFile()), before);
}

// Between the opening and the save the name may come to mean another thing;
// the save then fails at once instead of writing into a file nobody reads.
TEST_F(RecordFileTest, SomethingSwappedInBeforeSaveIsAFailureNotAHang) {
  const std::string other = root_.filePath("other.rnk");
  const struct {
    const char* what;
    std::function<void()> swap;
  } cases[] = {
      {"FIFO", [&] { ::mkfifo(programFile().c_str(), 0666); }},
      {"link to another file",
       [&] {
         writeAll(other, {});
         ::symlink(other.c_str(), programFile().c_str());
       }},
      {"a new file", [&] { writeAll(programFile(), {}); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    writeAll(programFile(), numberedRecords());
    RecordFile records = makeFile();
    records.loadRecords();
    ASSERT_EQ(::unlink(programFile().c_str()), 0);
    c.swap();
    EXPECT_EQ(records.saveRecords(0, 1, U"x"), SaveResult::Failed);
    EXPECT_FALSE(records.clearRecords());
    records.close();
    ::unlink(programFile().c_str());
    EXPECT_NE(readAll(other).size(), kRecordsSize);
  }
}

TEST_F(RecordFileTest, NoUsablePlaceGivesEmptyListsAndWritesNothing) {
  ::mkfifo(programFile().c_str(), 0666);
  writeAll(root_.filePath("user"),
           "a file, so the directory cannot be made");

  RecordFile records = makeFile();
  const RecordSlots table = records.loadRecords();
  EXPECT_FALSE(records.isOpen());
  EXPECT_TRUE(records.filePath().empty());
  for (const RecordSlot& slot : table) EXPECT_EQ(slot.time, kFreeTime);
  EXPECT_EQ(records.saveRecords(0, 5, U"x"), SaveResult::Failed);
  EXPECT_FALSE(records.clearRecords());
  EXPECT_EQ(besideProgram(), Names{"70518.rnk"});

  RecordFile homeless(program_, {});  // no usable home: no per-user file either
  homeless.loadRecords();
  EXPECT_FALSE(homeless.isOpen());
}

// A copy that holds the lock and hangs: the save gives up after 5 s, so the
// player is told instead of the window freezing.
TEST_F(RecordFileTest, AHungHolderDelaysASaveAtMostFiveSeconds) {
  writeAll(programFile(), numberedRecords());
  const pid_t holder = holdLock(programFile(), LOCK_EX);
  ASSERT_GT(holder, 0);
  RecordFile records = makeFile();
  records.loadRecords();
  Stopwatch timer;
  EXPECT_EQ(records.saveRecords(0, 1, U"late"), SaveResult::Failed);
  const int64_t waited = timer.elapsedMs();
  EXPECT_GE(waited, 4500);
  EXPECT_LE(waited, 6000);
  endHolder(holder);
  // The holder died: its lock went with it.
  timer.restart();
  EXPECT_EQ(records.saveRecords(0, 1, U"now"), SaveResult::Saved);
  EXPECT_LT(timer.elapsedMs(), 500);
}

// Opening the list waits for a save of another copy, so that it never shows
// half of one, but not for another list that reads; a hung saver holds it
// up about a second, after which it reads what is there.
TEST_F(RecordFileTest, ALoadWaitsForASaveButNotForAReader) {
  RecordSlots saved;
  saved[0] = RecordSlot{7, U"fresh", {}};
  const std::string savedBytes = encodeRecords(saved);
  struct Case {
    const char* what;
    int lock;           // the other copy's
    int holdMs;         // -1: until it is killed
    bool writes;        // the save it holds the lock for
    int64_t least, most;  // the load's wait, in ms
    std::u32string firstName;
  } cases[] = {
      {"a save in progress", LOCK_EX, 300, true, 250, 900, U"fresh     "},
      {"another reader", LOCK_SH, -1, false, 0, 400, U"old0      "},
      {"a hung saver", LOCK_EX, -1, false, 900, 2500, U"old0      "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeAll(programFile(), numberedRecords());
    const pid_t holder = holdLock(programFile(), c.lock, [&](int fd) {
      if (c.holdMs < 0) return;
      sleepMs(c.holdMs);
      if (c.writes) (void)!::pwrite(fd, savedBytes.c_str(), savedBytes.size(), 0);
      ::flock(fd, LOCK_UN);
    });
    ASSERT_GT(holder, 0);
    RecordFile records = makeFile();
    Stopwatch timer;
    const RecordSlots table = records.loadRecords();
    const int64_t waited = timer.elapsedMs();
    endHolder(holder);
    EXPECT_GE(waited, c.least);
    EXPECT_LE(waited, c.most);
    EXPECT_EQ(table[0].name, c.firstName);
  }
}

TEST_F(RecordFileTest, ALargeTailCostsTheSaveNothing) {
  constexpr int64_t kTail = 100LL * 1024 * 1024;
  auto medianSaveMs = [&](const std::string& path) {
    std::vector<int64_t> costs;
    for (int16_t t = 60; t > 53; --t) {  // each better than the last, so each is saved
      RecordFile records(path.substr(0, path.rfind('/')), {});
      records.loadRecords();
      Stopwatch timer;
      EXPECT_EQ(records.saveRecords(0, t, U"t"), SaveResult::Saved);
      costs.push_back(timer.elapsedNs());
    }
    std::sort(costs.begin(), costs.end());
    return static_cast<double>(costs[costs.size() / 2]) / 1e6;
  };
  // A sparse file: 900 bytes of records, then 100 MB nobody has written.
  writeAll(programFile(), numberedRecords());
  ASSERT_EQ(::truncate(programFile().c_str(), kRecordsSize + kTail), 0);
  const struct stat before = statOf(programFile());
  const std::string plainDir = root_.filePath("plain");
  ::mkdir(plainDir.c_str(), 0777);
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
  return {category, time, u32("k" + std::to_string(round) + "-" + std::to_string(i))};
}

// Kills a saving helper at random moments. After every kill the file holds
// exactly the saves completed before it (no torn, wrong or lost record), the
// next save succeeds at once, and nothing but the file is ever there.
TEST_F(RecordFileTest, SavesKilledAtRandomMomentsLoseNothing) {
  constexpr int kKills = 300;
  const std::string tail = someTail(5000);
  writeAll(programFile(), encodeRecords(clearedSlots()) + tail);
  int torn = 0, wrong = 0, slowAfterKill = 0, failedAfterKill = 0, litter = 0, completed = 0;
  int64_t slowestAfterKillUs = 0;
  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<int> pause(200, 19999);
  for (int round = 0; round < kKills; ++round) {
    const std::string start = readAll(programFile());
    const pid_t pid = fork();
    if (pid == 0) {
      for (int i = 0;; ++i) {
        const SaveStep step = stepOf(round, i);
        RecordFile records = makeFile();
        records.loadRecords();
        records.saveRecords(step.category, step.time, step.name);
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);

    const std::string now = readAll(programFile());
    if (now.size() != kRecordsSize + tail.size() || now.substr(kRecordsSize) != tail) {
      ++torn;
      writeAll(programFile(), start);
      continue;
    }
    // The file must be the start with the first k saves of the helper
    // applied, each writing the five records of its category.
    RecordSlots expected = decodeRecords(start);
    std::string expectedBytes = start.substr(0, kRecordsSize);
    bool found = start == now;
    for (int i = 0; !found && i < 2000; ++i) {
      const SaveStep step = stepOf(round, i);
      if (!insertIntoTopFive(expected, step.category, step.time, step.name)) continue;
      const size_t at = firstSlot(step.category) * kRecordSize;
      expectedBytes.replace(at, kCategoryBytes, encodeRecords(expected).substr(at, kCategoryBytes));
      found = expectedBytes == now.substr(0, kRecordsSize);
      if (found) completed += i + 1;
    }
    if (!found) ++wrong;
    if (besideProgram() != Names{"70518.rnk"}) ++litter;

    // Whatever the helper held when it died, the next save goes through.
    RecordFile next = makeFile();
    next.loadRecords();
    Stopwatch timer;
    if (next.saveRecords(1, 1, U"probe") != SaveResult::Saved) ++failedAfterKill;
    const int64_t us = timer.elapsedUs();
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
  auto nameOf = [](int copy, int i) { return u32("c" + std::to_string(copy) + "-" + std::to_string(i)); };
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
  Stopwatch timer;
  ::close(go[1]);
  int failedSaves = 0;
  for (pid_t pid : children) {
    int status = 0;
    waitpid(pid, &status, 0);
    failedSaves += WIFEXITED(status) ? WEXITSTATUS(status) : kSaves;
  }
  std::printf("[          ] %d copies x %d saves: %d failed, %lld ms in all\n", kCopies, kSaves,
              failedSaves, static_cast<long long>(timer.elapsedMs()));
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
  EXPECT_EQ(besideProgram(), Names{"70518.rnk"});
}

}  // namespace
}  // namespace polkano
