/*
 * Holds the help window to fixed texts, places and colours, and then to its behaviour when opened
 * from the main window. The first test builds a HelpWindow alone; the others build a MainWindow,
 * trigger its action m5c and look the HelpWindow up among the main window's children. Widgets are
 * found by object name, so renaming one breaks these tests even if the window looks the same.
 */
#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include "game/clock.h"
#include "game/random.h"
#include "waits.h"
#include "desktop/fonts.h"
#include "desktop/mainWindow.h"
#include "desktop/helpWindow.h"

using namespace polkano;

// Qt Test runs the private slots in the order they are declared. Each test makes its own windows
// on the stack, so only the installed fonts carry over.
class HelpWindowTest : public QObject {
  Q_OBJECT
 private slots:
  // Qt Test calls this once before the first test. The result is not looked at, so the tests run
  // whether or not it succeeds.
  void initTestCase() { installFonts(); }

  void textsAndLayout() {
    HelpWindow help;
    help.show();
    QVERIFY(QTest::qWaitForWindowExposed(&help));
    QCOMPARE(help.windowTitle(), QString::fromUtf16(u"\u30dd\u30eb\u30ab\u30ce\u3000\u56e0\u6570\u5206\u89e3"));
    QCOMPARE(help.size(), QSize(293, 346));
    QCOMPARE(help.palette().color(QPalette::Window), QColor(255, 255, 0));
    // The places are exact and may overlap: Label2 covers 48 to 137 from the top (48 + 89) while
    // Label3 starts at 128.
    const struct {
      const char* name;
      const char16_t* text;
      QRect place;
    } labels[] = {
        {"Label1", u"\u30b2\u30fc\u30e0\u306e\u8aac\u660e", QRect(64, 8, 169, 25)},
        {"Label2", u"\u3000\u5c55\u958b\u524d\u306e\u5f0f\u3068\u5c55\u958b\u5f8c\u306e\u5f0f\uff08\u56e0\u6570\u5206\u89e3\u524d\u306e\u5f0f\u3068\u56e0\u6570\u5206\u89e3\u5f8c\u306e\u5f0f\uff09\u306e\u30d6\u30ed\u30c3\u30af\u3092\u63a2\u3057\u3001\u305d\u308c\u305e\u308c\u30af\u30ea\u30c3\u30af\u3057\u3066\u6d88\u3059\u30b2\u30fc\u30e0\u3067\u3059\u3002\u30d6\u30ed\u30c3\u30af\u306f\u3001\u540c\u3058\u5217\u540c\u58eb\u3001\u540c\u3058\u884c\u540c\u58eb\u304b\u3001\u659c\u3081\u306b\u63a5\u3057\u3066\u3044\u308b\u3082\u306e\u3057\u304b\u3001\u6d88\u3059\u3053\u3068\u306f\u3067\u304d\u307e\u305b\u3093\u3002", QRect(24, 48, 258, 89)},
        {"Label3", u"\u3000\u5f0f\u306e\u5c55\u958b\u30fb\u56e0\u6570\u5206\u89e3\u304c\u6697\u7b97\u3067\u901f\u304f\u3067\u304d\u308b\u3088\u3046\u306b\u306a\u308b\u300c\u5b66\u7fd2\u30bd\u30d5\u30c8\u300d\u3067\u3059\u3002\u81ea\u5206\u306e\u529b\u306b\u3042\u3063\u305f\u30ec\u30d9\u30eb\u304b\u3089\u306f\u3058\u3081\u4e0a\u7d1a\u3092\u76ee\u6307\u3057\u307e\u3057\u3087\u3046\u3002\u307e\u305f\u3001\u521d\u7d1a\u304b\u3089\u4e0a\u7d1a\u3067\u3001\u30b5\u30fc\u30c1\u3092\u4f7f\u308f\u305a\u901f\u304f\u30af\u30ea\u30a2\u3059\u308b\u3068\u3001\u540d\u524d\u304c\u6b8b\u305b\u307e\u3059\u3002", QRect(24, 128, 257, 73)},
        {"Label4", u"\u3000\u30ec\u30d9\u30eb\u306f\uff0c\u300c\u7df4\u7fd2\u300d\u300c\u521d\u7d1a\u300d\u300c\u4e2d\u7d1a\u300d\u300c\u4e0a\u7d1a\u300d\u3068\u3042\u308a\u307e\u3059\u3002\u5f0f\u306e\u5f62\u306f\u300cM(x+y)\u300d\u300c(x+a)(x+b)\u300d\u300c(a+b)~(a-b)~\u300d\u300c(a+b)(a-b)\u300d\u300c\u3059\u3079\u3066\u300d\u304c\u9078\u629e\u3067\u304d\u307e\u3059\u3002\u4fbf\u5229\u306a\u6a5f\u80fd\u3068\u3057\u3066\uff0c\u540c\u3058\u753b\u9762\u3092\u7e70\u308a\u8fd4\u3059\u300c\u518d\u958b\u300d\uff0c\u6d88\u305b\u308b\u30d6\u30ed\u30c3\u30af\u3092\u8868\u793a\u3055\u305b\u308b\u300c\u30b5\u30fc\u30c1\u300d\uff0c\uff11\u3064\u524d\u306b\u6d88\u3057\u305f\u30d6\u30ed\u30c3\u30af\u3092\u5143\u306b\u623b\u3059\u300c\uff11\u3064\u524d\u300d\u304c\u3042\u308a\u307e\u3059\u3002", QRect(24, 208, 257, 97)},
    };
    for (const auto& l : labels) {
      auto* label = help.findChild<QLabel*>(QString::fromLatin1(l.name));
      // A failed QVERIFY returns from the test, so a missing label is not dereferenced below.
      QVERIFY(label);
      QCOMPARE(label->text().toUtf8(), QString::fromUtf16(l.text).toUtf8());
      QCOMPARE(label->geometry(), l.place);
    }
    auto* title = help.findChild<QLabel*>(QStringLiteral("Label1"));
    QCOMPARE(title->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    // pointSizeF gives -1 for a font sized in pixels, so this also holds the title to a size in
    // points.
    QCOMPARE(title->font().pointSizeF(), 19.5);
    auto* credit = help.findChild<QLabel*>(QStringLiteral("Label5"));
    // Only the presence of a text is required here, not its wording.
    QVERIFY(!credit->text().isEmpty());
    auto* back = help.findChild<QPushButton*>(QStringLiteral("Command1"));
    QCOMPARE(back->text(), QString::fromUtf16(u"\u623b\u308b"));
    QCOMPARE(back->geometry(), QRect(200, 312, 81, 28));
    // The picture goes to the working directory, and the test fails if it cannot be written there.
    QVERIFY(help.grab().save(QStringLiteral("form2.png")));
  }

  // Tab reads the paragraphs in order, then a part that shows nothing and
  // tells the keys and what "~" means (a screen reader reads no description
  // of a label), then the back button.
  void paragraphsAreReadInOrder() {
    // Declared before the window built from them, so they are destroyed after it.
    ProgramValues values;
    SplitMix64 random(1);
    SteadyClock clock;
    MainWindow mainWindow(values, random, clock);
    mainWindow.show();
    mainWindow.findChild<QAction*>(QStringLiteral("m5c"))->trigger();
    auto* help = mainWindow.findChild<HelpWindow*>();
    QVERIFY(help);
    // focusWidget on the window tells which child holds its focus even while the window is not
    // active, so no wait for activation is needed.
    QCOMPARE(help->focusWidget(), help->findChild<QLabel*>(QStringLiteral("Label2")));
    QStringList order;
    // The focus chain is a ring that also holds widgets Tab skips; these are passed over. With
    // fewer than five stops the walk comes round and repeats names, and the comparison fails.
    for (QWidget* w = help->focusWidget(); order.size() < 5; w = w->nextInFocusChain())
      if (w->focusPolicy() & Qt::TabFocus) order << w->objectName();
    QCOMPARE(order, QStringList({"Label2", "Label3", "Label4", "keyWords", "Command1"}));
    auto* keys = help->findChild<QLabel*>(QStringLiteral("keyWords"));
    QVERIFY(keys->text().isEmpty());
    QVERIFY(keys->width() <= 1 && keys->height() <= 1);
    const QString words = QAccessible::queryAccessibleInterface(keys)->text(QAccessible::Name);
    // Each part is searched for separately, so the text between them and their order are free. A
    // missing part is named in the failure.
    for (const char* part : {"スペースキーで選びます", "チルダ は2乗のしるしです", "Alt でメニュー",
                             "開始 Ctrl N", "再開 F5", "一覧 Ctrl H", "終了 Ctrl Q", "サーチ Ctrl F",
                             "１つ前 Ctrl Z", "説明 F1"})
      QVERIFY2(words.contains(QString::fromUtf8(part)), part);
  }

  void oneWindowHiddenAndShownAgain() {
    ProgramValues values;
    SplitMix64 random(1);
    SteadyClock clock;
    MainWindow mainWindow(values, random, clock);
    mainWindow.show();
    auto* item = mainWindow.findChild<QAction*>(QStringLiteral("m5c"));
    item->trigger();
    item->trigger();
    QList<HelpWindow*> windows = mainWindow.findChildren<HelpWindow*>();
    QCOMPARE(windows.size(), 1);
    // QPointer turns null when the window is destroyed, which the wait near the end relies on.
    QPointer<HelpWindow> help = windows.first();
    QVERIFY(help->isVisible());
    QTest::mouseClick(help->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    QVERIFY(!help->isVisible());
    item->trigger();
    QCOMPARE(mainWindow.findChildren<HelpWindow*>().size(), 1);
    QCOMPARE(mainWindow.findChildren<HelpWindow*>().first(), help.data());  // shown again, not reloaded
    QVERIFY(help->isVisible());

    // It belongs to the main window, and 説明 brings it back from minimised.
    QCOMPARE(help->windowHandle()->transientParent(), mainWindow.windowHandle());
    help->setWindowState(Qt::WindowMinimized);
    item->trigger();
    // Qt counts a minimised window as visible, so isVisible alone would not show that it came
    // back.
    QVERIFY(!help->isMinimized());
    QVERIFY(help->isVisible());
    // Enter on the focused 戻る presses it. Each opening reads from the
    // first paragraph again, also one while the help is open.
    auto* first = help->findChild<QLabel*>(QStringLiteral("Label2"));
    auto* back = help->findChild<QPushButton*>(QStringLiteral("Command1"));
    back->setFocus();
    // Key_Enter is the keypad's key; the main keyboard's is Key_Return, which is not tried here.
    QTest::keyClick(back, Qt::Key_Enter);
    QVERIFY(!help->isVisible());
    item->trigger();
    QCOMPARE(help->focusWidget(), first);
    // The focus is first moved off Label2; otherwise the next check would pass without the action
    // doing anything.
    help->findChild<QWidget*>(QStringLiteral("keyWords"))->setFocus();
    item->trigger();
    QCOMPARE(help->focusWidget(), first);
    // Esc, wherever the focus is in it, does what 戻る does.
    QTest::keyClick(help->findChild<QWidget*>(QStringLiteral("Label3")), Qt::Key_Escape);
    QVERIFY(!help->isVisible());
    item->trigger();

    help->close();  // the close box unloads it
    // The deletion may wait for the event loop, which this macro keeps running while it polls.
    // From here on first and back point into a destroyed window and must not be used.
    QTRY_VERIFY_WITH_TIMEOUT(help.isNull(), kSoonMs);
    item->trigger();
    // The count is one again because the destroyed window has left the main window's children and
    // a new one was made.
    QCOMPARE(mainWindow.findChildren<HelpWindow*>().size(), 1);
    QVERIFY(mainWindow.findChildren<HelpWindow*>().first()->isVisible());
  }
};

// The class with Q_OBJECT is defined in a .cpp, so moc's output has to be included after it.
QTEST_MAIN(HelpWindowTest)
#include "helpWindow_test.moc"
