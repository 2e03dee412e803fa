#include "windows/helpWindow.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTextLayout>
#include <algorithm>

#include "windows/buttons.h"
#include "windows/fonts.h"
#include "windows/placement.h"
#include "windows/toQString.h"
#include "windows/twips.h"

namespace polkano {

namespace {

constexpr int kWidth = 4395, kHeight = 5190;  // twips

const QString kParagraphs[] = {
    QStringLiteral("　展開前の式と展開後の式（因数分解前の式と因数分解後の式）のブロックを探し、それぞれクリックして消すゲームです。ブロックは、同じ列同士、同じ行同士か、斜めに接しているものしか、消すことはできません。"),
    QStringLiteral("　式の展開・因数分解が暗算で速くできるようになる「学習ソフト」です。自分の力にあったレベルからはじめ上級を目指しましょう。また、初級から上級で、サーチを使わず速くクリアすると、名前が残せます。"),
    QStringLiteral("　レベルは，「練習」「初級」「中級」「上級」とあります。式の形は「M(x+y)」「(x+a)(x+b)」「(a+b)~(a-b)~」「(a+b)(a-b)」「すべて」が選択できます。便利な機能として，同じ画面を繰り返す「再開」，消せるブロックを表示させる「サーチ」，１つ前に消したブロックを元に戻す「１つ前」があります。"),
};

// The smallest size a text of the help shrinks to in a face that draws it
// larger than the design's.
constexpr qreal kSmallestPoints = 6;

// A label that wraps its text within its width. In the design's face its
// lines stand one em apart, the pitch the texts were set for (the face's
// own line spacing is larger and would push the last lines out of the
// label). Another face may draw taller glyphs: its lines stand as far apart
// as its ink is high, so that they never overlap, and its font shrinks
// until the paragraph fits its label.
class ParagraphLabel final : public QLabel {
 public:
  using QLabel::QLabel;

  // Fits the text into the room down to the next text, which may be less
  // than the label's own height.
  void fitText(int room) {
    if (hasDesignMetrics(font())) return;
    resize(width(), room);
    QFont f = font();
    while (f.pointSizeF() > kSmallestPoints && wrappedLines(text(), f, width()) * pitch(f) > room)
      f.setPointSizeF(f.pointSizeF() - 0.25);
    setFont(f);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    const qreal linePitch = pitch(font());
    const bool design = hasDesignMetrics(font());
    const QRectF ink = QFontMetricsF(font()).tightBoundingRect(text());
    QTextLayout layout(text(), font(), this);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (int row = 0;; ++row) {
      QTextLine line = layout.createLine();
      if (!line.isValid()) break;
      line.setLineWidth(width());
      // The design's line boxes are centred on their pitch; another face's
      // ink fills its pitch from the top.
      line.setPosition(QPointF(
          0, design ? row * linePitch - (line.ascent() + line.descent() - linePitch) / 2
                    : row * linePitch - ink.top() - line.ascent()));
    }
    layout.endLayout();
    layout.draw(&painter, QPointF(0, 0));
  }

 private:
  qreal pitch(const QFont& f) const {
    const qreal em = f.pointSizeF() * logicalDpiY() / 72.0;
    if (hasDesignMetrics(f)) return em;
    return std::max(em, QFontMetricsF(f).tightBoundingRect(text()).height());
  }
};

// A line of text (the title) in a face other than the design's, which may
// stand it lower: its label reaches down to the next text, and its font is
// smaller until the ink fits there.
void fitLine(QLabel* label, int room) {
  QFont f = label->font();
  if (hasDesignMetrics(f)) return;
  label->resize(label->width(), room);
  auto fits = [&] {
    const QFontMetricsF metrics(f);
    return metrics.horizontalAdvance(label->text()) <= label->width() &&
           metrics.ascent() + metrics.tightBoundingRect(label->text()).bottom() <= room;
  };
  while (f.pointSizeF() > kSmallestPoints && !fits()) f.setPointSizeF(f.pointSizeF() - 0.25);
  label->setFont(f);
}

}  // namespace

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, kDialogWindow) {
  setObjectName(QStringLiteral("Form2"));
  setAttribute(Qt::WA_DeleteOnClose);
  keepRestored(this);
  setWindowTitle(QStringLiteral("ポルカノ　因数分解"));
  const WindowScale scale = scaleToFit(QSize(px(kWidth), px(kHeight)), parent);
  setFixedSize(scale.px(kWidth), scale.px(kHeight));
  setAutoFillBackground(true);
  QPalette yellow = palette();
  yellow.setColor(QPalette::Window, QColor(255, 255, 0));
  yellow.setColor(QPalette::WindowText, Qt::black);
  setPalette(yellow);

  auto makeLabel = [this, &scale](const char* name, const QString& text, qreal points,
                                  QRect twips, bool wrapped = false) {
    QLabel* label = wrapped ? new ParagraphLabel(text, this) : new QLabel(text, this);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(scale.font(points));
    label->setGeometry(scale.place(twips));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
  };
  // Label1 the title, Label2..4 the paragraphs, Label5 the credit, Command1 "戻る".
  QLabel* title = makeLabel("Label1", QStringLiteral("ゲームの説明"), 19.5, QRect(960, 120, 2532, 372));
  // Another face than the design's may take the room down to the next text.
  fitLine(title, scale.px(720 - 120));
  QPalette blue = title->palette();
  blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
  title->setPalette(blue);
  const QRect paragraphPlaces[] = {QRect(360, 720, 3864, 1332), QRect(360, 1920, 3855, 1095),
                                   QRect(360, 3120, 3855, 1455)};
  const char* paragraphNames[] = {"Label2", "Label3", "Label4"};
  const int nextTops[] = {1920, 3120, 4680};  // the next paragraph, then 戻る
  // The paragraphs take the focus (a label draws no focus frame), so that a
  // screen reader reads them in order with Tab, and after them the keys.
  QWidget* previous = nullptr;
  for (int i = 0; i < 3; ++i) {
    QLabel* paragraph = makeLabel(paragraphNames[i], kParagraphs[i], 10.5, paragraphPlaces[i], true);
    paragraph->setWordWrap(true);
    const QRect& place = paragraphPlaces[i];
    static_cast<ParagraphLabel*>(paragraph)->fitText(
        scale.px(std::min(place.height(), nextTops[i] - place.top())));
    paragraph->setFocusPolicy(Qt::TabFocus);
    if (previous) setTabOrder(previous, paragraph);
    previous = paragraph;
    paragraphs_[static_cast<size_t>(i)] = paragraph;
  }
  // The keys: a part that shows nothing (one transparent pixel in the
  // corner), only read.
  keyWords_ = new QLabel(this);
  keyWords_->setObjectName(QStringLiteral("keyWords"));
  keyWords_->setGeometry(0, 0, 1, 1);
  keyWords_->setFocusPolicy(Qt::TabFocus);
  // What the texts leave to the eye: how the game is played by keyboard and
  // heard, and what "~" means. A screen reader reads no description of a
  // label, so these words are the name of an added part of their own.
  keyWords_->setAccessibleName(toQString(words::helpKeyboardWords()));
  setTabOrder(previous, keyWords_);
  previous = keyWords_;
  QLabel* credit = makeLabel("Label5", QStringLiteral("制作：ポルカノ開発チーム"), 10.5,
                             QRect(360, 4800, 1968, 204));
  credit->adjustSize();  // sized to its text

  auto* back = new QPushButton(QStringLiteral("戻る"), this);
  back->setObjectName(QStringLiteral("Command1"));
  back->setFont(scale.font(12));
  back->setGeometry(scale.place(3000, 4680, 1215, 420));
  connect(back, &QPushButton::clicked, this, &QWidget::hide);
  pressOnEnter(back);
  pressOnEscape(back);
  setTabOrder(previous, back);
  paragraphs_[0]->setFocus(Qt::OtherFocusReason);  // the help is read from its start
}

void HelpWindow::describeKeys(const std::vector<words::ItemKey>& keys) {
  keyWords_->setAccessibleName(toQString(words::helpKeyboardWords(keys)));
}

}  // namespace polkano
