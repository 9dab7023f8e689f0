// The head of the CT-e: the issuer's snapshot, series, kind and number from the category or the
// carrier, the out-of-state series left to the console's rule, and the lock of the header once
// the series is left.
#include "test_editor_fixture.h"

namespace zorva::cte_test {
namespace {

// Adds two categories for manual documents to the inherited data. Category 4 has a kind but no
// series, category 5 has neither, so the two warnings about incomplete categories can be told
// apart.
class Numeracao : public Editor {
protected:
    void SetUp() override
    {
        Editor::SetUp();
        db.insert(QStringLiteral("ZORVA_FIS.CATEGORIA_CTE"),
            {{"ID_CATEGORIA_CTE", 4}, {"DESCRICAO", "MANUAL SEM SERIE"}, {"ESPECIE", "CTM"}, {"DOCUMENTO_MANUAL", 1}});
        db.insert(QStringLiteral("ZORVA_FIS.CATEGORIA_CTE"),
                  {{"ID_CATEGORIA_CTE", 5}, {"DESCRICAO", "MANUAL VAZIA"}, {"DOCUMENTO_MANUAL", 1}});
    }

    // Makes the category that of the new CT-e as the user does: enters its field, changes it,
    // leaves it.
    void categoria(FormDriver& f, const QVariant& codigo)
    {
        f.focus(QStringLiteral("edtCodigoCategoria"));
        // The column is written while the focus is in the category field. The editor looks the
        // category up when the field is left, so the next focus call triggers the lookup, and
        // messages it raises must be queued before this helper is called.
        define("ID_CATEGORIA_CTE", codigo);
        f.focus(QStringLiteral("edtDataSaida"));
    }
};

TEST_F(Numeracao, TheCategoryOrTheCarrierGivesSeriesKindAndNumber)
{
    // %1 takes code and description joined by a hyphen, such as 4-MANUAL SEM SERIE.
    const QString semSerie = QStringLiteral("A Categoria CT-e (%1), esta parametrizada Documento Manual, mas o campo "
                                            "Série esta vazio. Por favor Verique No "
                                            "Cadastro de Categoria CT-e");
    const QString semEspecie = QStringLiteral(
        "A Categoria CT-e (5-MANUAL VAZIA), esta parametrizada Documento Manual, mas o campo Espécie esta vazio. Por "
        "favor Verique No Cadastro de Categoria CT-e");
    struct Caso {
        int categoria;
        // An empty text means that the category must leave the CT-e without series, and so also
        // without number.
        const char* serie;
        const char* especie;
        QStringList mensagens;
    };
    // Category 5 lacks both fields and warns twice, first about the series and then about the
    // kind. Category 99 does not exist: it warns, yet the CT-e still gets series 1 and kind CTe
    // from the carrier.
    const Caso casos[] = {
        {1, "1", "CTe", {}},
        {3, "900", "CTM", {}},
        {4, "", "", {semSerie.arg(QStringLiteral("4-MANUAL SEM SERIE"))}},
        {5, "", "", {semSerie.arg(QStringLiteral("5-MANUAL VAZIA")), semEspecie}},
        {99, "1", "CTe", {QStringLiteral("Atenção! Categoria não localizada!")}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.categoria);
        // The expected number is worked out before the editor opens, because numbering a CT-e
        // reserves a number and would move the next one on. Without a series the expectation is 0,
        // which is also what a null column reads as below.
        const qint64 esperado = *caso.serie ? proximoNumero(QString::fromLatin1(caso.serie).toInt(), caso.especie) : 0;
        abreConsole();
        novo([&](FormDriver& f, TF_CteDetalhe&) {
            // The answers are queued in the order the messages appear, and before the category is
            // left, since the messages come up during that call.
            for (const QString& mensagem : caso.mensagens)
                script.acknowledge(mensagem);
            categoria(f, caso.categoria);
            EXPECT_EQ(valor("SERIE").toString(), QLatin1String(caso.serie));
            EXPECT_EQ(valor("ESPECIE").toString(), QLatin1String(caso.especie));
            EXPECT_EQ(valor("NUMERO_DOCUMENTO").toLongLong(), esperado);
            descarta(f);
        });
    }
}

TEST_F(Numeracao, AnotherSeriesRenumbersAndTheSameCategoryAgainDoesNot)
{
    // Both series are asked for their next number before the editor opens, so that the
    // reservations made inside it cannot shift the expected values.
    const qint64 primeiro = proximoNumero(1, "CTe");
    const qint64 manual = proximoNumero(900, "CTM");
    novo([&](FormDriver& f, TF_CteDetalhe&) {
        categoria(f, 1);
        EXPECT_EQ(valor("NUMERO_DOCUMENTO").toLongLong(), primeiro);
        categoria(f, 3);
        EXPECT_EQ(valor("SERIE").toInt(), 900);
        EXPECT_EQ(valor("NUMERO_DOCUMENTO").toLongLong(), manual);
        // Taken after the switch to series 900 has made its own reservation. Entering category 3
        // again must leave this count as it is; the unchanged number on the CT-e alone would not
        // show that no further number was reserved.
        const int reservas = db.count(QStringLiteral("ZORVA_FIS.CTE_NUMERO_RESERVADO"));
        categoria(f, 3);
        EXPECT_EQ(valor("NUMERO_DOCUMENTO").toLongLong(), manual);
        EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.CTE_NUMERO_RESERVADO")), reservas) << "no number asked for";
        descarta(f);
    });
}

TEST_F(Numeracao, AnIssuerThatIsNoCarrierLeavesNoSnapshotAndAnInactiveOneIsRefused)
{
    db.exec(QStringLiteral("UPDATE ZORVA_VEN.ENTIDADE SET ATIVA = 0 WHERE ID_ENTIDADE = 101"));
    novo([&](FormDriver& f, TF_CteDetalhe& e) {
        // The editor starts in the empty category field, so going to the issuer already raises
        // this warning. It has to be queued before the first focus call.
        script.acknowledge(QStringLiteral("Atenção! Categoria não localizada!"));
        f.focus(QStringLiteral("edtEmitente"));
        define("EMITENTE_CODIGO_ENTIDADE", 102);
        f.focus(QStringLiteral("edtDataSaida"));
        // Code 102 belongs to an entity that is no carrier. The focus may leave the field, but
        // neither the id nor the name of the issuer is filled.
        EXPECT_TRUE(valor("EMITENTE_ID_ENTIDADE").isNull());
        EXPECT_TRUE(valor("EMITENTE_RAZAO_SOCIAL").isNull());

        f.focus(QStringLiteral("edtEmitente"));
        define("EMITENTE_CODIGO_ENTIDADE", 101);
        // Issuer 101 was made inactive above. Unlike 102 it is found, so its snapshot is written
        // first and the refusal follows, which is why the id reads 101 although the focus is held
        // back.
        script.acknowledge(QStringLiteral("Atenção! Esse Emitente encontra-se inativado no Sistema."));
        EXPECT_FALSE(f.focus(QStringLiteral("edtDataSaida"))) << "the focus stays in the issuer";
        EXPECT_EQ(e.ActiveControl(), e.edtEmitente);
        EXPECT_EQ(valor("EMITENTE_ID_ENTIDADE").toInt(), 101) << "the snapshot stays written";
        // An active issuer goes back in before the editor is discarded; with 101 still in the
        // field, leaving it would be refused again.
        define("EMITENTE_CODIGO_ENTIDADE", 100);
        descarta(f);
    });
}

TEST_F(Numeracao, LeavingTheSeriesLocksTheIssuerAndOnceACategoryIsSetTheCategory)
{
    novo([&](FormDriver& f, TF_CteDetalhe& e) {
        // Series and kind are written by hand while category and number are still empty, so the
        // numbering seen below comes from leaving the series field and not from a category.
        define("SERIE", 1);
        define("ESPECIE", QStringLiteral("CTe"));
        // The editor opens on the category: leaving it empty is warned about.
        script.acknowledge(QStringLiteral("Atenção! Categoria não localizada!"));
        f.focus(QStringLiteral("dbeSerieNota"));
        script.acknowledge(QStringLiteral("ATENÇÃO: Informe a Categoria!"));
        f.focus(QStringLiteral("edtDataSaida"));
        EXPECT_TRUE(valor("NUMERO_DOCUMENTO").toLongLong() > 0) << "a series without number is numbered";
        EXPECT_TRUE(e.edtEmitente->ReadOnly());
        EXPECT_FALSE(e.edtCodigoCategoria->ReadOnly()) << "no category yet";
        // Pending events are run before the active control is read, so that a focus change still
        // waiting in the queue has taken effect.
        QCoreApplication::processEvents();
        EXPECT_EQ(e.ActiveControl(), e.edtCodigoCategoria);

        // With a category in place, the series field is entered and left a second time. Now the
        // category is locked as well, and the search buttons of both category and issuer are
        // disabled.
        categoria(f, 1);
        f.focus(QStringLiteral("dbeSerieNota"));
        f.focus(QStringLiteral("edtDataSaida"));
        EXPECT_TRUE(e.edtCodigoCategoria->ReadOnly());
        EXPECT_FALSE(e.btnPesquisaCategoria->isEnabled());
        EXPECT_FALSE(e.btnPesquisaEntidade->isEnabled());
        descarta(f);
    });
}

// The issuer's state is SC. With the carrier's out-of-state switch, a service that neither
// starts nor ends in SC goes to the console's out-of-state rule; any other is numbered by the
// carrier's series. An empty place takes the shipper's, then the sender's state.
TEST_F(Numeracao, TheOutOfStateRuleTakesServicesThatNeitherStartNorEndInTheIssuersState)
{
    db.exec(QStringLiteral(
        "UPDATE ZORVA_VEN.TRANSPORTADORA SET UTILIZA_SERIE_TRAN_FORA_ESTADO = 1 WHERE ID_ENTIDADE = 100"));
    struct Caso {
        // Start and end are city codes. City 1 lies in SC, cities 4 and 6 lie outside it, and a
        // null start leaves the field empty.
        QVariant inicio;
        QVariant fim;
        const char* ufRemetente;
        bool regraForaEstado;
    };
    // In the last two cases the start is empty and the sender's state stands in for it. With PR
    // the service runs from PR to city 6 and the rule applies; with SC it starts in the issuer's
    // state, so the carrier's series is used.
    const Caso casos[] = {
        {4, 6, "SC", true},
        {1, 4, "SC", false},
        {4, 1, "SC", false},
        {QVariant(), 6, "PR", true},
        {QVariant(), 6, "SC", false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.inicio.toString().toStdString() + " -> " + caso.fim.toString().toStdString());
        abreConsole();
        novo([&](FormDriver& f, TF_CteDetalhe& e) {
            int chamadas = 0;
            // The rule is replaced by a counter that writes no series. That is why SERIE is still
            // null afterwards in the cases where the rule is the one called.
            e.atualizaSerieNumeroCTeForaEstado = [&chamadas] { ++chamadas; };
            define("REMETENTE_UF", QLatin1String(caso.ufRemetente));
            f.type(QStringLiteral("edtCodigoCategoria"), QStringLiteral("1"));
            if (!caso.inicio.isNull())
                f.type(QStringLiteral("dbeLocalInicioPrestacaoCidade"), caso.inicio.toString());
            f.type(QStringLiteral("dbeLocalFinalPrestacaoCidFINade"), caso.fim.toString());
            // Typing the category and the places may already have called the rule. The counter
            // restarts and the series is emptied, so only the numbering set off by the next change
            // of focus is measured.
            chamadas = 0;
            define("SERIE", QVariant());
            f.focus(QStringLiteral("edtDataSaida"));
            EXPECT_EQ(chamadas, caso.regraForaEstado ? 1 : 0);
            EXPECT_EQ(valor("SERIE").isNull(), caso.regraForaEstado) << "the carrier's series numbers the others";
            // The counter is a local variable captured by reference, so the callback is removed
            // before the variable goes out of scope.
            e.atualizaSerieNumeroCTeForaEstado = nullptr;
            descarta(f);
        });
    }
}

} // namespace
} // namespace zorva::cte_test
