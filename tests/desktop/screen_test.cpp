// Where the windows go on a screen and how they fit it. The program runs on
// a small screen of its own: 800 x 480 pixels at a Qt scale factor of 1.5,
// 533 x 320 in Qt's pixels, too low for any of the three windows.

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include "game/random.h"
#include "layout.h"
#include "player.h"
#include "desktop/buttons.h"
#include "desktop/fonts.h"
#include "desktop/mainWindow.h"
#include "desktop/helpWindow.h"
#include "desktop/scoreList.h"
#include "desktop/placement.h"

using namespace polkano;

namespace {

// The whole frame lies on the screen's available area.
bool onScreen(const QWidget* window) {
  return window->screen()->availableGeometry().contains(window->frameGeometry());
}

// Each edge of a rectangle of the design, scaled by the factor, within a pixel.
bool near(const QRect& actual, const QRect& design, qreal factor) {
  auto within = [factor](int shown, int designed) {
    return std::abs(shown - designed * factor) <= 1;
  };
  return within(actual.left(), design.left()) && within(actual.top(), design.top()) &&
         within(actual.right() + 1, design.right() + 1) &&
         within(actual.bottom() + 1, design.bottom() + 1);
}

}  // namespace

class ScreenTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { installFonts(); }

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

  // The list (274 x 447) opens while the help (295 x 370) is already open:
  // it covers neither the help nor the main window.
  void besideTheOtherDialog_data() {
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("other");
    QTest::addColumn<QPoint>("expected");  // (-1, -1): no room, over the main window
    QTest::newRow("right of the main window, the help on its left")
        << QRect(0, 0, 1280, 1024) << QRect(0, 42, 46, 370) << QPoint(583, 42);
    QTest::newRow("beside the help") << QRect(0, 0, 1280, 1024) << QRect(583, 42, 295, 370)
                                     << QPoint(878, 42);
    QTest::newRow("below the help") << QRect(0, 0, 1000, 1024) << QRect(583, 42, 295, 370)
                                    << QPoint(583, 412);
    QTest::newRow("below the help moved to the right")
        << QRect(0, 0, 1000, 1024) << QRect(700, 100, 295, 370) << QPoint(700, 470);
    QTest::newRow("help moved away: right of the main window")
        << QRect(0, 0, 1280, 1024) << QRect(985, 600, 295, 370) << QPoint(583, 42);
    QTest::newRow("1024 x 768: no room") << QRect(0, 0, 1024, 768) << QRect(583, 42, 295, 370)
                                         << QPoint(-1, -1);
  }
  void besideTheOtherDialog() {
    QFETCH(QRect, available);
    QFETCH(QRect, other);
    QFETCH(QPoint, expected);
    const QRect main(46, 42, 537, 590);
    const auto at = besideMainWindow(main, QSize(274, 447), available, other);
    QCOMPARE(at.value_or(QPoint(-1, -1)), expected);
    if (at) {
      const QRect place(*at, QSize(274, 447));
      QVERIFY(!place.intersects(main) && !place.intersects(other) && available.contains(place));
    }
  }

  // The main window is 535 x 575 (its menu bar 18 high), the help window
  // 293 x 346; frames in device pixels, as a window manager draws them.
  void factorThatFits_data() {
    QTest::addColumn<QSize>("available");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<qreal>("expected");
    const QSize main(535, 575), help(293, 346), thin(2, 21);
    QTest::newRow("1024 x 768: fits") << QSize(1024, 768) << 1.0 << main << thin << 1.0;
    QTest::newRow("800 x 600 without a frame")
        << QSize(800, 600) << 1.0 << main << QSize(0, 0) << 1.0;
    QTest::newRow("frame height exactly") << QSize(537, 596) << 1.0 << main << thin << 1.0;
    QTest::newRow("one pixel short") << QSize(537, 595) << 1.0 << main << thin << 574.0 / 575;
    QTest::newRow("1280 x 1024 at 2: the frame halves")
        << QSize(640, 512) << 2.0 << main << thin << 501.0 / 575;
    QTest::newRow("1366 x 768 at 1.5: a fractional frame, whole pixels of room")
        << QSize(911, 512) << 1.5 << main << thin << 498.0 / 575;
    QTest::newRow("a tall frame") << QSize(1366, 600) << 1.0 << main << QSize(8, 60) << 540.0 / 575;
    QTest::newRow("narrow: the width decides")
        << QSize(500, 1000) << 1.0 << main << thin << 498.0 / 535;
    QTest::newRow("help on 800 x 480 at 1.5")
        << QSize(533, 320) << 1.5 << help << thin << 306.0 / 346;
    QTest::newRow("help on 1366 x 768 at 1.5: fits")
        << QSize(911, 512) << 1.5 << help << thin << 1.0;
    QTest::newRow("no room at all: the smallest factor")
        << QSize(100, 10) << 1.0 << main << thin << 0.25;
  }
  void factorThatFits() {
    QFETCH(QSize, available);
    QFETCH(qreal, ratio);
    QFETCH(QSize, window);
    QFETCH(QSize, frame);
    QFETCH(qreal, expected);
    QCOMPARE(fitFactor(available, ratio, window, frame), expected);
  }

  // At factor 1 every length is the design's own rounding; scaled, each is
  // rounded to the nearest pixel.
  void lengthsAtAScale() {
    for (int twips = 0; twips <= 9000; ++twips) QCOMPARE(WindowScale().px(twips), px(twips));
    const WindowScale half(0.5);
    // Scaled, the far edges are rounded as the near ones: at 69 and 272.5 (273) pixels.
    QCOMPARE(half.place(120, 7680, 1950, 495), QRect(QPoint(4, 256), QPoint(69 - 1, 273 - 1)));
    QCOMPARE(WindowScale().font(14.25), gothicFont(14.25));
    QCOMPARE(half.font(14.25).pointSizeF(), 7.0);  // never above the scaled size
  }

  void keptInside_data() {
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QPoint>("expected");
    QTest::newRow("already inside") << QPoint(40, 0) << QPoint(40, 0);
    QTest::newRow("past the bottom: raised") << QPoint(40, 37) << QPoint(40, 4);
    QTest::newRow("past the right: moved left") << QPoint(200, 2) << QPoint(170, 2);
    QTest::newRow("above the panel: lowered") << QPoint(10, -20) << QPoint(10, 0);
  }
  void keptInside() {
    QFETCH(QPoint, at);
    QFETCH(QPoint, expected);
    QCOMPARE(polkano::keptInside(at, QSize(470, 516), QRect(0, 0, 640, 520)), expected);
  }

  // A window placed over another has its frame centred on the other's,
  // whether or not its native window exists yet (a message box's does when
  // it places itself, the list's and the help's do not).
  void placedOverAnother() {
    QWidget main;
    main.setFixedSize(300, 200);
    main.move(20, 10);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    for (bool created : {false, true}) {
      QWidget over(&main, Qt::Window);
      over.setFixedSize(120, 60);
      if (created) over.winId();
      placeOver(&over, &main);
      over.show();
      QVERIFY(QTest::qWaitForWindowExposed(&over));
      const QPoint apart = over.frameGeometry().center() - main.frameGeometry().center();
      QVERIFY2(qAbs(apart.x()) <= 1 && qAbs(apart.y()) <= 1,
               qPrintable(QStringLiteral("created %1: %2, %3")
                              .arg(created).arg(apart.x()).arg(apart.y())));
    }
  }

  // On the small screen the main window is drawn smaller as a whole and
  // lies inside the screen; its captions and expressions still fit.
  void mainWindowShrinksToTheScreen() {
    ProgramValues values;
    SplitMix64 random(42);
    ManualClock clock;
    MainWindow mainWindow(values, random, clock);
    mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
    QVERIFY(onScreen(&mainWindow));
    const qreal factor = mainWindow.centralWidget()->height() / 557.0;
    QVERIFY2(factor < 0.6 && factor > 0.5, qPrintable(QString::number(factor)));
    QVERIFY(near(mainWindow.centralWidget()->geometry().translated(0, -mainWindow.centralWidget()->y()),
                 QRect(0, 0, 535, 557), factor));
    // The blocks keep their grid, edge to edge, inside the client area.
    for (int i = 0; i < kBlockCount; ++i) {
      const QRect block = mainWindow.block(i)->geometry();
      QVERIFY(near(block, QRect(8 + 130 * (i / 15), 512 - 33 * (i % 15), 130, 33), factor));
      if (i % 15 > 0) QCOMPARE(mainWindow.block(i - 1)->geometry().top(), block.bottom() + 1);
      if (i >= 15) QCOMPARE(mainWindow.block(i - 15)->geometry().right() + 1, block.left());
    }
    const qreal points = mainWindow.block(0)->font().pointSizeF();
    QVERIFY(points <= 14.25 * factor && points > 14.25 * factor - 0.25);

    // Deals of every form at the highest level, and the longest captions of
    // the command buttons.
    mainWindow.findChild<QAction*>(QStringLiteral("kyu_3"))->trigger();
    for (int deal = 0; deal < 40; ++deal) {
      mainWindow.findChild<QAction*>(QStringLiteral("en_%1").arg(deal % kFormCount))->trigger();
      for (QPushButton* button : mainWindow.centralWidget()->findChildren<QPushButton*>())
        QVERIFY2(captionFits(button), qPrintable(button->text()));
    }
    QVERIFY(mainWindow.grab().save(QStringLiteral("form1-small-screen.png")));
  }

  // The list and the help shrink by factors of their own and open over the
  // main window, for which there is no room beside it.
  void listAndHelpShrinkToo() {
    QTemporaryDir dir;
    ProgramValues values;
    SplitMix64 random(1);
    ManualClock clock;
    MainWindow mainWindow(values, random, clock);
    mainWindow.setRecordDirectories(dir.path(), dir.filePath(QStringLiteral("fallback")));
    mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));

    mainWindow.findChild<QAction*>(QStringLiteral("m1c"))->trigger();
    auto* list = mainWindow.findChild<ScoreList*>();
    QVERIFY(list);
    QVERIFY(QTest::qWaitForWindowExposed(list));
    QVERIFY(list->height() < 418 && list->height() > 300);
    QVERIFY(onScreen(list));
    const qreal listFactor = list->width() / 272.0;
    QVERIFY(near(list->findChild<QLabel*>(QStringLiteral("namae_1"))->geometry(),
                 QRect(64, 110, 113, 25), listFactor));
    for (QPushButton* button : list->findChildren<QPushButton*>())
      QVERIFY2(captionFits(button), qPrintable(button->text()));
    list->close();

    mainWindow.findChild<QAction*>(QStringLiteral("m5c"))->trigger();
    auto* help = mainWindow.findChild<HelpWindow*>();
    QVERIFY(help);
    QVERIFY(QTest::qWaitForWindowExposed(help));
    QVERIFY(help->height() < 346 && help->height() > 250);
    QVERIFY(onScreen(help));
    const qreal helpFactor = help->height() / 346.0;
    auto* title = help->findChild<QLabel*>(QStringLiteral("Label1"));
    QVERIFY(title->font().pointSizeF() <= 19.5 * helpFactor);
    // No paragraph wraps into more lines than its place holds in the design.
    const int designWidths[] = {258, 257, 257};
    for (int i = 0; i < 3; ++i) {
      auto* paragraph = help->findChild<QLabel*>(QStringLiteral("Label%1").arg(i + 2));
      QVERIFY(wrappedLines(paragraph->text(), paragraph->font(), paragraph->width()) <=
              wrappedLines(paragraph->text(), gothicFont(10.5), designWidths[i]));
    }
    QVERIFY(help->grab().save(QStringLiteral("form2-small-screen.png")));
  }
};

// The screen is set up before the application starts, as the platform reads it then.
int main(int argc, char* argv[]) {
  QTemporaryDir dir(QStringLiteral("screen_test-XXXXXX"));  // here: see useScreenOfItsOwn
  useScreenOfItsOwn(dir, 800, 480);
  qputenv("QT_SCALE_FACTOR", "1.5");
  QApplication app(argc, argv);
  ScreenTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "screen_test.moc"
