#include "U_Relatorio_Titulo_Receber.h"

#include "platform/db/Dataset.h"
#include "platform/report/DatasetSource.h"
#include "platform/text/Format.h"

namespace zorva {

TF_Relatorio_Titulo_Receber* F_Relatorio_Titulo_Receber = nullptr;

namespace {

const QString kTitulos = QStringLiteral("Q_Titulo_Receber");
constexpr double kMmPorPixel = 25.4 / 96;

report::LabelItem& rotulo(report::Band& banda, const QString& nome, const QString& texto, int x, int y, int largura,
                          report::Align alinhamento = report::Align::Left)
{
    auto& item = banda.add<report::LabelItem>(nome);
    item.setGeometry(x * kMmPorPixel, y * kMmPorPixel, largura * kMmPorPixel, 15 * kMmPorPixel);
    item.text = texto;
    item.align = alinhamento;
    return item;
}

QString marca(bool marcada)
{
    return marcada ? QStringLiteral("[X]") : QStringLiteral("[ ]");
}

} // namespace

TF_Relatorio_Titulo_Receber::TF_Relatorio_Titulo_Receber()
    : TF_Relatorio_Default(ModeloListagem(ModeloRelatorioDefault()))
{
    QuickRep.name = QStringLiteral("F_Relatorio_Titulo_Receber");
    QRLabel1->text = QStringLiteral("Listagem de Títulos a Receber");
    CriaBandasColunas();
    const report::Align direita = report::Align::Right;
    const TColunaRelatorio colunas[] = {
        {QStringLiteral("Empresa"), 66, QStringLiteral("CODIGO_EMPRESA")},
        {QStringLiteral("Chave"), 50, QStringLiteral("CHAVE")},
        {QStringLiteral("Esp."), 40, QStringLiteral("CODIGO_ESPECIE")},
        {QStringLiteral("Número"), 80, QStringLiteral("NUMERO_TITULO")},
        {QStringLiteral("Favorecido"), 220, QStringLiteral("DESCRICAO_TITULO")},
        {QStringLiteral("Emissão"), 90, QStringLiteral("DATA_EMISSAO")},
        {QStringLiteral("Vencimento"), 90, QStringLiteral("DATA_VENCIMENTO")},
        {QStringLiteral("Vr. Original"), 95, QStringLiteral("VALOR"), direita, direita},
        {QStringLiteral("Recebido"), 95, QStringLiteral("VALOR_RECEBIDO_GRID"), direita, direita},
        {QStringLiteral("Atualizado"), 95, QStringLiteral("VALOR_ATUALIZADO"), direita, direita}};
    for (const TColunaRelatorio& coluna : colunas)
        AdicionaColuna(coluna);
}

void TF_Relatorio_Titulo_Receber::Monta(db::Dataset& titulos, const TFiltroRelatorioTitulos& filtro)
{
    QuickRep.dataset = kTitulos;
    report::bindDataset(QuickRep, kTitulos, titulos);

    report::Band& titulo = QuickRep.titleBand();
    titulo.height = 20 * kMmPorPixel;
    rotulo(titulo, QStringLiteral("lbAbertos"), marca(filtro.abertos) + QStringLiteral(" Abertos"), 0, 2, 90);
    rotulo(titulo, QStringLiteral("lbLiquidados"), marca(filtro.liquidados) + QStringLiteral(" Liquidados"), 95, 2, 100);
    rotulo(titulo, QStringLiteral("lbVencidos"), marca(filtro.vencidos) + QStringLiteral(" Vencidos"), 200, 2, 90);
    rotulo(titulo, QStringLiteral("lbUsuario"), QStringLiteral("Usuário: ") + filtro.usuario, 300, 2, 150);
    rotulo(titulo, QStringLiteral("lbEmpresa"), QStringLiteral("Empresa: ") + filtro.empresa, 455, 2, 260);

    double valor = 0, recebido = 0, atualizado = 0;
    const db::Bookmark onde = titulos.GetBookmark();
    titulos.DisableControls();
    for (titulos.First(); !titulos.Eof(); titulos.Next()) {
        valor += titulos.FieldByName(QStringLiteral("VALOR")).AsFloat();
        recebido += titulos.FieldByName(QStringLiteral("VALOR_RECEBIDO_GRID")).AsFloat();
        atualizado += titulos.FieldByName(QStringLiteral("VALOR_ATUALIZADO")).AsFloat();
    }
    if (!onde.IsNull())
        titulos.GotoBookmark(onde);
    titulos.EnableControls();
    report::Band& resumo = QuickRep.summary();
    resumo.height = 20 * kMmPorPixel;
    // Each total stands under its column.
    const auto total = [&](const char* nome, const char* campo, double v) {
        for (const auto& item : QuickRep.detail().items())
            if (auto* texto = dynamic_cast<const report::FieldItem*>(item.get()); texto && texto->field == QLatin1String(campo)) {
                auto& rotuloTotal = resumo.add<report::LabelItem>(QLatin1String(nome));
                rotuloTotal.setGeometry(texto->left, 2 * kMmPorPixel, texto->width, 15 * kMmPorPixel);
                rotuloTotal.text = text::FormatFloat(QStringLiteral(",0.00"), v);
                rotuloTotal.align = report::Align::Right;
                return texto->left;
            }
        return 0.0;
    };
    const double primeiro = total("lbTotalValor", "VALOR", valor);
    total("lbTotalRecebido", "VALOR_RECEBIDO_GRID", recebido);
    total("lbTotalAtualizado", "VALOR_ATUALIZADO", atualizado);
    auto& rotuloTotais = resumo.add<report::LabelItem>(QStringLiteral("lbTotal"));
    rotuloTotais.setGeometry(primeiro - 60 * kMmPorPixel, 2 * kMmPorPixel, 55 * kMmPorPixel, 15 * kMmPorPixel);
    rotuloTotais.text = QStringLiteral("Totais:");
}

} // namespace zorva
