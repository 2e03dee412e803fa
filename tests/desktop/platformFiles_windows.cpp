#include <windows.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>

#include "platformFiles.h"

namespace polkano::testing {

// The read-only attribute stops every user alike on Windows; wine run by
// root lets it through, and then no player here is stopped by it.
bool asOrdinaryPlayer(const std::function<void()>& body) {
  QTemporaryDir dir;
  const std::wstring probe = QDir::toNativeSeparators(dir.filePath(QStringLiteral("probe"))).toStdWString();
  HANDLE made = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_READONLY, nullptr);
  if (made == INVALID_HANDLE_VALUE) return false;
  CloseHandle(made);
  HANDLE writing = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  SetFileAttributesW(probe.c_str(), FILE_ATTRIBUTE_NORMAL);
  if (writing != INVALID_HANDLE_VALUE) {
    CloseHandle(writing);
    return false;
  }
  body();
  return true;
}

// Windows names are UTF-16 and may hold a lone surrogate, which no text has;
// the record file's paths carry it as its three WTF-8 bytes.
QByteArray makeDirectoryNamedInAnyBytes(const QString& root) {
  const std::wstring name = QDir::toNativeSeparators(root).toStdWString() + L"\\odd" + wchar_t(0xD800);
  if (!CreateDirectoryW(name.c_str(), nullptr)) return {};
  return QFile::encodeName(root) + "\\odd\xED\xA0\x80";
}

bool removedOpenFilesStayReachable() {
  QTemporaryDir dir;
  const std::wstring probe =
      QDir::toNativeSeparators(dir.filePath(QStringLiteral("probe"))).toStdWString();
  constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  HANDLE held = CreateFileW(probe.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr,
                            CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (held == INVALID_HANDLE_VALUE) return false;
  DeleteFileW(probe.c_str());
  HANDLE again = CreateFileW(probe.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  const bool reachable = again != INVALID_HANDLE_VALUE;
  if (reachable) CloseHandle(again);
  CloseHandle(held);
  return reachable;
}

namespace {

std::wstring wide(const QByteArray& path) {
  return QDir::toNativeSeparators(QFile::decodeName(path)).toStdWString();
}

}  // namespace

bool makeNoFileAt(const QByteArray& path) {
  return CreateDirectoryW(wide(path).c_str(), nullptr) != 0;
}

bool makeLinkToNoFileAt(const QByteArray& path) {
  const QByteArray folder = path + ".folder";
  constexpr DWORD kFolderLink = 0x1 | 0x2;  // a folder's link, made without privilege
  if (!makeNoFileAt(folder) ||
      !CreateSymbolicLinkW(wide(path).c_str(), wide(folder).c_str(), kFolderLink))
    return false;
  // Wine makes the link but opens only what it names.
  HANDLE link = CreateFileW(wide(path).c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS,
                            nullptr);
  if (link == INVALID_HANDLE_VALUE) return false;
  FILE_ATTRIBUTE_TAG_INFO tag{};
  const bool itself = GetFileInformationByHandleEx(link, FileAttributeTagInfo, &tag, sizeof tag) &&
                      (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT);
  CloseHandle(link);
  return itself;
}

bool addSecondName(const QByteArray& path) {
  return CreateHardLinkW(wide(path + ".other").c_str(), wide(path).c_str(), nullptr) != 0;
}

}  // namespace polkano::testing
