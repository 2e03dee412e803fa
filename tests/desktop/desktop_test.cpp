// The game on any desktop: dialogs that cannot be lost, the menu keys from
// every window, the hint key, the contrast of every text under a dark
// palette, the texts in any Japanese face, the focus on the board and the
// places of the list and the help side by side. It runs on a screen of
// 1280 x 1024 of its own, and under a Wayland compositor as it is
// (tests/wayland/run.sh), where no window can be placed by the program.

#include <QAction>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include "game/random.h"
#include "layout.h"
#include "player.h"
#include "position.h"
#include "desktop/buttons.h"
#include "desktop/blockButton.h"
#include "desktop/colours.h"
#include "desktop/fonts.h"
#include "desktop/mainWindow.h"
#include "desktop/helpWindow.h"
#include "desktop/scoreList.h"
#include "desktop/messageBox.h"

using namespace polkano;

namespace {

bool onWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

// A main window with its own values and record file, shown and active.
struct Window {
  explicit Window(uint64_t seed = 1) : random(seed), mainWindow(values, random, clock) {
    mainWindow.setRecordDirectories(dir.path(), dir.filePath(QStringLiteral("fallback")));
    mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
    activate(&mainWindow);
  }
  QAction* item(const char* name) { return mainWindow.findChild<QAction*>(QString::fromLatin1(name)); }
  HelpWindow* openHelp() {
    item("m5c")->trigger();
    auto* help = mainWindow.findChild<HelpWindow*>();
    if (help) (void)QTest::qWaitForWindowExposed(help);
    return help;
  }
  ScoreList* openList() {
    item("m1c")->trigger();
    auto* list = mainWindow.findChild<ScoreList*>();
    if (list) (void)QTest::qWaitForWindowExposed(list);
    return list;
  }
  static void activate(QWidget* window) {
    window->activateWindow();
    QApplication::setActiveWindow(window);
    // A Wayland client cannot activate its windows, and Qt's wait says so
    // at every call; there the window is only waited for on the screen.
    if (onWayland())
      (void)QTest::qWaitForWindowExposed(window);
    else
      (void)QTest::qWaitForWindowActive(window);
  }
  // A removal leaves a known hint: pairs 2 and 3 stay.
  void dealAndRemoveOnePair() {
    item("kyu_0")->trigger();
    if (!mainWindow.game().dealt()) item("m1a")->trigger();
    QVERIFY(mainWindow.game().setUp(testing::position(3, {"1 2 3", "-1 -2 -3"})));
    for (int index : {0, 15}) {
      QTest::mousePress(mainWindow.block(index), Qt::LeftButton);
      QTest::mouseRelease(mainWindow.block(index), Qt::LeftButton);
    }
    QVERIFY(mainWindow.game().canHint());
  }
  bool hintShown() const {
    for (int i = 0; i < kBlockCount; ++i)
      if (mainWindow.block(i)->isUnderlined()) return true;
    return false;
  }

  QTemporaryDir dir;
  ProgramValues values;
  SplitMix64 random;
  ManualClock clock;
  MainWindow mainWindow;
};

// Presses a key where the focus is in the window.
void press(QWidget* window, const QKeySequence& key) {
  QWidget* target = window->focusWidget() ? window->focusWidget() : window;
  QTest::keySequence(target, key);
}

QPalette darkPalette() {
  QPalette dark;
  const QColor window(53, 53, 53), base(35, 35, 35), text(230, 230, 230);
  for (auto [role, colour] : {std::pair{QPalette::Window, window}, {QPalette::WindowText, text},
                              {QPalette::Base, base}, {QPalette::Text, text},
                              {QPalette::Button, window}, {QPalette::ButtonText, text},
                              {QPalette::Highlight, QColor(42, 130, 218)},
                              {QPalette::HighlightedText, QColor(255, 255, 255)}})
    dark.setColor(role, colour);
  return dark;
}

// The colour drawn behind a control: its own where it fills its background,
// otherwise its window's.
QColor backgroundOf(const QWidget* widget) {
  if (qobject_cast<const QAbstractButton*>(widget)) return widget->palette().color(QPalette::Button);
  if (qobject_cast<const QLineEdit*>(widget)) return widget->palette().color(QPalette::Base);
  return widget->window()->palette().color(QPalette::Window);
}

QColor textOf(const QWidget* widget) {
  if (qobject_cast<const QAbstractButton*>(widget))
    return widget->palette().color(QPalette::ButtonText);
  if (qobject_cast<const QLineEdit*>(widget)) return widget->palette().color(QPalette::Text);
  return widget->palette().color(QPalette::WindowText);
}

// The Japanese gothic faces installed here; the design's first.
QStringList japaneseGothics() {
  QStringList faces;
  for (const char* face : {"IPAPGothic", "IPAGothic", "VL PGothic", "VL Gothic", "Noto Sans CJK JP"})
    if (QFontDatabase::hasFamily(QString::fromLatin1(face))) faces << QString::fromLatin1(face);
  return faces;
}

// Draws the game's gothic in the face for as long as it lives.
struct FaceInUse {
  explicit FaceInUse(const QString& face) {
    QFont::removeSubstitutions(QString::fromUtf8(kGothicFamily));
    QFont::insertSubstitution(QString::fromUtf8(kGothicFamily), face);
    QApplication::setFont(gothicFont(11));  // a desktop font larger than the design's
  }
  ~FaceInUse() {
    QFont::removeSubstitutions(QString::fromUtf8(kGothicFamily));
    QApplication::setFont(gothicFont(9));
    installFonts();
  }
};

}  // namespace

class DesktopTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { installFonts(); }

  // The list and the help are dialogs of the main window with a close
  // button only; minimised or maximised all the same, they come back at
  // once as they were, and a message box too.
  void dialogsCannotBeLost() {
    Window w;
    QList<QWidget*> dialogs = {w.openHelp(), w.openList()};
    for (QWidget* dialog : dialogs) {
      QVERIFY(dialog);
      const Qt::WindowFlags flags = dialog->windowFlags();
      QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
      QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
      QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
      QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
      QCOMPARE(dialog->windowHandle()->transientParent(), w.mainWindow.windowHandle());

      const QSize size = dialog->size();
      Window::activate(dialog);
      dialog->setWindowState(Qt::WindowMinimized);
      QTRY_VERIFY(!dialog->isMinimized());
      QVERIFY(dialog->isVisible());
      QVERIFY(QTest::qWaitForWindowExposed(dialog));
      // As Qt's own title bar on Wayland does it: the native window alone.
      dialog->windowHandle()->setWindowStates(Qt::WindowMinimized);
      QTRY_VERIFY(!(dialog->windowHandle()->windowStates() & Qt::WindowMinimized) &&
                  !dialog->isMinimized());
      QVERIFY(QTest::qWaitForWindowExposed(dialog));
      dialog->setWindowState(Qt::WindowMaximized);
      QTRY_VERIFY(!dialog->isMaximized());
      QCOMPARE(dialog->size(), size);
    }

    // On Wayland the box comes back as a new window, shown again by its
    // loop, and is answered there.
    BoxAnswerer answerer;
    bool minimised = false, boxCameBack = false;
    answerer.whileOpen = [&] {
      if (minimised) return;
      minimised = true;
      QWidget* box = QApplication::activeModalWidget();
      box->setWindowState(Qt::WindowMinimized);
      boxCameBack = QTest::qWaitFor(
          [&] { return !box->isMinimized() && (box->isVisible() || onWayland()); });
    };
    showMessageBox(&w.mainWindow, QMessageBox::Warning, QStringLiteral("いい"), QStringLiteral("おめでとう"));
    QVERIFY(!answerer.seen.empty());
    QVERIFY(boxCameBack);
  }

  // A window manager that minimises a dialog's main window with it: the
  // game minimised from its main window stays so; minimised from a dialog
  // (the dialog had the focus), both come back.
  void minimisedTogether() {
    if (onWayland()) QSKIP("a Wayland client never learns that its window was minimised");
    Window w;
    HelpWindow* help = w.openHelp();
    Window::activate(&w.mainWindow);
    w.mainWindow.setWindowState(Qt::WindowMinimized);
    help->setWindowState(Qt::WindowMinimized);
    QTest::qWait(50);
    QVERIFY(w.mainWindow.isMinimized() && help->isMinimized());

    w.mainWindow.setWindowState(Qt::WindowNoState);
    help->setWindowState(Qt::WindowNoState);
    Window::activate(help);
    w.mainWindow.setWindowState(Qt::WindowMinimized);
    help->setWindowState(Qt::WindowMinimized);
    QTRY_VERIFY(!w.mainWindow.isMinimized() && !help->isMinimized());
  }

  // With the help or the list to look at in front, the menu keys act for
  // the game under their items' rules; a modal window blocks them.
  void menuKeysWorkFromTheDialogs() {
    Window w;
    HelpWindow* help = w.openHelp();
    Window::activate(help);
    QVERIFY(help->focusWidget());
    QSignalSpy restarted(w.item("m1b"), &QAction::triggered);
    press(help, Qt::CTRL | Qt::Key_N);
    QVERIFY(w.mainWindow.game().dealt());
    press(help, Qt::Key_F5);  // nothing removed yet: not offered
    QCOMPARE(restarted.count(), 0);
    press(help, Qt::CTRL | Qt::Key_H);
    ScoreList* list = w.mainWindow.findChild<ScoreList*>();
    QVERIFY(list);
    QTRY_VERIFY(list->isVisible());

    help->findChild<QPushButton*>(QStringLiteral("Command1"))->click();  // 戻る hides it
    Window::activate(list);
    press(list, Qt::Key_F1);
    QTRY_VERIFY(help->isVisible());
    list->close();

    w.dealAndRemoveOnePair();
    Window::activate(help);
    press(help, Qt::Key_F5);
    QCOMPARE(restarted.count(), 1);

    // A message box is modal: the keys wait until it is answered.
    const int16_t moveNo = w.mainWindow.game().moveNo();
    QSignalSpy dealt(w.item("m1a"), &QAction::triggered);
    BoxAnswerer answerer;
    answerer.whileOpen = [&] {
      QWidget* box = QApplication::activeModalWidget();
      press(box, Qt::CTRL | Qt::Key_N);
      press(box, Qt::Key_F1);
    };
    showMessageBox(&w.mainWindow, QMessageBox::Warning, QStringLiteral("ダメ"), QStringLiteral("もうできません"));
    QCOMPARE(answerer.seen.size(), size_t(1));
    QCOMPARE(dealt.count(), 0);
    QCOMPARE(w.mainWindow.game().moveNo(), moveNo);
  }

  // The hint bars the game from the records, so no stray letter uses it:
  // its key is Ctrl+F, and the help lists that key.
  void hintKeyHasAModifier() {
    Window w;
    w.dealAndRemoveOnePair();
    for (Qt::Key letter : {Qt::Key_H, Qt::Key_F, Qt::Key_S}) press(&w.mainWindow, letter);
    QVERIFY(!w.hintShown());
    QVERIFY(!w.mainWindow.game().hintUsed());
    press(&w.mainWindow, Qt::CTRL | Qt::Key_F);
    QVERIFY(w.hintShown());
    QVERIFY(w.mainWindow.game().hintUsed());

    const QString keys =
        w.openHelp()->findChild<QLabel*>(QStringLiteral("keyWords"))->accessibleName();
    QVERIFY2(keys.contains(QStringLiteral("サーチ Ctrl F ")), qPrintable(keys));
    QVERIFY2(keys.contains(QStringLiteral("一覧 Ctrl H ")), qPrintable(keys));
  }

  // Every text of the three windows stands out at least 4.5 : 1 from what
  // lies behind it, under the light palette and under a dark one, but the
  // list's title, which keeps its designed colours; the windows keep their
  // own colours.
  void contrastUnderEveryPalette_data() {
    QTest::addColumn<QPalette>("palette");
    QTest::newRow("light") << QApplication::palette();
    QTest::newRow("dark") << darkPalette();
  }
  void contrastUnderEveryPalette() {
    QFETCH(QPalette, palette);
    const QPalette before = QApplication::palette();
    QApplication::setPalette(palette);
    {
      Window w;
      QList<QWidget*> windows = {&w.mainWindow, w.openHelp(), w.openList()};
      QCOMPARE(w.mainWindow.centralWidget()->palette().color(QPalette::Window), QColor(0, 128, 0));
      QCOMPARE(windows[1]->palette().color(QPalette::Window), QColor(255, 255, 0));
      QCOMPARE(windows[2]->palette().color(QPalette::Window), QColor(128, 255, 128));
      int checked = 0;
      for (QWidget* window : windows) {
        for (QWidget* widget : window->findChildren<QWidget*>()) {
          const auto* label = qobject_cast<QLabel*>(widget);
          if (!(label && !label->text().isEmpty()) && !qobject_cast<QAbstractButton*>(widget) &&
              !qobject_cast<QLineEdit*>(widget))
            continue;
          if (widget->window() == windows[2] && widget->objectName() == QLatin1String("Label1")) {
            // The list's title keeps the design's own pair, pure red on the
            // light green, under any palette (3.15 : 1, large type).
            QCOMPARE(textOf(widget), QColor(Qt::red));
            QCOMPARE(backgroundOf(widget), QColor(128, 255, 128));
            continue;
          }
          const qreal ratio = contrastRatio(textOf(widget), backgroundOf(widget));
          QVERIFY2(ratio >= kTextContrast,
                   qPrintable(QStringLiteral("%1 in %2: %3 : 1")
                                  .arg(widget->objectName(), window->objectName())
                                  .arg(ratio, 0, 'f', 2)));
          ++checked;
        }
      }
      QVERIFY(checked > 80);  // the blocks, the buttons, every label and the name box
    }
    QApplication::setPalette(before);
  }

  // The focus on the board shows from the first key that puts it there, in
  // a colour that stands out from the block, on the block's edge, apart
  // from the waiting pick's black frame inside it; a click shows none.
  void focusOnTheBoardShows_data() {
    QTest::addColumn<QPalette>("palette");
    QTest::newRow("light") << QApplication::palette();
    QTest::newRow("dark") << darkPalette();
  }
  void focusOnTheBoardShows() {
    QFETCH(QPalette, palette);
    const QPalette before = QApplication::palette();
    QApplication::setPalette(palette);
    {
      Window w;
      w.item("m1a")->trigger();
      BlockButton* first = w.mainWindow.block(0);
      BlockButton* above = w.mainWindow.block(1);
      const QColor focus = focusColour(first->palette());
      QVERIFY(contrastRatio(focus, first->palette().color(QPalette::Button)) >= kFocusContrast);
      auto edge = [](QWidget* block) {
        return block->grab().toImage().pixelColor(1, block->height() / 2);
      };
      auto inside = [](QWidget* block) {  // where the pick's frame runs
        return block->grab().toImage().pixelColor(4, block->height() / 2);
      };
      const QColor plainEdge = edge(above);

      QTest::mousePress(first, Qt::LeftButton);  // picked and focused by a click
      QTest::mouseRelease(first, Qt::LeftButton);
      QVERIFY(first->hasFocus());
      QVERIFY(!first->showsFocus());
      QCOMPARE(inside(first), QColor(0, 0, 0));
      QTest::mousePress(first, Qt::LeftButton);  // the pick dropped
      QTest::mouseRelease(first, Qt::LeftButton);

      QTest::keyClick(first, Qt::Key_Up);  // the first key on the board
      QVERIFY(above->hasFocus());
      QVERIFY(above->showsFocus());
      QCOMPARE(edge(above), focus);
      QVERIFY(edge(above) != plainEdge);
      QTest::keyClick(above, Qt::Key_Space);  // picked: both frames show
      QCOMPARE(edge(above), focus);
      QCOMPARE(inside(above), QColor(0, 0, 0));
      QVERIFY(focus != QColor(0, 0, 0));
      QTest::keyClick(above, Qt::Key_Down);
      QVERIFY(!above->showsFocus());
      QCOMPARE(edge(above), plainEdge);
    }
    QApplication::setPalette(before);
  }

  // In every Japanese face installed the texts fit: the help's title and
  // paragraphs above the next text without overlapping lines, every label
  // of the list and every caption of the main window; the controls
  // designed in the default font keep the game's own at 9 points under a
  // larger desktop font. In the design's face everything stands at its
  // design size.
  void textFitsInEveryJapaneseFace() {
    const QStringList faces = japaneseGothics();
    if (faces.size() < 2)
      QSKIP("a second Japanese face is needed (fonts-vlgothic, installed by scripts/deps.sh test)");
    for (const QString& face : faces) {
      FaceInUse inUse(face);
      Window w;
      HelpWindow* help = w.openHelp();
      QCOMPARE(QFontInfo(help->font()).family(), face);
      const bool design = face == QLatin1String("IPAPGothic");

      auto* title = help->findChild<QLabel*>(QStringLiteral("Label1"));
      const QFontMetricsF titleMetrics(title->font());
      const QRectF titleInk = titleMetrics.tightBoundingRect(title->text());
      QVERIFY2(titleMetrics.horizontalAdvance(title->text()) <= title->width(), qPrintable(face));
      QVERIFY2(titleMetrics.ascent() + titleInk.bottom() <= 48 - 8 && title->y() == 8,
               qPrintable(face));  // above paragraph 1
      if (design) QCOMPARE(title->font().pointSizeF(), 19.5);

      const int nextTops[] = {128, 208, 312};  // paragraphs 2 and 3, then 戻る
      for (int i = 0; i < 3; ++i) {
        auto* paragraph = help->findChild<QLabel*>(QStringLiteral("Label%1").arg(i + 2));
        const QString where = face + QLatin1Char(' ') + paragraph->objectName();
        const qreal em = paragraph->font().pointSizeF() * paragraph->logicalDpiY() / 72.0;
        if (design) {  // one em apart, as the design set them
          QCOMPARE(paragraph->font().pointSizeF(), 10.5);
          QVERIFY2(wrappedLines(paragraph->text(), paragraph->font(), paragraph->width()) * em <= nextTops[i] - paragraph->y() + 1, qPrintable(where));
          continue;
        }
        // Lines as far apart as the ink is high never overlap.
        const qreal ink = QFontMetricsF(paragraph->font()).tightBoundingRect(paragraph->text()).height();
        QVERIFY2(wrappedLines(paragraph->text(), paragraph->font(), paragraph->width()) * std::max(em, ink) <= nextTops[i] - paragraph->y(),
                 qPrintable(where));
        QVERIFY2(paragraph->font().pointSizeF() >= 6, qPrintable(where));
      }

      ScoreList* list = w.openList();
      for (const char* name : {"Label2", "Command2"}) {
        auto* control = list->findChild<QWidget*>(QString::fromLatin1(name));
        QCOMPARE(control->font().pointSizeF(), 9.0);
      }
      for (QLabel* label : list->findChildren<QLabel*>()) {
        const QFontMetricsF metrics(label->font());
        QVERIFY2(metrics.horizontalAdvance(label->text()) <= label->width(),
                 qPrintable(face + QLatin1Char(' ') + label->objectName()));
      }
      for (QPushButton* button : list->findChildren<QPushButton*>())
        QVERIFY2(captionFits(button), qPrintable(face + QLatin1Char(' ') + button->text()));
      list->close();

      // The longest expressions come at the highest level.
      w.item("kyu_3")->trigger();
      for (int deal = 0; deal < 10; ++deal) {
        w.mainWindow.findChild<QAction*>(QStringLiteral("en_%1").arg(deal % kFormCount))->trigger();
        for (QPushButton* button : w.mainWindow.centralWidget()->findChildren<QPushButton*>())
          QVERIFY2(captionFits(button), qPrintable(face + QLatin1Char(' ') + button->text()));
      }
    }
  }

  // The help and the list opened together stand side by side, each beside
  // the main window or the other, covering neither, in either order.
  void helpAndListSideBySide() {
    if (onWayland()) QSKIP("a Wayland client cannot place its windows");
    for (bool helpFirst : {true, false}) {
      Window w;
      QWidget* first = helpFirst ? static_cast<QWidget*>(w.openHelp()) : w.openList();
      QWidget* second = helpFirst ? static_cast<QWidget*>(w.openList()) : w.openHelp();
      const QRect main = w.mainWindow.frameGeometry();
      QVERIFY(!first->frameGeometry().intersects(main));
      QVERIFY2(!second->frameGeometry().intersects(first->frameGeometry()) &&
                   !second->frameGeometry().intersects(main),
               helpFirst ? "the list" : "the help");
      QVERIFY(second->screen()->availableGeometry().contains(second->frameGeometry()));
      second->close();
      first->close();
    }
  }

  // A message box is wide enough that its whole title shows beside the
  // buttons of the title bar drawn around it: Qt's own on Wayland, which
  // centres the title between three buttons on one side.
  void boxTitleShowsWhole() {
    Window w;
    QSize boxSize;
    QMargins frame;
    BoxAnswerer answerer;
    answerer.whileOpen = [&] {
      QWidget* box = QApplication::activeModalWidget();
      boxSize = box->size();
      frame = box->windowHandle()->frameMargins();
    };
    const QString title = QStringLiteral("ダメ");
    showMessageBox(&w.mainWindow, QMessageBox::Warning, title, QStringLiteral("もうできません"));
    QCOMPARE(answerer.seen.size(), size_t(1));
    QFont titleFont = QApplication::font();
    titleFont.setPixelSize(14);
    const int titleWidth = QFontMetrics(titleFont).horizontalAdvance(title);
    if (onWayland() && frame.top() > 0) {
      // Centred, it ends before the three buttons (22 wide, 5 apart) and the frame.
      QVERIFY2((boxSize.width() + frame.left() + frame.right() + titleWidth) / 2 <=
                   boxSize.width() + frame.left() - 3 * 27,
               qPrintable(QStringLiteral("box %1 wide").arg(boxSize.width())));
    } else {
      QVERIFY(boxSize.width() >= titleWidth + 8 * QFontMetrics(QApplication::font()).height());
    }
  }
};

// Off screen the program runs on a screen of its own, set up before the
// application starts; under a compositor, on the compositor's.
int main(int argc, char* argv[]) {
  QTemporaryDir dir(QStringLiteral("desktop_test-XXXXXX"));  // here: see useScreenOfItsOwn
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (platform.isEmpty() || platform.startsWith("offscreen")) useScreenOfItsOwn(dir, 1280, 1024);
  QApplication app(argc, argv);
  DesktopTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "desktop_test.moc"
