// The score list and its boxes: answered as a player would, the file checked.

#include "soak.h"

#include <QTest>

#include <cmath>

namespace polkano::soak {

// Called before the box is answered, so it sees the clock and board while the box is open. The two
// endings differ: a win must already have stopped the clock, a dead end must not stop it until the
// box is closed.
void Soak::lookAtBox(QMessageBox* box) {
  const QString title = box->windowTitle(), text = box->text();
  if (title == QStringLiteral("いい")) {
    expect(text == QStringLiteral("おめでとう"), QStringLiteral("win box says ") + text);
    expect(!clockTimer_->isActive(), QStringLiteral("the clock runs while the win box is open"));
    expect(isCleared(blocksOf(game())),
           QStringLiteral("win box on a board with blocks"));
  } else if (title == QStringLiteral("ダメ")) {
    expect(text == QStringLiteral("もうできません"), QStringLiteral("dead-end box says ") + text);
    expect(clockTimer_->isActive(),
           QStringLiteral("the clock stopped before the dead-end box closed"));
  } else if (title == QStringLiteral("確認")) {
    expect(text == QStringLiteral("成績一覧の名前と時間を消去しますか？"),
           QStringLiteral("clear question says ") + text);
  } else {
    expect(false, QStringLiteral("unexpected box %1: %2").arg(title, text));
  }
}

// The deal time is rounded before the subtraction and the difference after it, which can differ
// from rounding once. Dealt at 11.5 and read at 14.25, this gives 14.25 - 12 = 2.25, so 2 seconds,
// where the plain difference 2.75 would give 3. Halves go to the even number in the default
// rounding mode.
int32_t Soak::sinceDeal() const {
  return static_cast<int32_t>(std::nearbyint(clock_.now - std::nearbyint(dealTime_)));
}

// Held at the largest int16_t: 40000 seconds become 32767 instead of wrapping to a negative time.
int16_t Soak::timeWon() const { return static_cast<int16_t>(std::clamp(sinceDeal(), 0, 32767)); }

// Finds the first of the category's five slots whose time is not better than the new one, so a tie
// goes to the newcomer: with 50, 80 and 90 stored, a new 80 takes the second place. A stored 0 is
// a free place and counts as kFreeTime, so a slower time gets no entry even in an empty category.
std::optional<int> Soak::expectedEntry(int category) const {
  const int16_t time = timeWon();
  if (hintUsed_ || time == 0) return std::nullopt;
  for (int slot = category * 5; slot < category * 5 + 5; ++slot) {
    const int16_t t = storedTime(fileBefore_, slot);
    if ((t == 0 ? kFreeTime : t) >= time) return slot;
  }
  return std::nullopt;
}

void Soak::answerList(ScoreList* list) {
  ++listsAnswered_;
  // Level 2 is the first with a category, and each category has five slots: level 3 with form 2
  // gives category 7, slots 35 to 39. Level 1 would come out negative.
  const int category = (values_.level - 2) * 5 + values_.exprForm;
  const std::optional<int> entry = list->entrySlot();
  expect(list->isModal(), QStringLiteral("the list after a win is not modal"));
  expect(entry == expectedEntry(category),
         QStringLiteral("time %1 took slot %2 in category %3, expected %4 (hint used: %5)")
             .arg(timeWon())
             .arg(entry ? *entry : -1)
             .arg(category)
             .arg(expectedEntry(category).value_or(-1))
             .arg(hintUsed_));
  auto* jikan9 = list->findChild<QLabel*>(QStringLiteral("jikan9"));
  expect(jikan9 && jikan9->text() == hoursMinutesSeconds(timeWon()),
         QStringLiteral("the list shows %1, not the time won").arg(jikan9 ? jikan9->text() : QString()));
  auto* box = list->findChild<QLineEdit*>(QStringLiteral("Text1"));
  expect(box && box->isVisible() == entry.has_value(),
         QStringLiteral("the name box is shown exactly for a new entry"));
  if (entry) {
    // The remainder is the row within the category: slot 37 is row 2.
    auto* row = list->findChild<QLabel*>(QStringLiteral("namae_%1").arg(*entry % 5));
    expect(row && row->text() == QStringLiteral("ここです！"),
           QStringLiteral("no placeholder in the new row"));
  }

  static const ListAnswer answers[] = {
      ListAnswer::NameEnter, ListAnswer::NameEnter,  ListAnswer::NameEnter, ListAnswer::NameBack,
      ListAnswer::NameBack,  ListAnswer::Back,       ListAnswer::CloseBox,  ListAnswer::CloseBox,
      ListAnswer::ClearOk,   ListAnswer::ClearCancel};
  ListAnswer answer = answers[below(static_cast<int>(std::size(answers)))];
  if (!entry && (answer == ListAnswer::NameEnter || answer == ListAnswer::NameBack))
    answer = ListAnswer::Back;  // no name box to type into
  const QString name = kNames[below(static_cast<int>(std::size(kNames)))];
  log(QStringLiteral("score list after the win (time %1, entry %2): %3 %4")
          .arg(timeWon())
          .arg(entry ? *entry : -1)
          .arg(QString::fromUtf8(answerName(answer)))
          .arg(answer == ListAnswer::NameEnter || answer == ListAnswer::NameBack
                   ? QLatin1Char('"') + name + QLatin1Char('"')
                   : QString()));
  // Kept for expectFile(), as the file cannot be judged yet: the answer that may change it is
  // given only by the next call.
  answers_.push_back({answer, entry, timeWon(), category, name});
  leaveList(list, answer, name);
}

// The two name answers need a list with a new entry; answerList() turns them into Back when there
// is none.
void Soak::leaveList(ScoreList* list, ListAnswer answer, const QString& name) {
  auto* box = list->findChild<QLineEdit*>(QStringLiteral("Text1"));
  auto* back = list->findChild<QPushButton*>(QStringLiteral("Command1"));
  auto* clear = list->findChild<QPushButton*>(QStringLiteral("Command2"));
  switch (answer) {
    case ListAnswer::NameEnter:
      typeText(box, name);
      QTest::keyClick(box, chance(0.5) ? Qt::Key_Return : Qt::Key_Enter);
      break;
    case ListAnswer::NameBack:
      typeText(box, name);
      QTest::mouseClick(back, Qt::LeftButton);
      break;
    case ListAnswer::Back:
      QTest::mouseClick(back, Qt::LeftButton);
      break;
    case ListAnswer::CloseBox:
      list->close();
      break;
    case ListAnswer::ClearOk:
    case ListAnswer::ClearCancel:
      // Must be set before the click, since the question it opens is answered by modals_ according
      // to this flag.
      modals_.confirmClear = answer == ListAnswer::ClearOk;
      QTest::mouseClick(clear, Qt::LeftButton);
      break;
  }
}

void Soak::expectFile(const Answered& a) {
  const QByteArray after = recordBytes();
  const bool saves =
      a.entrySlot && (a.answer == ListAnswer::NameEnter || a.answer == ListAnswer::NameBack ||
                      a.answer == ListAnswer::Back);
  if (saves) {
    ++saves_;
    // Back types nothing yet still saves the entry, so a blank name is expected, which savedFile()
    // pads to ten spaces.
    const QString typed = a.answer == ListAnswer::Back ? QString() : a.name;
    // The file as found is passed in as well, because savedFile() takes the bytes of a name that
    // is not ASCII from it. For such a name only the times and the other records are really
    // compared.
    expect(after == savedFile(fileBefore_, a.category, a.newTime, *a.entrySlot, typed, after),
           QStringLiteral("the file after saving time %1 with \"%2\" at slot %3 is wrong")
               .arg(a.newTime)
               .arg(typed)
               .arg(*a.entrySlot));
  } else if (a.answer == ListAnswer::ClearOk) {
    expect(after == clearedFile(), QStringLiteral("the file is not cleared after 初期化 OK"));
  } else {
    // Also covers Back without an entry. A file that cannot be opened reads as empty, so one newly
    // created with content counts as a change.
    expect(after == fileBefore_, QStringLiteral("the file changed after leaving the list by %1")
                                     .arg(QString::fromUtf8(answerName(a.answer))));
  }
}

}  // namespace polkano::soak
