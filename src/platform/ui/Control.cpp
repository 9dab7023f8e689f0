/*
 * Implements the state and events that the controls share, plus the helpers that walk the widget
 * tree to find, list and caption them. TControl is not a QWidget, so its methods reach the Qt side
 * of the same object through widget(). Colour and read-only state both end up in the widget's
 * palette, while color_ remembers what the screen asked for. Tree walks stop at windows or at the
 * nearest control, depending on the helper.
 */
#include "Control.h"

#include "ExitFocus.h"
#include "ExtCtrls.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

namespace zorva::ui {

QWidget* TControl::widget() const
{
    // A sideways cast from TControl to the QWidget base of the same object. It gives null while
    // TControl's own constructor runs, which is why initControl belongs in the constructor of the
    // derived kind.
    return dynamic_cast<QWidget*>(const_cast<TControl*>(this));
}

bool TControl::TabStop() const
{
    return widget()->focusPolicy() & Qt::TabFocus;
}

void TControl::setTabStop(bool on)
{
    QWidget* w = widget();
    // NoFocus marks a control that never takes the focus, so the switch leaves it alone.
    if (w->focusPolicy() != Qt::NoFocus)
        w->setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus);
}

void TControl::setColor(TColor color)
{
    color_ = color;
    QWidget* w = widget();
    QPalette palette = w->palette();
    palette.setColor(colorRole(), toQColor(color));
    w->setPalette(palette);
    // Qt does not paint the Window role of a child widget unless it fills its own background.
    if (colorRole() == QPalette::Window)
        w->setAutoFillBackground(true);
    // The palette now holds the plain colour, so the read-only look must be laid over it again.
    if (ReadOnly())
        showReadOnly(true);
}

void TControl::showReadOnly(bool on)
{
    QWidget* w = widget();
    const QPalette standard = QApplication::palette(w);
    const bool ownBase = colorRole() == QPalette::Base && color_ != clDefault;
    // White and the window colour count as no colour of its own: a clWhite edit turns to the face
    // colour when read-only, a clYellow one stays yellow.
    const bool plainBase = !ownBase || color_ == clWindow || color_ == clWhite;
    QPalette palette = w->palette();
    QColor base = ownBase ? toQColor(color_) : standard.color(QPalette::Base);
    if (on && plainBase)
        base = toQColor(clBtnFace);
    palette.setColor(QPalette::Base, base);
    // Boxes whose face is not their background (drop-down lists, check boxes, radio groups)
    // show it in their text; edits and memos keep theirs readable.
    // Back to editable, each colour group takes the standard colour again, so that a disabled
    // box still greys its text.
    if (colorRole() != QPalette::Base || qobject_cast<QComboBox*>(w))
        for (QPalette::ColorRole role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
            for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
                palette.setColor(group, role, on ? toQColor(clGrayText) : standard.color(group, role));
    w->setPalette(palette);
}

void TControl::DoExit()
{
    // An exception from the commit leaves here at once, so OnExit does not run over a refused
    // value. The commit happens even when the handler is skipped.
    commitEdit();
    if (!OnExit || exit_focus::skipped(widget()))
        return;
    const exit_focus::Running running(widget());
    OnExit(widget());
}

void TControl::DoEnter()
{
    if (OnEnter)
        OnEnter(widget());
}

void TControl::initControl(const QString& name)
{
    QWidget* w = widget();
    w->setObjectName(name);
    if (w->focusPolicy() != Qt::NoFocus)
        w->setFocusPolicy(Qt::StrongFocus);
}

QString ClassName(const QObject* object)
{
    // Qt gives the qualified name, so "zorva::ui::TDBEdit" is cut after its last colon to
    // "TDBEdit".
    const QString full = QString::fromLatin1(object->metaObject()->className());
    const int colon = full.lastIndexOf(u':');
    return colon < 0 ? full : full.mid(colon + 1);
}

TControl* controlOf(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (auto* control = dynamic_cast<TControl*>(w))
            return control;
    return nullptr;
}

QWidget* controlWidgetOf(QWidget* widget)
{
    TControl* control = controlOf(widget);
    return control ? control->widget() : nullptr;
}

QList<QWidget*> Controls(QWidget* container)
{
    QList<QWidget*> result;
    for (QObject* child : container->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || w->isWindow())
            continue;
        // A control ends the descent; a plain widget is replaced by the controls found inside it.
        if (dynamic_cast<TControl*>(w))
            result.append(w);
        else
            result.append(Controls(w));
    }
    return result;
}

void forEachControl(QWidget* container, const std::function<void(QWidget*)>& action)
{
    // The list is taken before the action runs, so the action must not delete a control still to
    // be visited. Controls it adds inside the current one are visited, since that list is read
    // afterwards.
    for (QWidget* control : Controls(container)) {
        action(control);
        forEachControl(control, action);
    }
}

QObject* FindComponent(QObject* root, const QString& name)
{
    // An empty name would otherwise match the first unnamed object.
    if (!root || name.isEmpty())
        return nullptr;
    if (root->objectName().compare(name, Qt::CaseInsensitive) == 0)
        return root;
    for (QObject* child : root->children())
        if (QObject* found = FindComponent(child, name))
            return found;
    return nullptr;
}

QString Caption(const QObject* object)
{
    // The first kind that fits decides. setCaption tests the kinds in the same order, so both use
    // the same property of an object.
    if (auto* sheet = qobject_cast<const TTabSheet*>(object))
        return sheet->Caption();
    if (auto* panel = qobject_cast<const TPanel*>(object))
        return panel->Caption();
    if (auto* button = qobject_cast<const QAbstractButton*>(object))
        return button->text();
    if (auto* label = qobject_cast<const QLabel*>(object))
        return label->text();
    if (auto* action = qobject_cast<const QAction*>(object))
        return action->text();
    if (auto* group = qobject_cast<const QGroupBox*>(object))
        return group->title();
    if (auto* w = qobject_cast<const QWidget*>(object); w && w->isWindow())
        return w->windowTitle();
    return {};
}

void setCaption(QObject* object, const QString& caption)
{
    if (auto* sheet = qobject_cast<TTabSheet*>(object))
        sheet->setCaption(caption);
    else if (auto* panel = qobject_cast<TPanel*>(object))
        panel->setCaption(caption);
    else if (auto* button = qobject_cast<QAbstractButton*>(object))
        button->setText(caption);
    else if (auto* label = qobject_cast<QLabel*>(object))
        label->setText(caption);
    else if (auto* action = qobject_cast<QAction*>(object))
        action->setText(caption);
    else if (auto* group = qobject_cast<QGroupBox*>(object))
        group->setTitle(caption);
    else if (auto* w = qobject_cast<QWidget*>(object); w && w->isWindow())
        w->setWindowTitle(caption);
}

void setHint(QObject* object, const QString& hint)
{
    if (auto* action = qobject_cast<QAction*>(object))
        action->setToolTip(hint);
    else if (auto* w = qobject_cast<QWidget*>(object))
        w->setToolTip(hint);
}

bool CanFocus(const QWidget* widget)
{
    // isVisible() is also false while a parent is hidden, so nothing on a form not yet shown
    // passes.
    return widget && widget->isEnabled() && widget->isVisible() && widget->focusPolicy() != Qt::NoFocus;
}

void searchOnEnter(TControl& box, std::function<void()> search)
{
    // The old handler moves into the new one before it is replaced. If it sets the key to 0 the
    // search does not run, so of two searches put on one box only the first answers Enter.
    box.OnKeyDown = [own = std::move(box.OnKeyDown), search = std::move(search)](
                        QObject* sender, int& key, Qt::KeyboardModifiers shift) {
        if (own)
            own(sender, key, shift);
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            key = 0;
            search();
        }
    };
}

} // namespace zorva::ui
