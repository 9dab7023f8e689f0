// The vehicle dialog of the document editor and the rules of the editor's vehicle list: a fleet
// vehicle chosen by code or lookup, the refusals of its code, the checks of a save (the category
// rule of fleet tractor units among them), the limit of four vehicles, the owner's controls, and
// the release check of blocked and written-off vehicles.
#include "test_dialogs_transporte_fixture.h"

#include "cte/U_CteDetalheVeiculo.h"

#include <QCoreApplication>
#include <QLabel>

namespace zorva::cte_test {
namespace {

const QString kDescricaoScania = QStringLiteral("CAVALO SCANIA R450 - ABC-1234");

class Veiculos : public LinhasTransporte {
protected:
    void SetUp() override
    {
        LinhasTransporte::SetUp();
        db.insert(QStringLiteral("ZORVA.CONFIG_ZORVA"),
                  {{"MASCARA_CPF", "999.999.999-99;0"}, {"MASCARA_CNPJ", "99.999.999/9999-99;0"}});
        db.insert(QStringLiteral("ZORVA_FRO.PROPRIETARIO"),
                  {{"CODIGO_PROPRIETARIO", 1}, {"DESCRICAO", "TRANSPORTES DEMO LTDA"}, {"TIPO_PESSOA", "J"},
                   {"CNPJ_CPF", "11.222.333/0001-81"}, {"INSCRICAO_ESTADUAL", "251234567"}, {"UF", "SC"}});
        db.insert(QStringLiteral("ZORVA_FRO.PROPRIETARIO"),
                  {{"CODIGO_PROPRIETARIO", 2}, {"DESCRICAO", "JOAO DA SILVA"}, {"TIPO_PESSOA", "F"},
                   {"CNPJ_CPF", "123.456.789-09"}, {"INSCRICAO_ESTADUAL", "ISENTO"}, {"UF", "PR"}});
        equipamento(10, "CAVALO SCANIA R450", "ABC-1234");
        equipamento(20, "CAVALO VOLVO FH", "DEF-5678", {{"SITUACAO_BLOQUEIO", "B"}});
        equipamento(30, "TRUCK MB 1620", "JKL-3456", {{"DATA_BAIXA", hoje.addDays(-1)}});
        equipamento(40, "CARRETA RANDON", "GHI-9012",
                    {{"TIPO_RODADO", 1}, {"CONDICAO_EQUIPAMENTO", "T"}, {"CODIGO_PROPRIETARIO", 2},
                     {"RNTRC", "87654321"}, {"UF", "PR"}});
        equipamento(50, "CAVALO PARADO", "MNO-1111", {{"ATIVO_INATIVO", "I"}});
        equipamento(60, "CAVALO SEM DONO", "PQR-2222", {{"CODIGO_PROPRIETARIO", QVariant()}});
        TF_CteDetalheVeiculo::ConfiguraConsulta(lista.query, lista.atualizacao);
        lista.fonte.SetDataSet(&lista.query);
        dialogo = std::make_unique<TF_CteDetalheVeiculo>(contexto(), lista.fonte);
        lista.abre();
    }

    void TearDown() override
    {
        dialogo.reset();
        LinhasTransporte::TearDown();
    }

    // A fleet tractor unit of the company's own, free and in service, unless `extra` says else.
    void equipamento(qint64 codigo, const char* descricao, const char* placa, const Values& extra = {})
    {
        db.insert(QStringLiteral("ZORVA_FRO.EQUIPAMENTO"),
                  Com({{"CODIGO_EQUIPAMENTO", codigo}, {"DESCRICAO", descricao}, {"NUMERO_PLACA", placa}, {"UF", "SC"},
                       {"RENAVAM", QStringLiteral("000000000%1").arg(codigo)}, {"TARA_KG", 9000},
                       {"CAPACIDADE_KG", 30000}, {"CAPACIDADE_M3", 90}, {"TIPO_RODADO", 3},
                       {"CONDICAO_EQUIPAMENTO", "P"}, {"CODIGO_PROPRIETARIO", 1}, {"RNTRC", "12345678"},
                       {"SITUACAO_BLOQUEIO", "D"}, {"ATIVO_INATIVO", "A"}},
                      extra));
    }

    // A vehicle row of CT-e 100 with complete data.
    void veiculo(qint64 id, const QVariant& codigo, const Values& extra = {})
    {
        db.insert(QStringLiteral("ZORVA_FIS.CTE_VEICULO"),
                  Com({{"ID_CTE_VEICULO", id}, {"ID_CTE", kCte}, {"CODIGO_EQUIPAMENTO", codigo},
                       {"PLACA_VEICULO", "ABC-1234"}, {"UF", "SC"}, {"RENAVAM", "00000000010"}, {"TARA_KG", 9000},
                       {"CAPACIDADE_KG", 30000}, {"CAPACIDADE_M3", 90}, {"TIPO_PROPRIEDADE_VEICULO", "P"},
                       {"TIPO_PROPRIETARIO", "J"}, {"CNPJ_CPF_PROPRIETARIO", "11.222.333/0001-81"},
                       {"RNTRC_PROPRIETARIO", "12345678"}, {"RAZAO_SOCIAL_PROPRIETARIO", "TRANSPORTES DEMO LTDA"},
                       {"INSCRICAO_PROPRIETARIO", "251234567"}, {"UF_PROPRIETARIO", "SC"}, {"TIPO_RODADO", 3}},
                      extra));
    }

    // A new row of the list filled as a complete typed vehicle, then `campos` over it.
    void insereDigitado(const Values& campos)
    {
        db::Dataset& q = lista.query;
        q.Insert();
        for (const auto& [campo, valor] : Com({{"PLACA_VEICULO", "XYZ-0001"}, {"UF", "SC"}, {"RENAVAM", "98765432100"},
                                               {"TARA_KG", 8000}, {"CAPACIDADE_KG", 25000}, {"CAPACIDADE_M3", 80}},
                                              campos))
            q.FieldByName(campo).SetValue(valor);
    }

    QVariant gravado(const char* coluna, qint64 id = 1)
    {
        return db.scalar(QStringLiteral("SELECT %1 FROM ZORVA_FIS.CTE_VEICULO WHERE ID_CTE_VEICULO = :id")
                             .arg(QLatin1String(coluna)),
                         {{"id", id}});
    }

    Lista lista;
    std::unique_ptr<TF_CteDetalheVeiculo> dialogo;
};

TEST_F(Veiculos, AFleetVehicleTypedByCodeBringsItsDataAndIsWrittenForTheCte)
{
    script.onModal(QStringLiteral("F_CteDetalheVeiculo"), [&](FormDriver& f) {
        EXPECT_EQ(lista.valor("TIPO_PROPRIEDADE_VEICULO"), QStringLiteral("P"));
        EXPECT_EQ(lista.valor("TARA_KG").toInt(), 0);
        EXPECT_FALSE(dialogo->dbePlaca->ReadOnly());
        f.type(QStringLiteral("dbeVeiculo"), QStringLiteral("10"));
        f.focus(QStringLiteral("dbeRenavam"));
        EXPECT_TRUE(dialogo->dbePlaca->ReadOnly());
        EXPECT_EQ(dialogo->dbtDescricaoVeiculo->text(), kDescricaoScania);
        f.click(QStringLiteral("B_Grava"));
    });
    dialogo->NovoRegistro(lista.query);

    const QStringList colunas = {"ID_CTE", "CODIGO_EQUIPAMENTO", "PLACA_VEICULO", "UF", "RENAVAM", "TARA_KG",
                                 "CAPACIDADE_KG", "CAPACIDADE_M3", "TIPO_PROPRIEDADE_VEICULO", "TIPO_PROPRIETARIO",
                                 "CNPJ_CPF_PROPRIETARIO", "RNTRC_PROPRIETARIO", "RAZAO_SOCIAL_PROPRIETARIO",
                                 "INSCRICAO_PROPRIETARIO", "UF_PROPRIETARIO", "TIPO_RODADO"};
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT ") + colunas.join(QStringLiteral(" || '|' || "))
                        + QStringLiteral(" FROM ZORVA_FIS.CTE_VEICULO WHERE ID_CTE_VEICULO = 1")),
              QStringLiteral("100|10|ABC-1234|SC|00000000010|9000|30000|90|P|J|11.222.333/0001-81|12345678|"
                             "TRANSPORTES DEMO LTDA|251234567|SC|3"));
    EXPECT_EQ(lista.valor("DESCRICAO_EQUIPAMENTO"), kDescricaoScania);
    EXPECT_FALSE(lista.query.UpdatesPending());
}

// A vehicle of a long description (30 characters, as the register gives at most) shows it beside
// its code without squeezing the captions of the dialog out of sight.
TEST_F(Veiculos, ALongDescriptionLeavesEveryCaptionReadable)
{
    equipamento(70, "CAVALO MECÂNICO VOLVO FH 540 6X4", "QRS1A23");
    script.onModal(QStringLiteral("F_CteDetalheVeiculo"), [&](FormDriver& f) {
        f.type(QStringLiteral("dbeVeiculo"), QStringLiteral("70"));
        f.focus(QStringLiteral("dbeRenavam"));
        QCoreApplication::sendPostedEvents();
        ASSERT_TRUE(dialogo->dbtDescricaoVeiculo->text().startsWith(QStringLiteral("CAVALO MECÂNICO VOLVO FH 540")));
        for (const QLabel* rotulo : dialogo->findChildren<QLabel*>()) {
            if (!rotulo->isVisibleTo(dialogo.get()) || rotulo->text().isEmpty() || rotulo == dialogo->dbtDescricaoVeiculo)
                continue;
            EXPECT_GE(rotulo->width(), rotulo->fontMetrics().horizontalAdvance(rotulo->text()))
                << rotulo->text().toStdString();
        }
        EXPECT_GE(dialogo->dbtDescricaoVeiculo->width(), 220);
        const QLabel& descricao = *dialogo->dbtDescricaoVeiculo;
        EXPECT_LE(descricao.mapTo(dialogo.get(), descricao.rect().topRight()).x(), dialogo->width())
            << "the description lies inside the dialog";
        EXPECT_GE(descricao.width(), descricao.fontMetrics().horizontalAdvance(descricao.text())) << "and is read whole";
        script.answer(ui::mrNo, QStringLiteral("Dados alterados"));
        f.click(QStringLiteral("B_Sair"));
    });
    dialogo->NovoRegistro(lista.query);
}

TEST_F(Veiculos, TheLookupListsTheVehiclesInServiceAndTheChosenOneFillsTheRow)
{
    script.onModal(QStringLiteral("F_CteDetalheVeiculo"), [&](FormDriver& f) {
        script.onModal(QStringLiteral("F_PesquisaGlobal5"), [&](FormDriver& pesquisa) {
            EXPECT_EQ(titulosPesquisa(pesquisa),
                      QStringList({"Código", "Descrição", "Placa", "Situação"}));
            QStringList linhas = linhasPesquisa(pesquisa);
            linhas.sort();
            EXPECT_EQ(linhas, QStringList({"10|CAVALO SCANIA R450 - ABC-1234|ABC 1234|Desbloqueado",
                                           "20|CAVALO VOLVO FH - DEF-5678|DEF 5678|Bloqueado",
                                           "40|CARRETA RANDON - GHI-9012|GHI 9012|Desbloqueado",
                                           "50|CAVALO PARADO - MNO-1111|MNO 1111|Desbloqueado",
                                           "60|CAVALO SEM DONO - PQR-2222|PQR 2222|Desbloqueado"}));
            escolhe(pesquisa, 40);
        });
        f.focus(QStringLiteral("dbeVeiculo"));
        f.pressKey(Qt::Key_F3);
        EXPECT_EQ(lista.valor("CODIGO_EQUIPAMENTO").toInt(), 40);
        EXPECT_EQ(lista.valor("PLACA_VEICULO"), QStringLiteral("GHI-9012"));
        EXPECT_EQ(lista.valor("UF"), QStringLiteral("PR"));
        // a third party's vehicle owned by a person
        EXPECT_EQ(dialogo->rgTipoPropriedadeVeiculo->Value(), QStringLiteral("T"));
        EXPECT_EQ(lista.valor("TIPO_PROPRIETARIO"), QStringLiteral("F"));
        EXPECT_EQ(lista.valor("INSCRICAO_PROPRIETARIO"), QStringLiteral("ISENTO"));
        EXPECT_EQ(lista.valor("RAZAO_SOCIAL_PROPRIETARIO"), QStringLiteral("JOAO DA SILVA"));
        EXPECT_TRUE(dialogo->dbeCnpjCpfProprietario->isEnabled());
        EXPECT_EQ(dialogo->lblCnpjCpfProprietario->Caption(), QStringLiteral("CPF"));
        EXPECT_TRUE(dialogo->dbePlaca->ReadOnly());
        f.click(QStringLiteral("B_Grava"));
    });
    dialogo->NovoRegistro(lista.query);
    EXPECT_EQ(gravado("CODIGO_EQUIPAMENTO").toInt(), 40);
    EXPECT_EQ(gravado("RNTRC_PROPRIETARIO"), QStringLiteral("87654321"));
}

TEST_F(Veiculos, ACodeNewToTheRowIsRefusedWhenUnknownBlockedOrWrittenOff)
{
    veiculo(1, 10);
    lista.abre();
    struct Caso {
        const char* codigo;
        ui::TMsgDlgType tipo;
        QString mensagem;
        qint64 codigoLembrado; // vCodigoVeiculo after the refusal
    };
    const Caso casos[] = {
        {"99", ui::mtInformation, QStringLiteral("ATENÇÃO: Veículo não cadastrado!"), 10},
        {"20", ui::mtWarning,
         QStringLiteral("Veículo Informado esta Bloqueado, Verifique o Histórico de Bloqueio Transporte!"), 0},
        {"30", ui::mtWarning, QStringLiteral("Veículo Informado esta Baixado!"), 0},
    };
    for (const Caso& caso : casos) {
        script.onModal(QStringLiteral("F_CteDetalheVeiculo"), [&](FormDriver& f) {
            substitui(f, QStringLiteral("dbeVeiculo"), QLatin1String(caso.codigo));
            script.acknowledge(caso.mensagem);
            f.focus(QStringLiteral("dbeRenavam"));
            EXPECT_EQ(ultimaMensagem().type, caso.tipo) << caso.codigo;
            EXPECT_EQ(f.form().ActiveControl(), dialogo->dbeVeiculo) << caso.codigo;
            EXPECT_EQ(dialogo->vCodigoVeiculo, caso.codigoLembrado) << caso.codigo;
            EXPECT_EQ(lista.valor("PLACA_VEICULO"), QStringLiteral("ABC-1234")) << caso.codigo;
            if (caso.codigoLembrado == 0) {
                // forgetting the code makes leaving the edit check the vehicle again
                script.acknowledge(caso.mensagem);
                f.focus(QStringLiteral("dbeRenavam"));
            }
            substitui(f, QStringLiteral("dbeVeiculo"), QStringLiteral("10"));
            f.click(QStringLiteral("B_Sair"));
        });
        dialogo->AlteraRegistro(lista.query);
        EXPECT_TRUE(script.scriptDone()) << caso.codigo;
    }
    EXPECT_EQ(gravado("CODIGO_EQUIPAMENTO").toInt(), 10);
}

TEST_F(Veiculos, ASaveNeedsPlateStateRenavamAndPositiveMeasuresInThatOrder)
{
    struct Caso {
        Values campos;
        QString mensagem;
    };
    const Caso casos[] = {
        {{{"PLACA_VEICULO", QVariant()}, {"UF", QVariant()}}, QStringLiteral("ATENÇÃO: É necessário informar a Placa do Veículo")},
        {{{"PLACA_VEICULO", "   "}}, QStringLiteral("ATENÇÃO: É necessário informar a Placa do Veículo")},
        {{{"UF", " "}, {"RENAVAM", QVariant()}}, QStringLiteral("ATENÇÃO: É necessário informar a UF da Placa do Veículo")},
        {{{"RENAVAM", QVariant()}}, QStringLiteral("ATENÇÃO: É necessário informar o RENAVAM do Veículo!")},
        {{{"TARA_KG", 0}}, QStringLiteral("ATENÇÃO: É necessário informar a Tara do Veículo!")},
        {{{"CAPACIDADE_KG", -1}}, QStringLiteral("ATENÇÃO: É necessário informar a Capacidade em Kg do Veículo!")},
        {{{"CAPACIDADE_M3", QVariant()}}, QStringLiteral("ATENÇÃO: É necessário informar a Capacidade em M3 do Veículo!")},
    };
    for (const Caso& caso : casos) {
        insereDigitado(caso.campos);
        script.acknowledge(caso.mensagem);
        EXPECT_THROW(lista.query.Post(), ui::Abort) << caso.mensagem.toStdString();
        EXPECT_EQ(ultimaMensagem().type, ui::mtInformation);
        EXPECT_EQ(lista.query.State(), db::DatasetState::Insert);
        lista.query.Cancel();
    }
    EXPECT_TRUE(script.scriptDone());
}

TEST_F(Veiculos, TheDialogKeepsARefusedSaveOpenForCorrection)
{
    script.onModal(QStringLiteral("F_CteDetalheVeiculo"), [&](FormDriver& f) {
        f.type(QStringLiteral("dbePlaca"), QStringLiteral("XYZ-0001"));
        script.acknowledge(QStringLiteral("ATENÇÃO: É necessário informar a UF da Placa do Veículo"));
        f.click(QStringLiteral("B_Grava"));
        EXPECT_TRUE(f.isOpen());
        EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.CTE_VEICULO")), 0);
        f.type(QStringLiteral("dbeUF"), QStringLiteral("SC"));
        f.type(QStringLiteral("dbeRenavam"), QStringLiteral("98765432100"));
        for (const char* medida : {"dbeTara", "dbeCapacidadeKG", "dbeCapacidadeM3"}) {
            substitui(f, QLatin1String(medida), QStringLiteral("100"));
        }
        f.click(QStringLiteral("B_Grava"));
    });
    // a subcontracting category: a typed vehicle is never held to the category rule
    categoriaDoCte(kCategoriaSubContratacao);
    dialogo->NovoRegistro(lista.query);
    EXPECT_EQ(gravado("PLACA_VEICULO"), QStringLiteral("XYZ-0001"));
    EXPECT_EQ(gravado("CODIGO_EQUIPAMENTO"), QVariant());
    EXPECT_EQ(gravado("TIPO_PROPRIEDADE_VEICULO"), QStringLiteral("P"));
}

TEST_F(Veiculos, AFleetTractorUnitMustMatchTheCategorysOwnership)
{
    const QString subContratada = QStringLiteral(
        "ATENÇÃO. A Categoria informada 2 - SUBCONTRATACAO identifica que a Viagem CTe é de\rSubcontratação portando "
        "o veículo tem que ser do Tipo Terceiro. Por Favor Verifique!");
    const QString frota = QStringLiteral(
        "ATENÇÃO. A Categoria informada 1 - FROTA PROPRIA identifica que a Viagem CTe é de\rFrota portando o veículo "
        "tem que ser do Tipo Próprio. Por Favor Verifique!");
    struct Caso {
        const char* nome;
        QVariant codigo;
        const char* propriedade;
        QVariant categoria;
        QString recusa; // empty: saved
    };
    const Caso casos[] = {
        {"own tractor, subcontracting category", 10, "P", kCategoriaSubContratacao, subContratada},
        {"third party's tractor, fleet category", 10, "T", kCategoriaFrota, frota},
        {"third party's tractor, subcontracting category", 10, "T", kCategoriaSubContratacao, {}},
        {"own tractor, fleet category", 10, "P", kCategoriaFrota, {}},
        {"own trailer, subcontracting category", 40, "P", kCategoriaSubContratacao, {}},
        {"own inactive tractor, subcontracting category", 50, "P", kCategoriaSubContratacao, {}},
        {"own tractor without a registered owner", 60, "P", kCategoriaSubContratacao, {}},
        {"typed vehicle, subcontracting category", QVariant(), "P", kCategoriaSubContratacao, {}},
        {"category without a row", 10, "P", 99, {}},
        {"CT-e without a category", 10, "T", QVariant(), {}},
    };
    for (const Caso& caso : casos) {
        categoriaDoCte(caso.categoria);
        insereDigitado({{"CODIGO_EQUIPAMENTO", caso.codigo}, {"TIPO_PROPRIEDADE_VEICULO", caso.propriedade}});
        if (caso.recusa.isEmpty()) {
            EXPECT_NO_THROW(lista.query.Post()) << caso.nome;
        } else {
            script.acknowledge(caso.recusa);
            EXPECT_THROW(lista.query.Post(), ui::Abort) << caso.nome;
            EXPECT_EQ(ultimaMensagem().type, ui::mtWarning) << caso.nome;
        }
        lista.query.CancelUpdates();
    }
    EXPECT_TRUE(script.scriptDone());
}

TEST_F(Veiculos, AFifthVehicleIsRefusedBeforeTheDialogOpens)
{
    for (qint64 id = 101; id <= 104; ++id)
        veiculo(id, QVariant(), {{"PLACA_VEICULO", QStringLiteral("AAA-%1").arg(id)}});
    lista.abre();
    script.acknowledge(QStringLiteral("ATENÇÃO: São permitidos apenas até 4 (quatro) veículos cadastrados por CT-e!"));
    EXPECT_THROW(dialogo->NovoRegistro(lista.query), ui::Abort);
    EXPECT_EQ(ultimaMensagem().type, ui::mtInformation);
    EXPECT_EQ(lista.query.State(), db::DatasetState::Browse);

    lista.query.Last();
    dialogo->ExcluiRegistro(lista.query, false, ui::mrYes);
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.CTE_VEICULO")), 3);
    script.onModal(QStringLiteral("F_CteDetalheVeiculo"), [&](FormDriver& f) {
        f.type(QStringLiteral("dbeVeiculo"), QStringLiteral("10"));
        f.click(QStringLiteral("B_Grava"));
    });
    dialogo->NovoRegistro(lista.query);
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.CTE_VEICULO")), 4);
    EXPECT_TRUE(script.scriptDone());
}

TEST_F(Veiculos, TheOwnersControlsFollowTheOwnershipAndTheOwnersPersonType)
{
    script.onModal(QStringLiteral("F_CteDetalheVeiculo"), [&](FormDriver& f) {
        const QList<QWidget*> dono = {dialogo->rgTipoProprietario, dialogo->dbeCnpjCpfProprietario,
                                      dialogo->dbeInscricaoProprietario, dialogo->dbeRntrcProprietario,
                                      dialogo->dbeRazaoSocialProprietario, dialogo->dbeUfProprietario};
        const auto estado = [&](bool habilitado, ui::TColor cor) {
            for (QWidget* controle : dono) {
                EXPECT_EQ(controle->isEnabled(), habilitado) << controle->objectName().toStdString();
                EXPECT_EQ(ui::controlOf(controle)->Color(), cor) << controle->objectName().toStdString();
            }
        };
        estado(false, ui::clMenu);
        f.choose(QStringLiteral("rgTipoPropriedadeVeiculo"), QStringLiteral("Terceiro"));
        estado(true, ui::clWindow);

        f.choose(QStringLiteral("rgTipoProprietario"), QStringLiteral("Física"));
        EXPECT_EQ(dialogo->lblCnpjCpfProprietario->Caption(), QStringLiteral("CPF"));
        EXPECT_EQ(dialogo->lblRazaoSocialProprietario->Caption(), QStringLiteral("Nome"));
        EXPECT_EQ(lista.valor("INSCRICAO_PROPRIETARIO"), QStringLiteral("ISENTO"));
        EXPECT_EQ(lista.query.FieldByName(QStringLiteral("CNPJ_CPF_PROPRIETARIO")).EditMask(),
                  QStringLiteral("999.999.999-99;0"));
        f.choose(QStringLiteral("rgTipoProprietario"), QStringLiteral("Jurídica"));
        EXPECT_EQ(dialogo->lblCnpjCpfProprietario->Caption(), QStringLiteral("CNPJ"));
        EXPECT_EQ(dialogo->lblRazaoSocialProprietario->Caption(), QStringLiteral("Razão Social"));
        EXPECT_EQ(lista.query.FieldByName(QStringLiteral("CNPJ_CPF_PROPRIETARIO")).EditMask(),
                  QStringLiteral("99.999.999/9999-99;0"));

        f.choose(QStringLiteral("rgTipoPropriedadeVeiculo"), QStringLiteral("Próprio"));
        estado(false, ui::clMenu);
        script.answer(ui::mrNo, QStringLiteral("Deseja gravar"));
        f.click(QStringLiteral("B_Sair"));
    });
    dialogo->NovoRegistro(lista.query);
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.CTE_VEICULO")), 0);
}

TEST_F(Veiculos, ScrollingTheListWhileTheDialogIsHiddenChangesNothing)
{
    veiculo(1, 40, {{"TIPO_PROPRIEDADE_VEICULO", "T"}});
    veiculo(2, 20);
    veiculo(3, 40, {{"TIPO_PROPRIEDADE_VEICULO", "T"}});
    lista.abre();
    for (int volta = 0; volta < 2; ++volta)
        for (lista.query.First(); !lista.query.Eof(); lista.query.Next()) {
        }
    EXPECT_TRUE(script.prompts().empty());
    EXPECT_EQ(lista.query.State(), db::DatasetState::Browse);
    EXPECT_FALSE(lista.query.UpdatesPending());
}

TEST_F(Veiculos, AlteringAVehicleWithoutChangingItsCodeLeavesTheBlockToTheReleaseCheck)
{
    veiculo(1, 20, {{"PLACA_VEICULO", "DEF-5678"}});
    lista.abre();
    script.onModal(QStringLiteral("F_CteDetalheVeiculo"), [&](FormDriver& f) {
        // on show and on leaving the unchanged code only the plate becomes editable
        EXPECT_FALSE(dialogo->dbePlaca->ReadOnly());
        f.focus(QStringLiteral("dbeVeiculo"));
        substitui(f, QStringLiteral("dbeRenavam"), QStringLiteral("11111111111"));
        f.click(QStringLiteral("B_Grava"));
    });
    dialogo->AlteraRegistro(lista.query);
    EXPECT_EQ(script.messages(), QStringList());
    EXPECT_EQ(gravado("RENAVAM"), QStringLiteral("11111111111"));

    script.acknowledge(QStringLiteral("Atenção!\r\nVeículo(s):CAVALO VOLVO FH - DEF-5678\r\n Estão bloqueado(s), "
                                      "Verifique o Histórico Bloqueio de Transportes!"));
    EXPECT_THROW(VerificaVeiculosBloqueados(lista.query), ui::Abort);
    EXPECT_EQ(ultimaMensagem().type, ui::mtWarning);
}

TEST_F(Veiculos, TheReleaseCheckNamesBlockedVehiclesBeforeWrittenOffOnes)
{
    equipamento(70, "CAVALO DAF XF", "STU-3333", {{"SITUACAO_BLOQUEIO", "B"}, {"DATA_BAIXA", hoje.addDays(-10)}});
    veiculo(1, 10);
    veiculo(2, 20);
    veiculo(3, 30);
    veiculo(4, 70);
    script.acknowledge(QStringLiteral("Atenção!\r\nVeículo(s):CAVALO VOLVO FH - DEF-5678, CAVALO DAF XF - STU-3333\r\n"
                                      " Estão bloqueado(s), Verifique o Histórico Bloqueio de Transportes!"));
    EXPECT_THROW(VerificaVeiculosBloqueados(lista.query), ui::Abort);
    // the check reads the list again: rows written meanwhile count
    EXPECT_EQ(lista.query.RecordCount(), 4);

    db.exec(QStringLiteral("UPDATE ZORVA_FRO.EQUIPAMENTO SET SITUACAO_BLOQUEIO = 'D'"));
    script.acknowledge(QStringLiteral("Atenção!\r\nVeículo(s):TRUCK MB 1620 - JKL-3456, CAVALO DAF XF - STU-3333\r\n"
                                      " Estão Baixados(s), Verifique o Cadastro de Bens!"));
    EXPECT_THROW(VerificaVeiculosBloqueados(lista.query), ui::Abort);

    db.exec(QStringLiteral("UPDATE ZORVA_FRO.EQUIPAMENTO SET DATA_BAIXA = NULL"));
    EXPECT_NO_THROW(VerificaVeiculosBloqueados(lista.query));
    EXPECT_TRUE(script.scriptDone());
}

} // namespace
} // namespace zorva::cte_test
