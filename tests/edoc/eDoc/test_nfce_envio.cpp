// The coupon's send as NFC-e through the screen's public methods, against the fake manager: the
// request text (golden files), the states an answer leads to, the resolve of a coupon left in
// processing, the checks before anything is sent, and the log stored on the coupon.
#include "CupomFixture.h"

#include "main/CaseName.h"

namespace zorva::edoc_test {
namespace {

using Envio = CupomFixture;

struct CasoTexto {
    const char* nome;
    double cupom;
    const char* chave;
    const char* arquivo;
};

class TextoNFCe : public CupomFixture, public testing::WithParamInterface<CasoTexto> {};

const CasoTexto kTextos[] = {
    {"ConsumidorAnonimoDinheiroComTroco", kCupomAnonimo, "50250612345678000195650010000001231000000100", "anonimo.tx2"},
    {"ConsumidorComCpfEEndereco", kCupomConsumidor, "50250612345678000195650010000001241000000115", "consumidor.tx2"},
};

TEST_P(TextoNFCe, RequisicaoIgualAoArquivo)
{
    ASSERT_TRUE(tela->EnviarNFCe(GetParam().cupom, &fita, normal(), teNFCE));
    ASSERT_EQ(manager.lots().size(), 1);
    const QString texto = manager.lots().first();
    confereGolden(QLatin1String(GetParam().arquivo), texto);
    EXPECT_EQ(coluna(GetParam().cupom, "TXT2").toString(), texto) << "the request is stored on the coupon";
    EXPECT_TRUE(manager.document(QLatin1String(GetParam().chave)).has_value());
}

INSTANTIATE_TEST_SUITE_P(Cupons, TextoNFCe, testing::ValuesIn(kTextos), test::CaseName());

TEST_F(Envio, TagsDoConsumidorAnonimoEDoPagamentoEmDinheiro)
{
    ASSERT_TRUE(tela->EnviarNFCe(kCupomAnonimo, &fita, normal(), teNFCE));
    const QStringList linhas = manager.lots().first().split(QStringLiteral("\r\n"));
    for (const char* ausente : {"XNOME_E04=", "XLGR_E06=", "CPF_E03=", "CNPJ_E02=", "CEP_E13="})
        EXPECT_FALSE(linhas.filter(QRegularExpression(QStringLiteral("^") + QLatin1String(ausente))).size()) << ausente;
    EXPECT_TRUE(linhas.contains(QStringLiteral("CSOSN_N12A=102"))) << "CST 102 is a simple-regime code";
    EXPECT_TRUE(linhas.contains(QStringLiteral("ORIG_N11=0")));
    EXPECT_FALSE(linhas.filter(QRegularExpression(QStringLiteral("^(CST_N12|VBC_N15|PICMS_N16)="))).size());
    EXPECT_TRUE(linhas.contains(QStringLiteral("VPAG_YA03=50.00"))) << "cash is the amount received plus the change";
    EXPECT_TRUE(linhas.contains(QStringLiteral("VTROCO_YA09=5.00")));
    EXPECT_TRUE(linhas.contains(QStringLiteral("Impressora=IMPRESSORA-CAIXA")));
    EXPECT_EQ(linhas.indexOf(QStringLiteral("SALVAR")), linhas.size() - 2) << "SALVAR closes the text";
}

// The sales intermediary of the coupon's order category, and the note that brings its tags.
class Intermediador : public CupomFixture {
protected:
    void vigencia(const QDate& data)
    {
        int id = 1;
        for (double versao : {1.0, 1.1, 1.2})
            db.insert("ZORVA_PDV.VIGENCIA_NOTA_TECNICA", {{"ID_VIGENCIA_NOTA_TECNICA", id++}, {"CODIGO_TECNICO", "2020.006"},
                                                          {"MODELO_DOCUMENTO", "65"}, {"VERSAO", versao}, {"AMBIENTE", "P"},
                                                          {"DATA_VIGENCIA", QDateTime(data, QTime(0, 0))}});
        db.insert("ZORVA_PDV.CATEGORIA_PEDIDO", {{"SEQUENCIAL_CATEGORIA_PEDIDO", 1}, {"DESCRICAO", "Marketplace"},
                                                 {"UTILIZA_INTERMEDIADOR", 1}, {"CNPJ_INTERMEDIADOR", "99888777000100"},
                                                 {"IDENTIFICACAO_PERFIL", "loja-zorva"}});
        db.exec(QStringLiteral("UPDATE ZORVA_PDV.CUPOM SET SEQUENCIAL_CATEGORIA_PEDIDO = 1 WHERE ID_CUPOM = 11"));
        tela->lblAmbiente->setCaption(QStringLiteral("Produção"));
    }
    QStringList enviar()
    {
        tela->EnviarNFCe(kCupomConsumidor, &fita, normal(), teNFCE);
        return manager.lots().value(0).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
};

TEST_F(Intermediador, NotaEmVigorEscreveIndicadorEParteYB)
{
    vigencia(QDate(2021, 4, 5));
    const QStringList linhas = enviar();
    for (const char* linha : {"INDINTERMED_B25C=1", "CNPJ_YA05=99888777000100", "INCLUIRPARTE=YB", "CNPJ_YB02=99888777000100",
                              "IDCADINTTRAN_YB03=loja-zorva", "SALVARPARTE=YB"})
        EXPECT_TRUE(linhas.contains(QLatin1String(linha))) << linha;
}

TEST_F(Intermediador, NotaAindaNaoVigenteNaoEscreveNada)
{
    vigencia(QDate(2099, 1, 1));
    const QStringList linhas = enviar();
    ASSERT_FALSE(linhas.isEmpty());
    EXPECT_FALSE(linhas.filter(QRegularExpression(QStringLiteral("^(INDINTERMED_B25C|CNPJ_YA05|CNPJ_YB02)="))).size());
    EXPECT_FALSE(linhas.contains(QStringLiteral("INCLUIRPARTE=YB")));
}

TEST_F(Intermediador, MeioDePagamento17AntesDaVigenciaInterrompeOEnvio)
{
    vigencia(QDate(2099, 1, 1));
    db.exec(QStringLiteral("UPDATE ZORVA_PDV.FORMA_PAGAMENTO SET CODIGO_FORMA_PGTO_SEFAZ = '17' WHERE ID_FORMA_PAGAMENTO = 2"));
    EXPECT_FALSE(tela->EnviarNFCe(kCupomConsumidor, &fita, normal(), teNFCE));
    EXPECT_TRUE(manager.lots().isEmpty());
    EXPECT_EQ(coluna(kCupomConsumidor, "SITUACAO").toString(), QStringLiteral("P"));
    const QStringList log = tela->RichProgresso->Lines();
    ASSERT_FALSE(log.isEmpty());
    EXPECT_EQ(log.last(), QStringLiteral("Atenção! Os Códigos de Meio de Pagamento (16, 17, 18 e 19) só estarão válidos a partir do "
                                         "dia 01/01/2099 00:00:00 para o ambiente de Produção."));
}

struct CasoResposta {
    const char* nome;
    const char* situacao;
    const char* cstat;
    const char* motivo;
    bool resultado;
    const char* letra;
    bool ficaNoManager;
    ui::TColor cor;
};

class RespostaEnvio : public CupomFixture, public testing::WithParamInterface<CasoResposta> {};

const CasoResposta kRespostas[] = {
    {"Autorizada", "AUTORIZADA", "100", "Autorizado o uso da NF-e", true, "A", true, ui::clGreen},
    {"Rejeitada", "REJEITADA", "225", "Rejeicao: Falha no Schema XML do lote de NFe", false, "D", false, ui::clRed},
    {"EmProcessamento", "ENVIADA", "105", "Lote em processamento", false, "P", true, ui::clRed},
    {"AutorizadaMasEmDuplicidade", "AUTORIZADA", "204", "Rejeicao: Duplicidade de NF-e", false, "P", true, ui::clRed},
    {"Denegada", "DENEGADA", "302", "Uso Denegado: Irregularidade fiscal do destinatario", true, "G", true, ui::clRed},
};

TEST_P(RespostaEnvio, SituacaoDoCupom)
{
    const CasoResposta& c = GetParam();
    fakes::FakeManagerDocument resposta;
    resposta.situacao = QLatin1String(c.situacao);
    resposta.cstat = QLatin1String(c.cstat);
    resposta.motivo = QLatin1String(c.motivo);
    manager.setOutcome(kChaveAnonimo, resposta);

    EXPECT_EQ(tela->EnviarNFCe(kCupomAnonimo, &fita, normal(), teNFCE), c.resultado);
    EXPECT_EQ(coluna(kCupomAnonimo, "SITUACAO").toString().toStdString(), c.letra);
    EXPECT_EQ(manager.document(kChaveAnonimo).has_value(), c.ficaNoManager) << "a rejected coupon is discarded at the manager";
    const QStringList coloridas = linhas(c.cor);
    ASSERT_FALSE(coloridas.isEmpty());
    if (QLatin1String(c.letra) == QLatin1String("A")) {
        EXPECT_EQ(coloridas.first(), QStringLiteral("   Autorizado o uso da NFCe"));
        EXPECT_FALSE(coluna(kCupomAnonimo, "NUMERO_PROTOCOLO").toString().isEmpty());
        EXPECT_TRUE(coluna(kCupomAnonimo, "DATA_AUTORIZACAO").toDateTime().isValid());
    }
    EXPECT_FALSE(coluna(kCupomAnonimo, "RETORNO_SEFAZ").toString().isEmpty());
    const QString log = coluna(kCupomAnonimo, "LOG_OPERACAO_VENDA").toString();
    EXPECT_TRUE(log.contains(QStringLiteral("Início do Envio da NFCe a SEFAZ")));
    EXPECT_TRUE(log.contains(QStringLiteral("Processando retorno da SEFAZ...")));
}

INSTANTIATE_TEST_SUITE_P(Respostas, RespostaEnvio, testing::ValuesIn(kRespostas), test::CaseName());

TEST_F(Envio, CupomEmProcessamentoResolvidoFicaAutorizado)
{
    fakes::FakeManagerDocument processando;
    processando.situacao = QStringLiteral("ENVIADA");
    processando.cstat = QStringLiteral("105");
    processando.motivo = QStringLiteral("Lote em processamento");
    manager.setOutcome(kChaveAnonimo, processando);
    ASSERT_FALSE(tela->EnviarNFCe(kCupomAnonimo, &fita, normal(), teNFCE));
    ASSERT_EQ(coluna(kCupomAnonimo, "SITUACAO").toString(), QStringLiteral("P"));

    fakes::FakeManagerDocument autorizada;
    autorizada.protocolo = QStringLiteral("150250000012345");
    autorizada.dtAutorizacao = QStringLiteral("10/06/2025 14:35:00");
    manager.setResolveOutcome(kChaveAnonimo, autorizada);
    const QString resposta = tela->ResolverNFCe(kCupomAnonimo, kChaveAnonimo, &fita, teNFCE);

    EXPECT_TRUE(resposta.startsWith(QStringLiteral("Documento resolvido")));
    EXPECT_EQ(coluna(kCupomAnonimo, "SITUACAO").toString(), QStringLiteral("A"));
    EXPECT_EQ(coluna(kCupomAnonimo, "NUMERO_PROTOCOLO").toString(), QStringLiteral("150250000012345"));
    EXPECT_EQ(coluna(kCupomAnonimo, "DATA_AUTORIZACAO").toDateTime(), QDateTime(QDate(2025, 6, 10), QTime(14, 35)));
}

TEST_F(Envio, ResolverDeCupomJaAutorizadoRecusaENaoMexe)
{
    ASSERT_TRUE(tela->EnviarNFCe(kCupomAnonimo, &fita, normal(), teNFCE));
    const int pedidos = manager.requests().size();
    EXPECT_TRUE(tela->ResolverNFCe(kCupomAnonimo, kChaveAnonimo, &fita, teNFCE).isEmpty());
    EXPECT_TRUE(fita.Lines().contains(QStringLiteral("   Somente os Cupons com a situação em: Processamento, Registrado, "
                                                     "Enviado ou Recebido podem ser resolvidos!")));
    EXPECT_EQ(manager.requests().size(), pedidos + 1) << "only the consult";
    EXPECT_EQ(coluna(kCupomAnonimo, "SITUACAO").toString(), QStringLiteral("A"));
}

struct CasoRecusa {
    const char* nome;
    std::function<void(test::TestDatabase&)> preparar;
    const char* mensagem;
};

class RecusaAntesDoEnvio : public CupomFixture, public testing::WithParamInterface<CasoRecusa> {};

const CasoRecusa kRecusas[] = {
    {"CupomSemItens", [](test::TestDatabase& db) { db.exec(QStringLiteral("DELETE ZORVA_PDV.CUPOM_ITEM WHERE ID_CUPOM = 10")); },
     "Atenção! O cupom não possui itens e não pode ser enviado!"},
    {"PagamentoMenorQueOTotal",
     [](test::TestDatabase& db) { db.exec(QStringLiteral("UPDATE ZORVA_PDV.CUPOM_RECEBIMENTO SET VALOR = 44.99 WHERE ID_CUPOM = 10")); },
     "Atenção! A soma dos recebimentos (44.99) é menor que o total do cupom (45.00)!"},
};

TEST_P(RecusaAntesDoEnvio, MensagemNoLogESituacaoMantida)
{
    GetParam().preparar(db);
    EXPECT_FALSE(tela->EnviarNFCe(kCupomAnonimo, &fita, normal(), teNFCE));
    EXPECT_EQ(coluna(kCupomAnonimo, "SITUACAO").toString(), QStringLiteral("D"));
    EXPECT_TRUE(manager.lots().isEmpty());
    EXPECT_TRUE(fita.Lines().contains(QStringLiteral("   ") + QString::fromUtf8(GetParam().mensagem)));
    EXPECT_TRUE(coluna(kCupomAnonimo, "LOG_OPERACAO_VENDA").toString().contains(QString::fromUtf8(GetParam().mensagem)));
}

INSTANTIATE_TEST_SUITE_P(Cupons, RecusaAntesDoEnvio, testing::ValuesIn(kRecusas), test::CaseName());

TEST_F(Envio, AvisosDeSituacaoEDeMotivoDeContingencia)
{
    db.exec(QStringLiteral("UPDATE ZORVA_PDV.CUPOM SET SITUACAO = 'P' WHERE ID_CUPOM = 10"));
    TFormaEmissao offline;
    offline.codigo = 9;
    offline.descricao = QStringLiteral("OFFLINE");
    interacao.answer(ui::mrOk).answer(ui::mrOk);
    EXPECT_FALSE(tela->EnviarNFCe(kCupomAnonimo, &fita, offline, teNFCE));
    EXPECT_EQ(interacao.messages(),
              (QStringList{QStringLiteral("Atenção! Somente é permitido enviar NFCe em Digitação!\n"
                                          "Utilize o botão resolver caso tenha NFCe em Processamento."),
                           QStringLiteral("Atenção! Informe o motivo da Contingência para prosseguir! ")}));
    EXPECT_TRUE(manager.lots().isEmpty());
    EXPECT_EQ(coluna(kCupomAnonimo, "TIPO_EMISSAO_NFCE").toInt(), 9) << "the chosen mode while not transmitted";
}

TEST_F(Envio, ChaveOfflineReenviadaEmModoNormalIgnoraOModo)
{
    const QString chaveOffline = QStringLiteral("50250612345678000195650010000001239000000105");
    db.exec(QStringLiteral("UPDATE ZORVA_PDV.CUPOM SET CHAVE_ACESSO = :c WHERE ID_CUPOM = 10"), {{"c", chaveOffline}});
    tela->EnviarNFCe(kCupomAnonimo, &fita, normal(), teNFCE);
    ASSERT_EQ(manager.lots().size(), 1);
    const QStringList linhas = manager.lots().first().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    EXPECT_EQ(linhas.last(), QStringLiteral("ignorarmodo=true"));
    EXPECT_EQ(linhas.at(linhas.size() - 2), QStringLiteral("SALVAR"));
}

TEST_F(Envio, NumeracaoAutomaticaNoManagerRecusaSemMudarOCupom)
{
    manager.setNumeroAutomatico(true);
    EXPECT_FALSE(tela->EnviarNFCe(kCupomAnonimo, &fita, normal(), teNFCE));
    EXPECT_EQ(coluna(kCupomAnonimo, "SITUACAO").toString(), QStringLiteral("D"));
    const QString vermelho = fita.Lines().join(QLatin1Char('\n'));
    EXPECT_EQ(linhas(ui::clRed).value(0), QStringLiteral("   Atenção! Operação não permitida!"));
    EXPECT_TRUE(vermelho.contains(QStringLiteral("O ducumento NFC-e está com numeração"))) << vermelho.toStdString();
    EXPECT_TRUE(manager.lots().isEmpty());
}

TEST_F(Envio, ExcecaoDeStandByDoManager)
{
    manager.injectException(QStringLiteral("nfce"), QStringLiteral("envia"), QStringLiteral("EspdManNFCeStandByException"),
                            QStringLiteral("Manager em stand-by"));
    EXPECT_FALSE(tela->EnviarNFCe(kCupomAnonimo, &fita, normal(), teNFCE));
    EXPECT_TRUE(tela->exceptionStandBy);
    EXPECT_EQ(coluna(kCupomAnonimo, "SITUACAO").toString(), QStringLiteral("D")) << "the manager knows no document";
}

TEST_F(Envio, LogSemPainelGuardaAOcorrenciaEComIdZeroNaoGrava)
{
    tela->RegistrarLogNFCe(QStringLiteral("Cupom enviado em segundo plano"), nullptr, kCupomAnonimo);
    EXPECT_EQ(coluna(kCupomAnonimo, "LOG_OPERACAO_ENVIO").toString(), QStringLiteral("Cupom enviado em segundo plano"));
    tela->RegistrarLogNFCe(QStringLiteral("nada"), nullptr, 0);
    tela->RegistrarLogNFCe(QStringLiteral("primeira"), &fita, kCupomAnonimo);
    tela->RegistrarLogNFCe(QStringLiteral("segunda"), &fita, kCupomAnonimo);
    const QString log = coluna(kCupomAnonimo, "LOG_OPERACAO_VENDA").toString();
    EXPECT_TRUE(log.contains(QStringLiteral("primeira")));
    EXPECT_FALSE(log.contains(QStringLiteral("segunda"))) << "the stored log is the panel before the current line";
    EXPECT_EQ(fita.Lines(), (QStringList{QStringLiteral("   primeira"), QStringLiteral("   segunda")}));
}

TEST_F(Envio, GerenciadorSoGravaNoGravarJuntandoAoLogGuardado)
{
    tela->RegistrarLogNFCe(QStringLiteral("do caixa"), &fita, kCupomAnonimo);
    tela->RegistrarLogNFCe(QStringLiteral("Gravar"), &fita, kCupomAnonimo);
    ui::TRichEdit painel;
    tela->setarParametrosEDocNFCe(1, tcDBE, 1, oeGerenciadoreDOC);
    tela->RegistrarLogNFCe(QStringLiteral("do gerenciador"), &painel, kCupomAnonimo);
    EXPECT_FALSE(coluna(kCupomAnonimo, "LOG_OPERACAO_VENDA").toString().contains(QStringLiteral("do gerenciador")));
    tela->RegistrarLogNFCe(QStringLiteral("Gravar"), &painel, kCupomAnonimo);
    const QString log = coluna(kCupomAnonimo, "LOG_OPERACAO_VENDA").toString();
    EXPECT_TRUE(log.contains(QStringLiteral("do caixa")));
    EXPECT_TRUE(log.contains(QStringLiteral("do gerenciador")));
    EXPECT_LT(log.indexOf(QStringLiteral("do caixa")), log.indexOf(QStringLiteral("do gerenciador")));
    EXPECT_EQ(painel.Lines(), QStringList{QStringLiteral("   do gerenciador")});
}

TEST_F(Envio, ParametrosDoPdvIncompletosSaoRecusados)
{
    db.exec(QStringLiteral("UPDATE ZORVA_PDV.PARAMETROS SET EDOC_GRUPO = '  '"));
    try {
        tela->setarParametrosEDocNFCe(1, tcDBE, 1, oePDV);
        FAIL() << "a blank group";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Atenção! Grupo não configurado!");
    }
    EXPECT_NO_THROW(tela->setarParametrosEDocNFCe(99, tcDBE, 0, oePDV)) << "a company without parameters changes nothing";
}

} // namespace
} // namespace zorva::edoc_test
