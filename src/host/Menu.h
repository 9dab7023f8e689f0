#pragma once
// The host's menu: the screens the ERP's other screens open through the module's public entry
// points. The module hands each entry to the hook below when it loads; the menu lists what it got.
#include <QMainWindow>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class QInputDialog;

namespace zorva::host {

using OpenEntryPoint = void (*)(std::int64_t id);

struct MenuEntry {
    QString name;
    QString caption;
    QString idPrompt; // empty: the entry takes no id
    std::int64_t defaultId = 0;
    OpenEntryPoint open = nullptr;
};

// The entries the loaded module offered, in its order; one offered again replaces the old one.
std::vector<MenuEntry>& menuEntries();
const MenuEntry* findMenuEntry(const QString& name);

// The room the window's own buttons (close, and a margin each side) take beside its caption.
inline constexpr int kCaptionButtons = 120;

// The id prompt of an entry: its caption, its prompt, the id's range and default, and wide
// enough to show the whole caption.
void prepareIdDialog(QInputDialog& dialog, const MenuEntry& entry);

// The host's window: the console first, then one button per entry point. askId asks the user
// for the id an entry needs (nullopt: the user gave up).
class MenuWindow : public QMainWindow {
public:
    using AskId = std::function<bool(const MenuEntry&, std::int64_t& id)>;
    MenuWindow(std::function<void()> openConsole, AskId askId = {});

    // What a click on an entry's button does.
    void open(const MenuEntry& entry);

private:
    std::function<void()> openConsole_;
    AskId askId_;
};

} // namespace zorva::host

// The hook the module looks up in the host program when it loads.
extern "C" __attribute__((visibility("default"))) void zorva_host_entry_point(const char* name, const char* caption,
                                                                              const char* idPrompt, std::int64_t defaultId,
                                                                              zorva::host::OpenEntryPoint open);
