// The manager screen's documents button on an invoice whose title is on an account printed here
// ("SM"): the registered generator makes the boleto of the invoice's title and prints it.
#include "GeradorFixture.h"
#include "TelaNFeFixture.h"

#include "cte/ServicoTela.h"
#include "shell/U_Rotinas.h"

#include <QFile>

namespace zorva::boleto_test {
namespace {

constexpr qint64 kVenda = 1001; // NF-e 5001 of client 201, outgoing note 1

class DocumentosDaNota : public edoc_test::TelaNFeFixture {
protected:
    DocumentosDaNota()
    {
        registraBoleto();
        db.exec(QStringLiteral("UPDATE ZORVA_NFE.NOTA_FISCAL SET SITUACAO = 'A' WHERE ID_NOTA_FISCAL = 1001"));
        if (db.count(QStringLiteral("ZORVA_VEN.PARAMETROS"), QStringLiteral("CODIGO_EMPRESA = 1")) == 0)
            db.insert(QStringLiteral("ZORVA_VEN.PARAMETROS"), {{"CODIGO_EMPRESA", 1}});
        db.exec(QStringLiteral("UPDATE ZORVA_VEN.PARAMETROS SET UTILIZA_NFE = 1 WHERE CODIGO_EMPRESA = 1"));
        if (db.count(QStringLiteral("ZORVA_FIN.CLIENTE"), QStringLiteral("CODIGO_CLIENTE = 201")) == 0)
            db.insert(QStringLiteral("ZORVA_FIN.CLIENTE"), {{"CODIGO_CLIENTE", 201}, {"ID_ENTIDADE", 201}});
        db.exec(QStringLiteral("UPDATE ZORVA_FIN.BANCO SET SEQ_CONTA_CORRENTE_DEFAULT = 601, NOSSO_NUMERO_INI = 1 WHERE CODIGO_BANCO = 341"));
        db.insert(QStringLiteral("ZORVA_FIN.CONTA_CORRENTE"),
                  {{"SEQUENCIAL_CONTA_CORRENTE", 601}, {"CODIGO_BANCO", 341}, {"NUMERO_CONTA", "01328"}, {"DIGITO", "1"},
                   {"CODIGO_AGENCIA", "0293"}, {"CODIGO_CEDENTE", "01328"}, {"TIPO_REMESSA", "SM"}, {"CODIGO_EMPRESA", 1}});
        db.exec(QStringLiteral("UPDATE ZORVA_FIN.ESPECIE_COBRANCA SET CARTEIRA = '109', ESPECIE_BOLETO = 'DM' WHERE CODIGO_ESPECIE = 1"));
        db.insert(QStringLiteral("ZORVA_FIN.HOMOLOGACAO_BOLETO"),
                  {{"ID_HOMOLOGACAO_BOLETO", 1}, {"ID_ESPECIE_COBRANCA", 1}, {"SEQUENCIAL_CONTA_CORRENTE", 601}});
        db.insert(QStringLiteral("ZORVA_FIN.TITULO_RECEBER"),
                  {{"SEQUENCIAL_TITULO_RECEBER", 81}, {"CODIGO_EMPRESA", 1}, {"CODIGO_CLIENTE", 201}, {"NUMERO_TITULO", "5001/1"},
                   {"VALOR", 672.5}, {"DATA_EMISSAO", QDateTime(QDate(2026, 12, 1), {})}, {"DATA_VENCIMENTO", QDateTime(QDate(2027, 1, 15), {})},
                   {"CODIGO_ESPECIE_COBRANCA", 1}, {"CODIGO_BANCO", 341}, {"SEQUENCIAL_CONTA_CORRENTE", 601}, {"SITUACAO_APROVACAO", "A"}});
        db.insert(QStringLiteral("ZORVA_FIN.RELACIONAMENTO_TITULO_RECEBER"),
                  {{"ID_RELACIONAMENTO_TITULO_REC", 81}, {"SEQUENCIAL_TITULO_RECEBER", 81}, {"SEQUENCIAL_NOTA", 1}});
    }
    ~DocumentosDaNota() override
    {
        ServicoTela<ServicoBoleto>::Registra({});
        for (const QString& arquivo : interacao.printed() + interacao.opened())
            QFile::remove(arquivo);
    }

    ChaveCodificacao chave;
};

TEST_F(DocumentosDaNota, BotaoDocumentosGeraEImprimeOBoletoDaNota)
{
    abrirNFe(kVenda, [&](test::FormDriver& f) {
        interacao.acknowledge(QStringLiteral("ATENÇÃO! Conta Corrente em Homologação!"));
        f.click(QStringLiteral("btnDocumentos"));
    });

    EXPECT_TRUE(interacao.scriptDone());
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.TITULO_RECEBER_BOLETO"), QStringLiteral("SEQUENCIAL_TITULO_RECEBER = 81 AND ORIGEM = 'A'")), 1);
    const QString linha = db.scalar(QStringLiteral("SELECT LINHA_DIGITAVEL_BOLETO FROM ZORVA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = 81")).toString();
    EXPECT_TRUE(ValidaLinhaDigitavel(SomenteNumeros(linha))) << linha.toStdString();
    ASSERT_EQ(interacao.printed().size(), 1);
    EXPECT_EQ(CenarioGerador::rodarPrograma(QStringLiteral("qpdf"), {QStringLiteral("--show-npages"), interacao.printed().first()}).trimmed(),
              QStringLiteral("1"));
}

} // namespace
} // namespace zorva::boleto_test
