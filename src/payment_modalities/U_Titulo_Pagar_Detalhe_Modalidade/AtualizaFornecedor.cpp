// "Atualizar Fornecedor": the modality's favoured account, or its PIX key, written back to the
// supplier of the title after asking. The write is immediate, apart from the modality row's save.
#include "U_Titulo_Pagar_Detalhe_Modalidade.h"

#include "platform/db/Query.h"
#include "platform/db/TransactionGuard.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Interaction.h"

namespace zorva {

namespace {

const QString kSqlContaFornecedor = QStringLiteral(
    "UPDATE ZORVA_MAT.FORNECEDOR SET CODIGO_BANCO = :CODIGO_BANCO, CODIGO_AGENCIA = :CODIGO_AGENCIA,"
    " DIGITO_AGENCIA = :DIGITO_AGENCIA, CONTA_CORRENTE_FORNECEDOR = :CONTA_CORRENTE_FORNECEDOR,"
    " DIGITO_CONTA_CORRENTE = :DIGITO_CONTA_CORRENTE WHERE CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR");
const QString kSqlPixFornecedor = QStringLiteral(
    "UPDATE ZORVA_MAT.FORNECEDOR SET TIPO_CHAVE = :TIPO_CHAVE, CHAVE_PIX = :CHAVE_PIX"
    " WHERE CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR");

bool SoDigitos(const QString& texto)
{
    for (QChar c : texto)
        if (c < u'0' || c > u'9')
            return false;
    return !texto.isEmpty();
}

[[noreturn]] void NaoAtualizou()
{
    ui::MessageDlg(QStringLiteral("Não foi possível atualizar os dados no cad. do forncedor!"), ui::mtWarning, ui::mbOK);
    throw ui::Abort();
}

} // namespace

QVariant TF_Titulo_Pagar_Detalhe_Modalidade::fornecedorDoTitulo() const
{
    return contexto_.editor.titulo->FieldByName(QStringLiteral("CODIGO_FORNECEDOR")).Value();
}

// The agency and the account stay text, so that their leading zeros are kept; they must still be
// digits, as the bank files take them.
void TF_Titulo_Pagar_Detalhe_Modalidade::AtualizaBancoFornecedor()
{
    const QString agencia = S("CODIGO_AGENCIA_FORNECEDOR").trimmed();
    const QString conta = S("CONTA_CORRENTE_FORNECEDOR").trimmed();
    if (!SoDigitos(agencia) || !SoDigitos(conta))
        NaoAtualizou();
    try {
        db::TransactionGuard guarda(MainTable->GetConnection());
        db::Query::run(MainTable->GetConnection(), kSqlContaFornecedor,
                       {{QStringLiteral("CODIGO_BANCO"), F("CODIGO_BANCO_FORNECEDOR").Value()},
                        {QStringLiteral("CODIGO_AGENCIA"), agencia},
                        {QStringLiteral("DIGITO_AGENCIA"), S("DIGITO_AGENCIA_FORNECEDOR")},
                        {QStringLiteral("CONTA_CORRENTE_FORNECEDOR"), conta},
                        {QStringLiteral("DIGITO_CONTA_CORRENTE"), S("DIGITO_CONTA_FORNECEDOR")},
                        {QStringLiteral("CODIGO_FORNECEDOR"), fornecedorDoTitulo()}});
        guarda.commit();
    } catch (const std::exception&) {
        NaoAtualizou();
    }
    ui::MessageDlg(QStringLiteral("Dados atualizados!"), ui::mtWarning, ui::mbOK);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::B_AtualizaCadFornClick(QObject*)
{
    if (ui::MessageDlg(QStringLiteral("Confirma a atualização dos dados referente \r\n a banco, agência e "
                                      "conta-corrente no cadastro do fornecedor?"),
                       ui::mtInformation, ui::mbYesNo)
        != ui::mrYes)
        return;
    const int banco = F("CODIGO_BANCO_MODALIDADE").AsInteger();
    const QString modalidade = S("MODALIDADE_PAGAMENTO");
    const bool pix = (banco == 341 || banco == 237 || banco == 41 || banco == 637)
                     && (modalidade == QStringLiteral("45") || modalidade == QStringLiteral("47"));
    if (!pix) {
        AtualizaBancoFornecedor();
        return;
    }
    try {
        DBM_chave_pixExit(this);
    } catch (const ui::Abort&) {
        NaoAtualizou();
    }
    try {
        db::TransactionGuard guarda(MainTable->GetConnection());
        db::Query::run(MainTable->GetConnection(), kSqlPixFornecedor,
                       {{QStringLiteral("TIPO_CHAVE"), S("TIPO_CHAVE")},
                        {QStringLiteral("CHAVE_PIX"), S("CHAVE_PIX")},
                        {QStringLiteral("CODIGO_FORNECEDOR"), fornecedorDoTitulo()}});
        guarda.commit();
    } catch (const std::exception&) {
        NaoAtualizou();
    }
}

} // namespace zorva
