#include "Menus.h"

#include "Guard.h"

namespace zorva::ui {

TMenuItem::TMenuItem(QObject* owner, const QString& name, const QString& caption, const QKeySequence& shortCut)
    : QAction(caption, owner)
{
    setObjectName(name);
    setShortcut(shortCut);
    setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connectGuarded(this, &QAction::triggered, this, [this] { notify(OnClick, this); });
}

void TMenuItem::Click()
{
    if (isEnabled())
        notify(OnClick, this);
}

TPopupMenu::TPopupMenu(QWidget* owner, const QString& name) : QMenu(owner)
{
    setObjectName(name);
}

TMenuItem* TPopupMenu::addItem(const QString& name, const QString& caption, const QKeySequence& shortCut)
{
    auto* item = new TMenuItem(this, name, caption, shortCut);
    place(item);
    return item;
}

TMenuItem* TPopupMenu::addLine(const QString& name)
{
    auto* item = new TMenuItem(this, name, QStringLiteral("-"));
    item->setSeparator(true);
    place(item);
    return item;
}

void TPopupMenu::place(TMenuItem* item)
{
    addAction(item);
    for (QWidget* control : attached_)
        control->addAction(item);
}

QList<TMenuItem*> TPopupMenu::Items() const
{
    QList<TMenuItem*> items;
    for (QAction* action : actions())
        if (auto* item = qobject_cast<TMenuItem*>(action))
            items.append(item);
    return items;
}

void TPopupMenu::attachTo(QWidget* control)
{
    attached_.append(control);
    control->addActions(actions());
    control->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(control, &QWidget::customContextMenuRequested, this,
            [this, control](const QPoint& at) { popup(control->mapToGlobal(at)); });
}

} // namespace zorva::ui
