// The parties of a CT-e named by their entity code: the register's id and name, the snapshot the
// database builds, inactive entities refused with the focus kept, and the payer's role.
#include "test_editor_fixture.h"

#include "shell/C_PesquisaGlobal5.h"

namespace zorva::cte_test {
namespace {

// One party's tab, code edit and columns.
struct Parte {
    // Fills the %1 of the message about an inactive entity, and also marks the payer's row for
    // informaCodigo. It holds accented letters, so it is read as UTF-8 where it goes into a
    // message.
    const char* palavra;
    // A pointer to member, because the table exists before any editor does; e.*p.aba gives the tab
    // of the editor at hand.
    ui::TTabSheet* TF_CteDetalhe::*aba;
    const char* edit;
    const char* codigo;
    const char* id;
    // The name taken from the entity register. It is kept apart from the company name of the
    // snapshot in the next field, and the two can differ after a refusal or a clearing.
    const char* nome;
    const char* razaoSocial;
    const char* cidade;
    const char* saida; // a control of the same tab the focus leaves to
};

// Some tests pick rows by position: 0 is the sender, 3 the receiver and 4 the payer. Reordering
// the table would silently point them at another party.
const Parte kPartes[] = {
    {"Remetente", &TF_CteDetalhe::tbsRementente, "edtRemetenteEntidade", "REM_CODIGO_ENTIDADE",
     "REMETENTE_ID_ENTIDADE", "NOME_REMETENTE_ENT", "REMETENTE_RAZAO_SOCIAL", "REMETENTE_CIDADE", "edtRemetenteCep"},
    {"Destinatário", &TF_CteDetalhe::tbsDestinatario, "edtDestinatarioEntidade", "DEST_CODIGO_ENTIDADE",
     "DESTINATARIO_ID_ENTIDADE", "NOME_DESTINATARIO_ENT", "DESTINATARIO_RAZAO_SOCIAL", "DESTINATARIO_CIDADE",
     "edtDestinatarioCep"},
    {"Expedidor", &TF_CteDetalhe::tbsxpedidor, "edtExpedidorEntidade", "EXPEDIDOR_CODIGO_ENTIDADE",
     "EXPEDIDOR_ID_ENTIDADE", "NOME_EXPEDIDOR_ENT", "EXPEDIDOR_RAZAO_SOCIAL", "EXPEDIDOR_CIDADE", "edtExpedidorCEP"},
    {"Recebedor", &TF_CteDetalhe::tbsRecebedor, "edtRecebedorEntidade", "RECEBEDOR_CODIGO_ENTIDADE",
     "RECEBEDOR_ID_ENTIDADE", "NOME_RECEBEDOR_ENT", "RECEBEDOR_RAZAO_SOCIAL", "RECEBEDOR_CIDADE", "edtRecebedorCEP"},
    {"Tomador", &TF_CteDetalhe::tbsTomador, "edtTomadorEntidade", "TOMADOR_CODIGO_ENTIDADE", "TOMADOR_ID_ENTIDADE",
     "NOME_TOMADOR_ENT", "TOMADOR_RAZAO_SOCIAL", "TOMADOR_CIDADE", "edtTomadorCep"},
};

const QString kMaquinas = QStringLiteral("INDÚSTRIA DE MÁQUINAS GAÚCHA S.A.");

// Gives the tests one way to enter a code for any of the five parties, driven by a row of kPartes.
class Partes : public Editor {
protected:
    // Types the code into the party's edit as the user does: enters, writes, leaves. False when
    // the focus stayed in the code edit.
    bool informaCodigo(FormDriver& f, TF_CteDetalhe& e, const Parte& p, const QVariant& codigo)
    {
        // The party's tab comes to the front first, so that its code edit can take the focus.
        escolhe(e.pcPrincipal, e.*p.aba);
        // The payer's code can be typed only while the role leaves the payer's panel open; as
        // sender it is read-only. The role Outros names a payer of its own and keeps the edit
        // usable.
        if (QLatin1String(p.palavra) == QLatin1String("Tomador"))
            f.choose(QStringLiteral("rdgPapelTomador"), QStringLiteral("Outros"));
        EXPECT_TRUE(f.focus(QLatin1String(p.edit)));
        define(p.codigo, codigo);
        // Leaving the edit is what checks the code, so the result of this focus call tells whether
        // the code was accepted.
        return f.focus(QLatin1String(p.saida));
    }
};

TEST_F(Partes, EachPartyTakesTheEntityOfItsCodeWithItsSnapshot)
{
    for (const Parte& p : kPartes) {
        SCOPED_TRACE(p.palavra);
        cte(9001);
        altera(9001, [&](FormDriver& f, TF_CteDetalhe& e) {
            EXPECT_TRUE(informaCodigo(f, e, p, 202));
            EXPECT_EQ(valor(p.id).toLongLong(), 202);
            EXPECT_EQ(valor(p.nome).toString(), kMaquinas);
            EXPECT_EQ(valor(p.razaoSocial).toString(), kMaquinas);
            EXPECT_EQ(valor(p.cidade).toString(), QStringLiteral("PORTO ALEGRE"));
            descarta(f);
        });
        // Every party starts from a fresh CT-e under the same id, so the row has to go before the
        // next turn inserts it again.
        db.exec(QStringLiteral("DELETE FROM ZORVA_FIS.CTE WHERE ID_CTE = 9001"));
    }
}

TEST_F(Partes, AnUnknownCodeKeepsThePreviousEntityAndItsSnapshotWithoutAMessage)
{
    cte(9001);
    altera(9001, [&](FormDriver& f, TF_CteDetalhe& e) {
        const Parte& remetente = kPartes[0];
        // An unknown code does not hold the focus. Code 999 is let through, and the sender stays
        // entity 200 with its snapshot.
        EXPECT_TRUE(informaCodigo(f, e, remetente, 999));
        EXPECT_EQ(valor("REMETENTE_ID_ENTIDADE").toLongLong(), 200);
        EXPECT_EQ(valor("REMETENTE_RAZAO_SOCIAL").toString(), QStringLiteral("COOPERATIVA AGROINDUSTRIAL OESTE"));
        EXPECT_EQ(valor("REMETENTE_CIDADE").toString(), QStringLiteral("CHAPECO"));
        EXPECT_TRUE(script.messages().isEmpty());
        descarta(f);
    });
}

TEST_F(Partes, AnInactiveEntityIsNamedRefusedAndKeepsTheFocusWithTheSnapshotUntouched)
{
    // Made inactive directly in the database, before any editor opens, so every party meets the
    // same refused entity.
    db.exec(QStringLiteral("UPDATE ZORVA_VEN.ENTIDADE SET ATIVA = 0 WHERE ID_ENTIDADE = 205"));
    for (const Parte& p : kPartes) {
        SCOPED_TRACE(p.palavra);
        cte(9001);
        altera(9001, [&](FormDriver& f, TF_CteDetalhe& e) {
            // The snapshot and the code are read before the attempt: the first to show that the
            // refusal left it alone, the second to put the field back afterwards.
            const QVariant razaoAntes = valor(p.razaoSocial);
            const QVariant codigoAntes = valor(p.codigo);
            script.acknowledge(QStringLiteral("Atenção! Esse %1 encontra-se inativado no Sistema. Verificar o "
                                              "Cadastro de Entidades! ")
                                   .arg(QString::fromUtf8(p.palavra)));
            EXPECT_FALSE(informaCodigo(f, e, p, 205));
            EXPECT_EQ(script.prompts().back().text,
                      QStringLiteral("Atenção! Esse %1 encontra-se inativado no Sistema. Verificar o Cadastro de "
                                     "Entidades! ")
                          .arg(QString::fromUtf8(p.palavra)));
            EXPECT_EQ(script.prompts().back().type, ui::mtError);
            // The refusal comes after the register lookup, so id and name already belong to entity
            // 205, while the snapshot still shows the party from before.
            EXPECT_EQ(valor(p.id).toLongLong(), 205);
            EXPECT_EQ(valor(p.nome).toString(), QStringLiteral("DISTRIBUIDORA LITORAL LTDA"));
            EXPECT_EQ(valor(p.razaoSocial), razaoAntes);
            // Leaving the editor checks the code again: the user has to put a valid one back.
            define(p.codigo, codigoAntes);
            EXPECT_TRUE(f.focus(QLatin1String(p.saida)));
            // Putting the old code back may leave the record altered or not, depending on the
            // party. Only an altered record asks about saving when the editor closes, so an
            // unaltered one is left with a plain click.
            if (RegistroAlterado(console->MainTable))
                descarta(f);
            else
                f.click(QStringLiteral("B_Sair"));
        });
        db.exec(QStringLiteral("DELETE FROM ZORVA_FIS.CTE WHERE ID_CTE = 9001"));
    }
}

TEST_F(Partes, ClearingTheReceiverEmptiesItsAddressButClearingThePayerOnlyItsIdAndName)
{
    cte(9001, {{"TOMADOR_PAPEL", 4}});
    using dbside::pkg_cte::Parte;
    // Receiver and payer both start as entity 204 with a full snapshot, so each column found empty
    // later was emptied by the clearing.
    dbside::pkg_cte::atualizarParte(db, 9001, Parte::Recebedor, 204);
    dbside::pkg_cte::atualizarParte(db, 9001, Parte::Tomador, 204);
    altera(9001, [&](FormDriver& f, TF_CteDetalhe& e) {
        // The type is written out in full because the using declaration above makes plain Parte
        // mean the database package's enumeration inside this test.
        const auto limpa = [&](const ::zorva::cte_test::Parte& p) {
            escolhe(e.pcPrincipal, e.*p.aba);
            EXPECT_TRUE(f.focus(QLatin1String(p.edit)));
            define(p.codigo, QVariant());
            EXPECT_TRUE(f.focus(QLatin1String(p.saida)));
        };
        // The register name is written by hand so that there is a value whose survival can be
        // checked: clearing the receiver empties the address but keeps this name and the CNPJ.
        define("NOME_RECEBEDOR_ENT", QStringLiteral("ATACADISTA PAULISTA LTDA"));
        limpa(kPartes[3]);
        for (const char* coluna : {"RECEBEDOR_ID_ENTIDADE", "RECEBEDOR_RAZAO_SOCIAL", "RECEBEDOR_ENDERECO",
                                   "RECEBEDOR_CIDADE", "RECEBEDOR_CEP", "RECEBEDOR_UF", "RECEBEDOR_NUMERO",
                                   "RECEBEDOR_ID_LOCAL_ENTREGA", "RECEBEDOR_ID_PROPRIEDADE"})
            EXPECT_TRUE(valor(coluna).isNull()) << coluna;
        // The address type is compared as a number, and a null would read as 0 here too.
        EXPECT_EQ(valor("RECEBEDOR_TIPO_ENDERECO").toInt(), 0);
        EXPECT_EQ(valor("NOME_RECEBEDOR_ENT").toString(), QStringLiteral("ATACADISTA PAULISTA LTDA"));
        EXPECT_EQ(valor("RECEBEDOR_CNPJ").toString(), QStringLiteral("55.667.788/0001-86"));

        define("NOME_TOMADOR_ENT", QStringLiteral("ATACADISTA PAULISTA LTDA"));
        // The payer behaves the other way round from the receiver: its id and register name go,
        // while company name and city stay.
        limpa(kPartes[4]);
        EXPECT_TRUE(valor("TOMADOR_ID_ENTIDADE").isNull());
        EXPECT_TRUE(valor("NOME_TOMADOR_ENT").isNull());
        EXPECT_EQ(valor("TOMADOR_RAZAO_SOCIAL").toString(), QStringLiteral("ATACADISTA PAULISTA LTDA"));
        EXPECT_EQ(valor("TOMADOR_CIDADE").toString(), QStringLiteral("SAO PAULO"));
        descarta(f);
    });
}

TEST_F(Partes, ThePayerRoleLocksAndClearsThePayerOnlyForTheSenderAndTheShipper)
{
    cte(9001, {{"TOMADOR_PAPEL", 4}});
    dbside::pkg_cte::atualizarParte(db, 9001, dbside::pkg_cte::Parte::Tomador, 204);
    altera(9001, [&](FormDriver& f, TF_CteDetalhe& e) {
        escolhe(e.pcPrincipal, e.tbsTomador);
        EXPECT_TRUE(e.pnlDadosTomador->isEnabled());
        // Code and register name are filled by hand, so that the later check for null has
        // something to see removed.
        define("TOMADOR_CODIGO_ENTIDADE", 204);
        define("NOME_TOMADOR_ENT", QStringLiteral("ATACADISTA PAULISTA LTDA"));

        // Neither of these roles may touch the payer: entity 204 stays and the panel remains open.
        // They come before the sender, whose choice clears the columns.
        f.choose(QStringLiteral("rdgPapelTomador"), QStringLiteral("Recebedor"));
        f.choose(QStringLiteral("rdgPapelTomador"), QStringLiteral("Destinatário"));
        EXPECT_EQ(valor("TOMADOR_ID_ENTIDADE").toLongLong(), 204);
        EXPECT_TRUE(e.pnlDadosTomador->isEnabled());
        EXPECT_FALSE(e.edtTomadorEntidade->ReadOnly());

        // Choosing the sender stores role 0, closes the panel, makes the code edit read-only in
        // the menu colour and empties the payer's address and identification columns.
        f.choose(QStringLiteral("rdgPapelTomador"), QStringLiteral("Remetente"));
        EXPECT_EQ(valor("TOMADOR_PAPEL").toInt(), 0);
        EXPECT_FALSE(e.pnlDadosTomador->isEnabled());
        EXPECT_TRUE(e.edtTomadorEntidade->ReadOnly());
        EXPECT_EQ(e.edtTomadorEntidade->Color(), ui::clMenu);
        for (const char* coluna : {"TOMADOR_CODIGO_ENTIDADE", "NOME_TOMADOR_ENT", "TOMADOR_CEP", "TOMADOR_LOGRADOURO",
                                   "TOMADOR_NUMERO", "TOMADOR_BAIRRO", "TOMADOR_CIDADE", "TOMADOR_UF", "TOMADOR_PAIS",
                                   "TOMADOR_ID_ENTIDADE"})
            EXPECT_TRUE(valor(coluna).isNull()) << coluna;
        // The clearing is not complete: CNPJ and telephone keep the values of entity 204.
        EXPECT_EQ(valor("TOMADOR_CNPJ").toString(), QStringLiteral("55.667.788/0001-86"));
        EXPECT_EQ(valor("TOMADOR_TELEFONE").toString(), QStringLiteral("4933000204"));
        descarta(f);
    });
}

TEST_F(Partes, TheSearchWritesThePickedCodeAndChecksItAndCancellingChangesNothing)
{
    cte(9001);
    altera(9001, [&](FormDriver& f, TF_CteDetalhe& e) {
        escolhe(e.pcPrincipal, e.tbsxpedidor);
        QStringList oferecidos;
        // The search window is modal, so its handler must be registered before the click that
        // opens it. It collects the first column of every row offered and then cancels.
        script.onModal(QStringLiteral("F_PesquisaGlobal5"), [&](FormDriver& pesquisa) {
            db::Dataset& consulta = *F_PesquisaGlobal5->Query;
            for (consulta.First(); !consulta.Eof(); consulta.Next())
                oferecidos << consulta.Fields(0).AsString();
            pesquisa.click(QStringLiteral("B_Cancela"));
        });
        f.click(QStringLiteral("btnPesquisaExpedidor"));
        EXPECT_TRUE(oferecidos.contains(QStringLiteral("205")));
        EXPECT_TRUE(valor("EXPEDIDOR_CODIGO_ENTIDADE").isNull());

        script.onModal(QStringLiteral("F_PesquisaGlobal5"), [](FormDriver& pesquisa) {
            pesquisa.type(QStringLiteral("Word_Search"), QStringLiteral("DISTRIBUIDORA"));
            pesquisa.pressKey(Qt::Key_F3);
            // F3 inside the search window may already have closed it with the entity found, so OK
            // is clicked only while the window is still open.
            if (pesquisa.isOpen())
                pesquisa.click(QStringLiteral("B_OK"));
        });
        f.focus(QStringLiteral("edtExpedidorEntidade"));
        // In the code edit F3 opens the same search as the button. The picked code is checked at
        // once: id and snapshot are there without the test leaving the field.
        f.pressKey(Qt::Key_F3);
        EXPECT_EQ(valor("EXPEDIDOR_CODIGO_ENTIDADE").toLongLong(), 205);
        EXPECT_EQ(valor("EXPEDIDOR_ID_ENTIDADE").toLongLong(), 205);
        EXPECT_EQ(valor("EXPEDIDOR_RAZAO_SOCIAL").toString(), QStringLiteral("DISTRIBUIDORA LITORAL LTDA"));
        EXPECT_EQ(valor("EXPEDIDOR_CIDADE").toString(), QStringLiteral("FLORIANOPOLIS"));
        descarta(f);
    });
}

// Route 1 runs from CHAPECO (200) to CURITIBA (201). The sender's code finds it only while no
// shipper stands in for the sender, and only when the code changed.
TEST_F(Partes, ASendersNewCodeRecomputesTheRouteOnlyWithoutAShipper)
{
    struct Caso {
        const char* nome;
        // The sender stored before the code is typed. The test types 200 in every case, so 205
        // makes it a change and 200 does not.
        qint64 remetenteAntes;
        bool expedidor;
        QVariant rota;
    };
    // Only the first case, from 205 to 200 without a shipper, finds route 1. A shipper or an
    // unchanged code leaves the route null.
    const Caso casos[] = {{"changed, no shipper", 205, false, 1},
                          {"changed, shipper set", 205, true, QVariant()},
                          {"unchanged", 200, false, QVariant()}};
    qint64 id = 9001;
    using dbside::pkg_cte::Parte;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // The route starts out empty, so a 1 found later can only come from the search made for
        // the sender's new code.
        cte(id, {{"ID_ROTA_TRANSPORTADORA", QVariant()}});
        dbside::pkg_cte::atualizarParte(db, id, Parte::Remetente, caso.remetenteAntes);
        // The shipper is entity 200 too, the very start of route 1. The route staying null
        // therefore comes from the shipper's presence and not from a place that has no route.
        if (caso.expedidor)
            dbside::pkg_cte::atualizarParte(db, id, Parte::Expedidor, 200);
        altera(id++, [&](FormDriver& f, TF_CteDetalhe& e) {
            EXPECT_TRUE(informaCodigo(f, e, kPartes[0], 200));
            EXPECT_EQ(valor("ID_ROTA_TRANSPORTADORA"), caso.rota);
            descarta(f);
        });
    }
}

} // namespace
} // namespace zorva::cte_test
