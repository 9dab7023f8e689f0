#include "U_Titulo_Pagar_Vencimentos_Notas_Entrada.h"

#include "platform/ui/Guard.h"

#include <QVBoxLayout>

namespace zorva {

namespace {

// The title's columns, its origin written out.
const QString kColunas = QStringLiteral(
    "DECODE(T.ORIGEM, 'M', 'Notas de Entradas', 'T', 'Contatos', 'A', 'Adiantamentos', 'D', 'Outras Despesas',\n"
    "       'P', 'Previsões', 'C', 'Acadêmico', 'O', 'Conversão', 'L', 'Folha de Pagamento') ORIGEM,\n"
    "       T.SEQUENCIAL_TITULO_PAGAR, E.CODIGO_ESPECIE, E.DESCRICAO, T.NUMERO_TITULO, T.DATA_EMISSAO, T.DATA_VENCIMENTO,\n"
    "       T.VALOR, ZORVA_FIN.PKG_TITULO_PAGAR.VALOR_ABERTO(T.SEQUENCIAL_TITULO_PAGAR) VALOR_ABERTO,\n"
    "       ZORVA_FIN.PKG_TITULO_PAGAR.VALOR_PAGO(T.SEQUENCIAL_TITULO_PAGAR) VALOR_LIQUIDADO\n");

} // namespace

TF_Titulo_Pagar_Vencimentos_Notas_Entrada::TF_Titulo_Pagar_Vencimentos_Notas_Entrada(QWidget* owner)
    : TF_Single_Form5(owner, QStringLiteral("F_Titulo_Pagar_Vencimentos_Notas_Entrada"))
{
    setCaption(QStringLiteral("Vencimentos da Nota de Entrada"));
    OnShow = ui::handler(this, &TF_Titulo_Pagar_Vencimentos_Notas_Entrada::FormShow);
    Q_VencimentosNotaEntrada = new db::Dataset(this);
    Q_VencimentosNotaEntrada->setObjectName(QStringLiteral("Q_VencimentosNotaEntrada"));
    Q_VencimentosNotaEntrada->SetDatabaseName(QStringLiteral("Data_Base"));
    Q_VencimentosNotaEntrada->SQL.SetText(
        QStringLiteral("SELECT * FROM (\n"
                       "SELECT /*PRG #7927*/ ") + kColunas + QStringLiteral(
                       "  FROM ZORVA_FIN.TITULO_PAGAR T\n"
                       "  LEFT JOIN ZORVA_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO\n"
                       " WHERE T.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA\n"
                       "   AND NOT EXISTS (SELECT 1 FROM ZORVA_MAT.VENCIMENTOS_NOTA V\n"
                       "                    WHERE V.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR)\n"
                       "UNION\n"
                       "SELECT ") + kColunas + QStringLiteral(
                       "  FROM ZORVA_FIN.TITULO_PAGAR T\n"
                       "  LEFT JOIN ZORVA_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO\n"
                       " WHERE T.SEQUENCIAL_TITULO_PAGAR IN (SELECT V.SEQUENCIAL_TITULO_PAGAR FROM ZORVA_MAT.VENCIMENTOS_NOTA V\n"
                       "                                     WHERE V.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA)\n"
                       ") X ORDER BY X.DATA_EMISSAO, X.DATA_VENCIMENTO"));
    Q_VencimentosNotaEntrada->BeforeOpen = [this](db::Dataset& ds) { Q_VencimentosNotaEntradaBeforeOpen(ds); };
    Q_VencimentosNotaEntrada->AfterOpen = [this](db::Dataset& ds) { Q_VencimentosNotaEntradaAfterOpen(ds); };
    DS_VencimentosNotaEntrada = new db::DataSource(this);
    DS_VencimentosNotaEntrada->SetDataSet(Q_VencimentosNotaEntrada);
    DBGrid1 = new ui::TDBGrid(this, QStringLiteral("DBGrid1"));
    DBGrid1->setFitColumnsToContent(true);
    DBGrid1->setDataSource(DS_VencimentosNotaEntrada);
    DBGrid1->setReadOnly(true);
    const std::pair<const char*, const char*> colunas[] = {
        {"ORIGEM", "Origem"},         {"SEQUENCIAL_TITULO_PAGAR", "Chave"}, {"CODIGO_ESPECIE", "Espécie"},
        {"NUMERO_TITULO", "Número Título"}, {"DATA_EMISSAO", "Emissão"}, {"DATA_VENCIMENTO", "Vencimento"},
        {"VALOR", "Valor"},           {"VALOR_ABERTO", "Aberto"},           {"VALOR_LIQUIDADO", "Liquidado"},
    };
    for (const auto& [campo, titulo] : colunas)
        DBGrid1->AddColumn(QString::fromLatin1(campo), QString::fromUtf8(titulo));
    FormColumn(*this).addWidget(DBGrid1, 1);
    resize(860, 360);
}

void TF_Titulo_Pagar_Vencimentos_Notas_Entrada::FormShow(QObject* Sender)
{
    TF_Single_Form5::FormShow(Sender);
    Q_VencimentosNotaEntrada->Close();
    Q_VencimentosNotaEntrada->Open();
}

void TF_Titulo_Pagar_Vencimentos_Notas_Entrada::Q_VencimentosNotaEntradaBeforeOpen(db::Dataset& DataSet)
{
    DataSet.ParamByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).SetValue(pb_Sequencial_Nota_Entrada);
}

void TF_Titulo_Pagar_Vencimentos_Notas_Entrada::Q_VencimentosNotaEntradaAfterOpen(db::Dataset& DataSet)
{
    for (const char* campo : {"VALOR", "VALOR_ABERTO", "VALOR_LIQUIDADO"})
        DataSet.FieldByName(QLatin1String(campo)).SetDisplayFormat(QStringLiteral(",0.00"));
}

} // namespace zorva
