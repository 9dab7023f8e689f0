// What the console offers the document editor and outside callers: F3, the lookup into a data
// field, code-to-description, a party's snapshot from the entity register, and the entries that
// open the console on one CT-e.
#include "test_console_fixture.h"

#include "platform/db/MemDataset.h"
#include "platform/ui/Form.h"

#include <QVBoxLayout>

namespace zorva::cte_test {
namespace {

// A row dialog of the editor in miniature: a code field and its description label over a
// record being edited.
class Dialogo {
public:
    Dialogo() : form(nullptr, QStringLiteral("F_Dialogo"))
    {
        dados.AddField(QStringLiteral("CODIGO"), db::FieldType::Integer);
        dados.AddField(QStringLiteral("DESCRICAO"), db::FieldType::String, 100);
        dados.CreateDataSet();
        dados.AppendRecord({1, QStringLiteral("anterior")});
        dados.Edit();
        fonte.SetDataSet(&dados);
        codigo = new ui::TDBEdit(&form, QStringLiteral("edtCodigo"));
        codigo->setDataSource(&fonte);
        codigo->setDataField(QStringLiteral("CODIGO"));
        codigo->OnExit = [this](QObject*) { ++saidas; };
        descricao = new ui::TDBText(&form, QStringLiteral("txtDescricao"));
        descricao->setDataSource(&fonte);
        descricao->setDataField(QStringLiteral("DESCRICAO"));
        auto* coluna = new QVBoxLayout(&form);
        coluna->addWidget(new ui::TEdit(&form, QStringLiteral("edtOutro")));
        coluna->addWidget(codigo);
        coluna->addWidget(descricao);
    }

    QVariant valor(const char* campo) const { return dados.FieldByName(QLatin1String(campo)).Value(); }

    db::MemDataset dados;
    db::DataSource fonte;
    ui::TForm form;
    ui::TDBEdit* codigo;
    ui::TDBText* descricao;
    int saidas = 0;
};

TEST_F(Console, F3RunsTheFieldsSearchButtonAndNoOtherKeyDoes)
{
    TF_Cte& tela = mostra();
    ui::TSpeedButton botao;
    QList<QObject*> remetentes;
    botao.OnClick = [&](QObject* sender) { remetentes << sender; };
    for (int tecla : {int(Qt::Key_F2), int(Qt::Key_F3), int(Qt::Key_F4), int(Qt::Key_Return), 114})
        tela.ApertaF3(tecla, &botao);
    EXPECT_EQ(remetentes, QList<QObject*>{nullptr});
}

TEST_F(Console, TheLookupWritesTheChosenCodeIntoTheField)
{
    TF_Cte& tela = mostra();
    const QString sql = QStringLiteral("SELECT CODIGO_ENTIDADE, NOME FROM ZORVA_VEN.ENTIDADE");
    Dialogo dialogo;
    dialogo.form.Show();
    struct Caso {
        const char* busca; // empty: cancelled
        bool execOnExit;
        QVariant codigo;
        int saidas;
    };
    const Caso casos[] = {
        {"COOP", false, 930, 0},
        {"", true, 930, 0},
        {"OUTRA", true, 911, 1},
    };
    for (const Caso& caso : casos) {
        script.onModal(QStringLiteral("F_PesquisaGlobal5"), [&](test::FormDriver& f) {
            if (*caso.busca == 0) {
                f.click(QStringLiteral("B_Cancela"));
                return;
            }
            f.type(QStringLiteral("Word_Search"), QLatin1String(caso.busca)); // in the name, "Contendo"
            f.pressKey(Qt::Key_F3);
        });
        dialogo.saidas = 0;
        tela.btnPesquisa(sql, dialogo.codigo, caso.execOnExit);
        EXPECT_EQ(dialogo.valor("CODIGO"), caso.codigo) << caso.busca;
        EXPECT_EQ(dialogo.saidas, caso.saidas) << caso.busca;
        EXPECT_EQ(dialogo.form.ActiveControl(), dialogo.codigo) << caso.busca;
    }
}

TEST_F(Console, CodeToDescription)
{
    TF_Cte& tela = mostra();
    const QString porCodigo = QStringLiteral("SELECT NOME FROM ZORVA_VEN.ENTIDADE WHERE CODIGO_ENTIDADE = :CODIGO");
    struct Caso {
        const char* nome;
        QString tabela;
        QString chave; // with a statement: the name of its parameter
        QVariant valor;
        QString vSQL;
        QVariant descricao;
    };
    const QString tabela = QStringLiteral("ZORVA_VEN.ENTIDADE");
    const QString coluna = QStringLiteral("CODIGO_ENTIDADE");
    const QString parametro = QStringLiteral("CODIGO");
    const Caso casos[] = {
        {"by table", tabela, coluna, 930, {}, QStringLiteral("COOPERATIVA OESTE")},
        {"by table, not found", tabela, coluna, 999, {}, {}},
        {"by statement", {}, parametro, 910, porCodigo, QStringLiteral("TRANSPORTES DEMO LTDA")},
        {"by statement, no row", {}, parametro, 999, porCodigo, {}},
        // an empty value asks nothing: the table does not even exist
        {"empty", QStringLiteral("ZORVA.NAO_EXISTE"), coluna, QString(), {}, {}},
        {"null", QStringLiteral("ZORVA.NAO_EXISTE"), coluna, QVariant(), {}, {}},
    };
    for (const Caso& caso : casos) {
        Dialogo dialogo;
        tela.DBEditOnExit(caso.tabela, QStringLiteral("NOME"), caso.chave, QString(), caso.valor, dialogo.descricao,
                          caso.vSQL);
        EXPECT_EQ(dialogo.valor("DESCRICAO"), caso.descricao) << caso.nome;
    }
}

TEST_F(Console, APostedObservationIsWrittenAtOnce)
{
    cte(1, {{"OBSERVACOES_GERAIS", "FRAGIL"}});
    TF_Cte& tela = mostra();
    tela.Q_Observacoes->ParamByName(QStringLiteral("ID_CTE")).SetAsInteger(1);
    tela.Q_Observacoes->Open();
    tela.Q_Observacoes->Edit();
    tela.Q_Observacoes->FieldByName(QStringLiteral("OBSERVACOES_FISCO")).SetAsString(QStringLiteral("ICMS DIFERIDO"));
    tela.Q_Observacoes->Post();
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT OBSERVACOES_GERAIS || '/' || OBSERVACOES_FISCO FROM ZORVA_FIS.CTE WHERE ID_CTE = 1")),
              QStringLiteral("FRAGIL/ICMS DIFERIDO"));
}

class ConsoleParte : public Console {
protected:
    void SetUp() override
    {
        Console::SetUp();
        db.exec(QStringLiteral("UPDATE ZORVA_VEN.ENTIDADE SET CPF_CNPJ = '11.222.333/0001-81', RG_INSCRICAO = '254.123.456', "
                               "ENDERECO = 'RUA DAS FLORES', NUMERO = '100', COMPLEMENTO = 'SALA 2', BAIRRO = 'CENTRO', "
                               "CIDADE = 'CHAPECO', CEP = '89801-000', UF = 'SC', FONE = :fone WHERE ID_ENTIDADE = :id"),
                {{"fone", "0"}, {"id", 30}});
        db.exec(QStringLiteral("UPDATE ZORVA_VEN.ENTIDADE SET FONE = '4933220000' WHERE ID_ENTIDADE = 10"));
        cte(1);
        mostra();
        console->MainTable->Edit();
    }

    QString campo(const QString& nome) const { return console->MainTable->FieldByName(nome).AsString(); }
};

TEST_F(ConsoleParte, TheReceiverAndTheShipperComeFromTheEntityRegister)
{
    console->setarDadosRecebedor(930);
    const std::pair<const char*, const char*> recebedor[] = {
        {"RECEBEDOR_ID_ENTIDADE", "30"}, {"RECEBEDOR_RAZAO_SOCIAL", "COOPERATIVA OESTE"},
        {"RECEBEDOR_CNPJ", "11.222.333/0001-81"}, {"RECEBEDOR_INSCRICAO_ESTADUAL", "254123456"},
        {"RECEBEDOR_ENDERECO", "RUA DAS FLORES"}, {"RECEBEDOR_NUMERO", "100"}, {"RECEBEDOR_COMPLEMENTO", "SALA 2"},
        {"RECEBEDOR_BAIRRO", "CENTRO"}, {"RECEBEDOR_CIDADE", "CHAPECO"}, {"RECEBEDOR_CEP", "89801-000"},
        {"RECEBEDOR_UF", "SC"}, {"RECEBEDOR_FONE", ""}, // a phone of 0 is no phone
    };
    for (const auto& [coluna, valor] : recebedor)
        EXPECT_EQ(campo(QLatin1String(coluna)), QString::fromUtf8(valor)) << coluna;

    console->setarDadosExpedidor(910);
    EXPECT_EQ(campo(QStringLiteral("EXPEDIDOR_RAZAO_SOCIAL")), QStringLiteral("TRANSPORTES DEMO LTDA"));
    EXPECT_EQ(campo(QStringLiteral("EXPEDIDOR_FONE")), QStringLiteral("4933220000"));
    EXPECT_EQ(campo(QStringLiteral("RECEBEDOR_RAZAO_SOCIAL")), QStringLiteral("COOPERATIVA OESTE")) << "the other party stays";

    console->setarDadosRecebedor(0);
    for (const auto& [coluna, valor] : recebedor)
        EXPECT_TRUE(console->MainTable->FieldByName(QLatin1String(coluna)).IsNull()) << coluna;
    EXPECT_FALSE(console->MainTable->FieldByName(QStringLiteral("EXPEDIDOR_RAZAO_SOCIAL")).IsNull());
}

TEST_F(ConsoleParte, AnUnknownCodeWarnsAndChangesNothing)
{
    console->setarDadosExpedidor(910);
    script.acknowledge(QStringLiteral("Atenção! Recebedor não localizado com o código informado! Verifique"))
        .acknowledge(QStringLiteral("Atenção! expedidor não localizado com o código informado! Verifique"));
    console->setarDadosRecebedor(999);
    console->setarDadosExpedidor(999);
    EXPECT_EQ(campo(QStringLiteral("EXPEDIDOR_RAZAO_SOCIAL")), QStringLiteral("TRANSPORTES DEMO LTDA"));
    EXPECT_TRUE(console->MainTable->FieldByName(QStringLiteral("RECEBEDOR_ID_ENTIDADE")).IsNull());
    EXPECT_EQ(script.prompts().front().type, ui::mtWarning);
}

// ---- Entries for callers that open the console on one CT-e ----

class ConsoleRetorno : public Console {
protected:
    void SetUp() override
    {
        Console::SetUp();
        ctesDeHoje();
        cte(6, {{"SITUACAO", "A"}, {"DATA_EMISSAO", hoje.addDays(-30)}, {"CODIGO_EMPRESA", 2}});
        mostra();
    }
};

TEST_F(ConsoleRetorno, OpeningOnOneCteAltersItOrStartsANewOne)
{
    console->abrirCTeRetorno(6, 10, 2);
    EXPECT_EQ(lista(), QList<qint64>{6}) << "that CT-e only, whatever the filters";
    EXPECT_EQ(console->getCodigoEmpresa(), 2);
    EXPECT_EQ(console->getIdEmitenteCTeRetorno(), 10);
    EXPECT_EQ(console->dblEmpresa->currentText(), QStringLiteral("( 02) FILIAL"));
    EXPECT_EQ(console->edtDataInicial->Date(), hoje.date());

    console->setCodigoEmitenteCteRetorno(911);
    console->abrirCTeRetorno(99, 10, 1);
    EXPECT_TRUE(lista().isEmpty());
    EXPECT_EQ(console->edtEmitente->Value(), 911);
    EXPECT_EQ(editor.chamadas, (QStringList{"AlteraRegistro MainTable 6", "NovoRegistro MainTable "}));
    EXPECT_EQ(console->getIdCTeRetorno(), 99);
}

TEST_F(ConsoleRetorno, ASubstituteStartsANewCteMarkedAsSuch)
{
    console->setarSubstituto(50, 10, 1, 6, QStringLiteral("42260311222333000181570010000000061000000068"));
    EXPECT_EQ(console->v_origem, QStringLiteral("S"));
    EXPECT_TRUE(console->emProcessoSubstituicao);
    EXPECT_EQ(console->chaveAcessoReferenciada, QStringLiteral("42260311222333000181570010000000061000000068"));
    EXPECT_EQ(console->idCteSubstituido, 6);
    EXPECT_EQ(console->getIdCTeRetorno(), 50);
    EXPECT_EQ(editor.chamadas, QStringList{"NovoRegistro MainTable "});
}

TEST_F(ConsoleRetorno, NewIdsComeFromTheCteSequence)
{
    const double primeiro = console->gerarIdCTeRetorno();
    EXPECT_GT(primeiro, 0);
    EXPECT_EQ(console->gerarIdCTeRetorno(), primeiro + 1);
}

} // namespace
} // namespace zorva::cte_test
