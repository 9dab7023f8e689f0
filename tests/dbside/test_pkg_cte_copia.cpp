// COPIAR_CTE: a new CT-e with new keys from an existing one, as the copy dialog calls it.
#include "pkg_cte_fixture.h"

#include "platform/db/DbError.h"

namespace zorva::dbside::pkg_cte_test {
namespace {

class Copia : public PkgCteTest {
protected:
    void SetUp() override
    {
        entidade(kEmitente, QStringLiteral("TRANSPORTES DEMO"), QStringLiteral("11222333000181"));
        entidade(31, QStringLiteral("JOÃO PRODUTOR"), QStringLiteral("123.456.789-09"), {{"CIDADE", "CHAPECO"}, {"UF", "SC"}});
        db.insert(QStringLiteral("ZORVA_VEN.TRANSPORTADORA"),
                  {{"SEQUENCIAL_TRANSPORTADORA", 1}, {"ID_ENTIDADE", kEmitente}, {"SERIE_TRANSPORTE", 3}, {"GERAR_CONHECIMENTO_TRANSPORTE", 1}});
        db.insert(QStringLiteral("ZORVA_FIS.CATEGORIA_CTE"), {{"ID_CATEGORIA_CTE", 1}, {"DESCRICAO", "FRETE"}, {"DOCUMENTO_MANUAL", 0}});
        db.insert(QStringLiteral("ZORVA_FIS.CATEGORIA_CTE"),
                  {{"ID_CATEGORIA_CTE", 2}, {"DESCRICAO", "MANUAL"}, {"DOCUMENTO_MANUAL", 1}, {"SERIE", 7}, {"ESPECIE", "CTM"}});
        cte(1, {{"SITUACAO", "A"}, {"FECHADO", 1}, {"ORIGEM", "V"}, {"ID_CTE_VIAGEM", 5}, {"ID_CATEGORIA_CTE", 1},
                {"SERIE", 1}, {"ESPECIE", "CTe"}, {"NUMERO_DOCUMENTO", 10}, {"TIPO_CTE", 0}, {"TIPO_SERVICO", 0},
                {"CHAVE_ACESSO", "42260311222333000181570010000000101000000108"}, {"NUMERO_PROTOCOLO", "142260000012345"},
                {"DATA_AUTORIZACAO", QDateTime(QDate(2026, 3, 10), QTime(10, 0))}, {"FORMA_EMISSAO", 5},
                {"DATA_EMISSAO", QDateTime(QDate(2026, 3, 10), QTime())}, {"REMETENTE_ID_ENTIDADE", 30},
                {"REMETENTE_RAZAO_SOCIAL", "COOPERATIVA OESTE"}, {"REMETENTE_CNPJ", "11222333000181"},
                {"MRODO_CODIGO_VEICULO", 7}});
        children();
    }

    void child(const QString& table, const QString& key, test::Values row)
    {
        static qint64 next = 1000;
        row.emplace_back(key, ++next);
        db.insert(table, row);
    }

    void children()
    {
        for (int i = 0; i < 2; ++i)
            child(QStringLiteral("ZORVA_FIS.CTE_CARGA"), QStringLiteral("ID_CTE_CARGA"), {{"ID_CTE", 1}, {"QUANTIDADE", 10 + i}});
        child(QStringLiteral("ZORVA_FIS.CTE_SEGURO"), QStringLiteral("ID_CTE_SEGURO"),
              {{"ID_CTE", 1}, {"AUTORIZADO", 1}, {"USUARIO_AUTORIZACAO", "SUPERVISOR"}, {"RESPONSAVEL_SEGURO", 4}});
        db.insert(QStringLiteral("ZORVA_FIS.CTE_COMPLEMENTO"), {{"ID_CTE_COMPLEMENTO", 900}, {"ID_CTE", 1}, {"VALOR", 80}});
        for (int i = 0; i < 2; ++i)
            child(QStringLiteral("ZORVA_FIS.CTE_COMPLEMENTO_COMPONENTE"), QStringLiteral("ID_CTE_COMPLEMENTO_COMPONENTE"),
                  {{"ID_CTE_COMPLEMENTO", 900}, {"VALOR", 40}});
        child(QStringLiteral("ZORVA_FIS.CTE_DOCUMENTO"), QStringLiteral("ID_CTE_DOCUMENTO"), {{"ID_CTE", 1}, {"NUMERO", "55"}});
        child(QStringLiteral("ZORVA_FIS.CTE_SERVICO_COMPONENTE"), QStringLiteral("ID_CTE_SERVICO"), {{"ID_CTE", 1}, {"VALOR", 100}});
        child(QStringLiteral("ZORVA_FIS.CTE_SERVICO_COMPONENTE"), QStringLiteral("ID_CTE_SERVICO"), {{"ID_CTE", 1}, {"VALOR", 50}});
        child(QStringLiteral("ZORVA_FIS.CTE_VALE_PEDAGIO"), QStringLiteral("ID_CTE_VALE_PEDAGIO"), {{"ID_CTE", 1}});
        child(QStringLiteral("ZORVA_FIS.CTE_DOCANTERIOR"), QStringLiteral("ID_CTE_DOCANTERIOR"), {{"ID_CTE", 1}});
        for (int i = 0; i < 2; ++i)
            child(QStringLiteral("ZORVA_FIS.CTE_VEICULO"), QStringLiteral("ID_CTE_VEICULO"), {{"ID_CTE", 1}, {"PLACA_VEICULO", "AAA000" + QString::number(i)}});
        child(QStringLiteral("ZORVA_FIS.CTE_MOTORISTA"), QStringLiteral("ID_CTE_MOTORISTA"), {{"ID_CTE", 1}, {"NOME", "MOTORISTA"}});
        db.insert(QStringLiteral("ZORVA_FIS.CTE_PAGAMENTO_FRETE"), {{"ID_CTE_PAGAMENTO_FRETE", 950}, {"ID_CTE", 1}});
        child(QStringLiteral("ZORVA_FIS.CTE_COMPONENTES_PAG_FRETE"), QStringLiteral("ID_CTE_COMPONENTES_PAG"), {{"ID_CTE_PAGAMENTO_FRETE", 950}});
        for (int i = 0; i < 2; ++i)
            child(QStringLiteral("ZORVA_FIS.CTE_PAGAMENTO_PRAZO"), QStringLiteral("ID_CTE_PAGAMENTO_PRAZO"), {{"ID_CTE_PAGAMENTO_FRETE", 950}});
        child(QStringLiteral("ZORVA_FIS.CTE_TITULO_RECEBER"), QStringLiteral("ID_CTE_TITULO_RECEBER"), {{"ID_CTE", 1}, {"SEQUENCIAL_TITULO_RECEBER", 77}});
        child(QStringLiteral("ZORVA_FIS.CTE_CARTA_FRETE"), QStringLiteral("SEQUENCIAL_CARTA_FRETE"), {{"ID_CTE", 1}, {"NUMERO_CARTA_FRETE", 3}});
    }

    // The copy dialog's block, every parameter bound by name; flags and values left out are 0.
    void copiar(qint64 origem, qint64 novo, qint64 numero, const test::Values& overrides = {})
    {
        QStringList markers;
        for (const QString& name : copiarCteParametros())
            markers << u':' + name;
        test::Values params;
        for (const QString& name : copiarCteParametros())
            params.emplace_back(name, name == QLatin1String("p_data_declaracao") ? QVariant() : QVariant(0));
        params = test::Com(params, {{"p_id_cte_origem", origem}, {"p_id_cte", novo}, {"p_numero_documento", numero}});
        db.exec(QStringLiteral("BEGIN ZORVA_FIS.PKG_CTE.copiar_cte(%1); END;").arg(markers.join(u',')),
                test::Com(params, overrides));
    }

    qint64 numero(qint64 serie, const QString& especie)
    {
        return db.scalar(QStringLiteral("SELECT zorva_fis.gerar_numero_cte(:EMITENTE, :SERIE, :ESPECIE) FROM DUAL"),
                         {{"EMITENTE", kEmitente}, {"SERIE", serie}, {"ESPECIE", especie}}).toLongLong();
    }

    std::string row(qint64 id, const QStringList& columns)
    {
        QStringList out;
        for (const QString& c : columns)
            out << QString::fromStdString(text(column(id, c)));
        return out.join(u'|').toStdString();
    }

    int countOf(const QString& table, const QString& parent, qint64 id)
    {
        return db.count(table, parent + QStringLiteral(" = :id"), {{"id", id}});
    }
};

TEST_F(Copia, RepeatsTheOriginAsANewCteInTyping)
{
    const qint64 n = numero(3, QStringLiteral("CTe"));
    copiar(1, 2, n);
    EXPECT_EQ(row(2, {"SERIE", "ESPECIE", "NUMERO_DOCUMENTO", "SITUACAO", "FECHADO", "ORIGEM", "FORMA_EMISSAO",
                      "ID_CTE_VIAGEM", "CHAVE_ACESSO", "NUMERO_PROTOCOLO", "DATA_AUTORIZACAO", "USUARIO_CRIACAO"}),
              "3|CTe|1|D|0|M|1|<null>|<null>|<null>|<null>|DEMO")
        << "a non-manual category numbers in the carrier's series";
    EXPECT_EQ(row(2, {"REMETENTE_ID_ENTIDADE", "REMETENTE_RAZAO_SOCIAL", "ID_CATEGORIA_CTE", "MRODO_CODIGO_VEICULO"}),
              "30|COOPERATIVA OESTE|1|7");
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT TRUNC(SYSDATE) - DATA_EMISSAO FROM ZORVA_FIS.CTE WHERE ID_CTE = 2")).toDouble(), 0.0);
    EXPECT_EQ(row(2, {"VALOR_PRESTACAO_SERVICO_TOTAL"}), "150") << "recomputed from the copied components";
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.CTE_NUMERO_RESERVADO"), QStringLiteral("ID_CTE = 2 AND NUMERO_DOCUMENTO = :n"), {{"n", n}}), 1);
}

TEST_F(Copia, ChildrenComeAlongWithNewKeys)
{
    copiar(1, 2, numero(3, QStringLiteral("CTe")));
    const std::vector<std::tuple<QString, QString, int>> perCte = {
        {"ZORVA_FIS.CTE_CARGA", "ID_CTE", 2}, {"ZORVA_FIS.CTE_SEGURO", "ID_CTE", 1},
        {"ZORVA_FIS.CTE_COMPLEMENTO", "ID_CTE", 1}, {"ZORVA_FIS.CTE_DOCUMENTO", "ID_CTE", 1},
        {"ZORVA_FIS.CTE_SERVICO_COMPONENTE", "ID_CTE", 2}, {"ZORVA_FIS.CTE_VALE_PEDAGIO", "ID_CTE", 1},
        {"ZORVA_FIS.CTE_DOCANTERIOR", "ID_CTE", 1}, {"ZORVA_FIS.CTE_VEICULO", "ID_CTE", 2},
        {"ZORVA_FIS.CTE_MOTORISTA", "ID_CTE", 1}, {"ZORVA_FIS.CTE_PAGAMENTO_FRETE", "ID_CTE", 1},
        {"ZORVA_FIS.CTE_TITULO_RECEBER", "ID_CTE", 0}, {"ZORVA_FIS.CTE_CARTA_FRETE", "ID_CTE", 0},
    };
    for (const auto& [table, parent, expected] : perCte) {
        EXPECT_EQ(countOf(table, parent, 2), expected) << table.toStdString();
        EXPECT_EQ(countOf(table, parent, 1), expected == 0 ? 1 : expected) << "origin keeps " << table.toStdString();
    }
    const qint64 complemento = db.scalar(QStringLiteral("SELECT ID_CTE_COMPLEMENTO FROM ZORVA_FIS.CTE_COMPLEMENTO WHERE ID_CTE = 2")).toLongLong();
    const qint64 pagamento = db.scalar(QStringLiteral("SELECT ID_CTE_PAGAMENTO_FRETE FROM ZORVA_FIS.CTE_PAGAMENTO_FRETE WHERE ID_CTE = 2")).toLongLong();
    EXPECT_NE(complemento, 900);
    EXPECT_NE(pagamento, 950);
    EXPECT_EQ(countOf(QStringLiteral("ZORVA_FIS.CTE_COMPLEMENTO_COMPONENTE"), QStringLiteral("ID_CTE_COMPLEMENTO"), complemento), 2);
    EXPECT_EQ(countOf(QStringLiteral("ZORVA_FIS.CTE_COMPONENTES_PAG_FRETE"), QStringLiteral("ID_CTE_PAGAMENTO_FRETE"), pagamento), 1);
    EXPECT_EQ(countOf(QStringLiteral("ZORVA_FIS.CTE_PAGAMENTO_PRAZO"), QStringLiteral("ID_CTE_PAGAMENTO_FRETE"), pagamento), 2);
    EXPECT_EQ(countOf(QStringLiteral("ZORVA_FIS.CTE_PAGAMENTO_PRAZO"), QStringLiteral("ID_CTE_PAGAMENTO_FRETE"), 950), 2);
    EXPECT_EQ(text(db.scalar(QStringLiteral("SELECT AUTORIZADO || '/' || NVL(USUARIO_AUTORIZACAO, '-') FROM ZORVA_FIS.CTE_SEGURO WHERE ID_CTE = 2"))),
              "0/-") << "the insurance must be authorised again";
}

TEST_F(Copia, TickedOverridesReplaceTheOrigin)
{
    copiar(1, 2, numero(7, QStringLiteral("CTM")),
           {{"p_categoria", 1}, {"v_categoria", 2}, {"p_finalidade", 1}, {"v_finalidade", 2},
            {"p_tipo_servico", 0}, {"v_tipo_servico", 3}, {"p_remetente", 1}, {"v_remetente", 31},
            {"p_veiculo", 1}, {"p_data_declaracao", QDateTime(QDate(2026, 4, 2), QTime())}});
    EXPECT_EQ(row(2, {"ID_CATEGORIA_CTE", "SERIE", "ESPECIE", "NUMERO_DOCUMENTO", "TIPO_CTE", "TIPO_SERVICO"}),
              "2|7|CTM|1|2|0") << "an unticked value is not used";
    EXPECT_EQ(row(2, {"REMETENTE_ID_ENTIDADE", "REMETENTE_RAZAO_SOCIAL", "REMETENTE_CPF", "REMETENTE_CNPJ", "REMETENTE_UF"}),
              "31|JOÃO PRODUTOR|123.456.789-09|<null>|SC");
    EXPECT_EQ(row(2, {"MRODO_CODIGO_VEICULO"}), "<null>");
    EXPECT_EQ(countOf(QStringLiteral("ZORVA_FIS.CTE_VEICULO"), QStringLiteral("ID_CTE"), 2), 0);
    EXPECT_EQ(text(db.scalar(QStringLiteral("SELECT TO_CHAR(CTEANU_DATA_DECLARA_NAO_ICMS, 'DD/MM/YYYY') FROM ZORVA_FIS.CTE WHERE ID_CTE = 2"))),
              "02/04/2026");
}

TEST_F(Copia, UnknownOriginWritesNothing)
{
    EXPECT_THROW(copiar(404, 2, 1), db::DbError);
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.CTE")), 1);
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIS.CTE_CARGA")), 2);
}

} // namespace
} // namespace zorva::dbside::pkg_cte_test
