#pragma once
// What the module registers at load for the payables: the satellite screens of the payable-title
// editor (cost split, occurrences, attachments, instalments) behind the editor's seams.
namespace zorva {

void RegistraTelasTituloPagar();

} // namespace zorva
