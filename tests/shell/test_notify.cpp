/*
 * Drives the notification composer against a test database: entities become recipient rows, the
 * text and attachments are composed, and sending writes to ZORVA.NOTIFICACAO and
 * ZORVA.NOTIFICACAO_ANEXO, which the tests read back. The fixture holds the database, the scripted
 * answers, the entities and the form. Tests either compose and press the send button, or hand a
 * list straight to notificar, which is the shorter way to its error handling. Scripted answers
 * have to be registered before the call that raises the dialog. The closing tests fail each write
 * of a queuing in turn and check the address, tag and file size helpers.
 */
#include "shell/C_PesquisaGlobal2.h"
#include "shell/U_Notify.h"

#include "database/FaultInjector.h"
#include "database/TestDatabase.h"
#include "interaction/ScriptedInteraction.h"
#include "platform/db/Query.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zorva;

namespace {

const QString kQueued = QStringLiteral("Notificações Geradas com Sucesso!");

// Gives 768 bytes, every value from 0 to 255 three times over. Zero bytes and values above 127
// show up an attachment that was cut short or converted as text on its way into the database.
QByteArray everyByte()
{
    QByteArray bytes;
    for (int round = 0; round < 3; ++round) {
        for (int b = 0; b < 256; ++b)
            bytes.append(char(b));
    }
    return bytes;
}

// Receivables (process 1) for entities 5 (two finance addresses and a purchases one), 6 (one
// finance address) and 7 (no address). The session user DEMO works for entity 9.
class NotifyTest : public ::testing::Test {
protected:
    // Entity 7 gets a database row here but is not put into entidades; a test that wants it as a
    // recipient adds it. The order of the tagged calls decides the row order that the tests index:
    // 5 is row 0 and 6 is row 1.
    NotifyTest()
    {
        db.insert("ZORVA.PROCESSO_NOTIFICACAO", {{"ID_PROCESSO_NOTIFICACAO", 1}, {"REMETENTE_DEFAULT", "cobranca@empresa.com.br"}});
        db.insert("ZORVA.PROCESSO_NOTIFICACAO", {{"ID_PROCESSO_NOTIFICACAO", 2}, {"REMETENTE_DEFAULT", "compras@empresa.com.br"}});
        entidade(5, 105, "Cliente Cinco");
        entidade(6, 106, "Cliente Seis");
        entidade(7, 107, "Cliente Sete");
        entidade(9, 900, "Usuario Demo");
        email(5, "FI", "a@cinco.com.br");
        email(5, "CP", "compras@cinco.com.br");
        email(5, "FI", "b@cinco.com.br");
        email(6, "FI", "fin@seis.com.br");
        email(9, "PE", "demo@empresa.com.br");
        // The user name carries a trailing blank, yet the sender test expects this employee's
        // addresses for DEMO, so the lookup has to tolerate the padding.
        db.insert("ZORVA_RH.FUNCIONARIO", {{"CODIGO_FUNCIONARIO", 1}, {"USERNAME", "DEMO "}, {"ID_ENTIDADE", 9}});

        boleto = arquivo("boleto.pdf", everyByte());
        contrato = arquivo("contrato.txt", "Contrato de transporte\n");
        tagged(5, "Cliente Cinco");
        tagged(6, "Cliente Seis");
        notify = new TF_Notify;
    }
    ~NotifyTest() override
    {
        notify->Free();
        // The search form is reached through a global, which is set to null as the form is
        // released so that the next test does not start with a pointer to this one.
        std::exchange(F_PesquisaGlobal2, nullptr)->Free();
    }

    void entidade(int id, int codigo, const QString& nome)
    {
        db.insert("ZORVA_VEN.ENTIDADE", {{"ID_ENTIDADE", id}, {"CODIGO_ENTIDADE", codigo}, {"NOME", nome}});
    }
    void email(int entidade, const QString& tipo, const QString& endereco)
    {
        // The counter is raised before use, so the first address gets id 101 and later calls get
        // higher ids.
        db.insert("ZORVA_VEN.ENTIDADE_EMAIL",
                  {{"ID_ENTIDADE_EMAIL", ++emails}, {"ID_ENTIDADE", entidade}, {"TIPO_MAIL", tipo}, {"EMAIL", endereco}});
    }
    // Returns the full path inside the temporary directory. The file is closed when the local
    // QFile goes out of scope, so the content is on disk before anyone attaches it.
    QString arquivo(const QString& nome, const QByteArray& bytes)
    {
        QFile file(QDir(dir.path()).filePath(nome));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    // The list takes ownership of the entity and files it under its id as text, the key that
    // lista() later looks up. <LISTA_ANEXO> starts empty; the queued text shows it filled with the
    // attachment names.
    void tagged(int id, const QString& nome)
    {
        auto e = std::make_unique<TEntidade>();
        e->idEntidade = id;
        e->adicionarTag("<NOME_CLIENTE>", nome);
        e->adicionarTag("<LISTA_ANEXO>", "");
        entidades.AddObject(QString::number(id), std::move(e));
    }
    static TAnexo anexo(const QString& caminho)
    {
        TAnexo a;
        a.nomeArquivo = QFileInfo(caminho).fileName();
        a.caminhoArquivo = caminho;
        // A fixed text, unrelated to the real size; the attachment list test expects to see it as
        // given.
        a.tamanhoArquivo = "1 Kb";
        return a;
    }

    // Loads the recipients afresh and then sets the texts, so calling it again discards edited
    // addresses. The 3 ends up in CODIGO_EMPRESA and true shows the attachment panel. The tag is
    // spelled in different cases because replacement must ignore case.
    void compose(double processo = 1)
    {
        notify->gerenciarNotificacoes(processo, "ZORVA_FIN.TITULO_RECEBER", &entidades, 3, true);
        notify->edtAssunto->setText("Títulos de <NOME_CLIENTE>");
        notify->meMensagens->setText("Prezado <nome_cliente>,\nsegue: <Lista_Anexo>.\n<NOME_CLIENTE>");
    }
    db::MemDataset& destinatarios() { return *notify->qryDestinatario; }
    // Reads by row index and makes no cursor call, giving one column's values in row order.
    QStringList coluna(const QString& campo)
    {
        QStringList valores;
        for (int row = 0; row < destinatarios().RecordCount(); ++row)
            valores << destinatarios().RowValue(row, destinatarios().FieldByName(campo).Index()).toString();
        return valores;
    }
    void setEmail(int entidade, const QString& email)
    {
        // A fatal assertion in a helper leaves the helper alone: the calling test runs on, with
        // the address unchanged. Locate also makes the found row current, and the edit below
        // applies to that row.
        ASSERT_TRUE(destinatarios().Locate("ID_ENTIDADE", entidade));
        destinatarios().Edit();
        destinatarios().FieldByName("EMAIL").SetAsString(email);
        destinatarios().Post();
    }
    // Sends from the shown composer, answering Yes; returns whether it closed.
    bool send(const std::function<void()>& script_after = {})
    {
        // Starts as true so that a form script that never ran counts as "not closed". The lambda
        // holds it by reference, which is fine because ShowModal returns before this function
        // does.
        bool open = true;
        script.onModal("F_Notify", [&](test::FormDriver& f) {
            f.click("btnEnviar");
            open = f.isOpen();
            if (open)
                f.click("B_Sair");
        });
        // The question comes before whatever message the sending ends with, so its answer is
        // registered first and script_after adds the later ones. All of it must be in place before
        // ShowModal, which does not return until the form is closed; that is also why the script
        // presses B_Sair when sending left it open.
        script.answer(ui::mrYes, "Deseja Enviar as Notificações?");
        if (script_after)
            script_after();
        notify->ShowModal();
        return !open;
    }
    // Notifications for these entities, with the composer's attachments, as sending builds them.
    std::unique_ptr<TListaNotificacoes> lista(const QStringList& chaves)
    {
        // Sets neither subject, sender nor address, so these lists go to notificar without what
        // the send button demands. Each key must already be in entidades. The entity pointer is
        // borrowed from there, while every attachment is copied because each list owns its own
        // objects.
        auto notificacoes = std::make_unique<TListaNotificacoes>();
        for (const QString& chave : chaves) {
            auto n = std::make_unique<TNotificacoes>();
            n->chave = chave;
            n->mensagem = "m";
            n->Entidade = entidades.Objects(entidades.IndexOf(chave));
            for (int i = 0; i < notify->ListaAnexos().Count(); ++i)
                n->ListaAnexos.AddObject(notify->ListaAnexos().Strings(i),
                                         std::make_unique<TAnexo>(*notify->ListaAnexos().Objects(i)));
            notificacoes->AddObject(chave, std::move(n));
        }
        return notificacoes;
    }
    // The column name is pasted into the statement, so it has to be a literal column; the key is
    // bound. A null result for ID_NOTIFICACAO is how the tests see that no message was queued for
    // that key.
    QVariant notificacao(const QString& coluna, const QString& chave)
    {
        return db.scalar("SELECT " + coluna + " FROM ZORVA.NOTIFICACAO WHERE CHAVE = :c", {{"c", chave}});
    }
    QStringList anexosDe(const QString& chave)
    {
        // Sorted by name, so expected lists are alphabetical and say nothing about the order of
        // attaching.
        db::Query q(db, "SELECT A.NOME_ARQUIVO FROM ZORVA.NOTIFICACAO_ANEXO A, ZORVA.NOTIFICACAO N "
                        "WHERE A.ID_NOTIFICACAO = N.ID_NOTIFICACAO AND N.CHAVE = :c ORDER BY A.NOME_ARQUIVO");
        q.bind("c", chave);
        q.exec();
        QStringList nomes;
        while (q.next())
            nomes << q.value(0).toString();
        return nomes;
    }

    // Declared first and so destroyed last, after the script, the directory and the entities. The
    // form, which was given a pointer to entidades, is already released in the destructor's body.
    test::TestDatabase db;
    test::ScriptedInteraction script;
    QTemporaryDir dir;
    QString boleto;
    QString contrato;
    TListaEntidades entidades;
    TF_Notify* notify = nullptr;
    int emails = 100; // ids clear of the sequence's
};

TEST_F(NotifyTest, EachEntityBecomesOneMarkedRecipientWithTheProcesssAddresses)
{
    struct Caso {
        double processo;
        QStringList emails;
    };
    // Process 1 picks the FI addresses and process 2 the CP ones, joined with ";" when there are
    // several. Process 3 has no row in the database and finds none, but its recipients are listed
    // all the same with an empty address.
    const Caso casos[] = {
        {1, {"a@cinco.com.br;b@cinco.com.br", "fin@seis.com.br", ""}},
        {2, {"compras@cinco.com.br", "", ""}},
        {3, {"", "", ""}},
    };
    auto sete = std::make_unique<TEntidade>();
    sete->idEntidade = 7;
    entidades.AddObject("7", std::move(sete));
    // The same form is loaded three times. Three rows each time, and not six or nine, shows that a
    // load replaces the earlier recipients.
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.processo);
        notify->gerenciarNotificacoes(caso.processo, "T", &entidades, 1, false);
        EXPECT_EQ(coluna("ID_ENTIDADE"), QStringList({"5", "6", "7"}));
        EXPECT_EQ(coluna("SELECIONADO"), QStringList({"1", "1", "1"}));
        EXPECT_EQ(coluna("CODIGO_CLIENTE"), QStringList({"105", "106", "107"}));
        EXPECT_EQ(coluna("RAZAO_SOCIAL"), QStringList({"Cliente Cinco", "Cliente Seis", "Cliente Sete"}));
        EXPECT_EQ(coluna("EMAIL"), caso.emails);
    }
}

TEST_F(NotifyTest, TheSendersAreTheProcessDefaultThenTheUsersOwnAddresses)
{
    // Added after the fixture's PE address and expected after it in the list.
    email(9, "FI", "demo.fin@empresa.com.br");
    notify->gerenciarNotificacoes(2, "T", &entidades, 1, true);

    QStringList remetentes;
    for (int i = 0; i < notify->cmbRemetente->count(); ++i)
        remetentes << notify->cmbRemetente->itemText(i);
    EXPECT_EQ(remetentes, QStringList({"compras@empresa.com.br", "demo@empresa.com.br", "demo.fin@empresa.com.br"}));
    // The process default is not just first in the list but also the one selected.
    EXPECT_EQ(notify->cmbRemetente->KeyValue().toString(), "compras@empresa.com.br");
}

TEST_F(NotifyTest, TheAttachmentPanelShowsOnlyWhenAsked)
{
    for (const bool exibe : {true, false}) {
        notify->gerenciarNotificacoes(1, "T", &entidades, 1, exibe);
        // The form has not been shown, so isVisible would be false in both cases; isVisibleTo
        // tells whether the panel would appear along with the form.
        EXPECT_EQ(notify->pnlAnexo->isVisibleTo(notify), exibe);
        // With the panel hidden the message box may grow from 248 to 378, taking over the room.
        EXPECT_EQ(notify->meMensagens->maximumHeight(), exibe ? 248 : 378);
    }
}

TEST_F(NotifyTest, AComposedNotificationIsQueuedWithItsTagsReplacedAndItsAttachmentsIntact)
{
    compose();
    // The second argument is the entity the file is for, here 5; 0 means everyone. The file picked
    // through the button below goes to everyone, so entity 5 ends with two files and entity 6 with
    // one.
    ASSERT_TRUE(notify->adicionarAnexo(anexo(contrato), 5));
    // The file choice has to be registered before the click that opens the dialog.
    script.chooseOpenFile(boleto);
    notify->btnAnexarArquivoClick();

    ASSERT_TRUE(send([&] { script.acknowledge(kQueued); }));

    EXPECT_EQ(db.count("ZORVA.NOTIFICACAO"), 2);
    EXPECT_EQ(notificacao("ASSUNTO", "5").toString(), "Títulos de Cliente Cinco");
    // Entity 5 has its own contrato.txt and the shared boleto.pdf, listed in the order they were
    // attached and joined with "; ". Entity 6 sees just the shared file, so the tag is filled per
    // recipient.
    EXPECT_EQ(notificacao("MENSAGEM", "5").toString(),
              "Prezado Cliente Cinco,\nsegue: contrato.txt; boleto.pdf.\nCliente Cinco");
    EXPECT_EQ(notificacao("MENSAGEM", "6").toString(), "Prezado Cliente Seis,\nsegue: boleto.pdf.\nCliente Seis");
    EXPECT_EQ(notificacao("DESTINATARIO", "5").toString(), "a@cinco.com.br;b@cinco.com.br");
    EXPECT_EQ(notificacao("REMETENTE", "6").toString(), "cobranca@empresa.com.br");
    // One count over all the common columns: it reaches 2 when both rows satisfy every condition,
    // so a wrong value in either row fails it.
    EXPECT_EQ(db.count("ZORVA.NOTIFICACAO", "TIPO = 'E' AND ENVIADO = 0 AND TABELA = 'ZORVA_FIN.TITULO_RECEBER' "
                                            "AND CODIGO_EMPRESA = 3 AND ID_PROCESSO_NOTIFICACAO = 1 "
                                            "AND USUARIO_CRIACAO = 'DEMO' AND DATA_CRIACAO IS NOT NULL"), 2);

    EXPECT_EQ(anexosDe("5"), QStringList({"boleto.pdf", "contrato.txt"}));
    EXPECT_EQ(anexosDe("6"), QStringList({"boleto.pdf"}));
    // This loop would pass on no rows at all, but the two checks above have already established
    // that both copies exist.
    db::Query boletos(db, "SELECT ANEXO FROM ZORVA.NOTIFICACAO_ANEXO WHERE NOME_ARQUIVO = 'boleto.pdf'");
    boletos.exec();
    while (boletos.next())
        EXPECT_EQ(boletos.value(0).toByteArray(), everyByte());
    // the caller's entities outlive the notifications that borrowed them
    EXPECT_EQ(entidades.Objects(0)->ListaTags.Count(), 2);
}

TEST_F(NotifyTest, ACompleteButInvalidListWarnsQueuesNothingAndCloses)
{
    // prepara spoils one thing in a freshly composed, valid form, and aviso is the warning that
    // must follow.
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        QString aviso;
    };
    // Text and subject are shared, so their absence is reported for the first recipient, 5.
    // Address errors name the entity at fault: with 6 wrong and 5 in order, nothing is queued for
    // 5 either. A message of blanks and line breaks counts as missing, and a list ending in ";" as
    // invalid.
    const Caso casos[] = {
        {"no message", [this] { notify->meMensagens->setText("  \n "); },
         "É Necessário Informar uma Mensagem para a Entidade: 5 - Cliente Cinco!"},
        {"no subject", [this] { notify->edtAssunto->clear(); },
         "É Necessário Informar o Assunto para a Entidade: 5 - Cliente Cinco!"},
        {"no address", [this] { setEmail(6, ""); },
         "É Necessário informar o Email para a Entidade: 6 - Cliente Seis!"},
        {"ends in ;", [this] { setEmail(6, "fin@seis.com.br;"); },
         "Email Inválido para a Entidade: 6 - Cliente Seis!"},
        {"bad address", [this] { setEmail(5, "a@cinco.com.br;joão@cinco.com.br"); },
         "Email Inválido para a Entidade: 5 - Cliente Cinco!"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        compose();
        caso.prepara();
        // True here means that the form closed after the warning, unlike the case where nobody is
        // marked.
        EXPECT_TRUE(send([&] { script.acknowledge(caso.aviso); }));
        EXPECT_EQ(db.count("ZORVA.NOTIFICACAO"), 0);
    }
}

TEST_F(NotifyTest, AProcessWithoutSenderIsRefusedForWantOfOne)
{
    // Process 3 has no default sender, and without the employee row the user has no addresses
    // either, which leaves the sender list empty.
    db.exec("DELETE FROM ZORVA_RH.FUNCIONARIO");
    compose(3);
    // Process 3 finds no addresses, so entity 5 gets one by hand; otherwise it would lack an
    // address as well as a sender.
    setEmail(5, "a@cinco.com.br");
    EXPECT_TRUE(send([&] {
        script.acknowledge("É Necessário Informar o Remetente para a Entidade: 5 - Cliente Cinco!");
    }));
}

TEST_F(NotifyTest, SendingWithNobodyMarkedWarnsAndStaysOpen)
{
    compose();
    notify->b_DesmarcarTodosClick();
    EXPECT_FALSE(send([&] {
        script.acknowledge("ATENÇÃO! Não existe(m) destinatário(s) selecionado(s). Por favor verifique.");
    }));
    EXPECT_EQ(db.count("ZORVA.NOTIFICACAO"), 0);
}

TEST_F(NotifyTest, AnsweringNoSendsNothingAndStaysOpen)
{
    compose();
    // The send helper answers Yes, so the form script is written out here to answer No and then
    // check that the form is still open.
    script.onModal("F_Notify", [](test::FormDriver& f) {
        f.click("btnEnviar");
        EXPECT_TRUE(f.isOpen());
        f.click("B_Sair");
    });
    script.answer(ui::mrNo, "Deseja Enviar");
    notify->ShowModal();
    EXPECT_EQ(db.count("ZORVA.NOTIFICACAO"), 0);
}

TEST_F(NotifyTest, OnlyTheMarkedRecipientsAreQueued)
{
    compose();
    // The first argument is the row: this unmarks entity 5 and leaves 6 marked.
    notify->grdDestinatario->ToggleCheck(0, 0);
    EXPECT_EQ(coluna("SELECIONADO"), QStringList({"0", "1"}));
    ASSERT_TRUE(send([&] { script.acknowledge(kQueued); }));
    EXPECT_EQ(db.count("ZORVA.NOTIFICACAO"), 1);
    EXPECT_TRUE(notificacao("ID_NOTIFICACAO", "5").isNull());
    EXPECT_FALSE(notificacao("ID_NOTIFICACAO", "6").isNull());
}

TEST_F(NotifyTest, TheSelectionButtonsMarkUnmarkAndInvert)
{
    compose();
    // Both rows start marked. Unmarking row 1 gives 1, 0 and inverting that gives 0, 1; starting
    // from unequal marks tells inverting apart from marking or clearing all.
    notify->grdDestinatario->ToggleCheck(1, 0);
    notify->b_InverterSelecaoClick();
    EXPECT_EQ(coluna("SELECIONADO"), QStringList({"0", "1"}));
    notify->b_SelecionarTodosClick();
    EXPECT_EQ(coluna("SELECIONADO"), QStringList({"1", "1"}));
    notify->b_DesmarcarTodosClick();
    EXPECT_EQ(coluna("SELECIONADO"), QStringList({"0", "0"}));
}

TEST_F(NotifyTest, TypedAddressesJoinTheEntitysListOnceInLowerCase)
{
    compose();
    // After the last ";" there is just a blank, so the list is refused as invalid. The count of 3
    // below is the fixture's own addresses: the new one is not stored when the sending is refused.
    setEmail(5, "a@cinco.com.br;\nNovo@Cinco.com.br ; ");
    ASSERT_TRUE(send([&] {
        script.acknowledge("Email Inválido para a Entidade: 5 - Cliente Cinco!");
    }));
    EXPECT_EQ(db.count("ZORVA_VEN.ENTIDADE_EMAIL", "ID_ENTIDADE = 5"), 3);

    compose(3);
    setEmail(5, "a@cinco.com.br;Novo@Cinco.com.br");
    setEmail(6, "fin@seis.com.br");
    ASSERT_TRUE(send([&] { script.acknowledge(kQueued); }));
    EXPECT_EQ(db.count("ZORVA_VEN.ENTIDADE_EMAIL", "ID_ENTIDADE = 5 AND TIPO_MAIL = 'PE' "
                                                  "AND EMAIL IN ('a@cinco.com.br', 'novo@cinco.com.br')"), 2);
    EXPECT_EQ(db.count("ZORVA_VEN.ENTIDADE_EMAIL", "ID_ENTIDADE = 6"), 2);

    compose(1);
    setEmail(5, "A@CINCO.com.br;novo@cinco.com.br");
    ASSERT_TRUE(send([&] { script.acknowledge(kQueued); }));
    EXPECT_EQ(db.count("ZORVA_VEN.ENTIDADE_EMAIL", "ID_ENTIDADE = 5 AND TIPO_MAIL = 'FI'"), 3);
}

TEST_F(NotifyTest, AFailedMessageIsReportedEvenWhenTheLastOneIsQueued)
{
    compose();
    // the first id the queue hands out is already taken
    db.insert("ZORVA.NOTIFICACAO", {{"ID_NOTIFICACAO", 1}, {"CHAVE", "antiga"}});
    // Entity 5 collides with id 1 and fails; entity 6 takes id 2 and is queued. One success at the
    // end must not hide the earlier failure, so the success message may not appear.
    EXPECT_TRUE(send([&] { script.acknowledge("Erro ao gerar Notificação. Erro: "); }));
    EXPECT_TRUE(notificacao("ID_NOTIFICACAO", "5").isNull());
    EXPECT_FALSE(notificacao("ID_NOTIFICACAO", "6").isNull());
    EXPECT_FALSE(script.messages().contains(kQueued));

    // The failed attempt used up its id, so the next one handed out is 3. Taking it makes entity 5
    // fail again, and entity 6 is queued a second time, hence the count of 2 below.
    db.insert("ZORVA.NOTIFICACAO", {{"ID_NOTIFICACAO", 3}, {"CHAVE", "antiga"}});
    const auto outra = lista({"5", "6"});
    script.acknowledge("Erro ao gerar Notificação. Erro: ");
    EXPECT_FALSE(notify->notificar(*outra));
    EXPECT_EQ(db.count("ZORVA.NOTIFICACAO", "CHAVE = '6'"), 2);
}

TEST_F(NotifyTest, AMessageWhoseAttachmentFailsIsNotQueuedAndTheOthersAre)
{
    compose();
    // The path was never created. Attaching it raises no message; the failure comes when the files
    // are stored during queuing.
    notify->adicionarAnexo(anexo(QDir(dir.path()).filePath("sumiu.pdf")), 6);
    notify->adicionarAnexo(anexo(contrato), 0);
    const auto notificacoes = lista({"5", "6"});
    script.acknowledge("Erro ao gerar Anexo Notificação. Erro: ");

    EXPECT_FALSE(notify->notificar(*notificacoes));
    EXPECT_EQ(anexosDe("5"), QStringList({"contrato.txt"}));
    EXPECT_TRUE(notificacao("ID_NOTIFICACAO", "6").isNull()) << "never a message without its files";
    // Entity 6 was also due the shared contrato.txt. A total of one row shows that this file was
    // not left behind without its message.
    EXPECT_EQ(db.count("ZORVA.NOTIFICACAO_ANEXO"), 1);
    EXPECT_TRUE(script.scriptDone());
}

TEST_F(NotifyTest, AMessageWithoutEntityTakesOnlyWhatIsAttachedForEveryone)
{
    compose();
    notify->adicionarAnexo(anexo(contrato), 5);
    notify->adicionarAnexo(anexo(boleto), 0);
    const auto notificacoes = lista({"5"});
    // Without an entity there is no id to match the file meant for 5 and there are no tags, so the
    // text is queued as written. The key stays "5", by which the row is found below.
    notificacoes->Objects(0)->Entidade = nullptr;
    notificacoes->Objects(0)->mensagem = "segue <NOME_CLIENTE>";

    EXPECT_TRUE(notify->notificar(*notificacoes));
    EXPECT_EQ(anexosDe("5"), QStringList({"boleto.pdf"}));
    EXPECT_EQ(notificacao("MENSAGEM", "5").toString(), "segue <NOME_CLIENTE>");
}

TEST_F(NotifyTest, AFileOfTheSameNameIsAttachedOnce)
{
    compose();
    ASSERT_TRUE(notify->adicionarAnexo(anexo(boleto), 0));
    // Another path, other content and another addressee, but the same name apart from case: the
    // name alone decides that it is a duplicate.
    TAnexo outro = anexo(contrato);
    outro.nomeArquivo = "BOLETO.PDF";
    script.acknowledge("ATENÇÃO: O Arquivo \" BOLETO.PDF\" já foi anexado. Por favor verifique.");
    EXPECT_FALSE(notify->adicionarAnexo(outro, 5));
    EXPECT_EQ(notify->ListaAnexos().Count(), 1);
    EXPECT_EQ(script.prompts().back().type, ui::mtWarning);
}

TEST_F(NotifyTest, TheAttachmentListShowsRemovesAndOpensFiles)
{
    compose();
    notify->adicionarAnexo(anexo(boleto), 0);
    script.onModal("F_Notify", [&](test::FormDriver& f) {
        auto& lista = f.find<ui::TListView>("lvAnexos");
        ASSERT_EQ(lista.ItemCount(), 1);
        EXPECT_EQ(lista.Caption(0, 0), "boleto.pdf");
        EXPECT_EQ(lista.Caption(0, 1), "1 Kb");
        lista.setItemIndex(0);
        // The signal is emitted directly in place of a mouse double click. The opened file must be
        // the full path kept with the attachment, not the bare name shown in the list.
        emit lista.itemDoubleClicked(lista.topLevelItem(0), 0);
        // Removal acts on the item selected above and must empty both the view and the composer's
        // own list, which is checked after the form closes.
        f.click("btnRemoverAnexo");
        EXPECT_EQ(lista.ItemCount(), 0);
        f.click("B_Sair");
    });
    notify->ShowModal();
    EXPECT_EQ(script.opened(), QStringList({boleto}));
    EXPECT_EQ(notify->ListaAnexos().Count(), 0);
}

TEST_F(NotifyTest, AStockTextFillsTheSubjectAndAddsItsMessage)
{
    // Belongs to process 2, while the form is composed for process 1, so the search must offer a
    // single row.
    db.insert("ZORVA.AUTO_TEXTO", {{"ID_AUTO_TEXTO", 10}, {"ID_PROCESSO_NOTIFICACAO", 2}, {"ASSUNTO", "Pedido"}, {"MENSAGEM", "Outro processo"}});
    db.insert("ZORVA.AUTO_TEXTO", {{"ID_AUTO_TEXTO", 11}, {"ID_PROCESSO_NOTIFICACAO", 1}, {"ASSUNTO", "Cobrança"}, {"MENSAGEM", "Segue o boleto."}});
    compose();
    notify->meMensagens->setText("Olá");
    script.onModal("F_PesquisaGlobal2", [](test::FormDriver& f) {
        EXPECT_EQ(f.find<ui::TDBGrid>("DBGrid1").RowCount(), 1);
        f.click("B_OK");
    });
    notify->btnLocalizarAssuntoClick();
    EXPECT_EQ(notify->edtAssunto->text(), "Cobrança");
    // The subject is replaced, whereas the message is added on a new line after what was already
    // typed.
    EXPECT_EQ(notify->meMensagens->Text(), "Olá\nSegue o boleto.");
}

TEST_F(NotifyTest, AnotherAddressOfTheEntityIsAppendedToTheRecipient)
{
    compose();
    // The button works on the current recipient row, so the row has to be located first.
    ASSERT_TRUE(destinatarios().Locate("ID_ENTIDADE", 5));
    script.onModal("F_PesquisaGlobal2", [](test::FormDriver& f) {
        auto& grid = f.find<ui::TDBGrid>("DBGrid1");
        // Entity 5 has three addresses, but the two finance ones are already in the recipient's
        // list, which leaves the purchases one to offer.
        ASSERT_EQ(grid.RowCount(), 1);
        EXPECT_EQ(grid.CellText(0, 0), "compras@cinco.com.br");
        EXPECT_EQ(grid.CellText(0, 1), "Compras");
        f.click("B_OK");
    });
    notify->btnEmailDestinatarioClick();
    EXPECT_EQ(coluna("EMAIL").at(0), "a@cinco.com.br;b@cinco.com.br;compras@cinco.com.br");

    ASSERT_TRUE(destinatarios().Locate("ID_ENTIDADE", 6));
    // Cancelling the search must leave the address as it was.
    script.onModal("F_PesquisaGlobal2", [](test::FormDriver& f) { f.click("B_Cancela"); });
    notify->btnEmailDestinatarioClick();
    EXPECT_EQ(coluna("EMAIL").at(1), "fin@seis.com.br");
}

// A fresh composer on a database of its own, for a test that needs one per case.
class NotifyScene : public NotifyTest {
public:
    // TestBody is pure virtual in googletest's Test class; the empty body lets a plain test create
    // the fixture as a local object.
    void TestBody() override {}

    // One message to entity 5 with two attachments (one its own, one for everyone).
    void prepare()
    {
        compose();
        notify->adicionarAnexo(anexo(contrato), 5);
        notify->adicionarAnexo(anexo(boleto), 0);
    }
    // The temporary list lives until the end of the full expression, so the reference stays valid
    // throughout the call.
    bool queue() { return notify->notificar(*lista({"5"})); }
    // What is queued, without the numbers and the time the queue gives each row.
    QStringList queued()
    {
        // The outer join gives one line per attachment, and a message without any still gives one,
        // with "-" and 0. Two messages would thus not be mistaken for one message with two files.
        db::Query q(db, "SELECT N.CHAVE || '|' || N.ASSUNTO || '|' || N.MENSAGEM || '|' || N.ENVIADO || '|' || "
                        "NVL(A.NOME_ARQUIVO, '-') || '|' || NVL(LENGTH(A.ANEXO), 0) "
                        "FROM ZORVA.NOTIFICACAO N LEFT JOIN ZORVA.NOTIFICACAO_ANEXO A ON A.ID_NOTIFICACAO = N.ID_NOTIFICACAO "
                        "ORDER BY 1");
        q.exec();
        QStringList rows;
        while (q.next())
            rows << q.value(0).toString();
        return rows;
    }
    test::Snapshot rest() { return test::snapshot(db, {"ZORVA.NOTIFICACAO", "ZORVA.NOTIFICACAO_ANEXO"}); }
    test::TestDatabase& database() { return db; }
    test::ScriptedInteraction& interaction() { return script; }
};

// Queuing that fails at any one of its writes (the message, then each attachment) keeps
// nothing of the message, tells the user once, and queuing again stores what an undisturbed
// queuing stores.
TEST(NotifyFaults, FailingAtEachWriteQueuesNothingAndTheRetryQueuesTheWholeMessage)
{
    int pontos = 0;
    QStringList esperado;
    test::Snapshot resto;
    {
        // An undisturbed run supplies the number of writes and the expected result. The injector
        // is created after prepare, so the fixture's own inserts are not counted.
        NotifyScene cena;
        cena.prepare();
        test::FaultInjector contagem(cena.database());
        ASSERT_TRUE(cena.queue());
        pontos = contagem.writes();
        esperado = cena.queued();
        resto = cena.rest();
    }
    // One write for the message and one for each of its two attachments. A new write in the
    // queuing changes this number, and the loop below then covers it too.
    ASSERT_EQ(pontos, 3);
    ASSERT_EQ(esperado.size(), 2);

    for (int ponto = 1; ponto <= pontos; ++ponto) {
        SCOPED_TRACE(ponto);
        // Each failing point gets a scene of its own, so no rows or used-up ids carry over from
        // the previous round.
        NotifyScene cena;
        cena.prepare();
        const test::Snapshot antes = test::snapshot(cena.database());
        test::FaultInjector falhas(cena.database());
        falhas.failAt(ponto);
        cena.interaction().acknowledge(test::FaultInjector::message());
        EXPECT_FALSE(cena.queue());
        EXPECT_TRUE(falhas.fired());
        // Compared against the state before queuing: failing at write 3 must also undo the message
        // and the first attachment. The transaction must be closed as well, or the retry would run
        // inside it.
        EXPECT_EQ(test::diff(antes, test::snapshot(cena.database())), "");
        EXPECT_FALSE(cena.database().connection().inTransaction());
        EXPECT_TRUE(cena.interaction().scriptDone());
        EXPECT_EQ(cena.interaction().messages().size(), 1);

        // The retry uses the same form and attachments, so it also shows that the failure did not
        // consume them.
        falhas.clear();
        EXPECT_TRUE(cena.queue());
        EXPECT_EQ(cena.queued(), esperado);
        EXPECT_EQ(test::diff(resto, cena.rest()), "");
    }
}

TEST(NotifyAddress, EmailValidoFollowsTheMailServicesRules)
{
    // Apart from the 7-character address and the empty one, the refused examples have at least 9
    // characters, so something other than length must refuse them. "@" and "." may neither start
    // nor end the address nor touch each other, and a second "@" is refused. The examples leave
    // length 8 open.
    const std::pair<const char*, bool> casos[] = {
        {"ab@c.de", false},   // 7 characters
        {"abc@de.fg", true},  // 9 characters
        {"abcd@efgh", false}, // no dot
        {"ab@cd@ef.gh", false},
        {".abc@def.gh", false},
        {"abc@def.gh.", false},
        {"@abcdef.gh", false},
        {"abcdef.gh@", false},
        {"abc.@def.gh", false},
        {"abc@.def.gh", false},
        {"joão@cinco.com.br", false},
        {"conta#1@cinco.com.br", false},
        {"a\\b@cinco.com.br", false},
        {"conta+x@cinco.com.br", false},
        {"nome.sobrenome@cinco.com.br", true},
        {"", false},
    };
    for (const auto& [email, valido] : casos)
        EXPECT_EQ(EmailValido(email), valido) << email;
}

TEST_F(NotifyTest, TagsAreReplacedInOrderEverywhereWithoutRegardToCase)
{
    TEntidade e;
    // Tags are applied one after another over the whole text: "<a> e <A>, <B>" becomes "<B> e <B>,
    // <B>" and then "fim e fim, fim". In the opposite order the <B> brought in by the first tag
    // would remain. The empty tag must be skipped.
    e.adicionarTag("<A>", "<B>");
    e.adicionarTag("<b>", "fim");
    e.adicionarTag("", "nunca");
    EXPECT_EQ(notify->SubstituiVariavelMensagem(e.ListaTags, "<a> e <A>, <B>"), "fim e fim, fim");
}

TEST_F(NotifyTest, FileSizesAreWrittenInTheirUnit)
{
    // The unit changes above the limit, not on it: 1024 stays in bytes and 1048576 is 1024 Kb.
    // 1536 / 1024 gives 1,5, and 3670016 / 1048576 gives 3,5, written with a decimal comma.
    const std::pair<qint64, const char*> casos[] = {
        {0, " bytes"},
        {1024, "1024 bytes"},
        {1536, "1,5 Kb"},
        {1048576, "1024 Kb"},
        {3 * 1048576 + 524288, "3,5 Mb"},
        {(qint64(1) << 30) + (qint64(1) << 28), "1,25 Gb"},
    };
    for (const auto& [bytes, texto] : casos) {
        QFile file(QDir(dir.path()).filePath("tamanho.bin"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Sets the length without writing the content, which matters for the last case of 1.25
        // GiB. Opening with WriteOnly empties the file left by the previous case.
        ASSERT_TRUE(file.resize(bytes));
        file.close();
        EXPECT_EQ(notify->getTamanhoArquivoFormatado(file.fileName()), texto) << bytes;
    }
    // A missing file is reported as -1, which keeps it apart from an empty one.
    EXPECT_EQ(notify->TamanhoArquivoBytes(QDir(dir.path()).filePath("nada")), -1);
}

} // namespace
