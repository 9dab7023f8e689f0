// Emission modes and service status on the manager screen: the status answer read into the
// labels and the selector, a switch to contingency and back, the status button's lock and its
// timer on the scripted clock, the manager out of reach, and the certificate banner.
#include "TelaEDocFixture.h"

#include "edoc/manager/StatusManager.h"

namespace zorva::edoc_test {
namespace {

class ModosEmissao : public TelaEDocFixture {
protected:
    void SetUp() override
    {
        entregar(emDigitacao(1));
        db.exec(QStringLiteral("INSERT INTO ZORVA_VEN.PARAMETROS (CODIGO_EMPRESA, PERMITE_CONTIGENCIA_FSDA) "
                               "SELECT 1, 1 FROM DUAL WHERE NOT EXISTS (SELECT 1 FROM ZORVA_VEN.PARAMETROS WHERE CODIGO_EMPRESA = 1)"));
        db.exec(QStringLiteral("UPDATE ZORVA_VEN.PARAMETROS SET PERMITE_CONTIGENCIA_FSDA = 1"));
    }
    int pedidos(const char* operacao) const
    {
        int n = 0;
        for (const auto& r : manager.requests())
            n += r.path.endsWith(QByteArray("/cte/") + operacao) && !r.target.contains('?') ? 1 : 0;
        return n;
    }
};

struct CasoStatus {
    const char* nome;
    const char* resposta;
    const char* modo;
    const char* scan;
    const char* sefaz;
};
void PrintTo(const CasoStatus& c, std::ostream* os) { *os << c.nome; }

class LeituraStatus : public testing::TestWithParam<CasoStatus> {};

TEST_P(LeituraStatus, CamposDaResposta)
{
    const StatusServico s = lerStatusCTe(QString::fromUtf8(GetParam().resposta));
    EXPECT_EQ(s.modo, QString::fromUtf8(GetParam().modo));
    EXPECT_EQ(s.scan, QString::fromUtf8(GetParam().scan));
    EXPECT_EQ(s.sefaz, QString::fromUtf8(GetParam().sefaz));
}

INSTANTIATE_TEST_SUITE_P(
    Respostas, LeituraStatus,
    testing::Values(
        CasoStatus{"Normal", "AMBIENTE=2|MODOATUAL=Normal|SCAN=107|   Servico em Operacao|NORMAL=107|   Em Operacao|[Estatística]",
                   "Normal", "Servico em Operacao", "Em Operacao"},
        CasoStatus{"SvcspComQuebras", "AMBIENTE=1\r\nMODOATUAL=SVCSP\r\nSCAN=108;Paralisado\r\nNORMAL=109;Sem previsao\r\n[Estatística]",
                   "SVCSP", "Paralisado", "Sem previsao"},
        CasoStatus{"SemMarcadores", "qualquer coisa", "", "", ""},
        CasoStatus{"Cortada", "AMBIENTE=2|MODOATUAL=FSDA|SCAN=1", "FSDA", "", ""}),
    [](const testing::TestParamInfo<CasoStatus>& i) { return std::string(i.param.nome); });

TEST(ModoDoServidor, PalavrasSemDiferencaDeCaixa)
{
    EXPECT_EQ(entradaModoCTe(QStringLiteral("NORMAL")), 0);
    EXPECT_EQ(entradaModoCTe(QStringLiteral("Normal")), 0);
    EXPECT_EQ(entradaModoCTe(QStringLiteral("fsda")), 1);
    EXPECT_EQ(entradaModoCTe(QStringLiteral("SvcRs")), 2);
    EXPECT_EQ(entradaModoCTe(QStringLiteral("SVCSP")), 3);
    EXPECT_EQ(entradaModoCTe(QStringLiteral("EPEC")), -1);
}

TEST_F(ModosEmissao, StatusAoMostrarPreencheOsRotulos)
{
    manager.setMode(QStringLiteral("SVCSP"));
    abrir([&](test::FormDriver&) {
        EXPECT_EQ(tela->comboModo->ItemIndex(), 3);
        EXPECT_EQ(tela->lblSefaz->Caption(), QStringLiteral("Servico em Operacao"));
        EXPECT_EQ(tela->lblAmbiente->Caption(), QStringLiteral("2"));
        EXPECT_FALSE(tela->pnlStatusComunicacaoManager->isVisible());
    });
}

TEST_F(ModosEmissao, ModoEmMaiusculasDoServidorSelecionaNormal)
{
    manager.setMode(QStringLiteral("SVCRS"));
    abrir([&](test::FormDriver&) {
        ASSERT_EQ(tela->comboModo->ItemIndex(), 2);
        tela->validarStatusCTe(QStringLiteral("AMBIENTE=2|MODOATUAL=NORMAL|SCAN=107|x|NORMAL=107|y|[Estatística]"));
        EXPECT_EQ(tela->comboModo->ItemIndex(), 0);
    });
}

TEST_F(ModosEmissao, ContingenciaEVoltaAoNormal)
{
    abrir([&](test::FormDriver& f) {
        interacao.answer(ui::mrYes, QStringLiteral("Deseja realmente mudar o Modo de Transmissão?"));
        interacao.acknowledge(QStringLiteral("Modo de Emissão alterado com sucesso para Contingência FS-DA\n"
                                             "Informe o Motivo da Contingência."));
        f.choose(QStringLiteral("comboModo"), QStringLiteral("FS-DA"));
        EXPECT_TRUE(tela->GroupBoxMotivoContingencia->isVisible());
        EXPECT_EQ(tela->formaEmissaoCTe().codigo, 5);

        interacao.answer(ui::mrYes, QStringLiteral("Deseja realmente mudar o Modo de Transmissão?"));
        interacao.acknowledge(QStringLiteral("Modo de Emissão alterado com sucesso para Normal"));
        f.choose(QStringLiteral("comboModo"), QStringLiteral("Normal"));
        EXPECT_FALSE(tela->GroupBoxMotivoContingencia->isVisible());
    });
    QStringList modos;
    for (const auto& r : manager.requests())
        if (r.target.contains("Modo="))
            modos << QString::fromUtf8(r.target.mid(r.target.indexOf("Modo=") + 5));
    EXPECT_EQ(modos, (QStringList{QStringLiteral("FSDA"), QStringLiteral("Normal")}));
    EXPECT_TRUE(interacao.scriptDone());
}

TEST_F(ModosEmissao, EnvioEmFsdaSemMotivoAvisa)
{
    const qint64 id = emDigitacao(1).first();
    abrir([&](test::FormDriver& f) {
        tela->comboModo->setItemIndex(1);
        marcar({id});
        interacao.acknowledge(QStringLiteral("Atenção! Informe o motivo da Contingência para prosseguir! "));
        f.click(QStringLiteral("btnEnvia"));
        // With a reason the CT-e goes in FS-DA with the reason and the server's date.
        tela->ComboBoxMotivoContingencia->setItemIndex(0);
        f.click(QStringLiteral("btnEnvia"));
    });
    EXPECT_EQ(coluna(id, "FORMA_EMISSAO"), QStringLiteral("5"));
    EXPECT_EQ(coluna(id, "CONTINGENCIA_JUSTIFICATIVA"), QStringLiteral("Falha de comunicação com a SEFAZ"));
    EXPECT_FALSE(coluna(id, "CONTINGENCIA_DATA").isEmpty());
    EXPECT_TRUE(interacao.scriptDone());
}

TEST_F(ModosEmissao, FsdaNaoPermitidoVoltaAoNormal)
{
    db.exec(QStringLiteral("UPDATE ZORVA_VEN.PARAMETROS SET PERMITE_CONTIGENCIA_FSDA = 0"));
    abrir([&](test::FormDriver& f) {
        interacao.acknowledge(QStringLiteral("O Modo \"FS-DA\" está desabilitado nos Parâmetros Comerciais."));
        f.choose(QStringLiteral("comboModo"), QStringLiteral("FS-DA"));
        EXPECT_EQ(tela->comboModo->ItemIndex(), 0);
    });
    EXPECT_TRUE(interacao.scriptDone());
}

TEST_F(ModosEmissao, BotaoDeStatusTravadoAteOTimer)
{
    abrir([&](test::FormDriver& f) {
        const int antes = pedidos("status");
        f.click(QStringLiteral("btnAtualizaStatus"));
        EXPECT_EQ(pedidos("status"), antes + 1);
        EXPECT_FALSE(tela->btnAtualizaStatus->isEnabled());
        // Any other status request within the lock does nothing.
        tela->atualizarStatus();
        EXPECT_EQ(pedidos("status"), antes + 1);
        interacao.advance(179000);
        EXPECT_FALSE(tela->btnAtualizaStatus->isEnabled());
        interacao.advance(1000);
        EXPECT_TRUE(tela->btnAtualizaStatus->isEnabled());
        f.click(QStringLiteral("btnAtualizaStatus"));
        EXPECT_EQ(pedidos("status"), antes + 2);
    });
}

TEST_F(ModosEmissao, ManagerForaDoArRecusaOEnvio)
{
    const qint64 id = emDigitacao(1).first();
    db.exec(QStringLiteral("UPDATE ZORVA_NFE.PARAMETROS SET EDOC_PORTA = '1'"));
    interacao.acknowledge(QStringLiteral("Não foi possível localizar o certificado digital."));
    abrir([&](test::FormDriver& f) {
        EXPECT_TRUE(tela->pnlStatusComunicacaoManager->isVisible());
        EXPECT_TRUE(tela->MemoMensagemFalhaComunicacao->Text().contains(
            QStringLiteral("Atenção! Falha de comunicação com o Manager eDoc! Verifique se ele está ativo.")));
        EXPECT_TRUE(tela->FSemControle);
        tela->btnEnvia->setEnabled(true);
        interacao.acknowledge(QStringLiteral("Atenção! \"Não poder ser efetuado o Envio do Documento Fiscal\"! Processo sem Controle."));
        f.click(QStringLiteral("btnEnvia"));
    });
    EXPECT_EQ(coluna(id, "SITUACAO"), QStringLiteral("D"));
    EXPECT_TRUE(interacao.scriptDone());
}

TEST_F(ModosEmissao, CertificadoPertoDeVencer)
{
    const QDate hoje = db.scalar(QStringLiteral("SELECT TRUNC(SYSDATE) FROM DUAL")).toDateTime().date();
    fakes::FakeAnswer vencimento;
    vencimento.body = (hoje.addDays(10).toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" 23:59:59")).toUtf8();
    manager.inject(QStringLiteral("cte"), QStringLiteral("modo"), vencimento);
    abrir([&](test::FormDriver&) {
        EXPECT_EQ(tela->lblInfoCertificado->Caption(), QStringLiteral("Faltam 10 Dia(s) para vencer o Certificado Digital!"));
        EXPECT_EQ(tela->lblInfoDataCertificado->FontColor(), ui::clRed);
    });
}

} // namespace
} // namespace zorva::edoc_test
