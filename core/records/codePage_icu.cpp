// Code page 932 through ICU's converter "windows-31j".

#include <unicode/ucnv.h>

#include "records/codePage.h"
#include "records/utf16.h"

namespace polkano {

struct CodePage932::Converters {
  UConverter* converter = nullptr;
  ~Converters() {
    if (converter) ucnv_close(converter);
  }
};

// A character the code page lacks and bytes that are no character stop the
// conversion with an error, instead of giving a substitute that could be
// taken for a character.
CodePage932::CodePage932() : converters_(std::make_unique<Converters>()) {
  UErrorCode status = U_ZERO_ERROR;
  UConverter* converter = ucnv_open("windows-31j", &status);
  ucnv_setFromUCallBack(converter, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
  ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
  if (U_FAILURE(status)) {
    if (converter) ucnv_close(converter);
    return;
  }
  converters_->converter = converter;
}

CodePage932::~CodePage932() = default;

bool CodePage932::isValid() const { return converters_->converter != nullptr; }

std::string CodePage932::encode(char32_t ch) {
  if (!isValid()) return {};
  const std::u16string units = toUtf16(ch);
  char bytes[8];
  UErrorCode status = U_ZERO_ERROR;
  ucnv_resetFromUnicode(converters_->converter);
  const int32_t length = ucnv_fromUChars(converters_->converter, bytes, sizeof bytes, units.data(),
                                         static_cast<int32_t>(units.size()), &status);
  if (U_FAILURE(status) || length <= 0) return {};
  return std::string(bytes, static_cast<size_t>(length));
}

std::u32string CodePage932::decode(std::string_view bytes) {
  if (!isValid() || bytes.empty()) return {};
  char16_t units[8];
  UErrorCode status = U_ZERO_ERROR;
  ucnv_resetToUnicode(converters_->converter);
  const int32_t length = ucnv_toUChars(converters_->converter, units, 8, bytes.data(),
                                       static_cast<int32_t>(bytes.size()), &status);
  if (U_FAILURE(status) || length <= 0) return {};
  return fromUtf16(std::u16string_view(units, static_cast<size_t>(length)));
}

}  // namespace polkano
