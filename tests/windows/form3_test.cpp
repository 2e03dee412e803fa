#include <QAccessible>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QPushButton>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "player.h"
#include "position.h"
#include "windows/blockButton.h"
#include "windows/fonts.h"
#include "windows/form1.h"
#include "windows/form3.h"
#include "windows/qtTexts.h"

using namespace polkano;

namespace {

// Runs a script once on the next score list that opens modally.
class ScoreListScript : public QObject {
 public:
  explicit ScoreListScript(std::function<void(Form3*)> script) : script_(std::move(script)) {
    connect(&timer_, &QTimer::timeout, this, [this] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* list = qobject_cast<Form3*>(w);
        if (list && list->isVisible() && list->isModal()) {
          timer_.stop();
          script_(list);
          return;
        }
      }
    });
    timer_.start(5);
  }

 private:
  std::function<void(Form3*)> script_;
  QTimer timer_;
};

QString text(QWidget* parent, const QString& name) {
  auto* label = parent->findChild<QLabel*>(name);
  if (!label) qFatal("no label %s", qPrintable(name));
  return label->text();
}

struct Window {
  Window() : random(3), form(values, random, clock) {
    QVERIFY(dir.isValid());
    form.setRecordDirectories(dir.path(), dir.filePath(QStringLiteral("fallback")));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
  }
  QString recordPath() const { return dir.filePath(QStringLiteral("70518.rnk")); }
  QByteArray recordBytes() const {
    QFile f(recordPath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  QAction* item(const char* name) { return form.findChild<QAction*>(QString::fromLatin1(name)); }
  Form3* openList() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // lists closed before
    item("m1c")->trigger();
    auto* list = form.findChild<Form3*>();
    if (!list) qFatal("the list did not open");
    return list;
  }
  // Wins a one-pair game at the given level after `seconds`, as a player.
  void winAfter(int level, double seconds) {
    form.findChild<QAction*>(QStringLiteral("kyu_%1").arg(level - 1))->trigger();
    form.findChild<QPushButton*>(QStringLiteral("Command1"))->click();  // a fresh deal
    Position p = testing::position(rowCountForLevel(level), {"1", "-1"});
    p.startTime = 1000;
    QVERIFY(form.game().setUp(p));
    clock.now = 1000.0 + seconds;
    QTest::mousePress(form.block(0), Qt::LeftButton);
    QTest::mousePress(form.block(15), Qt::LeftButton);
  }

  QTemporaryDir dir;
  BoxAnswerer boxes;  // answers every message box, OK unless told otherwise
  ProgramValues values;
  SplitMix64 random;
  ManualClock clock;
  Form1 form;
};

// Record n (from 1) of the file: its name field and its time.
QByteArray nameField(const QByteArray& bytes, int n) { return bytes.mid(12 * (n - 1), 10); }
int timeField(const QByteArray& bytes, int n) {
  const auto lo = static_cast<uint8_t>(bytes[12 * (n - 1) + 10]);
  const auto hi = static_cast<uint8_t>(bytes[12 * (n - 1) + 11]);
  return static_cast<int16_t>(lo | (hi << 8));
}

}  // namespace

class Form3Test : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    installFonts();
    QVERIFY(installQtTexts());
  }

  // Qt's own buttons and menus speak Japanese like the rest of the game.
  void qtsOwnTextsAreJapanese() {
    Window w;
    Form3* list = w.openList();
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
    Form3* list = w.openList();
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
    QCOMPARE(list->findChild<QPushButton*>(QStringLiteral("Command1"))->accessibleDescription(),
             QStringLiteral("今回の記録 0秒。初級 M かっこ x プラス y かっことじ の成績一覧：1位 なし、2位 なし、"
                            "3位 なし、4位 なし、5位 なし。あなたの記録：1位 なし、2位 なし、3位 なし。"));

    // Opening again only brings the same window to the front.
    w.item("en_3")->trigger();
    w.item("m1c")->trigger();
    QCOMPARE(w.form.findChildren<Form3*>().size(), 1);
    QCOMPARE(text(list, "enz0"), QStringLiteral("M(x+y)"));

    QPointer<Form3> gone = list;
    QTest::mouseClick(list->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    QTRY_VERIFY(gone.isNull());
    QCOMPARE(w.recordBytes(), QByteArray());  // looking writes nothing
  }

  void winEntersTheTopFiveAndSavesTheTypedName() {
    Window w;
    bool mirrored = false;
    ScoreListScript player([&](Form3* list) {
      QCOMPARE(text(list, "jikan9"), QStringLiteral("0:01:05"));
      QCOMPARE(text(list, "namae_0"), QStringLiteral("ここです！"));
      QCOMPARE(text(list, "Label6"), QStringLiteral(" 1番です。名前を入力して下さい。"));
      auto* box = list->findChild<QLineEdit*>(QStringLiteral("Text1"));
      QVERIFY(box->isVisible());
      QCOMPARE(list->focusWidget(), box);
      // A screen reader reads the box by its prompt, then this game's time and the list.
      QAccessibleInterface* read = QAccessible::queryAccessibleInterface(box);
      QCOMPARE(read->text(QAccessible::Name), QStringLiteral(" 1番です。名前を入力して下さい。"));
      QVERIFY2(read->text(QAccessible::Description)
                   .startsWith(QStringLiteral("今回の記録 1分5秒。初級 M かっこ x プラス y かっことじ の成績一覧："
                                              "1位 ここです！ 1分5秒、2位 なし、")),
               qPrintable(read->text(QAccessible::Description)));
      typeText(box, QStringLiteral("たろうABCDEFGHIJ"));  // 13 characters
      mirrored = text(list, "namae_0") == QStringLiteral("たろうABCDEFGHIJ");
      list->grab().save(QStringLiteral("form3.png"));  // to look at
      QTest::keyClick(box, Qt::Key_Return);
    });
    w.winAfter(2, 65.3);
    QVERIFY(mirrored);
    QVERIFY(w.form.findChild<Form3*>() == nullptr);
    const QByteArray bytes = w.recordBytes();
    QCOMPARE(bytes.size(), 900);
    // Cut to 10 characters: 3 double-byte and 4 single-byte do not fit in 10
    // bytes; the name keeps what fits (たろうABCD).
    QCOMPARE(QStringDecoder("windows-31j").decode(nameField(bytes, 1)).operator QString(),
             QStringLiteral("たろうABCD"));
    QCOMPARE(timeField(bytes, 1), 65);
    QCOMPARE(nameField(bytes, 2), QByteArray(10, '\0'));  // untouched empty records
    QCOMPARE(timeField(bytes, 2), 3600);
    QCOMPARE(w.values.ownBest[0][0], 65);

    // The next opening shows the entry; a slower time takes second place.
    bool secondPlace = false;
    ScoreListScript second([&](Form3* list) {
      secondPlace = text(list, "namae_0") == QStringLiteral("たろうABCD") &&
                    text(list, "namae_1") == QStringLiteral("ここです！") &&
                    text(list, "Label6") == QStringLiteral(" 2番です。名前を入力して下さい。");
      QTest::mouseClick(list->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    });
    w.winAfter(2, 70);
    QVERIFY(secondPlace);
    QCOMPARE(w.recordBytes().mid(12, 10), QByteArray(10, ' '));  // an untouched box: empty name
    QCOMPARE(timeField(w.recordBytes(), 2), 70);
  }

  void hintUsedEntersNothing() {
    Window w;
    bool checked = false;
    ScoreListScript player([&](Form3* list) {
      checked = text(list, "jikan9") == QStringLiteral("0:00:42") &&
                !list->findChild<QLineEdit*>(QStringLiteral("Text1"))->isVisible() &&
                text(list, "namae_0").isEmpty();
      list->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    });
    w.form.findChild<QAction*>(QStringLiteral("kyu_2"))->trigger();
    w.values.searchUsed = 1;
    Position p = testing::position(rowCountForLevel(3), {"1", "-1"});
    p.startTime = 1000;
    QVERIFY(w.form.game().setUp(p));
    w.clock.now = 1042;
    QTest::mousePress(w.form.block(0), Qt::LeftButton);
    QTest::mousePress(w.form.block(15), Qt::LeftButton);
    QVERIFY(checked);
    QCOMPARE(w.recordBytes(), QByteArray());
    QCOMPARE(w.values.ownBest[5][0], kFreeTime);
  }

  void clearAsksFirst() {
    Window w;
    ScoreListScript enter([](Form3* list) {
      QTest::keyClicks(list->findChild<QLineEdit*>(QStringLiteral("Text1")), QStringLiteral("A"));
      list->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    });
    w.winAfter(4, 30);
    const QByteArray saved = w.recordBytes();
    QCOMPARE(nameField(saved, 51), QByteArray("A         "));  // 上級 M(x+y): records 51..55

    // Declined: nothing written, not even the name typed at this opening.
    {
      ScoreListScript typeThenClear([&](Form3* list) {
        QTest::keyClicks(list->findChild<QLineEdit*>(QStringLiteral("Text1")), QStringLiteral("B"));
        w.boxes.answer = QMessageBox::Cancel;
        list->findChild<QPushButton*>(QStringLiteral("Command2"))->click();
        w.boxes.answer = QMessageBox::Ok;
      });
      w.winAfter(4, 20);
      const auto asked = w.boxes.titled(QStringLiteral("確認"));
      QCOMPARE(asked.size(), size_t(1));
      QCOMPARE(asked[0].text, QStringLiteral("成績一覧の名前と時間を消去しますか？"));
      QCOMPARE(asked[0].icon, QMessageBox::Question);
    }
    QCOMPARE(w.recordBytes(), saved);

    // Confirmed: every record is a blank name with time 0; own bests stay.
    Form3* list = w.openList();
    list->findChild<QPushButton*>(QStringLiteral("Command2"))->click();
    QByteArray cleared;
    for (int i = 0; i < 75; ++i) cleared += QByteArray(10, ' ') + QByteArray(2, '\0');
    QCOMPARE(w.recordBytes(), cleared);
    QCOMPARE(w.values.ownBest[10][0], 20);
    Form3* again = w.openList();
    QCOMPARE(text(again, "jikan_0"), QStringLiteral("1:00:00"));
    again->close();
  }

  void closeBoxWritesNothingAndTheListOpensAgain() {
    Window w;
    ScoreListScript closeBox([](Form3* list) {
      QTest::keyClicks(list->findChild<QLineEdit*>(QStringLiteral("Text1")), QStringLiteral("C"));
      list->close();
    });
    w.winAfter(3, 10);
    QCOMPARE(w.recordBytes(), QByteArray());
    Form3* list = w.openList();
    QCOMPARE(text(list, "kyub"), QStringLiteral("中級"));
    list->close();
  }

  // The list belongs to the main window. The modal one offers no minimise
  // button and comes back at once when minimised all the same; the one
  // opened to look comes back in front from 一覧 or the clock button.
  void listBelongsToTheMainWindow() {
    Window w;
    bool transient = false, restored = false, minimisable = true;
    ScoreListScript player([&](Form3* list) {
      transient = list->windowHandle()->transientParent() == w.form.windowHandle();
      minimisable = list->windowFlags().testFlag(Qt::WindowMinimizeButtonHint);
      list->setWindowState(Qt::WindowMinimized);
      QTRY_VERIFY(!list->isMinimized());
      restored = list->isVisible();
      auto* back = list->findChild<QPushButton*>(QStringLiteral("Command1"));
      back->setFocus();
      QTest::keyClick(back, Qt::Key_Return);  // Enter presses 戻る as Space does
    });
    w.winAfter(2, 12);
    QVERIFY(transient);
    QVERIFY(!minimisable);
    QVERIFY(restored);
    QCOMPARE(timeField(w.recordBytes(), 1), 12);  // saved: 戻る was pressed

    for (const char* command : {"m1c", "Command4"}) {
      Form3* list = w.openList();
      QCOMPARE(list->windowHandle()->transientParent(), w.form.windowHandle());
      list->setWindowState(Qt::WindowMinimized);
      QVERIFY(list->isMinimized());
      if (QString::fromLatin1(command) == "m1c")
        w.item(command)->trigger();
      else
        w.form.findChild<QPushButton*>(QString::fromLatin1(command))->click();
      QCOMPARE(w.form.findChild<Form3*>(), list);  // the same window, not reloaded
      QVERIFY(!list->isMinimized());
      QVERIFY(list->isVisible());
      list->close();
    }
  }

  void practiceLevelShowsFreePlacesAndReadsNoRecord() {
    Window w;
    w.item("kyu_0")->trigger();
    Form3* list = w.openList();
    QCOMPARE(text(list, "kyub"), QStringLiteral("練習"));
    QCOMPARE(text(list, "jikan_0"), QStringLiteral("1:00:00"));
    QCOMPARE(text(list, "jikan1_0"), QStringLiteral("1:00:00"));
    QVERIFY(!QFile::exists(w.recordPath()));
    list->close();
  }

  void listShowsTheSelectedCategory() {
    Window w;
    ScoreListScript enter([](Form3* list) {
      QTest::keyClicks(list->findChild<QLineEdit*>(QStringLiteral("Text1")), QStringLiteral("Kim"));
      QTest::keyClick(list->findChild<QLineEdit*>(QStringLiteral("Text1")), Qt::Key_Enter);
    });
    w.winAfter(2, 33);  // 初級, M(x+y)
    w.item("kyu_2")->trigger();
    w.item("en_2")->trigger();
    Form3* other = w.openList();
    QCOMPARE(text(other, "kyub"), QStringLiteral("中級"));
    QCOMPARE(text(other, "enz0"), QStringLiteral("(a+b)~(a-b)~"));
    QCOMPARE(text(other, "namae_0"), QString());
    QCOMPARE(text(other, "jikan1_0"), QStringLiteral("1:00:00"));
    other->close();
    w.item("kyu_1")->trigger();
    w.item("en_0")->trigger();
    Form3* first = w.openList();
    QCOMPARE(text(first, "namae_0"), QStringLiteral("Kim       "));  // as stored: padded
    QCOMPARE(text(first, "jikan_0"), QStringLiteral("0:00:33"));
    QCOMPARE(text(first, "jikan1_0"), QStringLiteral("0:00:33"));
    // A screen reader hears the name without its padding.
    QVERIFY(first->findChild<QPushButton*>(QStringLiteral("Command1"))
                ->accessibleDescription()
                .contains(QStringLiteral("の成績一覧：1位 Kim 33秒、2位 なし、")));
    first->close();
  }

  void unusableProgramDirectoryFallsBack() {
    Window w;
    // A regular file where the program's directory should be: nothing can be
    // created in it, whoever runs the test.
    QFile blocker(w.dir.filePath(QStringLiteral("not-a-directory")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString fallback = w.dir.filePath(QStringLiteral("user/data"));
    w.form.setRecordDirectories(blocker.fileName(), fallback);
    ScoreListScript enter([](Form3* list) {
      QTest::keyClicks(list->findChild<QLineEdit*>(QStringLiteral("Text1")), QStringLiteral("Ann"));
      list->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    });
    w.winAfter(2, 15);
    QFile saved(QDir(fallback).filePath(QStringLiteral("70518.rnk")));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll().left(12), QByteArray("Ann       \x0f\x00", 12));
    QVERIFY(w.boxes.titled(QStringLiteral("結果一覧")).empty());
  }

  void noUsablePlaceSaysSoAndTheGameGoesOn() {
    Window w;
    QPoint boxCentre, listCentre;
    w.boxes.whileOpen = [&] { boxCentre = QApplication::activeModalWidget()->frameGeometry().center(); };
    QFile blocker(w.dir.filePath(QStringLiteral("file")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    w.form.setRecordDirectories(blocker.fileName(), blocker.fileName() + QStringLiteral("/below"));
    bool emptyPlaces = false;
    ScoreListScript look([&](Form3* list) {
      listCentre = list->frameGeometry().center();
      emptyPlaces = text(list, "jikan_0") == QStringLiteral("1:00:00") &&
                    !list->findChild<QLineEdit*>(QStringLiteral("Text1"))->isVisible();
      list->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    });
    w.winAfter(2, 15);
    QVERIFY(emptyPlaces);
    QCOMPARE(w.boxes.titled(QStringLiteral("結果一覧")).size(), size_t(1));
    // The box of the load stands over the list, shown after it.
    QVERIFY2((boxCentre - listCentre).manhattanLength() < 8,
             qPrintable(QStringLiteral("box at %1,%2, list at %3,%4")
                            .arg(boxCentre.x()).arg(boxCentre.y())
                            .arg(listCentre.x()).arg(listCentre.y())));
    QCOMPARE(w.values.ownBest[0][0], 15);  // this run's own best still counts
    // The game goes on: a new deal works.
    w.form.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    QVERIFY(w.form.block(0)->isVisible());
    QCOMPARE(w.form.game().moveNo(), 1);
  }

  void winWhileTheListIsOpenToLookReloadsIt() {
    Window w;
    Form3* looking = w.openList();
    QPointer<Form3> first = looking;
    bool entered = false;
    ScoreListScript player([&](Form3* list) {
      entered = list != first.data() && text(list, "namae_0") == QStringLiteral("ここです！");
      list->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    });
    w.winAfter(2, 12);
    QVERIFY(entered);
    QVERIFY(first.isNull());
    QCOMPARE(timeField(w.recordBytes(), 1), 12);
  }

  void failedSaveIsReported() {
    Window w;
    ScoreListScript player([&](Form3* list) {
      // The directory goes away under the open list: the save cannot be made.
      QDir(w.dir.path()).removeRecursively();
      list->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    });
    w.winAfter(2, 12);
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
    ScoreListScript player([&](Form3* list) {
      shownAsItIs = text(list, "namae_0") == QStringLiteral("Old       ") &&
                    text(list, "namae_1") == QStringLiteral("ここです！") &&
                    text(list, "jikan_1") == QStringLiteral("0:00:30");
      asked = list->findChild<QLineEdit*>(QStringLiteral("Text1"))->isVisible() ||
              list->findChild<QLabel*>(QStringLiteral("Label6"))->isVisible();
      list->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    });
    {
      // Root reads and writes anything: the list opens as an ordinary player.
      const bool root = geteuid() == 0;
      if (root) QVERIFY(setegid(65534) == 0 && seteuid(65534) == 0);
      w.winAfter(2, 30);
      if (root) QVERIFY(seteuid(0) == 0 && setegid(0) == 0);
    }
    QVERIFY(shownAsItIs);
    QVERIFY(!asked);
    const auto warnings = w.boxes.titled(QStringLiteral("結果一覧"));
    QCOMPARE(warnings.size(), size_t(1));
    QCOMPARE(warnings[0].text, QStringLiteral("成績ファイルに書き込めないため、今回の記録は保存されません。"));
    QCOMPARE(w.recordBytes(), records);
    QVERIFY(!QFile::exists(w.dir.filePath(QStringLiteral("fallback"))));
    QCOMPARE(w.values.ownBest[0][0], 30);  // this run's own best still counts
  }

  // The list finds and writes the file in a directory whose name is no valid
  // text, as folders unpacked from old archives are named.
  void directoryNamedInAnyBytes() {
    QTemporaryDir root;
    const QByteArray dir = QFile::encodeName(root.path()) + "/\xff\xfe\x93";
    QVERIFY(::mkdir(dir.constData(), 0755) == 0);
    ProgramValues values;
    values.level = 3;
    values.exprForm = 1;  // category 6: records 31..35
    values.newTime = 21;
    auto* list = new Form3(values, std::make_unique<RecordFile>(dir, QByteArray()));
    QPointer<Form3> open = list;
    list->show();
    auto* box = list->findChild<QLineEdit*>(QStringLiteral("Text1"));
    QVERIFY(box->isVisible());
    QTest::keyClicks(box, QStringLiteral("Eve"));
    QTest::keyClick(box, Qt::Key_Return);
    QTRY_VERIFY(open.isNull());
    // A name that is no valid text cannot go through QString: opened by its bytes.
    QFile saved;
    QVERIFY(saved.open(::open((dir + "/70518.rnk").constData(), O_RDONLY), QIODevice::ReadOnly,
                       QFileDevice::AutoCloseHandle));
    QCOMPARE(saved.readAll().mid(12 * 30, 12), QByteArray("Eve       \x15\x00", 12));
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
    ScoreListScript player([&](Form3* list) {
      auto* typed = list->findChild<QLabel*>(QStringLiteral("namae_2"));
      typeText(list->findChild<QLineEdit*>(QStringLiteral("Text1")), QStringLiteral("<h1>大"));
      plain = text(list, "namae_0") == QStringLiteral("<hr>      ") &&
              text(list, "namae_1") == QStringLiteral("<u>下線   ") &&
              typed->text() == QStringLiteral("<h1>大");
      for (QLabel* label : list->findChildren<QLabel*>())
        if (label->textFormat() != Qt::PlainText) plain = false;
      list->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    });
    w.winAfter(2, 12);
    QVERIFY(plain);
  }

  // Another copy saved five better times between the opening and Enter: the
  // name finds no room, and the player is told instead of the list closing
  // as if saved.
  void aNameWithNoRoomLeftIsTold() {
    Window w;
    ScoreListScript player([&](Form3* list) {
      RecordFile other(QFile::encodeName(w.dir.path()), QByteArray());
      other.loadRecords();
      for (int16_t t = 1; t <= 5; ++t) other.saveRecords(0, t, U"fast");
      QTest::keyClicks(list->findChild<QLineEdit*>(QStringLiteral("Text1")), QStringLiteral("Slow"));
      QTest::keyClick(list->findChild<QLineEdit*>(QStringLiteral("Text1")), Qt::Key_Return);
    });
    w.winAfter(2, 40);
    const auto warnings = w.boxes.titled(QStringLiteral("結果一覧"));
    QCOMPARE(warnings.size(), size_t(1));
    QCOMPARE(warnings[0].text,
             QStringLiteral("ほかの記録が先に保存されたため、今回の記録は５位までに入りませんでした。"
                            "名前と時間は記録されていません。"));
    QVERIFY(!w.recordBytes().contains("Slow"));
    QCOMPARE(timeField(w.recordBytes(), 5), 5);
  }
};

QTEST_MAIN(Form3Test)
#include "form3_test.moc"
