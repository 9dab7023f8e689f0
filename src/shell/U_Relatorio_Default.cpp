/*
 * Builds the older page frame by giving TQuickRepForm its own layout and tying the logo load to
 * the report's beforePrint.
 */
#include "U_Relatorio_Default.h"

namespace zorva {

TLayoutModelo ModeloRelatorioDefault()
{
    TLayoutModelo modelo;
    modelo.rotuloProduto = kRotuloProduto;
    modelo.tituloEstica = true;
    modelo.nomeLinhaCabecalho = QStringLiteral("QRShape1");
    modelo.nomeLinhaRodape = QStringLiteral("QRShape2");
    modelo.imprimeVazio = false;
    return modelo;
}

TF_Relatorio_Default::TF_Relatorio_Default() : TF_Relatorio_Default(ModeloRelatorioDefault()) {}

// The base names its two lines from the layout, so a layout passed by a derived class must keep
// "QRShape1" and "QRShape2" for these lookups.
TF_Relatorio_Default::TF_Relatorio_Default(const TLayoutModelo& modelo) : TQuickRepForm(modelo)
{
    QRShape1 = &QuickRep.item<report::LineItem>(QStringLiteral("QRShape1"));
    QRShape2 = &QuickRep.item<report::LineItem>(QStringLiteral("QRShape2"));
    QuickRep.beforePrint = [this](report::Report&) { F_Relatorio_DefaultBeforePrint(); };
}

void TF_Relatorio_Default::F_Relatorio_DefaultBeforePrint()
{
    CarregaLogotipo();
}

} // namespace zorva
