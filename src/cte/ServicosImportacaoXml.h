#pragma once
// What the console uses of the CT-e XML import screen (TF_CteImportarArquivoXML, "Importar XML").
#include "ServicoTela.h"

namespace zorva {

class TelaCteImportarArquivoXML {
public:
    virtual ~TelaCteImportarArquivoXML() = default;

    // The company whose CT-es the import creates; the console sets it before showing.
    double v_codigo_empresa = 0;
    // The CT-e the import saved, 0 when it saved none; the console lists it once it closes.
    double v_id_cte_importado = 0;

    virtual int ShowModal() = 0;

    static std::unique_ptr<TelaCteImportarArquivoXML> Indisponivel(QWidget* dono);
};

} // namespace zorva
