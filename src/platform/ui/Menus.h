#pragma once
// Pop-up menus and their items. An item's shortcut works while the focus is inside the control
// the menu is attached to; a menu attached to a form answers anywhere in the form.
#include "Control.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

namespace zorva::ui {

class TMenuItem : public QAction {
    Q_OBJECT
public:
    TMenuItem(QObject* owner, const QString& name, const QString& caption,
              const QKeySequence& shortCut = {});

    QString Caption() const { return text(); }
    void setCaption(const QString& caption) { setText(caption); }
    QKeySequence ShortCut() const { return shortcut(); }
    void setShortCut(const QKeySequence& shortCut) { setShortcut(shortCut); }
    bool Enabled() const { return isEnabled(); }

    // Runs the click handler when the item is enabled; whatever it throws reaches the caller.
    void Click();
    TNotifyEvent OnClick;
};

class TPopupMenu : public QMenu {
    Q_OBJECT
public:
    TPopupMenu(QWidget* owner, const QString& name);

    TMenuItem* addItem(const QString& name, const QString& caption, const QKeySequence& shortCut = {});
    // A dividing line ("-").
    TMenuItem* addLine(const QString& name);
    QList<TMenuItem*> Items() const;

    // The menu opens on a right click in the control, and its shortcuts answer while the focus is
    // inside the control.
    void attachTo(QWidget* control);

private:
    void place(TMenuItem* item);
    QList<QWidget*> attached_;
};

} // namespace zorva::ui
