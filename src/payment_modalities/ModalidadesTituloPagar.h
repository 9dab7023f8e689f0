#pragma once
// The payment modalities of the payable-title editor: its modality list (the grid of the tab
// "Modalidade Pagamento") and the modality editor on the list's rows. Registered at load behind
// the editor's ModalidadeTituloPagar; the editor then creates it with itself as the owner. The
// bank register its "Cadastrar Bancos" buttons open is registered with it.
namespace zorva {

void RegistraModalidadeTituloPagar();

} // namespace zorva
