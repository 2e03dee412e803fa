#include "windows/form3.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>

#include "shared/timeText.h"
#include "windows/buttons.h"
#include "windows/messageBox.h"
#include "windows/placement.h"
#include "windows/qtext.h"
#include "windows/spokenWords.h"
#include "windows/twips.h"

namespace polkano {

namespace {

constexpr int kWidth = 4080, kHeight = 6270;  // twips
constexpr int kRowStep = 450;  // twips between the rows of a list
constexpr qreal kListPoints = 13.5;
const QColor kLightGreen(128, 255, 128);

QString timeLabel(int seconds) { return toQString(timeText(seconds)); }

// The three horizontal rules of the window.
class Rules final : public QWidget {
 public:
  Rules(QWidget* parent, const WindowScale& scale) : QWidget(parent), scale_(scale) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    for (int twips : {3600, 3720, 5280})
      painter.drawLine(scale_.px(120), scale_.px(twips), scale_.px(3960), scale_.px(twips));
  }

 private:
  WindowScale scale_;
};

}  // namespace

Form3::Form3(ProgramValues& values, std::unique_ptr<RecordFile> recordFile, QWidget* parent)
    : QWidget(parent, kOwnedWindow), values_(values), recordFile_(std::move(recordFile)) {
  setObjectName(QStringLiteral("Form3"));
  setAttribute(Qt::WA_DeleteOnClose);
  scale_ = scaleToFit(QSize(px(kWidth), px(kHeight)), parent);
  buildControls();
  // Placed before it loads, so that a message of the load stands over it.
  if (parent) placeBesideOrOver(this, parent);
  load();
}

Form3::~Form3() = default;

void Form3::buildControls() {
  setFixedSize(scale_.px(kWidth), scale_.px(kHeight));
  scale_.scaleDefaultFont(this);  // the small labels' and the clear button's
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, kLightGreen);
  palette.setColor(QPalette::WindowText, Qt::black);
  setPalette(palette);
  (new Rules(this, scale_))->setGeometry(rect());

  // A label placed in twips, in the list font unless another size is given;
  // points 0 keeps the window's default font.
  auto makeLabel = [this](const QString& name, const QString& text, QRect twips,
                          Qt::Alignment align = Qt::AlignLeft, qreal points = kListPoints) {
    auto* label = new QLabel(text, this);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);  // names from the file or the name box are never markup
    if (points > 0) label->setFont(scale_.font(points));
    label->setGeometry(scale_.place(twips));
    label->setAlignment(align | Qt::AlignVCenter);
    return label;
  };
  auto colour = [](QWidget* widget, QPalette::ColorRole role, QColor c) {
    QPalette p = widget->palette();
    p.setColor(role, c);
    widget->setPalette(p);
  };
  auto below = [](QRect first, int i) { return first.translated(0, kRowStep * i); };

  colour(makeLabel(QStringLiteral("Label1"), QStringLiteral("成績一覧"), QRect(120, 120, 1332, 372),
                   Qt::AlignLeft, 16.5),
         QPalette::WindowText, Qt::red);
  clearButton_ = new QPushButton(QStringLiteral("初期化"), this);
  clearButton_->setObjectName(QStringLiteral("Command2"));
  clearButton_->setGeometry(scale_.place(3240, 120, 732, 372));
  clearButton_->setAutoDefault(false);

  levelLabel_ = makeLabel(QStringLiteral("kyub"), QStringLiteral("級"), QRect(600, 600, 612, 372),
                          Qt::AlignHCenter);
  formLabel_ = makeLabel(QStringLiteral("enz0"), QStringLiteral("法"), QRect(1920, 600, 975, 375),
                         Qt::AlignHCenter);

  const QRect jyun0(240, 1200, 372, 372), namae0(960, 1200, 1692, 372),
              jikan0(2760, 1200, 1092, 372);
  for (int i = 0; i < kRanksPerCategory; ++i) {
    const auto n = static_cast<size_t>(i);
    rankLabels_[n] =
        makeLabel(QStringLiteral("jyun_%1").arg(i), i == 0 ? QStringLiteral("１") : QString(),
                  below(jyun0, i), Qt::AlignHCenter);
    nameLabels_[n] = makeLabel(QStringLiteral("namae_%1").arg(i),
                               i == 0 ? QStringLiteral("名前") : QString(), below(namae0, i));
    timeLabels_[n] = makeLabel(QStringLiteral("jikan_%1").arg(i),
                               i == 0 ? QStringLiteral(" 0:00:00 ") : QString(), below(jikan0, i),
                               Qt::AlignHCenter);
  }

  colour(makeLabel(QStringLiteral("Label3"), QStringLiteral("あなたの記録"),
                   QRect(120, 3840, 1812, 372)),
         QPalette::WindowText, Qt::blue);
  const QRect jyun10(2160, 3840, 372, 372), jikan10(2760, 3840, 1092, 372);
  for (int i = 0; i < kOwnBestRanks; ++i) {
    const auto n = static_cast<size_t>(i);
    ownRankLabels_[n] = makeLabel(QStringLiteral("jyun1_%1").arg(i),
                                  i == 0 ? QStringLiteral("１") : QString(), below(jyun10, i));
    ownTimeLabels_[n] = makeLabel(QStringLiteral("jikan1_%1").arg(i),
                                  i == 0 ? QStringLiteral(" 0:00:00") : QString(),
                                  below(jikan10, i), Qt::AlignHCenter);
  }

  makeLabel(QStringLiteral("Label2"), QStringLiteral("今回の記録"), QRect(240, 4440, 972, 252),
            Qt::AlignLeft, 0);
  thisTimeLabel_ = makeLabel(QStringLiteral("jikan9"), QStringLiteral("0:00:00"),
                             QRect(480, 4800, 1092, 372), Qt::AlignHCenter);
  promptLabel_ =
      makeLabel(QStringLiteral("Label6"), QStringLiteral("　１番です。名前を入力して下さい。"),
                QRect(120, 5400, 3852, 372), Qt::AlignLeft, 12);
  colour(promptLabel_, QPalette::WindowText, QColor(0, 64, 64));

  nameBox_ = new QLineEdit(this);
  nameBox_->setObjectName(QStringLiteral("Text1"));
  nameBox_->setFont(scale_.font(kListPoints));
  nameBox_->setGeometry(scale_.place(1560, 5760, 1572, 408));
  // No limit of its own (the file keeps 10 characters): a line edit takes
  // 32767 characters unless told otherwise. Telling it so anyway would move
  // its caret while the list loads, and a screen reader would take that for
  // the focus before the window has opened.
  colour(nameBox_, QPalette::Base, QColor(128, 128, 255));

  backButton_ = new QPushButton(QStringLiteral("戻る"), this);
  backButton_->setObjectName(QStringLiteral("Command1"));
  backButton_->setFont(scale_.font(10.5));
  backButton_->setGeometry(scale_.place(3240, 5760, 732, 372));
  backButton_->setAutoDefault(false);
  colour(backButton_, QPalette::Button, kLightGreen);
  pressOnEnter(backButton_);

  setTabOrder(nameBox_, backButton_);
  setTabOrder(backButton_, clearButton_);
  connect(backButton_, &QPushButton::clicked, this, &Form3::back);
  connect(clearButton_, &QPushButton::clicked, this, &Form3::clear);
  connect(nameBox_, &QLineEdit::returnPressed, this, &Form3::back);
  connect(nameBox_, &QLineEdit::textChanged, this, [this](const QString& name) {
    if (entrySlot_)
      nameLabels_[static_cast<size_t>(*entrySlot_ % kRanksPerCategory)]->setText(name);
  });
}

void Form3::load() {
  setWindowTitle(QStringLiteral("結果一覧"));
  category_ = category(values_.level, values_.exprForm);
  RecordSlots records = readRecords();  // only needed while loading: saving re-reads the file
  enterNewTime(records);
  showPrompt();
  levelLabel_->setText(toQString(levelName(values_.level)));
  formLabel_->setText(toQString(formLabel(values_.exprForm)));
  showTopFive(records);
  showOwnBest();
  describeForScreenReader();
  if (asksName())
    nameBox_->setFocus(Qt::OtherFocusReason);
  else
    backButton_->setFocus(Qt::OtherFocusReason);
}

// The labels stand in columns that a screen reader reads out of order, so
// the control that has the focus on opening reads the whole list, a row at
// a time; the name box is named by its prompt, so that the rank comes first.
void Form3::describeForScreenReader() {
  auto timeWords = [](const QString& shown) {
    const QStringList parts = shown.trimmed().split(QLatin1Char(':'));
    if (parts.size() != 3) return shown;
    return spokenTime(parts[0].toInt() * 3600 + parts[1].toInt() * 60 + parts[2].toInt());
  };
  QStringList rows;
  for (int i = 0; i < kRanksPerCategory; ++i) {
    const auto n = static_cast<size_t>(i);
    const QString name = nameLabels_[n]->text();
    const QString time = timeLabels_[n]->text();
    if (name.trimmed().isEmpty() && time.trimmed() == timeLabel(kFreeTime)) {
      rows << QStringLiteral("%1位 なし").arg(i + 1);
      continue;
    }
    // The file pads a name with blanks, which are not read; a row without a
    // name reads its rank and time.
    QStringList row = {QStringLiteral("%1位").arg(i + 1), name.trimmed(), timeWords(time)};
    row.removeAll(QString());
    rows << row.join(QLatin1Char(' '));
  }
  QStringList own;
  for (int i = 0; i < kOwnBestRanks; ++i) {
    const QString time = ownTimeLabels_[static_cast<size_t>(i)]->text();
    own << (time.trimmed() == timeLabel(kFreeTime) ? QStringLiteral("%1位 なし").arg(i + 1)
                                                   : QStringLiteral("%1位 %2").arg(i + 1).arg(timeWords(time)));
  }
  const QString list =
      QStringLiteral("今回の記録 %1。").arg(timeWords(thisTimeLabel_->text())) +
      QStringLiteral("%1 %2 の成績一覧：").arg(levelLabel_->text(), spokenExpression(formLabel_->text())) +
      rows.join(QStringLiteral("、")) + QStringLiteral("。あなたの記録：") +
      own.join(QStringLiteral("、")) + QStringLiteral("。");
  promptLabel_->setBuddy(nameBox_);
  nameBox_->setAccessibleName(promptLabel_->text());
  nameBox_->setAccessibleDescription(list);
  backButton_->setAccessibleDescription(asksName() ? QStringLiteral("名前を残して閉じます。") : list);
}

bool Form3::isRanked() const { return isRankedCategory(category_); }

bool Form3::asksName() const { return entrySlot_ && recordFile_->isWritable(); }

RecordSlots Form3::readRecords() {
  // The practice level keeps no records: its list shows free places only.
  if (!isRanked()) return RecordSlots{};
  RecordSlots records = recordFile_->loadRecords();
  if (!recordFile_->isOpen())
    warn(QStringLiteral("成績ファイルを開けません。記録は保存されません。"));
  return records;
}

void Form3::enterNewTime(RecordSlots& records) {
  thisTimeLabel_->setText(timeLabel(values_.newTime));
  if (recordFile_->isOpen()) {
    entrySlot_ = insertNewTime(values_, records);
  } else if (isRanked() && values_.newTime > 0 && values_.searchUsed != 1) {
    // Without a file no name can be kept, but this run's own best still counts.
    insertIntoOwnBest(values_.ownBest[static_cast<size_t>(category_)], values_.newTime);
  }
  // A file that may only be read still shows where the time would stand; the
  // player is told at once that it cannot be kept, not asked for a name.
  if (entrySlot_ && !recordFile_->isWritable())
    warn(QStringLiteral("成績ファイルに書き込めないため、今回の記録は保存されません。"));
}

void Form3::showPrompt() {
  promptLabel_->setVisible(asksName());
  nameBox_->setVisible(asksName());
  const int rank = entrySlot_ ? *entrySlot_ % kRanksPerCategory + 1 : 1;
  promptLabel_->setText(QStringLiteral(" %1番です。名前を入力して下さい。").arg(rank));
}

void Form3::showTopFive(const RecordSlots& records) {
  for (int i = 0; i < kRanksPerCategory; ++i) {
    const auto n = static_cast<size_t>(i);
    const RecordSlot shown =
        isRanked() ? records[static_cast<size_t>(firstSlot(category_) + i)] : RecordSlot{};
    rankLabels_[n]->setText(QStringLiteral(" %1").arg(i + 1));
    nameLabels_[n]->setText(toQString(shown.name));
    timeLabels_[n]->setText(timeLabel(shown.time));
  }
}

void Form3::showOwnBest() {
  for (int i = 0; i < kOwnBestRanks; ++i) {
    const auto n = static_cast<size_t>(i);
    // The first rank keeps its design text, a full-width "１".
    if (i > 0) ownRankLabels_[n]->setText(QStringLiteral(" %1").arg(i + 1));
    ownTimeLabels_[n]->setText(
        timeLabel(isRanked() ? values_.ownBest[static_cast<size_t>(category_)][n] : kFreeTime));
  }
}

void Form3::back() {
  // Only a time that entered the top five at this opening is written, and
  // the player hears of every save that did not write it.
  if (asksName()) {
    switch (
        recordFile_->saveRecords(category_, values_.newTime, nameBox_->text().toStdU32String())) {
      case SaveResult::Saved:
        break;
      case SaveResult::NotInTopFive:
        warn(QStringLiteral(
            "ほかの記録が先に保存されたため、今回の記録は５位までに入りませんでした。"
            "名前と時間は記録されていません。"));
        break;
      case SaveResult::ReadOnly:
      case SaveResult::Failed:
        warn(QStringLiteral("成績を保存できませんでした。名前と時間は記録されていません。"));
        break;
    }
  }
  recordFile_->close();
  close();
}

void Form3::clear() {
  if (showMessageBox(this, QMessageBox::Question, QStringLiteral("確認"),
                     QStringLiteral("成績一覧の名前と時間を消去しますか？"),
                     QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel) == QMessageBox::Ok) {
    if (!recordFile_->isOpen()) recordFile_->loadRecords();  // not opened at the practice level
    if (!recordFile_->clearRecords()) warn(QStringLiteral("成績一覧を消去できませんでした。"));
  }
  recordFile_->close();
  close();
}

void Form3::warn(const QString& text) {
  showMessageBox(this, QMessageBox::Warning, QStringLiteral("結果一覧"), text);
}

void Form3::changeEvent(QEvent* event) {
  // A modal list blocks the main window, so it never stays minimised (a
  // window manager may minimise it without a button).
  if (event->type() == QEvent::WindowStateChange && isModal() && isMinimized())
    QMetaObject::invokeMethod(this, [this] { bringToFront(this); }, Qt::QueuedConnection);
  QWidget::changeEvent(event);
}

void Form3::closeEvent(QCloseEvent* event) {
  // Whatever closes the window closes the file; the close box writes nothing.
  recordFile_->close();
  event->accept();
}

}  // namespace polkano
