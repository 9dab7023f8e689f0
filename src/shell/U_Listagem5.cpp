#include "U_Listagem5.h"

#include "U_Preview.h"
#include "platform/ui/DBGrids.h"

namespace zorva {

TF_Listagem5* F_Listagem5 = nullptr;

namespace {

TLayoutModelo modeloListagem5()
{
    TLayoutModelo modelo = ModeloListagem(ModeloRelatorioDefault5());
    modelo.linhaCabecalhoAtiva = false;
    modelo.linhaRodapeAtiva = false;
    return modelo;
}

report::Align alinhamento(const ui::TColumn& coluna, TTipoGrade tipo)
{
    if (CampoNumerico(coluna))
        return report::Align::Right;
    const db::Field* campo = coluna.Field();
    const bool textoOuData = campo
        && (campo->DataType() == db::FieldType::String || campo->DataType() == db::FieldType::DateTime);
    return tipo != tgDBGrid && textoOuData ? report::Align::Right : report::Align::Left;
}

} // namespace

TF_Listagem5::TF_Listagem5()
    : TF_Relatorio_Default5(modeloListagem5()), ColumnHeaderBand1(QuickRep.columnHeader()),
      DetailBand1(QuickRep.detail())
{
    CriaBandasColunas();
}

void TF_Listagem5::CriaRelatorio(ui::TCustomDBGrid* Grid, TTipoGrade tipo)
{
    CriaColunasDaGrade(Grid, [tipo](const ui::TColumn& coluna, TColunaRelatorio& relatorio) {
        relatorio.alinhamentoTitulo = relatorio.alinhamentoTexto = alinhamento(coluna, tipo);
        return tipo != tgBandedView || coluna.Visible();
    });
}

void ImprimeGrid(ui::TCustomDBGrid* grid, const QString& titulo, TTipoGrade tipo)
{
    TTemporario<TF_Listagem5> listagem(F_Listagem5, new TF_Listagem5());
    listagem->CriaRelatorio(grid, tipo);
    listagem->QRLabel1->text = titulo;
    listagem->Preview();
}

} // namespace zorva
