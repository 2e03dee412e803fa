#pragma once

// How texts stand in the windows, as the window tests measure them, and
// the screen a test runs on.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>

// A caption is drawn whole, inside the part of its button the style draws
// captions in (the trailing ideographic blank of a factored form draws nothing).
inline bool captionFits(const QPushButton* button) {
  QStyleOptionButton option;
  option.initFrom(button);
  const QRect room =
      button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
  return QFontMetrics(button->font()).horizontalAdvance(button->text().trimmed()) <= room.width();
}

// Runs the offscreen platform on one screen of the given size, described in
// a file in the directory; call before the application starts, as the
// platform reads it then.
inline void useScreenOfItsOwn(const QTemporaryDir& dir, int width, int height) {
  const QString config = dir.filePath(QStringLiteral("screens.json"));
  QFile file(config);
  const QByteArray screens = QByteArray(R"({"screens": [{"name": "test", "x": 0, "y": 0, "width": )") +
                             QByteArray::number(width) + ", \"height\": " +
                             QByteArray::number(height) + "}]}";
  if (!file.open(QIODevice::WriteOnly) || file.write(screens) < 0)
    qFatal("cannot write %s", qPrintable(config));
  file.close();
  // The platform's options are parted at colons, and a drive letter has one:
  // the file is named relative to here, so dir is best made here.
  qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" +
                                 QFile::encodeName(QDir::current().relativeFilePath(config)));
}
