// The record file on Windows: the places, and what other programs and the
// file system do to the open file.

#include <windows.h>
// After windows.h, which it needs.
#include <aclapi.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "records/recordFile.h"
#include "records/recordFormat.h"
#include "slots.h"

namespace polkano {
namespace {

// UTF-8 and the system's UTF-16, both ways (a lone surrogate's bytes become U+FFFD).
std::wstring wide(const std::string& path) {
  // UTF-16 needs at most one unit for each UTF-8 byte, and four bytes become two units, so
  // path.size() units are enough room. An empty path makes the call return 0, as an error does,
  // and both give an empty string.
  std::wstring units(path.size(), L'\0');
  const int n = MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()),
                                    units.data(), static_cast<int>(units.size()));
  units.resize(static_cast<size_t>(n > 0 ? n : 0));
  return units;
}

std::string utf8(const std::wstring& units) {
  // A UTF-16 unit becomes at most three UTF-8 bytes, and a surrogate pair makes four bytes from
  // two units, so three times the length holds any result.
  std::string bytes(units.size() * 3, '\0');
  const int n = WideCharToMultiByte(CP_UTF8, 0, units.data(), static_cast<int>(units.size()),
                                    bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr);
  bytes.resize(static_cast<size_t>(n > 0 ? n : 0));
  return bytes;
}

// Widens char by char, so it gives the right code points only for ASCII text.
std::u32string ascii32(const std::string& text) { return {text.begin(), text.end()}; }

// Gives "<missing>" when the file cannot be opened, so that a comparison tells this from an
// existing empty file, which gives "".
std::string readAll(const std::string& path) {
  std::ifstream file(std::filesystem::path(wide(path)), std::ios::binary);
  if (!file) return "<missing>";
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void writeAll(const std::string& path, const std::string& bytes) {
  std::ofstream file(std::filesystem::path(wide(path)), std::ios::binary | std::ios::trunc);
  // An ASSERT leaves only this helper: the test is marked as failed but its body goes on after the
  // call.
  ASSERT_TRUE(file) << path;
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // The flush makes a write error show here; the stream's destructor would swallow it.
  ASSERT_TRUE(file.flush()) << path;
}

// A fresh folder in the user's temporary folder, removed with all it holds.
class TempDir {
 public:
  TempDir() {
    wchar_t base[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathW(MAX_PATH + 1, base);
    // Shared by every TempDir of the process, so no two get the same number; the process id keeps
    // apart test programs that run at once. A name left over from an earlier run makes
    // CreateDirectoryW fail, and the loop goes on to the next number, up to 100 times.
    static int made = 0;
    for (int attempt = 0; length > 0 && attempt < 100; ++attempt) {
      const std::wstring candidate = std::wstring(base, length) + L"records_tests-" +
                                     std::to_wstring(GetCurrentProcessId()) + L"-" +
                                     std::to_wstring(++made);
      if (CreateDirectoryW(candidate.c_str(), nullptr)) {
        path_ = utf8(candidate);
        return;
      }
    }
  }
  ~TempDir() {
    // With an error_code a failed removal is ignored instead of thrown out of the destructor. The
    // path is empty when the constructor made no folder, and then there is nothing to remove.
    std::error_code error;
    if (!path_.empty()) std::filesystem::remove_all(std::filesystem::path(wide(path_)), error);
  }
  // Two objects with the same path would each remove the folder, the first while the other still
  // uses it.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  bool isValid() const { return !path_.empty(); }
  const std::string& path() const { return path_; }
  std::string filePath(const std::string& name) const { return path_ + "\\" + name; }

 private:
  std::string path_;
};

// Milliseconds since it was made.
class Stopwatch {
 public:
  // Uses the steady clock, which a change of the system time does not move. Parts of a millisecond
  // are cut off, so 4899.9 counts as 4899.
  int64_t elapsed() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now() - start_)
        .count();
  }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// True for folders too. For a symbolic link it looks at the link itself, not at the file it names.
// Any error counts as not there.
bool exists(const std::string& path) {
  return GetFileAttributesW(wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Wine runs Windows programs on another system, whose files behave as that
// system's do in a few places.
bool underWine() {
  // ntdll.dll is loaded in every Windows process, so its handle needs no LoadLibrary; Wine's own
  // copy exports this extra function.
  return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

// Fills every slot with a value and name that tell which slot it is: slot 7 gets 100 + 10 * 2 =
// 120 and "old7". Each group of five runs from 100 to 140, so the tests' small values, such as 5
// or 42, come first in their category.
std::string numberedRecords() {
  RecordSlots table;
  for (int s = 0; s < kSlotCount; ++s)
    table[s] = RecordSlot{static_cast<int16_t>(100 + 10 * (s % 5)),
                          U"old" + ascii32(std::to_string(s)), {}};
  return encodeRecords(table);
}

// A handle of another program on the file, with the sharing it allows.
struct OtherHandle {
  // OPEN_EXISTING makes a missing file an error and creates nothing; handle is then
  // INVALID_HANDLE_VALUE, which the destructor leaves alone. The share flags limit what others may
  // open for as long as this object lives.
  OtherHandle(const std::string& path, DWORD access, DWORD share,
              DWORD flags = FILE_ATTRIBUTE_NORMAL)
      : handle(CreateFileW(wide(path).c_str(), access, share, nullptr, OPEN_EXISTING, flags,
                           nullptr)) {}
  ~OtherHandle() {
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  }
  HANDLE handle;
};

// A second process that takes the exclusive lock and keeps it until ended.
class LockHolder {
 public:
  // Starts the helper program with its standard output tied to a pipe, from which holds() reads.
  // When a step fails, started_ stays false, and holds() and end() then do nothing but return.
  explicit LockHolder(const std::string& dir) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&output_, &writeEnd, &inherit, 0)) return;
    // The pipe was made with both ends inheritable; the child needs only the write end, so the
    // read end is taken out of the inheritance.
    SetHandleInformation(output_, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdOutput = writeEnd;
    start.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    const std::string helper = native::joinPath(native::executableDirectory(), "lock_holder.exe");
    // The quotes keep a path with spaces in one piece. CreateProcessW may write into the command
    // line, so it has to be a buffer that can be changed, not a literal.
    std::wstring command = L"\"" + wide(helper) + L"\" \"" + wide(dir) + L"\"";
    started_ = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                              nullptr, &start, &process_);
    // This process must give up its own write end: while it stayed open, the ReadFile in holds()
    // would wait without end for a helper that ended without a word.
    CloseHandle(writeEnd);
  }
  ~LockHolder() {
    end();
    if (output_) CloseHandle(output_);
  }
  // True once the holder says it holds the lock.
  bool holds() {
    // Blocks until the helper writes something or ends; in the latter case ReadFile fails and the
    // answer is false. The message is consumed, so ask once. The rfind from position 0 tests
    // whether the text starts with "locked".
    if (!started_) return false;
    char said[16] = {};
    DWORD n = 0;
    return ReadFile(output_, said, sizeof said - 1, &n, nullptr) &&
           std::string(said, n).rfind("locked", 0) == 0;
  }
  // Kills it, as the system ends a hung program.
  void end() {
    // Makes a second call harmless: the destructor calls end() again after a test has done so.
    if (!started_) return;
    TerminateProcess(process_.hProcess, 1);
    // TerminateProcess only sets the ending going. Without the wait, the test could go on while
    // the process still holds its lock.
    WaitForSingleObject(process_.hProcess, INFINITE);
    CloseHandle(process_.hProcess);
    CloseHandle(process_.hThread);
    started_ = false;
  }

 private:
  HANDLE output_ = nullptr;
  PROCESS_INFORMATION process_{};
  bool started_ = false;
};

// Gives each test a fresh program folder and the path of a user folder that is not created. A user
// file that exists afterwards therefore shows that the records went there instead of beside the
// program.
class WindowsRecordFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no test works with empty
    // paths.
    ASSERT_TRUE(root_.isValid());
    program_ = root_.filePath("program");
    user_ = root_.filePath("user\\data");
    ASSERT_TRUE(CreateDirectoryW(wide(program_).c_str(), nullptr));
  }
  void TearDown() override {
    // The read-only attribute would keep the temporary folder from going.
    SetFileAttributesW(wide(programFile()).c_str(), FILE_ATTRIBUTE_NORMAL);
  }

  std::string programFile() const { return recordFilePath(program_); }
  std::string userFile() const { return recordFilePath(user_); }
  RecordFile makeFile() const { return RecordFile(program_, user_); }

  TempDir root_;
  std::string program_;
  std::string user_;
};

TEST(WindowsPlaces, TheProgramsFolderAndTheLocalApplicationData) {
  const std::string dir = native::executableDirectory();
  EXPECT_TRUE(exists(native::joinPath(dir, "records_tests.exe"))) << dir.c_str();
  // A folder that already ends in a backslash, as the root of a drive or a share does, gets no
  // second one.
  EXPECT_EQ(recordFilePath("C:\\"), "C:\\70518.rnk");
  EXPECT_EQ(recordFilePath("C:\\Games\\polkano"), "C:\\Games\\polkano\\70518.rnk");
  EXPECT_EQ(recordFilePath("\\\\server\\share\\"), "\\\\server\\share\\70518.rnk");

  TempDir local;
  const std::string localDir = local.path();
  const std::wstring localWide = wide(localDir);
  wchar_t saved[MAX_PATH] = {};
  // Gives 0 when the variable is not set; the last line of the test then removes it again instead
  // of setting it to an empty text.
  const DWORD had = GetEnvironmentVariableW(L"LOCALAPPDATA", saved, MAX_PATH);
  struct Case {
    const char* what;
    const wchar_t* value;
    std::string expected;
  };
  // Only the folder that exists and is given in full yields a place; the other cases yield an
  // empty string.
  const Case cases[] = {
      {"an existing folder", localWide.c_str(), localDir + "\\polkano"},
      {"a relative name", L"AppData\\Local", ""},
      {"a folder that is not there", L"C:\\no\\such\\folder", ""},
      {"not set", nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetEnvironmentVariableW(L"LOCALAPPDATA", c.value);
    EXPECT_EQ(native::userDataDirectory(), c.expected);
  }
  // The environment belongs to the whole process, so later tests would otherwise see the value of
  // the last case.
  SetEnvironmentVariableW(L"LOCALAPPDATA", had > 0 ? saved : nullptr);
}

TEST_F(WindowsRecordFileTest, CreatedBesideTheProgramSavedInPlaceTailKept) {
  {
    RecordFile records = makeFile();
    records.loadRecords();
    EXPECT_EQ(records.filePath(), programFile());
    EXPECT_TRUE(records.isWritable());
    // Loading creates the file but writes no records into it; "<missing>" here would mean that
    // nothing was created.
    EXPECT_EQ(readAll(programFile()), "");
    // The wide letters are stored in Shift_JIS, two bytes each: 82 60 and 82 61. Six spaces fill
    // the name up to ten bytes, and 42 follows as the two bytes 2a 00, low byte first, which makes
    // the 12 bytes compared below.
    EXPECT_EQ(records.saveRecords(1, 42, U"ＡＢ"), SaveResult::Saved);
  }
  const std::string saved = readAll(programFile());
  // One saved record writes the whole table, not just its own slot.
  ASSERT_EQ(saved.size(), kRecordsSize);
  // Category 1 is slots 5 to 9.
  EXPECT_EQ(saved.substr(5 * kRecordSize, kRecordSize),
            std::string("\x82\x60\x82\x61      \x2a\x00", 12));

  const std::string tail = "a tail no save touches";
  writeAll(programFile(), numberedRecords() + tail);
  RecordFile records = makeFile();
  records.loadRecords();
  // Category 2 begins at slot 10, whose old value is 100; 7 goes before it, so the new record is
  // looked for in slot 10.
  EXPECT_EQ(records.saveRecords(2, 7, U"new"), SaveResult::Saved);
  EXPECT_EQ(readAll(programFile()).substr(kRecordsSize), tail);
  EXPECT_EQ(shown(decodeRecords(readAll(programFile()))[10]), shown(7, U"new       "));
  EXPECT_FALSE(exists(userFile()));
}

TEST_F(WindowsRecordFileTest, ALockHeldByAnotherProcessDelaysTheSaveAtMostFiveSeconds) {
  writeAll(programFile(), numberedRecords());
  RecordFile records = makeFile();
  records.loadRecords();
  // Started after the load, so that only the save meets the lock. holds() has to answer first, or
  // the save could run before the helper has locked anything.
  LockHolder holder(program_);
  ASSERT_TRUE(holder.holds());
  Stopwatch waited;
  EXPECT_EQ(records.saveRecords(1, 5, U"late"), SaveResult::Failed);
  // The lower bound is a little under five seconds to allow for coarse timers, the upper one well
  // over it to allow for a slow machine.
  EXPECT_GE(waited.elapsed(), 4900);
  EXPECT_LT(waited.elapsed(), 8000);
  EXPECT_EQ(readAll(programFile()), numberedRecords());
  // The lock goes with the process that held it.
  holder.end();
  EXPECT_EQ(records.saveRecords(1, 5, U"late"), SaveResult::Saved);
  EXPECT_EQ(shown(decodeRecords(readAll(programFile()))[5]), shown(5, U"late      "));
}

// Windows' locks are mandatory (so are an SMB server's): while another copy
// holds the lock, a read of the file fails. The load waits as long as it
// waits for a lock, then tells the file as busy instead of showing an empty list.
TEST_F(WindowsRecordFileTest, ALockThatBarsReadingIsWaitedForThenTold) {
  writeAll(programFile(), numberedRecords());
  LockHolder holder(program_);
  ASSERT_TRUE(holder.holds());
  {
    // The probe shares everything, so that it is not refused because of the handle the holder has
    // open; what remains to fail is the read of the locked byte.
    const OtherHandle reader(programFile(), GENERIC_READ,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
    char byte = 0;
    DWORD n = 0;
    if (ReadFile(reader.handle, &byte, 1, &n, nullptr))
      GTEST_SKIP() << "this system lets a read pass another process's lock (wine)";
  }
  RecordFile records = makeFile();
  Stopwatch waited;
  const RecordSlots table = records.loadRecords();
  EXPECT_LT(waited.elapsed(), 4000);
  EXPECT_EQ(records.notice(), FileNotice::Busy);
  EXPECT_FALSE(records.isOpen());
  // The returned table is empty although the file has records, so the caller has to look at
  // notice() to tell the two apart.
  EXPECT_EQ(table[0].time, kFreeTime);
  // A busy file is no reason to turn to the user's folder, which would split the records over two
  // files.
  EXPECT_FALSE(exists(userFile()));
  holder.end();
  // The same object can load again once the lock is gone, and the earlier notice is cleared.
  EXPECT_EQ(shown(records.loadRecords()[0]), shown(100, U"old0      "));
  EXPECT_EQ(records.notice(), FileNotice::None);
}

TEST_F(WindowsRecordFileTest, TheReadOnlyAttributeShowsTheListAndSavesNothing) {
  writeAll(programFile(), numberedRecords());
  ASSERT_TRUE(SetFileAttributesW(wide(programFile()).c_str(), FILE_ATTRIBUTE_READONLY));
  // The temporary handle lives until the whole condition has been worked out, so it is open for
  // the comparison and closed before RecordFile opens the file.
  if (underWine() && OtherHandle(programFile(), GENERIC_WRITE, FILE_SHARE_READ).handle !=
                         INVALID_HANDLE_VALUE)
    GTEST_SKIP() << "wine run by root opens a read-only file for writing";
  RecordFile records = makeFile();
  EXPECT_EQ(shown(records.loadRecords()[0]), shown(100, U"old0      "));
  // A file that can only be read is still preferred to the one in the user's folder.
  EXPECT_EQ(records.filePath(), programFile());
  EXPECT_FALSE(records.isWritable());
  EXPECT_EQ(records.saveRecords(1, 5, U"new"), SaveResult::ReadOnly);
  EXPECT_EQ(readAll(programFile()), numberedRecords());
  EXPECT_FALSE(exists(userFile()));
}

TEST_F(WindowsRecordFileTest, AProgramThatSharesTheFileOnlyForReadingOrNotAtAll) {
  writeAll(programFile(), numberedRecords());
  {
    // Another program writes it and lets others only read: shown, not saved.
    OtherHandle writer(programFile(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ);
    ASSERT_NE(writer.handle, INVALID_HANDLE_VALUE);
    RecordFile records = makeFile();
    // The writer's share mode refuses a second handle with write access, so the list can be shown
    // only through one opened for reading.
    EXPECT_EQ(shown(records.loadRecords()[0]), shown(100, U"old0      "));
    EXPECT_FALSE(records.isWritable());
    EXPECT_EQ(records.saveRecords(1, 5, U"new"), SaveResult::ReadOnly);
  }
  {
    // No sharing at all: the file is there but cannot be read; it is waited
    // for as long as a load waits for a lock, told as busy, and not
    // replaced by another.
    OtherHandle owner(programFile(), GENERIC_READ, 0);
    ASSERT_NE(owner.handle, INVALID_HANDLE_VALUE);
    RecordFile records = makeFile();
    Stopwatch waited;
    EXPECT_EQ(records.loadRecords()[0].time, kFreeTime);
    // The load gives up after about one second, much sooner than the five seconds of a save.
    EXPECT_GE(waited.elapsed(), 900);
    EXPECT_LT(waited.elapsed(), 3000);
    EXPECT_EQ(records.notice(), FileNotice::Busy);
    EXPECT_FALSE(records.isOpen());
    // Failed, not ReadOnly: here no file is open, while in the block above one was open for
    // reading.
    EXPECT_EQ(records.saveRecords(1, 5, U"new"), SaveResult::Failed);
  }
  // Read after both blocks, because the owner's handle without sharing would also keep readAll
  // out.
  EXPECT_EQ(readAll(programFile()), numberedRecords());
  EXPECT_FALSE(exists(userFile()));
}

TEST_F(WindowsRecordFileTest, TheOpenFileDeletedIsNotSavedInto) {
  writeAll(programFile(), numberedRecords());
  RecordFile records = makeFile();
  records.loadRecords();
  // Windows lets a file be deleted while it is open only if every open handle shares deletion, so
  // this also needs RecordFile to open it that way.
  ASSERT_TRUE(DeleteFileW(wide(programFile()).c_str()));
  const SaveResult result = records.saveRecords(1, 5, U"new");
  if (underWine() && result == SaveResult::Saved)
    GTEST_SKIP() << "wine keeps a deleted file reachable by its name while it is open";
  EXPECT_EQ(result, SaveResult::Failed);
  // A deleted file may linger until its last handle is closed. The check after closing shows that
  // neither the save nor the close made the file anew.
  records.close();
  EXPECT_FALSE(exists(programFile()));
}

TEST_F(WindowsRecordFileTest, TheOpenFileMovedAndReplacedIsNotSavedInto) {
  writeAll(programFile(), numberedRecords());
  RecordFile records = makeFile();
  records.loadRecords();
  const std::string moved = root_.filePath("moved.rnk");
  // The open handle stays with the moved file, while the old name soon belongs to another. A save
  // through the handle would change the first, a save by name the second; both are checked to be
  // untouched.
  ASSERT_TRUE(MoveFileExW(wide(programFile()).c_str(), wide(moved).c_str(), 0));
  writeAll(programFile(), "another file");
  EXPECT_EQ(records.saveRecords(1, 5, U"new"), SaveResult::Failed);
  EXPECT_EQ(readAll(programFile()), "another file");
  EXPECT_EQ(readAll(moved), numberedRecords());
}

TEST_F(WindowsRecordFileTest, AFolderAtTheNameIsReportedAndTheOwnFileUsed) {
  ASSERT_TRUE(CreateDirectoryW(wide(programFile()).c_str(), nullptr));
  RecordFile records = makeFile();
  records.loadRecords();
  EXPECT_EQ(records.notice(), FileNotice::NotAFile);
  EXPECT_EQ(records.filePath(), userFile());
  // The user folder does not exist yet, so this save also needs both of its levels, user and data,
  // to have been created.
  EXPECT_EQ(records.saveRecords(1, 5, U"new"), SaveResult::Saved);
  EXPECT_FALSE(exists(native::joinPath(programFile(), "70518.rnk")));
}

// Gives the open file or folder another owner; false where this user may not.
bool giveTo(const std::wstring& path, WELL_KNOWN_SID_TYPE owner, DWORD flags) {
  BYTE sid[SECURITY_MAX_SID_SIZE];
  DWORD size = sizeof sid;
  if (!CreateWellKnownSid(owner, nullptr, sid, &size)) return false;
  // Changing the owner needs WRITE_OWNER. For a link the caller passes
  // FILE_FLAG_OPEN_REPARSE_POINT, without which the file at its end would get the new owner
  // instead.
  HANDLE handle = CreateFileW(path.c_str(), WRITE_OWNER | READ_CONTROL, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, flags, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  const bool given = SetSecurityInfo(handle, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, sid,
                                     nullptr, nullptr, nullptr) == ERROR_SUCCESS;
  CloseHandle(handle);
  return given;
}

TEST_F(WindowsRecordFileTest, ALinkIsFollowedOnlyWhenTheFoldersOwnerOrAnAdministratorMadeIt) {
  const std::string elsewhere = root_.filePath("elsewhere.rnk");
  writeAll(elsewhere, numberedRecords());
  if (!CreateSymbolicLinkW(wide(programFile()).c_str(), wide(elsewhere).c_str(),
                           0x2 /* SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE */))
    GTEST_SKIP() << "this user may not make symbolic links";
  // Opens the link itself, as giveTo() must do later; where that fails, its owner cannot be
  // changed and the test is skipped.
  if (OtherHandle(programFile(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ, FILE_FLAG_OPEN_REPARSE_POINT)
          .handle == INVALID_HANDLE_VALUE)
    GTEST_SKIP() << "this system cannot open a symbolic link itself (wine)";
  {
    // Made by whoever owns the folder: followed to the file it names.
    RecordFile records = makeFile();
    records.loadRecords();
    // The path told is that of the link, not of the file it leads to.
    EXPECT_EQ(records.filePath(), programFile());
    EXPECT_EQ(records.notice(), FileNotice::None);
    EXPECT_EQ(records.saveRecords(1, 5, U"through"), SaveResult::Saved);
    EXPECT_EQ(shown(decodeRecords(readAll(elsewhere))[5]), shown(5, U"through   "));
  }
  // Someone else's link: not followed, the per-user file is used instead.
  if (!giveTo(wide(programFile()), WinLocalServiceSid, FILE_FLAG_OPEN_REPARSE_POINT))
    GTEST_SKIP() << "this user may not give a link to another owner";
  // Taken now because the save above has already changed the file, so numberedRecords() would no
  // longer match. The link now belongs to Local Service, which is neither the folder's owner nor
  // an administrator.
  const std::string before = readAll(elsewhere);
  RecordFile records = makeFile();
  records.loadRecords();
  EXPECT_EQ(records.notice(), FileNotice::LinkNotFollowed);
  EXPECT_EQ(records.filePath(), userFile());
  EXPECT_EQ(records.saveRecords(1, 6, U"new"), SaveResult::Saved);
  EXPECT_EQ(readAll(elsewhere), before);
}

// Every link of a chain is judged in the folder it stands in: the folder
// owner's link to another folder owner's link is followed, a link of
// someone else in the middle is not, and the file at its end stays as it was.
TEST_F(WindowsRecordFileTest, EveryLinkOfAChainIsJudged) {
  // The chain runs from the program's file name to middle.rnk and on to elsewhere.rnk. The first
  // link is relative and starts from the folder it stands in, so "..\middle.rnk" is the one in the
  // root folder.
  const std::string middle = root_.filePath("middle.rnk");
  const std::string elsewhere = root_.filePath("elsewhere.rnk");
  writeAll(elsewhere, numberedRecords());
  if (!CreateSymbolicLinkW(wide(middle).c_str(), wide(elsewhere).c_str(), 0x2) ||
      !CreateSymbolicLinkW(wide(programFile()).c_str(), L"..\\middle.rnk", 0x2))
    GTEST_SKIP() << "this user may not make symbolic links";
  if (OtherHandle(programFile(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ, FILE_FLAG_OPEN_REPARSE_POINT)
          .handle == INVALID_HANDLE_VALUE)
    GTEST_SKIP() << "this system cannot open a symbolic link itself (wine)";
  {
    RecordFile records = makeFile();
    records.loadRecords();
    EXPECT_EQ(records.notice(), FileNotice::None);
    EXPECT_EQ(records.saveRecords(1, 5, U"chain"), SaveResult::Saved);
    EXPECT_EQ(shown(decodeRecords(readAll(elsewhere))[5]), shown(5, U"chain     "));
  }
  // Only the middle link changes hands. The first is still the folder owner's, so a check of that
  // one alone would follow the chain to its end.
  if (!giveTo(wide(middle), WinLocalServiceSid, FILE_FLAG_OPEN_REPARSE_POINT))
    GTEST_SKIP() << "this user may not give a link to another owner";
  const std::string before = readAll(elsewhere);
  RecordFile records = makeFile();
  records.loadRecords();
  EXPECT_EQ(records.notice(), FileNotice::LinkNotFollowed);
  EXPECT_EQ(records.filePath(), userFile());
  EXPECT_EQ(records.saveRecords(1, 6, U"new"), SaveResult::Saved);
  EXPECT_EQ(readAll(elsewhere), before);
}

TEST_F(WindowsRecordFileTest, AFileWithAnotherNameIsShownNotSaved) {
  const std::string other = root_.filePath("other name.rnk");
  writeAll(programFile(), numberedRecords());
  // A hard link is a second name for the same file, not a copy, so a save under one name would
  // show under the other. It needs both names on one volume, as here under the root folder.
  ASSERT_TRUE(CreateHardLinkW(wide(other).c_str(), wide(programFile()).c_str(), nullptr));
  RecordFile records = makeFile();
  EXPECT_EQ(shown(records.loadRecords()[0]), shown(100, U"old0      "));
  EXPECT_EQ(records.notice(), FileNotice::OtherNames);
  EXPECT_FALSE(records.isWritable());
  EXPECT_EQ(records.saveRecords(1, 5, U"new"), SaveResult::ReadOnly);
  EXPECT_EQ(readAll(other), numberedRecords());
}

TEST_F(WindowsRecordFileTest, AFolderNamedWithALoneSurrogateIsFoundAllTheSame) {
  const std::wstring odd = wide(program_) + L"\\odd" + wchar_t(0xDC00);
  if (!CreateDirectoryW(odd.c_str(), nullptr))
    GTEST_SKIP() << "this file system keeps no name with a lone surrogate";
  // ED B0 80 is the unit DC00 written in the three-byte pattern of UTF-8. Strict UTF-8 forbids it,
  // and wide() would turn it into U+FFFD, so the test spells out both forms of the name by hand.
  const std::string dir = program_ + "\\odd\xED\xB0\x80";
  {
    // With no user folder given, there is no second place that could hide a failure to find this
    // one.
    RecordFile records(dir, {});
    records.loadRecords();
    EXPECT_EQ(records.filePath(), recordFilePath(dir));
    EXPECT_EQ(records.saveRecords(1, 9, U"Eve"), SaveResult::Saved);
  }
  const std::wstring file = odd + L"\\70518.rnk";
  // Opened directly because readAll() goes through wide(), which loses the surrogate. Sharing only
  // reading, this open would be refused while a handle with write access existed, so the
  // RecordFile is confined to the block above.
  HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  char first[12] = {};
  DWORD n = 0;
  ReadFile(handle, first, sizeof first, &n, nullptr);
  CloseHandle(handle);
  EXPECT_EQ(std::string(first, n), std::string("Eve       \x09\x00", 12));
}

}  // namespace
}  // namespace polkano
