/*
 * Checks what a screen reader gets from the desktop menus by querying Qt's accessibility
 * interfaces directly. One part builds two small windows alike, passes the menu bar of one through
 * makeMenusHeard, and compares text listings of both menus while closed, open, highlighted and
 * pressed. The other part runs the game's real main window, sends it keys or triggers items, and
 * reads names, descriptions and check marks. Both kinds of window are shown and exposed before
 * their items are read, because popups, focus and rectangles depend on live widgets.
 */
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <cstring>

#include "player.h"
#include "waits.h"
#include "desktop/fonts.h"
#include "desktop/mainWindow.h"
#include "desktop/menuAccessible.h"
#include "desktop/toQString.h"
#include "words/spoken.h"

using namespace polkano;

namespace {

QAccessibleInterface* itemOf(QAction* item) { return QAccessible::queryAccessibleInterface(item); }

// Copies the whole bit field into one integer, so a comparison covers every state flag without
// listing them by name.
QString bits(QAccessible::State s) {
  quint64 raw = 0;
  std::memcpy(&raw, &s, sizeof raw);
  return QString::number(raw, 16);
}

// Everything a screen reader can ask of each item of menu, a line an item;
// places relative to the menu, so that two menus at two places compare.
QStringList described(QMenu* menu) {
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(menu);
  const QPoint origin = menu->mapToGlobal(QPoint(0, 0));
  QStringList lines;
  for (int i = 0; i < list->childCount(); ++i) {
    QAccessibleInterface* item = list->child(i);
    QAccessibleActionInterface* actions = item->actionInterface();
    QWindow* window = item->window();
    // The window is recorded as a kind, not a pointer: the two compared menus have different
    // windows, and raw addresses would never match.
    const QString windowKind = !window                          ? QStringLiteral("none")
                               : window == menu->windowHandle() ? QStringLiteral("menu")
                               : window == menu->parentWidget()->window()->windowHandle()
                                   ? QStringLiteral("main")
                                   : QStringLiteral("other");
    const QRect rect = item->rect();
    // Each entry carries its own label, so a failed comparison shows which property differs. An
    // item at global 320,245 in a menu whose origin is 300,240 is written as 20,5.
    QStringList line = {
        QString::number(item->role()),
        QStringLiteral("states %1").arg(bits(item->state())),
        QStringLiteral("rect %1,%2 %3x%4")
            .arg(rect.x() - origin.x()).arg(rect.y() - origin.y()).arg(rect.width()).arg(rect.height()),
        QStringLiteral("valid %1").arg(item->isValid()),
        QStringLiteral("parent is the menu %1").arg(item->parent()->object() == menu),
        QStringLiteral("index %1").arg(list->indexOfChild(item)),
        QStringLiteral("children %1 %2").arg(item->childCount()).arg(item->child(0) != nullptr),
        QStringLiteral("at its centre %1").arg(item->childAt(rect.center().x(), rect.center().y()) != nullptr),
        QStringLiteral("focus child %1").arg(item->focusChild() != nullptr),
        QStringLiteral("relations %1").arg(item->relations().size()),
        QStringLiteral("window %1").arg(windowKind),
        QStringLiteral("name '%1'").arg(item->text(QAccessible::Name)),
        QStringLiteral("description '%1'").arg(item->text(QAccessible::Description)),
        QStringLiteral("accelerator '%1'").arg(item->text(QAccessible::Accelerator)),
        QStringLiteral("help '%1' value '%2'").arg(item->text(QAccessible::Help), item->text(QAccessible::Value)),
        QStringLiteral("actions %1").arg(actions ? actions->actionNames().join(QLatin1Char(',')) : QStringLiteral("-")),
        QStringLiteral("keys %1")
            .arg(actions ? actions->keyBindingsForAction(QAccessibleActionInterface::pressAction()).join(QLatin1Char(','))
                         : QStringLiteral("-")),
    };
    lines << line.join(QStringLiteral(" | "));
  }
  return lines;
}

// A window with a menu bar and one menu of items of every kind the game has.
struct BarWindow {
  explicit BarWindow(bool heard) {
    menu = window.menuBar()->addMenu(QStringLiteral("スタート"));
    // The listings compared include the names, so these captions must be ones whose spoken form
    // equals the caption, as 初級 is. A formula such as (a+b)~ would make the heard menu differ from
    // the plain one.
    auto add = [&](const QString& caption) { return menu->addAction(caption); };
    add(QStringLiteral("開始"));
    add(QStringLiteral("再開"))->setShortcut(Qt::Key_F5);
    menu->addSeparator();
    add(QStringLiteral("初級"))->setCheckable(true);
    QAction* checked = add(QStringLiteral("中級"));
    checked->setCheckable(true);
    checked->setChecked(true);
    add(QStringLiteral("一覧"))->setEnabled(false);
    add(QStringLiteral("説明"))->setVisible(false);
    // The only difference between a heard window and a plain one; anything else added for one side
    // alone would break the comparison.
    if (heard) makeMenusHeard(window.menuBar());
    window.resize(300, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
  }
  QMainWindow window;
  QMenu* menu = nullptr;
};

// The game's main window.
struct GameWindow {
  // values, random and clock are declared before mainWindow, so they are constructed before being
  // passed to it and destroyed after it. Keep that member order.
  GameWindow() : random(1), mainWindow(values, random, clock) {
    mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
  }
  QMenu* menu(const char* name) { return mainWindow.findChild<QMenu*>(QString::fromLatin1(name)); }
  // A key as the player presses it: to the open menu, else to the focus.
  void key(Qt::Key key) {
    QWidget* to = QApplication::activePopupWidget();
    // With no popup open the key goes to the focus widget, which is how Down reaches the menu bar
    // after Alt. One of the two must exist.
    if (!to) to = QApplication::focusWidget();
    QTest::keyClick(to, key);
    // Lets the event loop run, so that what the key set off is handled before the caller checks
    // it.
    QTest::qWait(20);
  }
  QString descriptionOf(QAction* item) { return itemOf(item)->text(QAccessible::Description); }

  ProgramValues values;
  SplitMix64 random;
  ManualClock clock;
  MainWindow mainWindow;
};

}  // namespace

class MenuAccessibleTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { installFonts(); }

  // Apart from its words, an item of a heard menu is what Qt makes of a
  // plain one: closed, open, with each item highlighted, and when pressed.
  void itemsAreQtsOwnButForTheirWords() {
    BarWindow qts(false), ours(true);
    // Later loops index both menus by the plain menu's count, so the counts must agree first.
    QCOMPARE(ours.menu->actions().size(), qts.menu->actions().size());
    QCOMPARE(described(ours.menu), described(qts.menu));
    // Starts at -1 for a menu open with nothing highlighted. With seven actions, separator,
    // disabled and hidden ones included, that makes eight rounds, up to index 6.
    for (int active = -1; active < qts.menu->actions().size(); ++active) {
      QStringList seen[2];
      for (BarWindow* side : {&qts, &ours}) {
        side->menu->popup(side->window.mapToGlobal(QPoint(20, 20)));
        QTRY_VERIFY_WITH_TIMEOUT(side->menu->isVisible(), kSoonMs);
        if (active >= 0) side->menu->setActiveAction(side->menu->actions().at(active));
        // The comparison serves as the index: false puts the plain listing in 0, true the heard
        // one in 1.
        seen[side == &ours] = described(side->menu);
        side->menu->hide();
        QTRY_VERIFY_WITH_TIMEOUT(!side->menu->isVisible(), kSoonMs);
      }
      QCOMPARE(seen[1], seen[0]);
    }
    for (int i = 0; i < qts.menu->actions().size(); ++i) {
      // New spies for each index count only the presses of that pair. An item without an action
      // interface is not pressed, and its count is compared all the same.
      QSignalSpy qtsPressed(qts.menu->actions().at(i), &QAction::triggered);
      QSignalSpy oursPressed(ours.menu->actions().at(i), &QAction::triggered);
      for (BarWindow* side : {&qts, &ours}) {
        QAccessibleInterface* item = QAccessible::queryAccessibleInterface(side->menu)->child(i);
        if (item->actionInterface())
          item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
      }
      QCOMPARE(oursPressed.count(), qtsPressed.count());
    }
    QCOMPARE(described(ours.menu), described(qts.menu));  // the checks as the presses left them
  }

  // Every item of the game reads its caption in words; the caption stays.
  void theGamesItemsReadTheirCaptionsInWords() {
    GameWindow g;
    for (QAction* top : g.mainWindow.menuBar()->actions())
      for (QAction* item : top->menu()->actions()) {
        if (item->isSeparator()) continue;
        QCOMPARE(itemOf(item)->text(QAccessible::Name),
                 toQString(words::spokenExpression(item->text().toStdString())));
        // The comparison above uses the same spokenExpression on both sides, so a ~ left in by
        // that function would pass there; this check catches it.
        QVERIFY2(!itemOf(item)->text(QAccessible::Name).contains(QLatin1Char('~')), qPrintable(item->text()));
      }
    QAction* squares = g.mainWindow.findChild<QAction*>(QStringLiteral("en_2"));
    QCOMPARE(squares->text(), QStringLiteral("(a+b)~(a-b)~"));
    QCOMPARE(itemOf(squares)->text(QAccessible::Name),
             QStringLiteral("かっこ a たす b とじ 2乗 かっこ a ひく b とじ 2乗"));
    QCOMPARE(itemOf(g.mainWindow.findChild<QAction*>(QStringLiteral("kyu_1")))->text(QAccessible::Name),
             QStringLiteral("初級"));
    QVERIFY(itemOf(g.mainWindow.findChild<QAction*>(QStringLiteral("en_0")))->state().checked);
    QVERIFY(!itemOf(squares)->state().checked);
    // The interface is asked again after the trigger, so the checked state must follow the action
    // and not stay as first read.
    squares->trigger();
    QVERIFY(itemOf(squares)->state().checked);
  }

  // The item a menu opens on names the menu when the bar moved to it in
  // the same key; once the highlight moves on, or the menu closes, no item
  // does. A menu opened with Down from the bar's item, which was just
  // heard, is not named again.
  void theMenuTheBarMovesToIsNamedByItsFirstItem() {
    GameWindow g;
    QAction* start = g.mainWindow.findChild<QAction*>(QStringLiteral("m1a"));
    QAction* practice = g.mainWindow.findChild<QAction*>(QStringLiteral("kyu_0"));
    QAction* beginner = g.mainWindow.findChild<QAction*>(QStringLiteral("kyu_1"));
    QAction* firstForm = g.mainWindow.findChild<QAction*>(QStringLiteral("en_0"));
    g.key(Qt::Key_Alt);
    QCOMPARE(g.mainWindow.menuBar()->activeAction(), g.menu("m1")->menuAction());
    g.key(Qt::Key_Down);
    QCOMPARE(g.menu("m1")->activeAction(), start);
    QCOMPARE(g.descriptionOf(start), QString());
    g.key(Qt::Key_Right);
    QVERIFY(g.menu("m2")->isVisible());
    QCOMPARE(g.menu("m2")->activeAction(), practice);
    QCOMPARE(g.descriptionOf(practice), QStringLiteral("レベル メニュー"));
    g.key(Qt::Key_Down);
    QCOMPARE(g.menu("m2")->activeAction(), beginner);
    QCOMPARE(g.descriptionOf(practice), QString());
    QCOMPARE(g.descriptionOf(beginner), QString());
    // Back on the item that named the menu, yet it stays silent: the naming belongs to the
    // opening, not to the item.
    g.key(Qt::Key_Up);
    QCOMPARE(g.descriptionOf(practice), QString());
    g.key(Qt::Key_Right);
    QCOMPARE(g.menu("m4")->activeAction(), firstForm);
    QCOMPARE(g.descriptionOf(firstForm), QStringLiteral("式の形 メニュー"));
    // Going back opens m2 anew, so practice names the menu again although moving the highlight had
    // cleared it earlier.
    g.key(Qt::Key_Left);
    QCOMPARE(g.descriptionOf(firstForm), QString());
    QCOMPARE(g.descriptionOf(practice), QStringLiteral("レベル メニュー"));
    g.key(Qt::Key_Escape);
    QVERIFY(!g.menu("m2")->isVisible());
    QCOMPARE(g.descriptionOf(practice), QString());
    g.key(Qt::Key_Escape);
  }
};

// The Q_OBJECT class is defined in a .cpp, so its moc output has to be included after it; without
// that the meta-object code is not built in.
QTEST_MAIN(MenuAccessibleTest)
#include "menuAccessible_test.moc"
