#include "DocumentoNFe.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "edoc/manager/DocumentoTX2.h"

#include <QHash>
#include <stdexcept>

namespace zorva {

void validarSerieEmitentePessoaFisica(const QString& tipoPessoa, const QString& serie)
{
    if (tipoPessoa != QLatin1String("F"))
        return;
    bool ok = false;
    const int numero = serie.trimmed().toInt(&ok);
    if (!ok)
        throw std::runtime_error(("'" + serie + "' is not a valid integer value").toStdString());
    if (numero < 920 || numero > 969)
        throw std::runtime_error(("Atenção! Série " + serie + " não permitida para emitente Pessoa Física. "
                                  "Para este tipo de emitente utilize série entre 920 e 969").toStdString());
}

bool codigoPagamentoAntesDaVigencia(const QString& codigoPagamento, const QDate& hoje, const QDateTime& referencia)
{
    static const QStringList novos{QStringLiteral("16"), QStringLiteral("17"), QStringLiteral("18"), QStringLiteral("19")};
    return novos.contains(codigoPagamento.trimmed()) && QDateTime(hoje, QTime(0, 0)) < referencia;
}

QStringList linhasEmailNFe(const QString& destinatario, const QString& transportadora, const QString& numero)
{
    QStringList linhas;
    if (!destinatario.isEmpty()) {
        linhas << QStringLiteral("EmailDestinatario=") + destinatario;
        if (!transportadora.isEmpty())
            linhas << QStringLiteral("EmailCCo=") + transportadora;
    } else if (!transportadora.isEmpty()) {
        linhas << QStringLiteral("EmailDestinatario=") + transportadora;
    }
    if (linhas.isEmpty())
        return linhas;
    linhas << QStringLiteral("Assunto=NOTA FISCAL ELETRÔNICA : ") + numero
           << QStringLiteral("Texto=Segue em anexo o XML e o PDF da Nota Fiscal Eletrônica ")
           << QStringLiteral("AnexaPDF=1");
    return linhas;
}

namespace {

// Sizes of the taxpayer manual for the tags whose values come from typed data.
const QHash<QString, int>& tamanhos()
{
    static const QHash<QString, int> t{
        {QStringLiteral("NATOP_B04"), 60},   {QStringLiteral("XNOME_C03"), 60},  {QStringLiteral("XFANT_C04"), 60},
        {QStringLiteral("XLGR_C06"), 60},    {QStringLiteral("NRO_C07"), 60},    {QStringLiteral("XCPL_C08"), 60},
        {QStringLiteral("XBAIRRO_C09"), 60}, {QStringLiteral("XMUN_C11"), 60},   {QStringLiteral("IE_C17"), 14},
        {QStringLiteral("XNOME_E04"), 60},   {QStringLiteral("XLGR_E06"), 60},   {QStringLiteral("NRO_E07"), 60},
        {QStringLiteral("XBAIRRO_E09"), 60}, {QStringLiteral("XMUN_E11"), 60},   {QStringLiteral("IE_E17"), 14},
        {QStringLiteral("EMAIL_E19"), 60},   {QStringLiteral("XNOME_X06"), 60},  {QStringLiteral("XENDER_X08"), 60},
        {QStringLiteral("XMUN_X09"), 60},    {QStringLiteral("ESP_X28"), 60},    {QStringLiteral("MARCA_X29"), 60},
        {QStringLiteral("INFCPL_Z03"), 5000}, {QStringLiteral("CPROD_I02"), 60}, {QStringLiteral("XPROD_I04"), 120},
        {QStringLiteral("NCM_I05"), 8},      {QStringLiteral("CFOP_I08"), 4},    {QStringLiteral("UCOM_I09"), 6},
        {QStringLiteral("UTRIB_I13"), 6},    {QStringLiteral("INFADPROD_V01"), 500}, {QStringLiteral("XPED_I60"), 15},
        {QStringLiteral("XTEXTO_Z06"), 60},  {QStringLiteral("XCAMPO_Z05"), 20},
    };
    return t;
}

// Tags every NF-e carries in its header.
const QStringList& obrigatoriasCabecalho()
{
    static const QStringList t{QStringLiteral("CUF_B02"),     QStringLiteral("NATOP_B04"),  QStringLiteral("SERIE_B07"),
                               QStringLiteral("NNF_B08"),     QStringLiteral("DHEMI_B09"),  QStringLiteral("TPNF_B11"),
                               QStringLiteral("CMUNFG_B12"),  QStringLiteral("TPEMIS_B22"), QStringLiteral("TPAMB_B24"),
                               QStringLiteral("FINNFE_B25"),  QStringLiteral("XNOME_C03"),  QStringLiteral("UF_C12"),
                               QStringLiteral("MODFRETE_X02")};
    return t;
}

// Tags every item carries.
const QStringList& obrigatoriasItem()
{
    static const QStringList t{QStringLiteral("CPROD_I02"), QStringLiteral("XPROD_I04"), QStringLiteral("NCM_I05"),
                               QStringLiteral("CFOP_I08"),  QStringLiteral("UCOM_I09"),  QStringLiteral("QCOM_I10"),
                               QStringLiteral("VPROD_I11")};
    return t;
}

[[noreturn]] void recusar(const QString& numero, const QString& texto)
{
    throw std::runtime_error(("Atenção! NF-e " + numero + ": " + texto).toStdString());
}

void exigir(const QHash<QString, QString>& valores, const QStringList& tags, const QString& numero, const QString& onde)
{
    for (const QString& tag : tags)
        if (valores.value(tag).isEmpty())
            recusar(numero, QStringLiteral("a tag ") + tag + QStringLiteral(" é obrigatória e não foi informada") + onde + '.');
}

} // namespace

void validarTextoNFe(const QStringList& linhas, const QString& numero)
{
    QHash<QString, QString> cabecalho;
    QHash<QString, QString> item;
    int numeroItem = 0;
    bool dentroItem = false;
    auto fecharItem = [&] {
        const QString onde = QStringLiteral(" no item ") + QString::number(numeroItem);
        exigir(item, obrigatoriasItem(), numero, onde);
        if (item.value(QStringLiteral("CST_N12")).isEmpty() && item.value(QStringLiteral("CSOSN_N12A")).isEmpty())
            recusar(numero, QStringLiteral("o item ") + QString::number(numeroItem)
                                + QStringLiteral(" não tem código de tributação do ICMS (tag CST_N12 ou CSOSN_N12a)."));
    };
    for (const QString& linha : linhas) {
        if (linha == QLatin1String("INCLUIRITEM")) {
            dentroItem = true;
            item.clear();
            ++numeroItem;
            continue;
        }
        if (linha == QLatin1String("SALVARITEM")) {
            fecharItem();
            dentroItem = false;
            continue;
        }
        const qsizetype igual = linha.indexOf(QLatin1Char('='));
        if (igual <= 0)
            continue;
        const QString tag = linha.left(igual).toUpper();
        const QString valor = linha.mid(igual + 1);
        const int limite = tamanhos().value(tag, 0);
        if (limite > 0 && valor.size() > limite)
            recusar(numero, QStringLiteral("o valor da tag ") + linha.left(igual) + QStringLiteral(" tem ")
                                + QString::number(valor.size()) + QStringLiteral(" caracteres; o máximo é ")
                                + QString::number(limite) + '.');
        (dentroItem ? item : cabecalho).insert(tag, valor);
    }
    exigir(cabecalho, obrigatoriasCabecalho(), numero, QString());
}

void gravarTX2NFe(const TNFe& nfe)
{
    try {
        db::Connection* conexao = db::Connection::byName(QStringLiteral("Data_Base"));
        if (!conexao)
            return;
        db::Query::run(*conexao, QStringLiteral("UPDATE ZORVA_NFE.NOTA_FISCAL SET ARQUIVO_TX2 = :ARQUIVO WHERE ID_NOTA_FISCAL = :ID"),
                       {{QStringLiteral("ARQUIVO"), textoTX2(nfe.NFe)}, {QStringLiteral("ID"), qint64(nfe.id_nota)}});
    } catch (const std::exception&) {
        // The stored text is only a record of the attempt; the send goes on without it.
    }
}

} // namespace zorva
