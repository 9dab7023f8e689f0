#include "DemoPagar.h"

#include "DemoDatabase.h"
#include "DemoRows.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <QDate>
#include <QDateTime>

namespace zorva::dbside {

namespace {

using db::Query;

constexpr int kEmpresaGrupo = 3;
constexpr qint64 kFornecedorPecas = 9101;
constexpr qint64 kFornecedorBloqueado = 9102;
constexpr qint64 kOficina = 9103;

QDateTime dia(int dias)
{
    return QDateTime(QDate::currentDate().addDays(dias), QTime(0, 0));
}

void fornecedor(db::Connection& c, qint64 codigo, const char* nome, const char* cnpj, const char* financeira)
{
    insertRow(c, QStringLiteral("ZORVA_VEN.ENTIDADE"), {{"ID_ENTIDADE", codigo}, {"NOME", nome}, {"CPF_CNPJ", cnpj}, {"ATIVA", 1}});
    insertRow(c, QStringLiteral("ZORVA_MAT.FORNECEDOR"),
              {{"CODIGO_FORNECEDOR", codigo}, {"RAZAO_SOCIAL", nome}, {"NOME_FANTASIA", nome}, {"CGC", cnpj},
               {"TIPO_PESSOA", "J"}, {"SITUACAO", "A"}, {"SITUACAO_FINANCEIRA", financeira}, {"ID_ENTIDADE", codigo}});
}

struct Titulo {
    int empresa;
    const char* numero;
    const char* origem;
    const char* aprovacao; // SITUACAO_APROVACAO; its history rows follow it
    qint64 fornecedor;
    int vence;             // days from today
    double valor;
    bool liquidado;
};

const Titulo kTitulos[] = {
    {1, "PC-1001", "D", "N", kFornecedorPecas, 15, 1850.00, false},
    {1, "PC-1002", "D", "V", kFornecedorPecas, -3, 420.50, false},
    {1, "PC-1003", "D", "A", kFornecedorPecas, 7, 3200.00, false},
    {1, "PC-1004", "D", "R", kFornecedorPecas, 20, 99.90, false},
    {1, "PR-2001", "P", "N", kFornecedorPecas, 45, 5000.00, false},
    {1, "NF-3001", "M", "N", kFornecedorPecas, 10, 1275.35, false},
    {1, "CT-4001", "T", "A", kFornecedorPecas, 30, 7600.00, false},
    {1, "FP-5001", "L", "N", kOficina, 5, 2300.00, false},
    {1, "AD-6001", "A", "N", kFornecedorPecas, -10, 800.00, true},
    {2, "CV-7001", "O", "N", kOficina, 12, 640.00, false},
    {2, "PC-8001", "D", "N", kOficina, -15, 155.00, true},
    {kEmpresaGrupo, "HD-9001", "D", "N", kOficina, 9, 12000.00, false},
};

} // namespace

void loadPagarDemoData(db::Connection& c)
{
    const QString usuario = QLatin1String(kDemoUser);
    insertRow(c, QStringLiteral("ZORVA_FIS.EMPRESA"),
              {{"CODIGO_EMPRESA", kEmpresaGrupo}, {"RAZAO_SOCIAL", "PARTICIPAÇÕES DEMONSTRAÇÃO S.A."}, {"UF", "MS"}});
    for (int empresa : {kDemoCompany, 2})
        insertRow(c, QStringLiteral("ZORVA.EMPRESA_USUARIO"), {{"USUARIO", usuario}, {"CODIGO_EMPRESA", empresa}});
    for (int especie : {1, 2})
        insertRow(c, QStringLiteral("ZORVA_FIN.ESPECIE_TITULO_USUARIO"),
                  {{"SEQUENCIAL_ESPECIE_TITULO", especie}, {"USUARIO", usuario}});
    Query::run(c, QStringLiteral("UPDATE ZORVA_RH.FUNCIONARIO SET VISUALIZAR_TITULO_PAGAR = 1 WHERE USERNAME = :u"),
               {{QStringLiteral("u"), usuario}});
    Query::run(c, QStringLiteral("UPDATE ZORVA.CONFIG_ZORVA SET APROVACAO_PAGAMENTO = 1, ATIVA_LOG_AUDITORIA = 1"));

    fornecedor(c, kFornecedorPecas, "DISTRIBUIDORA DE PEÇAS ALFA LTDA", "12.345.678/0001-95", "L");
    fornecedor(c, kFornecedorBloqueado, "POSTO DE COMBUSTÍVEL BETA LTDA", "23.456.789/0001-08", "B");
    fornecedor(c, kOficina, "OFICINA MECÂNICA GAMA LTDA", "34.567.890/0001-10", "L");
    insertRow(c, QStringLiteral("ZORVA_FIN.CONTA_CORRENTE_ENTIDADE"),
              {{"ID_CONTA_CORRENTE_ENTIDADE", 1}, {"ID_ENTIDADE", kFornecedorPecas}, {"ID_ENTIDADE_FAVORECIDO", kOficina},
               {"CODIGO_BANCO", 341}, {"CODIGO_AGENCIA", "0912"}, {"DIGITO_AGENCIA", "3"}, {"CONTA_CORRENTE", "45120"},
               {"DIGITO_CONTA", "7"}, {"TIPO_PESSOA", "J"}, {"ATIVA", 1}});
    insertRow(c, QStringLiteral("ZORVA_FIN.TIPO_CONTRATO"), {{"ID_TIPO_CONTRATO", 1}, {"DESCRICAO", "FORNECIMENTO"}, {"TIPO", "FO"}});
    insertRow(c, QStringLiteral("ZORVA_FIN.CONTRATO"),
              {{"ID_CONTRATO", 1}, {"CODIGO_EMPRESA", kDemoCompany}, {"ID_TIPO_CONTRATO", 1},
               {"CODIGO_FORNECEDOR", kFornecedorPecas}, {"DATA_EMISSAO", dia(-60)}, {"DATA_VENCIMENTO", dia(300)},
               {"VALOR", 91200.00}});

    for (const Titulo& t : kTitulos) {
        const qint64 chave = nextval(c, "ZORVA_FIN.SQ_TITULO_PAGAR");
        insertRow(c, QStringLiteral("ZORVA_FIN.TITULO_PAGAR"),
                  {{"SEQUENCIAL_TITULO_PAGAR", chave}, {"CODIGO_EMPRESA", t.empresa}, {"CODIGO_EMPRESA_LOCAL", t.empresa},
                   {"NUMERO_TITULO", t.numero}, {"NUMERO_TITULO_BANCO", "."}, {"SEQUENCIAL_ESPECIE_TITULO", 1},
                   {"ORIGEM", t.origem}, {"CODIGO_FORNECEDOR", t.fornecedor},
                   {"ID_CONTRATO", QString::fromLatin1(t.origem) == QLatin1String("T") ? QVariant(1) : QVariant()},
                   {"DATA_EMISSAO", dia(-20)}, {"DATA_VENCIMENTO_ORIGINAL", dia(t.vence)}, {"DATA_VENCIMENTO", dia(t.vence)},
                   {"VALOR", t.valor}, {"MULTA", 0}, {"MORA_DIARIA", 0}, {"DESCONTO", 0}, {"TIPO_DESCONTO", "P"},
                   {"ABATIMENTO", 0}, {"DESPESAS", 0}, {"MODALIDADE_PAGAMENTO", "00"}, {"USUARIO_CRIACAO", usuario},
                   {"SITUACAO_APROVACAO", t.aprovacao},
                   {"DATA_BAIXA", t.liquidado ? QVariant(dia(-1)) : QVariant()},
                   {"VALOR_PAGO", t.liquidado ? QVariant(t.valor) : QVariant()}});
        const QString aprovacao = QString::fromLatin1(t.aprovacao);
        const QStringList historico = aprovacao == QLatin1String("A")   ? QStringList{"V", "A"}
                                      : aprovacao == QLatin1String("V") ? QStringList{"V"}
                                      : aprovacao == QLatin1String("R") ? QStringList{"R"}
                                                                        : QStringList{};
        for (const QString& tipo : historico)
            insertRow(c, QStringLiteral("ZORVA_FIN.TITULO_PAGAR_APROVACAO"),
                      {{"SEQUENCIAL_TITULO_PAGAR", chave}, {"TIPO", tipo}, {"USUARIO", "GERENTE"}, {"DATA", dia(-2)}});
    }
}

} // namespace zorva::dbside
