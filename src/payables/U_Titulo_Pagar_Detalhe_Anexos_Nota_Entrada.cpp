#include "U_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada.h"

#include "ServicosTituloPagar.h"

#include "platform/ui/Guard.h"

#include <QVBoxLayout>

namespace zorva {

namespace {

QString anexosDeTitulos(const QString& filtro)
{
    return QStringLiteral("SELECT 'T' TIPO, 'Título ' || T.NUMERO_TITULO ORIGEM, A.DESCRICAO, A.NOME_ARQUIVO,\n"
                          "       A.ID_TITULO_PAGAR_ANEXOS ID_ANEXO\n"
                          "  FROM ZORVA_FIN.TITULO_PAGAR_ANEXOS A\n"
                          "  JOIN ZORVA_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = A.SEQUENCIAL_TITULO_PAGAR\n"
                          " WHERE ")
           + filtro;
}

} // namespace

TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada::TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada(QWidget* owner,
                                                                                         AnexosTituloPagar& anexos)
    : TF_Single_Form5(owner, QStringLiteral("F_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada")), anexos_(anexos)
{
    setCaption(QStringLiteral("Titulo Pagar Detalhe Anexos Nota Entrada"));
    Q_AnexosNota = new db::Dataset(this);
    Q_AnexosNota->setObjectName(QStringLiteral("Q_AnexosNota"));
    Q_AnexosNota->SetDatabaseName(QStringLiteral("Data_Base"));
    Q_AnexosNota->SQL.SetText(
        QStringLiteral("SELECT * FROM (\n"
                       "SELECT /*PRG #4044*/ 'N' TIPO, 'Nota Entrada' ORIGEM, N.DESCRICAO, N.NOME_ARQUIVO,\n"
                       "       N.ID_NOTA_ENTRADA_ANEXOS ID_ANEXO\n"
                       "  FROM ZORVA_MAT.NOTA_ENTRADA_ANEXOS N WHERE N.SEQUENCIAL_NOTA_ENTRADA = :NOTA\n"
                       "UNION ALL\n")
        + anexosDeTitulos(QStringLiteral(
            "T.SEQUENCIAL_NOTA_ENTRADA = :NOTA\n"
            "   AND NOT EXISTS (SELECT 1 FROM ZORVA_MAT.VENCIMENTOS_NOTA V WHERE V.SEQUENCIAL_NOTA_ENTRADA = :NOTA)\n"
            "   AND NOT EXISTS (SELECT 1 FROM ZORVA_PEC.ACERTO_FORMA_PAGAMENTO AF\n"
            "                    WHERE AF.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR)"))
        + QStringLiteral("\nUNION ALL\n")
        + anexosDeTitulos(QStringLiteral(
            "T.SEQUENCIAL_TITULO_PAGAR IN (SELECT V.SEQUENCIAL_TITULO_PAGAR FROM ZORVA_MAT.VENCIMENTOS_NOTA V\n"
            "                               WHERE V.SEQUENCIAL_NOTA_ENTRADA = :NOTA)"))
        + QStringLiteral("\nUNION ALL\n")
        // The titles that pay a livestock settlement among whose invoices this one is.
        + anexosDeTitulos(QStringLiteral(
            "T.SEQUENCIAL_TITULO_PAGAR IN (SELECT AF.SEQUENCIAL_TITULO_PAGAR FROM ZORVA_PEC.ACERTO_FORMA_PAGAMENTO AF\n"
            "                                JOIN ZORVA_PEC.ACERTO_NOTA_FISCAL AN ON AN.ID_ACERTO = AF.ID_ACERTO\n"
            "                               WHERE AN.SEQUENCIAL_NOTA_ENTRADA = :NOTA)"))
        + QStringLiteral("\n) X ORDER BY X.TIPO, X.ID_ANEXO"));
    DS_AnexosNota = new db::DataSource(this);
    DS_AnexosNota->SetDataSet(Q_AnexosNota);
    grdAnexosNota = new ui::TDBGrid(this, QStringLiteral("grdAnexosNota"));
    grdAnexosNota->setDataSource(DS_AnexosNota);
    grdAnexosNota->setReadOnly(true);
    grdAnexosNota->AddColumn(QStringLiteral("ORIGEM"), QStringLiteral("Origem"));
    grdAnexosNota->AddColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"));
    grdAnexosNota->AddColumn(QStringLiteral("NOME_ARQUIVO"), QStringLiteral("Arquivo")).setButtonStyle(ui::cbsLink);
    grdAnexosNota->setFitColumnsToContent(true);
    grdAnexosNota->OnEditButtonClick = [this](ui::TColumn&) { grdAnexosNotaArquivoClick(grdAnexosNota); };
    FormColumn(*this).addWidget(grdAnexosNota, 1);
    resize(760, 320);
}

bool TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada::AbreNota(qint64 sequencialNotaEntrada)
{
    Q_AnexosNota->Close();
    Q_AnexosNota->ParamByName(QStringLiteral("NOTA")).SetValue(sequencialNotaEntrada);
    Q_AnexosNota->Open();
    return !Q_AnexosNota->IsEmpty();
}

void TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada::grdAnexosNotaArquivoClick(QObject*)
{
    if (Q_AnexosNota->IsEmpty())
        return;
    anexos_.Abre(Q_AnexosNota->FieldByName(QStringLiteral("ID_ANEXO")).AsInteger(),
                 Q_AnexosNota->FieldByName(QStringLiteral("TIPO")).AsString() == QLatin1String("N"));
}

} // namespace zorva
