#include <QAccessible>
#include <QElapsedTimer>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QTimer>
#include <memory>

#include "player.h"
#include "position.h"
#include "waits.h"
#include "desktop/announcer.h"
#include "desktop/blockButton.h"
#include "desktop/focusReports.h"
#include "desktop/fonts.h"
#include "desktop/mainWindow.h"
#include "desktop/toQString.h"
#include "words/notes.h"

using namespace polkano;

namespace {

// A main window with its own values, a seeded generator and a hand-set clock.
struct Window {
  explicit Window(uint64_t seed = 1) : random(seed), mainWindow(values, random, clock) {
    mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
  }
  template <typename T>
  T* find(const QString& name) {
    T* child = mainWindow.findChild<T*>(name);
    if (!child) qFatal("no control named %s", qPrintable(name));
    return child;
  }
  QPushButton* button(const char* name) { return find<QPushButton>(QString::fromLatin1(name)); }
  QAction* item(const QString& name) { return find<QAction>(name); }
  BlockButton* suu(int index) { return mainWindow.block(index); }
  QTimer* timer() { return find<QTimer>(QStringLiteral("Timer1")); }
  // Opens a top-level menu as a player would, so its enabling rules run.
  void openMenu(const char* name) {
    QMenu* menu = find<QMenu>(QString::fromLatin1(name));
    menu->popup(mainWindow.mapToGlobal(QPoint(0, 0)));
    QTRY_VERIFY_WITH_TIMEOUT(menu->isVisible(), kSoonMs);
    menu->hide();
  }
  void pressBlock(int index, Qt::MouseButton mouse = Qt::LeftButton) {
    QTest::mousePress(suu(index), mouse);
    QTest::mouseRelease(suu(index), mouse);
  }
  // Deals at the level as a player does, then plays on the position written
  // one string per column (codes from row 0 up).
  void setUp(int level, const std::vector<std::string_view>& columns) {
    item(QStringLiteral("kyu_%1").arg(level - 1))->trigger();
    if (!mainWindow.game().dealt()) button("Command1")->click();
    QVERIFY(mainWindow.game().setUp(testing::position(rowCountForLevel(level), columns)));
  }

  ProgramValues values;
  SplitMix64 random;
  ManualClock clock;
  MainWindow mainWindow;
};

// The focused button looks different from itself without the focus, in
// every style this system offers (a style draws the focus mark only after
// the keyboard moved the focus in the window).
void focusMarkShows(QPushButton* button) {
  button->window()->activateWindow();  // back from the win's message box
  QVERIFY(QTest::qWaitForWindowActive(button->window()));
  QVERIFY(button->hasFocus());
  QWidget* other = button->window()->findChild<QPushButton*>(QStringLiteral("Command5"));
  QStyle* own = button->style();
  for (const QString& key : QStyleFactory::keys()) {
    std::unique_ptr<QStyle> style(QStyleFactory::create(key));
    button->setStyle(style.get());
    button->setFocus();
    const QImage focused = button->grab().toImage();
    other->setFocus();
    const QImage unfocused = button->grab().toImage();
    button->setFocus();
    button->setStyle(own);
    QVERIFY2(focused != unfocused, qPrintable(key + QStringLiteral(": no focus mark")));
  }
}

QString accessible(QWidget* widget, QAccessible::Text what) {
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(widget);
  return a ? a->text(what) : QStringLiteral("<none>");
}

// What a screen reader reads when the focus has settled: the focused
// widget's name and description (a step of the focus away and back first).
// What a screen reader says after a command: the focused control, with the
// note in its description when the focus came to it, or the note that the
// notification object showed when the focus was there already.
QString heard(Window& w) {
  QTest::qWait(1);
  auto* pending = w.mainWindow.findChild<QTimer*>(QStringLiteral("readerNoteTimer"));
  if (!QTest::qWaitFor([&] { return !pending->isActive(); }, 2000)) return QStringLiteral("<no note>");
  QWidget* here = w.mainWindow.focusWidget();
  if (!here) return QStringLiteral("<no focus>");
  QWidget* note = w.mainWindow.findChild<QWidget*>(QStringLiteral("readerNote"));
  QString told = accessible(here, QAccessible::Description);
  if (note->isVisible()) {
    told = accessible(note, QAccessible::Name);
    note->hide();  // heard once
  }
  // Trimmed of the blank that ends what a reader says.
  return accessible(here, QAccessible::Name).trimmed() + QLatin1Char(' ') + told.trimmed();
}

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { installFonts(); }

  void startState() {
    Window w;
    QVERIFY(w.mainWindow.windowTitle().startsWith(QStringLiteral("ポルカノ　展開・因数分解(")));
    QVERIFY(w.mainWindow.windowTitle().endsWith(QLatin1Char(')')));
    QWidget* client = w.mainWindow.centralWidget();
    QCOMPARE(client->size(), QSize(535, 557));
    QCOMPARE(client->palette().color(QPalette::Window), QColor(0, 128, 0));
    QCOMPARE(w.mainWindow.size(), w.mainWindow.minimumSize());
    QCOMPARE(w.mainWindow.size(), w.mainWindow.maximumSize());

    const struct {
      const char* name;
      QString caption;
      QRect geometry;
    } commands[] = {
        {"Command1", QStringLiteral("スタート：初級"), QRect(8, 8, 129, 33)},
        {"Command3", QStringLiteral("式の形"), QRect(152, 8, 113, 33)},
        {"Command4", QStringLiteral("Time:  0:00:00"), QRect(328, 8, 137, 33)},
        {"Command5", QStringLiteral("終了"), QRect(480, 8, 49, 33)},
    };
    for (const auto& c : commands) {
      QCOMPARE(w.button(c.name)->text(), c.caption);
      QCOMPARE(w.button(c.name)->geometry(), c.geometry);
    }
    for (int i = 0; i < kBlockCount; ++i) {
      BlockButton* b = w.find<BlockButton>(QStringLiteral("suu_%1").arg(i));
      QCOMPARE(b->text(), QStringLiteral(" %1").arg(i));
      QCOMPARE(b->geometry(), QRect(8 + 130 * (i / 15), 512 - 33 * (i % 15), 130, 33));
      QVERIFY(b->isVisible());
      QCOMPARE(b->font().family(), QString::fromUtf8(kGothicFamily));
      QCOMPARE(b->font().pointSizeF(), 14.25);
    }
    QCOMPARE(w.suu(59)->geometry().topLeft(), QPoint(398, 50));  // 5970, 750 twips
    QCOMPARE(w.suu(15)->geometry().topLeft(), QPoint(138, 512));  // 2070, 7680 twips
    for (int i = 0; i < kLevelCount; ++i)
      QCOMPARE(w.item(QStringLiteral("kyu_%1").arg(i))->isChecked(), i == 1);
    for (int i = 0; i < kFormCount; ++i)
      QCOMPARE(w.item(QStringLiteral("en_%1").arg(i))->isChecked(), i == 0);
    QVERIFY(!w.timer()->isActive());

    w.openMenu("m1");
    QVERIFY(!w.item(QStringLiteral("m1b"))->isEnabled());
    w.openMenu("m5");
    QVERIFY(!w.item(QStringLiteral("m5a"))->isEnabled());
    QVERIFY(!w.item(QStringLiteral("m5b"))->isEnabled());

    // Focus order: Command1, Command3, Command4, the blocks, Command5.
    QCOMPARE(w.button("Command1")->nextInFocusChain(), w.button("Command3"));
    QCOMPARE(w.button("Command4")->nextInFocusChain(), w.suu(0));
    QCOMPARE(w.suu(59)->nextInFocusChain(), w.button("Command5"));

    // Presses on the numbered buttons before a deal change nothing.
    w.pressBlock(0);
    w.pressBlock(15, Qt::RightButton);
    QVERIFY(!w.suu(0)->isItalic());
    QCOMPARE(w.suu(0)->text(), QStringLiteral(" 0"));
  }

  void spaceBeforeTheFirstDealSaysHowToDeal() {
    Window w;
    QApplication::setActiveWindow(&w.mainWindow);
    QVERIFY(QTest::qWaitForWindowActive(&w.mainWindow));
    w.suu(5)->setFocus();
    QTest::keyClick(w.suu(5), Qt::Key_Space);
    QCOMPARE(heard(w), QStringLiteral("5 まだゲームを配っていません スタートボタンか Ctrl N で配ります"));
    QVERIFY(!w.mainWindow.game().dealt());
  }

  void menusHaveTheirCaptionsInOrder() {
    Window w;
    const QStringList expected = {
        QStringLiteral("スタート|開始|再開|-|一覧|-|終了"),
        QStringLiteral("レベル|練習|初級|中級|上級"),
        QStringLiteral("式の形|M(x+y)|(x+a)(x+b)|(a+b)~(a-b)~|(a+b)(a-b)|すべて"),
        QStringLiteral("ヘルプ|サーチ|１つ前|-|説明"),
    };
    QStringList seen;
    for (QAction* top : w.mainWindow.menuBar()->actions()) {
      QStringList parts = {top->text()};
      for (QAction* a : top->menu()->actions()) parts << (a->isSeparator() ? "-" : a->text());
      seen << parts.join(QLatin1Char('|'));
    }
    QCOMPARE(seen, expected);
  }

  // Each menu key does what its item does, and nothing while the item's
  // rule would disable it at that moment, whatever the menu showed when it
  // was last opened.
  void menuKeysObeyTheirItemsRules_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("fires");
    const QKeySequence deal(Qt::CTRL | Qt::Key_N), restart(Qt::Key_F5), undo(Qt::CTRL | Qt::Key_Z),
        hint(Qt::CTRL | Qt::Key_F), list(Qt::CTRL | Qt::Key_H), help(Qt::Key_F1), quit(Qt::CTRL | Qt::Key_Q);
    QTest::newRow("開始 before a deal") << "m1a" << deal << "fresh" << true;
    QTest::newRow("再開 right after a deal") << "m1b" << restart << "dealt" << false;
    QTest::newRow("再開 after a removal") << "m1b" << restart << "removed" << true;
    QTest::newRow("１つ前 right after a deal") << "m5b" << undo << "dealt" << false;
    QTest::newRow("１つ前 after a removal") << "m5b" << undo << "removed" << true;
    QTest::newRow("サーチ right after a deal") << "m5a" << hint << "dealt" << false;
    QTest::newRow("サーチ after a removal") << "m5a" << hint << "removed" << true;
    QTest::newRow("一覧 before a deal") << "m1c" << list << "fresh" << true;
    QTest::newRow("説明 before a deal") << "m5c" << help << "fresh" << true;
    QTest::newRow("終了 during a game") << "m1d" << quit << "removed" << true;
  }
  void menuKeysObeyTheirItemsRules() {
    QFETCH(QString, item);
    QFETCH(QKeySequence, key);
    QFETCH(QString, state);
    QFETCH(bool, fires);
    Window w;
    QApplication::setActiveWindow(&w.mainWindow);
    QVERIFY(QTest::qWaitForWindowActive(&w.mainWindow));
    QCOMPARE(w.item(item)->shortcut(), key);  // shown beside the caption
    auto openBothMenus = [&] {
      w.openMenu("m1");
      w.openMenu("m5");
    };
    if (state == "dealt") {  // the menus last opened while the items were enabled
      w.setUp(1, {"1 2 3", "-1 -2 -3"});
      w.pressBlock(0);
      w.pressBlock(15);
      openBothMenus();
      w.button("Command1")->click();
    } else if (state == "removed") {  // the menus last opened while they were disabled
      w.setUp(1, {"1 2 3", "-1 -2 -3"});
      openBothMenus();
      w.pressBlock(0);
      w.pressBlock(15);
    }
    const Game& game = w.mainWindow.game();
    const int16_t moveBefore = game.moveNo();
    QSignalSpy triggered(w.item(item), &QAction::triggered);
    QTest::keySequence(&w.mainWindow, key);
    QCOMPARE(triggered.count(), fires ? 1 : 0);
    if (!fires) {
      QCOMPARE(game.moveNo(), moveBefore);
      for (int i = 0; i < kBlockCount; ++i) QVERIFY(!w.suu(i)->isUnderlined());
      return;
    }
    // What the item does.
    if (item == "m1a") QVERIFY(game.dealt() && w.timer()->isActive());
    if (item == "m1b" || item == "m5b") QCOMPARE(game.moveNo(), 1);
    if (item == "m1b") QVERIFY(w.suu(0)->isVisible() && w.suu(15)->isVisible());
    if (item == "m5a") QVERIFY(w.suu(game.hint().a)->isUnderlined());
    if (item == "m1c")
      QTRY_VERIFY_WITH_TIMEOUT(
          w.mainWindow.findChild<QWidget*>(QStringLiteral("Form3"))->isVisible(), kSoonMs);
    if (item == "m5c")
      QTRY_VERIFY_WITH_TIMEOUT(
          w.mainWindow.findChild<QWidget*>(QStringLiteral("Form2"))->isVisible(), kSoonMs);
    if (item == "m1d") QVERIFY(!w.mainWindow.isVisible());
  }

  void levelSelection_data() {
    QTest::addColumn<int>("kyu");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("rows");
    QTest::newRow("練習") << 0 << QStringLiteral("スタート：練習") << 3;
    QTest::newRow("初級") << 1 << QStringLiteral("スタート：初級") << 7;
    QTest::newRow("中級") << 2 << QStringLiteral("スタート：中級") << 11;
    QTest::newRow("上級") << 3 << QStringLiteral("スタート:上級") << 15;
  }
  void levelSelection() {
    QFETCH(int, kyu);
    QFETCH(QString, caption);
    QFETCH(int, rows);
    Window w;
    w.item(QStringLiteral("kyu_%1").arg(kyu))->trigger();
    QCOMPARE(w.button("Command1")->text(), caption);
    for (int i = 0; i < kLevelCount; ++i)
      QCOMPARE(w.item(QStringLiteral("kyu_%1").arg(i))->isChecked(), i == kyu);
    const bool dealt = kyu != 1;  // 初級 is already in force: nothing is dealt
    QCOMPARE(w.timer()->isActive(), dealt);
    for (int i = 0; i < kBlockCount; ++i) {
      QCOMPARE(w.suu(i)->isVisible(), !dealt || i % 15 < rows);
      if (!dealt) QCOMPARE(w.suu(i)->text(), QStringLiteral(" %1").arg(i));
    }
    if (dealt) {
      QCOMPARE(w.button("Command3")->text(), QStringLiteral("M(x+y)"));
      QCOMPARE(w.timer()->interval(), 200);
    }
    // Choosing it again deals nothing.
    const QString before = w.suu(0)->text();
    w.item(QStringLiteral("kyu_%1").arg(kyu))->trigger();
    QCOMPARE(w.suu(0)->text(), before);
    QVERIFY(w.item(QStringLiteral("kyu_%1").arg(kyu))->isChecked());
  }

  void formSelection() {
    Window w;
    w.item(QStringLiteral("en_0"))->trigger();  // in force: no deal
    QVERIFY(!w.timer()->isActive());
    QVERIFY(w.item(QStringLiteral("en_0"))->isChecked());
    for (int form = 1; form <= 4; ++form) {
      w.item(QStringLiteral("en_%1").arg(form))->trigger();
      for (int i = 0; i < kFormCount; ++i)
        QCOMPARE(w.item(QStringLiteral("en_%1").arg(i))->isChecked(), i == form);
      QCOMPARE(w.button("Command3")->text(), QString::fromStdU32String(formLabel(form)));
      // Read in words: never the name of "~".
      QVERIFY(!w.button("Command3")->accessibleName().contains(QLatin1Char('~')));
      QVERIFY(!w.button("Command3")->accessibleName().isEmpty());
      QCOMPARE(w.values.exprForm, form);
      QVERIFY(w.timer()->isActive());
      // Every shown block carries its cell's text, bold exactly for expansions.
      const Game& game = w.mainWindow.game();
      for (int i = 0; i < kBlockCount; ++i) {
        if (rowOf(i) >= game.rowCount()) continue;
        const Cell& cell = game.cell(columnOf(i), rowOf(i));
        QCOMPARE(w.suu(i)->text(), QString::fromStdU32String(cell.text));
        QCOMPARE(w.suu(i)->isBold(), cell.code < 0);
      }
    }
  }

  void clockTicksFromTheDeal() {
    Window w;
    w.clock.now = 100.4;
    w.button("Command1")->click();
    w.clock.now = 165.6;  // 65.2 s after the deal at 100
    QTRY_COMPARE_WITH_TIMEOUT(w.button("Command4")->text(), QStringLiteral("Time: 0:01:06"),
                              kSoonMs);
  }

  void ticksWithinASecondRepaintNothing() {
    Window w;
    w.clock.now = 100.0;
    w.button("Command1")->click();
    QPushButton* clockButton = w.button("Command4");
    QTRY_COMPARE_WITH_TIMEOUT(clockButton->text(), QStringLiteral("Time: 0:00:00"), kSoonMs);
    // The deal's own repaint is done before the ticks are watched (a loaded
    // machine may leave it pending until now).
    QCoreApplication::processEvents();
    struct PaintCounter : QObject {
      int paints = 0;
      bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
      }
    } counter;
    clockButton->installEventFilter(&counter);
    QTest::qWait(700);  // three ticks or more, all in the same second
    QCOMPARE(counter.paints, 0);
    w.clock.now = 101.0;
    QTRY_VERIFY_WITH_TIMEOUT(counter.paints > 0, kSoonMs);
    QCOMPARE(clockButton->text(), QStringLiteral("Time: 0:00:01"));
  }

  // A whole game at 練習 by mouse presses alone, right button included.
  void winAtPracticeLevel() {
    Window w(5);
    w.item(QStringLiteral("kyu_0"))->trigger();
    BoxAnswerer answerer;
    bool timerWasStopped = false;
    answerer.whileOpen = [&] { timerWasStopped = !w.timer()->isActive(); };
    const Game& game = w.mainWindow.game();
    Qt::MouseButton mouse = Qt::RightButton;
    for (int move = 0; move < 6; ++move) {
      const auto pair = game.searchPair();  // the pair the hint would show
      if (!pair) break;
      const int a = pair->a, b = pair->b;
      w.pressBlock(a, mouse);
      QVERIFY(w.suu(a)->isItalic());
      w.pressBlock(b, mouse);
      mouse = mouse == Qt::RightButton ? Qt::LeftButton : Qt::MiddleButton;
      if (game.moveNo() == 1) break;
      QVERIFY(w.button("Command1")->hasFocus());
    }
    if (game.moveNo() != 1) QSKIP("this deal ran into a dead end");
    QCOMPARE(answerer.seen.size(), size_t(1));
    QCOMPARE(answerer.seen[0].title, QStringLiteral("いい"));
    QCOMPARE(answerer.seen[0].text, QStringLiteral("おめでとう"));
    QCOMPARE(answerer.seen[0].icon, QMessageBox::Warning);
    QVERIFY(timerWasStopped);
    QVERIFY(!w.mainWindow.findChild<QWidget*>(QStringLiteral("Form3")));  // no list: practice times are not kept
    QCOMPARE(w.values.ownBest, ProgramValues().ownBest);
    for (int i = 0; i < kBlockCount; ++i) QVERIFY(!w.suu(i)->isVisible());
    w.openMenu("m1");
    QVERIFY(!w.item(QStringLiteral("m1b"))->isEnabled());
    w.openMenu("m5");
    QVERIFY(!w.item(QStringLiteral("m5a"))->isEnabled());
    QVERIFY(!w.item(QStringLiteral("m5b"))->isEnabled());
  }

  void deadEndThenUndoAndRestart() {
    Window w;
    // Removing 9 and -9 leaves pairs that never lie in line.
    w.setUp(1, {"1 2 9", "3 4 -9", "-2 -1", "-4 -3"});
    BoxAnswerer answerer;
    bool clockRanWhileOpen = false;
    answerer.whileOpen = [&] { clockRanWhileOpen = w.timer()->isActive(); };
    w.pressBlock(blockIndex(0, 2));
    w.pressBlock(blockIndex(1, 2));
    QTRY_COMPARE_WITH_TIMEOUT(answerer.seen.size(), size_t(1), kSoonMs);
    QCOMPARE(answerer.seen[0].title, QStringLiteral("ダメ"));
    QCOMPARE(answerer.seen[0].text, QStringLiteral("もうできません"));
    QCOMPARE(answerer.seen[0].icon, QMessageBox::Warning);
    QVERIFY(clockRanWhileOpen);
    QVERIFY(!w.timer()->isActive());
    QVERIFY(!w.suu(blockIndex(0, 2))->isVisible());

    w.openMenu("m1");
    QVERIFY(w.item(QStringLiteral("m1b"))->isEnabled());
    w.openMenu("m5");
    QVERIFY(!w.item(QStringLiteral("m5a"))->isEnabled());
    QVERIFY(w.item(QStringLiteral("m5b"))->isEnabled());
    w.button("Command3")->click();  // no hint known: nothing happens
    QVERIFY(!w.mainWindow.game().hintUsed());

    w.item(QStringLiteral("m5b"))->trigger();  // undo
    QVERIFY(w.suu(blockIndex(0, 2))->isVisible());
    QVERIFY(w.timer()->isActive());
    w.openMenu("m5");
    QVERIFY(!w.item(QStringLiteral("m5b"))->isEnabled());

    w.pressBlock(blockIndex(0, 2));
    w.pressBlock(blockIndex(1, 2));
    QTRY_COMPARE_WITH_TIMEOUT(answerer.seen.size(), size_t(2), kSoonMs);
    w.item(QStringLiteral("m1b"))->trigger();  // restart: the dealt position, clock running
    QVERIFY(w.timer()->isActive());
    QCOMPARE(w.timer()->interval(), 200);
    QCOMPARE(w.mainWindow.game().moveNo(), 1);
    const QString told = heard(w);
    QVERIFY2(told.endsWith(QStringLiteral("残り 10 個 時計がまた動き出しました 新しいゲームを配ります")), qPrintable(told));
  }

  void hintUnderlinesThePair() {
    Window w;
    w.setUp(1, {"1 2 3", "-1 -2 -3"});
    w.button("Command3")->click();  // right after a deal: nothing
    QVERIFY(!w.mainWindow.game().hintUsed());
    w.pressBlock(blockIndex(0, 0));
    w.pressBlock(blockIndex(1, 0));
    w.openMenu("m5");
    QVERIFY(w.item(QStringLiteral("m5a"))->isEnabled());
    w.item(QStringLiteral("m5a"))->trigger();
    QVERIFY(w.mainWindow.game().hintUsed());
    const int a = w.mainWindow.game().hint().a, b = w.mainWindow.game().hint().b;
    QVERIFY(w.suu(a)->isUnderlined());
    QVERIFY(w.suu(b)->isUnderlined());
    // A wrong second pick clears both marks; the hint stays used.
    w.pressBlock(blockIndex(0, 0));
    w.pressBlock(blockIndex(0, 1));
    QVERIFY(!w.suu(a)->isUnderlined());
    QVERIFY(!w.suu(b)->isUnderlined());
    w.item(QStringLiteral("m1b"))->trigger();
    QVERIFY(w.mainWindow.game().hintUsed());
  }

  // A waiting pick shows a dark frame besides its italic, and loses both together.
  void waitingPickIsFramed() {
    Window w;
    w.setUp(1, {"1 2 3", "-1 -2 -3"});
    BlockButton* b = w.suu(0);
    const QImage plain = b->grab().toImage();
    w.pressBlock(0);
    const QImage picked = b->grab().toImage();
    QVERIFY(b->isItalic());
    const QPoint onFrame(4 * plain.width() / 130, plain.height() / 2);
    QCOMPARE(QColor(picked.pixel(onFrame)), QColor(Qt::black));
    QVERIFY(QColor(plain.pixel(onFrame)) != QColor(Qt::black));
    QVERIFY(w.mainWindow.grab().save(QStringLiteral("pick.png")));  // to look at
    w.pressBlock(0);  // the same block again drops the pick
    QVERIFY(!b->isItalic());
    QCOMPARE(b->grab().toImage(), plain);
    w.pressBlock(1);
    w.pressBlock(16);  // a second pick ends it too
    QVERIFY(!w.suu(1)->isItalic());
    QCOMPARE(QColor(w.suu(1)->grab().toImage().pixel(onFrame)),
             QColor(w.suu(16)->grab().toImage().pixel(onFrame)));
  }

  void keyboardAndAccessibilityPressesPick() {
    Window w;
    w.setUp(1, {"1 2 3", "-1 -2 -3"});
    w.suu(0)->setFocus();
    QTest::keyClick(w.suu(0), Qt::Key_Space);
    QVERIFY(w.suu(0)->isItalic());
    // The press action of the accessibility interface, as a screen reader does it.
    QAccessibleInterface* partner = QAccessible::queryAccessibleInterface(w.suu(15));
    QVERIFY(partner && partner->actionInterface());
    // Each block is a button that can be pressed, the waiting pick in its
    // name, and a block that is gone is no control to find.
    QAccessibleInterface* picked = QAccessible::queryAccessibleInterface(w.suu(0));
    QCOMPARE(picked->role(), QAccessible::Button);
    QCOMPARE(partner->role(), QAccessible::Button);
    QVERIFY(picked->text(QAccessible::Name).endsWith(QStringLiteral(" 選択中")));
    QVERIFY(picked->state().focused && picked->state().focusable && !picked->state().invisible);
    QVERIFY(partner->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    QVERIFY(QAccessible::queryAccessibleInterface(w.suu(3))->state().invisible);
    partner->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE_WITH_TIMEOUT(w.mainWindow.game().moveNo(), 2, kSoonMs);
  }

  // After a removal a mouse player finds the focus on the start button; a
  // keyboard or screen reader player keeps it in the grid, on the block that
  // now stands where the second pick was, else the nearest one.
  void focusAfterARemoval_data() {
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<QString>("pressedBy");
    QTest::addColumn<int>("focused");  // a block index; -1 the start button
    const QStringList fall = {"1 2 3", "-1 -2 -3"};
    QTest::newRow("mouse") << fall << 0 << 15 << "mouse" << -1;
    QTest::newRow("Space: the block fallen into its place") << fall << 0 << 15 << "Space" << 15;
    QTest::newRow("press action: the block fallen into its place")
        << fall << 15 << 0 << "press action" << 0;
    QTest::newRow("Space at the top: the block below")
        << QStringList{"2 3 1", "-2 -1 -3"} << 16 << 2 << "Space" << 1;
    QTest::newRow("Space on a tie: the block below before the one beside")
        << QStringList{"3 4 5", "6 -3 1", "-6 -1 -5", "-4"} << 31 << 17 << "Space" << 16;
    QTest::newRow("Space on a tie beside: the left block before the right")
        << QStringList{"1 2 3", "4 5 -5", "-1 -2 -3", "-4"} << 16 << 17 << "Space" << 2;
    QTest::newRow("Space in a closed column: the block moved in")
        << QStringList{"1", "-1 2", "-2"} << 15 << 0 << "Space" << 0;
    QTest::newRow("Space clears the board: the start button")
        << QStringList{"1", "-1"} << 0 << 15 << "Space" << -1;
  }
  void focusAfterARemoval() {
    QFETCH(QStringList, columns);
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(QString, pressedBy);
    QFETCH(int, focused);
    Window w;
    BoxAnswerer answerer;  // the win's message
    std::vector<std::string> written;
    for (const QString& c : columns) written.push_back(c.toStdString());
    w.setUp(1, std::vector<std::string_view>(written.begin(), written.end()));
    w.pressBlock(first);
    w.button("Command5")->setFocus();  // away from where the focus must go
    if (pressedBy == "mouse") {
      w.pressBlock(second);
    } else if (pressedBy == "Space") {
      w.suu(second)->setFocus();
      QTest::keyClick(w.suu(second), Qt::Key_Space);
    } else {
      QAccessible::queryAccessibleInterface(w.suu(second))
          ->actionInterface()
          ->doAction(QAccessibleActionInterface::pressAction());
    }
    QTRY_VERIFY_WITH_TIMEOUT(!w.suu(first)->isVisible() || w.mainWindow.game().moveNo() == 2,
                             kSoonMs);  // removed
    QWidget* expected = focused < 0 ? static_cast<QWidget*>(w.button("Command1")) : w.suu(focused);
    QTRY_COMPARE_WITH_TIMEOUT(w.mainWindow.focusWidget(), expected, kSoonMs);
    if (focused < 0) focusMarkShows(w.button("Command1"));
    if (pressedBy == "mouse") {
      // A click still shows no focus mark on a block: the mouse is there.
      BlockButton* clicked = w.suu(1);
      const QImage before = clicked->grab().toImage();
      clicked->setFocus(Qt::MouseFocusReason);
      QVERIFY(clicked->hasFocus());
      QCOMPARE(clicked->grab().toImage(), before);
    }
  }

  // Every text a deal can produce, in the weight it is shown in.
  void everyExpressionFitsItsBlock() {
    Window w;
    QFont normal = w.suu(0)->font(), bold = normal;
    normal.setBold(false);
    bold.setBold(true);
    const int room = w.suu(0)->width() - 6;
    auto fits = [&](const Text& text, const QFont& font) {
      const QString shown = QString::fromStdU32String(text).trimmed();
      QVERIFY2(QFontMetrics(font).horizontalAdvance(shown) <= room, qPrintable(shown));
    };
    for (int form = 0; form <= 3; ++form)
      for (int a = -9; a <= 9; ++a)
        for (int b = -15; b <= 15; ++b)
          for (int c = -9; c <= 9; ++c) {
            if (a == 0 || b == 0 || c == 0 || c == b || c == -b) continue;
            if (form != 3 && (b < -9 || b > 9)) continue;
            if (form != 1 && c != 1 && c != 2) continue;  // c is not shown there
            const PairTexts t = pairTexts(form, a, b, c);
            fits(t.factored, normal);
            fits(t.expanded, bold);
          }
  }

  // A player who cannot see the marks reads them through the accessibility
  // tree: the name says in one go where the block stands, how its
  // expression is read aloud, its form and its marks; the description holds
  // only what a command tells. The caption on the screen stays as it is.
  void blocksTellPlaceExpressionAndForm() {
    Window w;
    QCOMPARE(accessible(w.suu(0), QAccessible::Name), QStringLiteral(" 0"));
    QCOMPARE(accessible(w.suu(0), QAccessible::Description), QString());  // before a deal
    w.setUp(1, {});
    Position p = testing::position(3, {"1 2", "-1 -2"});
    p.pairText[1] = pairTexts(1, 1, 3, -5);  // (x+3)(x-5) and x~-2x-15
    p.pairText[2] = pairTexts(0, -5, -1, 1);  // -5a(x-y)
    QVERIFY(w.mainWindow.game().setUp(p));
    QCOMPARE(w.suu(15)->text(), QStringLiteral("x~-2x-15"));
    QCOMPARE(accessible(w.suu(15), QAccessible::Name),
             QStringLiteral("2列目 1段目 x 2乗 ひく 2x ひく 15"));
    QCOMPARE(accessible(w.suu(15), QAccessible::Description), QString());
    QCOMPARE(accessible(w.suu(1), QAccessible::Name),
             QStringLiteral("1列目 2段目 マイナス 5a かっこ x ひく y とじ"));
    w.pressBlock(0);
    QCOMPARE(accessible(w.suu(0), QAccessible::Name),
             QStringLiteral("1列目 1段目 かっこ x たす 3 とじ かっこ x ひく 5 とじ 選択中"));
    QTRY_VERIFY(!w.mainWindow.findChild<QTimer*>(QStringLiteral("readerNoteTimer"))->isActive());
    QCOMPARE(accessible(w.mainWindow.findChild<QWidget*>(QStringLiteral("readerNote")), QAccessible::Name),
             utterance(words::pickNote()));
    w.pressBlock(15);
    w.item(QStringLiteral("m5a"))->trigger();
    QVERIFY(accessible(w.suu(0), QAccessible::Name).endsWith(QStringLiteral(" とじ サーチ")));
    // After the removal the blocks fell: each tells its new place; the hint
    // brought the focus to the block that fell into the first place.
    QCOMPARE(w.suu(0)->text(), QStringLiteral("-5a(x-y)\u3000"));
    QCOMPARE(accessible(w.suu(0), QAccessible::Name),
             QStringLiteral("1列目 1段目 マイナス 5a かっこ x ひく y とじ サーチ"));
    QCOMPARE(accessible(w.suu(0), QAccessible::Description),
             utterance(words::hintNote(HintOutcome::Shown, {0, 15}, true)));
  }

  // The buttons whose captions say something else tell what they do.
  void controlsTellWhatTheyDo() {
    Window w;
    QCOMPARE(accessible(w.button("Command3"), QAccessible::Name), QStringLiteral("式の形"));
    QVERIFY(accessible(w.button("Command3"), QAccessible::Description).startsWith(QStringLiteral("サーチ")));
    QCOMPARE(accessible(w.button("Command4"), QAccessible::Name), QStringLiteral("時計 0秒"));
    QVERIFY(accessible(w.button("Command4"), QAccessible::Description).contains(QStringLiteral("成績一覧")));
  }

  // Every event is said on the widget that has the focus afterwards.
  void eventsAreToldWhereTheFocusLands() {
    Window w;
    QApplication::setActiveWindow(&w.mainWindow);
    QVERIFY(QTest::qWaitForWindowActive(&w.mainWindow));
    w.button("Command1")->setFocus();
    QTest::keyClick(w.button("Command1"), Qt::Key_Space);  // a deal, the focus stays
    QCOMPARE(heard(w), QStringLiteral("スタート 初級 新しいゲームを配りました 初級 M かっこ x たす y とじ 残り 28 個"));
    w.setUp(1, {"1 2 3", "-1 -2 -3", "-9 9"});
    auto space = [&](int index) {
      w.suu(index)->setFocus();
      QTest::keyClick(w.suu(index), Qt::Key_Space);
      return heard(w);
    };
    QCOMPARE(space(0), QStringLiteral("1列目 1段目 F 1 展開前 選択中 選択しました"));
    QCOMPARE(space(0), QStringLiteral("1列目 1段目 F 1 展開前 選択を取り消しました"));
    space(0);
    QCOMPARE(space(16), QStringLiteral("2列目 2段目 E 2 1列目 1段目 とは消せません 選択を取り消しました"));
    QVERIFY(!w.suu(0)->isItalic());
    // The description loses the note when the focus leaves.
    w.suu(1)->setFocus();
    QCOMPARE(accessible(w.suu(16), QAccessible::Description), QString());

    w.button("Command3")->click();  // no hint known yet
    QVERIFY(heard(w).contains(QStringLiteral("サーチ 組をひとつ消すと使えます")));
    space(0);
    // The focus stays in the grid, on the block now where the second pick was.
    QCOMPARE(space(15), QStringLiteral("2列目 1段目 E 2 1列目 1段目 と 2列目 1段目 を消しました 残り 6 個 "
                                       "2列目 1段目 E 2"));  // fallen into the place of the focus
    auto key = [&](QKeySequence k) {
      QTest::keySequence(QApplication::focusWidget(), k);
      return heard(w);
    };
    w.clock.now += 65;
    w.mainWindow.game().tick();
    QCOMPARE(key(Qt::Key_T), QStringLiteral("2列目 1段目 E 2 時計は 1分5秒 です"));
    QCOMPARE(accessible(w.button("Command4"), QAccessible::Name), QStringLiteral("時計 1分5秒"));
    QCOMPARE(key(Qt::CTRL | Qt::Key_F), QStringLiteral("1列目 1段目 F 2 展開前 サーチ サーチ 1列目 1段目 と 2列目 1段目 "
                                                   "サーチを使ったゲームは記録に残りません"));  // the first in this game
    // The block under the focus came back: the note tells it again.
    QCOMPARE(key(Qt::CTRL | Qt::Key_Z), QStringLiteral(
        "1列目 1段目 F 1 展開前 １つ前に戻しました 1列目 1段目 と 2列目 1段目 が戻りました 残り 8 個 "
        "1列目 1段目 F 1 展開前"));
    QCOMPARE(key(Qt::CTRL | Qt::Key_F), QStringLiteral("1列目 1段目 F 1 展開前 サーチ 組をひとつ消すと使えます"));
    // Undo and restart are not offered at the dealt position: their keys say so.
    QCOMPARE(key(Qt::CTRL | Qt::Key_Z), QStringLiteral("1列目 1段目 F 1 展開前 １つ前 戻せるブロックはありません"));
    QCOMPARE(key(Qt::Key_F5), QStringLiteral("1列目 1段目 F 1 展開前 再開 消したブロックはありません"));
    space(0);
    space(15);
    QVERIFY(key(Qt::Key_F5).contains(QStringLiteral("再開しました はじめの並びです 残り 8 個")));
  }

  void deadEndAndWinAreTold() {
    Window w;
    QApplication::setActiveWindow(&w.mainWindow);
    QVERIFY(QTest::qWaitForWindowActive(&w.mainWindow));
    w.setUp(1, {"1 2 9", "3 4 -9", "-2 -1 5", "-4 -3 -5"});
    w.pressBlock(32);  // a removal before the one that ends in a dead end
    w.pressBlock(47);
    BoxAnswerer answerer;
    QString okSays;
    answerer.whileOpen = [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      okSays = accessible(box->button(QMessageBox::Ok), QAccessible::Description);
    };
    w.suu(2)->setFocus();
    QTest::keyClick(w.suu(2), Qt::Key_Space);
    w.suu(17)->setFocus();
    w.clock.now += 65;
    QTRY_COMPARE_WITH_TIMEOUT(w.button("Command4")->text(), QStringLiteral("Time: 0:01:05"),
                              kSoonMs);
    QTest::keyClick(w.suu(17), Qt::Key_Space);
    QCOMPARE(okSays.trimmed(), QStringLiteral("1列目 3段目 と 2列目 3段目 を消しました 残り 8 個"));
    QCOMPARE(heard(w), QStringLiteral("2列目 2段目 F 4 展開前 1列目 3段目 と 2列目 3段目 を消しました 残り 8 個 "
                                      "消せる組はもうありません 時計は 1分5秒 で止まりました"));
    w.button("Command3")->click();
    QVERIFY(heard(w).contains(QStringLiteral("サーチ 消せる組はもうありません")));
    // Undone, the position has its pair again, though the clock still stands
    // and the first removal is still there to undo.
    QApplication::setActiveWindow(&w.mainWindow);  // back from the message box
    QTest::keySequence(w.mainWindow.focusWidget(), Qt::CTRL | Qt::Key_Z);
    QVERIFY(heard(w).contains(QStringLiteral("が戻りました 残り 10 個 時計がまた動き出しました")));
    w.button("Command3")->click();
    QVERIFY(heard(w).contains(QStringLiteral("サーチ 組をひとつ消すと使えます")));

    w.setUp(1, {"1", "-1"});
    w.clock.now += 42;
    w.pressBlock(0);
    w.pressBlock(15);
    QCOMPARE(answerer.seen.back().text, QStringLiteral("おめでとう"));
    QCOMPARE(okSays.trimmed(), QStringLiteral("1列目 1段目 と 2列目 1段目 を消しました 残り 0 個 時間は 42秒 です"));
  }

  // A note on the focused block never takes the focus away: it goes to a
  // notification object, which shows itself for each note, the same note
  // twice included; AT-SPI names it a notification.
  void notesLeaveTheFocusWhereItIs() {
    Window w;
    QApplication::setActiveWindow(&w.mainWindow);
    QVERIFY(QTest::qWaitForWindowActive(&w.mainWindow));
    w.setUp(1, {"1 2", "-1 -2"});
    QWidget* note = w.mainWindow.findChild<QWidget*>(QStringLiteral("readerNote"));
    QCOMPARE(QAccessible::queryAccessibleInterface(note)->role(), QAccessible::Notification);
    QCOMPARE(note->focusPolicy(), Qt::NoFocus);
    int moves = 0, shows = 0;
    QObject::connect(qApp, &QApplication::focusChanged, &w.mainWindow, [&] { ++moves; });
    struct ShowCounter : QObject {
      int* shows = nullptr;
      bool eventFilter(QObject*, QEvent* e) override {
        *shows += e->type() == QEvent::Show;
        return false;
      }
    } counter;
    counter.shows = &shows;
    note->installEventFilter(&counter);
    w.suu(0)->setFocus();
    moves = 0;
    for (int i = 0; i < 2; ++i) {
      QTest::keyClick(w.suu(0), Qt::Key_Space);
      QCOMPARE(heard(w), QStringLiteral("1列目 1段目 F 1 展開前 選択中 選択しました"));
      QTest::keyClick(w.suu(0), Qt::Key_Space);
      QCOMPARE(heard(w), QStringLiteral("1列目 1段目 F 1 展開前 選択を取り消しました"));
    }
    QCOMPARE(shows, 4);
    QCOMPARE(moves, 0);
    QCOMPARE(w.mainWindow.focusWidget(), w.suu(0));
    QCOMPARE(accessible(w.suu(0), QAccessible::Description), QString());
    // Two notes faster than the delay: the later one alone shows.
    QTest::keyClick(w.suu(0), Qt::Key_Space);
    QTest::keyClick(w.suu(0), Qt::Key_Space);
    QCOMPARE(heard(w), QStringLiteral("1列目 1段目 F 1 展開前 選択を取り消しました"));
    QCOMPARE(shows, 5);
  }

  // (x+2)(x+3) and (x+3)(x+2) share their expansion: a factored block goes
  // with any block that shows it, and the player hears the removal.
  void swappedProductsPairBothWays() {
    Window w;
    QApplication::setActiveWindow(&w.mainWindow);
    QVERIFY(QTest::qWaitForWindowActive(&w.mainWindow));
    w.setUp(1, {"2 3", "-3 -2"});
    Position p = testing::position(3, {"2 3", "-3 -2"});
    p.pairText[2] = pairTexts(1, 1, 2, 3);
    p.pairText[3] = pairTexts(1, 1, 3, 2);
    QCOMPARE(p.pairText[2].expanded, p.pairText[3].expanded);
    QVERIFY(w.mainWindow.game().setUp(p));
    w.suu(0)->setFocus();
    QTest::keyClick(w.suu(0), Qt::Key_Space);
    heard(w);
    w.suu(15)->setFocus();
    QTest::keyClick(w.suu(15), Qt::Key_Space);
    QCOMPARE(heard(w), QStringLiteral("2列目 1段目 x 2乗 たす 5x たす 6 "
                                      "1列目 1段目 と 2列目 1段目 を消しました 残り 2 個 "
                                      "2列目 1段目 x 2乗 たす 5x たす 6"));
    QCOMPARE(w.suu(0)->text(), QStringLiteral("(x+3)(x+2)\u3000"));
    QVERIFY(w.suu(15)->isBold());
    // Undo puts back the very codes that went; then the other two go as well.
    w.openMenu("m5");
    w.item(QStringLiteral("m5b"))->trigger();
    QCOMPARE(testing::boardText(w.mainWindow.game()), (std::vector<std::string>{"2 3", "-3 -2"}));
    w.pressBlock(1);
    w.pressBlock(16);
    QCOMPARE(testing::boardText(w.mainWindow.game()), (std::vector<std::string>{"2", "-3"}));
    BoxAnswerer answerer;
    w.pressBlock(0);
    w.pressBlock(15);
    QCOMPARE(answerer.seen.size(), size_t{1});
    QCOMPARE(answerer.seen.back().text, QStringLiteral("おめでとう"));
  }

  // At an edge the focus stays on its block, which says so. (While a screen
  // reader listens the focus also steps away and back, so that the reader
  // speaks the block again; the screen reader run checks that.)
  // A step along a column tells the row alone, along a row the column
  // alone; a step that changes both, and the focus coming any other way,
  // the whole place, which P tells on demand. Only the focused block names
  // less than its whole place.
  void arrowKeysMoveBetweenBlocks() {
    Window w;
    w.setUp(1, {"1 2 3", "-1 -2", "-3"});
    w.suu(0)->setFocus();
    QApplication::setActiveWindow(&w.mainWindow);
    auto key = [&](Qt::Key k) {
      QTest::keyClick(QApplication::focusWidget(), k);
      return QApplication::focusWidget();
    };
    auto name = [&](QWidget* block) { return accessible(block, QAccessible::Name); };
    QCOMPARE(key(Qt::Key_Up), w.suu(1));
    QCOMPARE(name(w.suu(1)), QStringLiteral("2段目 F 2 展開前"));
    QCOMPARE(key(Qt::Key_Up), w.suu(2));
    QCOMPARE(name(w.suu(1)), QStringLiteral("1列目 2段目 F 2 展開前"));  // left: whole again
    QCOMPARE(key(Qt::Key_Up), w.suu(2));  // the top block stays, and says so
    QCOMPARE(heard(w), QStringLiteral("3段目 F 3 展開前 上の端です"));
    QCOMPARE(key(Qt::Key_Right), w.suu(16));  // column 1 is shorter: its top block
    QCOMPARE(name(w.suu(16)), QStringLiteral("2列目 2段目 E 2"));
    QCOMPARE(key(Qt::Key_Right), w.suu(30));
    QCOMPARE(key(Qt::Key_Right), w.suu(30));  // nothing to the right
    QCOMPARE(heard(w), QStringLiteral("3列目 1段目 E 3 右の端です"));
    QCOMPARE(key(Qt::Key_Left), w.suu(15));
    QCOMPARE(name(w.suu(15)), QStringLiteral("2列目 E 1"));
    QCOMPARE(key(Qt::Key_Down), w.suu(15));
    QCOMPARE(heard(w), QStringLiteral("2列目 E 1 下の端です"));
    QCOMPARE(key(Qt::Key_P), w.suu(15));
    QCOMPARE(heard(w), QStringLiteral("2列目 E 1 2列目 1段目 です"));
    QCOMPARE(key(Qt::Key_Tab), w.suu(16));
    QCOMPARE(name(w.suu(16)), QStringLiteral("2列目 2段目 E 2"));
    QCOMPARE(key(Qt::Key_Down), w.suu(15));
    w.pressBlock(0);  // a click: the whole place
    QCOMPARE(name(w.suu(0)), QStringLiteral("1列目 1段目 F 1 展開前 選択中"));
    QCOMPARE(name(w.suu(15)), QStringLiteral("2列目 1段目 E 1"));
    // Space on the focused block removes the pair; the whole game is playable this way.
    QTest::keyClick(w.suu(15), Qt::Key_Space);
    QCOMPARE(w.mainWindow.game().blocksLeft(), 4);
  }

  // Arrow keys faster than the rest between steps tell assistive tools the
  // first block at once and then only the block the focus rests on; a slow
  // step, and the focus back on the board from elsewhere, go at once; any
  // other event sends the block held back first, so the order stays.
  void fastArrowKeysAreReportedWhereTheFocusRests() {
    Window w;
    QApplication::setActiveWindow(&w.mainWindow);
    QVERIFY(QTest::qWaitForWindowActive(&w.mainWindow));
    w.setUp(1, {"1 2 3", "-1 -2 -3"});
    w.suu(0)->setFocus();
    struct Report {
      QAccessible::Event type;
      QObject* object;
      qint64 at;
    };
    std::vector<Report> told;
    QElapsedTimer clock;
    clock.start();
    // A rest far longer than a key takes, even under a sanitizer on a busy
    // machine, so that the keys below step faster than it.
    constexpr int rest = 1000;
    std::vector<QWidget*> retold;
    BlockFocusReports reports([&](QAccessibleEvent* e) { told.push_back({e->type(), e->object(), clock.elapsed()}); },
                              [&](QWidget* block) { retold.push_back(block); }, rest);
    qint64 lastStep = 0;
    // Qt's own events reach no handler without a platform's accessibility.
    QObject::connect(qApp, &QApplication::focusChanged, &reports, [&](QWidget*, QWidget* now) {
      lastStep = clock.elapsed();
      QAccessibleEvent focus(now, QAccessible::Focus);
      reports.handle(&focus);
    });
    auto key = [&](Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); };
    auto focusAt = [&](size_t i) { return told.at(i).type == QAccessible::Focus ? told.at(i).object : nullptr; };

    for (Qt::Key k : {Qt::Key_Up, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down}) key(k);
    QCOMPARE(told.size(), size_t{1});
    QCOMPARE(focusAt(0), w.suu(1));
    QTRY_COMPARE_WITH_TIMEOUT(told.size(), size_t{2}, 2 * rest);
    QCOMPARE(focusAt(1), w.suu(16));
    QVERIFY(told[1].at - lastStep >= rest * 9 / 10);  // a coarse timer may fire a little early
    // The blocks passed over were never told: the whole place, not the row alone.
    QCOMPARE(accessible(w.suu(16), QAccessible::Name), QStringLiteral("2列目 2段目 E 2"));

    QTest::qWait(rest + 20);
    key(Qt::Key_Down);
    QCOMPARE(told.size(), size_t{3});
    QCOMPARE(focusAt(2), w.suu(15));
    QCOMPARE(accessible(w.suu(15), QAccessible::Name), QStringLiteral("1段目 E 1"));

    key(Qt::Key_Up);  // held: too soon after the last step
    QCOMPARE(told.size(), size_t{3});
    QAccessibleEvent note(w.suu(16), QAccessible::DescriptionChanged);
    reports.handle(&note);
    QCOMPARE(told.size(), size_t{5});
    QCOMPARE(focusAt(3), w.suu(16));
    // Held, but one step from the block told before it: the row alone.
    QCOMPARE(accessible(w.suu(16), QAccessible::Name), QStringLiteral("2段目 E 2"));
    QCOMPARE(told[4].type, QAccessible::DescriptionChanged);

    // Off the board and back at once, as a note's step away does.
    w.button("Command1")->setFocus();
    w.suu(16)->setFocus();
    QCOMPARE(told.size(), size_t{7});
    QCOMPARE(focusAt(5), w.button("Command1"));
    QCOMPARE(focusAt(6), w.suu(16));
    QTest::qWait(rest + 20);
    QCOMPARE(told.size(), size_t{7});

    // There and back faster than a rest: the tools never heard the focus
    // leave the block they were told of last, and would not speak its
    // return, so it is retold at rest instead, also when another event
    // comes first.
    key(Qt::Key_Down);
    QCOMPARE(focusAt(7), w.suu(15));
    key(Qt::Key_Up);
    key(Qt::Key_Down);
    QAccessibleEvent later(w.suu(15), QAccessible::DescriptionChanged);
    reports.handle(&later);
    QCOMPARE(told.size(), size_t{9});
    QCOMPARE(told[8].type, QAccessible::DescriptionChanged);
    QVERIFY(retold.empty());
    QTRY_COMPARE_WITH_TIMEOUT(retold, std::vector<QWidget*>{w.suu(15)}, 2 * rest);
    QCOMPARE(told.size(), size_t{9});
    // The window's retelling: the block's name through the notification.
    Announcer::of(w.suu(15))->retell(w.suu(15));
    QCOMPARE(heard(w), QStringLiteral("2列目 1段目 E 1 2列目 1段目 E 1"));
    // After a note still to show (an edge), which goes first.
    key(Qt::Key_Down);
    Announcer::of(w.suu(15))->retell(w.suu(15));
    QCOMPARE(heard(w), QStringLiteral("2列目 1段目 E 1 下の端です 2列目 1段目 E 1"));
  }

  void screenshot() {
    Window w(42);
    w.item(QStringLiteral("kyu_3"))->trigger();
    w.item(QStringLiteral("en_4"))->trigger();
    const QString path = QStringLiteral("form1.png");
    QVERIFY(w.mainWindow.grab().save(path));
    qInfo("main window rendered to %s", qPrintable(QFileInfo(path).absoluteFilePath()));
    // Every expression fits its block (the trailing ideographic blank draws nothing).
    for (int i = 0; i < kBlockCount; ++i) {
      BlockButton* b = w.suu(i);
      QVERIFY2(QFontMetrics(b->font()).horizontalAdvance(b->text().trimmed()) <= b->width() - 6,
               qPrintable(b->text()));
    }
  }
};

QTEST_MAIN(MainWindowTest)
#include "mainWindow_test.moc"
