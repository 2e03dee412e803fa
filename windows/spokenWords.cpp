#include "windows/spokenWords.h"

#include <QStringList>

#include "game/board.h"
#include "windows/timeText.h"

namespace polkano {

namespace {

bool isVariable(QChar ch) {
  return (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z');
}

}  // namespace

QString spokenExpression(const QString& shown) {
  QStringList words;
  QString term;  // a coefficient with its first letter, or a lone letter
  auto endTerm = [&] {
    if (!term.isEmpty()) words << term;
    term.clear();
  };
  for (const QChar ch : shown) {
    if (ch.isLetterOrNumber()) {
      // Variables are single Latin letters; a word such as "すべて" stays whole.
      if (!term.isEmpty() && isVariable(term.back())) endTerm();
      term += ch;
      continue;
    }
    endTerm();
    switch (ch.unicode()) {
      case u'+': words << QStringLiteral("プラス"); break;
      case u'-': words << QStringLiteral("マイナス"); break;
      case u'(': words << QStringLiteral("かっこ"); break;
      case u')': words << QStringLiteral("かっことじ"); break;
      case u'~': words << QStringLiteral("2乗"); break;
      case u' ':
      case u'\u3000': break;  // the sign slot and the padding are not read
      default: words << QString(ch);
    }
  }
  endTerm();
  return words.join(QLatin1Char(' '));
}

QString placeWords(int column, int row) {
  return QStringLiteral("%1列目 %2段目").arg(column + 1).arg(row + 1);
}

QString placeWordsOfBlock(int blockIndex) {
  return placeWords(columnOf(blockIndex), rowOf(blockIndex));
}

QString spokenTime(int32_t seconds) {
  const HoursMinutesSeconds t = splitSeconds(seconds);
  if (t.hours > 0) return QStringLiteral("%1時間%2分%3秒").arg(t.hours).arg(t.minutes).arg(t.seconds);
  if (t.minutes > 0) return QStringLiteral("%1分%2秒").arg(t.minutes).arg(t.seconds);
  return QStringLiteral("%1秒").arg(t.seconds);
}

}  // namespace polkano
