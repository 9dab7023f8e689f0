#include "DemoDatabase.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"


namespace zorva::dbside {

void loadDemoData(db::Connection& c)
{
    using db::Query;
    // The company's address block as its receipts, notes and boletos print it (its head office
    // in Chapecó, where its NF-es are issued).
    Query::run(c, QStringLiteral(
        "INSERT INTO ZORVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CGC, UF, RAMO_ATIVIDADE, ENDERECO, NUMERO, CEP, CIDADE,"
        " FONE, INSCRICAO_ESTADUAL) "
        "VALUES (:codigo, 'TRANSPORTADORA DEMONSTRAÇÃO LTDA', '11.222.333/0001-81', 'SC', 'TRANSPORTE', 'RUA MARECHAL DEODORO',"
        " '100', '89801-000', 'CHAPECO', '4933000100', '255.123.456')"),
        {{QStringLiteral("codigo"), kDemoCompany}});
    Query::run(c, QStringLiteral("INSERT INTO ALL_USERS (USERNAME, USER_ID, CREATED) VALUES (:u, 101, SYSDATE)"),
               {{QStringLiteral("u"), QLatin1String(kDemoUser)}});
    Query::run(c, QStringLiteral(
        "INSERT INTO ZORVA_RH.funcionario (codigo_funcionario, nome, username, cte_permitir_faturar) "
        "VALUES (1, 'USUÁRIO DE DEMONSTRAÇÃO', :u, NULL)"),
        {{QStringLiteral("u"), QLatin1String(kDemoUser)}});
    Query::run(c, QStringLiteral(
        "INSERT INTO ZORVA.CONFIG_ZORVA (MASCARA_CPF, MASCARA_CNPJ, UTILIZA_WEBSERVICE_CEP) "
        "VALUES ('999.999.999-99', '99.999.999/9999-99', '0')"));
    Query::run(c, QStringLiteral("INSERT INTO ZORVA.parameters (name) VALUES ('zorva_demo')"));
}

} // namespace zorva::dbside
