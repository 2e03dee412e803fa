#include <QAccessible>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <atomic>
#include <thread>

#include "platformFiles.h"
#include "player.h"
#include "records/nativeFile.h"
#include "records/recordFile.h"
#include "records/recordFormat.h"
#include "position.h"
#include "waits.h"
#include "desktop/blockButton.h"
#include "desktop/fonts.h"
#include "desktop/mainWindow.h"
#include "desktop/scoreList.h"
#include "desktop/qtTranslations.h"

using namespace polkano;

namespace {

// Runs a script once on the next score list that opens modally. A check
// that fails inside the script returns from it early: the list is closed
// then, as its close box would, so that the win that opened it returns at
// once and the test ends with that failure (see Window::winAfter).
class ScoreListScript : public QObject {
 public:
  explicit ScoreListScript(std::function<void(ScoreList*)> script) : script_(std::move(script)) {
    connect(&timer_, &QTimer::timeout, this, [this] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* list = qobject_cast<ScoreList*>(w);
        if (list && list->isVisible() && list->isModal()) {
          timer_.stop();
          QPointer<ScoreList> open = list;
          script_(list);
          if (open && open->isVisible() && QTest::currentTestFailed()) open->close();
          return;
        }
      }
    });
    timer_.start(5);
  }

 private:
  std::function<void(ScoreList*)> script_;
  QTimer timer_;
};

QString text(QWidget* parent, const QString& name) {
  auto* label = parent->findChild<QLabel*>(name);
  if (!label) qFatal("no label %s", qPrintable(name));
  return label->text();
}

struct Window {
  Window() : random(3), mainWindow(values, random, clock) {
    QVERIFY(dir.isValid());
    mainWindow.setRecordDirectories(dir.path(), dir.filePath(QStringLiteral("fallback")));
    mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
  }
  QString recordPath() const { return dir.filePath(QStringLiteral("70518.rnk")); }
  // A regular file where the program's directory should be, so that nothing
  // can be created in it whoever runs the test; returns the per-user folder
  // used instead (empty when the file could not be made).
  QString unusableProgramDirectory() {
    QFile blocker(dir.filePath(QStringLiteral("not-a-directory")));
    if (!blocker.open(QIODevice::WriteOnly)) return {};
    blocker.close();
    const QString fallback = dir.filePath(QStringLiteral("user/data"));
    mainWindow.setRecordDirectories(blocker.fileName(), fallback);
    return fallback;
  }
  QByteArray recordBytes() const {
    QFile f(recordPath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  QAction* item(const char* name) { return mainWindow.findChild<QAction*>(QString::fromLatin1(name)); }
  ScoreList* openList() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // lists closed before
    item("m1c")->trigger();
    auto* list = mainWindow.findChild<ScoreList*>();
    if (!list) qFatal("the list did not open");
    return list;
  }
  // Wins a one-pair game at the given level after `seconds`, as a player.
  // False when a check failed meanwhile (in a script of the list it opened):
  // the test then ends at once, `if (!w.winAfter(...)) return;`.
  [[nodiscard]] bool winAfter(int level, double seconds) {
    mainWindow.findChild<QAction*>(QStringLiteral("kyu_%1").arg(level - 1))->trigger();
    mainWindow.findChild<QPushButton*>(QStringLiteral("Command1"))->click();  // a fresh deal
    Position p = testing::position(rowCountForLevel(level), {"1", "-1"});
    p.startTime = 1000;
    if (!QTest::qVerify(mainWindow.game().setUp(p), "setUp", "", __FILE__, __LINE__)) return false;
    clock.now = 1000.0 + seconds;
    QTest::mousePress(mainWindow.block(0), Qt::LeftButton);
    QTest::mousePress(mainWindow.block(15), Qt::LeftButton);
    return !QTest::currentTestFailed();
  }

  QTemporaryDir dir;
  BoxAnswerer boxes;  // answers every message box, OK unless told otherwise
  ProgramValues values;
  SplitMix64 random;
  ManualClock clock;
  MainWindow mainWindow;
};

// Record n (from 1) of the file: its name field and its time.
QByteArray nameField(const QByteArray& bytes, int n) { return bytes.mid(12 * (n - 1), 10); }
int timeField(const QByteArray& bytes, int n) {
  const auto lo = static_cast<uint8_t>(bytes[12 * (n - 1) + 10]);
  const auto hi = static_cast<uint8_t>(bytes[12 * (n - 1) + 11]);
  return static_cast<int16_t>(lo | (hi << 8));
}

// Runs a question on a thread of its own for at most two seconds, so that a
// walk that never ends fails the test at once instead of hanging it.
template <typename Question>
void answeredInTime(const char* what, Question question) {
  std::atomic<bool> done{false};
  std::thread asking([&] {
    question();
    done = true;
  });
  for (int waited = 0; !done && waited < 2000; waited += 5) QTest::qSleep(5);
  if (!done) {
    asking.detach();
    qFatal("the name box froze: %s", what);
  }
  asking.join();
}

}  // namespace

class ScoreListTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    installFonts();
    QVERIFY(installQtTexts());
  }

  // A failed check inside a script of the modal list ends the test at once,
  // with that failure, instead of leaving the list open until the test's
  // timeout. Run on its own by a CTest case that expects this failure.
  void aFailedCheckInsideTheListEndsTheTest() {
    if (!qEnvironmentVariableIsSet("FORM3_FAIL_INSIDE_THE_LIST"))
      QSKIP("fails on purpose; run by the case scoreList_failed_check_inside_the_list");
    Window w;
    ScoreListScript player([](ScoreList* list) { QCOMPARE(text(list, "jikan9"), QStringLiteral("9:99:99")); });
    if (!w.winAfter(2, 12)) return;
    QFAIL("the test went on after a failed check inside the list");
  }

  // Qt's own buttons and menus speak Japanese like the rest of the game.
  void qtsOwnTextsAreJapanese() {
    Window w;
    ScoreList* list = w.openList();
    QString cancel;
    w.boxes.answer = QMessageBox::Cancel;
    w.boxes.whileOpen = [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box && box->button(QMessageBox::Cancel)) cancel = box->button(QMessageBox::Cancel)->text();
    };
    list->findChild<QPushButton*>(QStringLiteral("Command2"))->click();
    QCOMPARE(cancel, QStringLiteral("キャンセル"));

    QLineEdit name;
    std::unique_ptr<QMenu> menu(name.createStandardContextMenu());
    QStringList texts;
    for (QAction* action : menu->actions())
      if (!action->isSeparator()) texts << action->text();
    QVERIFY2(!texts.isEmpty() && !texts.contains(QStringLiteral("&Undo")) &&
                 texts.first().contains(QRegularExpression(QStringLiteral("[\\x{3040}-\\x{30ff}\\x{4e00}-\\x{9fff}]"))),
             qPrintable(texts.join(u'|')));
  }

  void emptyFileOpenedToLook() {
    Window w;
    ScoreList* list = w.openList();
    QCOMPARE(list->windowTitle(), QStringLiteral("結果一覧"));
    QCOMPARE(list->size(), QSize(272, 418));
    QCOMPARE(list->palette().color(QPalette::Window), QColor(128, 255, 128));
    QCOMPARE(w.recordBytes(), QByteArray());  // created empty
    QCOMPARE(text(list, "kyub"), QStringLiteral("初級"));
    QCOMPARE(text(list, "enz0"), QStringLiteral("M(x+y)"));
    for (int i = 0; i < 5; ++i) {
      QCOMPARE(text(list, QStringLiteral("jyun_%1").arg(i)), QStringLiteral(" %1").arg(i + 1));
      QCOMPARE(text(list, QStringLiteral("namae_%1").arg(i)), QString());
      QCOMPARE(text(list, QStringLiteral("jikan_%1").arg(i)), QStringLiteral("1:00:00"));
      QCOMPARE(list->findChild<QLabel*>(QStringLiteral("namae_%1").arg(i))->geometry(),
               QRect(64, 80 + 30 * i, 113, 25));
    }
    QCOMPARE(text(list, "jyun1_0"), QStringLiteral("１"));
    QCOMPARE(text(list, "jyun1_1"), QStringLiteral(" 2"));
    QCOMPARE(text(list, "jyun1_2"), QStringLiteral(" 3"));
    QCOMPARE(text(list, "jikan1_2"), QStringLiteral("1:00:00"));
    QCOMPARE(text(list, "jikan9"), QStringLiteral("0:00:00"));
    QVERIFY(!list->findChild<QLabel*>(QStringLiteral("Label6"))->isVisible());
    QVERIFY(!list->findChild<QLineEdit*>(QStringLiteral("Text1"))->isVisible());
    QCOMPARE(list->focusWidget(), list->findChild<QPushButton*>(QStringLiteral("Command1")));
    // The back button, which has the focus, reads the list a row at a time.
    QCOMPARE(list->findChild<QPushButton*>(QStringLiteral("Command1"))->accessibleDescription().trimmed(),
             QStringLiteral("初級 M かっこ x たす y の成績一覧 1位 なし 2位 なし "
                            "3位 なし 4位 なし 5位 なし あなたの記録 1位 なし 2位 なし 3位 なし"));

    // Opening again only brings the same window to the front.
    w.item("en_3")->trigger();
    w.item("m1c")->trigger();
    QCOMPARE(w.mainWindow.findChildren<ScoreList*>().size(), 1);
    QCOMPARE(text(list, "enz0"), QStringLiteral("M(x+y)"));

    QPointer<ScoreList> gone = list;
    QTest::mouseClick(list->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(gone.isNull(), kSoonMs);
    QCOMPARE(w.recordBytes(), QByteArray());  // looking writes nothing
  }

  void winEntersTheTopFiveAndSavesTheTypedName() {
    Window w;
    bool mirrored = false;
    ScoreListScript player([&](ScoreList* list) {
      QCOMPARE(text(list, "jikan9"), QStringLiteral("0:01:05"));
      QCOMPARE(text(list, "namae_0"), QStringLiteral("ここです！"));
      QCOMPARE(text(list, "Label6"), QStringLiteral(" 1番です。名前を入力して下さい。"));
      auto* box = list->findChild<QLineEdit*>(QStringLiteral("Text1"));
      QVERIFY(box->isVisible());
      QCOMPARE(list->focusWidget(), box);
      // A screen reader reads the box by its prompt, then this game's time and the list.
      QAccessibleInterface* read = QAccessible::queryAccessibleInterface(box);
      QCOMPARE(read->text(QAccessible::Name), QStringLiteral("1番です 名前を入力して下さい"));
      QVERIFY2(read->text(QAccessible::Description)
                   .startsWith(QStringLiteral("名前は 全角なら5文字 半角なら10文字まで残ります 残せない文字は "
                                              "はてなマーク になります 今回の記録 1分5秒 初級 M かっこ x たす y "
                                              "の成績一覧 1位 ここです！ 1分5秒 2位 なし ")),
               qPrintable(read->text(QAccessible::Description)));
      typeText(box, QStringLiteral("たろうABCDEFGHIJ"));  // 13 characters
      mirrored = text(list, "namae_0") == QStringLiteral("たろうABCDEFGHIJ");
      // The reading follows the row: the name typed, no "ここです！" any more.
      const QString typed = read->text(QAccessible::Description);
      QVERIFY2(typed.contains(QStringLiteral("1位 たろうABCDEFGHIJ 1分5秒 2位 なし ")) &&
                   !typed.contains(QStringLiteral("ここです")),
               qPrintable(typed));
      list->grab().save(QStringLiteral("form3.png"));  // to look at
      QTest::keyClick(box, Qt::Key_Return);
    });
    if (!w.winAfter(2, 65.3)) return;
    QVERIFY(mirrored);
    QVERIFY(w.mainWindow.findChild<ScoreList*>() == nullptr);
    const QByteArray bytes = w.recordBytes();
    QCOMPARE(bytes.size(), 900);
    // Cut to 10 characters: 3 double-byte and 4 single-byte do not fit in 10
    // bytes; the name keeps what fits (たろうABCD).
    QCOMPARE(nameField(bytes, 1).toHex(' '), QByteArray("82 bd 82 eb 82 a4 41 42 43 44"));
    QCOMPARE(timeField(bytes, 1), 65);
    QCOMPARE(nameField(bytes, 2), QByteArray(10, '\0'));  // untouched empty records
    QCOMPARE(timeField(bytes, 2), 3600);
    QCOMPARE(w.values.ownBest[0][0], 65);

    // The next opening shows the entry; a slower time takes second place.
    bool secondPlace = false;
    ScoreListScript second([&](ScoreList* list) {
      secondPlace = text(list, "namae_0") == QStringLiteral("たろうABCD") &&
                    text(list, "namae_1") == QStringLiteral("ここです！") &&
                    text(list, "Label6") == QStringLiteral(" 2番です。名前を入力して下さい。");
      QTest::mouseClick(list->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    });
    if (!w.winAfter(2, 70)) return;
    QVERIFY(secondPlace);
    QCOMPARE(w.recordBytes().mid(12, 10), QByteArray(10, ' '));  // an untouched box: empty name
    QCOMPARE(timeField(w.recordBytes(), 2), 70);
  }

  // A screen reader asks the name box for the word, the sentence and the
  // character at the caret whenever the caret moves: every answer comes,
  // also for Japanese names.
  void nameBoxAnswersEveryTextQuestion() {
    Window w;
    bool asked = false;
    ScoreListScript player([&](ScoreList* list) {
      auto* box = list->findChild<QLineEdit*>(QStringLiteral("Text1"));
      QAccessibleTextInterface* t = QAccessible::queryAccessibleInterface(box)->textInterface();
      QVERIFY(t);
      for (const QString& name : {QStringLiteral("はなこ"), QStringLiteral("やまだ はなこ"),
                                  QStringLiteral("花子"), QStringLiteral("taro")}) {
        box->setText(name);
        box->setCursorPosition(0);
        for (int type = QAccessible::CharBoundary; type <= QAccessible::NoBoundary; ++type)
          for (int offset = 0; offset <= name.size(); ++offset) {
            const auto boundary = static_cast<QAccessible::TextBoundaryType>(type);
            int start = 0, end = 0;
            answeredInTime(qPrintable(QStringLiteral("%1 boundary %2 offset %3").arg(name).arg(type).arg(offset)), [&] {
              t->textAtOffset(offset, boundary, &start, &end);
              t->textBeforeOffset(offset, boundary, &start, &end);
              t->textAfterOffset(offset, boundary, &start, &end);
            });
          }
      }
      // A word runs from blank to blank.
      box->setText(QStringLiteral("やまだ はなこ"));
      box->setCursorPosition(0);
      int start = 0, end = 0;
      QCOMPARE(t->textAtOffset(5, QAccessible::WordBoundary, &start, &end), QStringLiteral("はなこ"));
      QCOMPARE(std::pair(start, end), std::pair(4, 7));
      QCOMPARE(t->textBeforeOffset(5, QAccessible::WordBoundary, &start, &end), QStringLiteral(" "));
      QCOMPARE(t->textAfterOffset(1, QAccessible::WordBoundary, &start, &end), QStringLiteral(" "));
      QCOMPARE(t->textAtOffset(7, QAccessible::WordBoundary, &start, &end), QStringLiteral("はなこ"));
      QCOMPARE(t->textAfterOffset(7, QAccessible::WordBoundary, &start, &end), QString());
      QCOMPARE(t->textAtOffset(2, QAccessible::SentenceBoundary, &start, &end), QStringLiteral("やまだ はなこ"));
      QCOMPARE(t->textAtOffset(1, QAccessible::CharBoundary, &start, &end), QStringLiteral("ま"));
      QCOMPARE(t->characterCount(), 7);
      QCOMPARE(t->cursorPosition(), 0);
      asked = true;
      QTest::keyClick(box, Qt::Key_Escape);  // does what 戻る does
    });
    if (!w.winAfter(2, 30)) return;
    QVERIFY(asked);
    // やまだ は and a blank: 9 bytes, the next full-width character does not fit.
    QCOMPARE(nameField(w.recordBytes(), 1).toHex(' '), QByteArray("82 e2 82 dc 82 be 20 82 cd 20"));
    // Back in the main window the player hears the name as it was kept.
    QVERIFY2(w.mainWindow.focusWidget()->accessibleDescription().contains(
                 QStringLiteral("名前 やまだ は で記録しました")),
             qPrintable(w.mainWindow.focusWidget()->accessibleDescription()));
  }

  void hintUsedEntersNothing() {
    Window w;
    bool checked = false;
    ScoreListScript player([&](ScoreList* list) {
      checked = text(list, "jikan9") == QStringLiteral("0:00:42") &&
                !list->findChild<QLineEdit*>(QStringLiteral("Text1"))->isVisible() &&
                text(list, "namae_0").isEmpty();
      list->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    });
    w.mainWindow.findChild<QAction*>(QStringLiteral("kyu_2"))->trigger();
    Position p = testing::position(rowCountForLevel(3), {"1 2", "-1 -2"});
    p.startTime = 1000;
    QVERIFY(w.mainWindow.game().setUp(p));
    w.clock.now = 1042;
    QTest::mousePress(w.mainWindow.block(0), Qt::LeftButton);
    QTest::mousePress(w.mainWindow.block(15), Qt::LeftButton);
    w.mainWindow.findChild<QPushButton*>(QStringLiteral("Command3"))->click();  // the hint
    QVERIFY(w.mainWindow.block(0)->isUnderlined());
    QTest::mousePress(w.mainWindow.block(0), Qt::LeftButton);
    QTest::mousePress(w.mainWindow.block(15), Qt::LeftButton);
    if (QTest::currentTestFailed()) return;
    QVERIFY(checked);
    QCOMPARE(w.recordBytes(), QByteArray());
    QCOMPARE(w.values.ownBest[5][0], kFreeTime);
  }

  void clearAsksFirst() {
    Window w;
    ScoreListScript enter([](ScoreList* list) {
      QTest::keyClicks(list->findChild<QLineEdit*>(QStringLiteral("Text1")), QStringLiteral("A"));
      list->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    });
    if (!w.winAfter(4, 30)) return;
    const QByteArray saved = w.recordBytes();
    QCOMPARE(nameField(saved, 51), QByteArray("A         "));  // 上級 M(x+y): records 51..55

    // Declined: nothing written, not even the name typed at this opening.
    {
      ScoreListScript typeThenClear([&](ScoreList* list) {
        QTest::keyClicks(list->findChild<QLineEdit*>(QStringLiteral("Text1")), QStringLiteral("B"));
        w.boxes.answer = QMessageBox::Cancel;
        list->findChild<QPushButton*>(QStringLiteral("Command2"))->click();
        w.boxes.answer = QMessageBox::Ok;
      });
      if (!w.winAfter(4, 20)) return;
      const auto asked = w.boxes.titled(QStringLiteral("確認"));
      QCOMPARE(asked.size(), size_t(1));
      QCOMPARE(asked[0].text, QStringLiteral("成績一覧の名前と時間を消去しますか？"));
      QCOMPARE(asked[0].icon, QMessageBox::Question);
    }
    QCOMPARE(w.recordBytes(), saved);
    QVERIFY(w.mainWindow.focusWidget()->accessibleDescription().contains(
        QStringLiteral("名前と時間を記録せずに閉じました")));

    // Confirmed: every record is a blank name with time 0; own bests stay.
    ScoreList* list = w.openList();
    auto* clear = list->findChild<QPushButton*>(QStringLiteral("Command2"));
    QVERIFY(clear->accessibleDescription().contains(QStringLiteral("すべてのレベル")));
    clear->click();
    // The player hears that every list went, where the focus is afterwards.
    QTRY_VERIFY_WITH_TIMEOUT(
        w.mainWindow.focusWidget() &&
            w.mainWindow.focusWidget()->accessibleDescription().startsWith(QStringLiteral(
                "成績一覧を消去しました すべてのレベルと式の形の記録が消えました")),
        kSoonMs);
    QByteArray cleared;
    for (int i = 0; i < 75; ++i) cleared += QByteArray(10, ' ') + QByteArray(2, '\0');
    QCOMPARE(w.recordBytes(), cleared);
    QCOMPARE(w.values.ownBest[10][0], 20);
    ScoreList* again = w.openList();
    QCOMPARE(text(again, "jikan_0"), QStringLiteral("1:00:00"));
    QTest::keyClick(again, Qt::Key_Escape);  // the way back, as 戻る
    QTRY_VERIFY_WITH_TIMEOUT(!again->isVisible(), kSoonMs);
  }

  // The close box writes nothing; a player by ear hears that the time asked
  // for was not kept, where the focus is afterwards.
  void closeBoxWritesNothingAndTheListOpensAgain() {
    Window w;
    ScoreListScript closeBox([](ScoreList* list) {
      QTest::keyClicks(list->findChild<QLineEdit*>(QStringLiteral("Text1")), QStringLiteral("C"));
      list->close();
    });
    if (!w.winAfter(3, 10)) return;
    QCOMPARE(w.recordBytes(), QByteArray());
    QVERIFY2(w.mainWindow.focusWidget()->accessibleDescription().contains(
                 QStringLiteral("名前と時間を記録せずに閉じました")),
             qPrintable(w.mainWindow.focusWidget()->accessibleDescription()));
    ScoreList* list = w.openList();
    QCOMPARE(text(list, "kyub"), QStringLiteral("中級"));
    list->close();
  }

  // The list belongs to the main window. The modal one offers no minimise
  // button and comes back at once when minimised all the same; the one
  // opened to look comes back in front from 一覧 or the clock button.
  void listBelongsToTheMainWindow() {
    Window w;
    bool transient = false, restored = false, minimisable = true;
    ScoreListScript player([&](ScoreList* list) {
      transient = list->windowHandle()->transientParent() == w.mainWindow.windowHandle();
      minimisable = list->windowFlags().testFlag(Qt::WindowMinimizeButtonHint);
      list->setWindowState(Qt::WindowMinimized);
      QTRY_VERIFY_WITH_TIMEOUT(!list->isMinimized(), kSoonMs);
      restored = list->isVisible();
      auto* back = list->findChild<QPushButton*>(QStringLiteral("Command1"));
      back->setFocus();
      QTest::keyClick(back, Qt::Key_Return);  // Enter presses 戻る as Space does
    });
    if (!w.winAfter(2, 12)) return;
    QVERIFY(transient);
    QVERIFY(!minimisable);
    QVERIFY(restored);
    QCOMPARE(timeField(w.recordBytes(), 1), 12);  // saved: 戻る was pressed

    for (const char* command : {"m1c", "Command4"}) {
      ScoreList* list = w.openList();
      QCOMPARE(list->windowHandle()->transientParent(), w.mainWindow.windowHandle());
      list->setWindowState(Qt::WindowMinimized);
      QVERIFY(list->isMinimized());
      if (QString::fromLatin1(command) == "m1c")
        w.item(command)->trigger();
      else
        w.mainWindow.findChild<QPushButton*>(QString::fromLatin1(command))->click();
      QCOMPARE(w.mainWindow.findChild<ScoreList*>(), list);  // the same window, not reloaded
      QVERIFY(!list->isMinimized());
      QVERIFY(list->isVisible());
      list->close();
    }
  }

  void practiceLevelShowsFreePlacesAndReadsNoRecord() {
    Window w;
    w.item("kyu_0")->trigger();
    ScoreList* list = w.openList();
    QCOMPARE(text(list, "kyub"), QStringLiteral("練習"));
    QCOMPARE(text(list, "jikan_0"), QStringLiteral("1:00:00"));
    QCOMPARE(text(list, "jikan1_0"), QStringLiteral("1:00:00"));
    QVERIFY(!QFile::exists(w.recordPath()));
    list->close();
  }

  // Clearing from the practice level opens the file only then: which file it
  // clears is told as at any opening, so that a per-user file is never
  // cleared in the class's file's stead unseen.
  void clearAtThePracticeLevelTellsWhichFile() {
    Window w;
    const QString fallback = w.unusableProgramDirectory();
    QVERIFY(!fallback.isEmpty());
    w.item("kyu_0")->trigger();
    ScoreList* list = w.openList();
    QVERIFY(w.boxes.titled(QStringLiteral("結果一覧")).empty());
    list->findChild<QPushButton*>(QStringLiteral("Command2"))->click();
    const auto told = w.boxes.titled(QStringLiteral("結果一覧"));
    QCOMPARE(told.size(), size_t(1));
    QCOMPARE(told[0].text,
             QStringLiteral("プログラムのフォルダーの 70518.rnk がなく、作ることもできません。"
                            "代わりに %1 の記録を表示します。")
                 .arg(QDir::toNativeSeparators(QDir(fallback).filePath(QStringLiteral("70518.rnk")))));
  }

  void listShowsTheSelectedCategory() {
    Window w;
    ScoreListScript enter([](ScoreList* list) {
      QTest::keyClicks(list->findChild<QLineEdit*>(QStringLiteral("Text1")), QStringLiteral("Kim"));
      QTest::keyClick(list->findChild<QLineEdit*>(QStringLiteral("Text1")), Qt::Key_Enter);
    });
    if (!w.winAfter(2, 33)) return;  // 初級, M(x+y)
    w.item("kyu_2")->trigger();
    w.item("en_2")->trigger();
    ScoreList* other = w.openList();
    QCOMPARE(text(other, "kyub"), QStringLiteral("中級"));
    QCOMPARE(text(other, "enz0"), QStringLiteral("(a+b)~(a-b)~"));
    QCOMPARE(text(other, "namae_0"), QString());
    QCOMPARE(text(other, "jikan1_0"), QStringLiteral("1:00:00"));
    other->close();
    w.item("kyu_1")->trigger();
    w.item("en_0")->trigger();
    ScoreList* first = w.openList();
    QCOMPARE(text(first, "namae_0"), QStringLiteral("Kim       "));  // as stored: padded
    QCOMPARE(text(first, "jikan_0"), QStringLiteral("0:00:33"));
    QCOMPARE(text(first, "jikan1_0"), QStringLiteral("0:00:33"));
    // A screen reader hears the name without its padding.
    QVERIFY(first->findChild<QPushButton*>(QStringLiteral("Command1"))
                ->accessibleDescription()
                .contains(QStringLiteral("の成績一覧 1位 Kim 33秒 2位 なし ")));
    first->close();
  }

  // The list is read in words from what it shows: a named row at the free
  // time keeps its name, a row without a name reads its rank and time.
  void listIsReadRowByRow() {
    Window w;
    {
      QFile f(w.recordPath());
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(QByteArray("Old       ") + QByteArray::fromHex("100e"));  // 3600 s
      f.write(QByteArray(10, ' ') + QByteArray::fromHex("7d00"));      // 125 s
      f.write(QByteArray("Ann       ") + QByteArray::fromHex("611c"));   // 7265 s
    }
    w.values.ownBest[0] = {65, 3599, kFreeTime};
    ScoreList* list = w.openList();
    QCOMPARE(text(list, "jikan_2"), QStringLiteral("2:01:05"));
    QCOMPARE(list->findChild<QPushButton*>(QStringLiteral("Command1"))->accessibleDescription(),
             QStringLiteral("初級 M かっこ x たす y の成績一覧 "
                            "1位 Old 1時間0分0秒 2位 2分5秒 3位 Ann 2時間1分5秒 4位 なし 5位 なし "
                            "あなたの記録 1位 1分5秒 2位 59分59秒 3位 なし\u3000"));
    // A review of the window reads each label by its name, as the reading
    // says it; the captions stay as they are ("1:00:00" for a free place).
    const struct {
      const char* label;
      const char* caption;
      const char* name;
    } labels[] = {
        {"jyun_0", " 1", "1位"},          {"jikan_0", "1:00:00", "1時間0分0秒"},
        {"jikan_1", "0:02:05", "2分5秒"}, {"jyun_3", " 4", "4位"},
        {"jikan_3", "1:00:00", "なし"},   {"jyun1_0", "１", "1位"},
        {"jikan1_1", "0:59:59", "59分59秒"}, {"jikan1_2", "1:00:00", "なし"},
        {"jikan9", "0:00:00", "なし"},
        {"enz0", "M(x+y)", "M かっこ x たす y"},
    };
    for (const auto& l : labels) {
      const QString name = QString::fromLatin1(l.label);
      QCOMPARE(text(list, name), QString::fromUtf8(l.caption));
      QCOMPARE(QAccessible::queryAccessibleInterface(list->findChild<QLabel*>(name))->text(QAccessible::Name),
               QString::fromUtf8(l.name));
    }
    list->close();
  }

  void unusableProgramDirectoryFallsBackAndSaysSo() {
    Window w;
    const QString fallback = w.unusableProgramDirectory();
    QVERIFY(!fallback.isEmpty());
    ScoreListScript enter([](ScoreList* list) {
      QTest::keyClicks(list->findChild<QLineEdit*>(QStringLiteral("Text1")), QStringLiteral("Ann"));
      list->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    });
    if (!w.winAfter(2, 15)) return;
    QFile saved(QDir(fallback).filePath(QStringLiteral("70518.rnk")));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll().left(12), QByteArray("Ann       \x0f\x00", 12));
    // Told, so that a forgotten right does not give every player a list of
    // their own unseen.
    const auto told = w.boxes.titled(QStringLiteral("結果一覧"));
    QCOMPARE(told.size(), size_t(1));
    QCOMPARE(told[0].text, QStringLiteral("プログラムのフォルダーの 70518.rnk がなく、作ることもできません。"
                                          "代わりに %1 の記録を表示します。")
                               .arg(QDir::toNativeSeparators(saved.fileName())));
  }

  void noUsablePlaceSaysSoAndTheGameGoesOn() {
    Window w;
    QPoint boxCentre, listCentre;
    w.boxes.whileOpen = [&] { boxCentre = QApplication::activeModalWidget()->frameGeometry().center(); };
    QFile blocker(w.dir.filePath(QStringLiteral("file")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    w.mainWindow.setRecordDirectories(blocker.fileName(), blocker.fileName() + QStringLiteral("/below"));
    bool emptyPlaces = false;
    ScoreListScript look([&](ScoreList* list) {
      listCentre = list->frameGeometry().center();
      emptyPlaces = text(list, "jikan_0") == QStringLiteral("1:00:00") &&
                    !list->findChild<QLineEdit*>(QStringLiteral("Text1"))->isVisible();
      list->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    });
    if (!w.winAfter(2, 15)) return;
    QVERIFY(emptyPlaces);
    QCOMPARE(w.boxes.titled(QStringLiteral("結果一覧")).size(), size_t(1));
    // The box of the load stands over the list, shown after it.
    QVERIFY2((boxCentre - listCentre).manhattanLength() < 8,
             qPrintable(QStringLiteral("box at %1,%2, list at %3,%4")
                            .arg(boxCentre.x()).arg(boxCentre.y())
                            .arg(listCentre.x()).arg(listCentre.y())));
    QCOMPARE(w.values.ownBest[0][0], 15);  // this run's own best still counts
    // The game goes on: a new deal works.
    w.mainWindow.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    QVERIFY(w.mainWindow.block(0)->isVisible());
    QCOMPARE(w.mainWindow.game().moveNo(), 1);
  }

  void winWhileTheListIsOpenToLookReloadsIt() {
    Window w;
    ScoreList* looking = w.openList();
    QPointer<ScoreList> first = looking;
    bool entered = false;
    ScoreListScript player([&](ScoreList* list) {
      entered = list != first.data() && text(list, "namae_0") == QStringLiteral("ここです！");
      list->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    });
    if (!w.winAfter(2, 12)) return;
    QVERIFY(entered);
    QVERIFY(first.isNull());
    QCOMPARE(timeField(w.recordBytes(), 1), 12);
  }

  // While a message box of the list is open, the main window takes no press
  // from any source. A screen reader's press actions reach a window that the
  // box blocks; here they press the start button and the blocks of a winning
  // pair, which would open a second list and close the first under its box.
  void mainWindowTakesNoPressWhileABoxIsOpen() {
    if (testing::removedOpenFilesStayReachable())
      QSKIP("a save into a removed folder does not fail here, so no box opens (wine)");
    Window w;
    auto press = [](QWidget* control) {
      QAccessible::queryAccessibleInterface(control)->actionInterface()->doAction(
          QAccessibleActionInterface::pressAction());
    };
    bool tried = false, refused = false, secondList = false;
    QPointer<ScoreList> first;
    // Should the presses get through, the win's message is answered and a
    // second list closed at once (the box answerer is busy with the first
    // list's box), so that the test fails on its checks instead of waiting.
    QTimer unblocker;
    connect(&unblocker, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box && box->windowTitle() == QStringLiteral("いい"))
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
      for (ScoreList* list : w.mainWindow.findChildren<ScoreList*>())
        if (first && list != first.data() && list->isVisible()) {
          secondList = true;
          list->close();
        }
    });
    unblocker.start(20);
    w.boxes.whileOpen = [&] {
      if (QApplication::activeModalWidget()->windowTitle() != QStringLiteral("結果一覧")) return;
      tried = true;
      // A press action clicks a moment later; each is let through before the next.
      press(w.mainWindow.findChild<QPushButton*>(QStringLiteral("Command1")));
      QTest::qWait(300);
      const bool dealt = w.mainWindow.block(1)->isVisible();  // the won board is empty
      Position p = testing::position(rowCountForLevel(2), {"1", "-1"});
      p.startTime = 1000;
      QVERIFY(w.mainWindow.game().setUp(p));
      press(w.mainWindow.block(0));
      QTest::qWait(300);
      press(w.mainWindow.block(15));
      QTest::qWait(300);
      refused = !dealt && !w.mainWindow.block(0)->isItalic() && w.mainWindow.block(0)->isVisible() &&
                w.mainWindow.block(15)->isVisible() && !secondList;
    };
    ScoreListScript player([&](ScoreList* list) {
      first = list;
      QDir(w.dir.path()).removeRecursively();  // the save fails and says so
      list->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    });
    if (!w.winAfter(2, 12)) return;
    QVERIFY(tried);
    QVERIFY(refused);
    QTRY_VERIFY_WITH_TIMEOUT(w.mainWindow.findChild<ScoreList*>() == nullptr, kSoonMs);
    // Free again once the box and the list are gone.
    press(w.mainWindow.block(0));
    QTRY_VERIFY_WITH_TIMEOUT(w.mainWindow.block(0)->isItalic(), kSoonMs);
  }

  // A list that goes while its own box is open takes the box along, and
  // what the box asked is not done.
  void aListClosedUnderItsBoxTakesTheBoxAlong() {
    Window w;
    QPointer<ScoreList> list = w.openList();
    const QByteArray before = w.recordBytes();
    w.boxes.answer = QMessageBox::Ok;
    bool boxGone = false;
    w.boxes.whileOpen = [&] {
      QPointer<QWidget> box = QApplication::activeModalWidget();
      delete list.data();
      boxGone = box.isNull();
    };
    list->findChild<QPushButton*>(QStringLiteral("Command2"))->click();
    QVERIFY(boxGone);
    QVERIFY(list.isNull());
    QCOMPARE(w.recordBytes(), before);  // not cleared
  }

  void failedSaveIsReported() {
    if (testing::removedOpenFilesStayReachable())
      QSKIP("this system keeps a removed file reachable by its name while it is open (wine)");
    Window w;
    ScoreListScript player([&](ScoreList* list) {
      // The directory goes away under the open list: the save cannot be made.
      QDir(w.dir.path()).removeRecursively();
      list->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    });
    if (!w.winAfter(2, 12)) return;
    const auto warnings = w.boxes.titled(QStringLiteral("結果一覧"));
    QCOMPARE(warnings.size(), size_t(1));
    QVERIFY(warnings[0].text.contains(QStringLiteral("保存できませんでした")));
  }

  // A record file that may be read but not written (a shared install): its
  // list is shown as it is, the won time shows where it would stand, and the
  // player is told at once that it cannot be kept; nothing goes elsewhere.
  void readOnlyFileIsShownAndTheTimeToldUnsaved() {
    Window w;
    QByteArray records = QByteArray("Old       ") + QByteArray::fromHex("1400");  // 20 s
    records += QByteArray(888, '\0');
    {
      QFile f(w.recordPath());
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(records);
    }
    QFile::setPermissions(w.recordPath(), QFileDevice::ReadOwner | QFileDevice::ReadGroup |
                                              QFileDevice::ReadOther);
    QFile::setPermissions(w.dir.path(), QFileDevice::Permissions(0x7755));
    bool shownAsItIs = false, asked = true;
    ScoreListScript player([&](ScoreList* list) {
      shownAsItIs = text(list, "namae_0") == QStringLiteral("Old       ") &&
                    text(list, "namae_1") == QStringLiteral("ここです！") &&
                    text(list, "jikan_1") == QStringLiteral("0:00:30");
      asked = list->findChild<QLineEdit*>(QStringLiteral("Text1"))->isVisible() ||
              list->findChild<QLabel*>(QStringLiteral("Label6"))->isVisible();
      list->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    });
    bool won = false;
    if (!testing::asOrdinaryPlayer([&] { won = w.winAfter(2, 30); }))
      QSKIP("no player here whom a read-only file stops (wine run by root)");
    if (!won) return;
    QVERIFY(shownAsItIs);
    QVERIFY(!asked);
    const auto warnings = w.boxes.titled(QStringLiteral("結果一覧"));
    QCOMPARE(warnings.size(), size_t(1));
    QCOMPARE(warnings[0].text, QStringLiteral("成績ファイルに書き込めないため、今回の記録は保存されません。"));
    QCOMPARE(w.recordBytes(), records);
    QVERIFY(!QFile::exists(w.dir.filePath(QStringLiteral("fallback"))));
    QCOMPARE(w.values.ownBest[0][0], 30);  // this run's own best still counts
  }

  // Something at the file's name that the game does not use is told with the
  // list, with where the records go instead; a file with other names is
  // shown, and the player told once that nothing is saved.
  void aFileBesideTheProgramNotUsedIsTold() {
    const QString fifo = QStringLiteral("プログラムのフォルダーの 70518.rnk は、ふつうのファイルではないため使えません。");
    const QString link = QStringLiteral("プログラムのフォルダーの 70518.rnk は、たどってよいリンクではないため使いません。");
    const QString elsewhere = QStringLiteral("代わりに %1 の記録を表示します。");
    const QString nowhere = QStringLiteral("記録は表示も保存もできません。");
    const struct {
      const char* what;
      std::function<bool(const QByteArray& name)> make;  // false where the system cannot
      bool fallback;  // a per-user file can be made
      QString told;   // the fallback's path follows when it is used
      bool saved;     // the won time is saved (in the fallback)
    } cases[] = {
        {"no file (a FIFO or a folder)", testing::makeNoFileAt, true, fifo, true},
        {"no file and no home", testing::makeNoFileAt, false, fifo + nowhere, false},
        {"a link to no file", testing::makeLinkToNoFileAt, true, link, true},
        {"a file with another name",
         [](const QByteArray& name) {
           QFile f(QFile::decodeName(name));
           if (!f.open(QIODevice::WriteOnly)) return false;
           f.close();
           return testing::addSecondName(name);
         },
         true,
         QStringLiteral("成績ファイルにはほかの名前（ハードリンク）がついているため、"
                        "一覧を表示するだけで、記録は保存されません。"),
         false},
    };
    QStringList cannot;
    for (const auto& c : cases) {
      Window w;
      // Below a regular file no folder can be made.
      QFile blocker(w.dir.filePath(QStringLiteral("blocker")));
      QVERIFY(blocker.open(QIODevice::WriteOnly));
      blocker.close();
      const QString fallback = c.fallback ? w.dir.filePath(QStringLiteral("fallback"))
                                          : blocker.fileName() + QStringLiteral("/below");
      w.mainWindow.setRecordDirectories(w.dir.path(), fallback);
      if (!c.make(QFile::encodeName(w.recordPath()))) {
        cannot << QString::fromLatin1(c.what);
        continue;
      }
      bool asked = false;
      ScoreListScript player([&](ScoreList* list) {
        asked = list->findChild<QLineEdit*>(QStringLiteral("Text1"))->isVisible();
        if (asked) QTest::keyClicks(list->findChild<QLineEdit*>(QStringLiteral("Text1")), QStringLiteral("Ann"));
        list->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
      });
      if (!w.winAfter(2, 15)) return;
      const QString fallbackFile = QDir(fallback).filePath(QStringLiteral("70518.rnk"));
      const QString told = c.told == link || c.told == fifo
                               ? c.told + elsewhere.arg(QDir::toNativeSeparators(fallbackFile))
                               : c.told;
      const auto boxes = w.boxes.titled(QStringLiteral("結果一覧"));
      QVERIFY2(boxes.size() == 1, c.what);
      QVERIFY2(boxes[0].text == told, qPrintable(QStringLiteral("%1: %2").arg(c.what, boxes[0].text)));
      QVERIFY2(asked == c.saved, c.what);
      QFile saved(fallbackFile);
      QCOMPARE(saved.open(QIODevice::ReadOnly) && saved.readAll().startsWith("Ann"), c.saved);
    }
    if (!cannot.isEmpty())
      QSKIP(qPrintable(QStringLiteral("the others passed; this system cannot make ") +
                       cannot.join(QStringLiteral(", "))));
  }

  // The installed game's shared file: a player who may only read it is told
  // once that saving needs the group; a missing one is named, with the
  // per-user file used instead. Nothing is made beside the program.
  void sharedFileTroubleIsToldOnce() {
    const struct {
      const char* what;
      bool present;  // the shared file is there (read-only for the player)
      QString told;  // the per-user file's path follows when it is used
    } cases[] = {
        {"read only", true, QStringLiteral("記録を保存するには、グループ games に入っている必要があります。")},
        {"missing", false, QStringLiteral("共有の成績ファイル %1 を使えません。代わりに %2 の記録を表示します。")},
    };
    for (const auto& c : cases) {
      Window w;
      const QString shared = w.dir.filePath(QStringLiteral("shared"));
      const QString sharedFile = QDir(shared).filePath(QStringLiteral("70518.rnk"));
      const QString fallbackFile = w.dir.filePath(QStringLiteral("fallback/70518.rnk"));
      QVERIFY(QDir().mkpath(shared));
      // The player may make files beside the program and in the shared folder.
      for (const QString& open : {w.dir.path(), shared})
        QFile::setPermissions(open, QFileDevice::Permissions(0x7777));
      if (c.present) {
        QFile f(sharedFile);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QFile::setPermissions(sharedFile, QFileDevice::ReadOwner | QFileDevice::ReadGroup |
                                              QFileDevice::ReadOther);
      }
      w.mainWindow.setRecordDirectories(w.dir.path(), w.dir.filePath(QStringLiteral("fallback")),
                                        shared);
      bool asked = true;
      ScoreListScript player([&](ScoreList* list) {
        asked = list->findChild<QLineEdit*>(QStringLiteral("Text1"))->isVisible();
        if (asked) QTest::keyClicks(list->findChild<QLineEdit*>(QStringLiteral("Text1")), QStringLiteral("Ann"));
        list->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
      });
      bool won = false;
      if (!testing::asOrdinaryPlayer([&] { won = w.winAfter(2, 15); }))
        QSKIP("no player here whom a read-only file stops (wine run by root)");
      if (!won) return;
      const QString told = c.present ? c.told
                                     : c.told.arg(QDir::toNativeSeparators(sharedFile),
                                                  QDir::toNativeSeparators(fallbackFile));
      const auto boxes = w.boxes.titled(QStringLiteral("結果一覧"));
      QVERIFY2(boxes.size() == 1, c.what);
      QVERIFY2(boxes[0].text == told, qPrintable(QStringLiteral("%1: %2").arg(c.what, boxes[0].text)));
      QCOMPARE(asked, !c.present);
      QCOMPARE(QFile::exists(sharedFile), c.present);
      QVERIFY(!QFile::exists(w.recordPath()));
    }
  }

  // The list finds and writes the file in a directory whose name is no valid
  // text, as folders unpacked from old archives are named.
  void directoryNamedInAnyBytes() {
    QTemporaryDir root;
    const std::string dir = testing::makeDirectoryNamedInAnyBytes(root.path()).toStdString();
    if (dir.empty()) QSKIP("this file system keeps no name that is no valid text");
    ProgramValues values;
    values.level = 3;
    values.exprForm = 1;  // category 6: records 31..35
    auto* list = new ScoreList(values, std::make_unique<RecordFile>(dir, std::string()),
                           WonGame{category(3, 1), 21, false});
    QPointer<ScoreList> open = list;
    list->show();
    auto* box = list->findChild<QLineEdit*>(QStringLiteral("Text1"));
    QVERIFY(box->isVisible());
    QTest::keyClicks(box, QStringLiteral("Eve"));
    QTest::keyClick(box, Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(open.isNull(), kSoonMs);
    // A name that is no valid text cannot go through QString: read by its bytes.
    native::File saved;
    QCOMPARE(saved.open(dir, kRecordFileName, false, 0), native::File::Opened::Yes);
    QByteArray bytes(kRecordsSize, '\0');
    QCOMPARE(saved.readAt(bytes.data(), bytes.size(), 0), int64_t(bytes.size()));
    QCOMPARE(bytes.mid(12 * 30, 12), QByteArray("Eve       \x15\x00", 12));
  }

  // Names from the file and from the name box are shown as typed, never as
  // markup.
  void namesAreShownAsPlainText() {
    Window w;
    {
      QFile f(w.recordPath());
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(QByteArray("<hr>      ") + QByteArray::fromHex("0a00"));
      f.write(QByteArray("<u>") + QByteArray::fromHex("89ba90fc") + "   " + QByteArray::fromHex("0b00"));
    }
    bool plain = false;
    ScoreListScript player([&](ScoreList* list) {
      auto* typed = list->findChild<QLabel*>(QStringLiteral("namae_2"));
      typeText(list->findChild<QLineEdit*>(QStringLiteral("Text1")), QStringLiteral("<h1>大"));
      plain = text(list, "namae_0") == QStringLiteral("<hr>      ") &&
              text(list, "namae_1") == QStringLiteral("<u>下線   ") &&
              typed->text() == QStringLiteral("<h1>大");
      for (QLabel* label : list->findChildren<QLabel*>())
        if (label->textFormat() != Qt::PlainText) plain = false;
      list->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    });
    if (!w.winAfter(2, 12)) return;
    QVERIFY(plain);
  }

  // Another copy saved five better times between the opening and Enter: the
  // name finds no room, and the player is told instead of the list closing
  // as if saved.
  void aNameWithNoRoomLeftIsTold() {
    Window w;
    ScoreListScript player([&](ScoreList* list) {
      RecordFile other(QFile::encodeName(w.dir.path()).toStdString(), {});
      other.loadRecords();
      for (int16_t t = 1; t <= 5; ++t) other.saveRecords(0, t, U"fast");
      QTest::keyClicks(list->findChild<QLineEdit*>(QStringLiteral("Text1")), QStringLiteral("Slow"));
      QTest::keyClick(list->findChild<QLineEdit*>(QStringLiteral("Text1")), Qt::Key_Return);
    });
    if (!w.winAfter(2, 40)) return;
    const auto warnings = w.boxes.titled(QStringLiteral("結果一覧"));
    QCOMPARE(warnings.size(), size_t(1));
    QCOMPARE(warnings[0].text,
             QStringLiteral("ほかの記録が先に保存されたため、今回の記録は５位までに入りませんでした。"
                            "名前と時間は記録されていません。"));
    QVERIFY(!w.recordBytes().contains("Slow"));
    QCOMPARE(timeField(w.recordBytes(), 5), 5);
  }

  // Another copy saved a better time between the opening and Enter: the
  // list had said "1番", the time went in second, and the player is told so.
  void aRankTakenMeanwhileIsToldAsSaved() {
    Window w;
    ScoreListScript player([&](ScoreList* list) {
      RecordFile other(QFile::encodeName(w.dir.path()).toStdString(), {});
      other.loadRecords();
      other.saveRecords(0, 5, U"fast");
      QTest::keyClicks(list->findChild<QLineEdit*>(QStringLiteral("Text1")), QStringLiteral("Late"));
      QTest::keyClick(list->findChild<QLineEdit*>(QStringLiteral("Text1")), Qt::Key_Return);
    });
    if (!w.winAfter(2, 40)) return;
    const auto warnings = w.boxes.titled(QStringLiteral("結果一覧"));
    QCOMPARE(warnings.size(), size_t(1));
    QCOMPARE(warnings[0].text,
             QStringLiteral("ほかの記録が先に保存されたため、今回の記録は2番になりました。"));
    QCOMPARE(timeField(w.recordBytes(), 2), 40);
  }
};

QTEST_MAIN(ScoreListTest)
#include "scoreList_test.moc"
