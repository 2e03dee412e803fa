#include "windows/fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QStringList>

namespace polkano {

const char* const kGothicFamily = "ＭＳ Ｐゴシック";

void installFonts() {
  // Metric-compatible first, so every expression fits its block as drawn.
  QStringList substitutes = {QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP")};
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

}  // namespace polkano
