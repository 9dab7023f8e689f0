#include "FormDriver.h"

#include "platform/ui/Guard.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QTest>

namespace zorva::test {

void FormDriver::afterAction()
{
    if (form_.IsModal())
        ui::guarded([this] { form_.endModalIfRequested(); });
}

bool FormDriver::focus(const QString& name)
{
    auto& target = find<QWidget>(name);
    if (!ui::CanFocus(&target)) {
        ADD_FAILURE() << name.toStdString() << " cannot take the focus";
        return false;
    }
    ui::guarded([&] { form_.setActiveControl(&target); });
    return form_.ActiveControl() == ui::controlWidgetOf(&target);
}

void FormDriver::type(const QString& name, const QString& text)
{
    if (!focus(name)) {
        ADD_FAILURE() << "the focus did not reach " << name.toStdString() << " to type \""
                      << text.toStdString() << '"';
        return;
    }
    QTest::keyClicks(QApplication::focusWidget(), text);
    afterAction();
}

void FormDriver::pressKey(int key, Qt::KeyboardModifiers modifiers)
{
    QWidget* target = QApplication::focusWidget();
    QTest::keyClick(target && target->window() == &form_ ? target : &form_, Qt::Key(key), modifiers);
    afterAction();
}

void FormDriver::click(const QString& name)
{
    QObject& target = find<QObject>(name);
    if (auto* item = qobject_cast<ui::TMenuItem*>(&target)) {
        if (!item->isEnabled())
            ADD_FAILURE() << "menu item " << name.toStdString() << " is disabled";
        else
            item->trigger();
    } else if (auto* button = qobject_cast<QAbstractButton*>(&target)) {
        if (!button->isEnabled() || !button->isVisible())
            ADD_FAILURE() << "button " << name.toStdString() << " cannot be clicked";
        else
            button->click();
    } else {
        ADD_FAILURE() << name.toStdString() << " is not something to click";
    }
    afterAction();
}

void FormDriver::choose(const QString& name, const QString& itemText)
{
    QObject& target = find<QObject>(name);
    if (auto* combo = qobject_cast<QComboBox*>(&target)) {
        const int index = combo->findText(itemText);
        if (index < 0 || !combo->isEnabled()) {
            ADD_FAILURE() << name.toStdString() << " offers no \"" << itemText.toStdString() << '"';
            return;
        }
        ui::guarded([&] { form_.setActiveControl(combo); });
        combo->showPopup();
        combo->setCurrentIndex(index);
        emit combo->activated(index);
        combo->hidePopup();
    } else if (auto* group = qobject_cast<ui::TRadioGroup*>(&target)) {
        const int index = int(group->Items().indexOf(itemText));
        QRadioButton* button = group->Buttons(index);
        if (!button || !button->isEnabled()) {
            ADD_FAILURE() << name.toStdString() << " offers no \"" << itemText.toStdString() << '"';
            return;
        }
        button->click();
    } else {
        ADD_FAILURE() << name.toStdString() << " has no entries to choose from";
    }
    afterAction();
}

void FormDriver::close()
{
    form_.close();
    afterAction();
}

} // namespace zorva::test
