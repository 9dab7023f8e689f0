/*
 * Seeds a test database, runs the boleto generator against it and reads back what the run stored.
 * The constructor inserts the company, client, species and banks; a case then adds titles, puts
 * their keys on list 10 and calls gera, in that order, because the generator works from the list.
 * Account ids are computed from the bank code, so accounts and homologation pairs match without a
 * case passing ids around.
 */
#pragma once
// A company with one boleto account per bank, a client, a boleto species, and the titles a case
// asks for (pairs of account and species are put under homologation by the cases that check it); the generator created as its
// callers create it, run over key list 10.
#include "boleto/U_EdocImpressaoBoleto/U_EdocImpressaoBoleto.h"

#include "database/TestDatabase.h"
#include "interaction/ScriptedInteraction.h"
#include "shell/U_FuncoesBD.h"
#include "shell/U_FuncoesTela.h"
#include "shell/U_Preview.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace zorva::boleto_test {

using test::Values;

constexpr int kEspecie = 7;

// The account of a bank: its id is the bank code + 500.
inline int contaDoBanco(int banco)
{
    // Bank 341 gives account 841 and bank 1 gives 501; banco and emHomologacao both rely on this
    // rule.
    return banco + 500;
}

// The scrambling key of the homologation keys, as the deployment sets it, for one test.
class ChaveCodificacao {
public:
    // The old value is read in the initializers, before the body overwrites it. The flag is needed
    // because qgetenv gives an empty array both for an unset variable and for an empty one.
    ChaveCodificacao() : antes_(qgetenv(kConfiguracaoChaveTexto)), tinha_(qEnvironmentVariableIsSet(kConfiguracaoChaveTexto))
    {
        qputenv(kConfiguracaoChaveTexto, "chave-de-teste");
    }
    ~ChaveCodificacao()
    {
        // A variable that was not set is removed again rather than left empty, so later tests in
        // the process find the environment as it was.
        if (tinha_)
            qputenv(kConfiguracaoChaveTexto, antes_);
        else
            qunsetenv(kConfiguracaoChaveTexto);
    }

private:
    QByteArray antes_;
    bool tinha_;
};

class CenarioGerador {
public:
    CenarioGerador()
    {
        // With the clock fixed here, a title of titulo falls due on 15 January 2027, 28 days
        // later.
        ui.setNow(QDateTime(QDate(2026, 12, 18), QTime(9, 0)));
        db.insert(QStringLiteral("ZORVA_FIS.EMPRESA"), {{"CODIGO_EMPRESA", 1}, {"RAZAO_SOCIAL", "TRANSPORTES ZORVA LTDA"},
                                                        {"CGC", "11.222.333/0001-81"}, {"CIDADE", "CURITIBA"}, {"UF", "PR"},
                                                        {"CEP", "80010-000"}, {"ENDERECO", "RUA XV DE NOVEMBRO, 100"}});
        db.insert(QStringLiteral("ZORVA_VEN.PARAMETROS"), {{"CODIGO_EMPRESA", 1}});
        db.insert(QStringLiteral("ZORVA_FIN.PARAMETROS"), {{"CODIGO_EMPRESA", 1}, {"ENVIAR_EMAIL_BOLETO", 0}});
        db.insert(QStringLiteral("ZORVA_VEN.ENTIDADE"), {{"ID_ENTIDADE", 301}, {"NOME", "CLIENTE EXEMPLO S.A."},
                                                         {"CPF_CNPJ", "01.222.333/0001-81"}, {"TIPO_ENTIDADE", "J"},
                                                         {"ENDERECO", "RUA DAS FLORES"}, {"NUMERO", "10"}, {"BAIRRO", "CENTRO"},
                                                         {"CIDADE", "LONDRINA"}, {"UF", "PR"}, {"CEP", "86010-000"}});
        db.insert(QStringLiteral("ZORVA_FIN.CLIENTE"), {{"CODIGO_CLIENTE", 31}, {"ID_ENTIDADE", 301}});
        db.insert(QStringLiteral("ZORVA_FIN.ESPECIE_COBRANCA"),
                  {{"CODIGO_ESPECIE", kEspecie}, {"DESCRICAO", "BOLETO"}, {"TIPO", "CO"}, {"CARTEIRA", "109"},
                   {"ESPECIE_BOLETO", "DM"}, {"ACEITE_COBRANCA", "N"}, {"MULTA", 2.0}, {"PERCENTUAL_MORA_DIARIA", 0.033}});
        // db is already built when this body runs, so banco can insert here. The accounts get the
        // ids 501, 533, 604, 737, 841, 1256 and 922.
        for (int b : {1, 33, 104, 237, 341, 756, 422})
            banco(b);
    }

    // extra reaches the bank's row alone; the account's row is fixed. A code the constructor has
    // already seeded would be inserted again with the same ids.
    void banco(int codigo, const Values& extra = {})
    {
        db.insert(QStringLiteral("ZORVA_FIN.BANCO"),
                  test::Com({{"CODIGO_BANCO", codigo}, {"NOME", QStringLiteral("BANCO %1").arg(codigo)},
                             {"SEQ_CONTA_CORRENTE_DEFAULT", contaDoBanco(codigo)}, {"NOSSO_NUMERO_INI", 100}},
                            extra));
        db.insert(QStringLiteral("ZORVA_FIN.CONTA_CORRENTE"),
                  {{"SEQUENCIAL_CONTA_CORRENTE", contaDoBanco(codigo)}, {"CODIGO_BANCO", codigo}, {"NUMERO_CONTA", "01328"},
                   {"DIGITO", "5"}, {"CODIGO_AGENCIA", "0293"}, {"CODIGO_CEDENTE", "123456"}, {"CODIGO_EMPRESA_BANCO", "1234567"},
                   {"TIPO_REMESSA", "SM"}, {"CODIGO_EMPRESA", 1}});
    }

    // The account's pair of account and species put under homologation (homologado empty).
    void emHomologacao(int banco)
    {
        db.insert(QStringLiteral("ZORVA_FIN.HOMOLOGACAO_BOLETO"),
                  {{"ID_HOMOLOGACAO_BOLETO", banco}, {"ID_ESPECIE_COBRANCA", kEspecie}, {"SEQUENCIAL_CONTA_CORRENTE", contaDoBanco(banco)}});
    }

    // The row names the bank but no account; the bank's row points to one through
    // SEQ_CONTA_CORRENTE_DEFAULT. Title 31 gets the number NF31/1.
    void titulo(int id, int banco, const Values& extra = {})
    {
        db.insert(QStringLiteral("ZORVA_FIN.TITULO_RECEBER"),
                  test::Com({{"SEQUENCIAL_TITULO_RECEBER", id}, {"CODIGO_EMPRESA", 1}, {"CODIGO_CLIENTE", 31},
                             {"NUMERO_TITULO", QStringLiteral("NF%1/1").arg(id)}, {"DATA_EMISSAO", QDateTime(QDate(2026, 12, 1), {})},
                             {"DATA_VENCIMENTO", QDateTime(QDate(2027, 1, 15), {})}, {"VALOR", 1500.25},
                             {"CODIGO_ESPECIE_COBRANCA", kEspecie}, {"CODIGO_BANCO", banco}, {"SITUACAO_APROVACAO", "A"}},
                            extra));
    }

    // A stored boleto of the title, as an earlier run left it.
    void boletoGuardado(int titulo, const QByteArray& pdf, const QString& nome = QStringLiteral("antigo.pdf"))
    {
        // Title 31 gets row 9031, so a second call for the same title would repeat the id. logs
        // counts this row too: a case that starts with a stored boleto begins at 1.
        db.insert(QStringLiteral("ZORVA_FIN.TITULO_RECEBER_BOLETO"),
                  {{"ID_TITULO_RECEBER_BOLETO", 9000 + titulo}, {"SEQUENCIAL_TITULO_RECEBER", titulo}, {"NOME_ARQUIVO", nome},
                   {"BOLETO_IMPRESSO", pdf}, {"DATA_CRIACAO", QDateTime(QDate(2026, 12, 10), QTime(8, 0))}, {"ORIGEM", "M"}});
    }

    void naLista(std::initializer_list<int> titulos)
    {
        // The list is emptied first, so a second call replaces the earlier titles instead of
        // adding to them.
        LimpaClausulaIn(10);
        for (int t : titulos)
            GravaClausulaIn(10, double(t));
    }

    // One run of the dialog's kind: origin "M", show operation, face value.
    bool gera(bool regerar = false)
    {
        // Each run creates a new generator, so a property set on one does not carry over to the
        // next. Exceptions are not caught here: a case may expect ui::Abort from gera.
        TTemporario<TF_eDocImpressaoBoleto> gerador(F_eDocImpressaoBoleto, new TF_eDocImpressaoBoleto());
        gerador->Imprimir = 0;
        return gerador->GerarBoleto(QStringLiteral("M"), QStringLiteral("I"), 0, QDate(2026, 12, 18), QStringLiteral("pedido do cliente"),
                                    regerar, false, false);
    }

    int logs(int titulo)
    {
        return db.count(QStringLiteral("ZORVA_FIN.TITULO_RECEBER_BOLETO"), QStringLiteral("SEQUENCIAL_TITULO_RECEBER = :t"),
                        {{"t", titulo}});
    }

    QString linhaDe(int titulo)
    {
        return db.scalar(QStringLiteral("SELECT LINHA_DIGITAVEL_BOLETO FROM ZORVA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :t"),
                         {{"t", titulo}})
            .toString();
    }

    static QString rodar(const QString& programa, const QStringList& argumentos) { return rodarPrograma(programa, argumentos); }
    static QString rodarPrograma(const QString& programa, const QStringList& argumentos)
    {
        // Error output follows standard output in the result, so a tool's complaints can be
        // checked as well. A program that cannot start yields an empty text, not an exception.
        QProcess processo;
        processo.start(programa, argumentos);
        processo.waitForFinished(60000);
        return QString::fromUtf8(processo.readAllStandardOutput() + processo.readAllStandardError());
    }

    // Declared first so that the key is set before db and ui are built and restored only after
    // both are gone.
    ChaveCodificacao chave;
    test::TestDatabase db;
    test::ScriptedInteraction ui;
};

class GeradorFixture : public ::testing::Test, public CenarioGerador {};

} // namespace zorva::boleto_test
