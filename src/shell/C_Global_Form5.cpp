#include "C_Global_Form5.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

namespace zorva {

namespace {

constexpr int kToolButtonWidth = 65;
constexpr int kToolButtonHeight = 26;

// Centres its form on the screen the first time the form is shown, then goes away.
class CenterOnFirstShow : public QObject {
public:
    explicit CenterOnFirstShow(QWidget* form) : QObject(form) { form->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            auto* form = static_cast<QWidget*>(watched);
            if (QScreen* screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen()) {
                QRect frame = form->frameGeometry();
                frame.moveCenter(screen->availableGeometry().center());
                form->move(frame.topLeft());
            }
            form->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }
};

ui::TPanel* whitePanel(QWidget* parent, const QString& name)
{
    auto* panel = new ui::TPanel(parent, name);
    panel->setColor(ui::clWhite);
    panel->setFrameStyle(QFrame::NoFrame);
    return panel;
}

} // namespace

QVBoxLayout& FormColumn(QWidget& form)
{
    if (auto* column = qobject_cast<QVBoxLayout*>(form.layout()))
        return *column;
    auto* column = new QVBoxLayout(&form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return *column;
}

ToolBarFrame BuildToolBar(QWidget& parent)
{
    ToolBarFrame frame;
    frame.Panel_ToolBar = whitePanel(&parent, QStringLiteral("Panel_ToolBar"));
    frame.Panel_TopToolBar = whitePanel(frame.Panel_ToolBar, QStringLiteral("Panel_TopToolBar"));
    frame.Panel_TopToolBar->setFixedHeight(5);
    frame.ToolBar1 = new ui::TToolBar(frame.Panel_ToolBar, QStringLiteral("ToolBar1"));
    frame.ToolBar1->setColor(ui::clWhite);
    frame.Bevel_Panel = new ui::TBevel(frame.Panel_ToolBar, QStringLiteral("Bevel_Panel"));

    auto* inside = new QVBoxLayout(frame.Panel_ToolBar);
    inside->setContentsMargins(0, 0, 0, 0);
    inside->setSpacing(0);
    inside->addWidget(frame.Panel_TopToolBar);
    inside->addWidget(frame.ToolBar1);
    inside->addWidget(frame.Bevel_Panel);
    FormColumn(parent).addWidget(frame.Panel_ToolBar);
    return frame;
}

ui::TSpeedButton* AddToolButton(ui::TToolBar& bar, const QString& name, const QString& caption,
                                const QString& hint)
{
    auto* button = new ui::TSpeedButton(&bar, name, caption);
    button->setToolTip(hint);
    button->setSizeFloor(QSize(kToolButtonWidth, kToolButtonHeight));
    QFont font = button->font();
    font.setBold(true);
    button->setFont(font);
    // Navy while it can be clicked; a disabled button keeps the style's grey, so that the user
    // sees which commands are off.
    QPalette palette = button->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::ButtonText, ui::toQColor(ui::clNavy));
    button->setPalette(palette);
    bar.add(button);
    return button;
}

void SetFormFrame(ui::TForm& form, FormBorder border, bool minimize, bool maximize)
{
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                            | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (minimize)
        flags |= Qt::WindowMinimizeButtonHint;
    if (maximize)
        flags |= Qt::WindowMaximizeButtonHint;
    if (border == FormBorder::Single)
        flags |= Qt::MSWindowsFixedSizeDialogHint;
    form.setWindowFlags(flags);
    // The helper has no meta-object of its own, so findChild would take any child for it.
    const QObjectList& children = form.children();
    if (std::none_of(children.begin(), children.end(),
                     [](QObject* child) { return dynamic_cast<CenterOnFirstShow*>(child); }))
        new CenterOnFirstShow(&form);
}

bool OwnEnabled(const QWidget* control)
{
    return control && !control->testAttribute(Qt::WA_ForceDisabled);
}

bool CanFocusOnForm(const QWidget* control)
{
    return control && control->isEnabled() && control->isVisibleTo(control->window())
           && control->focusPolicy() != Qt::NoFocus;
}

ToolBarFrame BuildFormFrame(ui::TForm& form, const QString& caption)
{
    form.setCaption(caption);
    SetFormFrame(form, FormBorder::Single, false, false);
    return BuildToolBar(form);
}

TF_Global_Form5::TF_Global_Form5(QWidget* owner, const QString& name)
    : ui::TForm(owner, name), ToolBarFrame(BuildFormFrame(*this, QStringLiteral("<Inserir um Título>")))
{
    Panel_Separator_1 = new ui::TPanel(ToolBar1, QStringLiteral("Panel_Separator_1"));
    Panel_Separator_1->setFrameStyle(QFrame::NoFrame);
    Panel_Separator_1->setFixedWidth(5);
    ToolBar1->add(Panel_Separator_1);
}

} // namespace zorva
