// Where the windows go on a screen and how they fit it.

#include <QTest>

#include "windows/placement.h"

using namespace polkano;

class ScreenTest : public QObject {
  Q_OBJECT
 private slots:
  // A main window frame of 537 x 590 at 46, 42 and a list frame of 274 x 447.
  void besideTheMainWindow_data() {
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("mainFrame");
    QTest::addColumn<QPoint>("expected");  // (-1, -1): no room, centred over it
    const QRect main(46, 42, 537, 590);
    QTest::newRow("room to the right") << QRect(0, 0, 1280, 1024) << main << QPoint(583, 42);
    QTest::newRow("right edge exactly") << QRect(0, 0, 857, 1024) << main << QPoint(583, 42);
    QTest::newRow("one pixel short: left")
        << QRect(0, 0, 856, 1024) << QRect(400, 42, 456, 590) << QPoint(126, 42);
    QTest::newRow("no room either side") << QRect(0, 0, 800, 600) << main << QPoint(-1, -1);
    QTest::newRow("low main window: raised to fit")
        << QRect(0, 0, 1280, 700) << QRect(46, 400, 537, 300) << QPoint(583, 253);
    QTest::newRow("a panel on the left and top")
        << QRect(60, 30, 1220, 994) << QRect(700, 10, 537, 590) << QPoint(426, 30);
    QTest::newRow("screen lower than the list") << QRect(0, 0, 1280, 400) << main << QPoint(-1, -1);
  }
  void besideTheMainWindow() {
    QFETCH(QRect, available);
    QFETCH(QRect, mainFrame);
    QFETCH(QPoint, expected);
    const auto at = besideMainWindow(mainFrame, QSize(274, 447), available);
    QCOMPARE(at.value_or(QPoint(-1, -1)), expected);
  }
};

QTEST_MAIN(ScreenTest)
#include "screen_test.moc"
