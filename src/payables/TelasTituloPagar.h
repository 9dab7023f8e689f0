#pragma once
// What the module registers at load for the payables: the satellite screens of the payable-title
// editor (cost split, occurrences, attachments, instalments) behind the editor's seams, and the
// payable title of a goods return behind the wizard's.
namespace zorva {

void RegistraTelasTituloPagar();

} // namespace zorva
