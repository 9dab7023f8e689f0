// The inconsistencies of a staged CT-e: every check in its order, each condition on a staged row
// that is otherwise complete, and the list kept per import.
#include "FixtureImportacao.h"

#include "cte_import/InconsistenciasCTe.h"
#include "main/CaseName.h"
#include "platform/db/Query.h"

#include <gtest/gtest.h>

namespace zorva::cte_import_test {
namespace {

using cte_import::Inconsistencia;

// Flattens each finding to "tipo|tabela|campo|texto" and keeps the order of the vector, so one
// comparison covers the content, the sequence and any repeated entries. An empty vector gives an
// empty list.
QStringList comoTexto(const std::vector<Inconsistencia>& lista)
{
    QStringList linhas;
    for (const Inconsistencia& i : lista)
        linhas << QStringList({i.tipo, i.tabela, i.campo, i.texto}).join(u'|');
    return linhas;
}

// A row without any value, a taker of its own, no CEP registered: every check that can hold
// holds, in the order of the checks.
TEST(ChecagemInconsistencias, RunsInTheirOrder)
{
    // Apart from the role, no column is in the map, so a lookup yields an invalid QVariant, as an
    // unfilled column would. Role 4 makes the taker a party of its own; the complete import below,
    // whose file has role 3, gets no finding about the taker's own columns.
    const QVariantMap vazia = {{QStringLiteral("TOMADOR_PAPEL"), 4}};
    // The second argument holds the cargo quantities: null and -1 must each give a warning and 2
    // must give none. The lambda is the CEP lookup, and its answer of false is why the issuer's
    // CEP is reported both as missing and as not registered.
    const auto lista = cte_import::ChecaInconsistencias(vazia, {QVariant(), QVariant(-1.0), QVariant(2.0)},
                                                        [](const QString&) { return false; });
    // O marks a mandatory finding and A a warning; kSqlInconsistencias shows them as "Obrigatório"
    // and "Advertência". The texts are compared to the letter, so capitals and full stops count.
    // The last two lines are equal on purpose: the null quantity and the -1 each leave an entry,
    // without merging. The "está diferente no cadastro de entidade" warnings are not expected
    // here; the cases below meet them through VerificaInconsistencias.
    const QStringList esperado = {
        "O|ZORVA_FIS.CTE|CFOP|CFOP não informado",
        "O|ZORVA_MAT.NATUREZA_OPERACAO|NOME_CFOP|CFOP Inválido",
        "O|ZORVA_FIS.CTE|ID_CTE_VIAGEM|Código da Viagem não informado",
        "O|ZORVA_FIS.CTE|MODELO_DOCUMENTO_FISCAL|Modelo do documento fiscal não informado",
        "O|ZORVA_FIS.CTE|ID_CATEGORIA_CTE|Categoria não informada",
        "O|ZORVA_FIS.CTE|FORMA_PAGAMENTO|Forma Pagamento não informada",
        "O|ZORVA_FIS.CTE|DATA_SAIDA|Data Saída não informada",
        "O|ZORVA_FIN.CIDADE|ID_CIDADE_LOCAL_EMISSAO|Cidade de envio do CT-e (de onde o documento foi transmitido) não cadastrada",
        "O|ZORVA_FIN.CIDADE|ID_CIDADE_INICIO_PRESTACAO|Cidade de Inicio da Prestação não cadastrada.",
        "O|ZORVA_FIN.CIDADE|ID_CIDADE_FIM_PRESTACAO|Cidade de Término da Prestação não Cadastrado.",
        "O|ZORVA_MAT.ESTADO|EMITENTE_UF_CODIGO_IBGE|Sigla da UF IBGE do Emitente não localizado",
        "O|ZORVA_FIS.CTE|EMITENTE_CEP|CEP do Emitente não informado",
        "O|ZORVA_FIN.CEP|CEP|CEP do Emitente não cadastrado",
        "O|ZORVA_FIS.PAIS|EMITENTE_PAIS|Pais do Emitente não localizado",
        "O|ZORVA_FIN.CIDADE|EMITENTE_CIDADE_CODIGO_IBGE|Código do município IBGE não localizado",
        "O|ZORVA_FIS.PAIS|EMITENTE_PAIS_CODIGO_IBGE|Código do Pais IBGE do Emitente não localizado",
        "O|ZORVA_VEN.ENTIDADE|REMETENTE_ID_ENTIDADE|Remetente não cadastrado",
        "O|ZORVA_MAT.ESTADO|REMETENTE_UF|Sigla da UF do Remetente não localizado",
        "O|ZORVA_FIS.PAIS|REMETENTE_PAIS|Pais do Remetente não localizado",
        "O|ZORVA_VEN.ENTIDADE|DESTINATARIO_ID_ENTIDADE|Destinatário do CT-e não cadastrado",
        "O|ZORVA_MAT.ESTADO|DESTINATARIO_UF|Sigla da UF do Destinatário não localizado",
        "O|ZORVA_FIS.PAIS|DESTINATARIO_PAIS|Pais do Destinatário não localizado",
        "O|ZORVA_VEN.ENTIDADE|EXPEDIDOR_ID_ENTIDADE|Expedidor da Carga não cadastrado",
        "O|ZORVA_MAT.ESTADO|EXPEDIDOR_UF|Sigla da UF do Expedidor não localizado",
        "O|ZORVA_FIS.PAIS|EXPEDIDOR_PAIS_CODIGO_IBGE|Código do Pais IBGE do Expedidor não localizado",
        "O|ZORVA_VEN.ENTIDADE|RECEBEDOR_ID_ENTIDADE|Recebedor da Carga não cadastrado",
        "O|ZORVA_FIN.CIDADE|RECEBEDOR_CIDADE_CODIGO_IBGE|Código do município IBGE do Recebedor não localizado",
        "O|ZORVA_MAT.ESTADO|RECEBEDOR_UF|Sigla da UF do Recebedor não localizado",
        "O|ZORVA_FIS.PAIS|RECEBEDOR_PAIS_CODIGO_IBGE|Código do Pais IBGE do Recebedor não localizado",
        "O|ZORVA_VEN.ENTIDADE|TOMADOR_ID_ENTIDADE|Tomador do serviço no CT-e não cadastrado",
        "O|ZORVA_FIN.CIDADE|TOMADOR_CIDADE_CODIGO_IBGE|Código do município IBGE do Tomador do Serviço não localizado",
        "O|ZORVA_MAT.ESTADO|TOMADOR_UF|Sigla da UF do Tomador do Serviço não localizado",
        "O|ZORVA_FIS.PAIS|TOMADOR_PAIS_CODIGO_IBGE|Código do Pais IBGE do Tomador do Serviço não localizado",
        "O|ZORVA_FIS.SITUACAO_TRIBUTARIA|ICMS_CST|Informações relativas ao ICMS não informado",
        "O|ZORVA_FIS.SITUACAO_TRIBUTARIA|CODIGO_SITUACAO_TRIBUTARIA|Informações relativas ao ICMS não localizado",
        "A|ZORVA_FIS.CTE_CARGA|QUANTIDADE|A Quantidade Carga não pode ser menor ou igual a zero. Não Será importada",
        "A|ZORVA_FIS.CTE_CARGA|QUANTIDADE|A Quantidade Carga não pode ser menor ou igual a zero. Não Será importada",
    };
    // Joined into one multi-line std::string, the lists are printed by GoogleTest as readable text
    // with a line-by-line difference, which shows a moved or reworded check at once.
    EXPECT_EQ(comoTexto(lista).join(u'\n').toStdString(), esperado.join(u'\n').toStdString());
}

// The import of cte_rodoviario.xml with every register it names and the values the review adds:
// nothing to report. Each case changes one thing.
class InconsistenciasCTe : public ::testing::Test {
protected:
    InconsistenciasCTe()
    {
        // The registers are filled ahead of ImportaXMLCTe, so the import already runs against
        // them. Adding a row later would help only those checks that read the register themselves.
        registros(db);
        // These CEPs keep the hyphen, and the case that deletes '89801-970' relies on that
        // spelling. Losing that single row is enough to bring up the finding about the sender's
        // CEP.
        for (const char* cep : {"89809-000", "89801-970", "01301-100", "89802-000", "89240-000", "88015-200"})
            db.insert(QStringLiteral("ZORVA_FIN.CEP"), {{"CEP", cep}});
        // 6353 has to be registered for the CFOP to count as valid; the case that stages 9999
        // instead gets "CFOP Inválido".
        db.insert(QStringLiteral("ZORVA_MAT.NATUREZA_OPERACAO"), {{"CODIGO_NATUREZA_OPERACAO", 6353}, {"NOME", "TRANSPORTE"}});
        // The register holds the code with three digits, while the ICMS00 group in the file writes
        // its CST as 00. Deleting this row brings up "Informações relativas ao ICMS não
        // localizado".
        db.insert(QStringLiteral("ZORVA_FIS.SITUACAO_TRIBUTARIA"), {{"CODIGO_SITUACAO_TRIBUTARIA", "000"}, {"DESCRICAO", "TRIBUTADA"}});
        importacao = vincula(arquivo(QStringLiteral("cte_rodoviario.xml")));
        cte_import::ImportaXMLCTe(*importacao, db, 1);
        // Read only after ImportaXMLCTe has run. The update below, the checks and the list query
        // all select the staged row by this id.
        id = importacao->vIdTempCTe;
        // Each of these four columns would give a mandatory finding if left null. A
        // forma_pagamento of 0 counts as filled in: the checks ask whether there is a value, not
        // whether it differs from zero.
        db.exec(QStringLiteral("UPDATE ZORVA_FIS.TEMP_CTE SET id_cte_viagem = 5, id_categoria_cte = 2, forma_pagamento = 0,\n"
                               "       data_saida = SYSDATE WHERE id_temp_cte = :id"),
                {{"id", id}});
    }

    // Runs the checks again on the staged data as it is now and reads the result back through
    // kSqlInconsistencias, so a test only has to change the database and call this. The last part
    // of a line, QTDE_OBRIGATORIA, is the number of mandatory entries in the whole list, repeated
    // on each row: two mandatory entries and one warning give 2 three times.
    QStringList lista()
    {
        cte_import::VerificaInconsistencias(db, id);
        db::Query q(db, QString::fromUtf8(cte_import::kSqlInconsistencias));
        q.bind(QStringLiteral("ID_TEMP_CTE"), id);
        q.exec();
        QStringList linhas;
        // Rows are kept in the order the query returns them, so the expectations cover its sorting
        // too.
        while (q.next())
            linhas << QStringList({q.value(QStringLiteral("TIPO_INCONSISTENCIA")).toString(),
                                   q.value(QStringLiteral("CAMPO")).toString(),
                                   q.value(QStringLiteral("INCONSISTENCIA")).toString(),
                                   q.value(QStringLiteral("QTDE_OBRIGATORIA")).toString()})
                          .join(u'|');
        return linhas;
    }

    // Declared ahead of importacao, hence constructed before it and destroyed after it. Keep this
    // order, since the import is run against this database.
    test::TestDatabase db;
    std::unique_ptr<cte_import::ImportacaoCTe> importacao;
    qint64 id = 0;
};

// Shows first that the fixture is a clean starting point, without which the one-change cases would
// prove nothing. It then shows that a new check replaces the stored entries: if it appended, the
// second call would return four lines instead of two.
TEST_F(InconsistenciasCTe, ACompleteImportHasNoneAndCheckingAgainGivesTheSameList)
{
    EXPECT_EQ(lista(), QStringList());
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.TEMP_CTE SET cfop = NULL WHERE id_temp_cte = :id"), {{"id", id}});
    const QStringList primeira = lista();
    // A null CFOP fails two checks, "CFOP não informado" and "CFOP Inválido", whereas an unknown
    // code such as 9999 fails only the second.
    EXPECT_EQ(primeira.size(), 2);
    EXPECT_EQ(lista(), primeira);
}

struct CasoInconsistencia {
    const char* nome;
    const char* sql; // run with :id, the staged header
    // The full list in the format of lista(), one string per row. Each string ends with the count
    // of mandatory entries, so adding one mandatory line changes the ending of the others as well.
    QStringList esperado;
};

// WithParamInterface is used because the fixture already derives from ::testing::Test;
// TestWithParam would bring in a second Test base. GoogleTest constructs the fixture anew for each
// case, which therefore starts from a fresh import.
class CondicoesInconsistencia : public InconsistenciasCTe, public ::testing::WithParamInterface<CasoInconsistencia> {};

TEST_P(CondicoesInconsistencia, ReportWhatTheyFind)
{
    // A case may hold several statements, cut at each semicolon, so a literal inside the SQL must
    // not contain one. The id is bound only where the statement mentions :id; those that change a
    // register or select cargo by unit run with no values.
    for (const QString& sql : QString::fromUtf8(GetParam().sql).split(u';', Qt::SkipEmptyParts))
        db.exec(sql, sql.contains(QLatin1String(":id")) ? test::Values{{"id", id}} : test::Values{});
    EXPECT_EQ(lista().join(u'\n').toStdString(), GetParam().esperado.join(u'\n').toStdString());
}

// The closing 0 says that the list has no mandatory entry. The case that mixes both kinds cuts off
// this digit and puts 1 in its place.
const QString kCargaZero = QStringLiteral(
    "Advertência|QUANTIDADE|A Quantidade Carga não pode ser menor ou igual a zero. Não Será importada|0");

// Some cases show how checks combine. An emptied issuer CEP fails two mandatory checks and also
// differs from the entity, so its three rows end in 2. With the sender's country changed to 639, a
// missing CEP is no longer mandatory and only the difference is reported. A recipient without an
// entity id gives one mandatory finding plus a difference warning for each of the seven compared
// fields. Null, zero and negative quantities all give the same warning, once per cargo row.
INSTANTIATE_TEST_SUITE_P(
    Checagens, CondicoesInconsistencia,
    ::testing::Values(
        CasoInconsistencia{"cfop_desconhecido", "UPDATE ZORVA_FIS.TEMP_CTE SET cfop = 9999 WHERE id_temp_cte = :id",
                           {"Obrigatório|NOME_CFOP|CFOP Inválido|1"}},
        CasoInconsistencia{"cep_do_remetente_nao_cadastrado", "DELETE FROM ZORVA_FIN.CEP WHERE cep = '89801-970'",
                           {"Obrigatório|CEP|CEP do Remetente não cadastrado|1"}},
        CasoInconsistencia{"cep_do_emitente_vazio",
                           "UPDATE ZORVA_FIS.TEMP_CTE SET emitente_cep = NULL WHERE id_temp_cte = :id",
                           {"Obrigatório|EMITENTE_CEP|CEP do Emitente não informado|2",
                            "Obrigatório|CEP|CEP do Emitente não cadastrado|2",
                            "Advertência|CEP|CEP do Emitente está diferente no cadastro de entidade|2"}},
        CasoInconsistencia{"remetente_no_exterior_sem_cep",
                           "UPDATE ZORVA_FIS.TEMP_CTE SET remetente_pais_codigo_ibge = 639, remetente_cep = NULL "
                           "WHERE id_temp_cte = :id",
                           {"Advertência|CEP|CEP do Remetente está diferente no cadastro de entidade|0"}},
        CasoInconsistencia{"bairro_do_expedidor_diferente",
                           "UPDATE ZORVA_VEN.ENTIDADE SET bairro = 'CENTRO HISTÓRICO' WHERE cpf_cnpj = '33445566000186'",
                           {"Advertência|BAIRRO|Bairro do Expedidor está diferente no cadastro de entidade|0"}},
        CasoInconsistencia{"destinatario_sem_entidade",
                           "UPDATE ZORVA_FIS.TEMP_CTE SET destinatario_id_entidade = NULL WHERE id_temp_cte = :id",
                           {"Obrigatório|DESTINATARIO_ID_ENTIDADE|Destinatário do CT-e não cadastrado|1",
                            "Advertência|NOME|Nome Razão Social do Destinatário está diferente no cadastro de entidade|1",
                            "Advertência|CEP|CEP do Destinatário está diferente no cadastro de entidade|1",
                            "Advertência|ENDERECO|Endereço do Destinatário está diferente no cadastro de entidade|1",
                            "Advertência|NUMERO|Número do Destinatário está diferente no cadastro de entidade|1",
                            "Advertência|BAIRRO|Bairro do Destinatário está diferente no cadastro de entidade|1",
                            "Advertência|CIDADE|Cidade do Destinatário está diferente no cadastro de entidade|1",
                            "Advertência|UF|UF do Destinatário está diferente no cadastro de entidade|1"}},
        CasoInconsistencia{"tomador_proprio_vazio", "UPDATE ZORVA_FIS.TEMP_CTE SET tomador_papel = 4 WHERE id_temp_cte = :id",
                           {"Obrigatório|TOMADOR_ID_ENTIDADE|Tomador do serviço no CT-e não cadastrado|4",
                            "Obrigatório|TOMADOR_CIDADE_CODIGO_IBGE|Código do município IBGE do Tomador do Serviço não localizado|4",
                            "Obrigatório|TOMADOR_UF|Sigla da UF do Tomador do Serviço não localizado|4",
                            "Obrigatório|TOMADOR_PAIS_CODIGO_IBGE|Código do Pais IBGE do Tomador do Serviço não localizado|4"}},
        CasoInconsistencia{"situacao_do_icms_desconhecida",
                           "DELETE FROM ZORVA_FIS.SITUACAO_TRIBUTARIA WHERE codigo_situacao_tributaria = '000'",
                           {"Obrigatório|CODIGO_SITUACAO_TRIBUTARIA|Informações relativas ao ICMS não localizado|1"}},
        CasoInconsistencia{"duas_cargas_sem_quantidade",
                           "UPDATE ZORVA_FIS.TEMP_CTE_CARGA SET quantidade = 0 WHERE codigo_unidade_medida = '00';"
                           "UPDATE ZORVA_FIS.TEMP_CTE_CARGA SET quantidade = -3 WHERE codigo_unidade_medida = '03'",
                           {kCargaZero, kCargaZero}},
        CasoInconsistencia{"advertencias_depois_das_obrigatorias",
                           "UPDATE ZORVA_FIS.TEMP_CTE_CARGA SET quantidade = NULL WHERE codigo_unidade_medida = '01';"
                           "UPDATE ZORVA_FIS.TEMP_CTE SET data_saida = NULL WHERE id_temp_cte = :id",
                           {"Obrigatório|DATA_SAIDA|Data Saída não informada|1", kCargaZero.chopped(1) + u'1'}}),
    test::CaseName());

// Two imports share the database here, so checking or clearing one must touch only the rows that
// carry its id_temp_cte.
TEST_F(InconsistenciasCTe, EachImportKeepsItsOwnList)
{
    // This second import does not get the values that the fixture's update adds to the first, so
    // it is left with findings of its own.
    auto outra = vincula(arquivo(QStringLiteral("cte_toma4.xml")));
    cte_import::ImportaXMLCTe(*outra, db, 1);
    cte_import::VerificaInconsistencias(db, outra->vIdTempCTe);
    const int daOutra = db.count(QStringLiteral("ZORVA_FIN.INCONSISTENCIA_IMPORTACAO_CTE"), QStringLiteral("id_temp_cte = :id"),
                                 {{"id", outra->vIdTempCTe}});
    // Without at least one entry, the comparison after lista() would hold even if the other
    // import's rows had been wiped.
    EXPECT_GT(daOutra, 0);
    EXPECT_EQ(lista(), QStringList());
    // lista() has just checked the first import again. Had that replaced entries without regard to
    // the id, this count would have fallen.
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.INCONSISTENCIA_IMPORTACAO_CTE"), QStringLiteral("id_temp_cte = :id"),
                       {{"id", outra->vIdTempCTe}}),
              daOutra);
    cte_import::LimpaTempCTe(db, outra->vIdTempCTe);
    // Counts the whole table without a filter. Zero is right because the first import has no
    // entries and LimpaTempCTe removes the second one's findings along with its staged data.
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.INCONSISTENCIA_IMPORTACAO_CTE")), 0);
}

} // namespace
} // namespace zorva::cte_import_test

#include "cte_import/U_CteImportarArquivoXMLDetalheInconsistencias.h"
#include "interaction/FormDriver.h"
#include "interaction/ScriptedInteraction.h"
#include "platform/db/Dataset.h"
#include "platform/db/DatasetParams.h"
#include "platform/ui/DBGrids.h"

namespace zorva::cte_import_test {
namespace {

// Takes the stored findings through the query and a data source into the modal form, to check what
// the user sees: one warning and one mandatory entry, with the mandatory one on top.
TEST_F(InconsistenciasCTe, TheListShowsTheImportsEntriesMandatoryFirst)
{
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.TEMP_CTE_CARGA SET quantidade = 0 WHERE codigo_unidade_medida = '00'"));
    db.exec(QStringLiteral("UPDATE ZORVA_FIS.TEMP_CTE SET id_categoria_cte = NULL WHERE id_temp_cte = :id"), {{"id", id}});
    // The checks must have stored their entries before Open runs the query, as the dataset only
    // reads what is in the table.
    cte_import::VerificaInconsistencias(db, id);
    db::Dataset Q_Inconsistencias;
    // The dataset gets its connection by name instead of through the fixture's db object, so the
    // name must lead to the same database for the rows to be found.
    Q_Inconsistencias.SetDatabaseName(QStringLiteral("Data_Base"));
    Q_Inconsistencias.SQL.SetText(QString::fromUtf8(cte_import::kSqlInconsistencias));
    Q_Inconsistencias.ParamByName(QStringLiteral("ID_TEMP_CTE")).SetValue(id);
    Q_Inconsistencias.Open();
    // Dataset, source and form are declared in this order because each is handed a pointer to the
    // one before; destruction in reverse leaves none of those pointers dangling.
    db::DataSource fonte;
    fonte.SetDataSet(&Q_Inconsistencias);
    TF_CteImportarArquivoXMLDetalheInconsistencias lista(&fonte);
    test::ScriptedInteraction script;
    // The handler has to be in place before ShowModal, which returns only when the form is closed.
    script.onModal(QStringLiteral("F_CteImportarArquivoXMLDetalheInconsistencias"), [](test::FormDriver& f) {
        EXPECT_EQ(f.form().Caption(), QStringLiteral("Inconsistências"));
        auto& grade = f.find<ui::TcxGrid>(QStringLiteral("cxGrid1"));
        // ASSERT leaves the lambda when the row count is wrong, so no cell of an absent row is
        // read.
        ASSERT_EQ(grade.RowCount(), 2);
        EXPECT_EQ(grade.CellText(0, 0), QStringLiteral("ZORVA_FIS.CTE"));
        EXPECT_EQ(grade.CellText(0, 1), QStringLiteral("ID_CATEGORIA_CTE"));
        EXPECT_EQ(grade.CellText(0, 2), QStringLiteral("Obrigatório"));
        EXPECT_EQ(grade.CellText(0, 3), QStringLiteral("Categoria não informada"));
        EXPECT_EQ(grade.CellText(1, 2), QStringLiteral("Advertência"));
        EXPECT_EQ(grade.CellText(1, 0), QStringLiteral("ZORVA_FIS.CTE_CARGA"));
        // Closes the form, which lets ShowModal return to the test.
        f.click(QStringLiteral("B_Sair"));
    });
    lista.ShowModal();
    // The expectations on the grid live in the handler; this line makes the test fail if the form
    // never reached it.
    EXPECT_TRUE(script.scriptDone());
}

} // namespace
} // namespace zorva::cte_import_test
