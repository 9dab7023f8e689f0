#include "U_Listagem.h"

#include "U_Preview.h"
#include "platform/ui/DBGrids.h"

namespace zorva {

TF_Listagem* F_Listagem = nullptr;

TF_Listagem::TF_Listagem()
    : TF_Relatorio_Default(ModeloListagem(ModeloRelatorioDefault())), ColumnHeaderBand1(QuickRep.columnHeader()),
      DetailBand1(QuickRep.detail())
{
    CriaBandasColunas();
}

void TF_Listagem::CriaRelatorio(ui::TCustomDBGrid* Grid)
{
    // Titles are left-justified; a numeric field's column right-justifies its text.
    CriaColunasDaGrade(Grid, [](const ui::TColumn& coluna, TColunaRelatorio& relatorio) {
        relatorio.alinhamentoTexto = CampoNumerico(coluna) ? report::Align::Right : report::Align::Left;
        return coluna.Visible();
    });
}

void ImprimeGridAntigo(ui::TCustomDBGrid* grid, const QString& titulo)
{
    TTemporario<TF_Listagem> listagem(F_Listagem, new TF_Listagem());
    listagem->CriaRelatorio(grid);
    listagem->QRLabel1->text = titulo;
    listagem->Preview();
}

} // namespace zorva
