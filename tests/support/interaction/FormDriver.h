#pragma once
// Acts on a form as the person at the workstation would: focusing controls (the control left
// runs its exit handler, a refusal keeps the focus), typing keys, clicking buttons and menu
// items, picking combo entries, closing the window. Every action runs through the same guard
// as a real event, and a modal form whose result got set closes after the action, as its modal
// loop would close it.
#include "platform/ui/Form.h"

#include <QString>
#include <gtest/gtest.h>
#include <stdexcept>

namespace zorva::test {

class FormDriver {
public:
    explicit FormDriver(ui::TForm& form) : form_(form) {}

    ui::TForm& form() const { return form_; }

    // The form's object of that name; fails the test (and throws to end it) when there is none
    // or it is of another kind.
    template <class T = QObject>
    T& find(const QString& name) const
    {
        auto* found = dynamic_cast<T*>(ui::FindComponent(&form_, name));
        if (!found) {
            ADD_FAILURE() << "form " << form_.objectName().toStdString() << " has no "
                          << typeid(T).name() << " named " << name.toStdString();
            throw std::runtime_error("missing control " + name.toStdString());
        }
        return *found;
    }

    // True when the focus reached the control.
    bool focus(const QString& name);
    // Focuses the control and types the text as key presses; fails the test when the focus
    // cannot reach the control.
    void type(const QString& name, const QString& text);
    void pressKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Buttons, speed buttons, check boxes and menu items; clicking a disabled one fails the test.
    void click(const QString& name);
    // Picks the entry of a combo box (or the item of a radio group) with this text.
    void choose(const QString& name, const QString& itemText);
    // The window's close button.
    void close();
    // True while the form is shown modally.
    bool isOpen() const { return form_.IsModal(); }

private:
    void afterAction();
    ui::TForm& form_;
};

} // namespace zorva::test
