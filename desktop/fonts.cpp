#include "desktop/fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QRegularExpression>
#include <algorithm>

#include "catalogue/layout.h"
#include "desktop/fontFamilies.h"
#include "desktop/messageBox.h"
#include "desktop/toQString.h"
#include "words/notes.h"

namespace polkano {

const char* const kGothicFamily = layout::kDesignFamily;

namespace {

// How well a family's glyph forms suit Japanese: 0 made for Japanese, 1 no
// region named, 2 another region's member of a CJK family.
int regionRank(const QString& family) {
  static const QRegularExpression japanese(QStringLiteral("\\b(JP|Japanese)\\b"));
  static const QRegularExpression otherRegion(
      QStringLiteral("\\b(HK|TC|SC|KR|CN|TW|Korean|SimplifiedChinese|TraditionalChinese)\\b"));
  if (japanese.match(family).hasMatch()) return 0;
  return otherRegion.match(family).hasMatch() ? 2 : 1;
}

// The faces the game asks for by name that have more than one: the font
// database lists a face under its name in the locale's language and, under
// some locales, does not know it by the other.
QStringList namesOf(const QString& family) {
  const QStringList faces[] = {
      {QString::fromUtf8(kGothicFamily), QStringLiteral("MS PGothic")},
      {QString::fromLatin1(kMetricCompatibleFamily),
       QString::fromUtf8(kMetricCompatibleFamilyJapanese)},
  };
  for (const QStringList& names : faces)
    if (names.contains(family)) return names;
  return {family};
}

bool isMincho(const QString& family) {
  return family.contains(QLatin1String("Mincho"), Qt::CaseInsensitive) ||
         family.contains(QStringLiteral("明朝")) ||
         family.contains(QLatin1String("Serif"), Qt::CaseInsensitive);
}

}  // namespace

QStringList japaneseFallbacks(const QStringList& families) {
  QStringList gothics;
  for (const QString& family : families)
    if (!isMincho(family)) gothics.append(family);
  std::stable_sort(gothics.begin(), gothics.end(), [](const QString& a, const QString& b) {
    return regionRank(a) < regionRank(b);
  });
  return gothics;
}

bool installFonts() {
  QStringList substitutes;
  bool haveKnown = false;
  for (const QString& standIn : gothicStandIns())
    for (const QString& name : namesOf(standIn)) {
      substitutes.append(name);
      haveKnown = haveKnown || QFontDatabase::hasFamily(name);
    }
  const QStringList fallbacks =
      haveKnown ? QStringList() : japaneseFallbacks(QFontDatabase::families(QFontDatabase::Japanese));
  substitutes.append(fallbacks);
  QFont::insertSubstitutions(QString::fromUtf8(kGothicFamily), substitutes);
  // Menus, message boxes and small labels in the same gothic as the blocks,
  // rather than in whatever font the system falls back to for kana (which
  // would also load a second large font).
  QApplication::setFont(gothicFont(QApplication::font().pointSizeF()));
  return haveKnown || !fallbacks.isEmpty();
}

QFont gothicFont(qreal points) {
  QFont font(QString::fromUtf8(kGothicFamily));
  font.setPointSizeF(points);
  font.setStyleHint(QFont::SansSerif);
  return font;
}

bool isDesignFace(const QString& family) {
  return namesOf(QString::fromUtf8(kGothicFamily)).contains(family) ||
         namesOf(QString::fromLatin1(kMetricCompatibleFamily)).contains(family);
}

bool hasDesignMetrics(const QFont& font) { return isDesignFace(QFontInfo(font).family()); }

void tellMissingJapaneseFace(QWidget* window) {
  const words::Message message = words::missingJapaneseFaceMessage();
  showMessageBox(window, QMessageBox::Warning, toQString(message.title), toQString(message.text));
}

}  // namespace polkano
