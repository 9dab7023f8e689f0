// The tabs that tell what happened to a title (its settlement history) and the collection
// staff's follow-up comments, whose author alone may change them.
#include "test_titulo_fixture.h"

#include "receivables/U_Acompanhamento_Titulo_Receber.h"

namespace zorva::receivables_test {
namespace {

class Informacoes : public Titulos {
protected:
    QStringList historico(TF_Titulo_Receber_Novo_Detalhe& e)
    {
        QStringList linhas;
        db::Dataset& q = *e.Q_Baixa;
        for (q.First(); !q.Eof(); q.Next())
            linhas << QStringLiteral("%1 %2 %3 %4")
                          .arg(q.FieldByName(QStringLiteral("ESPECIE")).AsString(), q.FieldByName(QStringLiteral("DOCUMENTO")).AsString(),
                               q.FieldByName(QStringLiteral("SITUACAO")).AsString(),
                               q.FieldByName(QStringLiteral("VALOR_LIQUIDO")).DisplayText());
        return linhas;
    }

    void comentario(qint64 titulo, const char* usuario, const char* texto, const QVariant& proximo = {})
    {
        db.insert(QStringLiteral("ZORVA_FIN.COMENTARIO_TITULO_RECEBER"),
                  {{"ID_COMENTARIO_TITULO_RECEBER", db.scalar(QStringLiteral("SELECT ZORVA_FIN.SQ_COMENTARIO_TITULO_RECEBER.NEXTVAL FROM DUAL"))},
                   {"SEQUENCIAL_TITULO_RECEBER", titulo}, {"COMENTARIO", texto}, {"USUARIO", usuario},
                   {"DATA_OCORRENCIA", hoje}, {"DATA_PROX_OCORRENCIA", proximo}});
    }

    QString usuario() { return db.scalar(QStringLiteral("SELECT USER FROM DUAL")).toString(); }
};

TEST_F(Informacoes, TheHistoryListsTheBankReceiptAndTheInvoiceReceiptWaitingForApproval)
{
    cte(9001, {{"TOMADOR_PAPEL", 3}});
    const qint64 titulo = tituloDoCte(9001, QStringLiteral("9001-1"),
                                      {{"DATA_BAIXA", hoje}, {"VALOR_RECEBIDO", 500.0}, {"CODIGO_TIPO_BAIXA", 1}});
    db.insert(QStringLiteral("ZORVA_FIN.MOVIMENTO_BANCARIO"), {{"SEQUENCIAL_MOVIMENTO", 77}, {"SEQUENCIAL_CONTA_CORRENTE", 2},
                                                              {"DATA_MOVIMENTO", hoje}, {"ESPECIE", "CRD"}, {"DOCUMENTO", 4455}});
    db.insert(QStringLiteral("ZORVA_FIN.RECEBIMENTO_TITULO"),
              {{"SEQUENCIAL_RECEBIMENTO", 1}, {"SEQUENCIAL_TITULO_RECEBER", titulo}, {"DATA_RECEBIMENTO", hoje}, {"USUARIO", "DEMO"},
               {"CODIGO_TIPO_BAIXA", 1}, {"VALOR", 480.0}, {"ACRESCIMO1", 20.0}, {"VALOR_LIQUIDO", 500.0}, {"SEQUENCIAL_MOVIMENTO", 77}});
    db.insert(QStringLiteral("ZORVA_GER.RECEBIMENTO_FATURA_WF"),
              {{"ID_RECEBIMENTO_FATURA_WF", 1}, {"SEQUENCIAL_TITULO_RECEBER", titulo}, {"SITUACAO", "P"},
               {"DATA_RECEBIMENTO", hoje.addDays(1)}, {"VALOR", 30.0}, {"VALOR_LIQUIDO", 30.0}});
    alteraCobranca(9001, [&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe& e) {
        EXPECT_EQ(historico(e), (QStringList{QStringLiteral("CRD 4455 Aprovação 500,00"),
                                             QStringLiteral("FAT 9001-1 Aguardando Aprovação 30,00")}))
            << "a title settled through receipts has no row of its own";
        EXPECT_EQ(e.grdBaixa->Columns(0).Title(), QStringLiteral("Recebimento"));
        t.click(QStringLiteral("B_Sair"));
    });
}

TEST_F(Informacoes, ATitleSettledWithoutReceiptsShowsItsOwnRow)
{
    cte(9001, {{"TOMADOR_PAPEL", 3}});
    tituloDoCte(9001, QStringLiteral("9001-1"), {{"DATA_BAIXA", hoje}, {"VALOR_RECEBIDO", 500.0}});
    alteraCobranca(9001, [&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe& e) {
        EXPECT_EQ(historico(e), QStringList{QStringLiteral("BAI 9001-1 Aprovação 500,00")});
        t.click(QStringLiteral("B_Sair"));
    });
}

TEST_F(Informacoes, OnlyTheAuthorChangesAComment)
{
    cte(9001, {{"TOMADOR_PAPEL", 3}});
    const qint64 titulo = tituloDoCte(9001, QStringLiteral("9001-1"));
    comentario(titulo, "OUTRO", "Cliente pediu prorrogação.");
    alteraCobranca(9001, [&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe& e) {
        escolhe(e.PageControl1, e.tsComentarios);
        ASSERT_TRUE(e.Q_Comentario->Locate(QStringLiteral("USUARIO"), QStringLiteral("OUTRO")));
        script.acknowledge(QStringLiteral("Não foi possível alterar o comentário. Apenas o usuário de criação poderá altera-lo!"));
        t.click(QStringLiteral("btModificaComentario"));
        EXPECT_EQ(script.prompts().back().title, QStringLiteral("Mensagem do Sistema"));
        script.acknowledge(QStringLiteral("Não foi possível excluir o comentário. Por favor, verifique os parametros de "
                                          "\"Crédito e Cobrança\" nos Parâmetros de Vendas!"));
        t.click(QStringLiteral("btExcluiComentario"));
        t.click(QStringLiteral("B_Sair"));
    });
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.COMENTARIO_TITULO_RECEBER")), 1);
}

TEST_F(Informacoes, ACommentIsAddedWithItsAuthorAndItsNextFollowUpOpensOnlyWhenTicked)
{
    cte(9001, {{"TOMADOR_PAPEL", 3}});
    const qint64 titulo = tituloDoCte(9001, QStringLiteral("9001-1"));
    alteraCobranca(9001, [&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe& e) {
        escolhe(e.PageControl1, e.tsComentarios);
        script.onModal(QStringLiteral("F_Acompanhamento_Titulo_Receber"), [&](FormDriver& a) {
            auto& acompanhamento = dynamic_cast<TF_Acompanhamento_Titulo_Receber&>(a.form());
            EXPECT_FALSE(acompanhamento.cbProxAcompanhamento->isChecked());
            EXPECT_FALSE(acompanhamento.DBEDATA_PROX_OCORRENCIA->isEnabled());
            a.click(QStringLiteral("cbProxAcompanhamento"));
            EXPECT_TRUE(acompanhamento.DBEDATA_PROX_OCORRENCIA->isEnabled());
            a.type(QStringLiteral("DBRichEdit1"), QStringLiteral("Ligar na sexta."));
            a.click(QStringLiteral("B_Grava"));
        });
        t.click(QStringLiteral("btAdicionaComentario"));
        EXPECT_EQ(e.Q_Comentario->RecordCount(), 1);
        t.click(QStringLiteral("B_Sair"));
    });
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.COMENTARIO_TITULO_RECEBER"), QStringLiteral("SEQUENCIAL_TITULO_RECEBER = :t AND USUARIO = :u "
                                                                                         "AND COMENTARIO = 'Ligar na sexta.'"),
                       {{"t", titulo}, {"u", usuario()}}),
              1);
}

TEST_F(Informacoes, TheAuthorDeletesHisCommentWhenTheSalesParametersAllowIt)
{
    db.exec(QStringLiteral("UPDATE ZORVA_VEN.PARAMETROS SET BO_PERMITE_USUARIO_EXCLUIR = 1 WHERE CODIGO_EMPRESA = 1"));
    cte(9001, {{"TOMADOR_PAPEL", 3}});
    const qint64 titulo = tituloDoCte(9001, QStringLiteral("9001-1"));
    comentario(titulo, usuario().toUtf8().constData(), "Boleto reenviado.");
    alteraCobranca(9001, [&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe& e) {
        escolhe(e.PageControl1, e.tsComentarios);
        script.answer(ui::mrYes, QStringLiteral("Deseja excluir registro?"));
        t.click(QStringLiteral("btExcluiComentario"));
        EXPECT_TRUE(e.Q_Comentario->IsEmpty());
        t.click(QStringLiteral("B_Sair"));
    });
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.COMENTARIO_TITULO_RECEBER")), 0);
}

} // namespace
} // namespace zorva::receivables_test

namespace zorva::receivables_test {
namespace {

TEST_F(Informacoes, TheConversionTabListsOriginsAndDestinationsAndTheCommissionTabTheTitlesThatTookItOver)
{
    cte(9001, {{"TOMADOR_PAPEL", 3}});
    const qint64 titulo = tituloDoCte(9001, QStringLiteral("9001-1"));
    db.exec(QStringLiteral("UPDATE ZORVA_FIN.TIPO_BAIXA SET GERAR_ESTORNO_COMISSAO = 2 WHERE CODIGO_TIPO_BAIXA = 2"));
    db.insert(QStringLiteral("ZORVA_FIN.CONVERSAO_TITULO_RECEBER"), {{"SEQUENCIAL_CONVERSAO", 31}, {"DATA", hoje}, {"CODIGO_TIPO_BAIXA", 2}});
    const auto novo = [&](const char* numero, double valor) {
        const qint64 chave = db.scalar(QStringLiteral("SELECT ZORVA_FIN.SQ_TITULO_RECEBER.NEXTVAL FROM DUAL")).toLongLong();
        db.insert(QStringLiteral("ZORVA_FIN.TITULO_RECEBER"), {{"SEQUENCIAL_TITULO_RECEBER", chave}, {"NUMERO_TITULO", numero},
                                                              {"CODIGO_EMPRESA", 1}, {"VALOR", valor}, {"DATA_VENCIMENTO", hoje}});
        return chave;
    };
    const auto liga = [&](qint64 chave, const char* lado) {
        db.insert(QStringLiteral("ZORVA_FIN.ITEM_CONVERSAO_RECEBER"), {{"SEQUENCIAL_CONVERSAO", 31}, {lado, chave}});
    };
    liga(titulo, "SEQUENCIAL_TITULO_ORIGEM");
    liga(novo("7000", 300), "SEQUENCIAL_TITULO_ORIGEM");
    const qint64 a = novo("9001-1/1", 400);
    const qint64 b = novo("9001-1/2", 400);
    liga(a, "SEQUENCIAL_TITULO_DESTINO");
    liga(b, "SEQUENCIAL_TITULO_DESTINO");
    alteraCobranca(9001, [&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe& e) {
        escolhe(e.PageControl1, e.tsConversao);
        EXPECT_EQ(e.grdConversaoOrigem->RowCount(), 2);
        EXPECT_EQ(e.grdConversaoOrigem->FooterText(int(e.grdConversaoOrigem->ColumnByField(QStringLiteral("VALOR"))->Index())),
                  QStringLiteral("800,00"));
        EXPECT_EQ(e.grdConversaoDestino->RowCount(), 2);
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM ZORVA.CLAUSULA_IN WHERE CHAVE = 50 AND NUMERO = 31")).toInt(), 1);
        escolhe(e.PageControl1, e.tsComissao);
        EXPECT_EQ(e.lbComissaoTransferida->Caption(),
                  QStringLiteral("9001-1/1, chave %1\r9001-1/2, chave %2\r").arg(a).arg(b));
        t.click(QStringLiteral("B_Sair"));
    });
}

} // namespace
} // namespace zorva::receivables_test

namespace zorva::receivables_test {
namespace {

TEST_F(Informacoes, TheNegotiationTabShowsOnlyForATitleInABorderoWithWhoReceivedIt)
{
    cte(9001, {{"TOMADOR_PAPEL", 3}});
    tituloDoCte(9001, QStringLiteral("9001-1"));
    alteraCobranca(9001, [&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe& e) {
        EXPECT_FALSE(e.tsNegociacao->TabVisible());
        t.click(QStringLiteral("B_Sair"));
    });
    db.insert(QStringLiteral("ZORVA_FIN.BORDERO"), {{"SEQUENCIAL_BORDERO", 55}, {"DATA_BORDERO", hoje}, {"CODIGO_BANCO", 341},
                                                   {"SEQUENCIAL_AGENCIA", 20}, {"VALOR_BRUTO", 500.0}, {"JUROS", 12.5}});
    db.exec(QStringLiteral("UPDATE ZORVA_FIN.TITULO_RECEBER SET SEQUENCIAL_BORDERO = 55, RETORNADO_CARTEIRA_COBRANC = 1 "
                           "WHERE NUMERO_TITULO = '9001-1'"));
    alteraCobranca(9001, [&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe& e) {
        EXPECT_TRUE(e.tsNegociacao->TabVisible());
        escolhe(e.PageControl1, e.tsNegociacao);
        EXPECT_EQ(e.rgDestinoBordero->Value(), QStringLiteral("Banco"));
        EXPECT_EQ(e.Q_Bordero->FieldByName(QStringLiteral("DESCRICAO_DESTINO")).AsString(), QStringLiteral("ITAÚ UNIBANCO S.A."));
        EXPECT_EQ(e.Q_Bordero->FieldByName(QStringLiteral("AGENCIA")).AsString(), QStringLiteral("Agência: 20, AGÊNCIA CURITIBA"));
        EXPECT_EQ(e.Q_Bordero->FieldByName(QStringLiteral("JUROS")).DisplayText(), QStringLiteral("12,50"));
        EXPECT_EQ(e.Q_Bordero->FieldByName(QStringLiteral("TARIFA")).DisplayText(), QStringLiteral("0,00"));
        EXPECT_TRUE(e.cbRetornadoCarteira->isChecked());
        t.click(QStringLiteral("B_Sair"));
    });
}

} // namespace
} // namespace zorva::receivables_test

namespace zorva::receivables_test {
namespace {

TEST_F(Informacoes, ChoosingTheProfitAndLossIndexValuesTheOpenAmount)
{
    db.exec(QStringLiteral("UPDATE ZORVA.CONFIG_ZORVA SET CONTROLA_LUCRO_PERDA = 1"));
    cte(9001, {{"TOMADOR_PAPEL", 3}});
    tituloDoCte(9001, QStringLiteral("9001-1"), {{"VALOR_RECEBIDO", 200.0}});
    alteraCobranca(9001, [&](FormDriver& t, TF_Titulo_Receber_Novo_Detalhe& e) {
        ASSERT_TRUE(e.tsLucrosPerdas->TabVisible());
        escolhe(e.PageControl1, e.tsLucrosPerdas);
        t.choose(QStringLiteral("cbIndiceLucroPerda"), QStringLiteral("DÓLAR AMERICANO"));
        t.focus(QStringLiteral("dbeDataLucroPerda"));
        EXPECT_EQ(e.Lista().Q_Titulo_Receber->FieldByName(QStringLiteral("VALOR_LUCRO_PERDA")).AsFloat(), 300.0)
            << "what is still open: 500 less 200 received";
        t.click(QStringLiteral("B_Grava"));
    });
    EXPECT_EQ(doTitulo(QStringLiteral("9001-1"), "VALOR_LUCRO_PERDA").toDouble(), 300.0);
    EXPECT_EQ(doTitulo(QStringLiteral("9001-1"), "CODIGO_INDICE_LUCRO_PERDA").toInt(), 2);
}

} // namespace
} // namespace zorva::receivables_test
