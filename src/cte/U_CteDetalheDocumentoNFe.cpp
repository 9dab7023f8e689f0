/*
 * Keeps the list of NF-e attached to a CT-e by access key, and the dialog in which a key is typed.
 * ConfiguraConsultaDocumentosNFe sets the statements and hooks the rules on the dataset: an insert
 * sets the ids and the default model, and a post recomputes the note number and then checks the
 * key. The dialog only limits what can be typed and edits the dataset's current row through its
 * own data source, so the dataset has to be configured first for the rules to apply.
 */
#include "U_CteDetalheDocumentoNFe.h"

#include "LinhasCte.h"
#include "U_CteApoio.h"

#include "shell/U_FuncoesBD.h"
#include "platform/db/Query.h"
#include "platform/ui/Interaction.h"

namespace zorva {

TF_CteDetalheDocumentoNFe* F_CteDetalheDocumentoNFe = nullptr;

namespace {

constexpr int kTamanhoChave = 44;

// SUBSTR counts from 1, so position 26 here is the same character as index 25 in
// NumeroNotaChaveAcesso; the two must change together. The number is computed, so the insert and
// update statements leave it out.
const QString kSqlDocumentosNFe = QStringLiteral(
    "SELECT D.ID_CTE_DOCUMENTO, D.ID_CTE, D.NFE_CHAVE_ACESSO, D.NFE_PIN, D.MODELO_DOCUMENTO,\n"
    "       D.INSCRICAO_ESTADUAL, D.CNPJ, SUBSTR(D.NFE_CHAVE_ACESSO, 26, 9) NUMERO_NOTA_NFE\n"
    "  FROM ZORVA_FIS.CTE_DOCUMENTO D\n"
    " WHERE D.ID_CTE = :ID_CTE\n"
    "   AND D.NFE_CHAVE_ACESSO IS NOT NULL\n"
    " ORDER BY D.ID_CTE_DOCUMENTO");

const QString kInsereDocumentoNFe = QStringLiteral(
    "INSERT INTO ZORVA_FIS.CTE_DOCUMENTO\n"
    "  (ID_CTE_DOCUMENTO, ID_CTE, NFE_CHAVE_ACESSO, NFE_PIN, MODELO_DOCUMENTO, INSCRICAO_ESTADUAL, CNPJ)\n"
    "VALUES\n"
    "  (:ID_CTE_DOCUMENTO, :ID_CTE, :NFE_CHAVE_ACESSO, :NFE_PIN, :MODELO_DOCUMENTO, :INSCRICAO_ESTADUAL, :CNPJ)");

const QString kAlteraDocumentoNFe = QStringLiteral(
    "UPDATE ZORVA_FIS.CTE_DOCUMENTO\n"
    "   SET NFE_CHAVE_ACESSO = :NFE_CHAVE_ACESSO, NFE_PIN = :NFE_PIN, MODELO_DOCUMENTO = :MODELO_DOCUMENTO,\n"
    "       INSCRICAO_ESTADUAL = :INSCRICAO_ESTADUAL, CNPJ = :CNPJ\n"
    " WHERE ID_CTE_DOCUMENTO = :OLD_ID_CTE_DOCUMENTO");

const QString kExcluiDocumentoNFe = QStringLiteral(
    "DELETE FROM ZORVA_FIS.CTE_DOCUMENTO WHERE ID_CTE_DOCUMENTO = :OLD_ID_CTE_DOCUMENTO");

// Another row of the same CT-e with the same key.
const QString kChaveNoCte = QStringLiteral(
    "SELECT COUNT(*) FROM ZORVA_FIS.CTE_DOCUMENTO\n"
    " WHERE NFE_CHAVE_ACESSO = :CHAVE AND ID_CTE = :ID_CTE AND ID_CTE_DOCUMENTO <> :ID_CTE_DOCUMENTO");

class RegrasDocumentosNFe {
public:
    explicit RegrasDocumentosNFe(EditorDocumentosNFe editor) : editor_(std::move(editor)) {}

    void Q_CteDocumentosNFeAfterInsert(db::Dataset& DataSet) const
    {
        DataSet.FieldByName(QStringLiteral("ID_CTE")).SetValue(editor_.Cte(QStringLiteral("ID_CTE")));
        DataSet.FieldByName(QStringLiteral("ID_CTE_DOCUMENTO"))
            .SetValue(ProximoValorSequencia(QStringLiteral("zorva_fis.sq_cte_documento")));
        DataSet.FieldByName(QStringLiteral("MODELO_DOCUMENTO"))
            .SetValue(editor_.Cte(QStringLiteral("REMETENTE_MODELO_DOCUMENTO")));
    }

    // The note number is set before the checks, so it follows the typed key even when the post is
    // refused. The checks then run from the cheapest on: length (43 or 45 characters are refused),
    // a database count for duplicates, and the sender check if there is one. Each refusal has to
    // leave the method, as nothing else skips the later steps.
    void Q_CteDocumentosNFeBeforePost(db::Dataset& DataSet) const
    {
        const QString chave = DataSet.FieldByName(QStringLiteral("NFE_CHAVE_ACESSO")).AsString();
        DataSet.FieldByName(QStringLiteral("NUMERO_NOTA_NFE")).SetValue(NumeroNotaChaveAcesso(chave));
        if (chave.trimmed().size() != kTamanhoChave)
            Recusa(QStringLiteral("ATENÇÃO: A Chave de Acesso deve conter 44 caracteres numéricos. "
                                  "Por favor verifique!"),
                   ui::mtInformation);
        if (jaNoCte(DataSet, chave))
            Recusa(QStringLiteral("Atenção! A NFe chave ") + chave
                       + QStringLiteral(" informada ja esta vinculada ao CTe. Por favor, verifique."),
                   ui::mtError);
        if (editor_.validaRemetenteDocumento)
            editor_.validaRemetenteDocumento();
        // The model set at insert from the CT-e takes precedence; the key supplies one only when
        // that was null.
        db::Field& modelo = DataSet.FieldByName(QStringLiteral("MODELO_DOCUMENTO"));
        if (modelo.IsNull())
            modelo.SetValue(modeloDocumentoChaveAcesso(chave));
    }

private:
    static bool jaNoCte(const db::Dataset& DataSet, const QString& chave)
    {
        // The row's own id is excluded, so saving an existing row again does not count it as its
        // own duplicate. This needs the id given at insert: in SQL a comparison with null is not
        // true, and the count would be 0.
        return db::Query::scalar(BaseDados(), kChaveNoCte,
                                 {{QStringLiteral("CHAVE"), chave},
                                  {QStringLiteral("ID_CTE"), DataSet.FieldByName(QStringLiteral("ID_CTE")).Value()},
                                  {QStringLiteral("ID_CTE_DOCUMENTO"),
                                   DataSet.FieldByName(QStringLiteral("ID_CTE_DOCUMENTO")).Value()}})
                   .toLongLong()
               > 0;
    }

    EditorDocumentosNFe editor_;
};

} // namespace

// Index 20 is the 21st character: a key with "55" in places 21 and 22 gives "55". A key of 20
// characters or fewer gives an empty text.
QString modeloDocumentoChaveAcesso(const QString& chaveAcesso)
{
    if (chaveAcesso.trimmed().isEmpty())
        return {};
    return chaveAcesso.mid(20, 2);
}

// The result stays text, so leading zeros are kept: "000001234" is not shortened to "1234". A key
// that ends early gives fewer characters or none.
QString NumeroNotaChaveAcesso(const QString& chaveAcesso)
{
    return chaveAcesso.mid(25, 9);
}

void ConfiguraConsultaDocumentosNFe(db::Dataset& consulta, db::UpdateSql& atualizacao, EditorDocumentosNFe editor)
{
    DefineGrupo(consulta, atualizacao,
                {{kSqlDocumentosNFe}, kInsereDocumentoNFe, kAlteraDocumentoNFe, kExcluiDocumentoNFe});
    if (!consulta.FindField(QStringLiteral("NUMERO_NOTA_NFE")))
        consulta.AddField(QStringLiteral("NUMERO_NOTA_NFE"), db::FieldType::String, 9);
    // Both handlers share one rules object, which lives as long as either of them is set. They are
    // assigned outright and replace earlier AfterInsert and BeforePost handlers, so others must be
    // added afterwards.
    const auto regras = std::make_shared<RegrasDocumentosNFe>(std::move(editor));
    consulta.AfterInsert = [regras](db::Dataset& ds) { regras->Q_CteDocumentosNFeAfterInsert(ds); };
    consulta.BeforePost = [regras](db::Dataset& ds) { regras->Q_CteDocumentosNFeBeforePost(ds); };
}

TF_CteDetalheDocumentoNFe::TF_CteDetalheDocumentoNFe(db::Dataset& Q_CteDocumentosNFe)
    : TF_DetailGrid5(nullptr, QStringLiteral("F_CteDetalheDocumentoNFe"))
{
    setCaption(QStringLiteral("Detalhe CT-e Documento NF-e"));
    DS_CteDocumentosNFe = new db::DataSource(this);
    DS_CteDocumentosNFe->setObjectName(QStringLiteral("DS_CteDocumentosNFe"));
    DS_CteDocumentosNFe->SetDataSet(&Q_CteDocumentosNFe);

    FichaCampos campos = FichaCampos::DoFormulario(*this);
    QWidget* painel = campos.painel();
    DBEChaveAcesso = CampoDados(painel, QStringLiteral("DBEChaveAcesso"), DS_CteDocumentosNFe,
                                QStringLiteral("NFE_CHAVE_ACESSO"));
    DBEChaveAcesso->setMaxLength(kTamanhoChave);
    // Wide enough to show every digit of the key, with room for the frame.
    DBEChaveAcesso->setMinimumWidth(
        DBEChaveAcesso->fontMetrics().horizontalAdvance(QString(kTamanhoChave + 2, u'0')) + 16);
    DBEPin = CampoDados(painel, QStringLiteral("DBEPin"), DS_CteDocumentosNFe, QStringLiteral("NFE_PIN"));
    DBEPin->OnKeyPress = [this](QObject* sender, QChar& key) { DBEPinKeyPress(sender, key); };
    DBEInscricaoEstadual = CampoDados(painel, QStringLiteral("DBEInscricaoEstadual"), DS_CteDocumentosNFe,
                                      QStringLiteral("INSCRICAO_ESTADUAL"));
    DBEInscricaoEstadual->setCharCase(ui::ecUpperCase);
    campos.linha(QStringLiteral("Chace de Acesso"), {DBEChaveAcesso});
    campos.linha(QStringLiteral("PIN"), {DBEPin});
    campos.linha(QStringLiteral("Inscrição Estadual"), {DBEInscricaoEstadual});

    DBEChaveAcesso->setFocus();
    // Comes last, when the data source and the controls already exist.
    FormCreate(this);
}

void TF_CteDetalheDocumentoNFe::DBEPinKeyPress(QObject*, QChar& Key)
{
    const bool digito = Key >= u'0' && Key <= u'9';
    // Key is a reference, so overwriting it with a null character is what discards the keystroke.
    if (!digito && Key != QChar(0x08) && Key != u'\r')
        Key = QChar();
}

} // namespace zorva
