// Delivery receipts and the stub list of the selected invoices: blocks of 13 item rows, two
// copies each on a page, totals on the invoice's last block, the payment receipt at the foot,
// the stubs grouped by loading list with the access key as a Code 128 bar code read back from
// the printed page; and the invoices that may not get receipts.
#include "ImpressaoFormularioFixture.h"

#include "shell/U_FuncoesBD.h"
#include "platform/db/Query.h"

namespace zorva::edoc_test {
namespace {

using report::testing::pdfBarcodes;
using report::testing::pdfPageCount;
using report::testing::pdfText;

class Comprovantes : public ImpressaoFormularioFixture {
protected:
    void selecionar(const QList<qint64>& ids)
    {
        LimpaClausulaIn(1);
        for (qint64 id : ids)
            GravaClausulaIn(1, double(id));
    }

    // The order numbers under key 13, in order.
    QList<qint64> chave13()
    {
        QList<qint64> r;
        db::Query q(db, QStringLiteral("SELECT NUMERO FROM ZORVA.CLAUSULA_IN WHERE CHAVE = 13 ORDER BY NUMERO"));
        q.exec();
        while (q.next())
            r << q.value(0).toLongLong();
        return r;
    }

    static QStringList codigosDeBarras(const QString& pdf, int pagina) { return pdfBarcodes(pdf, pagina); }
};

TEST_F(Comprovantes, BlocosDeTrezeLinhasDuasViasTotaisNoUltimo)
{
    nota(9003, 127, 801, 27);
    db.exec(QStringLiteral("UPDATE ZORVA_VEN.PARAMETROS SET IMPRIME_RECIBO_PGTO_ENTREGA = 1"));
    if (db.count(QStringLiteral("ZORVA_VEN.PARAMETROS")) == 0)
        db.insert(QStringLiteral("ZORVA_VEN.PARAMETROS"), {{"CODIGO_EMPRESA", 1}, {"IMPRIME_RECIBO_PGTO_ENTREGA", 1}});
    selecionar({9003});
    tela().imprimeComprovante(13, false);

    ASSERT_EQ(impressoras.jobs.size(), 1u);
    const QString pdf = impressoras.jobs[0].pdf;
    ASSERT_EQ(pdfPageCount(pdf), 3);
    for (int pagina = 1; pagina <= 3; ++pagina) {
        const QString texto = pdfText(pdf, pagina);
        EXPECT_TRUE(texto.contains(QStringLiteral("Pag. %1/3").arg(pagina))) << texto.toStdString();
        EXPECT_EQ(texto.count(QStringLiteral("COMPROVANTE DE ENTREGA")), 2);
        EXPECT_TRUE(texto.contains(QStringLiteral("1a. Via")) && texto.contains(QStringLiteral("2a. Via")));
        EXPECT_EQ(texto.contains(QStringLiteral("Total Geral")), pagina == 3) << "page " << pagina;
        EXPECT_TRUE(texto.contains(QStringLiteral("RECIBO")));
    }
    const QString ultima = pdfText(pdf, 3);
    EXPECT_TRUE(ultima.contains(QStringLiteral("PRODUTO 27 DA NOTA 127")));
    EXPECT_FALSE(ultima.contains(QStringLiteral("PRODUTO 26 DA NOTA 127")));
    EXPECT_TRUE(pdfText(pdf, 2).contains(QStringLiteral("PRODUTO 26 DA NOTA 127")));
    // 27 rows of weight 10 x i at 10 each: 10 x 10 x (1 + ... + 27) = 37.800,00.
    EXPECT_TRUE(ultima.contains(QStringLiteral("Total Geral: 37.800,00")));
    EXPECT_TRUE(ultima.contains(QStringLiteral("Recebemos de FRIGORIFICO BOA CARNE LTDA (12345678000195) a importância de R$ 37.800,00")));
    EXPECT_EQ(chave13(), (QList<qint64>{9003, 9003, 9003}));
}

TEST_F(Comprovantes, SemReciboQuandoAEmpresaNaoPede)
{
    selecionar({kNota});
    tela().imprimeComprovante(13, false);
    ASSERT_EQ(impressoras.jobs.size(), 1u);
    EXPECT_FALSE(pdfText(impressoras.jobs[0].pdf).contains(QStringLiteral("RECIBO")));
    EXPECT_TRUE(pdfText(impressoras.jobs[0].pdf).contains(QStringLiteral("Total Geral: 300,00")));
}

TEST_F(Comprovantes, AnexoDeRastreabilidadeTiraOReciboDaUltimaPagina)
{
    if (db.count(QStringLiteral("ZORVA_VEN.PARAMETROS")) == 0)
        db.insert(QStringLiteral("ZORVA_VEN.PARAMETROS"), {{"CODIGO_EMPRESA", 1}});
    db.exec(QStringLiteral("UPDATE ZORVA_VEN.PARAMETROS SET IMPRIME_RECIBO_PGTO_ENTREGA = 1, IMP_RASTREAB_COMPROV_ENTREGA = 1"));
    db.insert(QStringLiteral("ZORVA_VEN.ITEM_PEDIDO"), {{"SEQUENCIAL_ITEM_PEDIDO", 1}, {"NUMERO_PEDIDO", kNota}});
    for (int i = 1; i <= 2; ++i)
        db.insert(QStringLiteral("ZORVA_PEC.ABATE"), {{"SEQUENCIAL_ABATE", i}, {"SEQUENCIAL_ITEM_PEDIDO", 1}, {"ESPECIE", "BOVINO"},
                                                     {"SEQUENCIA_ABATE", 300 + i}, {"QUANTIDADE", 1}, {"PESO", 250.5 * i},
                                                     {"VALOR_UNITARIO", 10}});
    selecionar({kNota});
    tela().imprimeComprovante(13, false);

    ASSERT_EQ(impressoras.jobs.size(), 2u);
    EXPECT_FALSE(pdfText(impressoras.jobs[0].pdf).contains(QStringLiteral("RECIBO")));
    const QString anexo = pdfText(impressoras.jobs[1].pdf);
    EXPECT_TRUE(anexo.contains(QStringLiteral("Comprovante de entrega de mercadorias"))) << anexo.toStdString();
    EXPECT_TRUE(anexo.contains(QStringLiteral("FRIGORIFICO BOA CARNE LTDA")));
    EXPECT_TRUE(anexo.contains(QStringLiteral("301")) && anexo.contains(QStringLiteral("302")));
    // 250,5 + 501 kg at 10.
    EXPECT_TRUE(report::testing::pdfWords(impressoras.jobs[1].pdf).contains(QStringLiteral("Peso: 751,500 Valor: 7.515,00")));
    EXPECT_TRUE(anexo.contains(QStringLiteral("Recebi (emos) a Mercadoria em Perfeito Estado")));
}

TEST_F(Comprovantes, CanhotosPorRomaneioComAChaveEmCode128)
{
    nota(9004, 128, 801);
    db.exec(QStringLiteral("UPDATE ZORVA_MAT.NOTA_SAIDA SET SEQUENCIAL_ROMANEIO = 45 WHERE ID_NOTA_FISCAL = 9004"));
    selecionar({kNota, 9004});
    tela().imprimeRelacaoCanhotos(false);

    ASSERT_EQ(impressoras.jobs.size(), 1u);
    const QString pdf = impressoras.jobs[0].pdf;
    ASSERT_EQ(pdfPageCount(pdf), 2);
    const QString primeira = pdfText(pdf, 1);
    EXPECT_TRUE(primeira.contains(QStringLiteral("Romaneio:")));
    EXPECT_TRUE(primeira.contains(QStringLiteral("No. 125")));
    EXPECT_TRUE(primeira.contains(QStringLiteral("SÉRIE : 1")));
    EXPECT_TRUE(primeira.contains(QStringLiteral("IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR")));
    const QString chave = db.scalar(QStringLiteral("SELECT CHAVE_ACESSO FROM ZORVA_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :id"),
                                    {{"id", kNota}})
                              .toString();
    EXPECT_EQ(codigosDeBarras(pdf, 1), QStringList{QStringLiteral("CODE-128:") + chave});
    EXPECT_TRUE(pdfText(pdf, 2).contains(QStringLiteral("No. 128")));
}

TEST_F(Comprovantes, SemImpressoraAvisaENadaImprime)
{
    impressoras.setPrinters({});
    selecionar({kNota});
    interacao.acknowledge(QStringLiteral("Nenhuma impressora instalada."));
    EXPECT_THROW(tela().imprimeRelacaoCanhotos(false), ui::Abort);
    EXPECT_TRUE(impressoras.jobs.empty());
    EXPECT_TRUE(interacao.scriptDone());
}

TEST_F(Comprovantes, ListaDeCanhotosVaziaNaoImprime)
{
    db.exec(QStringLiteral("UPDATE ZORVA_NFE.NOTA_FISCAL SET ESPECIE = 'NFCe'"));
    selecionar({kNota});
    tela().imprimeRelacaoCanhotos(false);
    EXPECT_TRUE(impressoras.jobs.empty());
    EXPECT_TRUE(interacao.prompts().empty());
}

TEST_F(Comprovantes, NotaEmDigitacaoSemDocumentoSemValidadeEhRecusada)
{
    nota(9005, 129, 801);
    db.exec(QStringLiteral("UPDATE ZORVA_NFE.NOTA_FISCAL SET FORMA_EMISSAO = 5 WHERE ID_NOTA_FISCAL = 9005"));
    sel = std::make_unique<db::Dataset>();
    sel->SetDatabaseName(QStringLiteral("Data_Base"));
    sel->SQL.SetText(QStringLiteral("SELECT ID_NOTA_FISCAL, NUMERO_DOCUMENTO, SITUACAO, FORMA_EMISSAO FROM ZORVA_NFE.NOTA_FISCAL "
                                    "WHERE ID_NOTA_FISCAL IN (9001, 9005) ORDER BY 1"));
    sel->Open();
    // The warning, then the options: the receipt alone, printed.
    interacao.acknowledge(QStringLiteral("Os Documentos 125 não serão impressos pois não se encontram Autorizados, Cancelados ou "
                                         "Denegados!\nOS outros Documentos Selecionados foram impressos!"));
    interacao.onModal(QStringLiteral("F_eDoc_Impressao_Comprovantes"), [](test::FormDriver& d) {
        d.click(QStringLiteral("cbxRelacaoCanhotos"));
        d.click(QStringLiteral("B_Imprime"));
    });
    tela().imprimirComprovantes(*sel);
    EXPECT_TRUE(interacao.scriptDone());
    // Only the contingency invoice stays selected and gets its receipt.
    ASSERT_EQ(impressoras.jobs.size(), 1u);
    const QString texto = pdfText(impressoras.jobs[0].pdf);
    EXPECT_TRUE(texto.contains(QStringLiteral("PRODUTO 1 DA NOTA 129")));
    EXPECT_FALSE(texto.contains(QStringLiteral("DA NOTA 125")));

    // A category that makes documents without fiscal validity lets the typed invoice through;
    // both papers are printed.
    db.exec(QStringLiteral("UPDATE ZORVA_VEN.CATEGORIA_PEDIDO SET GERA_DOC_SEM_VALIDADE_FISCAL = 1"));
    selecionar({kNota, 9005});
    interacao.onModal(QStringLiteral("F_eDoc_Impressao_Comprovantes"), [](test::FormDriver& d) { d.click(QStringLiteral("B_Imprime")); });
    tela().imprimirComprovantes(*sel);
    EXPECT_TRUE(interacao.scriptDone());
    ASSERT_EQ(impressoras.jobs.size(), 3u);
    EXPECT_TRUE(pdfText(impressoras.jobs[1].pdf).contains(QStringLiteral("DA NOTA 125")));
    EXPECT_TRUE(pdfText(impressoras.jobs[2].pdf).contains(QStringLiteral("No. 129")));
}

} // namespace
} // namespace zorva::edoc_test
