// The loading lists' follow-up steps: the trip sent to monitoring and cancelled there, the
// traceability send and the commitment term, against fakes of the integrations.
#include "ServicoFalso.h"
#include "TelaEDocFixture.h"
#include "TelaNFeFixture.h"

#include "edoc/services/ServicosDocumentos.h"

namespace zorva::edoc_test {
namespace {

struct LogisticaFake : ServicoLogistica {
    static inline QStringList chamadas;
    void EnviarViagemMonitoramento(double romaneio, double, int& status, QString& mensagem) override
    {
        chamadas << QStringLiteral("enviar:%1").arg(romaneio);
        status = romaneio == 6003 ? 0 : 1;
        mensagem = status ? QStringLiteral("Viagem %1 recebida").arg(romaneio) : QStringLiteral("Placa sem rastreador");
    }
    void CancelarViagemMonitoramento(const QString& protocolo, double romaneio, double, QString& mensagem, int& status) override
    {
        chamadas << QStringLiteral("cancelar:%1:").arg(romaneio) + protocolo;
        status = 1;
        mensagem = QStringLiteral("ok");
    }
    QString EnviarRomaneioSafeTrace(double romaneio, double) override
    {
        chamadas << QStringLiteral("rastrear:%1").arg(romaneio);
        if (romaneio == 6001)
            throw std::runtime_error("fora do ar");
        return {};
    }
};

struct ModelosFake : ServicoModelosDocumento {
    static inline QList<QPair<double, QMap<QString, QString>>> impressos;
    void abrirImpressaoDocumentos(QWidget*) override {}
    void ImprimeDocumentoSemTela(double id, const QMap<QString, QString>& parametros) override { impressos << qMakePair(id, parametros); }
};

class Monitoramento : public TelaEDocFixture {
protected:
    Monitoramento()
    {
        LogisticaFake::chamadas.clear();
        ModelosFake::impressos.clear();
        db.insert(QStringLiteral("ZORVA_VEN.TRANSPORTADORA"), {{"SEQUENCIAL_TRANSPORTADORA", 801}, {"UTILIZA_SISTEMA_MONITORAMENTO", 1}});
        db.insert(QStringLiteral("ZORVA_FIN.CLIENTE"), {{"CODIGO_CLIENTE", 71}, {"ATIVO_SAFE_TRACE", 1}});
        db.insert(QStringLiteral("ZORVA_FIN.CLIENTE"), {{"CODIGO_CLIENTE", 72}, {"ATIVO_SAFE_TRACE", 0}});
    }
    ServicoFalso<ServicoLogistica, LogisticaFake> logistica;
    ServicoFalso<ServicoModelosDocumento, ModelosFake> modelos;
    // A loading list of carrier 801 with one invoice (id = list + 1000) in the note state given.
    void romaneio(qint64 id, const char* status, const char* notaSituacao, const QVariant& mestre = {}, int cliente = 71)
    {
        db.insert(QStringLiteral("ZORVA_VEN.ROMANEIO"),
                  {{"SEQUENCIAL_ROMANEIO", id}, {"SEQUENCIAL_TRANSPORTADORA", 801}, {"STATUS_MONITORAMENTO", status},
                   {"PROTOCOLO_ENVIO_MONI", QStringLiteral("PRT%1").arg(id)}, {"TRANSBORDO_CARGA", mestre.isNull() ? 0 : 1},
                   {"SEQUENCIAL_ROMANEIO_MESTRE", mestre}});
        db.insert(QStringLiteral("ZORVA_MAT.NOTA_SAIDA"), {{"SEQUENCIAL_NOTA", id}, {"ID_NOTA_FISCAL", id + 1000},
                                                          {"SEQUENCIAL_ROMANEIO", id}, {"SITUACAO", notaSituacao},
                                                          {"CODIGO_CLIENTE", cliente}});
        GravaClausulaIn(1, double(id + 1000));
    }
    void naTela(const std::function<void()>& usar)
    {
        const QList<qint64> ids = emDigitacao(1);
        entregar(ids);
        abrir([&](test::FormDriver&) {
            LimpaClausulaIn(1);
            usar();
        });
    }
};

TEST_F(Monitoramento, EnviaSoOsProntosEPendentesEDizOResultadoDeCada)
{
    QStringList verdes, vermelhas;
    naTela([&] {
        romaneio(6001, "P", "I");
        romaneio(6002, "P", "G"); // a note still generated: not sent
        romaneio(6003, "P", "I"); // the service refuses it
        romaneio(6004, "A", "I"); // already sent
        romaneio(6006, "P", "I");
        romaneio(6005, "P", "I", 6006); // transhipped: sent once, as its master
        romaneio(6008, "P", "I");
        romaneio(6007, "P", "G", 6008); // its master waits for this note
        tela->enviarViagemMonitoramento();
        verdes = linhas(ui::clGreen);
        vermelhas = linhas(ui::clRed);
    });
    EXPECT_EQ(LogisticaFake::chamadas, (QStringList{"enviar:6001", "enviar:6003", "enviar:6006"}));
    EXPECT_EQ(vermelhas, QStringList{"Erro: Placa sem rastreador"});
    EXPECT_EQ(verdes, (QStringList{"Envio do XML Concluído!", "Viagem 6001 recebida", "Envio do XML Concluído!", "Viagem 6006 recebida"}));
}

TEST_F(Monitoramento, CancelaNoServicoAListaSemNotaValida)
{
    QStringList verdes;
    naTela([&] {
        romaneio(6011, "A", "C");
        romaneio(6012, "M", "I"); // still has an authorised note
        romaneio(6013, "P", "C"); // never sent
        tela->cancelarViagemMonitoramento();
        verdes = linhas(ui::clGreen);
    });
    EXPECT_EQ(LogisticaFake::chamadas, QStringList{"cancelar:6011:PRT6011"});
    EXPECT_EQ(verdes, (QStringList{"Integração Viagem Cancelada! ok", "ok"}));
}

TEST_F(Monitoramento, RastreabilidadeSegueAposAFalhaDeUmaLista)
{
    QStringList verdes;
    naTela([&] {
        romaneio(6001, "P", "I");
        romaneio(6002, "P", "I");
        romaneio(6003, "P", "G");
        romaneio(6004, "P", "I", {}, 72); // its client takes no part in traceability
        tela->enviarRomaneioSafeTrace();
        verdes = linhas(ui::clGreen);
    });
    EXPECT_EQ(LogisticaFake::chamadas, (QStringList{"rastrear:6001", "rastrear:6002"}));
    EXPECT_EQ(verdes, QStringList{"Envio do XML Concluído!"});
}

TEST_F(Monitoramento, TermoSemModeloAvisa)
{
    db.exec(QStringLiteral("UPDATE ZORVA_VEN.PARAMETROS SET ID_DOCUMENTO_TERMO_COMPROMISSO = NULL"));
    naTela([&] {
        romaneio(6021, "P", "I");
        interacao.acknowledge(QStringLiteral("É necessário parametrizar o documento referente ao Termo de Compromisso"));
        EXPECT_THROW(tela->btnTermoCompromissoClick(tela->btnTermoCompromisso), ui::Abort);
    });
    EXPECT_TRUE(ModelosFake::impressos.isEmpty());
    EXPECT_TRUE(interacao.scriptDone());
}

// The commitment term on the loading-list page: the lists of the ticked rows' invoices only,
// whatever an earlier command left under key 1.
class TermoCompromisso : public TelaNFeFixture {
protected:
    TermoCompromisso()
    {
        ModelosFake::impressos.clear();
        db.exec(QStringLiteral("UPDATE ZORVA_VEN.PARAMETROS SET ID_DOCUMENTO_TERMO_COMPROMISSO = 55"));
        db.exec(QStringLiteral("DELETE FROM ZORVA_MAT.NOTA_SAIDA WHERE ID_NOTA_FISCAL IN (1001, 1014, 1016)"));
        for (auto [nota, lista] : {std::pair{1001, 6022}, std::pair{1014, 6021}, std::pair{1016, 6023}})
            db.insert(QStringLiteral("ZORVA_MAT.NOTA_SAIDA"),
                      {{"SEQUENCIAL_NOTA", nota + 50000}, {"ID_NOTA_FISCAL", nota}, {"SEQUENCIAL_ROMANEIO", lista}, {"SITUACAO", "I"}});
    }
    ServicoFalso<ServicoModelosDocumento, ModelosFake> modelos;
};

TEST_F(TermoCompromisso, LevaAsListasDasLinhasMarcadasUmaPorLinha)
{
    abrirRomaneio({1001, 1014, 1016}, [&](test::FormDriver& f) {
        marcarRomaneio({1001, 1014});
        GravaClausulaIn(1, 1016.0); // left by an earlier command
        f.click(QStringLiteral("btnTermoCompromisso"));
    });
    ASSERT_EQ(ModelosFake::impressos.size(), 1);
    EXPECT_EQ(ModelosFake::impressos[0].first, 55.0);
    EXPECT_EQ(ModelosFake::impressos[0].second.value(QStringLiteral("SEQUENCIAL_ROMANEIO")), QStringLiteral("6021\r\n6022"));
}

} // namespace
} // namespace zorva::edoc_test
