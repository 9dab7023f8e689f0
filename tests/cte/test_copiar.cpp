// The copy dialog: what it shows of the origin, the copy written by the database with its
// children and the chosen overrides, and what a failure or a cancel leaves behind.
#include "test_copiar_fixture.h"

#include "cte/ServicosCteCopiar.h"
#include "platform/db/DbError.h"

namespace zorva::cte_test {
namespace {

const char* const kFilhos[] = {"ZORVA_FIS.CTE_CARGA",   "ZORVA_FIS.CTE_DOCUMENTO", "ZORVA_FIS.CTE_SERVICO_COMPONENTE",
                               "ZORVA_FIS.CTE_SEGURO",  "ZORVA_FIS.CTE_VEICULO",   "ZORVA_FIS.CTE_MOTORISTA"};

QString sucesso(qint64 id, int serie, qint64 numero)
{
    return QStringLiteral("CTe Copiado com Sucesso! Foi Criado um novo documento com a Chave:%1, Série:%2, "
                          "Número Documento:%3.")
        .arg(id)
        .arg(serie)
        .arg(numero);
}

class CopiaCte : public Copia {
protected:
    int filhos(const char* tabela, qint64 idCte)
    {
        return db.count(QLatin1String(tabela), QStringLiteral("ID_CTE = :id"), {{"id", idCte}});
    }

    // The overrides are all off: every value box read-only with its lookup disabled.
    void esperaSemSobreposicao()
    {
        TF_CteCopiar& d = *dialogo;
        for (ui::TCheckBox* marca : {d.chkCategoria, d.chkTipoServico, d.chkFinalidadeEmissao, d.chkRemetente,
                                     d.chkDestinatario, d.chkExpedidor, d.chkRecebedor, d.chkTomador, d.chkVeiculo})
            EXPECT_FALSE(marca->Checked()) << marca->objectName().toStdString();
        for (TNumEdit* caixa : {d.edtCategoria, d.edtRemetente, d.edtDestinatario, d.edtExpedidor, d.edtRecebedor,
                                d.edtTomador}) {
            EXPECT_TRUE(caixa->ReadOnly()) << caixa->objectName().toStdString();
            EXPECT_EQ(caixa->Color(), ui::clBtnFace) << caixa->objectName().toStdString();
        }
        for (ui::TSpeedButton* botao : {d.btnCategoria, d.btnRemetente, d.btnDestinatario, d.btnExpedidor,
                                        d.btnRecebedor, d.btnTomador})
            EXPECT_FALSE(botao->isEnabled()) << botao->objectName().toStdString();
        EXPECT_TRUE(d.dbeTipoServico->ReadOnly());
        EXPECT_TRUE(d.dbeFinalidadeEmissao->ReadOnly());
    }
};

TEST_F(CopiaCte, OpeningShowsTheOriginAndPutsItsValuesInTheOverrides)
{
    // 1005: subcontracting category, sender 204, addressee 201, paid by entity 200.
    const qint64 id = idDoNumero(1005);
    TF_CteCopiar& d = abreId(id);

    EXPECT_EQ(d.Caption(), QStringLiteral("Cte Copiar"));
    EXPECT_EQ(d.B_Grava->Caption(), QStringLiteral("&Copiar"));
    EXPECT_FALSE(d.B_Novo->isVisible());
    EXPECT_EQ(d.txtEmpresa->Caption(), QStringLiteral("1 - TRANSPORTADORA DEMONSTRAÇÃO LTDA"));
    EXPECT_EQ(d.txtEmitente->Caption(), QStringLiteral("100 - TRANSPORTADORA DEMONSTRAÇÃO LTDA"));
    EXPECT_EQ(d.edtCTe->Value(), 1005);
    EXPECT_EQ(d.txtChave->Caption(), QString::number(id));
    EXPECT_EQ(d.txtSerie->Caption(), QStringLiteral("1"));
    EXPECT_EQ(d.txtDestinatario->Caption(), QStringLiteral("MERCADO SUL ALIMENTOS LTDA"));
    EXPECT_EQ(d.txtTipoServico->Caption(), QStringLiteral("Normal"));
    EXPECT_EQ(d.txtFinalidadeEmissao->Caption(), QStringLiteral("CT-e Normal"));

    EXPECT_EQ(d.edtCategoria->Value(), 2);
    EXPECT_EQ(d.txtCategoria->Caption(), QStringLiteral("SUBCONTRATAÇÃO"));
    EXPECT_EQ(d.dbeTipoServico->currentText(), QStringLiteral("Normal"));
    EXPECT_EQ(d.dbeFinalidadeEmissao->currentText(), QStringLiteral("CTe Normal"));
    EXPECT_EQ(d.edtRemetente->Value(), 204);
    EXPECT_EQ(d.txtRemetente->Caption(), QStringLiteral("ATACADISTA PAULISTA LTDA"));
    EXPECT_EQ(d.edtDestinatario->Value(), 201);
    EXPECT_EQ(d.txtDestinatarioP->Caption(), QStringLiteral("MERCADO SUL ALIMENTOS LTDA"));
    EXPECT_EQ(d.edtExpedidor->Value(), 0);
    EXPECT_EQ(d.txtExpedidor->Caption(), QString());
    EXPECT_EQ(d.edtTomador->Value(), 200);
    EXPECT_EQ(d.txtTomador->Caption(), QStringLiteral("COOPERATIVA AGROINDUSTRIAL OESTE"));
    EXPECT_EQ(d.serie, 1);
    EXPECT_EQ(d.especie, QStringLiteral("CTe"));

    esperaSemSobreposicao();
    EXPECT_FALSE(d.edtDataDeclaracao->isVisible());
    EXPECT_EQ(focado(), QStringLiteral("chkCategoria"));
}

TEST_F(CopiaCte, WithoutOverridesTheCopyRepeatsTheOriginWithItsChildrenUnderANewIdAndNumber)
{
    const qint64 origem = idDoNumero(1001);
    // The origin closed for emission: the copy starts in typing, open.
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE SET SITUACAO = 'A', FECHADO = 1 WHERE ID_CTE = :id"), {{"id", origem}});
    abreId(origem);
    script.acknowledge(QStringLiteral("CTe Copiado"));
    driver().click(QStringLiteral("B_Grava"));

    const qint64 novo = ultimoId();
    ASSERT_NE(novo, origem);
    EXPECT_EQ(ultimaMensagem().text, sucesso(novo, 1, 1036)) << "one above the issuer's last number in series 1";
    EXPECT_EQ(ultimaMensagem().type, ui::mtInformation);
    EXPECT_EQ(coluna(novo, "NUMERO_DOCUMENTO").toLongLong(), 1036);
    EXPECT_EQ(coluna(novo, "SERIE").toInt(), 1);
    EXPECT_EQ(coluna(novo, "ESPECIE").toString(), QStringLiteral("CTe"));
    EXPECT_EQ(coluna(novo, "SITUACAO").toString(), QStringLiteral("D"));
    EXPECT_EQ(coluna(novo, "FECHADO").toInt(), 0);
    for (const char* igual : {"CODIGO_EMPRESA", "EMITENTE_ID_ENTIDADE", "ID_CATEGORIA_CTE", "TIPO_SERVICO", "TIPO_CTE",
                              "REMETENTE_ID_ENTIDADE", "DESTINATARIO_ID_ENTIDADE", "TOMADOR_PAPEL",
                              "MRODO_CODIGO_VEICULO"})
        EXPECT_EQ(coluna(novo, igual), coluna(origem, igual)) << igual;
    for (const char* tabela : kFilhos) {
        EXPECT_GT(filhos(tabela, origem), 0) << tabela;
        EXPECT_EQ(filhos(tabela, novo), filhos(tabela, origem)) << tabela;
    }
}

TEST_F(CopiaCte, AfterACopyTheDialogStaysOpenReadyForTheNextOrigin)
{
    TF_CteCopiar& d = abre(1002);
    test::FormDriver f = driver();
    f.click(QStringLiteral("chkCategoria"));
    f.click(QStringLiteral("chkVeiculo"));
    script.acknowledge(QStringLiteral("CTe Copiado"));
    f.click(QStringLiteral("B_Grava"));

    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.edtCTe->Value(), 0);
    EXPECT_FALSE(d.Q_DadosCte->Active());
    EXPECT_EQ(d.txtChave->Caption(), QString());
    EXPECT_EQ(d.edtCategoria->Value(), 0);
    EXPECT_EQ(d.edtRemetente->Value(), 0);
    EXPECT_EQ(d.txtRemetente->Caption(), QString());
    EXPECT_EQ(d.dbeTipoServico->currentText(), QStringLiteral("Todos os Tipos"));
    EXPECT_EQ(d.dbeFinalidadeEmissao->currentText(), QStringLiteral("Todas Finalidades"));
    esperaSemSobreposicao();
    EXPECT_EQ(focado(), QStringLiteral("edtCTe"));

    // A second copy without an origin is refused.
    script.acknowledge(QStringLiteral("Informe o CTe de Origem!"));
    const int antes = ctes();
    f.click(QStringLiteral("B_Grava"));
    EXPECT_EQ(ctes(), antes);
}

TEST_F(CopiaCte, EachTickedOverrideReplacesTheOriginsValue)
{
    const qint64 origem = idDoNumero(1001);
    TF_CteCopiar& d = abreId(origem);
    test::FormDriver f = driver();

    f.click(QStringLiteral("chkCategoria"));
    EXPECT_FALSE(d.edtCategoria->ReadOnly());
    EXPECT_EQ(d.edtCategoria->Color(), ui::clWindow);
    EXPECT_TRUE(d.btnCategoria->isEnabled());
    f.type(QStringLiteral("edtCategoria"), QStringLiteral("3"));
    f.focus(QStringLiteral("chkTipoServico"));
    EXPECT_EQ(d.txtCategoria->Caption(), QStringLiteral("CONHECIMENTO MANUAL"));
    EXPECT_EQ(d.serie, 900);
    EXPECT_EQ(d.especie, QStringLiteral("CTM"));

    f.click(QStringLiteral("chkTipoServico"));
    f.choose(QStringLiteral("dbeTipoServico"), QStringLiteral("Redespacho"));
    f.click(QStringLiteral("chkFinalidadeEmissao"));
    f.choose(QStringLiteral("dbeFinalidadeEmissao"), QStringLiteral("CTe de Anulação de Valores"));
    ASSERT_TRUE(d.edtDataDeclaracao->isVisible());
    EXPECT_FALSE(d.edtDataDeclaracao->ReadOnly());
    const QDate declaracao(2026, 3, 2);
    d.edtDataDeclaracao->setDate(declaracao);

    f.click(QStringLiteral("chkRemetente"));
    f.type(QStringLiteral("edtRemetente"), QString::number(kCodigoOutraParte));
    f.focus(QStringLiteral("chkVeiculo"));
    EXPECT_EQ(d.txtRemetente->Caption(), QStringLiteral("ARMAZÉNS GERAIS DO VALE LTDA"));
    f.click(QStringLiteral("chkVeiculo"));

    script.acknowledge(QStringLiteral("CTe Copiado"));
    f.click(QStringLiteral("B_Grava"));

    const qint64 novo = ultimoId();
    EXPECT_EQ(ultimaMensagem().text, sucesso(novo, 900, 1)) << "the first number of the manual category's series";
    EXPECT_EQ(coluna(novo, "ID_CATEGORIA_CTE").toInt(), 3);
    EXPECT_EQ(coluna(novo, "SERIE").toInt(), 900);
    EXPECT_EQ(coluna(novo, "ESPECIE").toString(), QStringLiteral("CTM"));
    EXPECT_EQ(coluna(novo, "TIPO_SERVICO").toInt(), 2);
    EXPECT_EQ(coluna(novo, "TIPO_CTE").toInt(), 2);
    EXPECT_EQ(coluna(novo, "CTEANU_DATA_DECLARA_NAO_ICMS").toDateTime().date(), declaracao);
    EXPECT_EQ(coluna(novo, "REMETENTE_ID_ENTIDADE").toLongLong(), kIdOutraParte) << "the entity's id, not its code";
    EXPECT_EQ(coluna(novo, "REMETENTE_RAZAO_SOCIAL").toString(), QStringLiteral("ARMAZÉNS GERAIS DO VALE LTDA"));
    EXPECT_EQ(coluna(novo, "DESTINATARIO_ID_ENTIDADE"), coluna(origem, "DESTINATARIO_ID_ENTIDADE"));
    EXPECT_EQ(filhos("ZORVA_FIS.CTE_VEICULO", novo), 0) << "the vehicle is to be informed by hand";
    EXPECT_TRUE(coluna(novo, "MRODO_CODIGO_VEICULO").isNull());
    EXPECT_EQ(filhos("ZORVA_FIS.CTE_MOTORISTA", novo), 1);
}

TEST_F(CopiaCte, ANumberTypedAndNotYetLeftIsTheOriginCopied)
{
    abre(1001);
    test::FormDriver f = driver();
    f.type(QStringLiteral("edtCTe"), QStringLiteral("1010"));
    script.acknowledge(QStringLiteral("CTe Copiado"));
    f.click(QStringLiteral("B_Grava"));
    const qint64 novo = ultimoId();
    const qint64 origem = idDoNumero(1010);
    for (const char* igual : {"REMETENTE_ID_ENTIDADE", "DESTINATARIO_ID_ENTIDADE", "VALOR_TOTAL_CARGA"})
        EXPECT_EQ(coluna(novo, igual), coluna(origem, igual)) << igual;
}

TEST_F(CopiaCte, TheProcedureGetsEachFlagWithItsValueAndTheDateOnlyForAnAnnulment)
{
    // The origin carries a declaration date; with any purpose but annulment none is handed over.
    const qint64 origem = idDoNumero(1003);
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.CTE SET CTEANU_DATA_DECLARA_NAO_ICMS = TO_DATE('05/01/2026', 'DD/MM/YYYY') "
                           "WHERE ID_CTE = :id"),
            {{"id", origem}});
    std::vector<db::RoutineArgs> chamadas;
    const auto copia = db::RoutineRegistry::global().find(QStringLiteral("ZORVA_FIS.PKG_CTE.COPIAR_CTE"));
    db.replaceRoutine(QStringLiteral("ZORVA_FIS.PKG_CTE.COPIAR_CTE"), [&](db::Connection& c, db::RoutineArgs& a) {
        chamadas.push_back(a);
        return copia->body(c, a);
    });

    TF_CteCopiar& d = abreId(origem);
    test::FormDriver f = driver();
    EXPECT_TRUE(d.edtDataDeclaracao->isHidden());
    f.click(QStringLiteral("chkTomador"));
    f.type(QStringLiteral("edtTomador"), QString::number(kCodigoOutraParte));
    f.focus(QStringLiteral("chkVeiculo"));
    script.acknowledge(QStringLiteral("CTe Copiado"));
    f.click(QStringLiteral("B_Grava"));

    ASSERT_EQ(chamadas.size(), 1u);
    const db::RoutineArgs& a = chamadas.front();
    ASSERT_EQ(a.size(), 21u);
    const qint64 novo = ultimoId();
    const QVariantList esperado = {origem, novo, 1036, 0, 1, 0, 0, 0, 0, // origin, new id and number; category, service, purpose
                                   0, 0, 0, 0, 0, 0, 0, 0,               // sender, addressee, shipper, receiver: not ticked
                                   1, kIdOutraParte,                     // payer: ticked, the entity's id
                                   0, QVariant()};                       // vehicle; no declaration date
    for (int i = 0; i < esperado.size(); ++i) {
        if (esperado[i].isNull())
            EXPECT_TRUE(a[size_t(i)].isNull()) << "argument " << i;
        else
            EXPECT_EQ(a[size_t(i)].toLongLong(), esperado[i].toLongLong()) << "argument " << i;
    }
    EXPECT_EQ(coluna(novo, "TOMADOR_ID_ENTIDADE").toLongLong(), kIdOutraParte);
}

TEST_F(CopiaCte, AnIssuerWhoseCodeIsNotItsIdFindsItsCtesAndNumbersInItsCarriersSeries)
{
    // Carrier entity 710, code 7100, issuing in series 5; the console's issuer box holds the code.
    db.insert(QStringLiteral("ZORVA_VEN.ENTIDADE"),
              {{"ID_ENTIDADE", 710}, {"CODIGO_ENTIDADE", 7100}, {"NOME", "TRANSPORTES SERRA LTDA"}, {"ATIVA", 1}});
    db.insert(QStringLiteral("ZORVA_VEN.TRANSPORTADORA"),
              {{"SEQUENCIAL_TRANSPORTADORA", 71}, {"ID_ENTIDADE", 710}, {"SERIE_TRANSPORTE", 5},
               {"GERAR_CONHECIMENTO_TRANSPORTE", 1}});
    db.insert(QStringLiteral("ZORVA_FIS.CTE"), {{"ID_CTE", 9100}, {"CODIGO_EMPRESA", 1}, {"EMITENTE_ID_ENTIDADE", 710},
                                               {"SERIE", 5}, {"ESPECIE", "CTe"}, {"NUMERO_DOCUMENTO", 41},
                                               {"ID_CATEGORIA_CTE", 1}, {"TIPO_CTE", 0}, {"TIPO_SERVICO", 0}});
    TF_CteCopiar& d = abreId(9100, 7100);
    EXPECT_EQ(d.edtCTe->Value(), 41);
    EXPECT_EQ(d.txtEmitente->Caption(), QStringLiteral("7100 - TRANSPORTES SERRA LTDA"));
    EXPECT_EQ(d.serie, 5);

    script.acknowledge(QStringLiteral("CTe Copiado"));
    driver().click(QStringLiteral("B_Grava"));
    const qint64 novo = ultimoId();
    EXPECT_EQ(ultimaMensagem().text, sucesso(novo, 5, 42));
    EXPECT_EQ(coluna(novo, "EMITENTE_ID_ENTIDADE").toLongLong(), 710);
    EXPECT_EQ(coluna(novo, "NUMERO_DOCUMENTO").toLongLong(), 42);
}

TEST_F(CopiaCte, AFailingCopyReportsTheDatabasesTextAndKeepsTheChoices)
{
    db.replaceRoutine(QStringLiteral("ZORVA_FIS.PKG_CTE.COPIAR_CTE"), [](db::Connection&, db::RoutineArgs&) -> QVariant {
        throw db::DbError(QStringLiteral("ORA-20010: Categoria sem parâmetros de ICMS."));
    });
    const int antes = ctes();
    TF_CteCopiar& d = abre(1004);
    test::FormDriver f = driver();
    f.click(QStringLiteral("chkTipoServico"));
    f.choose(QStringLiteral("dbeTipoServico"), QStringLiteral("Subcontratação"));
    script.acknowledge(QStringLiteral("Problemas ao Copiar CTe!"));
    f.click(QStringLiteral("B_Grava"));

    EXPECT_EQ(ultimaMensagem().text, QStringLiteral("Problemas ao Copiar CTe!\rORA-20010: Categoria sem parâmetros de ICMS."));
    EXPECT_EQ(ultimaMensagem().type, ui::mtError);
    EXPECT_EQ(ctes(), antes);
    EXPECT_EQ(d.edtCTe->Value(), 1004);
    EXPECT_TRUE(d.Q_DadosCte->Active());
    EXPECT_TRUE(d.chkTipoServico->Checked());
    EXPECT_EQ(d.dbeTipoServico->currentText(), QStringLiteral("Subcontratação"));
}

// ---- Through the console's seam ----

class CopiaPeloConsole : public Copia {
protected:
    void SetUp() override
    {
        Copia::SetUp();
        RegistraCteCopiar();
    }
    void TearDown() override
    {
        ServicoTela<TelaCteCopiar>::Registra({});
        Copia::TearDown();
    }

    int reservas() { return db.count(QStringLiteral("ZORVA_FIS.CTE_NUMERO_RESERVADO")); }
};

TEST_F(CopiaPeloConsole, TheConsolesCopyButtonShowsTheDialogOnItsRowAndFreesIt)
{
    const qint64 origem = idDoNumero(1006);
    const int antes = ctes();
    QString numero;
    script.onModal(QStringLiteral("F_CteCopiar"), [&](test::FormDriver& f) {
        EXPECT_EQ(&f.form(), F_CteCopiar);
        numero = F_CteCopiar->edtCTe->text();
        f.pressKey(Qt::Key_Insert); // there is no new record to insert: nothing happens
        EXPECT_TRUE(f.isOpen());
        f.pressKey(Qt::Key_S, Qt::ControlModifier);
        f.click(QStringLiteral("B_Sair"));
    });
    script.acknowledge(QStringLiteral("CTe Copiado"));
    {
        auto tela = ServicoTela<TelaCteCopiar>::Cria(nullptr);
        tela->AbreOrigem(origem, dbside::kDemoCompany, dbside::kDemoEmitente);
        tela->ShowModal();
    }
    EXPECT_TRUE(script.scriptDone());
    EXPECT_EQ(numero, QStringLiteral("1006"));
    EXPECT_EQ(ctes(), antes + 1) << "Ctrl+S copies as the button does";
    EXPECT_EQ(F_CteCopiar, nullptr);
}

TEST_F(CopiaPeloConsole, LeavingWithoutCopyingWritesNothing)
{
    const int antes = ctes();
    const int reservadas = reservas();
    const qint64 sequencia = ultimoId();
    script.onModal(QStringLiteral("F_CteCopiar"), [&](test::FormDriver& f) {
        f.click(QStringLiteral("chkCategoria"));
        f.click(QStringLiteral("chkRemetente"));
        f.click(QStringLiteral("chkVeiculo"));
        f.click(QStringLiteral("B_Sair"));
    });
    auto tela = ServicoTela<TelaCteCopiar>::Cria(nullptr);
    tela->AbreOrigem(idDoNumero(1007), dbside::kDemoCompany, dbside::kDemoEmitente);
    tela->ShowModal();
    tela.reset();
    EXPECT_EQ(ctes(), antes);
    EXPECT_EQ(reservas(), reservadas);
    EXPECT_EQ(ultimoId(), sequencia);
}

} // namespace
} // namespace zorva::cte_test
