// The sender check of the documents a CT-e carries: the issuer inside an NF-e access key must be a
// valid CNPJ or CPF, one CT-e carries the NF-e of one issuer only, and, where the company demands
// the fiscal data, the documents must belong to the sender registered under the typed state
// registration.
#include "U_CteDetalhe.h"

#include "shell/U_Rotinas.h"

#include "cte/U_CteApoio.h"
#include "cte/U_CteDetalheDocumentoNFe.h"

#include "platform/db/Query.h"
#include "platform/ui/Abort.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/Interaction.h"

namespace zorva {

namespace {

const QString kSqlEmitenteUnico = QStringLiteral(
    "SELECT SUBSTR(CD.NFE_CHAVE_ACESSO, 7, 14) vCNPJ_CPF_CADASTRADO FROM ZORVA_FIS.CTE_DOCUMENTO CD\n"
    " WHERE CD.NFE_CHAVE_ACESSO IS NOT NULL AND CD.ID_CTE = :id_cte");

// The CNPJ of the sender's rural property registered under the state registration, else the
// sender's own document; no row when the sender has another registration.
const QString kSqlRemetente = QStringLiteral(
    "SELECT NVL(R.CNPJ_PROPRIEDADE, E.CPF_CNPJ) CNPJ\n"
    "  FROM ZORVA_FIS.CTE C\n"
    "  JOIN ZORVA_VEN.ENTIDADE E ON E.ID_ENTIDADE = C.REMETENTE_ID_ENTIDADE\n"
    "  LEFT JOIN ZORVA_PEC.PROPRIEDADE_RURAL R\n"
    "    ON R.INSCRICAO_PRODUTOR = E.RG_INSCRICAO AND R.ID_ENTIDADE = E.ID_ENTIDADE\n"
    " WHERE E.RG_INSCRICAO = :inscricao_estadual\n"
    "   AND C.ID_CTE = :id_cte");

const QString kSqlCnpjValido = QStringLiteral("SELECT ZORVA_MAT.CNPJ(:cnpj) VALIDO FROM DUAL /*PRG#4370*/");

const QString kConfiraChave = QStringLiteral("Favor Conferir digitação da chave de acesso");

[[noreturn]] void recusa(const QString& texto)
{
    ui::MessageDlg(texto, ui::mtWarning, ui::mbOK);
    throw ui::Abort();
}

void avisa(const QString& linha1, const QString& linha2)
{
    ui::MessageDlg(linha1 + QLatin1Char('\r') + linha2, ui::mtWarning, ui::mbOK);
}

// Both check digits of an 11-digit CPF by the published rule.
bool cpfValido(const QString& cpf)
{
    if (cpf.size() != 11)
        return false;
    for (const QChar c : cpf)
        if (!c.isDigit())
            return false;
    const auto digito = [&cpf](int tamanho) {
        int soma = 0;
        for (int i = 0; i < tamanho; ++i)
            soma += cpf[i].digitValue() * (tamanho + 1 - i);
        const int resto = soma * 10 % 11;
        return resto == 10 ? 0 : resto;
    };
    return digito(9) == cpf[9].digitValue() && digito(10) == cpf[10].digitValue();
}

bool serieDeCpf(const QString& serie)
{
    bool numero = false;
    const int valor = serie.trimmed().toInt(&numero);
    return numero && valor >= 920 && valor <= 969;
}

// The digits of the sender's document under the state registration; empty when the query
// returns no row. The register may keep the document with its mask; a key holds digits only.
QString cnpjRemetente(const QString& inscricao, qint64 idCte)
{
    const auto remetente = AbreConsultaParametros(
        kSqlRemetente, {{QStringLiteral("inscricao_estadual"), inscricao}, {QStringLiteral("id_cte"), idCte}});
    return remetente->IsEmpty() ? QString() : SomenteNumeros(remetente->FieldByName(QStringLiteral("CNPJ")).AsString());
}

} // namespace

QString TF_CteDetalhe::modeloDocumentoChaveAcesso(const QString& chaveAcesso) const
{
    return zorva::modeloDocumentoChaveAcesso(chaveAcesso);
}

bool TF_CteDetalhe::validaCnpjCpfChaveAcesso(const QString& cnpjCpf, const QString& serie)
{
    bool valido = true;
    if (cnpjCpf == QLatin1String("00000000000000")) {
        avisa(QStringLiteral("Atenção!CNPJ ou CPF Inválido, pois esta todo zerado"), kConfiraChave);
        valido = false;
    }
    if (serieDeCpf(serie)) {
        const QString cpf = cnpjCpf.startsWith(QLatin1String("000")) ? cnpjCpf.mid(3, 11) : cnpjCpf.left(11);
        if (!cpfValido(cpf)) {
            avisa(QStringLiteral("Atenção!CPF Inválido!"), kConfiraChave);
            valido = false;
        }
        return valido;
    }
    const auto resposta = AbreConsultaParametros(kSqlCnpjValido, {{QStringLiteral("cnpj"), cnpjCpf}});
    if (resposta->FieldByName(QStringLiteral("VALIDO")).AsString() == QLatin1String("N")) {
        avisa(QStringLiteral("Atenção!CNPJ Inválido!"), kConfiraChave);
        valido = false;
    }
    return valido;
}

void TF_CteDetalhe::validaRemetenteDocumento()
{
    if (lcbModeloDocumento->KeyValue().toString() == QLatin1String("55")) {
        const QString chave = Q_CteDocumentosNFe->FieldByName(QStringLiteral("NFE_CHAVE_ACESSO")).AsString().trimmed();
        const QString emitente = chave.mid(6, 14);
        if (!validaCnpjCpfChaveAcesso(emitente, chave.mid(22, 3)))
            throw ui::Abort();
        const auto cadastrado = AbreConsultaParametros(kSqlEmitenteUnico, {{QStringLiteral("id_cte"), idCte()}});
        if (!cadastrado->IsEmpty() && cadastrado->Fields(0).AsString() != emitente)
            recusa(QStringLiteral("Operação não permitida! Não devem existir diversos remetentes nas chaves de "
                                  "acesso das NF-e informadas."));
        if (!ObrigaDadosFiscais)
            return;
        const QString inscricao = Q_CteDocumentosNFe->FieldByName(QStringLiteral("INSCRICAO_ESTADUAL")).AsString();
        if (inscricao.isEmpty())
            recusa(QStringLiteral("Favor Informar inscrição estadual do emitente da NFe !"));
        if (cnpjRemetente(inscricao, idCte()) != emitente)
            recusa(QStringLiteral("NFe informada difere do Remetente!\r") + kConfiraChave);
        return;
    }
    if (!ObrigaDadosFiscais)
        return;
    const db::Dataset& nota = *Q_CteDocumentosNotaFiscal;
    const QString inscricao = nota.FieldByName(QStringLiteral("INSCRICAO_ESTADUAL")).AsString();
    if (inscricao.isEmpty())
        recusa(QStringLiteral("Favor Informar inscrição estadual do emitente da NF !"));
    if (cnpjRemetente(inscricao, idCte()) != SomenteNumeros(nota.FieldByName(QStringLiteral("CNPJ")).AsString()))
        recusa(QStringLiteral("NF informada difere do Remetente!\rFavor conferir o CNPJ e Incrição estadual"));
}

// The load of an origin CT-e is not part of this build yet: the show calls it, and it does nothing.
void TF_CteDetalhe::dados_cte_origem(const QString&) {}

} // namespace zorva
