#pragma once

#include <QFont>
#include <QStringList>

class QWidget;

namespace polkano {

// The family every control asks for; it is mapped to an installed Japanese
// gothic font by installFonts().
extern const char* const kGothicFamily;

// Maps kGothicFamily onto the best Japanese gothic font the system has and
// makes it the application's default family. Call once, after the
// application object exists. Returns false when no installed face covers
// Japanese at all.
bool installFonts();

// The gothic families of `families` (each covering Japanese), those drawn in
// Japanese glyph forms first: a CJK family's Japanese member before its
// untagged faces, and those before the members of other regions, which draw
// some kanji the way of Hong Kong, Taiwan, China or Korea. Mincho and serif
// faces are left out.
QStringList japaneseFallbacks(const QStringList& families);

// kGothicFamily at the given size in points.
QFont gothicFont(qreal points);

// The family is the face the windows were measured with, under any of its
// names (the font database names a face in the language of the locale).
bool isDesignFace(const QString& family);

// The font is drawn in the face the windows were measured with, so that every
// text fits its control at the design size as it stands.
bool hasDesignMetrics(const QFont& font);

// Tells the player, in a message box over the window, that no font on this
// system can show Japanese; in Japanese and English, since the Japanese may
// show as boxes.
void tellMissingJapaneseFace(QWidget* window);

}  // namespace polkano
