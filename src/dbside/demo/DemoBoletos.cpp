#include "DemoBoletos.h"

#include "DemoRows.h"
#include "platform/db/Connection.h"
#include "platform/db/DayNumber.h"
#include "platform/db/Query.h"

#include <QDateTime>

namespace zorva::dbside {

namespace {

using db::Query;

struct ContaBoleto {
    int banco;
    const char* nome;     // of a bank the demo does not have yet; null when it has
    const char* agencia;
    const char* conta;
    const char* digito;
    const char* codigoCedente;
    const char* convenio;
    const char* carteira;
};

const ContaBoleto kContas[] = {
    {1, nullptr, "3064", "00012345", "6", "1234567", "1234567", "17"},
    {33, "BANCO SANTANDER (BRASIL) S.A.", "1333", "13000123", "4", "0707077", "", "101"},
    {104, "CAIXA ECONÔMICA FEDERAL", "1565", "00000414", "9", "123456", "", "1"},
    {237, "BANCO BRADESCO S.A.", "0278", "0039232", "4", "39232", "", "09"},
    {341, nullptr, "0293", "01328", "1", "01328", "", "109"},
    {756, "BANCO COOPERATIVO SICOOB S.A.", "3069", "00123456", "7", "1234567", "", "1"},
    {422, "BANCO SAFRA S.A.", "0200", "00555666", "1", "555666", "", "02"},
};

// A one-page PDF standing for a boleto stored by an earlier run.
const char* const kBoletoGuardado =
    "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n"
    "3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 595 842]>>endobj\ntrailer<</Root 1 0 R>>\n%%EOF\n";

// The demo's boleto-registration service is the fake one (scripts/run starts it on this port).
constexpr int kDemoRegistroBoletoPort = 8184;

QVariant dia(int ano, int mes, int diaDoMes)
{
    return QDateTime(QDate(ano, mes, diaDoMes), QTime(0, 0));
}

} // namespace

void loadRegistroBoletoDemoData(db::Connection& c);

void loadBoletoDemoData(db::Connection& c)
{
    int titulo = 9100;
    for (const ContaBoleto& conta : kContas) {
        const int sequencial = 800 + conta.banco;
        const int especie = 100 + conta.banco;
        if (conta.nome)
            insertRow(c, QStringLiteral("ZORVA_FIN.BANCO"), {{"CODIGO_BANCO", conta.banco}, {"NOME", conta.nome}});
        Query::run(c, QStringLiteral("UPDATE ZORVA_FIN.BANCO SET SEQ_CONTA_CORRENTE_DEFAULT = :conta, TIPO_NUMERACAO_BOLETO = 'C' "
                                     "WHERE CODIGO_BANCO = :banco"),
                   {{QStringLiteral("conta"), sequencial}, {QStringLiteral("banco"), conta.banco}});
        insertRow(c, QStringLiteral("ZORVA_FIN.CONTA_CORRENTE"),
                  {{"SEQUENCIAL_CONTA_CORRENTE", sequencial}, {"CODIGO_BANCO", conta.banco}, {"NUMERO_CONTA", conta.conta},
                   {"DIGITO", conta.digito}, {"TIPO_REMESSA", "SM"}, {"CODIGO_AGENCIA", conta.agencia},
                   {"CODIGO_CEDENTE", conta.codigoCedente}, {"CODIGO_EMPRESA_BANCO", conta.convenio}, {"CODIGO_EMPRESA", 1},
                   {"NOSSO_NUMERO_INI", 1}, {"NOSSO_NUMERO_FIM", 999999}, {"QUANTIDADE_RESTA_MSG", 100}, {"FLAG_MENSAGEM", 1}});
        insertRow(c, QStringLiteral("ZORVA_FIN.ESPECIE_COBRANCA"),
                  {{"CODIGO_ESPECIE", especie}, {"DESCRICAO", QStringLiteral("BOLETO BANCO %1").arg(conta.banco)}, {"TIPO", "CO"},
                   {"CARTEIRA", conta.carteira}, {"ESPECIE_BOLETO", "DM"}, {"ACEITE_COBRANCA", "N"}, {"MULTA", 2},
                   {"PERCENTUAL_MORA_DIARIA", 0.033}, {"DIAS_PROTESTO", 5}});
        insertRow(c, QStringLiteral("ZORVA_FIN.HOMOLOGACAO_BOLETO"),
                  {{"ID_HOMOLOGACAO_BOLETO", conta.banco}, {"ID_ESPECIE_COBRANCA", especie}, {"SEQUENCIAL_CONTA_CORRENTE", sequencial}});
        for (int parcela = 1; parcela <= 2; ++parcela) {
            ++titulo;
            insertRow(c, QStringLiteral("ZORVA_FIN.TITULO_RECEBER"),
                      {{"SEQUENCIAL_TITULO_RECEBER", titulo}, {"CODIGO_EMPRESA", 1}, {"CODIGO_EMPRESA_LOCAL", 1}, {"CODIGO_CLIENTE", 201},
                       {"NUMERO_TITULO", QStringLiteral("%1/%2").arg(titulo).arg(parcela)}, {"ORIGEM", "M"}, {"MANUAL", 1},
                       {"SITUACAO_APROVACAO", "A"}, {"DATA_EMISSAO", dia(2026, 12, 1)}, {"DATA_VENCIMENTO", dia(2027, 1, 10 * parcela)},
                       {"VALOR", 1250.40 * parcela}, {"CODIGO_ESPECIE_COBRANCA", especie}, {"ID_ESPECIE_COBRANCA", especie},
                       {"USUARIO_CRIACAO", "DEMO"}, {"CODIGO_BANCO", conta.banco},
                       {"SEQUENCIAL_CONTA_CORRENTE", sequencial}, {"SEQUENCIAL_ESPECIE_TITULO", 1}});
        }
    }
    // The first title of bank 341 had its boleto made by an earlier run.
    Query::run(c, QStringLiteral("UPDATE ZORVA_FIN.TITULO_RECEBER SET NUMERO_TITULO_BANCO = '1' WHERE SEQUENCIAL_TITULO_RECEBER = 9109"));
    Query::run(c, QStringLiteral("UPDATE ZORVA_FIN.CONTA_CORRENTE SET NUMERO_BOLETO = 1 WHERE SEQUENCIAL_CONTA_CORRENTE = 1141"));
    insertRow(c, QStringLiteral("ZORVA_FIN.TITULO_RECEBER_BOLETO"),
              {{"ID_TITULO_RECEBER_BOLETO", Query::scalar(c, QStringLiteral("SELECT ZORVA_FIN.SQ_TITULO_RECEBER_BOLETO.NEXTVAL FROM DUAL"))},
               {"SEQUENCIAL_TITULO_RECEBER", 9109}, {"NOME_ARQUIVO", "Boleto_9109-1_1.pdf"},
               {"BOLETO_IMPRESSO", QByteArray(kBoletoGuardado)}, {"USUARIO_CRIACAO", "DEMO"}, {"DATA_CRIACAO", dia(2026, 12, 2)},
               {"ORIGEM", "M"}, {"VALOR_BOLETO", 1250.40}});
    loadRegistroBoletoDemoData(c);
}

// An account of bank 341 whose boletos are registered with the boleto-registration service ("PA"),
// and a title of it without a nosso número yet.
void loadRegistroBoletoDemoData(db::Connection& c)
{
    const QString porta = qEnvironmentVariable("ZORVA_PLUGBOLETO_DEMO_PORTA", QString::number(kDemoRegistroBoletoPort));
    Query::run(c, QStringLiteral("UPDATE ZORVA.CONFIG_ZORVA SET PLUGBOLETO_URL = :url, PLUGBOLETO_URL_IMPRESSAO = :url, "
                                 "PLUGBOLETO_CNPJ_SH = '01001001000113', PLUGBOLETO_TOKEN_SH = 'f22b97c0c9a3d41ac0a3875aba69e5aa', "
                                 "PLUGBOLETO_CNPJ_CEDENTE = '11222333000181'"),
               {{QStringLiteral("url"), QStringLiteral("http://127.0.0.1:") + porta}});
    insertRow(c, QStringLiteral("ZORVA_FIN.CONTA_CORRENTE"),
              {{"SEQUENCIAL_CONTA_CORRENTE", 39001}, {"CODIGO_BANCO", 341}, {"NUMERO_CONTA", "04567"}, {"DIGITO", "8"},
               {"TIPO_REMESSA", "PA"}, {"CODIGO_AGENCIA", "0293"}, {"CODIGO_CEDENTE", "04567"}, {"CODIGO_EMPRESA", 1},
               {"NOSSO_NUMERO_INI", 1}, {"NOSSO_NUMERO_FIM", 999999}, {"QUANTIDADE_RESTA_MSG", 100}, {"FLAG_MENSAGEM", 1},
               {"NOME", "ITAU REGISTRO PLUGBOLETO"}, {"TIPO_IMPRESSAO_PLUGBOLETO", 0}});
    insertRow(c, QStringLiteral("ZORVA_FIN.ESPECIE_COBRANCA"),
              {{"CODIGO_ESPECIE", 39002}, {"DESCRICAO", "BOLETO REGISTRADO"}, {"TIPO", "CO"}, {"CARTEIRA", "109"},
               {"ESPECIE_BOLETO", "DM"}, {"ACEITE_COBRANCA", "N"}, {"MULTA", 2}, {"PERCENTUAL_MORA_DIARIA", 0.033}, {"DIAS_PROTESTO", 5}});
    insertRow(c, QStringLiteral("ZORVA_FIN.HOMOLOGACAO_BOLETO"),
              {{"ID_HOMOLOGACAO_BOLETO", 39003}, {"ID_ESPECIE_COBRANCA", 39002}, {"SEQUENCIAL_CONTA_CORRENTE", 39001}});
    insertRow(c, QStringLiteral("ZORVA_FIN.TITULO_RECEBER"),
              {{"SEQUENCIAL_TITULO_RECEBER", 39010}, {"CODIGO_EMPRESA", 1}, {"CODIGO_EMPRESA_LOCAL", 1}, {"CODIGO_CLIENTE", 201},
               {"NUMERO_TITULO", "39010/1"},
               {"ORIGEM", "M"}, {"MANUAL", 1}, {"SITUACAO_APROVACAO", "A"}, {"DATA_EMISSAO", dia(2026, 12, 1)},
               {"DATA_VENCIMENTO", dia(2027, 1, 20)}, {"VALOR", 1234.50}, {"CODIGO_ESPECIE_COBRANCA", 39002}, {"ID_ESPECIE_COBRANCA", 39002},
               {"USUARIO_CRIACAO", "DEMO"}, {"CODIGO_BANCO", 341},
               {"SEQUENCIAL_CONTA_CORRENTE", 39001}, {"SEQUENCIAL_ESPECIE_TITULO", 1}});
}

} // namespace zorva::dbside
