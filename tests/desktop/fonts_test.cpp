// Which face the game's gothic is drawn in: the design's face by any of its
// names, the fallback in Japanese glyph forms, and a system with no
// Japanese face told so.
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "desktop/fonts.h"

using namespace polkano;

class FontsTest : public QObject {
  Q_OBJECT
 private slots:
  // The font database names a face in the locale's language when it has
  // such a name.
  void designFaceByAnyName_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("design");
    QTest::newRow("the layout's own, Japanese") << QStringLiteral("ＭＳ Ｐゴシック") << true;
    QTest::newRow("the layout's own, English") << QStringLiteral("MS PGothic") << true;
    QTest::newRow("its metrics, English") << QStringLiteral("IPAPGothic") << true;
    QTest::newRow("its metrics, Japanese") << QStringLiteral("IPA Pゴシック") << true;
    QTest::newRow("fixed-width IPA, English") << QStringLiteral("IPAGothic") << false;
    QTest::newRow("fixed-width IPA, Japanese") << QStringLiteral("IPAゴシック") << false;
    QTest::newRow("another proportional gothic") << QStringLiteral("VL Pゴシック") << false;
  }
  void designFaceByAnyName() {
    QFETCH(QString, family);
    QFETCH(bool, design);
    QCOMPARE(isDesignFace(family), design);
  }

  // Run under LANG=C and LANG=ja_JP.UTF-8: either way the installed design
  // face is found and taken for the design's.
  void designFaceInThisLocale() {
    QVERIFY(installFonts());  // IPAPGothic comes with the build's packages
    const QString shown = QFontInfo(gothicFont(9)).family();
    const bool japanese = qEnvironmentVariable("LANG").startsWith(QLatin1String("ja"));
    QCOMPARE(shown, japanese ? QStringLiteral("IPA Pゴシック") : QStringLiteral("IPAPGothic"));
    QVERIFY2(hasDesignMetrics(gothicFont(9)), qPrintable(shown));
  }

  // With none of the listed faces: the gothic faces that cover Japanese, in
  // Japanese glyph forms first, whatever the alphabet says.
  void fallbackInJapaneseForms_data() {
    QTest::addColumn<QStringList>("families");
    QTest::addColumn<QStringList>("chosen");
    QTest::newRow("a CJK family: its Japanese member")
        << QStringList{"Noto Sans CJK HK", "Noto Sans CJK JP", "Noto Sans CJK KR",
                       "Noto Sans CJK SC", "Noto Sans CJK TC", "Noto Serif CJK JP"}
        << QStringList{"Noto Sans CJK JP", "Noto Sans CJK HK", "Noto Sans CJK KR",
                       "Noto Sans CJK SC", "Noto Sans CJK TC"};
    QTest::newRow("an untagged face before another region's")
        << QStringList{"Droid Sans Fallback", "Noto Sans Mono CJK HK", "VL ゴシック"}
        << QStringList{"Droid Sans Fallback", "VL ゴシック", "Noto Sans Mono CJK HK"};
    QTest::newRow("mincho only") << QStringList{"IPAMincho", "IPA明朝", "Noto Serif CJK JP"}
                                 << QStringList{};
    QTest::newRow("no Japanese face") << QStringList{} << QStringList{};
  }
  void fallbackInJapaneseForms() {
    QFETCH(QStringList, families);
    QFETCH(QStringList, chosen);
    QCOMPARE(japaneseFallbacks(families), chosen);
  }

  // Run with a font list that covers no Japanese: the start says so in a
  // box whose English reads in the face there is.
  void missingJapaneseFaceIsTold() {
    if (!qEnvironmentVariableIsSet("FONTS_TEST_NO_JAPANESE"))
      QSKIP("needs a system without Japanese fonts; run by fonts_test_without_japanese");
    QVERIFY2(QFontDatabase::families(QFontDatabase::Japanese).isEmpty(),
             "the font list still covers Japanese");
    QVERIFY(!installFonts());
    QWidget window;
    window.show();
    QString text;
    QString face;
    bool readable = false;
    QTimer::singleShot(0, &window, [&] {
      auto* box = window.findChild<QMessageBox*>(QStringLiteral("messageBox"));
      if (!box) return;
      text = box->text();
      const QLabel* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
      const QFont font = label ? label->font() : box->font();
      face = QFontInfo(font).family();
      const QFontMetrics metrics(font);
      const QString english = text.mid(text.indexOf(QLatin1String("No font")));
      readable = !english.isEmpty() &&
                 std::all_of(english.begin(), english.end(),
                             [&](QChar c) { return metrics.inFont(c); });
      box->accept();
    });
    QTimer watchdog;  // a box left open fails here, not at the suite's timeout
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, [] { qFatal("the message box stayed open"); });
    watchdog.start(5000);
    tellMissingJapaneseFace(&window);
    QVERIFY2(text.contains(QStringLiteral("日本語を表示できるフォントがありません")), qPrintable(text));
    QVERIFY2(text.contains(QLatin1String("No font on this system can show Japanese")),
             qPrintable(text));
    QVERIFY2(QFontDatabase::families().contains(face), qPrintable(face));
    QVERIFY2(readable, qPrintable(face));
  }
};

QTEST_MAIN(FontsTest)
#include "fonts_test.moc"
