// The cheque list of a settlement by pre-dated cheques: its statements, the defaults of a new
// cheque and the keys resolved before one is posted. The cheque dialog and its editor work on it.
#include "U_Recebimento_Titulo.h"
#include "U_Recebimento_Titulo_Cheque.h"

#include "shell/U_FuncoesTela.h"
#include "shell/U_Preview.h"
#include "platform/db/Query.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Interaction.h"

namespace zorva {

namespace {

const QString kSqlCheques = QStringLiteral(
    "SELECT V.* FROM ZORVA_FIN.V_CHEQUE_PRE V\n"
    " WHERE TRUNC(V.DATA) = TRUNC(:DATA) AND V.SEQUENCIAL_CHEQUE_PRE > :ultima_sequence\n"
    " ORDER BY V.SEQUENCIAL_CHEQUE_PRE");

const QString kInsereCheque = QStringLiteral(
    "INSERT INTO ZORVA_FIN.CHEQUE_PRE (SEQUENCIAL_CHEQUE_PRE, SEQUENCIAL_COBRANCA, CODIGO_CLIENTE, CODIGO_EMPENHO,\n"
    "  CODIGO_TIPO_BAIXA, CODIGO_BANCO, CODIGO_AGENCIA, NUMERO_CONTA, NUMERO_CHEQUE, TIPO_PESSOA, CPF, VALOR, DATA,\n"
    "  VENCIMENTO_ORIGINAL, VENCIMENTO, DATA_DEVOLUCAO, NUMERO_COBRANCA, ACRESCIMO, DESCONTO, CODIGO_EMPRESA,\n"
    "  SEQUENCIAL_AGENCIA, PORTADOR, CODIGO_REPRESENTANTE, CODIGO_EMPRESA_LOCAL, SEQUENCIAL_CONTA_CORRENTE,\n"
    "  SEQUENCIAL_ESPECIE_TITULO, CODIGO_BARRA)\n"
    "VALUES (:SEQUENCIAL_CHEQUE_PRE, :SEQUENCIAL_COBRANCA, :CODIGO_CLIENTE, :CODIGO_EMPENHO, :CODIGO_TIPO_BAIXA,\n"
    "  :CODIGO_BANCO, :CODIGO_AGENCIA, :NUMERO_CONTA, :NUMERO_CHEQUE, :TIPO_PESSOA, :CPF, :VALOR, TRUNC(:DATA),\n"
    "  TRUNC(:VENCIMENTO_ORIGINAL), TRUNC(:VENCIMENTO), TRUNC(:DATA_DEVOLUCAO), NVL(:NUMERO_COBRANCA, 0), :ACRESCIMO,\n"
    "  :DESCONTO, :CODIGO_EMPRESA, :SEQUENCIAL_AGENCIA, :PORTADOR, :CODIGO_REPRESENTANTE, :CODIGO_EMPRESA_LOCAL,\n"
    "  :SEQUENCIAL_CONTA_CORRENTE, :SEQUENCIAL_ESPECIE_TITULO, :CODIGO_BARRA)");

const QString kAlteraCheque = QStringLiteral(
    "UPDATE ZORVA_FIN.CHEQUE_PRE SET SEQUENCIAL_COBRANCA = :SEQUENCIAL_COBRANCA, CODIGO_CLIENTE = :CODIGO_CLIENTE,\n"
    "  CODIGO_EMPENHO = :CODIGO_EMPENHO, CODIGO_TIPO_BAIXA = :CODIGO_TIPO_BAIXA, CODIGO_BANCO = :CODIGO_BANCO,\n"
    "  CODIGO_AGENCIA = :CODIGO_AGENCIA, NUMERO_CONTA = :NUMERO_CONTA, NUMERO_CHEQUE = :NUMERO_CHEQUE,\n"
    "  TIPO_PESSOA = :TIPO_PESSOA, CPF = :CPF, VALOR = :VALOR, DATA = TRUNC(:DATA),\n"
    "  VENCIMENTO_ORIGINAL = TRUNC(:VENCIMENTO_ORIGINAL), VENCIMENTO = TRUNC(:VENCIMENTO),\n"
    "  DATA_DEVOLUCAO = TRUNC(:DATA_DEVOLUCAO), NUMERO_COBRANCA = NVL(:NUMERO_COBRANCA, 0), ACRESCIMO = :ACRESCIMO,\n"
    "  DESCONTO = :DESCONTO, SEQUENCIAL_AGENCIA = :SEQUENCIAL_AGENCIA, PORTADOR = :PORTADOR,\n"
    "  CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE, SEQUENCIAL_ESPECIE_TITULO = :SEQUENCIAL_ESPECIE_TITULO,\n"
    "  CODIGO_BARRA = :CODIGO_BARRA\n"
    " WHERE SEQUENCIAL_CHEQUE_PRE = :OLD_SEQUENCIAL_CHEQUE_PRE");

} // namespace

void TF_Recebimento_Titulo::buildCheques()
{
    Q_Cheque_Pre = new db::Dataset(this);
    Q_Cheque_Pre->setObjectName(QStringLiteral("Q_Cheque_Pre"));
    Q_Cheque_Pre->SetConnection(&Conexao());
    Q_Cheque_Pre->SQL.SetText(kSqlCheques);
    Q_Cheque_Pre->SetCachedUpdates(true);
    UpdateSQL3 = new db::UpdateSql(this);
    UpdateSQL3->setObjectName(QStringLiteral("UpdateSQL3"));
    UpdateSQL3->InsertSQL.SetText(kInsereCheque);
    UpdateSQL3->ModifySQL.SetText(kAlteraCheque);
    UpdateSQL3->DeleteSQL.SetText(
        QStringLiteral("DELETE FROM ZORVA_FIN.CHEQUE_PRE WHERE SEQUENCIAL_CHEQUE_PRE = :OLD_SEQUENCIAL_CHEQUE_PRE"));
    Q_Cheque_Pre->SetUpdateObject(UpdateSQL3);
    DS_Cheque_Pre = new db::DataSource(this);
    DS_Cheque_Pre->setObjectName(QStringLiteral("DS_Cheque_Pre"));
    DS_Cheque_Pre->SetDataSet(Q_Cheque_Pre);
    sql_anterior_cheque = kSqlCheques;

    Q_Cheque_Pre->BeforeInsert = [this](db::Dataset& d) { Q_Cheque_PreBeforeInsert(d); };
    Q_Cheque_Pre->AfterInsert = [this](db::Dataset& d) { Q_Cheque_PreAfterInsert(d); };
    Q_Cheque_Pre->BeforePost = [this](db::Dataset& d) { Q_Cheque_PreBeforePost(d); };
    Q_Cheque_Pre->AfterOpen = [](db::Dataset& d) {
        for (const char* campo : {"VALOR", "VALOR_BAIXADO", "ACRESCIMO", "DESCONTO"})
            if (db::Field* f = d.FindField(QLatin1String(campo)))
                f->SetDisplayFormat(QStringLiteral("##,###,##0.00"));
    };
}

void TF_Recebimento_Titulo::AbreCheques(const QVariant& ultima)
{
    ultimaSequenceCheque_ = ultima;
    Q_Cheque_Pre->Close();
    Q_Cheque_Pre->SQL.SetText(sql_anterior_cheque);
    Q_Cheque_Pre->ParamByName(QStringLiteral("ultima_sequence")).SetValue(ultima);
    Q_Cheque_Pre->ParamByName(QStringLiteral("DATA")).SetValue(QDateTime(DataBase->Date(), QTime(0, 0)));
    Q_Cheque_Pre->Open();
}

void TF_Recebimento_Titulo::Q_Cheque_PreBeforeInsert(db::Dataset& DataSet)
{
    v_total_cheques_inserido = DataSet.IsEmpty() ? 0 : DataSet.RecordCount();
}

void TF_Recebimento_Titulo::Q_Cheque_PreAfterInsert(db::Dataset& DataSet)
{
    const auto poe = [&](const char* nome, const QVariant& v) { DataSet.FieldByName(QLatin1String(nome)).SetValue(v); };
    db::Connection& c = Conexao();
    const int empresa = EmpresaLocal();
    poe("TIPO_PESSOA", QStringLiteral("F"));
    poe("CODIGO_EMPRESA", empresa);
    poe("CODIGO_EMPRESA_LOCAL", empresa);
    poe("NUMERO_COBRANCA", 0);
    poe("DATA", QDateTime(DataBase->Date(), QTime(0, 0)));
    poe("SEQUENCIAL_CHEQUE_PRE", db::Query::scalar(c, QStringLiteral("SELECT zorva_fin.sq_cheque_pre.NEXTVAL FROM DUAL")));
    poe("CODIGO_REPRESENTANTE", Q_Recebimento_Titulo->FieldByName(QStringLiteral("CODIGO_REPRESENTANTE")).Value());
    poe("CODIGO_TIPO_BAIXA", Edit3->text().trimmed().toLongLong());
    if (F_Recebimento_Titulo_Cheque) {
        const QVariant conta = db::Query::scalar(
            c, QStringLiteral("SELECT sequencial_conta_corrente FROM zorva_fin.conta_corrente WHERE numero_conta = :numero"),
            {{QStringLiteral("numero"), F_Recebimento_Titulo_Cheque->Edit3->text().trimmed()}});
        if (conta.isNull()) {
            ui::MessageDlg(QStringLiteral("Número de Conta Corrente Inválido !"), ui::mtError, ui::mbOK);
            F_Recebimento_Titulo_Cheque->Edit3->setFocus();
            DataSet.Cancel();
            throw ui::Abort();
        }
        poe("SEQUENCIAL_CONTA_CORRENTE", conta);
    }
    db::Query especie(c, QStringLiteral("SELECT E.codigo_especie, E.descricao FROM zorva_fin.parametros P\n"
                                        "  JOIN zorva_fin.especie_titulo E ON E.sequencial_especie_titulo = P.sequencial_especie_cheque\n"
                                        " WHERE P.codigo_empresa = :empresa"));
    especie.bind(QStringLiteral("empresa"), empresa);
    especie.exec();
    if (especie.next()) {
        poe("CODIGO_ESPECIE", especie.value(0));
        poe("DESCRICAO_ESPECIE", especie.value(1));
    }
}

void TF_Recebimento_Titulo::Q_Cheque_PreBeforePost(db::Dataset& DataSet)
{
    db::Connection& c = Conexao();
    DataSet.FieldByName(QStringLiteral("SEQUENCIAL_AGENCIA"))
        .SetValue(db::Query::scalar(c, QStringLiteral("SELECT sequencial_agencia FROM ZORVA_FIN.Agencia"
                                                      " WHERE codigo_agencia = :agencia AND codigo_banco = :banco"),
                                    {{QStringLiteral("agencia"), DataSet.FieldByName(QStringLiteral("CODIGO_AGENCIA")).AsString()},
                                     {QStringLiteral("banco"), DataSet.FieldByName(QStringLiteral("CODIGO_BANCO")).Value()}}));
    DataSet.FieldByName(QStringLiteral("SEQUENCIAL_ESPECIE_TITULO"))
        .SetValue(db::Query::scalar(c, QStringLiteral("SELECT sequencial_especie_titulo FROM zorva_fin.especie_titulo"
                                                      " WHERE codigo_especie = :especie"),
                                    {{QStringLiteral("especie"), DataSet.FieldByName(QStringLiteral("CODIGO_ESPECIE")).Value()}}));
}

void TF_Recebimento_Titulo::baixaPorCheque(db::Dataset& parametros, const QList<int>& linhas)
{
    gravaTrabalhoVarios(parametros, linhas);
    const QVariant ultima = db::Query::scalar(Conexao(), QStringLiteral("select zorva_fin.sq_cheque_pre.nextval sequence from dual"));
    AbreCheques(ultima);
    {
        TTemporario<TF_Recebimento_Titulo_Cheque> dialogo(F_Recebimento_Titulo_Cheque,
                                                           new TF_Recebimento_Titulo_Cheque(*this, this));
        dialogo->operacao_cheque = QStringLiteral("N");
        dialogo->ShowModal();
    }
    AbreCheques(ultima);
    AbreTrabalho();
}

} // namespace zorva
