/*
 * Fills a demo database with one loading list and the rows it refers to, and points the parameters
 * of company 1 at a fake service. The constructor does all of this, so a test starts with the list
 * ready and only has to send it. Orders and invoices go in through two helpers that tie them to
 * the same list, and a third helper reads a column of the list back afterwards.
 */
#pragma once
// A loading list of company 1 ready to go as a trip to the fake trip-monitoring service: two
// deliveries (a client without delivery place, whose two invoices of 10.04 total 20.1, and a
// delivery place of another client), their invoices, one invoice's items with a lot.
#include "fakes/FakeMonitoramento.h"
#include "integrations/Integracoes.h"

#include "database/TestDatabase.h"
#include "dbside/demo/DemoCte.h"

#include <gtest/gtest.h>

namespace zorva::integracoes_test {

inline constexpr qint64 kRomaneio = 500;

class MonitoramentoFixture : public testing::Test {
protected:
    MonitoramentoFixture()
    {
        RegistraIntegracoes();
        // Loaded first because the statements below update rows of company 1, and an UPDATE that
        // matches no row changes nothing without an error.
        db.loadDemoData();
        dbside::loadCteDemoData(db);
        url = servico.url(fakes::FakeMonitoramento::Path);
        db.exec(QStringLiteral("UPDATE ZORVA_VEN.PARAMETROS SET UTILIZA_MONITORAMENTO_VIAGEM = 1, LAYOUT_INTEGRACAO = 'R', "
                               "WEB_SERVICE_URL = :url, WEB_SERVICE_USUARIO = 'transp', WEB_SERVICE_SENHA = 'v14g3m', "
                               "CODIGO_CANCELAMENTO = 'ANOM9', TEMPERATURA_MINIMA = -18, TEMPERATURA_MAXIMA = 4, "
                               "TIPO_MONITORAMENTO = 'FRIO' WHERE CODIGO_EMPRESA = 1"),
                {{"url", url}});
        // The company's city is reached in steps: its CEP 89999-001 leads to city 9001, which
        // holds the state and the municipality code.
        db.insert("ZORVA_FIN.CIDADE", {{"ID_CIDADE", 9001}, {"DESCRICAO", "CURITIBA"}, {"UF", "PR"}, {"CODIGO_MUNICIPIO_IBGE", "4106902"}});
        db.insert("ZORVA_FIN.CEP", {{"CEP", "89999-001"}, {"CODIGO_CIDADE", 9001}});
        db.exec(QStringLiteral("UPDATE ZORVA_FIS.EMPRESA SET CEP = '89999-001', CGC = '11222333000181' WHERE CODIGO_EMPRESA = 1"));
        db.insert("ZORVA_FIN.REGIAO_VENDA", {{"SEQUENCIAL_REGIAO_VENDA", 7}, {"NOME", "LITORAL"}});
        // The driver is split over two rows: the list names employee 70, whose entity 7070 carries
        // the phone number.
        db.insert("ZORVA_VEN.ENTIDADE", {{"ID_ENTIDADE", 7070}, {"NOME", "JOAO MOTORISTA"}, {"FONE", "41999990000"}});
        db.insert("ZORVA_RH.FUNCIONARIO", {{"CODIGO_FUNCIONARIO", 70}, {"NOME", "JOAO MOTORISTA"}, {"ID_ENTIDADE", 7070}});
        db.insert("ZORVA_PEC.PESAGEM", {{"ID_PESAGEM", 71}, {"PESO_BRUTO", 12345.5}});
        db.insert("ZORVA_VEN.ROMANEIO", {{"SEQUENCIAL_ROMANEIO", kRomaneio}, {"CODIGO_EMPRESA", 1}, {"SEQUENCIAL_TRANSPORTADORA", 3},
                                         {"PLACA_VEICULO", "ABC1D23"}, {"SEQUENCIAL_REGIAO_VENDA", 7}, {"CODIGO_MOTORISTA", 70},
                                         {"ID_PESAGEM", 71}, {"STATUS_MONITORAMENTO", "P"}});
        // This client has its own address and coordinates, because its order names no delivery
        // place.
        db.insert("ZORVA_FIN.CLIENTE", {{"CODIGO_CLIENTE", 801}, {"RAZAO_SOCIAL", "MERCADO UM"}, {"CGC", "11111111000111"},
                                        {"LATITUDE", -25.5}, {"LONGITUDE", -49.25}, {"ENDERECO", "RUA A"}, {"NUMERO", "10"},
                                        {"BAIRRO", "CENTRO"}, {"CIDADE", "CURITIBA"}});
        // This client has neither address nor coordinates, so those of its delivery can only come
        // from place 901 below.
        db.insert("ZORVA_FIN.CLIENTE", {{"CODIGO_CLIENTE", 802}, {"RAZAO_SOCIAL", "ATACADO DOIS"}, {"CGC", "22222222000122"}});
        db.insert("ZORVA_FIN.LOCAL_ENTREGA", {{"SEQUENCIAL_LOCAL_ENTREGA", 901}, {"CODIGO_CLIENTE", 802}, {"CODIGO_LOCAL", 9010},
                                              {"ENDERECO", "AV B"}, {"NUMERO", "200"}, {"BAIRRO", "PORTO"}, {"CIDADE", "PARANAGUA"},
                                              {"LATITUDE", -25.52}, {"LONGITUDE", -48.5}});
        db.insert("ZORVA_FIN.REPRESENTANTE", {{"CODIGO_REPRESENTANTE", 61}, {"RAZAO_SOCIAL", "REPRESENTANTE SUL"}, {"FONE", "4133330000"},
                                              {"E_MAIL", "rep@exemplo.com.br"}});
        // The loading order runs against the order numbers: 7002 is loaded first and 7001 second,
        // so sorting by the wrong column shows. Only 7001 has a delivery date.
        pedido(7001, 801, QVariant(), 2, QDateTime(QDate(2026, 12, 20), QTime(8, 0)));
        pedido(7002, 802, 901, 1, QVariant());
        // The two invoices add up to 20.08, which is 20.1 to one decimal. Rounding each one first
        // would give 10.0 twice and a total of 20.0, so the amounts tell the two ways apart.
        nota(8001, 7001, "1234", 10.04);
        nota(8002, 7001, "1235", 10.04);
        nota(8003, 7002, "1236", 55.5);
        db.insert("ZORVA_MAT.UNIDADE_MEDIDA", {{"CODIGO_UNIDADE_MEDIDA", 1}, {"DESCRICAO", "KG"}});
        db.insert("ZORVA_VEN.PRODUTO", {{"SEQUENCIAL_PRODUTO", 301}, {"CODIGO_PRODUTO", "CX-PICANHA"}, {"DESCRICAO", "PICANHA RESFRIADA"},
                                        {"CODIGO_UNIDADE_MEDIDA", 1}});
        // Only invoice 8001 has an item. Its weight of 24.25 differs from the 24 of the lot link
        // below, so a test can see which of the two was used.
        db.insert("ZORVA_VEN.ITEM_SAIDA_PRODUTO", {{"ID_ITEM_SAIDA_PRODUTO", 1}, {"SEQUENCIAL_NOTA", 8001}, {"SEQUENCIAL_PRODUTO", 301},
                                                   {"QUANTIDADE", 12}, {"VALOR_UNITARIO", 0.5}, {"PESO", 24.25}});
        // The lot does not hang from the invoice item. It is reached through this item of order
        // 7001, which shares product 301 with the invoice item, and then through the link to lot
        // 1.
        db.insert("ZORVA_VEN.ITEM_PEDIDO", {{"SEQUENCIAL_ITEM_PEDIDO", 1}, {"NUMERO_PEDIDO", 7001}, {"SEQUENCIAL_PRODUTO", 301}});
        db.insert("ZORVA_PCP.LOTE_ENTRADA", {{"ID_LOTE_ENTRADA", 1}, {"DATA_PRODUCAO", QDateTime(QDate(2026, 12, 1), QTime(0, 0))},
                                             {"DATA_VALIDADE", QDateTime(QDate(2027, 1, 30), QTime(0, 0))}, {"TARA_TOTAL", 1.5}});
        db.insert("ZORVA_VEN.ITEM_PEDIDO_LOTE", {{"ID_ITEM_PEDIDO_LOTE", 1}, {"SEQUENCIAL_ITEM_PEDIDO", 1}, {"ID_LOTE", 1}, {"PESO", 24}});
    }

    // local and entrega are variants so that a caller can pass an empty one, which is stored as
    // NULL.
    void pedido(qint64 numero, qint64 cliente, const QVariant& local, int ordem, const QVariant& entrega)
    {
        db.insert("ZORVA_VEN.PEDIDO", {{"NUMERO_PEDIDO", numero}, {"CODIGO_EMPRESA", 1}, {"CODIGO_CLIENTE", cliente},
                                       {"SEQUENCIAL_ROMANEIO", kRomaneio}, {"SEQUENCIAL_LOCAL_ENTREGA", local},
                                       {"ORDEM_CARREGAMENTO", ordem}, {"DATA_ENTREGA", entrega}, {"CODIGO_REPRESENTANTE", 61}});
    }
    // valor fills both value columns, and gross and net weight differ by 1. The invoice points at
    // the loading list directly as well as through its order.
    void nota(qint64 sequencial, qint64 pedido, const char* numero, double valor)
    {
        db.insert("ZORVA_MAT.NOTA_SAIDA", {{"SEQUENCIAL_NOTA", sequencial}, {"NUMERO_PEDIDO", pedido}, {"SEQUENCIAL_ROMANEIO", kRomaneio},
                                           {"NOTA_SAIDA", numero}, {"SERIE", "1"}, {"SITUACAO", "I"}, {"VALOR", valor},
                                           {"VALOR_TOTAL", valor}, {"PESO", 100}, {"PESO_BRUTO", 101}, {"PESO_LIQUIDO", 100},
                                           {"DATA_SAIDA", QDateTime(QDate(2026, 12, 18), QTime(6, 30))},
                                           {"OBSERVACOES_CORPO", "FRAGIL"}, {"OBSERVACOES_ADICIONAIS", "MANTER REFRIGERADO"}});
    }
    QString romaneio(const char* coluna)
    {
        // A column name cannot be a bound parameter, so it is put into the SQL text; the key is
        // bound. A NULL column comes back as an empty string.
        return db.scalar(QStringLiteral("SELECT %1 FROM ZORVA_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = :r").arg(QLatin1String(coluna)),
                         {{"r", kRomaneio}})
            .toString();
    }

    test::TestDatabase db;
    fakes::FakeMonitoramento servico;
    QString url;
};

} // namespace zorva::integracoes_test
