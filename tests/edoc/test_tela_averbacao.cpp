// The cargo-insurance endorsement after a send and after a cancellation: the integration is a
// test fake behind the seam; the reply decides what the CT-e's insurance rows keep and what the
// log shows.
#include "TelaEDocFixture.h"

#include "cte/ServicoTela.h"
#include "edoc/ServicoAverbacao.h"

namespace zorva::edoc_test {
namespace {

struct Chamada {
    int modo;
    qint64 id;
};

class AverbacaoFalsa : public ServicoAverbacao {
public:
    AverbacaoFalsa(QList<Chamada>& chamadas, TXMLAverbacao resposta) : chamadas_(chamadas), resposta_(std::move(resposta)) {}
    void AverbarCTe(int modo, TXMLAverbacao& retorno, double id) override
    {
        chamadas_ << Chamada{modo, qint64(id)};
        retorno = resposta_;
    }

private:
    QList<Chamada>& chamadas_;
    TXMLAverbacao resposta_;
};

class Averbacao : public TelaEDocFixture {
protected:
    void TearDown() override { ServicoTela<ServicoAverbacao>::Registra({}); }
    void responde(const TXMLAverbacao& r)
    {
        ServicoTela<ServicoAverbacao>::Registra(
            [this, r](QWidget*) { return std::make_unique<AverbacaoFalsa>(chamadas, r); });
    }
    QString seguro(qint64 id, const char* coluna)
    {
        return db.scalar(QStringLiteral("SELECT MAX(%1) FROM ZORVA_FIS.CTE_SEGURO WHERE ID_CTE = :id").arg(QLatin1String(coluna)),
                         {{"id", id}})
            .toString();
    }
    void enviar(qint64 id)
    {
        entregar({id});
        abrir([&](test::FormDriver& f) {
            marcar({id});
            f.click(QStringLiteral("btnEnvia"));
            verde = linhas(ui::clGreen);
            vermelho = linhas(ui::clRed);
        });
    }
    QList<Chamada> chamadas;
    QStringList verde;
    QStringList vermelho;
};

TXMLAverbacao resposta(TTipoRetorno tipo, const char* erro = "")
{
    TXMLAverbacao r;
    r.tipoRetorno = tipo;
    r.NumDoc = QStringLiteral("1001");
    r.ProtocoloAverbacao = QStringLiteral("0654321000000099");
    r.DataAverbacao = QStringLiteral("17/12/2026");
    r.HoraAverbacao = QStringLiteral("10:20:30");
    r.XML = QStringLiteral("<retornoAverbacao/>");
    r.CodigoErro = QString::fromLatin1(erro);
    r.DescCompletaErro = QStringLiteral("Apólice vencida");
    return r;
}

TEST_F(Averbacao, EnvioAutorizadoEAverbado)
{
    responde(resposta(trAverbado));
    const qint64 id = emDigitacao(1).first();
    ASSERT_FALSE(seguro(id, "ID_CTE_SEGURO").isEmpty()) << "the demo CT-e has an insurance row";
    enviar(id);
    ASSERT_EQ(chamadas.size(), 1);
    EXPECT_EQ(chamadas[0].modo, 0);
    EXPECT_EQ(seguro(id, "SITUACAO_AVERBACAO"), QStringLiteral("A"));
    EXPECT_EQ(seguro(id, "NUMERO_AVERBACAO"), QStringLiteral("0654321000000099"));
    EXPECT_EQ(seguro(id, "XML_RETORNO_AVERBACAO"), QStringLiteral("<retornoAverbacao/>"));
    EXPECT_TRUE(verde.contains(
        QStringLiteral("Averbação Seguro. CTe 1001 Averbado com Sucesso! Protocolo Averbação: 0654321000000099")));
    // The list shows the endorsement beside the CT-e.
    abrir([&](test::FormDriver&) {
        ui::TcxGrid& grade = *tela->cxGridDBTCTeAvulso;
        const int averbacao = grade.ColumnByField(QStringLiteral("NUMERO_AVERBACAO"))->Index();
        const int sit = grade.ColumnByField(QStringLiteral("SITUACAO_AVERBACAO"))->Index();
        EXPECT_EQ(grade.CellText(0, averbacao), QStringLiteral("0654321000000099"));
        EXPECT_EQ(grade.CellText(0, sit), QStringLiteral("Aut"));
    });
}

TEST_F(Averbacao, Erro001NaoGuardaNada)
{
    responde(resposta(trErroAverbacao, "001"));
    const qint64 id = emDigitacao(1).first();
    const QString antes = seguro(id, "NUMERO_AVERBACAO");
    enviar(id);
    EXPECT_EQ(seguro(id, "SITUACAO_AVERBACAO"), QString());
    EXPECT_EQ(seguro(id, "NUMERO_AVERBACAO"), antes);
    EXPECT_TRUE(vermelho.contains(QStringLiteral("Averbação Seguro. CTe 1001. Erro: 001 | Apólice vencida")));
}

TEST_F(Averbacao, OutroErroFicaPendente)
{
    responde(resposta(trErroAverbacao, "105"));
    const qint64 id = emDigitacao(1).first();
    enviar(id);
    EXPECT_EQ(seguro(id, "SITUACAO_AVERBACAO"), QStringLiteral("P"));
    EXPECT_TRUE(vermelho.contains(QStringLiteral("Averbação Seguro. CTe ") + coluna(id, "NUMERO_DOCUMENTO")
                                  + QStringLiteral(". Erro: 105 | Apólice vencida")));
}

TEST_F(Averbacao, SemIntegracaoNadaMuda)
{
    const qint64 id = emDigitacao(1).first();
    enviar(id);
    EXPECT_EQ(coluna(id, "SITUACAO"), QStringLiteral("A"));
    EXPECT_EQ(seguro(id, "SITUACAO_AVERBACAO"), QString());
}

TEST_F(Averbacao, CancelamentoCancelaAAverbacao)
{
    responde(resposta(trAverbado));
    const qint64 id = emDigitacao(1).first();
    enviar(id);
    chamadas.clear();
    abrir([&](test::FormDriver& f) {
        marcar({id});
        interacao.answer(ui::mrYes, QStringLiteral("Deseja realmente Cancelar"));
        interacao.onModal(QStringLiteral("F_eDocCancelamento"), [&](test::FormDriver& d) {
            d.type(QStringLiteral("MemoJustificativaCancelamento"), QStringLiteral("Erro no valor do frete informado"));
            d.click(QStringLiteral("B_Sair"));
        });
        f.click(QStringLiteral("btnCancela"));
    });
    EXPECT_EQ(coluna(id, "SITUACAO"), QStringLiteral("C"));
    ASSERT_EQ(chamadas.size(), 1);
    EXPECT_EQ(chamadas[0].modo, 1);
    EXPECT_EQ(seguro(id, "SITUACAO_AVERBACAO"), QStringLiteral("C"));
    EXPECT_EQ(seguro(id, "XML_RETORNO_CANCELAMENTO"), QStringLiteral("<retornoAverbacao/>"));
}

} // namespace
} // namespace zorva::edoc_test
