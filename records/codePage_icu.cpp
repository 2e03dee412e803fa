// Code page 932 through ICU, which Qt's text converters use on Linux.

#include <QStringDecoder>
#include <QStringEncoder>

#include "records/codePage.h"

namespace polkano {

// Made in place and never moved: a moved ICU converter of this Qt stops
// reporting errors.
struct CodePage932::Converters {
  QStringEncoder encoder{"windows-31j"};
  QStringDecoder decoder{"windows-31j", QStringDecoder::Flag::Stateless};
};

CodePage932::CodePage932() : converters_(std::make_unique<Converters>()) {}
CodePage932::~CodePage932() = default;

bool CodePage932::isValid() const {
  return converters_->encoder.isValid() && converters_->decoder.isValid();
}

// ICU writes FC FC (or nothing) for a character the code page lacks; the
// error flag sticks, so each character is judged by its own bytes.
QByteArray CodePage932::encode(char32_t ch) {
  const char32_t one[1] = {ch};
  const QByteArray bytes = converters_->encoder.encode(QString::fromUcs4(one, 1));
  return bytes == QByteArrayView("\xFC\xFC") ? QByteArray() : bytes;
}

// ICU gives U+FFFD or its substitute U+001A for bytes that are no character.
QString CodePage932::decode(QByteArrayView bytes) {
  const QString text = converters_->decoder.decode(bytes);
  if (text == QStringView(u"\uFFFD") || text == QStringView(u"\u001A")) return {};
  return text;
}

}  // namespace polkano
