// The boleto hand-off after an NF-e send: an invoice whose title already has a boleto (its
// typeable line is in the selection) has the boleto sent again; one without has it sent for the
// first time.
#include "ServicoFalso.h"
#include "TelaNFeFixture.h"

#include "main/CaseName.h"

#include "edoc/services/ServicosDocumentos.h"

namespace zorva::edoc_test {
namespace {

constexpr qint64 kVenda = 1001; // NF-e 5001 of outgoing note 1 (order 4512)

struct BoletoGerado : ServicoBoleto {
    static inline QList<int> operacoes;
    bool GerenciarGeracaoBoleto(double, bool, TOperacaoBoleto operacao, bool, bool) override
    {
        operacoes << int(operacao);
        return true;
    }
    void visualizarDuplicataPadrao(double) override {}
    void IncluirBoletosPlugBoleto(db::Dataset&, db::Dataset*, ui::TRichEdit*) override {}
    void ConsultarBoletoPlugBoleto(db::Dataset&, const QString&, const QString&, const QString&) override {}
    void ImprimirBoletosPlugBoleto(db::Dataset&, const QString&, const QString&) override {}
};

struct CasoBoleto {
    const char* nome;
    const char* linhaDigitavel; // of the note's title; null: no boleto yet
    TOperacaoBoleto operacao;
};

class BoletoDepoisDoEnvio : public TelaNFeFixture, public testing::WithParamInterface<CasoBoleto> {
protected:
    BoletoDepoisDoEnvio()
    {
        BoletoGerado::operacoes.clear();
        situacao(kVenda, "D");
        db.exec(QStringLiteral("UPDATE ZORVA_VEN.PARAMETROS SET UTILIZA_NFE = 1 WHERE CODIGO_EMPRESA = 1"));
        if (db.count(QStringLiteral("ZORVA_FIN.CLIENTE"), QStringLiteral("CODIGO_CLIENTE = 201")) == 0)
            db.insert(QStringLiteral("ZORVA_FIN.CLIENTE"), {{"CODIGO_CLIENTE", 201}, {"ID_ENTIDADE", 201}});
        // An open title on a homologated account whose remittance is the local generator's.
        db.insert(QStringLiteral("ZORVA_FIN.BANCO"), {{"CODIGO_BANCO", 9341}, {"NOME", "BANCO DEMO"}, {"SEQ_CONTA_CORRENTE_DEFAULT", 601}});
        db.insert(QStringLiteral("ZORVA_FIN.CONTA_CORRENTE"),
                  {{"SEQUENCIAL_CONTA_CORRENTE", 601}, {"CODIGO_BANCO", 9341}, {"NUMERO_CONTA", "3344"}, {"DIGITO", "7"}});
        db.insert(QStringLiteral("ZORVA_FIN.HOMOLOGACAO_BOLETO"),
                  {{"ID_ESPECIE_COBRANCA", 1}, {"SEQUENCIAL_CONTA_CORRENTE", 601}, {"HOMOLOGADO", 1}});
        const CasoBoleto& c = GetParam();
        db.insert(QStringLiteral("ZORVA_FIN.TITULO_RECEBER"),
                  {{"SEQUENCIAL_TITULO_RECEBER", 81}, {"CODIGO_EMPRESA", 1}, {"NUMERO_TITULO", "T81"}, {"VALOR", 672.5},
                   {"CODIGO_ESPECIE_COBRANCA", 1}, {"CODIGO_BANCO", 9341}, {"SEQUENCIAL_CONTA_CORRENTE", 601},
                   {"LINHA_DIGITAVEL_BOLETO", c.linhaDigitavel ? QVariant(QString::fromLatin1(c.linhaDigitavel)) : QVariant()}});
        db.insert(QStringLiteral("ZORVA_FIN.RELACIONAMENTO_TITULO_RECEBER"),
                  {{"ID_RELACIONAMENTO_TITULO_REC", 81}, {"SEQUENCIAL_TITULO_RECEBER", 81}, {"SEQUENCIAL_NOTA", 1}});
    }

    ServicoFalso<ServicoBoleto, BoletoGerado> boletos;
};

TEST_P(BoletoDepoisDoEnvio, ReenviaQuandoJaTemLinhaDigitavel)
{
    abrirNFe(kVenda, [&](test::FormDriver& f) {
        f.click(QStringLiteral("btnEnvia"));
        EXPECT_EQ(tela->Q_NFeSelecionada->FieldByName(QStringLiteral("linha_digitavel")).AsString(),
                  QString::fromLatin1(GetParam().linhaDigitavel ? GetParam().linhaDigitavel : ""));
    });
    EXPECT_EQ(nota(kVenda, "SITUACAO"), QStringLiteral("A"));
    EXPECT_EQ(BoletoGerado::operacoes, QList<int>{int(GetParam().operacao)});
}

INSTANTIATE_TEST_SUITE_P(
    Casos, BoletoDepoisDoEnvio,
    testing::Values(CasoBoleto{"SemBoleto", nullptr, opEnviar},
                    CasoBoleto{"ComBoleto", "34191790010104351004791020150008291070026000", opReenviar}),
    test::CaseName());

} // namespace
} // namespace zorva::edoc_test
