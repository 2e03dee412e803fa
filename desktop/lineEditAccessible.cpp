/*
 * Describes line edits to assistive tools: value, state, selection, caret, text by word or
 * sentence, and editing. Once the factory is installed, Qt calls it for an object that a tool asks
 * about, and a QLineEdit gets a LineEditAccessible. That object keeps no copy of the text but asks
 * the widget at each call. Text handed out is what the box displays, while edits work on the text
 * it really holds.
 */
#include "desktop/lineEditAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLineEdit>

namespace polkano {

namespace {

class LineEditAccessible final : public QAccessibleWidget,
                                 public QAccessibleTextInterface,
                                 public QAccessibleEditableTextInterface {
 public:
  explicit LineEditAccessible(QLineEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText) {}

  // The cast holds because the constructor accepts nothing but a QLineEdit.
  QLineEdit* edit() const { return static_cast<QLineEdit*>(widget()); }

  // Qt reaches the text and editing parts through this call. Each base sits at its own address
  // within the object, so the pointer must be cast to the right one before it becomes a void*.
  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (t == QAccessible::EditableTextInterface)
      return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return shownText();
    return QAccessibleWidget::text(t);
  }
  void setText(QAccessible::Text t, const QString& text) override {
    if (t != QAccessible::Value) return QAccessibleWidget::setText(t, text);
    // QLineEdit::setText writes to a read-only box too, since read-only bars only the user's
    // typing; hence the check.
    if (!edit()->isReadOnly()) edit()->setText(text);
  }

  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.editable = !edit()->isReadOnly();
    s.readOnly = edit()->isReadOnly();
    s.selectableText = true;
    // Every echo mode but Normal counts as a password box, as in shownText.
    s.passwordEdit = edit()->echoMode() != QLineEdit::Normal;
    return s;
  }

  // ---- QAccessibleTextInterface ----
  void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
    *startOffset = *endOffset = 0;
    // A line edit has one selection at most, numbered 0; any other index leaves both offsets at 0.
    if (selectionIndex != 0 || !edit()->hasSelectedText()) return;
    *startOffset = edit()->selectionStart();
    *endOffset = *startOffset + static_cast<int>(edit()->selectedText().size());
  }
  int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
  // With room for one selection only, adding one replaces the one there was.
  void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
  void removeSelection(int) override { edit()->deselect(); }
  void setSelection(int, int startOffset, int endOffset) override {
    // Tools give an end, QLineEdit takes a length: 2 to 5 becomes 3 characters from 2.
    edit()->setSelection(startOffset, endOffset - startOffset);
  }
  int cursorPosition() const override { return edit()->cursorPosition(); }
  void setCursorPosition(int position) override { edit()->setCursorPosition(position); }
  QString text(int startOffset, int endOffset) const override {
    // A reversed range such as 5 to 4 would give mid a length of -1, which means the whole rest of
    // the text.
    if (startOffset > endOffset) return {};
    return shownText().mid(startOffset, endOffset - startOffset);
  }
  int characterCount() const override { return static_cast<int>(edit()->text().size()); }

  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                           int* endOffset) const override {
    if (!ownBoundary(type))
      return QAccessibleTextInterface::textBeforeOffset(offset, type, startOffset, endOffset);
    const Span here = spanAt(type, offset);
    // The character just before this run lies in the previous one. In "go  home", offset 4 is in
    // the word 4 to 8, so the answer is the two blanks, 2 to 4. The first run has nothing before
    // it.
    return found(here.start > 0 ? spanAt(type, here.start - 1) : Span{}, startOffset, endOffset);
  }
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                          int* endOffset) const override {
    if (!ownBoundary(type))
      return QAccessibleTextInterface::textAfterOffset(offset, type, startOffset, endOffset);
    const Span here = spanAt(type, offset);
    // The second test rules out the span of a bad offset, whose end of -1 would pass the first.
    return found(here.end < characterCount() && here.end > here.start ? spanAt(type, here.end)
                                                                      : Span{},
                 startOffset, endOffset);
  }
  QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                       int* endOffset) const override {
    if (!ownBoundary(type))
      return QAccessibleTextInterface::textAtOffset(offset, type, startOffset, endOffset);
    return found(spanAt(type, offset), startOffset, endOffset);
  }

  QRect characterRect(int offset) const override {
    const QString shown = shownText();
    if (offset < 0 || offset >= shown.size()) return {};
    // Measured from the caret, so that a scrolled text is measured right.
    const QFontMetrics metrics = edit()->fontMetrics();
    const QRect caret = edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    // The caret's place is known, so the character lies off it by the difference of two text
    // widths: with the caret at x 50, 40 pixels of text before it and 16 before the character, x
    // is 50 + 16 - 40 = 26.
    const int x = caret.center().x() + metrics.horizontalAdvance(shown.left(offset)) -
                  metrics.horizontalAdvance(shown.left(edit()->cursorPosition()));
    const QRect r(x, caret.top(), metrics.horizontalAdvance(shown.at(offset)), caret.height());
    // Accessibility works in screen coordinates, the line edit in its own; offsetAtPoint converts
    // the other way.
    return QRect(edit()->mapToGlobal(r.topLeft()), r.size());
  }
  int offsetAtPoint(const QPoint& point) const override {
    return edit()->cursorPositionAt(edit()->mapFromGlobal(point));
  }
  // A line edit scrolls to follow its caret, so bringing text into view moves the caret as well.
  void scrollToSubstring(int startIndex, int) override { edit()->setCursorPosition(startIndex); }
  QString attributes(int offset, int* startOffset, int* endOffset) const override {
    *startOffset = *endOffset = offset;
    return {};
  }

  // ---- QAccessibleEditableTextInterface ----
  void deleteText(int startOffset, int endOffset) override { replaceText(startOffset, endOffset, {}); }
  void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
  // Deleting and inserting end up here too, as a replacement by nothing and of nothing. In "abcd",
  // replacing 1 to 3 with "X" gives "aXd". A read-only box or a bad range changes nothing.
  void replaceText(int startOffset, int endOffset, const QString& text) override {
    if (edit()->isReadOnly() || startOffset < 0 || endOffset < startOffset) return;
    // The real text, not shownText: the result is written back, and a password's marks would
    // overwrite the password.
    QString t = edit()->text();
    t.replace(startOffset, endOffset - startOffset, text);
    edit()->setText(t);
  }

 private:
  // Runs from start up to but not including end; -1 in both means there is no such piece.
  struct Span {
    int start = -1;
    int end = -1;
  };

  static bool ownBoundary(QAccessible::TextBoundaryType type) {
    return type == QAccessible::WordBoundary || type == QAccessible::SentenceBoundary;
  }

  // What the box shows: a password box shows its marks, never the text.
  QString shownText() const {
    return edit()->echoMode() == QLineEdit::Normal ? edit()->text() : edit()->displayText();
  }

  // The word (a run of characters that are not blanks, or a run of blanks)
  // or the sentence (the whole text) that holds offset; an offset at the end
  // belongs to the last one. Each step moves forward, so every walk ends.
  Span spanAt(QAccessible::TextBoundaryType type, int offset) const {
    const QString shown = shownText();
    const int count = static_cast<int>(shown.size());
    if (offset < 0 || offset > count || count == 0) return {};
    if (type == QAccessible::SentenceBoundary) return {0, count};
    // There is no character at count to look at, so the last one stands for it.
    if (offset == count) --offset;
    const bool blank = shown.at(offset).isSpace();
    // In "go  home", offset 5 starts as 5 to 6, grows left to 4, where a blank precedes, and right
    // to 8, the end.
    Span s{offset, offset + 1};
    while (s.start > 0 && shown.at(s.start - 1).isSpace() == blank) --s.start;
    while (s.end < count && shown.at(s.end).isSpace() == blank) ++s.end;
    return s;
  }

  // An empty span gives a null string and sets both offsets to -1.
  QString found(Span s, int* startOffset, int* endOffset) const {
    *startOffset = s.start;
    *endOffset = s.end;
    return s.start < 0 ? QString() : shownText().mid(s.start, s.end - s.start);
  }
};

QAccessibleInterface* lineEditInterface(const QString&, QObject* object) {
  // The object's type decides, not the class name passed in, so subclasses of QLineEdit are served
  // too. A null answer leaves the object to Qt's other factories.
  if (auto* edit = qobject_cast<QLineEdit*>(object)) return new LineEditAccessible(edit);
  return nullptr;
}

}  // namespace

void installLineEditAccessibility() {
  QAccessible::installFactory(lineEditInterface);  // Qt keeps each factory once
}

}  // namespace polkano
