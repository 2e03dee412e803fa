// Code page 932 through Windows' own converter.

#include <windows.h>

#include "records/codePage.h"

namespace polkano {

namespace {

constexpr UINT kCodePage = 932;

// Windows reads the single bytes 80, A0 and FD to FF as characters (U+0080
// and private-use marks) that no other system's code page 932 knows; a name
// written with them would read differently elsewhere, so they are no
// characters here either.
bool isLoneByteOfWindowsOnly(QByteArrayView bytes) {
  if (bytes.size() != 1) return false;
  const auto b = static_cast<uchar>(bytes[0]);
  return b == 0x80 || b == 0xA0 || b >= 0xFD;
}

}  // namespace

struct CodePage932::Converters {};

CodePage932::CodePage932() = default;
CodePage932::~CodePage932() = default;

bool CodePage932::isValid() const { return true; }

QByteArray CodePage932::encode(char32_t ch) {
  wchar_t units[2];
  int count = 1;
  if (ch >= 0x10000) {
    units[0] = static_cast<wchar_t>(0xD800 + ((ch - 0x10000) >> 10));
    units[1] = static_cast<wchar_t>(0xDC00 + ((ch - 0x10000) & 0x3FF));
    count = 2;
  } else {
    units[0] = static_cast<wchar_t>(ch);
  }
  char bytes[8];
  BOOL usedDefault = FALSE;
  // No best fit: a character the code page lacks must not turn into a
  // look-alike, it has no bytes.
  const int length = WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, units, count, bytes,
                                         sizeof bytes, nullptr, &usedDefault);
  if (length <= 0 || usedDefault) return {};
  const QByteArray result(bytes, length);
  return isLoneByteOfWindowsOnly(result) ? QByteArray() : result;
}

QString CodePage932::decode(QByteArrayView bytes) {
  if (bytes.isEmpty() || isLoneByteOfWindowsOnly(bytes)) return {};
  wchar_t units[4];
  // Without MB_ERR_INVALID_CHARS an unassigned pair reads as "・".
  const int length = MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, bytes.data(),
                                         static_cast<int>(bytes.size()), units, 4);
  if (length <= 0) return {};
  return QString::fromWCharArray(units, length);
}

}  // namespace polkano
