#include "desktop/fontFamilies.h"

namespace polkano {

// Metric-compatible first, so every expression fits its block as drawn.
QStringList gothicStandIns() {
  return {QString::fromLatin1(kMetricCompatibleFamily), QStringLiteral("Noto Sans CJK JP")};
}

}  // namespace polkano
