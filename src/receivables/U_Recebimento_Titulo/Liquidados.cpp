// "Títulos Liquidados": the settlements of a period, by document, with the titles each settled;
// a whole settlement cancelled, one title taken out of a bank deposit, the accounts of a
// settlement changed. Pre-dated cheques are one line per cheque, conversions one line per
// conversion with the promissory notes of their new titles.
#include "U_Recebimento_Titulo.h"
#include "U_RRelatorioNotaPromissoria.h"
#include "U_Recebimento_Titulo_Banco_Detalhe.h"

#include "shell/C_EntryGrid2.h"
#include "shell/U_FuncoesBD.h"
#include "shell/U_Preview.h"
#include "platform/db/Query.h"
#include "platform/db/TransactionGuard.h"
#include "platform/text/Format.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zorva {

namespace {

const QString kSqlTiposBaixa = QStringLiteral(
    "SELECT 0 CODIGO_TIPO_BAIXA, '<Todos>' DESCRICAO FROM DUAL\n"
    "UNION ALL\n"
    "SELECT CODIGO_TIPO_BAIXA, DESCRICAO FROM ZORVA_FIN.TIPO_BAIXA\n"
    " WHERE TIPO IN ('C', 'B', 'N', 'D', 'F', 'V') AND RECEBER = 1\n"
    "   AND zorva_fin.pkg_tipo_baixa.permissao_usuario(CODIGO_TIPO_BAIXA) = 1\n"
    " ORDER BY 1");

// The settlements without a bank movement, the bank movements, the pre-dated cheques and the
// conversions of the period.
const QString kSqlBaixas = QStringLiteral(
    "SELECT B.* FROM (\n"
    "SELECT DISTINCT F.DATA, 'T I T' ESPECIE, T.NUMERO_TITULO DOCUMENTO, F.VALOR_LIQUIDO VALOR,\n"
    "       F.SEQUENCIAL_RECEBIMENTO_FATURA, T.SEQUENCIAL_TITULO_RECEBER TITULO, 0 MOVIMENTO_BANCARIO, 0 CHEQUE_PRE,\n"
    "       TB.DESCRICAO DESCRICAO_HISTORICO, F.CODIGO_TIPO_BAIXA\n"
    "  FROM ZORVA_FIN.RECEBIMENTO_FATURA F\n"
    "  JOIN ZORVA_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = F.SEQUENCIAL_TITULO_RECEBER\n"
    "  JOIN ZORVA_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = F.CODIGO_TIPO_BAIXA\n"
    " WHERE TB.TIPO <> 'V' AND TB.RECEBER = 1 AND zorva_fin.pkg_tipo_baixa.permissao_usuario(TB.CODIGO_TIPO_BAIXA) = 1\n"
    "   AND (T.CODIGO_EMPRESA = :EMPRESA OR :EMPRESA = 0) AND T.CODIGO_EMPRESA_LOCAL = :LOCAL\n"
    "   AND TRUNC(F.DATA) BETWEEN :DATA_INICIAL AND :DATA_FINAL\n"
    "UNION\n"
    "SELECT DISTINCT M.DATA, M.CODIGO_ESPECIE_MOVIMENTO ESPECIE, M.DOCUMENTO, M.VALOR,\n"
    "       0 SEQUENCIAL_RECEBIMENTO_FATURA, 0 TITULO, M.SEQUENCIAL_MOVIMENTO_BANCARIO MOVIMENTO_BANCARIO, 0 CHEQUE_PRE,\n"
    "       H.DESCRICAO DESCRICAO_HISTORICO, R.CODIGO_TIPO_BAIXA\n"
    "  FROM ZORVA_FIN.MOVIMENTO_BANCARIO M\n"
    "  JOIN ZORVA_FIN.RECEBIMENTO_TITULO R ON R.SEQUENCIAL_MOVIMENTO_BANCARIO = M.SEQUENCIAL_MOVIMENTO_BANCARIO\n"
    "  JOIN ZORVA_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER\n"
    "  JOIN ZORVA_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = R.CODIGO_TIPO_BAIXA\n"
    "  LEFT JOIN ZORVA_FIN.HISTORICO_BANCARIO H ON H.CODIGO_HISTORICO_BANCARIO = M.CODIGO_HISTORICO\n"
    " WHERE T.VALOR_RECEBIDO IS NOT NULL\n"
    "   AND TB.RECEBER = 1 AND zorva_fin.pkg_tipo_baixa.permissao_usuario(TB.CODIGO_TIPO_BAIXA) = 1\n"
    "   AND (T.CODIGO_EMPRESA = :EMPRESA OR :EMPRESA = 0) AND T.CODIGO_EMPRESA_LOCAL = :LOCAL\n"
    "   AND TRUNC(R.DATA) BETWEEN :DATA_INICIAL AND :DATA_FINAL\n"
    "UNION\n"
    "SELECT DISTINCT C.DATA, 'P R E' ESPECIE, TO_CHAR(C.NUMERO_CHEQUE) DOCUMENTO, C.VALOR,\n"
    "       0 SEQUENCIAL_RECEBIMENTO_FATURA, 0 TITULO, 0 MOVIMENTO_BANCARIO, C.SEQUENCIAL_CHEQUE_PRE CHEQUE_PRE,\n"
    "       TB.DESCRICAO DESCRICAO_HISTORICO, R.CODIGO_TIPO_BAIXA\n"
    "  FROM ZORVA_FIN.CHEQUE_PRE C\n"
    "  JOIN ZORVA_FIN.LINK_RECEBIMENTO_CHEQUE L ON L.SEQUENCIAL_CHEQUE_PRE = C.SEQUENCIAL_CHEQUE_PRE\n"
    "  JOIN ZORVA_FIN.RECEBIMENTO_TITULO_CHEQUE R ON R.ID_RECEBIMENTO_TITULO_CHEQUE = L.ID_RECEBIMENTO_TITULO_CHEQUE\n"
    "  JOIN ZORVA_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER\n"
    "  JOIN ZORVA_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = R.CODIGO_TIPO_BAIXA\n"
    " WHERE T.VALOR_RECEBIDO IS NOT NULL\n"
    "   AND TB.RECEBER = 1 AND zorva_fin.pkg_tipo_baixa.permissao_usuario(TB.CODIGO_TIPO_BAIXA) = 1\n"
    "   AND (T.CODIGO_EMPRESA = :EMPRESA OR :EMPRESA = 0) AND T.CODIGO_EMPRESA_LOCAL = :LOCAL\n"
    "   AND TRUNC(R.DATA) BETWEEN :DATA_INICIAL AND :DATA_FINAL\n"
    "UNION\n"
    "SELECT DISTINCT CV.DATA, 'CONV.' ESPECIE, TO_CHAR(CV.SEQUENCIAL_CONVERSAO) DOCUMENTO,\n"
    "       (SELECT SUM(D.VALOR) FROM ZORVA_FIN.ITEM_CONVERSAO_RECEBER ID\n"
    "          JOIN ZORVA_FIN.TITULO_RECEBER D ON D.SEQUENCIAL_TITULO_RECEBER = ID.SEQUENCIAL_TITULO_DESTINO\n"
    "         WHERE ID.SEQUENCIAL_CONVERSAO = CV.SEQUENCIAL_CONVERSAO) VALOR,\n"
    "       CV.SEQUENCIAL_CONVERSAO SEQUENCIAL_RECEBIMENTO_FATURA, 0 TITULO, 0 MOVIMENTO_BANCARIO, 0 CHEQUE_PRE,\n"
    "       'CONVERSÃO DE TÍTULOS' DESCRICAO_HISTORICO, F.CODIGO_TIPO_BAIXA\n"
    "  FROM ZORVA_FIN.CONVERSAO_TITULO_RECEBER CV\n"
    "  JOIN ZORVA_FIN.ITEM_CONVERSAO_RECEBER O ON O.SEQUENCIAL_CONVERSAO = CV.SEQUENCIAL_CONVERSAO\n"
    "  JOIN ZORVA_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = O.SEQUENCIAL_TITULO_ORIGEM\n"
    "  JOIN ZORVA_FIN.RECEBIMENTO_FATURA F ON F.SEQUENCIAL_TITULO_RECEBER = T.SEQUENCIAL_TITULO_RECEBER\n"
    "  JOIN ZORVA_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = F.CODIGO_TIPO_BAIXA\n"
    " WHERE TB.TIPO = 'V' AND TB.RECEBER = 1 AND zorva_fin.pkg_tipo_baixa.permissao_usuario(TB.CODIGO_TIPO_BAIXA) = 1\n"
    "   AND (T.CODIGO_EMPRESA = :EMPRESA OR :EMPRESA = 0) AND T.CODIGO_EMPRESA_LOCAL = :LOCAL\n"
    "   AND TRUNC(CV.DATA) BETWEEN :DATA_INICIAL AND :DATA_FINAL\n"
    ") B\n"
    " WHERE (B.CODIGO_TIPO_BAIXA = :TIPO_BAIXA OR :TIPO_BAIXA = 0)\n"
    " ORDER BY B.DATA, B.MOVIMENTO_BANCARIO");

QString sqlDetalhe(const QString& tabela, const QString& chave, const QString& condicao)
{
    return QStringLiteral("SELECT ES.CODIGO_ESPECIE, T.NUMERO_TITULO, T.SEQUENCIAL_TITULO_RECEBER, T.CODIGO_CLIENTE,\n"
                          "       SUBSTR(ZORVA_FIN.DESCRICAO_TITULO_RECEBER(T.SEQUENCIAL_TITULO_RECEBER), 1, 40) DESCRICAO,\n"
                          "       R.VALOR_BRUTO, NVL(R.ACRESCIMO1, 0) + NVL(R.ACRESCIMO2, 0) ACRESCIMOS,\n"
                          "       NVL(R.DESCONTO1, 0) + NVL(R.DESCONTO2, 0) DESCONTOS, R.VALOR_LIQUIDO, R.")
        + chave + QStringLiteral("\n  FROM ") + tabela
        + QStringLiteral(" R\n"
                         "  JOIN ZORVA_FIN.TITULO_RECEBER T ON T.SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER\n"
                         "  LEFT JOIN ZORVA_FIN.ESPECIE_TITULO ES ON ES.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO\n"
                         " WHERE ")
        + condicao + QStringLiteral("\n ORDER BY ES.CODIGO_ESPECIE, T.NUMERO_TITULO");
}

const QString kContas = QStringLiteral(
    " SET CONTA_ACRESCIMO1 = :CONTA_ACRESCIMO1, CONTA_ACRESCIMO2 = :CONTA_ACRESCIMO2,"
    " CONTA_DESCONTO1 = :CONTA_DESCONTO1, CONTA_DESCONTO2 = :CONTA_DESCONTO2");

ui::TSpeedButton* botao(QWidget* pai, const QString& nome, const QString& texto)
{
    auto* b = new ui::TSpeedButton(pai, nome);
    b->setText(texto);
    return b;
}

bool linhaDe(db::Dataset& baixa, const char* campo)
{
    return baixa.FieldByName(QLatin1String(campo)).AsFloat() != 0;
}

} // namespace

void TF_Recebimento_Titulo::buildLiquidados()
{
    const auto consulta = [&](const QString& nome, const QString& sql) {
        auto* d = new db::Dataset(this);
        d->setObjectName(nome);
        d->SetConnection(&Conexao());
        d->SQL.SetText(sql);
        return d;
    };
    Q_Tipo_Baixa = consulta(QStringLiteral("Q_Tipo_Baixa"), kSqlTiposBaixa);
    Q_Baixa = consulta(QStringLiteral("Q_Baixa"), kSqlBaixas);
    DS_Baixa = new db::DataSource(this);
    DS_Baixa->SetDataSet(Q_Baixa);
    Q_Recebimento_Fatura = consulta(QStringLiteral("Q_Recebimento_Fatura"),
                                    sqlDetalhe(QStringLiteral("ZORVA_FIN.RECEBIMENTO_FATURA"), QStringLiteral("SEQUENCIAL_RECEBIMENTO_FATURA"),
                                               QStringLiteral("R.SEQUENCIAL_RECEBIMENTO_FATURA = :SEQUENCIAL_RECEBIMENTO_FATURA")));
    Q_Recebimento = consulta(QStringLiteral("Q_Recebimento"),
                             sqlDetalhe(QStringLiteral("ZORVA_FIN.RECEBIMENTO_TITULO"), QStringLiteral("SEQUENCIAL_MOVIMENTO_BANCARIO"),
                                        QStringLiteral("R.SEQUENCIAL_MOVIMENTO_BANCARIO = :MOVIMENTO_BANCARIO")));
    Q_Recebimento_Titulo_Cheque = consulta(
        QStringLiteral("Q_Recebimento_Titulo_Cheque"),
        sqlDetalhe(QStringLiteral("ZORVA_FIN.RECEBIMENTO_TITULO_CHEQUE"), QStringLiteral("ID_RECEBIMENTO_TITULO_CHEQUE"),
                   QStringLiteral("R.ID_RECEBIMENTO_TITULO_CHEQUE IN (SELECT L.ID_RECEBIMENTO_TITULO_CHEQUE"
                                  " FROM ZORVA_FIN.LINK_RECEBIMENTO_CHEQUE L WHERE L.SEQUENCIAL_CHEQUE_PRE = :CHEQUE_PRE)")));
    // The settlement rows of the titles a conversion converted (of a conversion type).
    Q_Recebimento_Conversao = consulta(
        QStringLiteral("Q_Recebimento_Conversao"),
        sqlDetalhe(QStringLiteral("ZORVA_FIN.RECEBIMENTO_FATURA"), QStringLiteral("SEQUENCIAL_RECEBIMENTO_FATURA"),
                   QStringLiteral("R.SEQUENCIAL_TITULO_RECEBER IN (SELECT O.SEQUENCIAL_TITULO_ORIGEM FROM ZORVA_FIN.ITEM_CONVERSAO_RECEBER O"
                                  " WHERE O.SEQUENCIAL_CONVERSAO = :SEQUENCIAL_CONVERSAO AND O.SEQUENCIAL_TITULO_ORIGEM IS NOT NULL)"
                                  " AND R.CODIGO_TIPO_BAIXA IN (SELECT TB.CODIGO_TIPO_BAIXA FROM ZORVA_FIN.TIPO_BAIXA TB WHERE TB.TIPO = 'V')")));
    DS_Detalhe = new db::DataSource(this);
    Upd_Recebimento_Titulo3 = new db::UpdateSql(this);
    Upd_Recebimento_Titulo3->setObjectName(QStringLiteral("Upd_Recebimento_Titulo3"));
    Upd_Recebimento_Titulo3->ModifySQL.SetText(QStringLiteral("UPDATE ZORVA_FIN.RECEBIMENTO_TITULO_CHEQUE") + kContas
                                               + QStringLiteral(" WHERE ID_RECEBIMENTO_TITULO_CHEQUE = :OLD_ID_RECEBIMENTO_TITULO_CHEQUE"));
    Upd_Recebimento_Titulo4 = new db::UpdateSql(this);
    Upd_Recebimento_Titulo4->setObjectName(QStringLiteral("Upd_Recebimento_Titulo4"));
    Upd_Recebimento_Titulo4->ModifySQL.SetText(QStringLiteral("UPDATE ZORVA_FIN.RECEBIMENTO_FATURA") + kContas
                                               + QStringLiteral(" WHERE SEQUENCIAL_RECEBIMENTO_FATURA = :OLD_SEQUENCIAL_RECEBIMENTO_FATURA"));
    Upd_Recebimento_Titulo2 = new db::UpdateSql(this);
    Upd_Recebimento_Titulo2->setObjectName(QStringLiteral("Upd_Recebimento_Titulo2"));
    Upd_Recebimento_Titulo2->ModifySQL.SetText(QStringLiteral("UPDATE ZORVA_FIN.RECEBIMENTO_TITULO") + kContas
                                               + QStringLiteral(" WHERE SEQUENCIAL_MOVIMENTO_BANCARIO = :OLD_SEQUENCIAL_MOVIMENTO_BANCARIO"
                                                                " AND SEQUENCIAL_TITULO_RECEBER = :OLD_SEQUENCIAL_TITULO_RECEBER"));
    for (db::Dataset* d : {Q_Baixa, Q_Recebimento_Fatura, Q_Recebimento, Q_Recebimento_Titulo_Cheque, Q_Recebimento_Conversao})
        d->AfterOpen = [](db::Dataset& aberto) {
            for (const char* campo : {"VALOR_BRUTO", "ACRESCIMOS", "DESCONTOS", "VALOR_LIQUIDO"})
                if (db::Field* f = aberto.FindField(QLatin1String(campo)))
                    f->SetDisplayFormat(QStringLiteral(",0.00"));
        };
    Q_Baixa->AfterOpen = [this](db::Dataset& d) { Q_BaixaAfterOpen(d); };
    Q_Baixa->AfterScroll = [this](db::Dataset& d) { Q_BaixaAfterScroll(d); };

    auto* coluna = new QVBoxLayout(TabSheet2);
    auto* periodo = new ui::TPanel(TabSheet2, QStringLiteral("Panel3"));
    auto* linha = new QHBoxLayout(periodo);
    DateEdit3 = new ui::TcxDateEdit(periodo, QStringLiteral("DateEdit3"));
    DateEdit4 = new ui::TcxDateEdit(periodo, QStringLiteral("DateEdit4"));
    DateEdit3->setDate(QDate());
    DateEdit4->setDate(QDate());
    DBLookupComboBox2 = new ui::TComboBox(periodo, QStringLiteral("DBLookupComboBox2"));
    SpeedButton1 = botao(periodo, QStringLiteral("SpeedButton1"), QStringLiteral("Executa"));
    linha->addWidget(new ui::TLabel(periodo, {}, QStringLiteral("Período")));
    linha->addWidget(DateEdit3);
    linha->addWidget(DateEdit4);
    linha->addWidget(new ui::TLabel(periodo, {}, QStringLiteral("Tipo Baixa")));
    linha->addWidget(DBLookupComboBox2);
    linha->addWidget(SpeedButton1);
    coluna->addWidget(periodo);
    coluna->addWidget(new ui::TLabel(TabSheet2, {}, QStringLiteral("Movimento")));
    DBGrid1 = new ui::TDBGrid(TabSheet2, QStringLiteral("DBGrid1"));
    DBGrid1->setDataSource(DS_Baixa);
    DBGrid1->setReadOnly(true);
    DBGrid1->setFitColumnsToContent(true);
    for (const auto& [campo, titulo] : {std::pair{"DATA", "Data"}, {"CODIGO_TIPO_BAIXA", "Tipo"}, {"ESPECIE", "Esp."},
                                        {"DOCUMENTO", "Documento"}, {"DESCRICAO_HISTORICO", "Histórico"}, {"VALOR", "Valor"}})
        DBGrid1->AddColumn(QLatin1String(campo), QString::fromUtf8(titulo));
    coluna->addWidget(DBGrid1);
    auto* totais = new ui::TPanel(TabSheet2, QStringLiteral("Panel4"));
    auto* linhaTotais = new QHBoxLayout(totais);
    b_cancelar = botao(totais, QStringLiteral("b_cancelar"), QStringLiteral("C&ancelar"));
    b_cancelar->setEnabled(false);
    B_Imprime = botao(totais, QStringLiteral("B_Imprime"), QStringLiteral("Im&prime"));
    B_Imprime->setToolTip(QStringLiteral("Imprime os titulos"));
    VALOR_TOTAL = new ui::TLabel(totais, QStringLiteral("VALOR_TOTAL"));
    QUANTIDADE_TOTAL = new ui::TLabel(totais, QStringLiteral("QUANTIDADE_TOTAL"));
    linhaTotais->addWidget(b_cancelar);
    linhaTotais->addWidget(B_Imprime);
    linhaTotais->addWidget(new ui::TLabel(totais, {}, QStringLiteral("Valor Total")));
    linhaTotais->addWidget(VALOR_TOTAL);
    linhaTotais->addWidget(new ui::TLabel(totais, {}, QStringLiteral("Quantidade")));
    linhaTotais->addWidget(QUANTIDADE_TOTAL);
    coluna->addWidget(totais);
    coluna->addWidget(new ui::TLabel(TabSheet2, {}, QStringLiteral("Detalhes do Movimento")));
    DBGrid2 = new ui::TDBGrid(TabSheet2, QStringLiteral("DBGrid2"));
    DBGrid2->setDataSource(DS_Detalhe);
    DBGrid2->setReadOnly(true);
    DBGrid2->setFitColumnsToContent(true);
    for (const auto& [campo, titulo] : {std::pair{"CODIGO_ESPECIE", "Espécie"}, {"NUMERO_TITULO", "Título"}, {"CODIGO_CLIENTE", "Cliente"},
                                        {"DESCRICAO", "Sacado"}, {"VALOR_BRUTO", "Bruto"}, {"ACRESCIMOS", "Acrésc."},
                                        {"DESCONTOS", "Desc."}, {"VALOR_LIQUIDO", "Líquido"}})
        DBGrid2->AddColumn(QLatin1String(campo), QString::fromUtf8(titulo));
    coluna->addWidget(DBGrid2);
    auto* detalhe = new ui::TPanel(TabSheet2, QStringLiteral("Panel5"));
    auto* linhaDetalhe = new QHBoxLayout(detalhe);
    SpeedButton2 = botao(detalhe, QStringLiteral("SpeedButton2"), QStringLiteral("Ca&ncelar"));
    b_modifica = botao(detalhe, QStringLiteral("b_modifica"), QStringLiteral("&Modifica"));
    SpeedButton2->setEnabled(false);
    b_modifica->setEnabled(false);
    linhaDetalhe->addWidget(SpeedButton2);
    linhaDetalhe->addWidget(b_modifica);
    coluna->addWidget(detalhe);

    SpeedButton1->OnClick = ui::handler(this, &TF_Recebimento_Titulo::SpeedButton1Click);
    b_cancelar->OnClick = ui::handler(this, &TF_Recebimento_Titulo::b_cancelarClick);
    SpeedButton2->OnClick = ui::handler(this, &TF_Recebimento_Titulo::SpeedButton2Click);
    b_modifica->OnClick = ui::handler(this, &TF_Recebimento_Titulo::b_modificaClick);
    B_Imprime->OnClick = ui::handler(this, &TF_Recebimento_Titulo::B_ImprimeClick);
    DBGrid1->OnTitleClick = [this](ui::TColumn& coluna) { OrdenaGridPorColuna(*DBGrid1, coluna); };
    DBGrid2->OnTitleClick = [this](ui::TColumn& coluna) { OrdenaGridPorColuna(*DBGrid2, coluna); };
    DBGrid2->OnDblClick = [this](QObject*) {
        if (b_modifica->isEnabled() && b_modifica->isVisible())
            b_modifica->Click();
    };
}

void TF_Recebimento_Titulo::SpeedButton1Click(QObject*)
{
    abreBaixas();
}

void TF_Recebimento_Titulo::abreBaixas()
{
    Q_Baixa->Close();
    Q_Baixa->ParamByName(QStringLiteral("DATA_INICIAL")).SetValue(QDateTime(DateEdit3->Date(), QTime(0, 0)));
    Q_Baixa->ParamByName(QStringLiteral("DATA_FINAL")).SetValue(QDateTime(DateEdit4->Date(), QTime(0, 0)));
    Q_Baixa->ParamByName(QStringLiteral("EMPRESA")).SetValue(EmpresaEscolhida());
    Q_Baixa->ParamByName(QStringLiteral("LOCAL")).SetValue(EmpresaLocal());
    Q_Baixa->ParamByName(QStringLiteral("TIPO_BAIXA"))
        .SetValue(DBLookupComboBox2->currentIndex() < 0 ? 0 : DBLookupComboBox2->currentData().toInt());
    Q_Baixa->Open();
}

void TF_Recebimento_Titulo::Q_BaixaAfterOpen(db::Dataset& DataSet)
{
    if (db::Field* f = DataSet.FindField(QStringLiteral("VALOR")))
        f->SetDisplayFormat(QStringLiteral("##,###,##0.00"));
    double total = 0;
    int quantidade = 0;
    for (DataSet.First(); !DataSet.Eof(); DataSet.Next()) {
        total += DataSet.FieldByName(QStringLiteral("VALOR")).AsFloat();
        ++quantidade;
    }
    DataSet.First();
    VALOR_TOTAL->setCaption(text::FormatFloat(QStringLiteral("##,###,##0.00"), Centavos(total)));
    QUANTIDADE_TOTAL->setCaption(QString::number(quantidade));
    const bool linhas = quantidade > 0;
    b_cancelar->setEnabled(linhas && permite_cancelar == 1);
    b_modifica->setEnabled(linhas);
    if (!linhas) {
        SpeedButton2->setEnabled(false);
        Q_Recebimento_Fatura->Close();
        Q_Recebimento->Close();
        Q_Recebimento_Titulo_Cheque->Close();
        Q_Recebimento_Conversao->Close();
        B_Imprime->setVisible(false);
        return;
    }
    Q_BaixaAfterScroll(DataSet);
}

TF_Recebimento_Titulo::Linha TF_Recebimento_Titulo::linhaAtual() const
{
    if (linhaDe(*Q_Baixa, "MOVIMENTO_BANCARIO"))
        return Linha::Movimento;
    if (linhaDe(*Q_Baixa, "CHEQUE_PRE"))
        return Linha::Cheque;
    return linhaDe(*Q_Baixa, "TITULO") ? Linha::SemMovimento : Linha::Conversao;
}

void TF_Recebimento_Titulo::Q_BaixaAfterScroll(db::Dataset& DataSet)
{
    if (DataSet.IsEmpty())
        return;
    const Linha linha = linhaAtual();
    for (db::Dataset* d : {Q_Recebimento, Q_Recebimento_Titulo_Cheque, Q_Recebimento_Fatura, Q_Recebimento_Conversao})
        d->Close();
    db::Dataset* aberto = nullptr;
    const auto chave = [&](const char* campo) { return DataSet.FieldByName(QLatin1String(campo)).Value(); };
    switch (linha) {
    case Linha::Movimento:
        aberto = Q_Recebimento;
        aberto->ParamByName(QStringLiteral("MOVIMENTO_BANCARIO")).SetValue(chave("MOVIMENTO_BANCARIO"));
        break;
    case Linha::Cheque:
        aberto = Q_Recebimento_Titulo_Cheque;
        aberto->ParamByName(QStringLiteral("CHEQUE_PRE")).SetValue(chave("CHEQUE_PRE"));
        break;
    case Linha::SemMovimento:
        aberto = Q_Recebimento_Fatura;
        aberto->ParamByName(QStringLiteral("SEQUENCIAL_RECEBIMENTO_FATURA")).SetValue(chave("SEQUENCIAL_RECEBIMENTO_FATURA"));
        break;
    case Linha::Conversao:
        aberto = Q_Recebimento_Conversao;
        aberto->ParamByName(QStringLiteral("SEQUENCIAL_CONVERSAO")).SetValue(chave("SEQUENCIAL_RECEBIMENTO_FATURA"));
        break;
    }
    aberto->Open();
    DS_Detalhe->SetDataSet(aberto);
    b_modifica->setEnabled(linha != Linha::Conversao);
    SpeedButton2->setEnabled(linha == Linha::Movimento && permite_cancelar == 1);
    B_Imprime->setVisible(linha == Linha::Conversao);
}

void TF_Recebimento_Titulo::b_cancelarClick(QObject*)
{
    if (ui::MessageDlg(QStringLiteral("Deseja Realmente Cancelar a Baixa ?"), ui::mtConfirmation, ui::mbYesNo) != ui::mrYes)
        return;
    db::Connection& c = Conexao();
    {
        // In return mode a savepoint of the caller's transaction: the caller decides.
        db::TransactionGuard transacao(c);
        const Linha linha = linhaAtual();
        if (linha == Linha::Conversao) {
            cancelaConversao(c, Q_Baixa->FieldByName(QStringLiteral("SEQUENCIAL_RECEBIMENTO_FATURA")).Value());
        } else if (linha == Linha::Movimento) {
            const QVariant movimento = Q_Baixa->FieldByName(QStringLiteral("MOVIMENTO_BANCARIO")).Value();
            db::Query::run(c, QStringLiteral("DELETE FROM zorva_fin.recebimento_titulo WHERE sequencial_movimento_bancario = :m"),
                           {{QStringLiteral("m"), movimento}});
            db::Query::run(c, QStringLiteral("DELETE FROM zorva_fin.movimento_bancario WHERE sequencial_movimento_bancario = :m"),
                           {{QStringLiteral("m"), movimento}});
        } else if (linha == Linha::Cheque) {
            db::Query::run(c, QStringLiteral("BEGIN zorva_fin.pkg_cheque_pre.excluir(:sequencial_cheque_pre); END;"),
                           {{QStringLiteral("sequencial_cheque_pre"), Q_Baixa->FieldByName(QStringLiteral("CHEQUE_PRE")).Value()}});
        } else {
            db::Query::run(c, QStringLiteral("DELETE FROM zorva_fin.recebimento_fatura WHERE sequencial_recebimento_fatura = :f"),
                           {{QStringLiteral("f"), Q_Baixa->FieldByName(QStringLiteral("SEQUENCIAL_RECEBIMENTO_FATURA")).Value()}});
        }
        transacao.commit();
    }
    Reativa_Sql();
    abreBaixas();
}

void TF_Recebimento_Titulo::SpeedButton2Click(QObject*)
{
    if (!Q_Recebimento->Active() || Q_Recebimento->IsEmpty())
        return;
    db::Connection& c = Conexao();
    const QVariant movimento = Q_Recebimento->FieldByName(QStringLiteral("SEQUENCIAL_MOVIMENTO_BANCARIO")).Value();
    bool ultimo = false;
    {
        db::TransactionGuard transacao(c);
        // The title follows its settlement rows (the database reopens it): a title settled in
        // part elsewhere keeps what it received there.
        db::Query::run(c, QStringLiteral("DELETE FROM ZORVA_FIN.RECEBIMENTO_TITULO WHERE SEQUENCIAL_MOVIMENTO_BANCARIO = :m"
                                         " AND SEQUENCIAL_TITULO_RECEBER = :t"),
                       {{QStringLiteral("m"), movimento},
                        {QStringLiteral("t"), Q_Recebimento->FieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).Value()}});
        db::Query soma(c, QStringLiteral("SELECT COUNT(*) CONTADOR, SUM(VALOR_LIQUIDO) VALOR FROM ZORVA_FIN.RECEBIMENTO_TITULO"
                                         " WHERE SEQUENCIAL_MOVIMENTO_BANCARIO = :movimento_bancario"));
        soma.bind(QStringLiteral("movimento_bancario"), movimento);
        soma.exec();
        soma.next();
        const int restantes = soma.value(0).toInt();
        const double valor = Centavos(soma.value(1).toDouble());
        soma = db::Query(c);
        ultimo = restantes == 0;
        if (ultimo)
            db::Query::run(c, QStringLiteral("DELETE FROM ZORVA_FIN.MOVIMENTO_BANCARIO WHERE SEQUENCIAL_MOVIMENTO_BANCARIO = :m"),
                           {{QStringLiteral("m"), movimento}});
        else
            db::Query::run(c, QStringLiteral("UPDATE ZORVA_FIN.MOVIMENTO_BANCARIO SET VALOR = :v WHERE SEQUENCIAL_MOVIMENTO_BANCARIO = :m"),
                           {{QStringLiteral("v"), valor}, {QStringLiteral("m"), movimento}});
        transacao.commit();
    }
    if (ultimo)
        abreBaixas();
    Q_Recebimento->Close();
    Q_Recebimento->Open();
    Reativa_Sql();
}

void TF_Recebimento_Titulo::b_modificaClick(QObject*)
{
    db::Dataset* detalhe = DS_Detalhe->DataSet();
    if (!detalhe || !detalhe->Active() || detalhe->IsEmpty() || linhaAtual() == Linha::Conversao)
        return;
    const bool movimento = linhaAtual() == Linha::Movimento;
    const bool cheque = linhaAtual() == Linha::Cheque;
    const QString tabela = movimento ? QStringLiteral("ZORVA_FIN.RECEBIMENTO_TITULO")
                           : cheque  ? QStringLiteral("ZORVA_FIN.RECEBIMENTO_TITULO_CHEQUE")
                                     : QStringLiteral("ZORVA_FIN.RECEBIMENTO_FATURA");
    QString sql = sql_anterior.left(sql_anterior.indexOf(QLatin1String(" WHERE WORK_RECEBIMENTO.")));
    sql.replace(QLatin1String("  FROM ZORVA.WORK_RECEBIMENTO WORK_RECEBIMENTO\n"), QStringLiteral("  FROM ") + tabela + QStringLiteral(" WORK_RECEBIMENTO\n"));
    Q_Recebimento_Titulo->Close();
    if (movimento) {
        Q_Recebimento_Titulo->SQL.SetText(sql + QStringLiteral(" WHERE WORK_RECEBIMENTO.SEQUENCIAL_MOVIMENTO_BANCARIO = :SEQUENCIAL_MOVIMENTO_BANCARIO"
                                                               " AND WORK_RECEBIMENTO.SEQUENCIAL_TITULO_RECEBER = :SEQUENCIAL_TITULO_RECEBER "));
        Q_Recebimento_Titulo->ParamByName(QStringLiteral("SEQUENCIAL_MOVIMENTO_BANCARIO"))
            .SetValue(detalhe->FieldByName(QStringLiteral("SEQUENCIAL_MOVIMENTO_BANCARIO")).Value());
        Q_Recebimento_Titulo->ParamByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER"))
            .SetValue(detalhe->FieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).Value());
        Q_Recebimento_Titulo->SetUpdateObject(Upd_Recebimento_Titulo2);
    } else if (cheque) {
        Q_Recebimento_Titulo->SQL.SetText(sql + QStringLiteral(" WHERE WORK_RECEBIMENTO.ID_RECEBIMENTO_TITULO_CHEQUE = :ID_RECEBIMENTO_TITULO_CHEQUE "));
        Q_Recebimento_Titulo->ParamByName(QStringLiteral("ID_RECEBIMENTO_TITULO_CHEQUE"))
            .SetValue(detalhe->FieldByName(QStringLiteral("ID_RECEBIMENTO_TITULO_CHEQUE")).Value());
        Q_Recebimento_Titulo->SetUpdateObject(Upd_Recebimento_Titulo3);
    } else {
        Q_Recebimento_Titulo->SQL.SetText(sql + QStringLiteral(" WHERE WORK_RECEBIMENTO.SEQUENCIAL_RECEBIMENTO_FATURA = :SEQUENCIAL_RECEBIMENTO_FATURA "));
        Q_Recebimento_Titulo->ParamByName(QStringLiteral("SEQUENCIAL_RECEBIMENTO_FATURA"))
            .SetValue(detalhe->FieldByName(QStringLiteral("SEQUENCIAL_RECEBIMENTO_FATURA")).Value());
        Q_Recebimento_Titulo->SetUpdateObject(Upd_Recebimento_Titulo4);
    }
    Q_Recebimento_Titulo->Open();
    modificandoContas_ = true;
    struct Fim {
        bool& flag;
        ~Fim() { flag = false; }
    } fim{modificandoContas_};
    TTemporario<TF_Recebimento_Titulo_Banco_Detalhe> editor(F_Recebimento_Titulo_Banco_Detalhe,
                                                            new TF_Recebimento_Titulo_Banco_Detalhe(*this, this));
    for (ui::TDBEdit* valor : {editor->DBEdit1, editor->DBEdit6, editor->DBEdit7, editor->DBEdit8, editor->DBEdit9, editor->DBEdit10})
        valor->setReadOnly(true);
    editor->AlteraRegistro(*Q_Recebimento_Titulo);
}

// The conversion goes whole: the converted titles' settlement rows (the titles open again), its
// new titles, its items and itself. A conversion one of whose new titles already received
// something is refused: cancelling it would leave that receipt on a title that no longer exists.
void TF_Recebimento_Titulo::cancelaConversao(db::Connection& c, const QVariant& conversao)
{
    const std::vector<std::pair<QString, QVariant>> chave{{QStringLiteral("conversao"), conversao}};
    const QString novos = QStringLiteral(
        "SELECT D.SEQUENCIAL_TITULO_DESTINO FROM ZORVA_FIN.ITEM_CONVERSAO_RECEBER D"
        " WHERE D.SEQUENCIAL_CONVERSAO = :conversao AND D.SEQUENCIAL_TITULO_DESTINO IS NOT NULL");
    db::Query recebidos(c, QStringLiteral("SELECT T.NUMERO_TITULO FROM ZORVA_FIN.TITULO_RECEBER T WHERE T.SEQUENCIAL_TITULO_RECEBER IN (")
                               + novos + QStringLiteral(") AND (T.DATA_BAIXA IS NOT NULL OR NVL(T.VALOR_RECEBIDO, 0) <> 0) ORDER BY 1"));
    recebidos.bind(QStringLiteral("conversao"), conversao);
    recebidos.exec();
    QStringList numeros;
    while (recebidos.next())
        numeros << recebidos.value(0).toString();
    recebidos = db::Query(c);
    if (!numeros.isEmpty()) {
        ui::MessageDlg(QStringLiteral("A conversão não pode ser cancelada: o(s) título(s) ") + numeros.join(QStringLiteral(", "))
                           + QStringLiteral(" gerado(s) por ela já possui(em) baixa !"),
                       ui::mtError, ui::mbOK);
        throw ui::Abort();
    }
    db::Query::run(c, QStringLiteral("DELETE FROM zorva_fin.recebimento_fatura WHERE sequencial_titulo_receber IN"
                                     " (SELECT O.SEQUENCIAL_TITULO_ORIGEM FROM ZORVA_FIN.ITEM_CONVERSAO_RECEBER O"
                                     "   WHERE O.SEQUENCIAL_CONVERSAO = :conversao AND O.SEQUENCIAL_TITULO_ORIGEM IS NOT NULL)"
                                     " AND codigo_tipo_baixa IN (SELECT codigo_tipo_baixa FROM zorva_fin.tipo_baixa WHERE tipo = 'V')"),
                   chave);
    db::Query::run(c, QStringLiteral("DELETE FROM zorva_fin.titulo_receber WHERE sequencial_titulo_receber IN (") + novos + u')', chave);
    db::Query::run(c, QStringLiteral("DELETE FROM zorva_fin.item_conversao_receber WHERE sequencial_conversao = :conversao"), chave);
    db::Query::run(c, QStringLiteral("DELETE FROM zorva_fin.conversao_titulo_receber WHERE sequencial_conversao = :conversao"), chave);
}

void TF_Recebimento_Titulo::B_ImprimeClick(QObject*)
{
    if (!Q_Baixa->Active() || Q_Baixa->IsEmpty() || linhaAtual() != Linha::Conversao)
        return;
    LimpaClausulaIn(0);
    db::Query novos(Conexao(), QStringLiteral("SELECT sequencial_titulo_destino FROM zorva_fin.item_conversao_receber"
                                              " WHERE sequencial_conversao = :conversao AND sequencial_titulo_destino IS NOT NULL"
                                              " ORDER BY 1"));
    novos.bind(QStringLiteral("conversao"), Q_Baixa->FieldByName(QStringLiteral("SEQUENCIAL_RECEBIMENTO_FATURA")).Value());
    novos.exec();
    while (novos.next())
        GravaClausulaIn(0, novos.value(0).toDouble());
    novos = db::Query(Conexao());
    TTemporario<TF_RRelatorioNotaPromissoria> nota(F_RRelatorioNotaPromissoria, new TF_RRelatorioNotaPromissoria);
    nota->Q_Relatorio->Close();
    nota->Q_Relatorio->Open();
    nota->Preview();
}

} // namespace zorva
