#include "desktop/menuAccessible.h"

#include <QAccessible>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStyle>
#include <QTimer>
#include <QWindow>

#include "desktop/toQString.h"
#include "words/spoken.h"

namespace polkano {

namespace {

// How one menu of the bar opened: whether the bar moved to it in the same
// step, and then the item it opened on, which names the menu until the
// highlight moves on or the menu closes.
class HeardMenu final : public QObject {
  Q_OBJECT
 public:
  explicit HeardMenu(QMenu* menu) : QObject(menu), menu_(menu) {
    connect(menu, &QMenu::aboutToShow, this, [this] {
      toName_ = barJustMoved_;
      setNamingItem(nullptr);
    });
    connect(menu, &QMenu::hovered, this, [this](QAction* item) {
      setNamingItem(toName_ ? item : nullptr);
      toName_ = false;
    });
    connect(menu, &QMenu::aboutToHide, this, [this] {
      toName_ = false;
      setNamingItem(nullptr);
    });
  }

  static HeardMenu* of(const QMenu* menu) {
    return menu->findChild<HeardMenu*>(QString(), Qt::FindDirectChildrenOnly);
  }

  // The bar highlights its item before it opens the item's menu, in the
  // same step; only then is the menu named.
  void barMovedHere() {
    barJustMoved_ = true;
    QTimer::singleShot(0, this, [this] { barJustMoved_ = false; });
  }

  QString descriptionOf(const QAction* item) const {
    return item == namingItem_ ? toQString(words::menuNamedWords(menu_->title().toStdString()))
                               : QString();
  }

 private:
  // A screen reader keeps what it read of an item until it is told of a change.
  void setNamingItem(QAction* item) {
    if (item == namingItem_) return;
    QPointer<QAction> before = namingItem_;
    namingItem_ = item;
    for (QAction* changed : {before.data(), item}) {
      if (!changed) continue;
      QAccessibleEvent event(changed, QAccessible::DescriptionChanged);
      QAccessible::updateAccessibility(&event);
    }
  }

  QMenu* menu_;
  bool barJustMoved_ = false;
  bool toName_ = false;
  QPointer<QAction> namingItem_;
};

// A plain item (no separator, no submenu) of a heard menu, as Qt's own menu
// item interface presents it, but for its name and description.
class MenuItemAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  MenuItemAccessible(QMenu* menu, QAction* item) : menu_(menu), item_(item) {}

  bool isValid() const override { return menu_ && item_; }
  QObject* object() const override { return item_; }

  // The window that holds the menu, as Qt finds it for a widget.
  QWindow* window() const override {
    if (!menu_) return nullptr;
    if (QWindow* own = menu_->windowHandle()) return own;
    if (QWidget* native = menu_->nativeParentWidget())
      if (QWindow* w = native->windowHandle()) return w;
    return menu_->window()->windowHandle();
  }

  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(menu_); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }

  QString text(QAccessible::Text t) const override {
    switch (t) {
      case QAccessible::Name:
        return toQString(words::spokenExpression(item_->text().toStdString()));
      case QAccessible::Description:
        if (HeardMenu* heard = HeardMenu::of(menu_)) return heard->descriptionOf(item_);
        return {};
      case QAccessible::Accelerator:
        if (!item_->shortcut().isEmpty()) return item_->shortcut().toString();
        return QKeySequence::mnemonic(item_->text()).toString(QKeySequence::NativeText);
      default:
        return {};
    }
  }
  void setText(QAccessible::Text, const QString&) override {}

  QRect rect() const override {
    return menu_->actionGeometry(item_).translated(menu_->mapToGlobal(QPoint(0, 0)));
  }
  QAccessible::Role role() const override { return QAccessible::MenuItem; }
  QAccessible::State state() const override {
    QAccessible::State s;
    s.invisible = !menu_->testAttribute(Qt::WA_WState_Visible) || !item_->isVisible();
    s.focused = menu_->activeAction() == item_;
    s.hotTracked = menu_->style()->styleHint(QStyle::SH_Menu_MouseTracking, nullptr, menu_) != 0;
    s.disabled = !item_->isEnabled();
    s.checkable = item_->isCheckable();
    s.checked = item_->isChecked();
    return s;
  }

  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
  }

  // ---- QAccessibleActionInterface ----
  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& actionName) override {
    if (actionName == pressAction() && item_->isEnabled()) item_->trigger();
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  QPointer<QMenu> menu_;
  QPointer<QAction> item_;
};

QAccessibleInterface* menuItemInterface(const QString&, QObject* object) {
  auto* item = qobject_cast<QAction*>(object);
  if (!item || item->isSeparator() || item->menu()) return nullptr;
  for (QObject* holder : item->associatedObjects())
    if (auto* menu = qobject_cast<QMenu*>(holder); menu && HeardMenu::of(menu))
      return new MenuItemAccessible(menu, item);
  return nullptr;
}

}  // namespace

void makeMenusHeard(QMenuBar* bar) {
  QAccessible::installFactory(menuItemInterface);  // Qt keeps each factory once
  for (QAction* top : bar->actions())
    if (QMenu* menu = top->menu()) new HeardMenu(menu);
  QObject::connect(bar, &QMenuBar::hovered, bar, [](QAction* top) {
    if (QMenu* menu = top->menu())
      if (HeardMenu* heard = HeardMenu::of(menu)) heard->barMovedHere();
  });
}

}  // namespace polkano

#include "menuAccessible.moc"
