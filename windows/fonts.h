#pragma once

#include <QFont>

namespace polkano {

// The family every control asks for; it is mapped to an installed Japanese
// gothic font by installFontSubstitutes().
extern const char* const kGothicFamily;

// Maps kGothicFamily onto the best Japanese gothic font the system has.
void installFontSubstitutes();

// kGothicFamily at the given size in points.
QFont gothicFont(qreal points);

}  // namespace polkano
