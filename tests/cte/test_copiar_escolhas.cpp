// The copy dialog's choices: picking the origin by number or lookup, the category and its
// numbering, the parties, and the checks that refuse a copy before anything is written.
#include "test_copiar_fixture.h"

#include "platform/ui/Guard.h"

namespace zorva::cte_test {
namespace {

using CopiaEscolhas = Copia;

// ---- The origin ----

TEST_F(CopiaEscolhas, ANumberHeldByTwoCtesOffersBothAndOpensTheChosenOne)
{
    const qint64 primeiro = idDoNumero(1003);
    db.insert(QStringLiteral("ZORVA_FIS.CTE"), {{"ID_CTE", 9001}, {"CODIGO_EMPRESA", 1}, {"EMITENTE_ID_ENTIDADE", 100},
                                               {"SERIE", 2}, {"ESPECIE", "CTe"}, {"NUMERO_DOCUMENTO", 1003},
                                               {"ID_CATEGORIA_CTE", 3}, {"TIPO_CTE", 0}, {"TIPO_SERVICO", 1}});
    TF_CteCopiar& d = abre(1001);
    test::FormDriver f = driver();
    QStringList chaves;
    script.onModal(QStringLiteral("F_PesquisaGlobal5"), [&](test::FormDriver& p) {
        db::Dataset& consulta = *F_PesquisaGlobal5->Query;
        for (consulta.First(); !consulta.Eof(); consulta.Next())
            chaves << consulta.Fields(0).AsString();
        consulta.Locate(QStringLiteral("Chave"), 9001);
        p.click(QStringLiteral("B_OK"));
    });
    f.type(QStringLiteral("edtCTe"), QStringLiteral("1003"));
    EXPECT_TRUE(f.focus(QStringLiteral("chkCategoria")));

    EXPECT_TRUE(script.scriptDone());
    EXPECT_EQ(chaves, (QStringList{QString::number(primeiro), QStringLiteral("9001")})) << "both, by id";
    EXPECT_EQ(d.txtChave->Caption(), QStringLiteral("9001"));
    EXPECT_EQ(d.txtSerie->Caption(), QStringLiteral("2"));
    EXPECT_EQ(d.txtTipoServico->Caption(), QStringLiteral("Subcontratação"));
    EXPECT_EQ(d.edtCategoria->Value(), 3);
    EXPECT_EQ(d.edtCTe->Value(), 1003);

    // A cancelled choice leaves the origin as it was.
    respondePesquisa(QString());
    f.focus(QStringLiteral("edtCTe"));
    EXPECT_TRUE(f.focus(QStringLiteral("chkCategoria")));
    EXPECT_EQ(d.txtChave->Caption(), QStringLiteral("9001"));
}

TEST_F(CopiaEscolhas, ANumberOfNoCteOfTheCompanyAndIssuerIsRefusedAndClearsTheOrigin)
{
    // 1036 is a CT-e of company 2's issuer.
    db.insert(QStringLiteral("ZORVA_FIS.CTE"), {{"ID_CTE", 9002}, {"CODIGO_EMPRESA", 2}, {"EMITENTE_ID_ENTIDADE", 101},
                                               {"NUMERO_DOCUMENTO", 1036}});
    TF_CteCopiar& d = abre(1001);
    test::FormDriver f = driver();
    script.acknowledge(QStringLiteral("CTe inválido ou não cadastrado."));
    f.type(QStringLiteral("edtCTe"), QStringLiteral("1036"));
    EXPECT_FALSE(f.focus(QStringLiteral("chkCategoria")));

    EXPECT_EQ(ultimaMensagem().type, ui::mtWarning);
    EXPECT_EQ(focado(), QStringLiteral("edtCTe"));
    EXPECT_EQ(d.edtCTe->Value(), 1036);
    EXPECT_FALSE(d.Q_DadosCte->Active());
    EXPECT_EQ(d.txtChave->Caption(), QString());
    EXPECT_EQ(d.edtCategoria->Value(), 0);
    EXPECT_EQ(d.edtTomador->Value(), 0);
}

TEST_F(CopiaEscolhas, TheOriginPickedInTheLookupShowsItsNumberNotItsId)
{
    TF_CteCopiar& d = abre(1001);
    test::FormDriver f = driver();
    QStringList colunas;
    QStringList numeros;
    script.onModal(QStringLiteral("F_PesquisaGlobal5"), [&](test::FormDriver& p) {
        db::Dataset& consulta = *F_PesquisaGlobal5->Query;
        colunas = consulta.FieldNames();
        for (consulta.First(); !consulta.Eof(); consulta.Next())
            numeros << consulta.FieldByName(QStringLiteral("Número")).AsString();
        p.type(QStringLiteral("Word_Search"), QStringLiteral("1017"));
        p.pressKey(Qt::Key_F3);
    });
    f.focus(QStringLiteral("edtCTe"));
    f.pressKey(Qt::Key_F3);

    EXPECT_TRUE(script.scriptDone());
    EXPECT_EQ(colunas, (QStringList{"Chave", "Número", "Série", "Emintente"}));
    ASSERT_EQ(numeros.size(), 35) << "only company 1's CT-es of issuer 100";
    EXPECT_EQ(numeros.front(), QStringLiteral("1001"));
    EXPECT_EQ(numeros.back(), QStringLiteral("1035"));
    EXPECT_EQ(d.edtCTe->Value(), 1017);
    EXPECT_EQ(d.txtChave->Caption(), QString::number(idDoNumero(1017)));
    EXPECT_EQ(d.modoPesquisa, 0);

    // Cancelling the lookup empties the box and clears the origin.
    respondePesquisa(QString());
    d.btnCTe->Click();
    EXPECT_EQ(d.edtCTe->Value(), 0);
    EXPECT_FALSE(d.Q_DadosCte->Active());
}

// ---- Category ----

TEST_F(CopiaEscolhas, TheCategoryGivesTheSeriesAndKindOfTheNewNumber)
{
    // Issuer 100's carrier issues in series 1.
    struct Caso {
        double categoria;
        const char* descricao;
        double serie;
        const char* especie;
    };
    const Caso casos[] = {
        {3, "CONHECIMENTO MANUAL", 900, "CTM"},
        {1, "FRETE RODOVIÁRIO", 1, "CTe"},
        {2, "SUBCONTRATAÇÃO", 1, "CTe"},
    };
    TF_CteCopiar& d = abre(1001);
    test::FormDriver f = driver();
    f.click(QStringLiteral("chkCategoria"));
    for (const Caso& caso : casos) {
        d.edtCategoria->setValue(caso.categoria);
        d.edtCategoriaExit(d.edtCategoria);
        EXPECT_EQ(d.txtCategoria->Caption(), QString::fromUtf8(caso.descricao)) << caso.categoria;
        EXPECT_EQ(d.serie, caso.serie) << caso.categoria;
        EXPECT_EQ(d.especie, QLatin1String(caso.especie)) << caso.categoria;
    }

    // An issuer without a carrier row: only a manual category gives a series.
    db.exec(QStringLiteral("DELETE FROM ZORVA_VEN.TRANSPORTADORA WHERE ID_ENTIDADE = 100"));
    d.edtCategoria->setValue(1);
    d.edtCategoriaExit(d.edtCategoria);
    EXPECT_EQ(d.serie, 0);
    EXPECT_EQ(d.especie, QString());
}

TEST_F(CopiaEscolhas, AnUnknownCategoryIsRefusedAndAZeroClearsTheLabelOnly)
{
    TF_CteCopiar& d = abre(1001);
    test::FormDriver f = driver();
    f.click(QStringLiteral("chkCategoria"));
    script.acknowledge(QStringLiteral("Categoria inválida ou não cadastrada."));
    f.type(QStringLiteral("edtCategoria"), QStringLiteral("99"));
    EXPECT_FALSE(f.focus(QStringLiteral("chkTipoServico")));
    EXPECT_EQ(ultimaMensagem().type, ui::mtWarning);
    EXPECT_EQ(focado(), QStringLiteral("edtCategoria"));
    EXPECT_EQ(d.txtCategoria->Caption(), QString());

    d.edtCategoria->setValue(3);
    d.edtCategoriaExit(d.edtCategoria);
    d.edtCategoria->setValue(0);
    d.edtCategoriaExit(d.edtCategoria);
    EXPECT_EQ(d.txtCategoria->Caption(), QString());
    EXPECT_EQ(d.serie, 900) << "0 leaves the numbering of the last category";
}

TEST_F(CopiaEscolhas, TheCategoryLookupOnlyOpensWhileTheCategoryIsTicked)
{
    TF_CteCopiar& d = abre(1001);
    test::FormDriver f = driver();
    d.btnCategoria->Click(); // read-only box: no lookup (a lookup would be an unexpected prompt)
    f.click(QStringLiteral("chkCategoria"));
    QStringList codigos;
    respondePesquisa(QStringLiteral("MANUAL"), &codigos);
    f.focus(QStringLiteral("edtCategoria"));
    f.pressKey(Qt::Key_F3);
    EXPECT_EQ(codigos, (QStringList{"1", "2", "3"}));
    EXPECT_EQ(d.edtCategoria->Value(), 3);
    EXPECT_EQ(d.txtCategoria->Caption(), QStringLiteral("CONHECIMENTO MANUAL"));
}

// ---- Parties ----

struct CasoParte {
    const char* sufixo;
    const char* rotulo;
    const char* titulo;
};

const CasoParte kPartes[] = {
    {"Remetente", "txtRemetente", "Remetente"},
    {"Destinatario", "txtDestinatarioP", "Destinatário"},
    {"Expedidor", "txtExpedidor", "Expedidor"},
    {"Recebedor", "txtRecebedor", "Recebedor"},
    {"Tomador", "txtTomador", "Tomador"},
};

TEST_F(CopiaEscolhas, APartyCodeOfNoEntityOrOfAnInactiveOneIsRefusedWhenLeavingItsBox)
{
    for (const CasoParte& parte : kPartes) {
        const QString sufixo = QLatin1String(parte.sufixo);
        const QString titulo = QString::fromUtf8(parte.titulo);
        abre(1001);
        test::FormDriver f = driver();
        auto& nome = f.find<ui::TLabel>(QLatin1String(parte.rotulo));
        f.click(QStringLiteral("chk") + sufixo);
        struct Caso {
            qint64 codigo;
            QString mensagem;
            ui::TMsgDlgType tipo;
        };
        const Caso casos[] = {
            {99999, titulo + QStringLiteral(" inválido ou não cadastrado."), ui::mtWarning},
            {kCodigoInativa,
             QStringLiteral("Atenção! Esse %1 encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ").arg(titulo),
             ui::mtError},
        };
        for (const Caso& caso : casos) {
            script.acknowledge(caso.mensagem);
            f.find<TNumEdit>(QStringLiteral("edt") + sufixo).setValue(0);
            f.type(QStringLiteral("edt") + sufixo, QString::number(caso.codigo));
            EXPECT_FALSE(f.focus(QStringLiteral("chkVeiculo"))) << parte.sufixo;
            EXPECT_EQ(ultimaMensagem().text, caso.mensagem);
            EXPECT_EQ(ultimaMensagem().type, caso.tipo) << parte.sufixo;
            EXPECT_EQ(focado(), QStringLiteral("edt") + sufixo);
            EXPECT_EQ(f.find<TNumEdit>(QStringLiteral("edt") + sufixo).Value(), caso.codigo) << parte.sufixo;
            EXPECT_EQ(nome.Caption(), QString()) << parte.sufixo;
        }
        f.find<TNumEdit>(QStringLiteral("edt") + sufixo).setValue(double(kCodigoOutraParte));
        EXPECT_TRUE(f.focus(QStringLiteral("chkVeiculo"))) << parte.sufixo;
        EXPECT_EQ(nome.Caption(), QStringLiteral("ARMAZÉNS GERAIS DO VALE LTDA"));
    }
}

TEST_F(CopiaEscolhas, ThePartyLookupWritesTheChosenCode)
{
    TF_CteCopiar& d = abre(1001);
    test::FormDriver f = driver();
    f.click(QStringLiteral("chkExpedidor"));
    QStringList nomes;
    respondePesquisa(QStringLiteral("VALE"), &nomes, 1);
    d.btnExpedidor->Click();
    EXPECT_EQ(nomes.front(), QStringLiteral("ARMAZÉNS GERAIS DO VALE LTDA")) << "ordered by name";
    EXPECT_EQ(d.edtExpedidor->Value(), kCodigoOutraParte);
    EXPECT_EQ(d.txtExpedidor->Caption(), QStringLiteral("ARMAZÉNS GERAIS DO VALE LTDA"));
}

TEST_F(CopiaEscolhas, AnInactivePartyOfTheOriginRefusesTheCopyEvenWhenNotOverridden)
{
    // 1005 is paid by entity 200.
    db.exec(QStringLiteral("UPDATE ZORVA_VEN.ENTIDADE SET ATIVA = 0 WHERE ID_ENTIDADE = 200"));
    const int antes = ctes();
    TF_CteCopiar& d = abre(1005);
    EXPECT_EQ(d.txtTomador->Caption(), QStringLiteral("COOPERATIVA AGROINDUSTRIAL OESTE")) << "opening does not refuse";
    script.acknowledge(QStringLiteral("Esse Tomador encontra-se inativado"));
    driver().click(QStringLiteral("B_Grava"));
    EXPECT_EQ(ultimaMensagem().type, ui::mtError);
    EXPECT_EQ(ctes(), antes);
}

TEST_F(CopiaEscolhas, APartyBoxLeftWithACodeOfNoEntityStopsTheCopyBeforeAnythingIsWritten)
{
    const int antes = ctes();
    const qint64 sequencia = ultimoId();
    TF_CteCopiar& d = abre(1001);
    test::FormDriver f = driver();
    f.click(QStringLiteral("chkRecebedor"));
    d.edtRecebedor->setValue(99999);
    // Unticking leaves the box holding the code, read-only, after its warning.
    script.acknowledge(QStringLiteral("Recebedor inválido ou não cadastrado."));
    f.click(QStringLiteral("chkRecebedor"));
    EXPECT_EQ(focado(), QStringLiteral("edtRecebedor"));
    script.acknowledge(QStringLiteral("Recebedor inválido ou não cadastrado."));
    f.click(QStringLiteral("B_Grava"));
    EXPECT_TRUE(script.scriptDone());
    EXPECT_EQ(ctes(), antes);
    EXPECT_EQ(ultimoId(), sequencia);
}

// ---- Checks before the copy ----

TEST_F(CopiaEscolhas, EachMissingChoiceRefusesTheCopyWithItsMessageAndFocus)
{
    struct Caso {
        const char* mensagem;
        const char* foco;
        std::function<void(TF_CteCopiar&, test::FormDriver&)> prepara;
    };
    const auto zeraParte = [](const char* sufixo) {
        return [sufixo](TF_CteCopiar&, test::FormDriver& f) {
            f.click(QStringLiteral("chk") + QLatin1String(sufixo));
            f.find<TNumEdit>(QStringLiteral("edt") + QLatin1String(sufixo)).setValue(0);
        };
    };
    const Caso casos[] = {
        {"Informe o CTe de Origem!", "edtCTe",
         [](TF_CteCopiar& d, test::FormDriver&) {
             d.edtCTe->setValue(0);
             d.edtCTeExit(d.edtCTe);
         }},
        {"Informe a Categoria!", "edtCategoria",
         [](TF_CteCopiar& d, test::FormDriver& f) {
             f.click(QStringLiteral("chkCategoria"));
             d.edtCategoria->setValue(0);
         }},
        {"Informe o Tipo de Serviço!", "dbeTipoServico",
         [](TF_CteCopiar&, test::FormDriver& f) {
             f.click(QStringLiteral("chkTipoServico"));
             f.choose(QStringLiteral("dbeTipoServico"), QStringLiteral("Todos os Tipos"));
         }},
        {"Informe a Finalidade de Emissão!", "dbeFinalidadeEmissao",
         [](TF_CteCopiar&, test::FormDriver& f) {
             f.click(QStringLiteral("chkFinalidadeEmissao"));
             f.choose(QStringLiteral("dbeFinalidadeEmissao"), QStringLiteral("Todas Finalidades"));
         }},
        {"Informe o Remetente!", "edtRemetente", zeraParte("Remetente")},
        {"Informe o Destinatário!", "edtDestinatario", zeraParte("Destinatario")},
        {"Informe o Expedidor!", "edtExpedidor", zeraParte("Expedidor")},
        {"Informe o Recebedor!", "edtRecebedor", zeraParte("Recebedor")},
        {"Informe o Tomador!", "edtTomador", zeraParte("Tomador")},
        {"Informe a Data Emissão de Declaração ! Corresponde a \"Data Emissão Declaração do Tomador Não Contribuinte  "
         "ICMS\"",
         "edtDataDeclaracao",
         [](TF_CteCopiar& d, test::FormDriver& f) {
             f.click(QStringLiteral("chkFinalidadeEmissao"));
             f.choose(QStringLiteral("dbeFinalidadeEmissao"), QStringLiteral("CTe de Anulação de Valores"));
             EXPECT_TRUE(d.edtDataDeclaracao->isVisible());
             d.edtDataDeclaracao->setDate(QDate(1899, 12, 30));
         }},
    };
    const int antes = ctes();
    for (const Caso& caso : casos) {
        TF_CteCopiar& d = abre(1001);
        test::FormDriver f = driver();
        caso.prepara(d, f);
        f.focus(QStringLiteral("chkVeiculo"));
        const QString mensagem = QString::fromUtf8(caso.mensagem);
        script.acknowledge(mensagem);
        f.click(QStringLiteral("B_Grava"));
        EXPECT_EQ(ultimaMensagem().text, mensagem);
        EXPECT_EQ(ultimaMensagem().type, ui::mtWarning) << caso.mensagem;
        EXPECT_EQ(focado(), QLatin1String(caso.foco)) << caso.mensagem;
        EXPECT_EQ(ctes(), antes) << caso.mensagem;
    }
}

TEST_F(CopiaEscolhas, TheDeclarationDateShowsForAnAnnulmentAndIsEditableOnlyWhileThePurposeIsTicked)
{
    // 1009 is itself an annulment with a declaration date.
    const qint64 origem = idDoNumero(1009);
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE SET TIPO_CTE = 2, "
                           "CTEANU_DATA_DECLARA_NAO_ICMS = TO_DATE('10/02/2026', 'DD/MM/YYYY') WHERE ID_CTE = :id"),
            {{"id", origem}});
    TF_CteCopiar& d = abreId(origem);
    test::FormDriver f = driver();
    EXPECT_EQ(d.txtFinalidadeEmissao->Caption(), QStringLiteral("CT-e de Anulação de Valores"));
    EXPECT_TRUE(d.edtDataDeclaracao->isVisible());
    EXPECT_TRUE(d.lblDataDeclaracao->isVisible());
    EXPECT_EQ(d.edtDataDeclaracao->Date(), QDate(2026, 2, 10));
    EXPECT_TRUE(d.edtDataDeclaracao->ReadOnly());

    f.click(QStringLiteral("chkFinalidadeEmissao"));
    EXPECT_FALSE(d.edtDataDeclaracao->ReadOnly());
    f.choose(QStringLiteral("dbeFinalidadeEmissao"), QStringLiteral("CTe Substituto"));
    EXPECT_FALSE(d.edtDataDeclaracao->isVisible());
    EXPECT_FALSE(d.lblDataDeclaracao->isVisible());
    f.choose(QStringLiteral("dbeFinalidadeEmissao"), QStringLiteral("CTe de Anulação de Valores"));
    EXPECT_TRUE(d.edtDataDeclaracao->isVisible());
    EXPECT_FALSE(d.edtDataDeclaracao->ReadOnly());
    f.click(QStringLiteral("chkFinalidadeEmissao"));
    EXPECT_TRUE(d.edtDataDeclaracao->ReadOnly());
}

} // namespace
} // namespace zorva::cte_test
