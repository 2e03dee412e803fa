// Code page 932 through Windows' own converter.

#include <windows.h>

#include "records/codePage.h"
#include "records/utf16.h"

namespace polkano {

namespace {

constexpr UINT kCodePage = 932;

// Windows reads the single bytes 80, A0 and FD to FF as characters (U+0080
// and private-use marks) that no other system's code page 932 knows; a name
// written with them would read differently elsewhere, so they are no
// characters here either.
bool isLoneByteOfWindowsOnly(std::string_view bytes) {
  if (bytes.size() != 1) return false;
  const auto b = static_cast<unsigned char>(bytes[0]);
  return b == 0x80 || b == 0xA0 || b >= 0xFD;
}

}  // namespace

struct CodePage932::Converters {};

CodePage932::CodePage932() = default;
CodePage932::~CodePage932() = default;

bool CodePage932::isValid() const { return true; }

std::string CodePage932::encode(char32_t ch) {
  const std::u16string utf16 = toUtf16(ch);
  const std::wstring units(utf16.begin(), utf16.end());
  char bytes[8];
  BOOL usedDefault = FALSE;
  // No best fit: a character the code page lacks must not turn into a
  // look-alike, it has no bytes.
  const int length = WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, units.data(),
                                         static_cast<int>(units.size()), bytes, sizeof bytes,
                                         nullptr, &usedDefault);
  if (length <= 0 || usedDefault) return {};
  std::string result(bytes, static_cast<size_t>(length));
  return isLoneByteOfWindowsOnly(result) ? std::string() : result;
}

std::u32string CodePage932::decode(std::string_view bytes) {
  if (bytes.empty() || isLoneByteOfWindowsOnly(bytes)) return {};
  wchar_t units[4];
  // Without MB_ERR_INVALID_CHARS an unassigned pair reads as "・".
  const int length = MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, bytes.data(),
                                         static_cast<int>(bytes.size()), units, 4);
  if (length <= 0) return {};
  return fromUtf16(std::u16string(units, units + length));
}

}  // namespace polkano
