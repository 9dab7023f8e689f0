#pragma once
// The CT-e screens' part of the library's load: the console that Ex_F_Cte opens and the
// screens it reaches through its seams.
namespace zorva {

void registerCteScreens();

} // namespace zorva
