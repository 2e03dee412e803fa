#pragma once

#include <QStringList>

namespace polkano {

// Drawn with the widths and heights of the layout's own font; the font
// database names it so under a Japanese locale.
inline constexpr char kMetricCompatibleFamily[] = "IPAPGothic";
inline constexpr char kMetricCompatibleFamilyJapanese[] = "IPA Pゴシック";

// The families that stand in for the layout's own font where the system
// lacks it, best first: those drawn to its metrics, then the Japanese gothic
// fonts this system always has.
QStringList gothicStandIns();

}  // namespace polkano
