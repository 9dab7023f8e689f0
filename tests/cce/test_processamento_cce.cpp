// A letter's processing and its event: what is stored, committed and rolled back for each outcome,
// the exact event request the manager receives, the answers applied, an accepted event whose
// recording failed, the e-mails per billing address, and every write of the save path failing once.
#include "FixtureCCe.h"

#include "database/FaultInjector.h"
#include "edoc/manager/DocumentoTX2.h"
#include "platform/ui/ExtCtrls.h"

namespace zorva::cce_test {
namespace {

const QString kEnvia = QStringLiteral("/ManagerAPIWeb/cte/envia");

class Processamento : public CartaCorrecao {
protected:
    QStringList log() const { return F_CartaCorrecaoEletronicaDetalheCTe->logProgresso->Lines(); }
    // The log's text, its lines joined as the message that wrote them ("\r" between them).
    QString textoLog() const { return log().join(u'\r'); }
    // The colour of the log's line that starts this text.
    ui::TColor corDaLinha(const QString& inicio) const
    {
        const QStringList linhas = log();
        for (int i = linhas.size() - 1; i >= 0; --i)
            if (!inicio.isEmpty() && linhas[i].startsWith(inicio.section(u'\r', 0, 0)))
                return F_CartaCorrecaoEletronicaDetalheCTe->logProgresso->LineColor(i);
        return ui::clDefault;
    }
    qint64 carta() const { return qint64(F_CartaCorrecaoEletronicaDetalheCTe->idCTeCCe); }
    QString tx2Enviado() const
    {
        const auto envios = pedidos("/ManagerAPIWeb/cte/envia");
        return envios.isEmpty() ? QString() : fakes::decodeFormValue(envios.last().body.mid(8));
    }
};

TEST_F(Processamento, CorrecaoSoInternaNaoChamaOManager)
{
    abre();
    novaCarta({{2, QStringLiteral("fisco novo")}});
    EXPECT_TRUE(tela->processarAlteracaoCCE());
    EXPECT_TRUE(manager.requests().isEmpty());
    EXPECT_EQ(log().last(), QStringLiteral("Corrigido o CTe internamente, campo corrigido não necessita ser enviado para Sefaz"));
    EXPECT_EQ(F_CartaCorrecaoEletronicaDetalheCTe->logProgresso->LineColor(log().size() - 1), ui::clGreen);
    EXPECT_EQ(estado(), (QStringList{QStringLiteral("%1|10|%2|0|%3||-|-").arg(carta()).arg(usuario, kCondicaoUso),
                                     QStringLiteral("1|%1|2|fisco novo|1|antes|0").arg(carta()),
                                     QStringLiteral("5353|antes|fisco novo")}));
}

TEST_F(Processamento, AutorizadaGravaProtocoloEventoETX2EEnviaEmail)
{
    abre();
    tela->idEvento = 1;
    novaCarta({{5, QStringLiteral("6353")}, {1, QStringLiteral("Obs & nova\r\nlinha")}});
    ASSERT_TRUE(tela->processarAlteracaoCCE()) << log().join(u'\n').toStdString();

    // The exact request: the form field arquivo, the TX2 text URL-encoded.
    const auto envios = pedidos("/ManagerAPIWeb/cte/envia");
    ASSERT_EQ(envios.size(), 1);
    EXPECT_EQ(envios[0].method, "POST");
    EXPECT_EQ(envios[0].header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(envios[0].header("User-Agent"), "Mozilla/3.0 (compatible; Indy Library)");
    EXPECT_EQ(envios[0].header("Cookie"), "ManagerAPIWeb=cnpj=11222333000181&grupo=MATRIZ&usuario=transmissor&senha=s3nh@;");
    const QString tx2 = tx2Enviado();
    EXPECT_EQ(envios[0].body, "arquivo=" + urlEncodeTX2(tx2));
    // The line break went as one blank, and the value is stored as it was sent.
    EXPECT_TRUE(envios[0].body.contains("valorAlterado_5%3DObs+%26+nova+linha%0D%0A")) << envios[0].body.constData();
    const QStringList linhas = tx2.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    EXPECT_EQ(linhas.mid(0, 4), (QStringList{"formato=tx2", "documento=CCE", "INCLUIR", "chavenota=" + kChave}));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^DHEVENTO=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d[+-]\\d\\d:\\d\\d$"))
                    .match(linhas[4])
                    .hasMatch())
        << linhas[4].toStdString();
    EXPECT_EQ(linhas.mid(5, 3), (QStringList{"SEQEVENTO=1", "descEvento_1=Carta de Correcao", "xCondUso_2=" + kCondicaoUso}));
    EXPECT_EQ(linhas.last(), QStringLiteral("SALVAR"));

    const auto eventos = manager.events();
    ASSERT_EQ(eventos.size(), 1);
    const QString protocolo = eventos[0].protocolo;
    EXPECT_EQ(estado()[0], QStringLiteral("%1|10|%2|1|%3|%4|registrado|tx2").arg(carta()).arg(usuario, kCondicaoUso, protocolo));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT TX2 FROM ZORVA_FIS.CTE_CCE")).toString(), tx2);
    EXPECT_EQ(estado().last(), QStringLiteral("6353|Obs & nova linha|")) << "the correction is committed";

    // Consult before the send; the e-mail to each billing address after it, in the query's order.
    const QList<fakes::FakeRequest> todos = manager.requests();
    EXPECT_TRUE(todos[0].target.startsWith("/ManagerAPIWeb/cte/consulta?limite=1&Campos=nprotenvio,chave,motivo,situacao,"));
    const auto emails = pedidos("/ManagerAPIWeb/cte/email");
    ASSERT_EQ(emails.size(), 2);
    EXPECT_EQ(emails[0].body, urlEncodeTX2(QStringLiteral("DOCUMENTO=CCE\r\nEmailDestinatario=fiscal@cliente.com.br\r\nChaveNota=")
                                           + kChave
                                           + QStringLiteral("\r\nAssunto=Envio+de+CTe\r\nTexto=Segue+em+anexo+o+XML+da+Carta+de+"
                                                            "Corre%C3%A7%C3%A3o+Eletr%C3%B4nica\r\nAnexaPDF=2\r\n")));
    EXPECT_TRUE(fakes::decodeFormValue(emails[1].body).contains(QStringLiteral("faturas%40cliente.com.br"))
                || fakes::decodeFormValue(emails[1].body).contains(QStringLiteral("faturas@cliente.com.br")));
    EXPECT_TRUE(log().contains(QStringLiteral("    > XML enviado para faturas@cliente.com.br")));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT USUARIO_ULTIMO_EMAIL FROM ZORVA_FIS.CTE_CCE")).toString(), usuario);
    EXPECT_EQ(tela->MainTable->FieldByName(QStringLiteral("ID_CTE_CCE")).AsInteger(), carta()) << "list on the letter";
}

struct CasoResposta {
    const char* nome;
    std::function<void(fakes::FakeManager&)> prepara;
    QString mensagem; // the red last line of the log
    bool postou;
};

class RespostaDoManager : public Processamento, public testing::WithParamInterface<CasoResposta> {};

TEST_P(RespostaDoManager, CartaFicaPendenteECorrecaoDesfeita)
{
    abre();
    GetParam().prepara(manager);
    novaCarta({{5, QStringLiteral("6353")}});
    EXPECT_FALSE(tela->processarAlteracaoCCE());
    EXPECT_EQ(!pedidos("/ManagerAPIWeb/cte/envia").isEmpty(), GetParam().postou);
    EXPECT_TRUE(textoLog().contains(GetParam().mensagem)) << log().join(u'/').toStdString();
    EXPECT_EQ(corDaLinha(GetParam().mensagem), ui::clRed);
    EXPECT_EQ(estado(), (QStringList{QStringLiteral("%1|10|%2|0|%3||-|-").arg(carta()).arg(usuario, kCondicaoUso),
                                     QStringLiteral("1|%1|5|6353|1|antes|1").arg(carta()), QStringLiteral("5353|antes|")}));
    EXPECT_TRUE(F_CartaCorrecaoEletronicaDetalheCTe->B_Grava->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    Casos, RespostaDoManager,
    testing::Values(
        CasoResposta{"Rejeitada",
                     [](fakes::FakeManager& m) {
                         m.setEventOutcome(kChave, {.situacao = "REJEITADA", .cstat = "236", .motivo = "Rejeição: Chave inválida"});
                     },
                     QStringLiteral("Rejeição: Chave inválida"), true},
        CasoResposta{"CTeEnviadaNaoAutorizada",
                     [](fakes::FakeManager& m) {
                         auto d = *m.document(kChave);
                         d.situacao = QStringLiteral("ENVIADA");
                         d.motivo = QStringLiteral("Lote em processamento");
                         m.put(d);
                     },
                     QStringLiteral("O CTe está com a situação ENVIADA e não AUTORIZADO! Regularize a situação do CTe. Lote em "
                                    "processamento"),
                     false},
        CasoResposta{"ConsultaVazia",
                     [](fakes::FakeManager& m) { m.inject(QStringLiteral("cte"), QStringLiteral("consulta"), {.body = ""}); },
                     QStringLiteral("CTe não localizado na Sefaz. Por favor verifique! "), false},
        CasoResposta{"ExcecaoNoEnvio",
                     [](fakes::FakeManager& m) {
                         m.injectException(QStringLiteral("cte"), QStringLiteral("envia"), QStringLiteral("EspdManException"),
                                           QStringLiteral("Documento inválido"));
                     },
                     QStringLiteral("Problemas ao enviar CCe!\rDocumento inválido"), true},
        CasoResposta{"ExcecaoNaConsulta",
                     [](fakes::FakeManager& m) {
                         m.injectException(QStringLiteral("cte"), QStringLiteral("consulta"), QStringLiteral("EspdManException"),
                                           QStringLiteral("Sem conexão"));
                     },
                     QStringLiteral("Ocorreu um erro durante a transmissão da CCe.\rSem conexão"), false}),
    [](const testing::TestParamInfo<CasoResposta>& info) { return std::string(info.param.nome); });

TEST_F(Processamento, ValorForaDoEsquemaNaoEhEnviadoENadaFicaPelaMetade)
{
    // Line breaks collapse to one blank and the ends are trimmed, so breaks or blanks alone leave
    // nothing; a long text stays long; characters outside Latin-1 cannot be sent.
    const std::pair<QString, QString> casos[] = {
        {QString(300, QLatin1Char('\r')), QStringLiteral("O valor alterado do campo xObs tem 0 caracteres; o evento aceita de 1 a 500.")},
        {QStringLiteral("\t\t"), QStringLiteral("O valor alterado do campo xObs tem 0 caracteres; o evento aceita de 1 a 500.")},
        {QStringLiteral("     "), QStringLiteral("O valor alterado do campo xObs tem 0 caracteres; o evento aceita de 1 a 500.")},
        {QStringLiteral("Entrega em Łódź"), QStringLiteral("O valor alterado do campo xObs tem caracteres que o evento não aceita: Łź")},
    };
    abre();
    for (const auto& [valor, mensagem] : casos) {
        novaCarta({{1, valor}});
        EXPECT_FALSE(tela->processarAlteracaoCCE());
        EXPECT_TRUE(textoLog().endsWith(QStringLiteral("Problemas ao enviar CCe!\r") + mensagem)) << log().join(u'/').toStdString();
        EXPECT_EQ(estado().last(), QStringLiteral("5353|antes|"));
        EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.CTE_CCE_ITEM")), 0) << "refused before the letter is stored";
    }
    EXPECT_TRUE(pedidos("/ManagerAPIWeb/cte/envia").isEmpty());
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.CTE_CCE"), QStringLiteral("NUMERO_PROTOCOLO IS NOT NULL")), 0);
}

TEST_F(Processamento, ReenvioDePendenteUsaProximoEventoSemDuplicarLinhas)
{
    abre();
    tela->idEvento = 0;
    manager.setEventOutcome(kChave, {.situacao = "REJEITADA", .cstat = "999", .motivo = "Rejeição: Erro"});
    novaCarta({{5, QStringLiteral("6353")}});
    ASSERT_FALSE(tela->processarAlteracaoCCE());
    manager.clearEventOutcome(kChave);
    adiciona({{1, QStringLiteral("nova obs")}});
    ASSERT_TRUE(tela->processarAlteracaoCCE()) << log().join(u'\n').toStdString();
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.CTE_CCE")), 1);
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.CTE_CCE_ITEM")), 2);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT SEQUENCIAL_EVENTO FROM ZORVA_FIS.CTE_CCE")).toInt(), 1);
}

TEST_F(Processamento, InsercaoQueFalhaNaoGravaNadaENomeiaAUltimaFalha)
{
    // Writes: the letter, then one per item.
    const std::pair<int, QString> casos[] = {
        {1, QStringLiteral("Erro ao Inserir o Evento de Correção.: ")},
        {2, QStringLiteral("Erro ao Inserir o Item do Evento de Correção.: ")},
        {3, QStringLiteral("Erro ao Inserir o Item do Evento de Correção.: ")},
    };
    abre();
    for (const auto& [escrita, mensagem] : casos) {
        SCOPED_TRACE(escrita);
        novaCarta({{5, QStringLiteral("6353")}, {2, QStringLiteral("fisco novo")}});
        const QStringList antes = estado();
        test::FaultInjector falhas(db);
        falhas.failAt(escrita);
        EXPECT_FALSE(tela->processarAlteracaoCCE());
        EXPECT_TRUE(falhas.fired());
        EXPECT_EQ(log().last(), mensagem + test::FaultInjector::message());
        EXPECT_EQ(estado(), antes);
        EXPECT_TRUE(manager.requests().isEmpty());
    }
}

TEST_F(Processamento, FalhaDoProcedimentoDeixaCartaGravadaEPendente)
{
    abre();
    db.replaceRoutine(QStringLiteral("ZORVA_FIS.PKG_CTE.GERAR_CORRECAO_CTE"),
                      [](db::Connection&, db::RoutineArgs&) -> QVariant { throw db::DbError(QStringLiteral("ORA-20001: falhou")); });
    novaCarta({{5, QStringLiteral("6353")}});
    EXPECT_FALSE(tela->processarAlteracaoCCE());
    EXPECT_EQ(log().last(), QStringLiteral("Erro ao Processar as Correção. Erro: ORA-20001: falhou"));
    EXPECT_TRUE(manager.requests().isEmpty());
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.CTE_CCE")), 1);
    EXPECT_EQ(estado().last(), QStringLiteral("5353|antes|"));
}

TEST_F(Processamento, CampoQueNaoExisteNoCTeEhRecusado)
{
    abre();
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.TAG_CCE_CTE SET CAMPO_CTE = 'NAO_EXISTE' WHERE ID_TAG_CCE_CTE = 5"));
    novaCarta({{2, QStringLiteral("fisco")}, {5, QStringLiteral("6353")}});
    EXPECT_FALSE(tela->processarAlteracaoCCE());
    EXPECT_TRUE(log().last().startsWith(QStringLiteral("Erro ao Processar as Correção. Erro: ORA-20001: Campo \"NAO_EXISTE\"")))
        << log().last().toStdString();
    EXPECT_EQ(estado().last(), QStringLiteral("5353|antes|")) << "nothing of the letter applied";
}

TEST_F(Processamento, EventoAceitoSemRegistroEhGravadoNaNovaTentativaSemReenviar)
{
    abre();
    tela->idEvento = 1;
    novaCarta({{5, QStringLiteral("6353")}});
    test::FaultInjector falhas(db);
    // The writes of a letter: letter, item, correction, then the authorisation's update.
    falhas.failAt(4);
    EXPECT_FALSE(tela->processarAlteracaoCCE());
    ASSERT_TRUE(falhas.fired());
    ASSERT_EQ(manager.events().size(), 1);
    EXPECT_FALSE(manager.events()[0].protocolo.isEmpty()) << "the authority accepted it";
    EXPECT_EQ(estado()[0], QStringLiteral("%1|10|%2|0|%3||-|-").arg(carta()).arg(usuario, kCondicaoUso));
    EXPECT_EQ(estado().last(), QStringLiteral("5353|antes|"));
    const QString tx2 = tx2Enviado();

    falhas.clear();
    ASSERT_TRUE(tela->processarAlteracaoCCE()) << log().join(u'\n').toStdString();
    EXPECT_EQ(manager.events().size(), 1) << "not sent again";
    EXPECT_EQ(pedidos("/ManagerAPIWeb/cte/envia").size(), 1);
    EXPECT_EQ(estado()[0], QStringLiteral("%1|10|%2|1|%3|%4|registrado|tx2")
                               .arg(carta())
                               .arg(usuario, kCondicaoUso, manager.events()[0].protocolo));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT TX2 FROM ZORVA_FIS.CTE_CCE")).toString(), tx2);
    EXPECT_EQ(estado().last(), QStringLiteral("6353|antes|"));
}

// Each write of the save path fails once: the database as before the save (or, once the letter
// was committed, as a pending letter), the items still in the editor, and the retry storing what
// an undisturbed save stores.
TEST_F(Processamento, CadaEscritaFalhaUmaVez)
{
    const QList<ItemCCe> itens{{5, QStringLiteral("6353")}, {2, QStringLiteral("fisco novo")}};
    int escritas = 0;
    QStringList esperado;
    {
        abre();
        novaCarta(itens);
        test::FaultInjector contagem(db);
        ASSERT_TRUE(tela->processarAlteracaoCCE());
        escritas = contagem.writes();
        esperado = estado();
    }
    ASSERT_GE(escritas, 5);
    for (int ponto = 1; ponto <= escritas; ++ponto) {
        SCOPED_TRACE(ponto);
        db.exec(QStringLiteral("DELETE FROM ZORVA_FIS.CTE_CCE_ITEM"));
        db.exec(QStringLiteral("DELETE FROM ZORVA_FIS.CTE_CCE"));
        db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE SET CFOP = 5353, OBSERVACOES_GERAIS = 'antes', OBSERVACOES_FISCO = NULL"));
        tela.reset();
        // A manager of its own per point: each run sends the same letter's first event.
        fakes::FakeManager servidor;
        fakes::FakeManagerDocument cte;
        cte.kind = QStringLiteral("cte");
        cte.chave = kChave;
        servidor.put(cte);
        db.exec(QStringLiteral("UPDATE ZORVA_NFE.PARAMETROS SET EDOC_PORTA = :porta"), {{"porta", QString::number(servidor.port())}});
        abre();
        tela->idEvento = 1;
        F_CartaCorrecaoEletronicaDetalheCTe->idCTeCCe = double(esperado[0].section(u'|', 0, 0).toLongLong());
        F_CartaCorrecaoEletronicaDetalheCTe->Q_CTeCCeItem->Close();
        F_CartaCorrecaoEletronicaDetalheCTe->Q_CTeCCeItem->ParamByName(QStringLiteral("id_cte_cce"))
            .SetValue(qint64(F_CartaCorrecaoEletronicaDetalheCTe->idCTeCCe));
        F_CartaCorrecaoEletronicaDetalheCTe->Q_CTeCCeItem->Open();
        itemEditor.fila << itens;
        ItemEditorFalso(itemEditor).mostrar(*F_CartaCorrecaoEletronicaDetalheCTe->Q_CTeCCeItem, {});
        // Same item ids as the undisturbed run.
        db::Dataset& cache = *F_CartaCorrecaoEletronicaDetalheCTe->Q_CTeCCeItem;
        cache.First();
        for (int i = 1; !cache.Eof(); cache.Next(), ++i) {
            cache.Edit();
            cache.FieldByName(QStringLiteral("ID_CTE_CCE_ITEM")).SetValue(i);
            cache.Post();
        }
        const QStringList antes = estado();

        test::FaultInjector falhas(db);
        falhas.failAt(ponto);
        const bool ok = tela->processarAlteracaoCCE();
        ASSERT_TRUE(falhas.fired());
        if (ok) {
            // The e-mail stamp failing is only logged: the letter is authorised all the same.
            EXPECT_TRUE(log().join(u'\n').contains(QStringLiteral("Falha no envio de Email"))) << log().join(u'\n').toStdString();
            EXPECT_EQ(estado(), esperado);
            continue;
        }
        EXPECT_EQ(log().last().isEmpty(), false);
        EXPECT_EQ(cache.RecordCount(), 2) << "the items stay in the editor";
        const QStringList depois = estado();
        EXPECT_EQ(depois.last(), antes.last()) << "the CT-e's correction rolled back";
        EXPECT_TRUE(depois[0] == antes.value(0) || depois[0].endsWith(QStringLiteral("|0|") + kCondicaoUso + QStringLiteral("||-|-")))
            << depois[0].toStdString();
        falhas.clear();
        ASSERT_TRUE(tela->processarAlteracaoCCE()) << log().join(u'\n').toStdString();
        QStringList semProtocolo = estado(), esperadoSemProtocolo = esperado;
        for (QString* l : {&semProtocolo[0], &esperadoSemProtocolo[0]})
            *l = l->section(u'|', 0, 4) + l->section(u'|', 6);
        EXPECT_EQ(semProtocolo, esperadoSemProtocolo);
        EXPECT_EQ(servidor.events().size(), 1) << "one event reaches the authority";
    }
}

TEST_F(Processamento, ReenvioDeEmailPorEnderecoFAEPerguntaAntes)
{
    abre();
    db.exec(QStringLiteral("INSERT INTO ZORVA_FIS.CTE_CCE (ID_CTE_CCE, ID_CTE, SEQUENCIAL_EVENTO) VALUES (5, 10, 0)"));
    tela->MainTable->Close();
    tela->MainTable->Open();
    script.answer(ui::mrYes, QStringLiteral("Deseja reenviar XML da Carta de Correção Eletrônica ?"));
    script.acknowledge(QStringLiteral("Enviada para: faturas@cliente.com.br"));
    tela->B_Print->Click();
    EXPECT_EQ(pedidos("/ManagerAPIWeb/cte/email").size(), 2);
    EXPECT_EQ(script.prompts().back().text,
              QStringLiteral("XML da Carta de Correção Eletrônica enviado com sucesso para o Destinatário do CTe!\rEnviada para: "
                             "faturas@cliente.com.br"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT USUARIO_ULTIMO_EMAIL FROM ZORVA_FIS.CTE_CCE WHERE ID_CTE_CCE = 5")).toString(),
              usuario)
        << "a pending letter is stamped too";

    db.exec(QStringLiteral("UPDATE ZORVA_VEN.ENTIDADE_EMAIL SET TIPO_MAIL = 'FI'"));
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE_CCE SET USUARIO_ULTIMO_EMAIL = NULL"));
    script.answer(ui::mrYes, QStringLiteral("Deseja reenviar"));
    script.acknowledge(QStringLiteral("Problemas ao reenviar e-mail!\rNão Existe Emails Cadastrados para o Destinatário."));
    tela->B_Print->Click();
    EXPECT_TRUE(script.scriptDone());
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT USUARIO_ULTIMO_EMAIL FROM ZORVA_FIS.CTE_CCE")), QVariant());
}

} // namespace
} // namespace zorva::cce_test
