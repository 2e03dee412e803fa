#include "windows/fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

#include "catalogue/layout.h"
#include "windows/fontFamilies.h"

namespace polkano {

const char* const kGothicFamily = layout::kDesignFamily;

namespace {
// The layout's own face, under its Japanese and its English name, and the one
// drawn with its widths and heights.
bool isDesignFace(const QString& family) {
  return family == QString::fromUtf8(kGothicFamily) || family == QLatin1String("MS PGothic") ||
         family == QLatin1String(kMetricCompatibleFamily);
}
}  // namespace

void installFonts() {
  QStringList substitutes = gothicStandIns();
  bool haveKnown = false;
  for (const QString& family : substitutes) haveKnown = haveKnown || QFontDatabase::hasFamily(family);
  if (!haveKnown) {
    // Any other Japanese font, gothic rather than mincho.
    for (const QString& family : QFontDatabase::families(QFontDatabase::Japanese))
      if (!family.contains(QStringLiteral("Mincho"), Qt::CaseInsensitive) &&
          !family.contains(QStringLiteral("明朝")))
        substitutes.append(family);
  }
  QFont::insertSubstitutions(QString::fromUtf8(kGothicFamily), substitutes);
  // Menus, message boxes and small labels in the same gothic as the blocks,
  // rather than in whatever font the system falls back to for kana (which
  // would also load a second large font).
  QApplication::setFont(gothicFont(QApplication::font().pointSizeF()));
}

QFont gothicFont(qreal points) {
  QFont font(QString::fromUtf8(kGothicFamily));
  font.setPointSizeF(points);
  font.setStyleHint(QFont::SansSerif);
  return font;
}

bool hasDesignMetrics(const QFont& font) { return isDesignFace(QFontInfo(font).family()); }

}  // namespace polkano
