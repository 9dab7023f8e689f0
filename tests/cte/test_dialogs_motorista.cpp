// The driver dialog of the document editor and the rules of the editor's driver list: a driver
// chosen by code or lookup, the refusals of the code, the checks of a save (licence and insurance
// as the company's parameters ask) and the release check of blocked drivers.
#include "test_dialogs_transporte_fixture.h"

#include "cte/U_CteDetalheMotorista.h"

namespace zorva::cte_test {
namespace {

// The value itself is arbitrary. It matters that CONFIG_ZORVA and the drivers' rows share it,
// while employee 4 gets 6 and so does not count as a driver.
constexpr int kFuncaoMotorista = 5;

// Registers five employees, each for a purpose: 1 and 5 are in order, 2 is blocked, 3 has an
// inactive entity and 4 has another function. Tests either work through the dialog or post rows
// straight to the list with posta(), which runs the checks of a save without showing the form.
class Motoristas : public LinhasTransporte {
protected:
    void SetUp() override
    {
        LinhasTransporte::SetUp();
        db.insert(QStringLiteral("ZORVA.CONFIG_ZORVA"), {{"CODIGO_FUNCAO_MOTORISTA", kFuncaoMotorista}});
        // The drivers below refer to this insurer by its id 1, and its name appears in the
        // insurance messages.
        db.insert(QStringLiteral("ZORVA_FIS.SEGURADORA"), {{"ID_SEGURADORA", 1}, {"NOME", "SEGURADORA BOA"}});
        db.insert(QStringLiteral("ZORVA_VEN.PARAMETROS"), {{"CODIGO_EMPRESA", 1}});
        funcionario(1, "JOSE MOTORISTA", "111.111.111-11");
        funcionario(2, "PEDRO BLOQUEADO", "222.222.222-22", {{"SITUACAO_BLOQUEIO", "B"}});
        funcionario(3, "ANTONIO INATIVO", "333.333.333-33", {}, false);
        funcionario(4, "CARLOS AJUDANTE", "444.444.444-44", {{"CODIGO_FUNCAO", 6}});
        funcionario(5, "MARIA MOTORISTA", "555.555.555-55");
        // The query and its update object are configured before the source is bound, the dialog
        // built and the list opened.
        TF_CteDetalheMotorista::ConfiguraConsulta(lista.query, lista.atualizacao);
        lista.fonte.SetDataSet(&lista.query);
        dialogo = std::make_unique<TF_CteDetalheMotorista>(contexto(), lista.fonte);
        lista.abre();
    }

    void TearDown() override
    {
        // The dialog was built on contexto() and the list's source, so it goes first, while what
        // the base class set up is still in place.
        dialogo.reset();
        LinhasTransporte::TearDown();
    }

    // A free driver with a licence and insurance valid for months, and his entity (id 200 +
    // code).
    void funcionario(qint64 codigo, const char* nome, const char* cpf, const Values& extra = {}, bool ativo = true)
    {
        // Employee 3, for example, gets entity 203 with code 2003. Being active is a property of
        // the entity and not of the employee, so ativo is written here and not in the row below.
        db.insert(QStringLiteral("ZORVA_VEN.ENTIDADE"), {{"ID_ENTIDADE", 200 + codigo}, {"CODIGO_ENTIDADE", 2000 + codigo},
                                                         {"NOME", nome}, {"CPF_CNPJ", cpf}, {"ATIVA", ativo ? 1 : 0}});
        db.insert(QStringLiteral("ZORVA_RH.FUNCIONARIO"), Com(dadosMotorista(codigo, nome), extra));
    }

    // The registration shared by funcionario() and redefineMotorista1(). The situation D is shown
    // as Desbloqueado in the lookup and B as Bloqueado. The dates are counted from hoje, so they
    // never expire as time passes.
    Values dadosMotorista(qint64 codigo, const char* nome) const
    {
        return {{"CODIGO_FUNCIONARIO", codigo}, {"NOME", nome}, {"ID_ENTIDADE", 200 + codigo},
                {"CODIGO_FUNCAO", kFuncaoMotorista}, {"SITUACAO_BLOQUEIO", "D"}, {"DATA_VALIDADE_CNH", hoje.addDays(90)},
                {"DATA_VIGENCIA_SEGURO", hoje.addDays(120)}, {"ID_SEGURADORA", 1}, {"CODIGO_SEGURO", "APL-77"}};
    }

    // Driver 1 as registered, with `extra` over it.
    void redefineMotorista1(const Values& extra)
    {
        // Every column is written on each call, not just those in extra, so the changes of an
        // earlier case are undone. The column name is put into the statement and the value is
        // bound, which also lets a null through.
        for (const auto& [coluna, valor] : Com(dadosMotorista(1, "JOSE MOTORISTA"), extra))
            db.exec(QStringLiteral("UPDATE ZORVA_RH.FUNCIONARIO SET %1 = :v WHERE CODIGO_FUNCIONARIO = 1").arg(coluna),
                    {{"v", valor}});
    }

    // The update has no condition because SetUp inserts a single row of parameters.
    void parametros(int obrigatorioCnh, int validaSeguro, int diasAlerta)
    {
        db.exec(QStringLiteral("UPDATE ZORVA_VEN.PARAMETROS SET OBRIGATORIO_MOTORISTA_CTE = :c, VALIDA_SEGURO_MOTORISTA = :s, "
                               "DIAS_ALERTA_VECTO_SEGURO = :d"),
                {{"c", obrigatorioCnh}, {"s", validaSeguro}, {"d", diasAlerta}});
    }

    // Puts a driver on the CT-e directly in the table, past the checks of a save. A null codigo
    // stands for a driver typed by hand, without a registration. The list must be reopened to see
    // the row.
    void motorista(qint64 id, const QVariant& codigo, const char* nome)
    {
        db.insert(QStringLiteral("ZORVA_FIS.CTE_MOTORISTA"),
                  {{"ID_CTE_MOTORISTA", id}, {"ID_CTE", kCte}, {"CODIGO_MOTORISTA", codigo}, {"CPF", "000.000.000-00"},
                   {"NOME", nome}});
    }

    // A new row of the list with these values, posted.
    void posta(const Values& valores)
    {
        // When a check refuses the row, Post throws Abort and the row stays unposted; the caller
        // has to cancel it before the next one.
        lista.query.Insert();
        for (const auto& [campo, valor] : valores)
            lista.query.FieldByName(campo).SetValue(valor);
        lista.query.Post();
    }

    // Declared before dialogo because the dialog uses lista.fonte and must not outlive it.
    Lista lista;
    std::unique_ptr<TF_CteDetalheMotorista> dialogo;
};

TEST_F(Motoristas, ADriverTypedByCodeBringsHisCpfAndNameAndIsWrittenForTheCte)
{
    script.onModal(QStringLiteral("F_CteDetalheMotorista"), [&](FormDriver& f) {
        f.type(QStringLiteral("dbeMotorista"), QStringLiteral("1"));
        // Leaving the code field is what fetches the CPF and the name.
        f.focus(QStringLiteral("dbeNome"));
        EXPECT_EQ(dialogo->dbeCPF->text(), QStringLiteral("111.111.111-11"));
        EXPECT_EQ(dialogo->dbeNome->text(), QStringLiteral("JOSE MOTORISTA"));
        f.click(QStringLiteral("B_Grava"));
    });
    dialogo->NovoRegistro(lista.query);
    // The 100 was not typed either: the new row takes the key of the CT-e by itself.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT ID_CTE_MOTORISTA || '|' || ID_CTE || '|' || CODIGO_MOTORISTA || '|' || CPF "
                                       "|| '|' || NOME FROM ZORVA_FIS.CTE_MOTORISTA")),
              QStringLiteral("1|100|1|111.111.111-11|JOSE MOTORISTA"));
    // Driver 1 is registered with D, but the row of the list does not take that value over when he
    // is chosen.
    EXPECT_EQ(lista.valor("SITUACAO_BLOQUEIO"), QVariant());
}

TEST_F(Motoristas, TheLookupListsTheDriversOfTheDriverFunctionNotYetOnTheCte)
{
    // Driver 5 is already on this CT-e, so the lookup must leave him out.
    motorista(50, 5, "MARIA MOTORISTA");
    lista.abre();
    script.onModal(QStringLiteral("F_CteDetalheMotorista"), [&](FormDriver& f) {
        script.onModal(QStringLiteral("F_PesquisaGlobal5"), [&](FormDriver& pesquisa) {
            EXPECT_EQ(titulosPesquisa(pesquisa), QStringList({"Código", "CPF", "Nome", "Situação"}));
            // Employee 4 is missing because of his function and 5 because he is on the CT-e. The
            // blocked and the inactive driver are listed all the same; choosing by code refuses
            // them, as the next test shows.
            EXPECT_EQ(linhasPesquisa(pesquisa),
                      QStringList({"1|111.111.111-11|JOSE MOTORISTA|Desbloqueado",
                                   "2|222.222.222-22|PEDRO BLOQUEADO|Bloqueado",
                                   "3|333.333.333-33|ANTONIO INATIVO|Desbloqueado"}));
            escolhe(pesquisa, 1);
        });
        f.click(QStringLiteral("btnPesquisaMotorista"));
        EXPECT_EQ(dialogo->dbeNome->text(), QStringLiteral("JOSE MOTORISTA"));
        f.click(QStringLiteral("B_Grava"));
    });
    dialogo->NovoRegistro(lista.query);
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.CTE_MOTORISTA"), QStringLiteral("CODIGO_MOTORISTA = 1")), 1);
}

TEST_F(Motoristas, ACodeNewToTheRowIsRefusedWhenInvalidAlreadyOnTheCteBlockedOrInactive)
{
    motorista(50, 5, "MARIA MOTORISTA");
    lista.abre();
    const QString invalido = QStringLiteral("ATENÇÃO: Código do Motorista inválido!");
    struct Caso {
        const char* codigo;
        ui::TMsgDlgType tipo;
        QString mensagem;
        QString cpf; // what the row holds afterwards
    };
    // Code 9 does not exist and code 5 is already on the CT-e; both get the same message. In the
    // first three cases the CPF is emptied, but the inactive driver's CPF is brought into the row
    // before the refusal.
    const Caso casos[] = {
        {"9", ui::mtInformation, invalido, {}},
        {"5", ui::mtInformation, invalido, {}},
        {"2", ui::mtWarning,
         QStringLiteral("Motorista Informado esta Bloqueado, Verifique o Histórico de Bloqueio Transporte!"), {}},
        {"3", ui::mtError,
         QStringLiteral("Atenção! Esse Motorista encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "),
         QStringLiteral("333.333.333-33")},
    };
    for (const Caso& caso : casos) {
        script.onModal(QStringLiteral("F_CteDetalheMotorista"), [&](FormDriver& f) {
            // Typed beforehand so that the check below can tell an emptied CPF from one that was
            // never filled.
            f.type(QStringLiteral("dbeCPF"), QStringLiteral("999.999.999-99"));
            f.type(QStringLiteral("dbeNome"), QStringLiteral("DIGITADO"));
            f.type(QStringLiteral("dbeMotorista"), QLatin1String(caso.codigo));
            script.acknowledge(caso.mensagem);
            f.focus(QStringLiteral("dbeNome"));
            EXPECT_EQ(ultimaMensagem().type, caso.tipo) << caso.codigo;
            // The focus had moved on to the name; the refusal brings it back to the code.
            EXPECT_EQ(f.form().ActiveControl(), dialogo->dbeMotorista) << caso.codigo;
            EXPECT_EQ(lista.valor("CPF").toString(), caso.cpf) << caso.codigo;
            // With the code emptied the field can be left without another refusal, so the dialog
            // can be closed.
            substitui(f, QStringLiteral("dbeMotorista"), {});
            script.answer(ui::mrNo, QStringLiteral("Deseja gravar"));
            f.click(QStringLiteral("B_Sair"));
        });
        dialogo->NovoRegistro(lista.query);
        EXPECT_TRUE(script.scriptDone()) << caso.codigo;
    }
    // The one row is driver 5, inserted at the start; none of the refused codes was stored.
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.CTE_MOTORISTA")), 1);
}

TEST_F(Motoristas, AlteringADriverWithoutChangingHisCodeKeepsWhatWasTyped)
{
    // The stored name differs from the registered JOSE MOTORISTA, so a needless fetch would show
    // in the result.
    motorista(50, 1, "ZE DA BOLEIA");
    lista.abre();
    script.onModal(QStringLiteral("F_CteDetalheMotorista"), [&](FormDriver& f) {
        // Passing through the code field without changing it must not fetch the registration
        // again.
        f.focus(QStringLiteral("dbeMotorista"));
        f.focus(QStringLiteral("dbeCPF"));
        f.click(QStringLiteral("B_Grava"));
    });
    dialogo->AlteraRegistro(lista.query);
    EXPECT_EQ(script.messages(), QStringList());
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT NOME FROM ZORVA_FIS.CTE_MOTORISTA WHERE ID_CTE_MOTORISTA = 50")),
              QStringLiteral("ZE DA BOLEIA"));
}

TEST_F(Motoristas, ASaveChecksTheDriverAsTheCompanysParametersAsk)
{
    const QString cnh = QStringLiteral(
        "A validade da CNH está expirada ou não foi preenchida! Por favor, verifique o cadastro do motorista!");
    const QString cadastro = QStringLiteral(" Por favor, verifique o cadastro Entidade Funcionário ou Terceiros!");
    const Values motorista1 = {{"CODIGO_MOTORISTA", 1}, {"CPF", "111.111.111-11"}, {"NOME", "JOSE MOTORISTA"}};
    // A driver without a code, who has no registration to be checked against.
    const Values digitado = {{"CPF", "999.999.999-99"}, {"NOME", "AVULSO"}};
    struct Caso {
        // Names the case in failure messages.
        const char* nome;
        Values linha;
        int obrigatorioCnh;
        int validaSeguro;
        Values cadastroMotorista; // over driver 1's registration
        QString mensagem;         // empty: saved
        // Compared only when a message is expected; in the cases that save it is a filler.
        ui::TMsgDlgType tipo;
    };
    // The limits are inclusive: a licence valid until today passes and one that ended yesterday
    // does not. A missing licence date is refused like an expired one, though neither matters
    // while the licence is not required. A driver typed by hand has no registration, so he fails
    // as soon as the licence is required, and with insurance validated he is reported as having no
    // insurer.
    const Caso casos[] = {
        {"no CPF", {{"NOME", "AVULSO"}}, 0, 0, {},
         QStringLiteral("ATENÇÃO: É necessário informar o CPF do motorista!"), ui::mtInformation},
        {"blank name", {{"CPF", "1"}, {"NOME", "  "}}, 0, 0, {},
         QStringLiteral("ATENÇÃO: É necessário informar o Nome do motorista!"), ui::mtInformation},
        {"blocked since chosen", motorista1, 0, 0, {{"SITUACAO_BLOQUEIO", "B"}},
         QStringLiteral("Motorista se encontra Bloqueado, Verifique o Cadastro de Histórico Bloqueio!"), ui::mtWarning},
        {"typed driver, licence required", digitado, 1, 0, {}, cnh, ui::mtWarning},
        {"typed driver, nothing required", digitado, 0, 0, {}, {}, ui::mtWarning},
        {"licence valid until today", motorista1, 1, 0, {{"DATA_VALIDADE_CNH", hoje}}, {}, ui::mtWarning},
        {"licence ended yesterday", motorista1, 1, 0, {{"DATA_VALIDADE_CNH", hoje.addDays(-1)}}, cnh, ui::mtWarning},
        {"no licence date", motorista1, 1, 0, {{"DATA_VALIDADE_CNH", QVariant()}}, cnh, ui::mtWarning},
        {"expired licence not required", motorista1, 0, 0, {{"DATA_VALIDADE_CNH", hoje.addDays(-1)}}, {}, ui::mtWarning},
        {"no insurer", motorista1, 0, 1, {{"ID_SEGURADORA", QVariant()}},
         QStringLiteral("A Seguradora do Motorista não foi preenchida!") + cadastro, ui::mtError},
        {"no insurance code", motorista1, 0, 1, {{"CODIGO_SEGURO", QVariant()}},
         QStringLiteral("O Código do Seguro (SEGURADORA BOA) do Motorista não foi preenchido!") + cadastro, ui::mtError},
        {"insurance ended yesterday", motorista1, 0, 1, {{"DATA_VIGENCIA_SEGURO", hoje.addDays(-1)}},
         QStringLiteral("A validade do Seguro (SEGURADORA BOA) está expirada!") + cadastro, ui::mtError},
        {"typed driver, insurance validated", digitado, 0, 1, {},
         QStringLiteral("A Seguradora do Motorista não foi preenchida!") + cadastro, ui::mtError},
        {"inactive entity since chosen", {{"CODIGO_MOTORISTA", 3}, {"CPF", "3"}, {"NOME", "ANTONIO INATIVO"}}, 0, 0, {},
         QStringLiteral("Atenção! Esse Motorista encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "),
         ui::mtError},
    };
    for (const Caso& caso : casos) {
        parametros(caso.obrigatorioCnh, caso.validaSeguro, 0);
        // Resets driver 1 before applying the changes of this case, so that a block or a missing
        // insurer does not carry over to the next.
        redefineMotorista1(caso.cadastroMotorista);
        if (caso.mensagem.isEmpty()) {
            // Counting the messages makes sure that an accepted row raises neither a refusal nor a
            // warning.
            const qsizetype antes = script.messages().size();
            EXPECT_NO_THROW(posta(caso.linha)) << caso.nome;
            EXPECT_EQ(script.messages().size(), antes) << caso.nome;
        } else {
            script.acknowledge(caso.mensagem);
            EXPECT_THROW(posta(caso.linha), ui::Abort) << caso.nome;
            EXPECT_EQ(ultimaMensagem().type, caso.tipo) << caso.nome;
        }
        // Cancel drops a row that was refused and is still being inserted; CancelUpdates drops one
        // that was posted but is still pending. Without both, a case would begin with the row of
        // the one before.
        lista.query.Cancel();
        lista.query.CancelUpdates();
    }
    EXPECT_TRUE(script.scriptDone());
}

TEST_F(Motoristas, InsuranceEndingWithinTheAlertDaysWarnsAndSaves)
{
    // Insurance is validated with five days of alert, and the licence is left out so that it
    // cannot interfere.
    parametros(0, 1, 5);
    const QStringList aviso = {QStringLiteral("ATENÇÃO! O Seguro (SEGURADORA BOA) do Motorista irá expirar em ")
                               + hoje.addDays(5).toString(QStringLiteral("dd/MM/yyyy")) + u'.'};
    const Values motorista1 = {{"CODIGO_MOTORISTA", 1}, {"CPF", "111.111.111-11"}, {"NOME", "JOSE MOTORISTA"}};
    struct Caso {
        int dias;
        QStringList mensagens;
    };
    // Five days ahead is still within the alert and warns; six days ahead is outside it and stays
    // silent.
    for (const Caso& caso : {Caso{5, aviso}, Caso{6, {}}}) {
        redefineMotorista1({{"DATA_VIGENCIA_SEGURO", hoje.addDays(caso.dias)}});
        if (!caso.mensagens.isEmpty())
            script.acknowledge(caso.mensagens.first());
        const qsizetype antes = script.messages().size();
        EXPECT_NO_THROW(posta(motorista1)) << caso.dias;
        EXPECT_EQ(script.messages().mid(antes), caso.mensagens) << caso.dias;
        if (!caso.mensagens.isEmpty()) {
            EXPECT_EQ(ultimaMensagem().type, ui::mtWarning);
        }
        // Browse shows that the post went through: the warning informs and does not stop the save
        // as the refusals do.
        EXPECT_EQ(lista.query.State(), db::DatasetState::Browse) << caso.dias;
        lista.query.CancelUpdates();
    }
    EXPECT_TRUE(script.scriptDone());
}

TEST_F(Motoristas, TheReleaseCheckNamesEveryBlockedDriverInOneMessage)
{
    // A second blocked driver, needed to show that the names are gathered into one message and not
    // reported one at a time.
    funcionario(6, "LUIZ BLOQUEADO", "666.666.666-66", {{"SITUACAO_BLOQUEIO", "B"}});
    motorista(50, 1, "JOSE MOTORISTA");
    motorista(51, 2, "PEDRO BLOQUEADO");
    // A row without a code has no registration that could be blocked, so the check must pass over
    // it.
    motorista(52, QVariant(), "AVULSO");
    motorista(53, 6, "LUIZ BLOQUEADO");
    script.acknowledge(QStringLiteral("Atenção!\r\nMotorista(s):2 - PEDRO BLOQUEADO, 6 - LUIZ BLOQUEADO\r\n Estão "
                                      "bloqueado(s), Verifique o Histórico Bloqueio de Transportes"));
    EXPECT_THROW(VerificaMotoristasBloqueados(lista.query), ui::Abort);
    EXPECT_EQ(ultimaMensagem().type, ui::mtWarning);
    // The check goes through the list but must leave all four rows in it, the blocked ones
    // included.
    EXPECT_EQ(lista.query.RecordCount(), 4);

    // Releases everyone in the registration without reopening the list. The second call passes, so
    // the check goes by the current registration and not by what the list held when it was opened.
    db.exec(QStringLiteral("UPDATE ZORVA_RH.FUNCIONARIO SET SITUACAO_BLOQUEIO = 'D'"));
    EXPECT_NO_THROW(VerificaMotoristasBloqueados(lista.query));
    EXPECT_TRUE(script.scriptDone());
}

} // namespace
} // namespace zorva::cte_test
