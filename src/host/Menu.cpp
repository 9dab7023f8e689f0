#include "Menu.h"

#include <QFontMetrics>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace zorva::host {

std::vector<MenuEntry>& menuEntries()
{
    static std::vector<MenuEntry> entries;
    return entries;
}

const MenuEntry* findMenuEntry(const QString& name)
{
    const auto& entries = menuEntries();
    const auto it = std::find_if(entries.begin(), entries.end(), [&name](const MenuEntry& e) { return e.name == name; });
    return it == entries.end() ? nullptr : &*it;
}

void prepareIdDialog(QInputDialog& dialog, const MenuEntry& entry)
{
    dialog.setWindowTitle(entry.caption);
    dialog.setLabelText(entry.idPrompt);
    dialog.setInputMode(QInputDialog::IntInput);
    // 0 is a value too: the goods-return screen's first operation.
    dialog.setIntRange(0, 2147483647);
    dialog.setIntValue(int(entry.defaultId));
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Cancelar"));
    // The window manager cuts a caption wider than the window: the prompt is as wide as its
    // caption, with room for the window's buttons beside it.
    QFont caption = dialog.font();
    caption.setBold(true);
    const int wanted = QFontMetrics(caption).horizontalAdvance(entry.caption) + kCaptionButtons;
    // The dialog takes its size from its layout: the prompt's label carries the width.
    if (auto* label = dialog.findChild<QLabel*>())
        label->setMinimumWidth(wanted);
}

namespace {

bool askWithDialog(QWidget* parent, const MenuEntry& entry, std::int64_t& id)
{
    QInputDialog dialog(parent);
    prepareIdDialog(dialog, entry);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    id = dialog.intValue();
    return true;
}

} // namespace

MenuWindow::MenuWindow(std::function<void()> openConsole, AskId askId)
    : openConsole_(std::move(openConsole)), askId_(std::move(askId))
{
    setObjectName(QStringLiteral("F_Menu"));
    setWindowTitle(QStringLiteral("Zorva ERP"));
    if (!askId_)
        askId_ = [this](const MenuEntry& entry, std::int64_t& id) { return askWithDialog(this, entry, id); };

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(new QLabel(QStringLiteral("Telas do ERP que abrem o módulo de CT-e:"), central));
    auto* console = new QPushButton(QStringLiteral("Console CT-e"), central);
    console->setObjectName(QStringLiteral("Ex_F_Cte"));
    connect(console, &QPushButton::clicked, this, [this] { openConsole_(); });
    layout->addWidget(console);
    for (const MenuEntry& entry : menuEntries()) {
        auto* button = new QPushButton(entry.caption, central);
        button->setObjectName(entry.name);
        const QString name = entry.name;
        connect(button, &QPushButton::clicked, this, [this, name] {
            if (const MenuEntry* e = findMenuEntry(name))
                open(*e);
        });
        layout->addWidget(button);
    }
    layout->addStretch();
    setCentralWidget(central);
    resize(420, 60 + 40 * int(menuEntries().size() + 1));
}

void MenuWindow::open(const MenuEntry& entry)
{
    std::int64_t id = 0;
    if (!entry.idPrompt.isEmpty() && !askId_(entry, id))
        return;
    entry.open(id);
}

} // namespace zorva::host

void zorva_host_entry_point(const char* name, const char* caption, const char* idPrompt, std::int64_t defaultId,
                            zorva::host::OpenEntryPoint open)
{
    using zorva::host::MenuEntry;
    MenuEntry entry{QString::fromUtf8(name), QString::fromUtf8(caption), QString::fromUtf8(idPrompt ? idPrompt : ""),
                    defaultId, open};
    auto& entries = zorva::host::menuEntries();
    const auto it = std::find_if(entries.begin(), entries.end(), [&entry](const MenuEntry& e) { return e.name == entry.name; });
    if (it != entries.end())
        *it = entry;
    else
        entries.push_back(entry);
}
