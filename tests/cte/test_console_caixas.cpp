// The console's filter boxes: the description each code gets on leaving its box, the warnings
// that keep the focus in a box with a bad code, the issuer's own checks, and the lookups that F3
// and the search buttons open.
#include "test_console_fixture.h"

#include "shell/C_PesquisaGlobal5.h"

namespace zorva::cte_test {
namespace {

class ConsoleCaixas : public Console {
protected:
    // CT-e 8 has a subcontracted carrier and so makes letter 555 a valid one, while CT-e 11
    // belongs to company 2 and must stay unknown to a console that is on company 1.
    void SetUp() override
    {
        Console::SetUp();
        ctesDeHoje();
        cte(8, {{"SUBCONTRATADO_ID_ENTIDADE", 20}});
        db.insert(QStringLiteral("ZORVA_FIS.CTE_CARTA_FRETE"), {{"SEQUENCIAL_CARTA_FRETE", 1}, {"NUMERO_CARTA_FRETE", 555}, {"ID_CTE", 8}});
        // a freight letter of a CT-e without a subcontracted carrier does not count
        db.insert(QStringLiteral("ZORVA_FIS.CTE_CARTA_FRETE"), {{"SEQUENCIAL_CARTA_FRETE", 2}, {"NUMERO_CARTA_FRETE", 556}, {"ID_CTE", 1}});
        cte(11, {{"CODIGO_EMPRESA", 2}});
        db.insert(QStringLiteral("ZORVA_FRO.EQUIPAMENTO"),
                  {{"CODIGO_EQUIPAMENTO", 77}, {"DESCRICAO", "CAVALO VOLVO"}, {"NUMERO_PLACA", "ABC-1234"}});
        mostra();
    }

    // Types the code into the box and leaves it for another box; true when the focus left.
    bool digitaESai(const QString& caixa, const QString& codigo)
    {
        // The box checks its code when the focus leaves it, so typing alone proves nothing. The
        // move to another box sets off the check, and its result says whether the box let the
        // focus go.
        test::FormDriver f = driver();
        f.type(caixa, codigo);
        return f.focus(QStringLiteral("edtNotaEmbarcada"));
    }
};

TEST_F(ConsoleCaixas, AKnownCodeIsDescribedAndZeroMeansEvery)
{
    struct Caso {
        const char* caixa;
        const char* codigo;
        // A pointer to member lets the table name a label without holding a pointer into one
        // particular console.
        ui::TLabel* TF_Cte::*rotulo;
        QString descricao;
    };
    // The letter is described by the subcontracted carrier of its CT-e, entity 20; the CT-e by its
    // series, key and payer, here the sender, entity 30; the vehicle by its plate, with the hyphen
    // shown as a space.
    const Caso casos[] = {
        {"edtCarta", "555", &TF_Cte::lbnCarta, QStringLiteral("SUBCONTRATADA LTDA")},
        {"edtCTe", "3", &TF_Cte::lbnCTe, QStringLiteral("Série: 1 -  Chave: 3 -  Tomador: COOPERATIVA OESTE")},
        {"edtVeiculo", "77", &TF_Cte::lbnVeiculo, QStringLiteral("ABC 1234")},
    };
    for (const Caso& caso : casos) {
        ASSERT_TRUE(digitaESai(QLatin1String(caso.caixa), QLatin1String(caso.codigo))) << caso.caixa;
        EXPECT_EQ((console.get()->*caso.rotulo)->Caption(), caso.descricao) << caso.caixa;
        // Zero is typed after a known code, so the label has a description to lose and the text
        // for all cannot be left over from the opening.
        ASSERT_TRUE(digitaESai(QLatin1String(caso.caixa), QStringLiteral("0"))) << caso.caixa;
        EXPECT_EQ((console.get()->*caso.rotulo)->Caption(), QStringLiteral("<Todos>")) << caso.caixa;
    }
    EXPECT_TRUE(script.prompts().empty());
}

TEST_F(ConsoleCaixas, AnUnknownCodeWarnsAndKeepsTheFocusInItsBox)
{
    struct Caso {
        const char* caixa;
        const char* codigo;
        ui::TLabel* TF_Cte::*rotulo;
        const char* aviso;
    };
    // Codes 557, 99 and 78 do not exist. Letter 556 does, but its CT-e 1 has no subcontracted
    // carrier, and CT-e 11 does, but in company 2; both must be treated just like missing ones.
    const Caso casos[] = {
        {"edtCarta", "557", &TF_Cte::lbnCarta, "Carta Frete invalida ou não embarcada."},
        {"edtCarta", "556", &TF_Cte::lbnCarta, "Carta Frete invalida ou não embarcada."},
        {"edtCTe", "99", &TF_Cte::lbnCTe, "CTe inválido ou não cadastrado."},
        {"edtCTe", "11", &TF_Cte::lbnCTe, "CTe inválido ou não cadastrado."}, // of the other company
        {"edtVeiculo", "78", &TF_Cte::lbnVeiculo, "Veículo inválido ou não cadastrado."},
    };
    for (const Caso& caso : casos) {
        const QString caixa = QLatin1String(caso.caixa);
        (console.get()->*caso.rotulo)->setCaption(QStringLiteral("anterior"));
        script.acknowledge(QString::fromUtf8(caso.aviso));
        EXPECT_FALSE(digitaESai(caixa, QLatin1String(caso.codigo))) << caixa.toStdString() << " " << caso.codigo;
        EXPECT_EQ(console->ActiveControl(), &driver().find<QWidget>(caixa));
        // The caption was set to a dummy text before the exit, so this shows that the refusal
        // rewrites the label and does not merely leave it alone.
        EXPECT_EQ((console.get()->*caso.rotulo)->Caption(), QStringLiteral("<Todos>"));
        EXPECT_EQ(driver().find<TNumEdit>(caixa).Value(), QString::fromLatin1(caso.codigo).toDouble()) << "the code stays";
        ASSERT_TRUE(script.scriptDone()) << caixa.toStdString();
        // The bad code has to go before the next case, or leaving this box would warn again with
        // no answer in the script.
        driver().find<TNumEdit>(caixa).setValue(0);
    }
    EXPECT_EQ(script.prompts().front().type, ui::mtWarning);
}

TEST_F(ConsoleCaixas, TheIssuerBoxNamesCarriersAndRefusesAnInactiveOne)
{
    // The update goes by entity id 11, while the box takes the carrier's code, 911.
    db.exec(QStringLiteral("UPDATE ZORVA_VEN.ENTIDADE SET ATIVA = 0 WHERE ID_ENTIDADE = 11"));

    // 0 leaves the name as it is
    EXPECT_TRUE(digitaESai(QStringLiteral("edtEmitente"), QStringLiteral("0")));
    // This is the name of the issuer the console opened with, entity 10 of company 1. The other
    // boxes answer zero with the text for all; this one does not.
    EXPECT_EQ(console->lblEmitenteNome->Caption(), QStringLiteral("TRANSPORTES DEMO LTDA"));

    // an inactive carrier: named, then refused, and the focus stays
    script.acknowledge(QStringLiteral("Atenção! Esse Emitente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "));
    EXPECT_FALSE(digitaESai(QStringLiteral("edtEmitente"), QStringLiteral("911")));
    EXPECT_EQ(script.prompts().back().type, ui::mtError);
    EXPECT_EQ(console->ActiveControl(), console->edtEmitente);
    // Also unlike the other boxes, the refused code keeps its own name on the label, so the user
    // sees which carrier is inactive.
    EXPECT_EQ(console->lblEmitenteNome->Caption(), QStringLiteral("OUTRA TRANSPORTADORA"));

    // a code of no carrier (an unknown one, or an entity that issues no CT-es) only clears the name
    for (const char* codigo : {"999", "930"}) {
        // Entity 930 exists but has no carrier row, so it gets the same silent treatment as 999,
        // which does not exist at all.
        EXPECT_TRUE(digitaESai(QStringLiteral("edtEmitente"), QLatin1String(codigo))) << codigo;
        EXPECT_TRUE(console->lblEmitenteNome->Caption().isEmpty()) << codigo;
        console->B_Localiza->Click();
        // The code still filters the search: an issuer that matches nothing gives an empty list,
        // not the CT-es of every issuer.
        EXPECT_TRUE(lista().isEmpty()) << codigo;
    }
    EXPECT_EQ(script.prompts().size(), 1u);
}

// F3 in each code box opens that box's lookup; a chosen row fills the box and its exit
// describes it.
TEST_F(ConsoleCaixas, F3OpensTheBoxsLookupAndTheChoiceIsDescribed)
{
    struct Caso {
        const char* caixa;
        QStringList colunas;
        const char* busca;
        double codigo;
        ui::TLabel* TF_Cte::*rotulo;
        QString descricao;
    };
    // The search texts are only parts of what is looked for. Text 55 would fit both letters, 555
    // and 556, and the choice expected is 555, the one that the box itself accepts.
    const Caso casos[] = {
        {"edtEmitente", {"Código", "Razão Social", "CNPJ", "Fantasia"}, "OUTRA", 911, &TF_Cte::lblEmitenteNome,
         QStringLiteral("OUTRA TRANSPORTADORA")},
        {"edtCarta", {"Carta Frete", "Número Documento", "Sub-Contratado"}, "55", 555, &TF_Cte::lbnCarta,
         QStringLiteral("SUBCONTRATADA LTDA")},
        {"edtCTe", {"Número", "Série", "Chave", "Chave Acesso", "Tomador"}, "3", 3, &TF_Cte::lbnCTe,
         QStringLiteral("Série: 1 -  Chave: 3 -  Tomador: COOPERATIVA OESTE")},
        {"edtVeiculo", {"Código", "Descrição", "Placa"}, "ABC", 77, &TF_Cte::lbnVeiculo, QStringLiteral("ABC 1234")},
    };
    for (const Caso& caso : casos) {
        QStringList colunas;
        // This runs while the lookup is open, the only time its query can be read, so the column
        // names are copied out and compared later.
        script.onModal(QStringLiteral("F_PesquisaGlobal5"), [&](test::FormDriver& f) {
            colunas = F_PesquisaGlobal5->Query->FieldNames();
            f.type(QStringLiteral("Word_Search"), QLatin1String(caso.busca));
            // Inside the lookup F3 runs the search, which may already take the row and close the
            // window; B_OK is clicked only if it is still open.
            f.pressKey(Qt::Key_F3);
            if (f.isOpen())
                f.click(QStringLiteral("B_OK"));
        });
        ui::activateWindow(console.get()); // back from the previous lookup
        test::FormDriver f = driver();
        // The key goes to the control with the focus, so the box must have it first for its own
        // lookup to open.
        f.focus(QLatin1String(caso.caixa));
        f.pressKey(Qt::Key_F3);
        EXPECT_TRUE(script.scriptDone()) << caso.caixa;
        EXPECT_EQ(colunas, caso.colunas) << caso.caixa;
        EXPECT_EQ(f.find<TNumEdit>(QLatin1String(caso.caixa)).Value(), caso.codigo) << caso.caixa;
        EXPECT_EQ((console.get()->*caso.rotulo)->Caption(), caso.descricao) << caso.caixa;
    }
}

TEST_F(ConsoleCaixas, TheCteLookupKeepsToTheChosenCompanyAndACancelChangesNothing)
{
    QStringList numeros;
    // The rows are read from first to last before the cancel, while the lookup's query is still
    // there.
    script.onModal(QStringLiteral("F_PesquisaGlobal5"), [&](test::FormDriver& f) {
        for (F_PesquisaGlobal5->Query->First(); !F_PesquisaGlobal5->Query->Eof(); F_PesquisaGlobal5->Query->Next())
            numeros << F_PesquisaGlobal5->Query->Fields(0).AsString();
        f.click(QStringLiteral("B_Cancela"));
    });
    console->lbnCTe->setCaption(QStringLiteral("anterior"));
    console->btnCTe->Click();
    // CT-e 11 has the highest number but belongs to company 2, so the list starts at 8.
    EXPECT_EQ(numeros, (QStringList{"8", "5", "4", "3", "2", "1"})) << "company 1, newest first";
    EXPECT_EQ(console->edtCTe->Value(), 0);
    // The dummy caption survives, so a cancel neither fills the box nor runs the description that
    // would have rewritten the label.
    EXPECT_EQ(console->lbnCTe->Caption(), QStringLiteral("anterior"));
}

} // namespace
} // namespace zorva::cte_test
