#include "windows/spokenWords.h"

#include <QStringList>

#include "game/board.h"

namespace polkano {

QString spokenExpression(const QString& shown) {
  QStringList words;
  QString term;  // a coefficient with its first letter, or a lone letter
  auto endTerm = [&] {
    if (!term.isEmpty()) words << term;
    term.clear();
  };
  for (const QChar ch : shown) {
    if (ch.isLetterOrNumber()) {
      if (!term.isEmpty() && term.back().isLetter()) endTerm();
      term += ch;
      continue;
    }
    endTerm();
    switch (ch.unicode()) {
      case u'+': words << QStringLiteral("プラス"); break;
      case u'-': words << QStringLiteral("マイナス"); break;
      case u'(': words << QStringLiteral("かっこ"); break;
      case u')': words << QStringLiteral("かっことじ"); break;
      case u'~': words << QStringLiteral("の2乗"); break;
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

QString spokenTime(int seconds) {
  const int hours = seconds / 3600, minutes = seconds / 60 % 60, rest = seconds % 60;
  if (hours > 0) return QStringLiteral("%1時間%2分%3秒").arg(hours).arg(minutes).arg(rest);
  if (minutes > 0) return QStringLiteral("%1分%2秒").arg(minutes).arg(rest);
  return QStringLiteral("%1秒").arg(rest);
}

}  // namespace polkano
