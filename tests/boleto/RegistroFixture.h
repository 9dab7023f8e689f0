/*
 * Extends the generator's scenario with a fake registration service held as a member. The
 * constructor writes the service's address into the configuration row and adds the account; cases
 * add titles with tituloRegistro, open datasets over them, and check the outcome through the
 * titles' rows and the requests the fake recorded. The datasets come back open and belong to the
 * caller.
 */
#pragma once
// The generator's company with an account of bank 341 whose boletos go to the boleto-registration
// service ("PA"), the service's settings pointing at the fake service, and titles of that account.
#include "GeradorFixture.h"

#include "boleto/U_PlugBoleto.h"
#include "fakes/FakeRegistroBoleto.h"

#include "platform/db/Dataset.h"

#include <QFile>
#include <memory>

namespace zorva::boleto_test {

// Outside the ids contaDoBanco gives for the seeded banks, the nearest being 841 and 922.
constexpr int kContaRegistro = 900;

class CenarioRegistro : public CenarioGerador {
public:
    CenarioRegistro()
    {
        // The UPDATE below has no WHERE and changes nothing in an empty table, so a row must exist
        // first; the count avoids adding a second one.
        if (db.count(QStringLiteral("ZORVA.CONFIG_ZORVA")) == 0)
            db.insert(QStringLiteral("ZORVA.CONFIG_ZORVA"), {{"MASCARA_CPF", "999.999.999-99"}});
        db.exec(QStringLiteral("UPDATE ZORVA.CONFIG_ZORVA SET PLUGBOLETO_URL = :u, PLUGBOLETO_URL_IMPRESSAO = :u, "
                               "PLUGBOLETO_CNPJ_SH = '01001001000113', PLUGBOLETO_TOKEN_SH = '0123456789abcdef0123456789abcdef', "
                               "PLUGBOLETO_CNPJ_CEDENTE = '11222333000181'"),
                {{"u", servico.baseUrl()}});
        db.insert(QStringLiteral("ZORVA_FIN.CONTA_CORRENTE"),
                  {{"SEQUENCIAL_CONTA_CORRENTE", kContaRegistro}, {"CODIGO_BANCO", 341}, {"NUMERO_CONTA", "04567"}, {"DIGITO", "8"},
                   {"CODIGO_AGENCIA", "0293"}, {"TIPO_REMESSA", "PA"}, {"CODIGO_EMPRESA", 1}, {"TIPO_IMPRESSAO_PLUGBOLETO", 2}});
        db.exec(QStringLiteral("UPDATE ZORVA_FIN.BANCO SET LOCAL_PAGAMENTO = 'PAGAVEL EM QUALQUER BANCO' WHERE CODIGO_BANCO = 341"));
        db.exec(QStringLiteral("UPDATE ZORVA_FIS.EMPRESA SET EMAIL_FINANCEIRO = 'financeiro@zorva.com.br' WHERE CODIGO_EMPRESA = 1"));
    }
    ~CenarioRegistro()
    {
        // This body runs before the base's members are destroyed, so ui can still list its files.
        // Removing a file that is already gone merely returns false.
        for (const QString& arquivo : ui.opened() + ui.printed())
            QFile::remove(arquivo);
    }

    // A title of the registration account with its nosso número.
    void tituloRegistro(int id, const QString& nossoNumero, const Values& extra = {})
    {
        // The account is named because bank 341's default is account 841, whose type is "SM" and
        // not "PA".
        titulo(id, 341, test::Com({{"SEQUENCIAL_CONTA_CORRENTE", kContaRegistro}, {"NUMERO_TITULO_BANCO", nossoNumero}}, extra));
    }

    // The registration row of the titles, as the boleto dialog opens it (face value).
    std::unique_ptr<db::Dataset> parametros(std::initializer_list<int> titulos)
    {
        // Rows come in key order, not in the order given: {32, 31} opens at title 31.
        auto q = std::make_unique<db::Dataset>();
        q->SetDatabaseName(QStringLiteral("Data_Base"));
        q->SQL.SetText(QStringLiteral("SELECT t.SEQUENCIAL_TITULO_RECEBER FROM ZORVA_FIN.TITULO_RECEBER t WHERE t.SEQUENCIAL_TITULO_RECEBER IN (")
                       + numeros(titulos) + QStringLiteral(") ORDER BY 1"));
        q->Open();
        return q;
    }

    // The registration row of one title, as the boleto dialog's parameter query opens it.
    std::unique_ptr<db::Dataset> linhaRegistro(int titulo, int opcaoValor = 0, const QDate& dataBase = QDate(2026, 12, 18))
    {
        auto q = std::make_unique<db::Dataset>();
        q->SetDatabaseName(QStringLiteral("Data_Base"));
        // The SQL text goes in first, as the parameters below are found by name; their values must
        // be in place before Open.
        q->SQL.SetText(SqlParametrosPlugBoleto());
        DeclaraCamposParametrosPlugBoleto(*q);
        q->ParamByName(QStringLiteral("TITULO_RECEBER")).SetValue(titulo);
        q->ParamByName(QStringLiteral("OPCAO_VALOR")).SetValue(opcaoValor);
        // A null time with a valid date means midnight, so the base date carries no hour.
        q->ParamByName(QStringLiteral("DATA_BASE")).SetValue(QDateTime(dataBase, QTime()));
        q->Open();
        return q;
    }

    // The titles' keys, values and ids, as the solicitation query reads them.
    std::unique_ptr<db::Dataset> solicitacao(std::initializer_list<int> titulos)
    {
        auto q = std::make_unique<db::Dataset>();
        q->SetDatabaseName(QStringLiteral("Data_Base"));
        q->SQL.SetText(QStringLiteral("SELECT SEQUENCIAL_TITULO_RECEBER, VALOR, ID_INTEGRACAO_PLUGBOLETO FROM ZORVA_FIN.TITULO_RECEBER "
                                      "WHERE SEQUENCIAL_TITULO_RECEBER IN (")
                       + numeros(titulos) + QStringLiteral(") ORDER BY 1"));
        q->Open();
        return q;
    }

    QString idDe(int titulo)
    {
        return db.scalar(QStringLiteral("SELECT ID_INTEGRACAO_PLUGBOLETO FROM ZORVA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :t"),
                         {{"t", titulo}})
            .toString();
    }

    int pedidos(const QByteArray& metodo, const QByteArray& caminho) const
    {
        // Method and path must both match exactly; the condition covers the whole && expression,
        // so a matching request adds one.
        int n = 0;
        for (const fakes::FakeRequest& r : servico.requests())
            n += r.method == metodo && r.path == caminho ? 1 : 0;
        return n;
    }

    // Built after the base scenario but before the constructor's body, which needs baseUrl for the
    // configuration.
    fakes::FakeRegistroBoleto servico;

private:
    static QString numeros(std::initializer_list<int> titulos)
    {
        // {31, 32} gives "31,32", placed in the SQL as it is; the keys are integers and need no
        // quotes.
        QStringList lista;
        for (int t : titulos)
            lista << QString::number(t);
        return lista.join(QLatin1Char(','));
    }
};

class RegistroFixture : public ::testing::Test, public CenarioRegistro {};

} // namespace zorva::boleto_test
