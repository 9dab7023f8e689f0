// The fake manager's correction events, as the letters' client sees them: accepted once per
// sequence, refused for a CT-e it does not hold as authorised, and found again by the event
// consult.
#include "FixtureCCe.h"

#include "edoc/manager/DocumentoTX2.h"

namespace zorva::cce_test {
namespace {

class FakeEventos : public testing::Test {
protected:
    void SetUp() override
    {
        fakes::FakeManagerDocument cte;
        cte.kind = QStringLiteral("cte");
        cte.chave = kChave;
        manager.put(cte);
        ParametrosManager p;
        p.host = QStringLiteral("127.0.0.1");
        p.porta = QString::number(manager.port());
        p.delimitador = QStringLiteral("|");
        cliente.configurar(p);
    }

    QString envia(const QString& chave, int sequencia)
    {
        EventoCCe e;
        e.chave = chave;
        e.dhEvento = QStringLiteral("2025-01-20T10:00:00-03:00");
        e.sequencia = sequencia;
        e.condicaoUso = QStringLiteral("Condicao");
        e.itens = {{QStringLiteral("ide"), QStringLiteral("CFOP"), QStringLiteral("6353"), 1, true}};
        return cliente.executar(CatalogoManager::envia(TipoDocumentoManager::CTe, urlEncodeTX2(textoTX2(montarEventoCCe(e)))));
    }

    fakes::FakeManager manager;
    ManagerEDoc cliente;
};

TEST_F(FakeEventos, UmaSequenciaAceitaUmaVezEConsultavel)
{
    EXPECT_EQ(cliente.executar(CatalogoManager::consultaEventoCCe(kChave, 1)), QString()) << "nothing accepted yet";
    const TransmissaoCCe primeira = lerTransmissaoCCe(envia(kChave, 1), QStringLiteral("|"));
    ASSERT_TRUE(primeira.autorizada);
    EXPECT_EQ(lerConsultaEventoCCe(cliente.executar(CatalogoManager::consultaEventoCCe(kChave, 1)), QStringLiteral("|")),
              primeira.protocolo);

    const TransmissaoCCe repetida = lerTransmissaoCCe(envia(kChave, 1), QStringLiteral("|"));
    EXPECT_FALSE(repetida.autorizada);
    EXPECT_EQ(repetida.situacao, QStringLiteral("631"));
    EXPECT_EQ(repetida.resto, QStringLiteral("Rejeição: Duplicidade de evento"));
    EXPECT_TRUE(lerTransmissaoCCe(envia(kChave, 2), QStringLiteral("|")).autorizada);

    const TransmissaoCCe desconhecida = lerTransmissaoCCe(envia(QStringLiteral("4225999"), 1), QStringLiteral("|"));
    EXPECT_FALSE(desconhecida.autorizada);
    EXPECT_EQ(desconhecida.situacao, QStringLiteral("217"));
    ASSERT_EQ(manager.events().size(), 4);
    EXPECT_EQ(manager.events()[0].tx2.section(QStringLiteral("\r\n"), 3, 3), QStringLiteral("chavenota=") + kChave);
}

} // namespace
} // namespace zorva::cce_test
