#include "desktop/fontFamilies.h"

namespace polkano {

// Japanese Windows has the layout's own font; where Windows lists it by its
// English name, that name finds it. Then a gothic drawn to its metrics, where
// someone installed one, then the gothic fonts of every Windows 10 and 11
// (Yu Gothic), and those that come with Japanese language support.
QStringList gothicStandIns() {
  return {QStringLiteral("MS PGothic"), QString::fromLatin1(kMetricCompatibleFamily),
          QStringLiteral("Yu Gothic UI"), QStringLiteral("Yu Gothic"),
          QStringLiteral("Meiryo UI"), QStringLiteral("Meiryo"),
          QStringLiteral("MS UI Gothic")};
}

}  // namespace polkano
