// The page "Serviços e Impostos" of the editor driven as a user drives it: the CFOP searched and
// typed, the ICMS rate and reduction typed and left, the PIS/COFINS situation, the DIFAL rate, the
// CFOP refused on saving; checked in the CT-e on screen and as stored.
#include "test_editor_fixture.h"

#include "cte/U_CteApoio.h"
#include "cte/U_CteDetalheDocumentoNFe.h"

#include <QApplication>
#include <QRadioButton>

namespace zorva::cte_test {
namespace {

class ImpostosEditor : public Editor {
protected:
    // Replaces the field's text, as selecting it and typing over it does.
    static void digita(FormDriver& f, const char* controle, const QString& texto)
    {
        const QString nome = QLatin1String(controle);
        ASSERT_TRUE(f.focus(nome)) << controle;
        f.pressKey(Qt::Key_A, Qt::ControlModifier);
        f.type(nome, texto);
    }

    // Leaves the field that has the focus for another one of the page.
    static void sai(FormDriver& f, const char* destino) { f.focus(QLatin1String(destino)); }

    static void abreImpostos(TF_CteDetalhe& e, ui::TTabSheet* pagina)
    {
        escolhe(e.pcPrincipal, e.tbsServicosImpostos);
        escolhe(e.pgcServicosImpostos, e.tbsImpostosGeral);
        if (pagina != e.tbsICMS)
            escolhe(e.pgcImpostos, pagina);
    }

    double numero(const char* coluna) const { return valor(coluna).toDouble(); }
};

TEST_F(ImpostosEditor, CfopSearchedWithF3AndTypedShowsItsNameAndIsStored)
{
    cte(9001);
    componente(9001, 1000);
    altera(9001, [&](FormDriver& f, TF_CteDetalhe& e) {
        abreImpostos(e, e.tbsICMS);
        script.onModal(QStringLiteral("F_PesquisaGlobal5"), [](test::FormDriver& pesquisa) {
            pesquisa.type(QStringLiteral("Word_Search"), QStringLiteral("PRESTAÇÃO DE SERVIÇO"));
            pesquisa.pressKey(Qt::Key_F3);
        });
        ASSERT_TRUE(f.focus(QStringLiteral("edtImpCfop")));
        f.pressKey(Qt::Key_F3);
        EXPECT_EQ(valor("CFOP").toInt(), 7358);
        EXPECT_EQ(e.txtImpNomeCfop->text(), QStringLiteral("PRESTAÇÃO DE SERVIÇO DE TRANSPORTE"));

        digita(f, "edtImpCfop", QStringLiteral("5353"));
        sai(f, "edtImpSituacaoTributaria");
        EXPECT_EQ(e.txtImpNomeCfop->text(), QStringLiteral("PREST. SERV. TRANSPORTE A ESTAB. COMERCIAL"));
        digita(f, "edtImpCfop", QStringLiteral("6353"));
        sai(f, "edtImpSituacaoTributaria");
        f.click(QStringLiteral("B_Grava"));
    });
    EXPECT_EQ(gravado(9001, "CFOP").toInt(), 6353);
}

// The rate left twice keeps the base reduced once; another reduction is taken off the whole base.
TEST_F(ImpostosEditor, RateAndReductionTypedTwiceReduceTheBaseOnce)
{
    cte(9001, {{"ICMS_CST", "020"}, {"CFOP", 6353}});
    componente(9001, 1000);
    altera(9001, [&](FormDriver& f, TF_CteDetalhe& e) {
        abreImpostos(e, e.tbsICMS);
        ASSERT_FALSE(e.edtImpAliquotaReducao->ReadOnly());
        digita(f, "edtImpAliquotaReducao", QStringLiteral("10"));
        sai(f, "edtImpAliquota");
        EXPECT_DOUBLE_EQ(numero("ICMS_BASE_CALCULO"), 900);
        EXPECT_DOUBLE_EQ(gravado(9001, "ICMS_ALIQUOTA_REDUCAO").toDouble(), 10) << "the reduction saves";

        for (const char* aliquota : {"7", "9"}) {
            digita(f, "edtImpAliquota", QLatin1String(aliquota));
            sai(f, "edtImpAliquotaReducao");
            EXPECT_DOUBLE_EQ(numero("ICMS_BASE_CALCULO"), 900) << "rate " << aliquota;
            EXPECT_DOUBLE_EQ(numero("DIFA_ALIQUOTA_INTERESTADUAL"), QString(QLatin1String(aliquota)).toDouble());
        }
        EXPECT_DOUBLE_EQ(numero("ICMS_VALOR"), 81);
        EXPECT_EQ(e.edtImpValorImposto->text(), QStringLiteral("81,00"));

        digita(f, "edtImpAliquotaReducao", QStringLiteral("10"));
        sai(f, "edtImpAliquota");
        EXPECT_DOUBLE_EQ(numero("ICMS_BASE_CALCULO"), 900);
        digita(f, "edtImpAliquotaReducao", QStringLiteral("20"));
        sai(f, "edtImpAliquota");
        EXPECT_DOUBLE_EQ(numero("ICMS_BASE_CALCULO"), 800);
        EXPECT_EQ(e.edtImpBaseCalculo->text(), QStringLiteral("800,00"));
        f.click(QStringLiteral("B_Grava"));
    });
    EXPECT_DOUBLE_EQ(gravado(9001, "ICMS_BASE_CALCULO").toDouble(), 800);
    EXPECT_DOUBLE_EQ(gravado(9001, "ICMS_ALIQUOTA").toDouble(), 9);
    EXPECT_DOUBLE_EQ(gravado(9001, "ICMS_VALOR").toDouble(), 72);
}

// A complement's base is typed and kept by the database: the reduction is taken off the base typed,
// once, however often the rate or the reduction is left again.
TEST_F(ImpostosEditor, AComplementsTypedBaseIsReducedOnce)
{
    cte(9001, {{"TIPO_CTE", 1}, {"ICMS_CST", "020"}, {"CFOP", 6353}});
    altera(9001, [&](FormDriver& f, TF_CteDetalhe& e) {
        abreImpostos(e, e.tbsICMS);
        ASSERT_FALSE(e.edtImpBaseCalculo->ReadOnly());
        digita(f, "edtImpAliquotaReducao", QStringLiteral("10"));
        sai(f, "edtImpBaseCalculo");
        digita(f, "edtImpBaseCalculo", QStringLiteral("1000"));
        sai(f, "edtImpAliquota");
        EXPECT_DOUBLE_EQ(numero("ICMS_BASE_CALCULO"), 900);
        for (const char* aliquota : {"7", "9"}) {
            digita(f, "edtImpAliquota", QLatin1String(aliquota));
            sai(f, "edtImpAliquotaReducao");
            EXPECT_DOUBLE_EQ(numero("ICMS_BASE_CALCULO"), 900) << "rate " << aliquota;
        }
        digita(f, "edtImpAliquotaReducao", QStringLiteral("20"));
        sai(f, "edtImpAliquota");
        EXPECT_DOUBLE_EQ(numero("ICMS_BASE_CALCULO"), 800);
        EXPECT_DOUBLE_EQ(gravado(9001, "ICMS_BASE_CALCULO").toDouble(), 800) << "the reduction saves";
        digita(f, "edtImpAliquota", QStringLiteral("12"));
        sai(f, "edtImpAliquotaReducao");
        EXPECT_DOUBLE_EQ(numero("ICMS_BASE_CALCULO"), 800) << "the base read back carries its reduction";
        f.click(QStringLiteral("B_Grava"));
    });
    EXPECT_DOUBLE_EQ(gravado(9001, "ICMS_BASE_CALCULO").toDouble(), 800);
    EXPECT_DOUBLE_EQ(gravado(9001, "ICMS_VALOR").toDouble(), 96);
}

TEST_F(ImpostosEditor, BaseZeroClickedSavesTheCte)
{
    cte(9001, {{"ICMS_CST", "040"}, {"CFOP", 6353}});
    componente(9001, 1000);
    altera(9001, [&](FormDriver& f, TF_CteDetalhe& e) {
        abreImpostos(e, e.tbsICMS);
        ASSERT_TRUE(e.ckbICMS_BASE_ZERO->isEnabled()) << "an exempt situation may have a zero base";
        EXPECT_TRUE(e.edtImpAliquota->ReadOnly());
        f.click(QStringLiteral("ckbICMS_BASE_ZERO"));
        EXPECT_EQ(gravado(9001, "ICMS_BASE_ZERO").toInt(), 1);
        f.click(QStringLiteral("B_Grava"));
    });
    EXPECT_EQ(gravado(9001, "ICMS_BASE_ZERO").toInt(), 1);
}

TEST_F(ImpostosEditor, SimplesNacionalTakesSituation090AndLocksTheIcmsFields)
{
    cte(9001, {{"CFOP", 6353}});
    componente(9001, 1000);
    altera(9001, [&](FormDriver& f, TF_CteDetalhe& e) {
        abreImpostos(e, e.tbsICMS);
        f.click(QStringLiteral("rdbImpostosSimplesNacional"));
        EXPECT_EQ(valor("ICMS_CST").toString(), QStringLiteral("090"));
        EXPECT_DOUBLE_EQ(numero("ICMS_ALIQUOTA"), 0);
        EXPECT_EQ(valor("CFOP").toInt(), 6353);
        for (ui::TControl* c : std::initializer_list<ui::TControl*>{e.edtImpSituacaoTributaria, e.edtImpAliquota,
                                                                     e.edtImpAliquotaReducao})
            EXPECT_TRUE(c->ReadOnly());
        f.click(QStringLiteral("B_Grava"));
    });
    EXPECT_EQ(gravado(9001, "ICMS_SIMPLES_NACIONAL").toInt(), 1);
    EXPECT_EQ(gravado(9001, "ICMS_CST").toString(), QStringLiteral("090"));
}

TEST_F(ImpostosEditor, PisCofinsFollowTheSituationTyped)
{
    cte(9001, {{"CFOP", 6353}});
    componente(9001, 1000);
    // The database computes the CT-e's values on every write of it: now with its component.
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE SET FECHADO = 0 WHERE ID_CTE = 9001"));
    altera(9001, [&](FormDriver& f, TF_CteDetalhe& e) {
        abreImpostos(e, e.tbsPisCofins);
        EXPECT_DOUBLE_EQ(numero("BASE_CALCULO_PIS"), 1000);
        EXPECT_EQ(e.edtBasePisCofins->text(), QStringLiteral("1.000,00"));

        digita(f, "edtCodigoSituacaoPisCofins", QStringLiteral("06"));
        sai(f, "edtAliquotaPis");
        EXPECT_EQ(e.txtDescSituacaoPisCofins->text(), QStringLiteral("OPERAÇÃO TRIBUTÁVEL A ALÍQUOTA ZERO"));
        EXPECT_TRUE(e.edtAliquotaPis->ReadOnly());
        EXPECT_DOUBLE_EQ(numero("ALIQUOTA_PIS"), 0);
        EXPECT_DOUBLE_EQ(numero("VALOR_COFINS"), 0);

        digita(f, "edtCodigoSituacaoPisCofins", QStringLiteral("01"));
        sai(f, "edtAliquotaPis");
        ASSERT_FALSE(e.edtAliquotaPis->ReadOnly());
        digita(f, "edtAliquotaPis", QStringLiteral("2"));
        sai(f, "edtAliquotaCofins");
        EXPECT_DOUBLE_EQ(numero("VALOR_PIS"), 20);
        digita(f, "edtAliquotaCofins", QStringLiteral("3"));
        sai(f, "edtAliquotaPis");
        EXPECT_DOUBLE_EQ(numero("VALOR_COFINS"), 30);
        EXPECT_EQ(e.edtValorCofins->text(), QStringLiteral("30,00"));
        f.click(QStringLiteral("B_Grava"));
    });
    EXPECT_EQ(gravado(9001, "SITUACAO_TRIBUTARIA_PIS_COFINS").toString(), QStringLiteral("01"));
    EXPECT_DOUBLE_EQ(gravado(9001, "ALIQUOTA_PIS").toDouble(), 2);
    EXPECT_DOUBLE_EQ(gravado(9001, "VALOR_PIS").toDouble(), 20);
    EXPECT_DOUBLE_EQ(gravado(9001, "VALOR_COFINS").toDouble(), 30);
}

// A new CT-e takes the carrier's PIS/COFINS; not saved yet, every field counts as changed: a typed
// rate gives its value at once.
TEST_F(ImpostosEditor, APisRateTypedInANewCteGivesItsValue)
{
    novo([&](FormDriver& f, TF_CteDetalhe& e) {
        ASSERT_EQ(console->MainTable->State(), db::DatasetState::Insert);
        abreImpostos(e, e.tbsPisCofins);
        // The issuing carrier's defaults, once the tax page shows.
        EXPECT_EQ(valor("SITUACAO_TRIBUTARIA_PIS_COFINS").toString(), QStringLiteral("01"));
        EXPECT_DOUBLE_EQ(numero("ALIQUOTA_PIS"), 1.65);
        EXPECT_DOUBLE_EQ(numero("ALIQUOTA_COFINS"), 7.6);
        define("BASE_CALCULO_PIS", 1000);
        digita(f, "edtCodigoSituacaoPisCofins", QStringLiteral("01"));
        sai(f, "edtAliquotaPis");
        ASSERT_FALSE(e.edtAliquotaPis->ReadOnly());
        digita(f, "edtAliquotaPis", QStringLiteral("1,65"));
        sai(f, "edtAliquotaCofins");
        EXPECT_DOUBLE_EQ(numero("VALOR_PIS"), 16.5);
        digita(f, "edtAliquotaCofins", QStringLiteral("7,6"));
        sai(f, "edtAliquotaPis");
        EXPECT_DOUBLE_EQ(numero("VALOR_COFINS"), 76);
        descarta(f);
    });
}

TEST_F(ImpostosEditor, DifalRateTakesTheShareOfTheYearSavesAndWarnsOfNegativeValues)
{
    struct Caso {
        const char* nome;
        const char* aliquota;
        bool semPartilha;
        double partilha;
        double destino;
        double inicio;
        bool negativo;
    };
    const Caso casos[] = {
        {"destination share of the latest year", "17", false, 100, 50, 0, false},
        {"destination rate below the interstate one", "5", false, 100, -70, 0, true},
        {"no destination rate", "0", false, 0, 0, 0, false},
        {"no share set up", "17", true, 0, 0, 50, false},
    };
    qint64 id = 9001;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        if (c.semPartilha)
            db.exec(QStringLiteral("DELETE FROM ZORVA_FIS.ICMS_TRANSITORIO"));
        cte(id, {{"CFOP", 6353}, {"DIFA_PERCENTUAL_PARTILHA", 40}, {"DIFA_PERCENTUAL_COMBATE_POBRE", 2}});
        componente(id, 1000);
        altera(id, [&](FormDriver& f, TF_CteDetalhe& e) {
            abreImpostos(e, e.tbDifal);
            if (c.semPartilha)
                script.acknowledge(QStringLiteral("Não estão parametrizadas as alíquotas transitórias"));
            if (c.negativo)
                script.acknowledge(QStringLiteral("não podem ser negativos"));
            const size_t antes = script.prompts().size();
            digita(f, "edtDifaAliquotaUFDestino", QLatin1String(c.aliquota));
            sai(f, "edtDifaPercentualPobreza");
            for (size_t i = antes; i < script.prompts().size(); ++i) {
                EXPECT_EQ(script.prompts()[i].title, e.Caption());
                EXPECT_EQ(script.prompts()[i].type, ui::mtError);
            }
            EXPECT_EQ(script.prompts().size() - antes, size_t(c.semPartilha) + size_t(c.negativo));
            EXPECT_DOUBLE_EQ(numero("DIFA_PERCENTUAL_PARTILHA"), c.partilha);
            EXPECT_DOUBLE_EQ(numero("DIFA_VALOR_ICMS_UF_DESTINO"), c.destino);
            const ui::TColor cor = c.negativo ? ui::clRed : ui::clBlack;
            EXPECT_EQ(CorFonte(e.edtDifaValorICMSDestino), cor);
            EXPECT_EQ(CorFonte(e.edtDifaValorICMSInicio), cor);
            f.click(QStringLiteral("B_Grava"));
        });
        EXPECT_DOUBLE_EQ(gravado(id, "DIFA_ALIQUOTA_UF_DESTINO").toDouble(), QString(QLatin1String(c.aliquota)).toDouble());
        EXPECT_DOUBLE_EQ(gravado(id, "DIFA_VALOR_ICMS_UF_DESTINO").toDouble(), c.destino);
        EXPECT_DOUBLE_EQ(gravado(id, "DIFA_VALOR_ICMS_UF_INICIO").toDouble(), c.inicio);
        if (QLatin1String(c.aliquota) == QLatin1String("0")) {
            EXPECT_DOUBLE_EQ(gravado(id, "DIFA_PERCENTUAL_COMBATE_POBRE").toDouble(), 0);
        }
        ++id;
    }
}

TEST_F(ImpostosEditor, DifalFormChosenSavesTheCte)
{
    cte(9001, {{"CFOP", 6353}, {"DIFA_ALIQUOTA_UF_DESTINO", 17}});
    componente(9001, 1000);
    altera(9001, [&](FormDriver& f, TF_CteDetalhe& e) {
        abreImpostos(e, e.tbDifal);
        f.choose(QStringLiteral("grpFormaDifalConsumidor"), QStringLiteral("Base Dupla (Por Dentro)"));
        EXPECT_EQ(gravado(9001, "FORMA_CALCULO_DIFAL").toString(), QStringLiteral("D"));
        EXPECT_GT(numero("DIFA_BASE_CALC_UF_DESTINO"), 1000) << "read back after the save";
        f.click(QStringLiteral("B_Grava"));
    });
}

// A refused CFOP stops the save only: the editor stays on the same CT-e with what was typed.
TEST_F(ImpostosEditor, ACfopRefusedOnSavingKeepsTheSameCteAndItsTypedValues)
{
    cte(9001, {{"CFOP", 6353}});
    cte(9002, {{"CFOP", 6353}});
    componente(9001, 1000);
    altera(9001, [&](FormDriver& f, TF_CteDetalhe& e) {
        abreImpostos(e, e.tbsICMS);
        digita(f, "edtImpAliquota", QStringLiteral("7"));
        sai(f, "edtImpCfop");
        digita(f, "edtImpCfop", QStringLiteral("5353"));
        sai(f, "edtImpSituacaoTributaria");
        script.acknowledge(QStringLiteral("Não pode utilizar esta CFOP, pois não é Fora do Estado!"));
        f.click(QStringLiteral("B_Grava"));
        EXPECT_TRUE(f.isOpen());
        EXPECT_EQ(valor("ID_CTE").toLongLong(), 9001);
        EXPECT_EQ(valor("CFOP").toInt(), 5353);
        EXPECT_DOUBLE_EQ(numero("ICMS_ALIQUOTA"), 7);
        EXPECT_DOUBLE_EQ(gravado(9001, "ICMS_ALIQUOTA").toDouble(), 12) << "nothing stored";

        digita(f, "edtImpCfop", QStringLiteral("6353"));
        sai(f, "edtImpSituacaoTributaria");
        f.click(QStringLiteral("B_Grava"));
    });
    EXPECT_EQ(gravado(9001, "CFOP").toInt(), 6353);
    EXPECT_DOUBLE_EQ(gravado(9001, "ICMS_ALIQUOTA").toDouble(), 7);
    EXPECT_DOUBLE_EQ(gravado(9002, "ICMS_ALIQUOTA").toDouble(), 12) << "the other CT-e untouched";
}

// The service total is typed only in an open complement CT-e.
TEST_F(ImpostosEditor, TheServiceTotalIsTypedInAnOpenComplement)
{
    const struct {
        const char* nome;
        Values colunas;
        bool livre;
    } casos[] = {
        {"normal", {}, false},
        {"complement", {{"TIPO_CTE", 1}}, true},
        {"released complement", {{"TIPO_CTE", 1}, {"FECHADO", 1}}, false},
    };
    qint64 id = 9001;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        cte(id, c.colunas);
        altera(id++, [&](FormDriver& f, TF_CteDetalhe& e) {
            escolhe(e.pcPrincipal, e.tbsServicosImpostos);
            EXPECT_EQ(e.edtValorPrestacaoServico->ReadOnly(), !c.livre);
            EXPECT_EQ(e.edtValorPrestacaoServico->Color(), c.livre ? ui::clWindow : ui::clMenu);
            if (c.livre) {
                digita(f, "edtValorPrestacaoServico", QStringLiteral("1234,5"));
                sai(f, "dbeValorServicoReceber");
                EXPECT_DOUBLE_EQ(numero("VALOR_PRESTACAO_SERVICO_TOTAL"), 1234.5);
                descarta(f);
            } else {
                f.click(QStringLiteral("B_Sair"));
            }
        });
    }
}

// The amounts of the services grid and of the tax fields show with their display formats.
TEST_F(ImpostosEditor, AmountsShowWithTheirFormats)
{
    cte(9001, {{"CFOP", 6353}});
    componente(9001, 800);
    componente(9001, 45.9);
    componente(9001, 1234.5);
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE SET FECHADO = 0 WHERE ID_CTE = 9001"));
    altera(9001, [&](FormDriver& f, TF_CteDetalhe& e) {
        escolhe(e.pcPrincipal, e.tbsServicosImpostos);
        QAbstractItemModel* linhas = e.grdServicos->model();
        const int coluna = 2;
        ASSERT_EQ(linhas->headerData(coluna, Qt::Horizontal).toString(), QStringLiteral("Valor"));
        QStringList valores;
        for (int i = 0; i < 3; ++i)
            valores << linhas->data(linhas->index(i, coluna)).toString();
        EXPECT_EQ(valores, (QStringList{QStringLiteral("800,00"), QStringLiteral("45,90"), QStringLiteral("1.234,50")}));
        EXPECT_EQ(e.edtValorPrestacaoServico->text(), QStringLiteral("2.080,40"));
        abreImpostos(e, e.tbsICMS);
        EXPECT_EQ(e.edtImpBaseCalculo->text(), QStringLiteral("2.080,40"));
        EXPECT_EQ(e.edtImpAliquota->text(), QStringLiteral("12,00"));
        EXPECT_EQ(e.edtImpValorImposto->text(), QStringLiteral("249,65"));
        f.click(QStringLiteral("B_Sair"));
    });
}

// The payer's five roles stand in one row; the NF-e key, in its dialog and in the grid, shows
// all of its 44 digits.
TEST_F(ImpostosEditor, TakerRolesInOneRowAndTheWholeNfeKeyShown)
{
    cte(9001);
    altera(9001, [&](FormDriver& f, TF_CteDetalhe& e) {
        escolhe(e.pcPrincipal, e.tbsTomador);
        ASSERT_EQ(e.rdgPapelTomador->Items().size(), 5);
        for (int i = 1; i < 5; ++i) {
            const QRadioButton* anterior = e.rdgPapelTomador->Buttons(i - 1);
            const QRadioButton* papel = e.rdgPapelTomador->Buttons(i);
            EXPECT_EQ(papel->geometry().top(), anterior->geometry().top()) << papel->text().toStdString();
            EXPECT_GT(papel->geometry().left(), anterior->geometry().right()) << papel->text().toStdString();
        }
        const QString chave(44, u'8');
        EXPECT_GE(e.grdDocumentosNFe->columnWidth(0), e.grdDocumentosNFe->fontMetrics().horizontalAdvance(chave));
        ASSERT_NE(F_CteDetalheDocumentoNFe, nullptr);
        const QWidget& campo = *F_CteDetalheDocumentoNFe->DBEChaveAcesso;
        EXPECT_GE(campo.minimumWidth(), campo.fontMetrics().horizontalAdvance(chave));
        f.click(QStringLiteral("B_Sair"));
    });
}

} // namespace
} // namespace zorva::cte_test
