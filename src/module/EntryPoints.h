#pragma once
// The screens the ERP's other screens open through the module's public entry points. The host
// standing in for the ERP lists them in its menu: when it offers the hook below, the module hands
// it each entry at load. The library's exports stay DBSync, Ex_F_Cte and LibExit.
#include <cstdint>

namespace zorva::module {

using OpenEntryPoint = void (*)(std::int64_t id);

struct EntryPoint {
    const char* name;     // the public function the ERP calls
    const char* caption;  // the menu's text
    const char* idPrompt; // what the caller hands over (nullptr: nothing)
    std::int64_t defaultId;
    OpenEntryPoint open;
};

// Every entry point, in the menu's order.
const EntryPoint* entryPoints(int& count);

// The hook a host may offer (a symbol of the host program, looked up at load).
inline constexpr const char* kHostHook = "zorva_host_entry_point";
using HostHook = void (*)(const char* name, const char* caption, const char* idPrompt, std::int64_t defaultId,
                          OpenEntryPoint open);

// Hands every entry point to the host's hook, when the host offers one.
void offerEntryPointsToHost();

} // namespace zorva::module
