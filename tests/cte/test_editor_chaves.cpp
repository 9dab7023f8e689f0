// The sender check the editor runs before an NF-e key or a paper invoice is stored under the
// CT-e: the issuer inside the key must be a valid CNPJ or CPF, all NF-e of the CT-e come from one
// issuer, and with the company's fiscal data demanded the document must be the sender's.
#include "test_editor_fixture.h"

#include "platform/ui/Abort.h"

namespace zorva::cte_test {
namespace {

const QString kConfira = QStringLiteral("Favor Conferir digitação da chave de acesso");
const QString kZerado = QStringLiteral("Atenção!CNPJ ou CPF Inválido, pois esta todo zerado\r") + kConfira;
const QString kCnpjInvalido = QStringLiteral("Atenção!CNPJ Inválido!\r") + kConfira;
const QString kCpfInvalido = QStringLiteral("Atenção!CPF Inválido!\r") + kConfira;
const QString kDiversos = QStringLiteral(
    "Operação não permitida! Não devem existir diversos remetentes nas chaves de acesso das NF-e informadas.");

const QString kCnpjValido = QStringLiteral("11222333000181");
const QString kOutroCnpjValido = QStringLiteral("11444777000161");
const QString kCpfComZeros = QStringLiteral("00052998224725");

// A 44-digit NF-e key of the issuer's document and series.
QString chave(const QString& emitente, const QString& serie)
{
    return QStringLiteral("422512") + emitente + QStringLiteral("55") + serie + QStringLiteral("000000123")
           + QStringLiteral("1") + QStringLiteral("12345678") + QStringLiteral("0");
}

class ChavesReferenciadas : public Editor {
protected:
    static constexpr qint64 kId = 9001;

    void SetUp() override
    {
        Editor::SetUp();
        cte(kId);
    }

    void documentoGravado(const QString& chaveAcesso)
    {
        db.insert(QStringLiteral("ZORVA_FIS.CTE_DOCUMENTO"),
                  {{"ID_CTE_DOCUMENTO", ProximoValorSequencia(QStringLiteral("ZORVA_FIS.SQ_CTE_DOCUMENTO"))},
                   {"ID_CTE", kId}, {"NFE_CHAVE_ACESSO", chaveAcesso}, {"MODELO_DOCUMENTO", "55"}});
    }

    // Posts a new NF-e row with the key: true when it was accepted. The messages shown are
    // acknowledged and recorded.
    static bool postaNFe(TF_CteDetalhe& editor, const QString& chaveAcesso, const QString& inscricao = {})
    {
        db::Dataset& nfe = *editor.Q_CteDocumentosNFe;
        nfe.Append();
        nfe.FieldByName(QStringLiteral("NFE_CHAVE_ACESSO")).SetValue(chaveAcesso);
        if (!inscricao.isEmpty())
            nfe.FieldByName(QStringLiteral("INSCRICAO_ESTADUAL")).SetValue(inscricao);
        return posta(nfe);
    }

    static bool posta(db::Dataset& lista)
    {
        try {
            lista.Post();
            return true;
        } catch (const ui::Abort&) {
            EXPECT_NE(lista.State(), db::DatasetState::Browse);
            lista.Cancel();
            return false;
        }
    }

    // Runs the case on the editor open on the CT-e, and leaves it without saving.
    void noEditor(const std::function<void(TF_CteDetalhe&)>& caso)
    {
        altera(kId, [&](FormDriver& f, TF_CteDetalhe& editor) {
            caso(editor);
            if (console->MainTable->UpdatesPending() || RegistroAlterado(console->MainTable))
                descarta(f);
            else
                f.click(QStringLiteral("B_Sair"));
        });
    }
};

TEST_F(ChavesReferenciadas, TheIssuerOfTheKeyMustBeAValidCnpjOrCpf)
{
    struct Caso {
        const char* nome;
        QString emitente;
        QString serie;
        bool aceita;
        QStringList mensagens;
    };
    const Caso casos[] = {
        {"valid CNPJ", kCnpjValido, QStringLiteral("001"), true, {}},
        {"CNPJ with a wrong digit", QStringLiteral("11222333000182"), QStringLiteral("001"), false, {kCnpjInvalido}},
        {"CPF after 000 in a CPF series", kCpfComZeros, QStringLiteral("920"), true, {}},
        {"CPF in the last CPF series", kCpfComZeros, QStringLiteral("969"), true, {}},
        {"the same CPF key in series 919 is a CNPJ", kCpfComZeros, QStringLiteral("919"), false, {kCnpjInvalido}},
        {"the same CPF key in series 970 is a CNPJ", kCpfComZeros, QStringLiteral("970"), false, {kCnpjInvalido}},
        {"CPF in the first 11 positions", QStringLiteral("52998224725000"), QStringLiteral("930"), true, {}},
        {"CPF with a wrong digit", QStringLiteral("00052998224726"), QStringLiteral("920"), false, {kCpfInvalido}},
        {"all zeros in a CNPJ series", QStringLiteral("00000000000000"), QStringLiteral("001"), false, {kZerado}},
        {"all zeros in a CPF series", QStringLiteral("00000000000000"), QStringLiteral("920"), false, {kZerado}},
    };
    noEditor([&](TF_CteDetalhe& editor) {
        for (const Caso& c : casos) {
            for (int i = 0; i < c.mensagens.size(); ++i)
                script.acknowledge(c.mensagens[i]);
            const qsizetype antes = script.messages().size();
            EXPECT_EQ(postaNFe(editor, chave(c.emitente, c.serie)), c.aceita) << c.nome;
            EXPECT_EQ(script.messages().mid(antes), c.mensagens) << c.nome;
            if (editor.Q_CteDocumentosNFe->State() != db::DatasetState::Browse)
                editor.Q_CteDocumentosNFe->Cancel();
            if (c.aceita)
                editor.Q_CteDocumentosNFe->CancelUpdates();
        }
    });
}

TEST_F(ChavesReferenciadas, AllNFeOfTheCteComeFromOneIssuer)
{
    noEditor([&](TF_CteDetalhe& editor) {
        EXPECT_TRUE(postaNFe(editor, chave(kCnpjValido, QStringLiteral("001"))));
        EXPECT_TRUE(script.messages().isEmpty());
    });
    documentoGravado(chave(kCnpjValido, QStringLiteral("002")));
    noEditor([&](TF_CteDetalhe& editor) {
        EXPECT_TRUE(postaNFe(editor, chave(kCnpjValido, QStringLiteral("003"))));
        script.acknowledge(kDiversos);
        EXPECT_FALSE(postaNFe(editor, chave(kOutroCnpjValido, QStringLiteral("001"))));
    });
    EXPECT_EQ(script.messages().last(), kDiversos);
}

TEST_F(ChavesReferenciadas, ChangingTheOnlyStoredKeyToAnotherIssuerIsRefused)
{
    documentoGravado(chave(kCnpjValido, QStringLiteral("001")));
    noEditor([&](TF_CteDetalhe& editor) {
        db::Dataset& nfe = *editor.Q_CteDocumentosNFe;
        ASSERT_FALSE(nfe.IsEmpty());
        nfe.Edit();
        nfe.FieldByName(QStringLiteral("NFE_CHAVE_ACESSO")).SetValue(chave(kOutroCnpjValido, QStringLiteral("001")));
        script.acknowledge(kDiversos);
        EXPECT_FALSE(posta(nfe));
    });
    EXPECT_EQ(script.messages(), QStringList{kDiversos});
}

TEST_F(ChavesReferenciadas, WithoutFiscalDataDemandedNoRegistrationIsAsked)
{
    noEditor([&](TF_CteDetalhe& editor) {
        editor.ObrigaDadosFiscais = false;
        EXPECT_TRUE(postaNFe(editor, chave(kCnpjValido, QStringLiteral("001"))));
        db::Dataset& notas = *editor.Q_CteDocumentosNotaFiscal;
        define("REMETENTE_MODELO_DOCUMENTO", 1);
        notas.Append();
        EXPECT_NO_THROW(editor.validaRemetenteDocumento());
        notas.Cancel();
        EXPECT_TRUE(script.messages().isEmpty());
    });
}

TEST_F(ChavesReferenciadas, WithFiscalDataDemandedTheNFeRegistrationIsAsked)
{
    noEditor([&](TF_CteDetalhe& editor) {
        editor.ObrigaDadosFiscais = true;
        script.acknowledge(QStringLiteral("Favor Informar inscrição estadual do emitente da NFe !"));
        EXPECT_FALSE(postaNFe(editor, chave(kCnpjValido, QStringLiteral("001"))));
    });
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Favor Informar inscrição estadual do emitente da NFe !")});
}

TEST_F(ChavesReferenciadas, TheModelOfAKeyIsReadAsTyped)
{
    noEditor([&](TF_CteDetalhe& editor) {
        EXPECT_EQ(editor.modeloDocumentoChaveAcesso(QString()), QString());
        EXPECT_EQ(editor.modeloDocumentoChaveAcesso(QStringLiteral("   ")), QString());
        EXPECT_EQ(editor.modeloDocumentoChaveAcesso(chave(kCnpjValido, QStringLiteral("001"))), QStringLiteral("55"));
        EXPECT_EQ(editor.modeloDocumentoChaveAcesso(QStringLiteral("  ") + chave(kCnpjValido, QStringLiteral("001"))),
                  QStringLiteral("81"));
    });
}

// The sender 200 of the demo: its own document under its registration, and a rural property of
// its own under another registration.
class ChavesComDadosFiscais : public ChavesReferenciadas {
protected:
    void SetUp() override
    {
        ChavesReferenciadas::SetUp();
        // the register keeps the document with its mask; keys and typed documents hold digits
        db.exec(QStringLiteral("UPDATE ZORVA_VEN.ENTIDADE SET CPF_CNPJ = '11.222.333/0001-81', "
                               "RG_INSCRICAO = '254111222' WHERE ID_ENTIDADE = 200"));
    }
};

TEST_F(ChavesComDadosFiscais, TheNFeMustBeTheSendersUnderTheTypedRegistration)
{
    const QString difere = QStringLiteral("NFe informada difere do Remetente!\r") + kConfira;
    struct Caso {
        const char* nome;
        QString emitente;
        QString inscricao;
        QStringList mensagens;
    };
    const Caso casos[] = {
        {"the sender's own document", kCnpjValido, QStringLiteral("254111222"), {}},
        {"another issuer", kOutroCnpjValido, QStringLiteral("254111222"), {difere}},
        {"a registration the sender does not have", kCnpjValido, QStringLiteral("999"), {difere}},
    };
    noEditor([&](TF_CteDetalhe& editor) {
        editor.ObrigaDadosFiscais = true;
        for (const Caso& c : casos) {
            for (const QString& m : c.mensagens)
                script.acknowledge(m);
            const qsizetype antes = script.messages().size();
            EXPECT_EQ(postaNFe(editor, chave(c.emitente, QStringLiteral("001")), c.inscricao), c.mensagens.isEmpty())
                << c.nome;
            EXPECT_EQ(script.messages().mid(antes), c.mensagens) << c.nome;
            editor.Q_CteDocumentosNFe->CancelUpdates();
        }
    });
}

TEST_F(ChavesComDadosFiscais, APaperInvoiceMustCarryTheSendersDocument)
{
    const QString difere = QStringLiteral("NF informada difere do Remetente!\rFavor conferir o CNPJ e Incrição estadual");
    const QString semInscricao = QStringLiteral("Favor Informar inscrição estadual do emitente da NF !");
    struct Caso {
        const char* nome;
        QString cnpj;
        QString inscricao;
        QStringList mensagens;
    };
    const Caso casos[] = {
        {"the sender's document", kCnpjValido, QStringLiteral("254111222"), {}},
        {"the same document with its mask", QStringLiteral("11.222.333/0001-81"), QStringLiteral("254111222"), {}},
        {"a registration the sender does not have", kCnpjValido, QStringLiteral("999"), {difere}},
        {"no registration", kCnpjValido, QString(), {semInscricao}},
    };
    noEditor([&](TF_CteDetalhe& editor) {
        editor.ObrigaDadosFiscais = true;
        define("REMETENTE_MODELO_DOCUMENTO", 1);
        db::Dataset& notas = *editor.Q_CteDocumentosNotaFiscal;
        for (const Caso& c : casos) {
            for (const QString& m : c.mensagens)
                script.acknowledge(m);
            const qsizetype antes = script.messages().size();
            notas.Append();
            notas.FieldByName(QStringLiteral("CNPJ")).SetValue(c.cnpj);
            notas.FieldByName(QStringLiteral("INSCRICAO_ESTADUAL")).SetValue(c.inscricao);
            bool aceita = true;
            try {
                editor.validaRemetenteDocumento();
            } catch (const ui::Abort&) {
                aceita = false;
            }
            notas.Cancel();
            EXPECT_EQ(aceita, c.mensagens.isEmpty()) << c.nome;
            EXPECT_EQ(script.messages().mid(antes), c.mensagens) << c.nome;
        }
    });
}

} // namespace
} // namespace zorva::cte_test
