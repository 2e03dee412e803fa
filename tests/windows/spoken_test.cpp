/*
 * Checks the Japanese wording given to a screen reader, and the clock texts, against fixed
 * expected strings. Captions are tested twice: first row by row against exact wording, then by a
 * sweep over generated pairs, where only general properties of the speech are checked. The other
 * tests turn second counts and block positions into text. The tests share no state, so their order
 * does not matter.
 */
#include <QRegularExpression>
#include <QTest>

#include "game/pairs.h"
#include "windows/spokenWords.h"
#include "windows/timeText.h"

using namespace polkano;

class SpokenTest : public QObject {
  Q_OBJECT
 private slots:
  // Captions exactly as the blocks show them, sign slot and padding included.
  void expressions_data() {
    // Qt Test calls expressions() once for each row; the column names must match its QFETCH names,
    // and each row streams its values in column order.
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("spoken");
    QTest::newRow("M(x+y), a leading blank") << QStringLiteral(" 3a(x+y)\u3000")
                                             << QStringLiteral("3a かっこ x プラス y かっことじ");
    QTest::newRow("M(x+y), negative") << QStringLiteral("-5a(x-y)\u3000")
                                      << QStringLiteral("マイナス 5a かっこ x マイナス y かっことじ");
    QTest::newRow("M(x+y), coefficient 1") << QStringLiteral(" a(x-y)\u3000")
                                           << QStringLiteral("a かっこ x マイナス y かっことじ");
    // The letter coefficient is parted from x, so "2ax" becomes "2a x", while a plain number stays
    // joined to it, as "2x" does below.
    QTest::newRow("M(x+y) expanded") << QStringLiteral("-2ax+2ay")
                                     << QStringLiteral("マイナス 2a x プラス 2a y");
    QTest::newRow("M(x+y) expanded, coefficient -1") << QStringLiteral("-ax+ay")
                                                     << QStringLiteral("マイナス a x プラス a y");
    QTest::newRow("(x+a)(x+b)") << QStringLiteral("(x+3)(x-5)\u3000")
                                << QStringLiteral("かっこ x プラス 3 かっことじ かっこ x マイナス 5 かっことじ");
    QTest::newRow("(x+a)(x+b) expanded") << QStringLiteral("x~-2x-15")
                                         << QStringLiteral("x 2乗 マイナス 2x マイナス 15");
    QTest::newRow("x term without a number") << QStringLiteral("x~+x-2")
                                             << QStringLiteral("x 2乗 プラス x マイナス 2");
    QTest::newRow("two digits") << QStringLiteral("x~+11x+30")
                                << QStringLiteral("x 2乗 プラス 11x プラス 30");
    QTest::newRow("(a+b)~") << QStringLiteral("(x-3)~\u3000")
                            << QStringLiteral("かっこ x マイナス 3 かっことじ 2乗");
    QTest::newRow("(a+b)~ expanded") << QStringLiteral("x~+2x+1")
                                     << QStringLiteral("x 2乗 プラス 2x プラス 1");
    QTest::newRow("(a+b)(a-b)") << QStringLiteral("(x-15)(x+15)\u3000")
                                << QStringLiteral("かっこ x マイナス 15 かっことじ かっこ x プラス 15 かっことじ");
    QTest::newRow("(a+b)(a-b) expanded") << QStringLiteral("x~-225")
                                         << QStringLiteral("x 2乗 マイナス 225");
    QTest::newRow("a form named in words") << QStringLiteral("すべて") << QStringLiteral("すべて");
    QTest::newRow("a form of letters") << QStringLiteral("(a+b)~(a-b)~")
                                       << QStringLiteral("かっこ a プラス b かっことじ 2乗 かっこ a マイナス b かっことじ 2乗");
    QTest::newRow("a numbered button before the deal") << QStringLiteral(" 17") << QStringLiteral("17");
  }
  void expressions() {
    QFETCH(QString, shown);
    QFETCH(QString, spoken);
    QCOMPARE(spokenExpression(shown), spoken);
  }

  // No sign of any text a deal can make reaches the speech as a sign.
  void everyDealtTextIsSpokenInWords() {
    // The ideographic space is listed by itself because \s matches only ASCII whitespace unless
    // Unicode properties are switched on.
    const QRegularExpression signs(QStringLiteral("[~()+\\-\\s\u3000]"));
    for (int form = 0; form <= 3; ++form)
      for (int a = -9; a <= 9; ++a)
        for (int b = -15; b <= 15; ++b)
          for (int c : {-9, -1, 1, 2, 9}) {
            // For b = 9 this leaves c = -1, 1 and 2. In all, 140 pairs of b and c remain for each
            // of 18 values of a and 4 forms: 10080 calls of pairTexts.
            if (a == 0 || b == 0 || c == b || c == -b) continue;
            const PairTexts t = pairTexts(form, a, b, c);
            for (const Text& text : {t.factored, t.expanded}) {
              const QString spoken = spokenExpression(QString::fromStdU32String(text));
              // An empty result has no signs either, so it would pass the next check unnoticed.
              QVERIFY2(!spoken.isEmpty() && !spoken.startsWith(QLatin1Char(' ')) &&
                           !spoken.contains(QStringLiteral("  ")),
                       qPrintable(spoken));
              // Blanks between words are allowed but would match \s, so they are removed first,
              // from a copy because remove() changes the string in place.
              QVERIFY2(!QString(spoken).remove(QLatin1Char(' ')).contains(signs),
                       qPrintable(QString::fromStdU32String(text) + " -> " + spoken));
            }
          }
  }

  // The clock's and the lists' "h:mm:ss": hours without a leading zero.
  void timeTexts() {
    // The cases sit on both sides of the carry into hours. 32767, the largest int16_t, is 9 * 3600
    // + 6 * 60 + 7.
    const std::pair<int, const char*> cases[] = {
        {0, "0:00:00"},   {65, "0:01:05"},     {754, "0:12:34"},     {3599, "0:59:59"},
        {3600, "1:00:00"}, {3725, "1:02:05"},  {32767, "9:06:07"},   {36000, "10:00:00"},
    };
    for (const auto& [seconds, text] : cases)
      QCOMPARE(QString::fromStdU32String(timeText(seconds)), QString::fromLatin1(text));
    const HoursMinutesSeconds hms = splitSeconds(3725);
    QCOMPARE(hms.hours, 1);
    QCOMPARE(hms.minutes, 2);
    QCOMPARE(hms.seconds, 5);
  }

  void placesAndTimes() {
    // Column and row are passed counting from 0 and spoken counting from 1.
    QCOMPARE(placeWords(0, 2), QStringLiteral("1列目 3段目"));
    // Indexes run through a column of 15 before the next one starts: 59 = 3 * 15 + 14 gives column
    // 4, row 15.
    QCOMPARE(placeWordsOfBlock(59), QStringLiteral("4列目 15段目"));
    QCOMPARE(placeWordsOfBlock(15), QStringLiteral("2列目 1段目"));
    QCOMPARE(spokenTime(0), QStringLiteral("0秒"));
    QCOMPARE(spokenTime(42), QStringLiteral("42秒"));
    QCOMPARE(spokenTime(65), QStringLiteral("1分5秒"));
    // Leading zero units are left out, but once hours are spoken, zero minutes and seconds are
    // too.
    QCOMPARE(spokenTime(3600), QStringLiteral("1時間0分0秒"));
    QCOMPARE(spokenTime(3665), QStringLiteral("1時間1分5秒"));
    QCOMPARE(spokenTime(40000), QStringLiteral("11時間6分40秒"));  // longer than any record
  }
};

// No application object is created; the tests only convert values to text and open no widget.
QTEST_APPLESS_MAIN(SpokenTest)
#include "spoken_test.moc"
