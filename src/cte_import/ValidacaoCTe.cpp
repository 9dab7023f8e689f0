#include "ValidacaoCTe.h"

#include "platform/db/Query.h"
#include "shell/U_Rotinas.h"

#include <QRegularExpression>
#include <optional>

namespace zorva::cte_import {

namespace {

bool soDigitos(const QString& texto)
{
    static const QRegularExpression digitos(QStringLiteral("^[0-9]+$"));
    return digitos.match(texto).hasMatch();
}

// A part of the key and the element of the file that must hold the same digits.
struct ParteChave {
    int inicio;
    int tamanho;
    const char* descricao;
    const char* elemento;
};

const ParteChave kPartesChave[] = {
    {0, 2, "o código da UF", "ide/cUF"},
    {2, 4, "o ano e o mês de emissão", "ide/dhEmi"},
    {6, 14, "o CNPJ do emitente", "emit/CNPJ"},
    {20, 2, "o modelo", "ide/mod"},
    {22, 3, "a série", "ide/serie"},
    {25, 9, "o número", "ide/nCT"},
    {34, 1, "a forma de emissão", "ide/tpEmis"},
    {35, 8, "o código numérico", "ide/cCT"},
    {43, 1, "o dígito verificador", "ide/cDV"},
};

// The digits the file gives for a part of the key, as the key writes them; empty when the
// element does not hold a number that fits.
QString digitosDoArquivo(const ImportacaoCTe& importacao, const ParteChave& parte)
{
    QString valor = TextoCaminho(importacao.infCte(), QLatin1String(parte.elemento)).trimmed();
    // The emission "yyyy-mm-dd...": the key holds "yymm".
    if (QLatin1String(parte.elemento) == QLatin1String("ide/dhEmi"))
        valor = valor.size() >= 7 && valor.at(4) == u'-' ? valor.mid(2, 2) + valor.mid(5, 2) : QString();
    if (!soDigitos(valor) || valor.size() > parte.tamanho)
        return {};
    return valor.rightJustified(parte.tamanho, u'0');
}

QString situacao(const QString& cStat, const QString& xMotivo)
{
    return xMotivo.isEmpty() ? cStat : cStat + QStringLiteral(" - ") + xMotivo;
}

// The next element after node in document order, within root; walked without recursion, since
// the nesting of a file is whatever its author made it.
pugi::xml_node proximo(pugi::xml_node no, const pugi::xml_node& raiz)
{
    if (pugi::xml_node filho = no.first_child())
        return filho;
    while (no && no != raiz) {
        if (pugi::xml_node irmao = no.next_sibling())
            return irmao;
        no = no.parent();
    }
    return {};
}

// The cancellation events of the CT-e in the file ("infEvento" with "tpEvento" 110111 and its
// key): the status of the first that the tax authority registered (135 or 136), or of a request
// without any answer; empty when the file holds none or every answer refused it.
std::optional<QString> cancelamentoRegistrado(const pugi::xml_node& raiz, const QString& chave)
{
    bool pedido = false;
    bool respondido = false;
    for (pugi::xml_node no = raiz; no; no = proximo(no, raiz)) {
        if (no.type() != pugi::node_element || xml::localName(no) != QLatin1String("infEvento"))
            continue;
        if (xml::childText(no, QStringLiteral("tpEvento")).trimmed() != QLatin1String("110111"))
            continue;
        const QString chaveEvento = xml::childText(no, QStringLiteral("chCTe")).trimmed();
        if (!chaveEvento.isEmpty() && chaveEvento != chave)
            continue;
        const QString cStat = xml::childText(no, QStringLiteral("cStat")).trimmed();
        if (cStat.isEmpty()) {
            pedido = true;
            continue;
        }
        respondido = true;
        if (cStat == QLatin1String("135") || cStat == QLatin1String("136"))
            return QStringLiteral(", situação ") + situacao(cStat, xml::childText(no, QStringLiteral("xMotivo")).trimmed());
    }
    if (pedido && !respondido)
        return QString();
    return std::nullopt;
}

} // namespace

QString VerificaChaveAcesso(const ImportacaoCTe& importacao)
{
    const QString id = importacao.infCte().atributo("Id");
    const QString chave = id.startsWith(QLatin1String("CTe")) ? id.mid(3) : QString();
    if (chave.size() != 44 || !soDigitos(chave))
        throw ErroImportacaoCTe(
            QStringLiteral("A chave de acesso do CT-e (atributo Id de cteProc/CTe/infCte, \"%1\") não é \"CTe\" seguido de 44 dígitos.")
                .arg(id.left(60)));
    const int digito = DigitoModulo(chave.left(43), 11);
    if (chave.at(43).digitValue() != digito)
        throw ErroImportacaoCTe(QStringLiteral("A chave de acesso %1 (atributo Id de cteProc/CTe/infCte) tem o dígito verificador %2, "
                                               "mas o dígito calculado dos seus 43 primeiros números é %3.")
                                    .arg(chave, chave.right(1))
                                    .arg(digito));
    for (const ParteChave& parte : kPartesChave) {
        const QString naChave = chave.mid(parte.inicio, parte.tamanho);
        if (digitosDoArquivo(importacao, parte) == naChave)
            continue;
        const QString noArquivo = TextoCaminho(importacao.infCte(), QLatin1String(parte.elemento));
        throw ErroImportacaoCTe(QStringLiteral("A chave de acesso %1 (atributo Id de cteProc/CTe/infCte) não é a deste CT-e: "
                                               "%2 na chave é \"%3\", mas cteProc/CTe/infCte/%4 traz \"%5\".")
                                    .arg(chave, QString::fromUtf8(parte.descricao), naChave,
                                         QLatin1String(parte.elemento), noArquivo.left(60)));
    }
    return chave;
}

void VerificaAutorizacao(const ImportacaoCTe& importacao, const QString& chave, bool empresaEmHomologacao)
{
    const NoCTe infProt = importacao.raiz().no("protCTe").no("infProt");
    const QString cStat = infProt.texto("cStat").trimmed();
    const QString xMotivo = infProt.texto("xMotivo").trimmed();
    if (!infProt.existe() || cStat.isEmpty())
        throw ErroImportacaoCTe(QStringLiteral("O arquivo não traz a situação do protocolo de autorização do CT-e "
                                               "(cteProc/protCTe/infProt/cStat): só um CT-e autorizado pode ser importado."));
    static const QStringList cancelado = {QStringLiteral("101"), QStringLiteral("151")};
    static const QStringList denegado = {QStringLiteral("110"), QStringLiteral("301"), QStringLiteral("302"),
                                         QStringLiteral("303"), QStringLiteral("304"), QStringLiteral("305"),
                                         QStringLiteral("306")};
    const QString naoImportavel = QStringLiteral(" Só um CT-e autorizado (situação 100 ou 150) pode ser importado.");
    if (cancelado.contains(cStat))
        throw ErroImportacaoCTe(QStringLiteral("O CT-e está cancelado: o protocolo (cteProc/protCTe/infProt/cStat) traz a situação %1.")
                                    .arg(situacao(cStat, xMotivo)) +
                                naoImportavel);
    if (denegado.contains(cStat))
        throw ErroImportacaoCTe(QStringLiteral("O uso do CT-e foi denegado: o protocolo (cteProc/protCTe/infProt/cStat) traz a situação %1.")
                                    .arg(situacao(cStat, xMotivo)) +
                                naoImportavel);
    if (cStat != QLatin1String("100") && cStat != QLatin1String("150"))
        throw ErroImportacaoCTe(QStringLiteral("O CT-e foi rejeitado: o protocolo (cteProc/protCTe/infProt/cStat) traz a situação %1.")
                                    .arg(situacao(cStat, xMotivo)) +
                                naoImportavel);
    const QString chaveProtocolo = infProt.texto("chCTe").trimmed();
    if (chaveProtocolo != chave)
        throw ErroImportacaoCTe(QStringLiteral("O protocolo de autorização é de outro CT-e: cteProc/protCTe/infProt/chCTe traz \"%1\", "
                                               "mas a chave do CT-e (atributo Id de cteProc/CTe/infCte) é %2.")
                                    .arg(chaveProtocolo.left(60), chave));
    if (const auto evento = cancelamentoRegistrado(importacao.raiz().xml(), chave))
        throw ErroImportacaoCTe(QStringLiteral("O CT-e está cancelado: o arquivo traz o evento de cancelamento "
                                               "(infEvento/tpEvento 110111%1).")
                                    .arg(*evento) +
                                naoImportavel);
    const QString ambienteCTe = TextoCaminho(importacao.infCte(), QStringLiteral("ide/tpAmb")).trimmed();
    const QString ambienteProtocolo = infProt.texto("tpAmb").trimmed();
    if ((ambienteCTe == QLatin1String("2") || ambienteProtocolo == QLatin1String("2")) && !empresaEmHomologacao)
        throw ErroImportacaoCTe(QStringLiteral("O CT-e foi emitido em ambiente de homologação (%1 2), sem valor fiscal, "
                                               "e a empresa não emite CT-e em homologação.")
                                    .arg(ambienteCTe == QLatin1String("2") ? QStringLiteral("cteProc/CTe/infCte/ide/tpAmb")
                                                                           : QStringLiteral("cteProc/protCTe/infProt/tpAmb")));
}

bool EmpresaEmiteEmHomologacao(db::Connection& conexao, double empresa)
{
    const QVariant ambiente = db::Query::scalar(
        conexao, QStringLiteral("SELECT IDENTIFICACAO_AMBIENTE_CTE FROM ZORVA_NFE.PARAMETROS WHERE CODIGO_EMPRESA = :empresa"),
        {{QStringLiteral("empresa"), empresa}});
    return !ambiente.isNull() && ambiente.toInt() == 2;
}

void VerificaCTeImportavel(const ImportacaoCTe& importacao, db::Connection& conexao, double empresa)
{
    const QString chave = VerificaChaveAcesso(importacao);
    VerificaAutorizacao(importacao, chave, EmpresaEmiteEmHomologacao(conexao, empresa));
}

} // namespace zorva::cte_import
