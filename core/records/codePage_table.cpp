// Code page 932 from the table made from ICU's converter.

#include "records/codePage.h"
#include "records/codePageTable.h"

namespace polkano {

struct CodePage932::Converters {};

CodePage932::CodePage932() = default;
CodePage932::~CodePage932() = default;

bool CodePage932::isValid() const { return true; }

std::string CodePage932::encode(char32_t ch) { return codePageTable::encode(ch); }

std::u32string CodePage932::decode(std::string_view bytes) { return codePageTable::decode(bytes); }

}  // namespace polkano
