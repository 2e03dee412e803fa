#pragma once

#include <QFont>

namespace polkano {

// The family every control asks for; it is mapped to an installed Japanese
// gothic font by installFonts().
extern const char* const kGothicFamily;

// Maps kGothicFamily onto the best Japanese gothic font the system has and
// makes it the application's default family. Call once, after the
// application object exists.
void installFonts();

// kGothicFamily at the given size in points.
QFont gothicFont(qreal points);

// The font is drawn in the face the windows were measured with, so that every
// text fits its control at the design size as it stands.
bool hasDesignMetrics(const QFont& font);

}  // namespace polkano
