// The NFS-e page against the fake manager: the RPS text in both forms (the city form chosen
// whatever the case the city is stored in), the lot send with its answer lines (a new RPS
// resolved by handle, one the manager already holds consulted by RPS number), the resolve in two
// attempts, the discard without a handle, the e-mails, the status and the page's opening.
#include "TelaEDocFixture.h"

#include "dbside/demo/DemoNFe.h"
#include "dbside/demo/DemoRows.h"
#include "main/CaseName.h"
#include "platform/db/Field.h"
#include "platform/ui/Abort.h"
#include "shell/U_Preview.h"

namespace zorva::edoc_test {
namespace {

using dbside::insertRow;

constexpr int kChave = 33;

class TelaNFSe : public TelaEDocFixture {
protected:
    TelaNFSe()
    {
        dbside::loadNFeDemoData(db);
        db.exec(QStringLiteral("UPDATE ZORVA_VEN.PARAMETROS SET UTILIZA_NFE = 1 WHERE CODIGO_EMPRESA = 1"));
        db.exec(QStringLiteral("UPDATE ZORVA_FIS.EMPRESA SET CIDADE = 'CHAPECO', INSCRICAO_MUNICIPAL = '123987', EMAIL_FINANCEIRO = 'financeiro@demo.com.br' "
                               "WHERE CODIGO_EMPRESA = 1"));
        db.exec(QStringLiteral("UPDATE ZORVA_VEN.ENTIDADE SET INSCRICAO_MUNICIPAL = '777' WHERE ID_ENTIDADE = 201"));
        // A service invoice in typing with two service items.
        db.exec(QStringLiteral("UPDATE ZORVA_NFE.NOTA_FISCAL SET ESPECIE = 'NFSE', SITUACAO = 'D', SERIE = 'A1' "
                               "WHERE ID_NOTA_FISCAL = 1010"));
        db.exec(QStringLiteral("UPDATE ZORVA_MAT.NOTA_SAIDA SET CODIGO_ATIVIDADE_SERVICO = '1401', "
                               "OBSERVACOES_CORPO = 'Serviço de frete' WHERE ID_NOTA_FISCAL = 1010"));
        const struct {
            int id;
            const char* descricao;
            double quantidade, unitario, total;
        } itens[] = {{7001, "MANUTENÇÃO DE CÂMARA FRIA", 2, 150, 300}, {7002, "INSTALAÇÃO", 1, 200, 200}};
        for (const auto& i : itens) {
            insertRow(db, "ZORVA_NFE.ITEM_NOTA", {{"ID_ITEM_NOTA", i.id}, {"ID_NOTA_FISCAL", 1010}, {"DESCRICAO", i.descricao},
                                                   {"QUANTIDADE", i.quantidade}, {"VALOR_UNITARIO", i.unitario},
                                                   {"TOTAL_ITEM", i.total}, {"BASE_CALCULO_PIS", i.total},
                                                   {"ALIQUOTA_PIS_V310", 0.65}, {"BASE_CALCULO_COFINS", i.total},
                                                   {"ALIQUOTA_COFINS_V310", 3}});
            insertRow(db, "ZORVA_MAT.ITEM_NOTA_SERVICO", {{"ID_ITEM_NOTA_SERVICO", i.id}, {"ID_ITEM_NOTA", i.id},
                                                           {"ALIQUOTA_ISSQN_NFE", i.id == 7001 ? 5 : 2}, {"CSLL", 1},
                                                           {"IRRF", 1.5}, {"INSS", 0}, {"CODIGO_NATUREZA_OPERACAO", 5933}});
        }
    }

    void cidade(const char* nome)
    {
        db.exec(QStringLiteral("UPDATE ZORVA_FIS.EMPRESA SET CIDADE = :c WHERE CODIGO_EMPRESA = 1"), {{"c", nome}});
    }

    void titulos(int quantos)
    {
        for (int n = 1; n <= quantos; ++n) {
            insertRow(db, "ZORVA_FIN.TITULO_RECEBER", {{"SEQUENCIAL_TITULO_RECEBER", 800 + n}, {"CODIGO_EMPRESA", 1},
                                                        {"NUMERO_TITULO", QStringLiteral("4010-%1").arg(n)},
                                                        {"DATA_VENCIMENTO", QDateTime(QDate(2026, 4, n * 10), QTime(0, 0))},
                                                        {"VALOR", 500.0 / quantos}});
            insertRow(db, "ZORVA_FIN.RELACIONAMENTO_TITULO_RECEBER",
                      {{"ID_RELACIONAMENTO_TITULO_REC", 800 + n}, {"SEQUENCIAL_TITULO_RECEBER", 800 + n}, {"SEQUENCIAL_NOTA", 10}});
        }
    }

    // The screen on the NFS-e page (not shown), its parameters read as the opening reads them.
    void preparar()
    {
        tela = std::make_unique<TF_eDoc>();
        F_eDoc = tela.get();
        LimpaClausulaIn(kChave);
        GravaClausulaIn(kChave, 1010);
        tela->PageControl1->setActivePage(tela->TabSheetNFSe);
        tela->Q_NFSe->Close();
        tela->Q_NFSe->ParamByName(QStringLiteral("id_nota_fiscal")).SetAsInteger(kChave);
        tela->Q_NFSe->Open();
        tela->configurarParametrosEDoc(QVariant());
    }

    QStringList rps()
    {
        TNFe nfe;
        nfe.id_nota = 1010;
        tela->gerarNFSe(nfe);
        return nfe.NFe;
    }

    QString situacao() { return db.scalar(QStringLiteral("SELECT SITUACAO FROM ZORVA_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = 1010")).toString(); }

    QList<fakes::FakeRequest> pedidos(const char* caminho)
    {
        QList<fakes::FakeRequest> r;
        for (const fakes::FakeRequest& p : manager.requests())
            if (p.path.endsWith(caminho))
                r << p;
        return r;
    }

    static QString param(const fakes::FakeRequest& p, const char* nome)
    {
        for (const auto& [n, v] : p.params)
            if (n.compare(QLatin1String(nome), Qt::CaseInsensitive) == 0)
                return v;
        return QString();
    }

    // A consult answer line: protocol, integration id, reason, state, and the rest.
    QString consulta(const char* situacaoManager, const char* motivo = "Autorizada")
    {
        return QStringLiteral("998877|1010|%1|%2|N||||4010|A1|").arg(QLatin1String(motivo), QLatin1String(situacaoManager));
    }

    void responder(const char* op, const QString& corpo) { manager.inject(QStringLiteral("nfse"), QString::fromLatin1(op), {200, corpo.toUtf8()}); }
};

TEST_F(TelaNFSe, TheStandardRpsCarriesTheInvoiceAndItsServices)
{
    preparar();
    const QStringList t = rps();
    EXPECT_EQ(t.first(), QStringLiteral("INCLUIRRPS"));
    EXPECT_EQ(t.last(), QStringLiteral("SALVARRPS"));
    for (const char* linha : {"NumeroRps=4010", "SerieRps=A1", "TipoTributacao=6", "RazaoSocialTomador=MERCADO SUL ALIMENTOS LTDA",
                              "InscricaoMunicipalPrestador=555555", "InscricaoMunicipalTomador=777",
                              "CodigoTributacaoMunicipio=1401", "ValorPis=3,25", "ValorCofins=15", "ValorCsll=5", "ValorIr=7,5",
                              "ValorInss=0", "QuantidadeServicos=3", "DiscriminacaoServico=MANUTENÇÃO DE CÂMARA FRIA",
                              "ValorUnitarioServico=200", "AliquotaISS=5", "IssRetido=2", "idIntegracao=1010",
                              // the blank that stands for no print data is trimmed as every tag value is
                              "dadosimpressao=|Observacao=Serviço de frete",
                              "EmailDestinatario=nfe@mercadosul.com.br;compras@mercadosul.com.br",
                              "Assunto=NOTA FISCAL DE SERVICO ELETRONICA : 4010"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(linha))) << linha << "\n" << t.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(t.join(QString()).contains(QLatin1String("IMPRESSORA=")));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT ARQUIVO_TX2 FROM ZORVA_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = 1010")).toString(),
              textoTX2(t));

    // In production the company's own municipal registration; with one title, its print data.
    db.exec(QStringLiteral("UPDATE ZORVA_NFE.PARAMETROS SET IDENTIFICACAO_AMBIENTE_NFE = 1"));
    titulos(1);
    const QStringList producao = rps();
    EXPECT_TRUE(producao.contains(QStringLiteral("InscricaoMunicipalPrestador=123987")));
    EXPECT_TRUE(producao.contains(QStringLiteral(
        "dadosimpressao=NumeroFatura=4010-1|ValorTotalLiquido=500|DataVencimentoFatura=10/04/2026|PrestacaoServ=xxxxx"
        "|ValorExtenso=quinhentos reais|EndCobranca=|Observacao=Serviço de frete")))
        << producao.join(QLatin1Char('\n')).toStdString();
}

struct CasoCidade {
    const char* nome;
    const char* cidade;
    int titulos;
    int faturas;
};

class FormaCidade : public TelaNFSe, public testing::WithParamInterface<CasoCidade> {};

TEST_P(FormaCidade, BiriguiWritesInvoicesAndServicesInBlocks)
{
    cidade(GetParam().cidade);
    titulos(GetParam().titulos);
    preparar();
    const QStringList t = rps();
    EXPECT_EQ(t.count(QStringLiteral("INCLUIRFATURA")), GetParam().faturas);
    EXPECT_EQ(t.count(QStringLiteral("INCLUIRSERVICO")), 2);
    EXPECT_EQ(t.count(QStringLiteral("SALVARSERVICO")), 2);
    for (const char* linha : {"Numerort=4010", "codigoseriert=A1", "NumeroNfd=0", "CodNaturezaOperacao=5933",
                              "EmailTomador=financeiro@demo.com.br", "TributadoNoMunicipio=True", "Irrf=7,5",
                              "Descricao=INSTALAÇÃO", "ImpostoRetido=False", "Aliquota=2"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(linha))) << linha << "\n" << t.join(QLatin1Char('\n')).toStdString();
    // The block words come in their order: the RPS, its invoices, its services, then the e-mail.
    EXPECT_LT(t.indexOf(QStringLiteral("SALVARRPS")), t.indexOf(QStringLiteral("INCLUIRSERVICO")));
    EXPECT_GT(t.indexOf(QStringLiteral("Assunto=NOTA FISCAL DE SERVICO ELETRONICA : 4010")), t.lastIndexOf(QStringLiteral("SALVARSERVICO")));
    EXPECT_FALSE(t.join(QLatin1Char('\n')).contains(QLatin1String("Transportadora=")));
}

INSTANTIATE_TEST_SUITE_P(NFSe, FormaCidade,
                         testing::Values(CasoCidade{"umTitulo", "BIRIGUI", 1, 0}, CasoCidade{"tresTitulos", "BIRIGUI", 3, 3},
                                         CasoCidade{"cidadeEmMinusculas", "Birigui", 3, 3}),
                         test::CaseName());

TEST_F(TelaNFSe, ALotIsResolvedByHandleAndAKnownRpsByItsNumber)
{
    cidade("Birigui");
    preparar();
    db.exec(QStringLiteral("UPDATE ZORVA_NFE.NOTA_FISCAL SET SITUACAO = 'D' WHERE ID_NOTA_FISCAL = 1010"));
    GravaClausulaIn(1, 1010);
    tela->Q_NFeSelecionada->Close();
    tela->Q_NFeSelecionada->Open();
    // First line: a new RPS, resolved by its handle; second: one the manager already holds.
    // The key dialog opens for the RPS in hand before the handle is resolved.
    QString numeroNoDialogo;
    interacao.onModal(QStringLiteral("F_eDocSetaChaveNFSe"), [&](test::FormDriver& f) {
        numeroNoDialogo = f.find<ui::TEdit>(QStringLiteral("edNFSe")).text();
        f.close();
    });
    responder("envia", QStringLiteral("H-55|recebido\r\nEspdManNFSeJaExiste: rps(4010) série(A1)\r\n"));
    responder("consulta", consulta("AUTORIZADA"));
    responder("consulta", consulta("AUTORIZADA"));
    tela->enviarLoteNFSe(*tela->Q_NFeSelecionada);
    EXPECT_EQ(situacao(), QStringLiteral("A"));
    EXPECT_EQ(numeroNoDialogo, QStringLiteral("4010"));

    const auto lotes = pedidos("/nfse/envia");
    ASSERT_EQ(lotes.size(), 1);
    const QString lote = param(lotes.first(), "arquivo");
    EXPECT_TRUE(lote.startsWith(QStringLiteral("formato=tx2\r\nnomecidade=Birigui\r\nINCLUIRRPS"))) << lote.toStdString();
    const auto resolve = pedidos("/nfse/resolve");
    ASSERT_EQ(resolve.size(), 1);
    EXPECT_EQ(param(resolve.first(), "NomeCidade"), QStringLiteral("Birigui")); // the company's own city
    EXPECT_EQ(param(resolve.first(), "Handle"), QStringLiteral("H-55"));
    const auto consultas = pedidos("/nfse/consulta");
    ASSERT_EQ(consultas.size(), 2);
    EXPECT_TRUE(QString::fromUtf8(consultas[0].target).contains(QLatin1String("Filtro=handle=H-55")));
    EXPECT_TRUE(QString::fromUtf8(consultas[1].target).contains(QLatin1String("Filtro=cnpj=11222333000181+and+nrps=4010+and+serie=A1")))
        << consultas[1].target.toStdString();
    EXPECT_EQ(linhas(ui::clGreen), (QStringList{"NFS-e: 4010 : Autorizada", "NFS-e: 4010 : Autorizada"}));
}

TEST_F(TelaNFSe, AKnownRpsTheManagerCannotFindIsReportedAndTheNextLineRead)
{
    preparar();
    GravaClausulaIn(1, 1010);
    tela->Q_NFeSelecionada->Close();
    tela->Q_NFeSelecionada->Open();
    responder("envia", QStringLiteral("EspdManNFSeJaExiste: rps(4010) série(A1)\r\n|\r\n"));
    responder("consulta", QStringLiteral("Nenhum registro encontrado"));
    tela->enviarLoteNFSe(*tela->Q_NFeSelecionada);
    EXPECT_EQ(linhas(ui::clRed), QStringList{QStringLiteral("O Manager e-Doc informou que o RPS 4010 série A1 já existe, mas a NFSe "
                                                            "não foi encontrada na consulta. Verifique no Manager e-Doc!")});
    EXPECT_EQ(situacao(), QStringLiteral("P"));
    EXPECT_TRUE(pedidos("/nfse/resolve").isEmpty());
}

// A line saying the RPS exists without naming it is reported; no consult asks for just any RPS.
TEST_F(TelaNFSe, AKnownRpsWithoutItsNumberIsReportedWithoutAConsult)
{
    preparar();
    GravaClausulaIn(1, 1010);
    tela->Q_NFeSelecionada->Close();
    tela->Q_NFeSelecionada->Open();
    responder("envia", QStringLiteral("EspdManNFSeJaExiste: RPS já cadastrado\r\n|\r\n"));
    tela->enviarLoteNFSe(*tela->Q_NFeSelecionada);
    EXPECT_EQ(linhas(ui::clRed), QStringList{QStringLiteral("O Manager e-Doc informou que o RPS já existe, mas não informou o número "
                                                            "do RPS: EspdManNFSeJaExiste: RPS já cadastrado")});
    EXPECT_TRUE(pedidos("/nfse/consulta").isEmpty());
    EXPECT_EQ(situacao(), QStringLiteral("P"));
}

TEST_F(TelaNFSe, ResolveTriesTheIntegrationIdThenTheRpsThenReturnsToTyping)
{
    preparar();
    db.exec(QStringLiteral("UPDATE ZORVA_NFE.NOTA_FISCAL SET SITUACAO = 'P' WHERE ID_NOTA_FISCAL = 1010"));
    GravaClausulaIn(1, 1010);
    tela->Q_NFeSelecionada->Close();
    tela->Q_NFeSelecionada->Open();
    responder("consulta", QStringLiteral("Nenhum registro"));
    responder("consulta", QStringLiteral("NENHUM"));
    tela->resolverNFSeManager(*tela->Q_NFeSelecionada);
    EXPECT_EQ(situacao(), QStringLiteral("D"));
    const QStringList log = tela->RichProgresso->Lines();
    for (const char* linha : {"Resolvendo...", "NFSe 4010", "Consultando primeira tentativa...", "  NFSe não localizada...",
                              "Consultando segunda tentativa......", "  NFSe não localizada, envie-a novamente..."})
        EXPECT_TRUE(log.contains(QString::fromUtf8(linha))) << linha;

    // Found at the second attempt: the answer decides.
    db.exec(QStringLiteral("UPDATE ZORVA_NFE.NOTA_FISCAL SET SITUACAO = 'P' WHERE ID_NOTA_FISCAL = 1010"));
    responder("consulta", QStringLiteral("Nenhum registro"));
    responder("consulta", consulta("CANCELADA", "Cancelada"));
    tela->resolverNFSeManager(*tela->Q_NFeSelecionada);
    EXPECT_EQ(situacao(), QStringLiteral("C"));
}

// The state word of an NFS-e answer: registered and pending go back to typing; the reason shown
// is the manager's motive, not the state.
struct CasoPalavra {
    const char* nome;
    const char* palavra;
    const char* motivo;
    const char* letra;
};

class PalavraNFSe : public TelaNFSe, public testing::WithParamInterface<CasoPalavra> {};

TEST_P(PalavraNFSe, LetraEMotivo)
{
    const CasoPalavra& c = GetParam();
    preparar();
    TRetornoManager r;
    tela->interpretarRetornoNFSe(consulta(c.palavra, c.motivo), r);
    EXPECT_EQ(r.situacao, QString::fromLatin1(c.letra));
    EXPECT_EQ(r.descricaoRetorno, QString::fromUtf8(c.motivo));
    EXPECT_EQ(r.id_documento, 1010);
}

INSTANTIATE_TEST_SUITE_P(Palavras, PalavraNFSe,
                         testing::Values(CasoPalavra{"Pendente", "PENDENTE", "Aguardando a prefeitura", "D"},
                                         CasoPalavra{"PendenteMinusculas", "pendente", "Aguardando", "D"},
                                         CasoPalavra{"Registrada", "REGISTRADA", "Lote registrado", "D"},
                                         CasoPalavra{"Autorizada", "AUTORIZADA", "Autorizada pela prefeitura", "A"},
                                         CasoPalavra{"Cancelada", "CANCELADA", "Cancelada a pedido", "C"}),
                         test::CaseName());

TEST_F(TelaNFSe, ARejectedAnswerDiscardsAtTheManagerAndADiscardWithoutHandleSaysWhy)
{
    preparar();
    responder("consulta", QStringLiteral("H-77"));
    responder("descarta", QStringLiteral("OK"));
    TRetornoManager r;
    tela->interpretarRetornoNFSe(consulta("REGISTRADA", "Registrada"), r);
    EXPECT_EQ(r.situacao, QStringLiteral("D"));
    EXPECT_EQ(r.id_documento, 1010);
    tela->processarRetornoNFSe(r);
    EXPECT_EQ(situacao(), QStringLiteral("D"));
    const auto descarte = pedidos("/nfse/descarta");
    ASSERT_EQ(descarte.size(), 1);
    EXPECT_EQ(param(descarte.first(), "handle"), QStringLiteral("H-77"));
    EXPECT_EQ(param(descarte.first(), "NomeCidade"), QStringLiteral("CHAPECO"));

    responder("consulta", QStringLiteral("Nenhum registro encontrado"));
    try {
        tela->descartarNFSe(1010);
        FAIL() << "no error";
    } catch (const std::exception& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Problemas ao descartar NFse do Manager e-Doc!NFSe não encontrada no "
                                                              "Manager e-Doc! CNPJ 11222333000181Código Integração: 1010"));
    }
}

TEST_F(TelaNFSe, EMailsGoToEachBillingAddressAndARecipientWithoutOneIsLogged)
{
    preparar();
    db.exec(QStringLiteral("UPDATE ZORVA_NFE.NOTA_FISCAL SET SITUACAO = 'A' WHERE ID_NOTA_FISCAL = 1010"));
    responder("consulta", QStringLiteral("H-1"));
    responder("email", QStringLiteral("OK,E-mail enviado"));
    responder("consulta", QStringLiteral("H-1"));
    responder("email", QStringLiteral("OK,E-mail enviado"));
    tela->enviarEmailNFSe(1010, QStringLiteral("MERCADO SUL"), QStringLiteral("4010"), 201);
    const auto emails = pedidos("/nfse/email");
    ASSERT_EQ(emails.size(), 2);
    EXPECT_EQ(param(emails[0], "EmailTomador"), QStringLiteral("compras@mercadosul.com.br"));
    EXPECT_EQ(param(emails[0], "Assunto"), QStringLiteral("Envio de Nota de Serviço Eletronica - 4010"));
    EXPECT_EQ(param(emails[0], "NomeCidade"), QStringLiteral("CHAPECO"));
    EXPECT_EQ(linhas(ui::clGreen).first(), QStringLiteral("E-mail enviado! Nota: 4010 ! Destinatário :MERCADO SUL"));

    tela->RichProgresso->Clear();
    tela->enviarEmailNFSe(1010, QStringLiteral("SEM EMAIL"), QStringLiteral("4010"), 300);
    EXPECT_EQ(linhas(ui::clRed), QStringList{QStringLiteral("Não existe email cadastrado para destinatário: SEM EMAIL, nota :4010")});
    EXPECT_EQ(pedidos("/nfse/email").size(), 2);
}

TEST_F(TelaNFSe, TheEMailCheckRefusesInvoicesNotIssued)
{
    preparar();
    GravaClausulaIn(1, 1010);
    tela->Q_NFeSelecionada->Close();
    tela->Q_NFeSelecionada->Open();
    interacao.acknowledge(QStringLiteral("Para a(s) NFSe(s) 4010 selecionada(s) não é permitido envio de email! Somente é permitido "
                                         "enviar e-mail de NFSes Autorizadas ou Canceladas! "));
    EXPECT_THROW(tela->gerenciaReenvioemailsNFSe(*tela->Q_NFeSelecionada), ui::Abort);
    LimpaClausulaIn(1);
    tela->Q_NFeSelecionada->Close();
    tela->Q_NFeSelecionada->Open();
    interacao.acknowledge(QStringLiteral("Atenção! Selecione uma NFS-e para prosseguir! "));
    EXPECT_THROW(tela->gerenciaReenvioemailsNFSe(*tela->Q_NFeSelecionada), ui::Abort);
    EXPECT_TRUE(interacao.scriptDone());
}

TEST_F(TelaNFSe, TheStatusAsksNothingAndLocksTheModes)
{
    preparar();
    tela->btnAtualizaStatus->setEnabled(true);
    const size_t antes = manager.requests().size();
    tela->atualizarStatusNFSe();
    EXPECT_EQ(manager.requests().size(), antes);
    EXPECT_FALSE(tela->btnAtualizaStatus->isEnabled());
    EXPECT_EQ(tela->lblAmbiente->Caption(), QStringLiteral("Produção"));
    EXPECT_EQ(tela->lblSefaz->Caption(), QStringLiteral("-"));
    EXPECT_FALSE(tela->comboModo->isEnabled());
}

TEST_F(TelaNFSe, ThePageOpensOnTheInvoicesHandedOverAndSendsFromTheButton)
{
    responder("envia", QStringLiteral("H-9|ok\r\n"));
    responder("consulta", consulta("AUTORIZADA"));
    tela = std::make_unique<TF_eDoc>();
    F_eDoc = tela.get();
    interacao.onModal(QStringLiteral("F_eDoc"), [&](test::FormDriver& f) {
        EXPECT_TRUE(tela->TabSheetNFSe->TabVisible());
        EXPECT_FALSE(tela->TabSheetCTe->TabVisible());
        EXPECT_EQ(tela->comboModo->Items(), QStringList{QStringLiteral("Normal")});
        EXPECT_EQ(tela->cxGridNFSeDBTb->RowCount(), 1);
        EXPECT_EQ(tela->cxGridNFSeDBTb->Row(0).DisplayText(QStringLiteral("VALOR_TOTAL")), QStringLiteral("1.000,00"));
        interacao.onModal(QStringLiteral("F_eDocSetaChaveNFSe"), [](test::FormDriver& d) { d.close(); });
        f.click(QStringLiteral("btnEnvia"));
        f.close();
    });
    LimpaClausulaIn(kChave);
    GravaClausulaIn(kChave, 1010);
    tela->gerenciarNFSe(kChave);
    EXPECT_EQ(situacao(), QStringLiteral("A"));
    EXPECT_EQ(pedidos("/nfse/envia").size(), 1);
}

// Not yet issued, the NFS-e previews as the conference report: marked, with its withheld taxes,
// ISS, items and the approximate tax burden at the company's configured rate.
TEST_F(TelaNFSe, ThePreviewOfANoteNotIssuedIsTheConferenceReport)
{
    dbside::insertRow(db, "ZORVA_NFE.NOTA_FISCAL_DUPLICATA", {{"ID_NOTA_FISCAL_DUPLICATA", 90}, {"ID_NOTA_FISCAL", 1010},
                                                              {"DATA_VENCIMENTO", QDateTime(QDate(2026, 5, 10), QTime(0, 0))},
                                                              {"VALOR", 250}});
    db.exec(QStringLiteral("UPDATE ZORVA_NFE.NOTA_FISCAL SET VALOR_TOTAL = 500 WHERE ID_NOTA_FISCAL = 1010"));
    db.exec(QStringLiteral("UPDATE ZORVA_NFE.PARAMETROS SET PERCENTUAL_APROX_TRIBUTOS_NFSE = 13.45 WHERE CODIGO_EMPRESA = 1"));
    // The first item's fiscal columns: its ICMS prints less the FCP.
    db.exec(QStringLiteral("UPDATE ZORVA_NFE.ITEM_NOTA SET NCM = '84158190', CST_ICMS = '041', CFOP = '5949', "
                           "BASE_CALCULO_ICMS = 300, VALOR_ICMS = 57, VALOR_FCP = 6, VALOR_IPI = 4.5, "
                           "ALIQUOTA_ICMS_V310 = 19, ALIQUOTA_IPI_V310 = 1.5 WHERE ID_ITEM_NOTA = 7001"));
    preparar();
    tela->TabSheetNFSe->setTabVisible(true);
    tela->cxGridNFSeDBTb->ToggleCheck(0, 0); // the row starts ticked (typing): untick and tick again
    tela->cxGridNFSeDBTb->ToggleCheck(0, 0);
    QStringList textos;
    interacao.onModal(QStringLiteral("F_Preview"), [&textos](test::FormDriver& f) {
        const report::Document& documento = f.find<TppViewer>(QStringLiteral("ppViewer1")).Document();
        for (int pagina = 0; pagina < documento.pageCount(); ++pagina)
            for (const report::Primitive& p : documento.page(pagina))
                if (p.kind == report::Primitive::Kind::Text)
                    textos << p.text;
        f.close();
    });
    tela->visualizarNFSe();
    for (const char* texto : {"Documento", "para", "Conferência", "4010", "MERCADO SUL ALIMENTOS LTDA", "7,50", "3,25", "5,00%",
                              "500,00", "67,25 (13,45%) Fonte IBPT", "MANUTENÇÃO DE CÂMARA FRIA", "INSTALAÇÃO", "2026-05-10", "250.00",
                              "Natureza", "5933", "NCM", "CST", "CFOP", "BC ICMS", "Vl. ICMS", "Vl. IPI", "% ICMS", "% IPI",
                              "84158190", "041", "5949", "51,00", "4,50", "19,00", "1,50"})
        EXPECT_TRUE(textos.contains(QString::fromUtf8(texto))) << texto << "\n" << textos.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(interacao.scriptDone());
    // Without a configured rate no burden is made up.
    EXPECT_EQ(TF_eDoc::valorAproxTributosNFSe(500, QVariant()), QString());
}

TEST_F(TelaNFSe, AnEmptyPageIsWarnedAbout)
{
    tela = std::make_unique<TF_eDoc>();
    F_eDoc = tela.get();
    interacao.acknowledge(QStringLiteral("Nenhum documento eletrônico (Próprio) a ser gerenciado"));
    LimpaClausulaIn(kChave);
    tela->gerenciarNFSe(kChave);
    EXPECT_TRUE(interacao.scriptDone());
}

} // namespace
} // namespace zorva::edoc_test
