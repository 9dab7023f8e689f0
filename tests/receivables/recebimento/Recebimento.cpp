#include "Recebimento.h"

#include "database/FaultInjector.h"

#include "dbside/demo/DemoRows.h"
#include "platform/db/Query.h"
#include "platform/ui/DBGrids.h"

namespace zorva::test {

Recebimento::Recebimento()
{
    script.setNow(QDateTime(QDate(2026, 12, 18), QTime(10, 0)));
    preenche(db.connection());
}

void Recebimento::preenche(db::Connection& c)
{
    struct Base {
        db::Connection& c;
        void insert(const QString& tabela, const Values& linha) { dbside::insertRow(c, tabela, linha); }
        void exec(const QString& sql) { db::Query::run(c, sql); }
    } b{c};
    const QString usuario = db::Query::scalar(c, QStringLiteral("SELECT USER FROM DUAL")).toString();
    b.insert(QStringLiteral("ZORVA_FIS.EMPRESA"), {{"CODIGO_EMPRESA", 1}, {"RAZAO_SOCIAL", "TRANSPORTES ALFA"}, {"CIDADE", "CURITIBA"},
                                                   {"UF", "PR"}, {"CODIGO_INDICE", 1}, {"CODIGO_HISTORICO_RECEBIMENTO", 7}});
    b.insert(QStringLiteral("ZORVA_FIS.EMPRESA"), {{"CODIGO_EMPRESA", 2}, {"RAZAO_SOCIAL", "ALFA FILIAL SUL"}});
    b.insert(QStringLiteral("ZORVA_FIS.EMPRESA"), {{"CODIGO_EMPRESA", 3}, {"RAZAO_SOCIAL", "OUTRO GRUPO"}});
    b.insert(QStringLiteral("ZORVA_FIN.INDICE"), {{"CODIGO_INDICE", 1}, {"DESCRICAO", "REAL"}});
    b.insert(QStringLiteral("ZORVA.CONFIG_ZORVA"), {{"UTILIZA_EMPRESA_LOCAL", 1}, {"GERA_DOC_SEQUENCIAL_BANCARIO", 0}});
    b.insert(QStringLiteral("ZORVA_FIN.CLIENTE"), {{"CODIGO_CLIENTE", 10}, {"RAZAO_SOCIAL", "MERCADO BOM PRECO"}});
    b.insert(QStringLiteral("ZORVA_FIN.CLIENTE"), {{"CODIGO_CLIENTE", 20}, {"RAZAO_SOCIAL", "PADARIA CENTRAL"}});
    b.insert(QStringLiteral("ZORVA_FIN.ESPECIE_TITULO"), {{"SEQUENCIAL_ESPECIE_TITULO", 1}, {"CODIGO_ESPECIE", "DP"}});
    const auto titulo = [&](int chave, int local, int cliente, const char* numero, double valor, QDate vencimento, Values extra) {
        b.insert(QStringLiteral("ZORVA_FIN.TITULO_RECEBER"),
                 Com({{"SEQUENCIAL_TITULO_RECEBER", chave}, {"CODIGO_EMPRESA", 1}, {"CODIGO_EMPRESA_LOCAL", local},
                      {"CODIGO_CLIENTE", cliente}, {"SEQUENCIAL_ESPECIE_TITULO", 1}, {"NUMERO_TITULO", numero},
                      {"VALOR", valor}, {"DATA_EMISSAO", QDateTime(QDate(2026, 1, 5), QTime())},
                      {"DATA_VENCIMENTO", QDateTime(vencimento, QTime())}, {"ID_ESPECIE_COBRANCA", 1},
                      {"USUARIO_CRIACAO", "DEMO"}, {"DATA_CRIACAO", QDateTime(QDate(2026, 1, 5), QTime(9, 0))}},
                     extra));
    };
    titulo(kAberto, 1, 10, "A-101", 500.0, QDate(2026, 12, 25),
           {{"DESCONTO", 2}, {"DATA_DESCONTO", QDateTime(QDate(2026, 12, 20), QTime())}, {"ABATIMENTO", 5.0}});
    titulo(kVencido, 1, 10, "A-102", 300.0, QDate(2026, 3, 10), {{"MULTA", 2}, {"MORA_DIARIA", 0.10}});
    titulo(kOutroCliente, 1, 20, "B-103", 200.0, QDate(2026, 11, 30), {{"NUMERO_TITULO_BANCO", "BB-103"}});
    titulo(kOutroLocal, 2, 10, "A-104", 150.0, QDate(2026, 12, 1), {});
    titulo(kLiquidado, 1, 10, "A-105", 80.0, QDate(2026, 10, 1),
           {{"NUMERO_TITULO_BANCO", "BB-105"}, {"DATA_BAIXA", QDateTime(QDate(2026, 10, 1), QTime())},
            {"DATA_LIQUIDACAO", QDateTime(QDate(2026, 10, 1), QTime())}});

    const std::tuple<int, const char*, const char*> tipos[] = {
        {kAVista, "DINHEIRO", "D"},        {kBanco, "DEPOSITO", "B"},       {kCancelamento, "CANCELAMENTO", "N"},
        {kFolha, "DESCONTO EM FOLHA", "F"}, {kLetraInvalida, "PERMUTA", "X"}, {kSemPermissao, "CAIXA GERENCIA", "D"}};
    for (const auto& [codigo, descricao, letra] : tipos) {
        b.insert(QStringLiteral("ZORVA_FIN.TIPO_BAIXA"), {{"CODIGO_TIPO_BAIXA", codigo}, {"DESCRICAO", descricao}, {"TIPO", letra},
                                                          {"RECEBER", 1}});
        if (codigo != kSemPermissao)
            b.insert(QStringLiteral("ZORVA_FIN.TIPO_BAIXA_USUARIO"), {{"CODIGO_TIPO_BAIXA", codigo}, {"USERNAME", usuario}});
    }
    b.exec(QStringLiteral("UPDATE ZORVA_FIN.TIPO_BAIXA SET SEQUENCIAL_CONTA_CORRENTE = 21, PERMITE_ALTERAR_CONTA = 1,"
                          " CODIGO_HISTORICO_BANCARIO = 7, PERMITE_ALTERAR_HISTORICO = 1 WHERE CODIGO_TIPO_BAIXA = 2"));

    const std::tuple<int, int, int, const char*> contas[] = {{3101, 1, 501, "MULTAS RECEBIDAS"},
                                                             {3102, 1, 502, "JUROS RECEBIDOS"},
                                                             {4101, 1, 503, "DESCONTOS CONCEDIDOS"},
                                                             {4102, 1, 504, "ABATIMENTOS CONCEDIDOS"},
                                                             {9999, 3, 599, "CONTA DE OUTRO GRUPO"}};
    for (const auto& [conta, empresa, chave, descricao] : contas)
        b.insert(QStringLiteral("ZORVA_FIS.CONTA_CONTABIL"),
                 {{"CONTA", conta}, {"CODIGO_EMPRESA", empresa}, {"CODIGO_CONTA_CONTABIL", chave}, {"DESCRICAO", descricao}});
    Values parametros = {{"CODIGO_EMPRESA", 1},          {"REC_ACRESCIMO1", 501},      {"REC_ACRESCIMO2", 502},
                         {"REC_DESCONTO1", 503},         {"REC_DESCONTO2", 504},       {"REC_ACRESCIMO1_MULTA", 1},
                         {"REC_ACRESCIMO2_MORA", 1},     {"REC_DESCONTO1_DESCONTO_ATE", 1}, {"REC_DESCONTO2_ABATIMENTO", 1},
                         {"REC_ACRESCIMO1_MORA", 2}};
    for (const char* permite : {"REC_ACRESCIMO1_PERMITE_VALOR", "REC_ACRESCIMO2_PERMITE_VALOR", "REC_DESCONTO1_PERMITE_VALOR",
                                "REC_DESCONTO2_PERMITE_VALOR", "REC_ACRESCIMO1_PERMITE_CONTA", "REC_ACRESCIMO2_PERMITE_CONTA",
                                "REC_DESCONTO1_PERMITE_CONTA", "REC_DESCONTO2_PERMITE_CONTA"})
        parametros.push_back({QLatin1String(permite), 1});
    b.insert(QStringLiteral("ZORVA_FIN.PARAMETROS"), parametros);

    b.insert(QStringLiteral("ZORVA_FIN.BANCO"), {{"CODIGO_BANCO", 237}, {"NOME", "BRADESCO"}});
    b.insert(QStringLiteral("ZORVA_FIN.AGENCIA"), {{"SEQUENCIAL_AGENCIA", 7}, {"CODIGO_BANCO", 237}, {"NOME", "CENTRO"}});
    b.insert(QStringLiteral("ZORVA_FIN.CONTA_CORRENTE"), {{"SEQUENCIAL_CONTA_CORRENTE", 21}, {"NUMERO_CONTA", "12345"}, {"ATIVA", "S"},
                                                          {"CODIGO_EMPRESA", 1}, {"SEQUENCIAL_AGENCIA", 7}, {"CODIGO_AGENCIA", "0101"},
                                                          {"NOME", "MOVIMENTO"}});
    b.insert(QStringLiteral("ZORVA_FIN.CONTA_CORRENTE"), {{"SEQUENCIAL_CONTA_CORRENTE", 22}, {"NUMERO_CONTA", "99999"}, {"ATIVA", "S"},
                                                          {"CODIGO_EMPRESA", 3}, {"SEQUENCIAL_AGENCIA", 7}, {"NOME", "OUTRO GRUPO"}});
    b.insert(QStringLiteral("ZORVA_FIN.HISTORICO_BANCARIO"), {{"CODIGO_HISTORICO_BANCARIO", 7}, {"DESCRICAO", "RECEBIMENTO DE TITULOS"},
                                                              {"CODIGO_ESPECIE_MOVIMENTO", "CRD"}, {"PERMITE_ALTERAR_ESPECIE", 0}});
    b.insert(QStringLiteral("ZORVA_FIN.ESPECIE_MOVIMENTO"), {{"CODIGO_ESPECIE_MOVIMENTO", "CRD"}, {"DESCRICAO", "CREDITO"}, {"TIPO", "C"}});
}

void Sai(FormDriver& dialogo, Saida saida)
{
    if (saida == Saida::Cancelar)
        dialogo.click(QStringLiteral("B_Cancela"));
    else
        dialogo.close();
}

std::string NomeDaSaida(const ::testing::TestParamInfo<Saida>& caso)
{
    return caso.param == Saida::Cancelar ? "Cancelar" : "FecharJanela";
}

void NaTelaDeLiquidacao(ScriptedInteraction& script, const std::function<void(FormDriver&, TF_Recebimento_Titulo&)>& conduz)
{
    script.onModal(QStringLiteral("F_Recebimento_Titulo"), [&](FormDriver& f) {
        conduz(f, dynamic_cast<TF_Recebimento_Titulo&>(f.form()));
        f.close();
    });
    AbreRecebimentoTitulo();
    EXPECT_TRUE(script.scriptDone());
    EXPECT_EQ(F_Recebimento_Titulo, nullptr);
}

void Recebimento::naTela(const std::function<void(FormDriver&, TF_Recebimento_Titulo&)>& conduz)
{
    NaTelaDeLiquidacao(script, conduz);
}

QStringList Recebimento::chavesListadas(TF_Recebimento_Titulo& tela)
{
    QStringList chaves;
    if (!tela.Q_Titulo_Aberto->Active())
        return chaves;
    for (int i = 0; i < tela.DBGrid3->RowCount(); ++i)
        chaves << tela.DBGrid3->CellText(i, 1);
    return chaves;
}

QString Recebimento::celula(TF_Recebimento_Titulo& tela, int chave, const QString& coluna)
{
    const int linha = int(chavesListadas(tela).indexOf(QString::number(chave)));
    for (int c = 0; c < tela.DBGrid3->ColumnCount(); ++c)
        if (tela.DBGrid3->Columns(c).Title() == coluna && linha >= 0)
            return tela.DBGrid3->CellText(linha, c);
    ADD_FAILURE() << "no column " << coluna.toStdString();
    return {};
}

void Recebimento::reuneChaves(FormDriver& f, const QList<int>& chaves)
{
    for (int chave : chaves) {
        f.type(QStringLiteral("Edit1"), QString::number(chave));
        f.focus(QStringLiteral("Edit3"));
    }
}

void Recebimento::tipoBaixa(FormDriver& f, int tipo)
{
    f.type(QStringLiteral("Edit3"), QString::number(tipo));
    f.focus(QStringLiteral("DBGrid3"));
}

QStringList Recebimento::linhas(const QString& sql)
{
    return LinhasDe(db, sql);
}

QStringList LinhasDe(db::Connection& base, const QString& sql)
{
    db::Query q(base, sql);
    q.exec();
    QStringList resultado;
    while (q.next()) {
        QStringList colunas;
        for (int i = 0; i < q.columnCount(); ++i)
            colunas << q.value(i).toString();
        resultado << colunas.join(u'|');
    }
    return resultado;
}

QStringList CelulasDe(ui::TDBGrid& grade)
{
    QStringList linhas;
    for (int i = 0; i < grade.RowCount(); ++i) {
        QStringList celulas;
        for (int c = 0; c < grade.ColumnCount(); ++c)
            celulas << grade.CellText(i, c);
        linhas << celulas.join(u'|');
    }
    return linhas;
}

void FalhaEmCadaEscrita(ScriptedInteraction& script, const std::function<void(db::Connection&)>& preenche,
                        const std::function<int(db::Connection&, int ponto)>& acao,
                        const std::function<QStringList(db::Connection&)>& guardado, int mensagens, int minimoDeEscritas)
{
    QStringList semFalha;
    int pontos = 0;
    {
        TestDatabase db;
        preenche(db);
        pontos = acao(db, 0);
        semFalha = guardado(db);
    }
    ASSERT_GE(pontos, minimoDeEscritas);
    for (int ponto = 1; ponto <= pontos; ++ponto) {
        SCOPED_TRACE(ponto);
        TestDatabase db;
        preenche(db);
        const Snapshot antes = snapshot(db);
        const auto avisos = script.messages().size();
        acao(db, ponto);
        EXPECT_EQ(script.messages().size(), avisos + mensagens);
        // Keys drawn from sequences by the failed try are not data.
        const QString sobra = diff(antes, snapshot(db, {QStringLiteral("ZORVA_SEQUENCE")}));
        EXPECT_TRUE(sobra.isEmpty()) << sobra.toStdString();
        acao(db, 0);
        EXPECT_EQ(guardado(db), semFalha);
    }
}

} // namespace zorva::test
