// The code edits of the groups chosen by code (current and new occurrence, their look-ups), the
// place groups (a city of the CT-e) and the service type.
#include "Apoio.h"
#include "U_CartaCorrecaoEletronicaDetalheCTeItem.h"

#include "cte/U_CteApoio.h"
#include "platform/db/Query.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/StdCtrls.h"
#include "shell/NumEdit.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zorva {

namespace {

const QString kSqlCidades = QStringLiteral(
    "SELECT CODIGO \"Código\", DESCRICAO \"Descrição\", UF \"UF\", CODIGO_MUNICIPIO_IBGE \"Código IBGE\"\n"
    "  FROM ZORVA_FIN.CIDADE ORDER BY DESCRICAO");

const QString kSqlCidade = QStringLiteral(
    "SELECT ID_CIDADE, DESCRICAO, UF, CODIGO_MUNICIPIO_IBGE FROM ZORVA_FIN.CIDADE WHERE CODIGO = :codigo");

const QStringList kTiposServico = {QStringLiteral("Normal"), QStringLiteral("Subcontratação"), QStringLiteral("Redespacho"),
                                   QStringLiteral("Redespacho Intermediário"), QStringLiteral("Vinculado a Multimodal")};

QList<std::pair<QString, QString>> rotulosLocal(const QString& lado)
{
    return {{QStringLiteral("lblLocal") + lado + QStringLiteral("Cidade"), QStringLiteral("Cidade")},
            {QStringLiteral("lblLocal") + lado + QStringLiteral("IBGE"), QStringLiteral("Código IBGE")},
            {QStringLiteral("lblLocal") + lado + QStringLiteral("UF"), QStringLiteral("UF")}};
}

} // namespace

void TF_CartaCorrecaoEletronicaDetalheCTeItem::montaLocalServico()
{
    QHBoxLayout* l = cce_item::lados(pnlCampoComposto);
    pnlLocalAtual = cce_item::painelDados(pnlCampoComposto, l, QStringLiteral("pnlLocalAtual"), rotulos_,
                                          rotulosLocal(QStringLiteral("Atual")));
    pnlNovoLocal = cce_item::painelDados(pnlCampoComposto, l, QStringLiteral("pnlNovoLocal"), rotulos_,
                                         rotulosLocal(QStringLiteral("Novo")));

    QHBoxLayout* s = cce_item::lados(pnlCampoComposto);
    pnlTipoServicoAtual = new ui::TPanel(pnlCampoComposto, QStringLiteral("pnlTipoServicoAtual"));
    (new QVBoxLayout(pnlTipoServicoAtual))->addWidget(cbb_tiposervicoatual = new ui::TComboBox(pnlTipoServicoAtual, QStringLiteral("cbb_tiposervicoatual")));
    cbb_tiposervicoatual->setReadOnly(true);
    pnlTipoServicoNovo = new ui::TPanel(pnlCampoComposto, QStringLiteral("pnlTipoServicoNovo"));
    (new QVBoxLayout(pnlTipoServicoNovo))->addWidget(dblkcbb_tiposerviconovo = new ui::TComboBox(pnlTipoServicoNovo, QStringLiteral("dblkcbb_tiposerviconovo")));
    dblkcbb_tiposerviconovo->setItems(kTiposServico);
    dblkcbb_tiposerviconovo->OnExit = ui::handler(this, &TF_CartaCorrecaoEletronicaDetalheCTeItem::dblkcbb_tiposerviconovoExit);
    s->addWidget(pnlTipoServicoAtual);
    s->addWidget(pnlTipoServicoNovo);
}

void TF_CartaCorrecaoEletronicaDetalheCTeItem::edtValorAtualEnter(QObject*)
{
    ValorAtualOLD = edtValorAtual->Value();
}

void TF_CartaCorrecaoEletronicaDetalheCTeItem::edtValorAtualExit(QObject*)
{
    const QString g = grupo();
    const double codigo = edtValorAtual->Value();
    if (codigo <= 0) {
        if (g == QStringLiteral("Veículo")) {
            limparVeiculoAtual();
            limparVeiculoNovo();
        } else if (g == QLatin1String("Motorista")) {
            limparMotoristaAtual();
            limparMotoristaNovo();
        } else if (g == QLatin1String("Seguro")) {
            limparSeguroAtual();
            limparSeguroNovo(false);
        } else if (g == QLatin1String("Documentos")) {
            limparDocumentoAtual();
            limparDocumentoNovo(false);
        } else if (grupoLocal()) {
            limparLocalAtual();
            limparLocalNovo();
        }
        return;
    }
    if (g == QStringLiteral("Veículo"))
        atualVeiculo(codigo);
    else if (g == QLatin1String("Motorista"))
        atualMotorista(codigo);
    else if (g == QLatin1String("Seguro"))
        atualSeguro(codigo);
    else if (g == QLatin1String("Documentos"))
        atualDocumento(codigo);
    else if (grupoLocal())
        atualLocal(codigo);
    else
        return;
    if (codigo == ValorAtualOLD)
        return;
    if (g == QStringLiteral("Veículo") || g == QLatin1String("Motorista") || grupoLocal()) {
        edtNovoValor->setValue(0);
        if (g == QStringLiteral("Veículo"))
            limparVeiculoNovo();
        else if (g == QLatin1String("Motorista"))
            limparMotoristaNovo();
        else
            limparLocalNovo();
    } else if (g == QLatin1String("Seguro")) {
        limparSeguroNovo(true);
    } else if (g == QLatin1String("Documentos")) {
        limparDocumentoNovo(true);
        const TDocumento& d = rDocumentoAtual;
        edtNovoDocumentoSerie->setText(d.serie);
        edtNovoDocumentoNumero->setValue(d.numero);
        edtNovoDocumentoDataEmissao->setDate(d.dataEmissao.date());
        edtNovoDocumentoCFOP->setValue(d.codigoNaturezaOperacao);
        edtNovoDocumentoCFOPExit(edtNovoDocumentoCFOP);
        edtNovoDocumentoBCICMS->setValue(d.baseCalculoIcms);
        edtNovoDocumentoValorICMS->setValue(d.valorIcms);
        edtNovoDocumentoBCICMSST->setValue(d.baseCalculoIcmsSt);
        edtNovoDocumentoValorICMSST->setValue(d.valorIcmsSt);
        edtNovoDocumentoTotalProdutos->setValue(d.valorTotalProdutos);
        edtNovoDocumentoTotalNota->setValue(d.valorTotal);
        carregarDocumentoNovo();
    }
}

void TF_CartaCorrecaoEletronicaDetalheCTeItem::edtNovoValorExit(QObject*)
{
    const QString g = grupo();
    const double codigo = edtNovoValor->Value();
    if (codigo <= 0) {
        if (g == QStringLiteral("Veículo"))
            limparVeiculoNovo();
        else if (g == QLatin1String("Motorista"))
            limparMotoristaNovo();
        else if (grupoLocal())
            limparLocalNovo();
        return;
    }
    if (g == QStringLiteral("Veículo"))
        novoVeiculo(codigo);
    else if (g == QLatin1String("Motorista"))
        novoMotorista(codigo);
    else if (grupoLocal())
        novoLocal(codigo);
}

void TF_CartaCorrecaoEletronicaDetalheCTeItem::btnPesquisaValorAtualClick(QObject*)
{
    if (!btnPesquisaValorAtual->isEnabled())
        return;
    const QString g = grupo();
    const QString id = QString::number(qint64(vIdCTe));
    QString sql;
    if (g == QStringLiteral("Veículo"))
        sql = QStringLiteral(
                  "SELECT DISTINCT V.CODIGO_EQUIPAMENTO \"Código\", SUBSTR(E.DESCRICAO, 1, 30) \"Descrição\", "
                  "E.NUMERO_PLACA \"Placa\", NVL(R.DESCRICAO, 'Não Aplicável') \"Tipo Rodado\", "
                  "NVL(C.DESCRICAO, 'Não Aplicável') \"Tipo Carroceria\" FROM ZORVA_FIS.CTE_VEICULO V "
                  "LEFT JOIN ZORVA_FRO.EQUIPAMENTO E ON E.CODIGO_EQUIPAMENTO = V.CODIGO_EQUIPAMENTO "
                  "LEFT JOIN ZORVA_FIS.V_CTE_TIPO_RODADO R ON R.CODIGO = LPAD(E.TIPO_RODADO, 2, '0') "
                  "LEFT JOIN ZORVA_FIS.V_CTE_TIPO_CARROCERIA C ON C.CODIGO = LPAD(E.TIPO_CARROCERIA, 2, '0') "
                  "WHERE V.ID_CTE = %1")
                  .arg(id);
    else if (g == QLatin1String("Motorista"))
        sql = QStringLiteral("SELECT CODIGO_MOTORISTA \"Código\", CPF \"CPF\", NOME \"Nome\" FROM ZORVA_FIS.CTE_MOTORISTA "
                             "WHERE ID_CTE = %1")
                  .arg(id);
    else if (g == QLatin1String("Seguro"))
        sql = QStringLiteral("SELECT ID_CTE_SEGURO \"Código\", DECODE(RESPONSAVEL_SEGURO, 0, 'Remetente', 1, 'Expedidor', "
                             "2, 'Recebedor', 3, 'Destinatário', 4, 'Emitente do CT-e', 5, 'Tomador de Serviço') \"Responsável\", "
                             "NOME_SEGURADORA \"Seguradora\", NUMERO_APOLICE \"Apólice\", VALOR_CARGA \"Valor Carga\" "
                             "FROM ZORVA_FIS.CTE_SEGURO WHERE ID_CTE = %1")
                  .arg(id);
    else if (g == QLatin1String("Documentos") && campoCTe(QStringLiteral("REMETENTE_MODELO_DOCUMENTO")).toInt() == 55)
        sql = QStringLiteral("SELECT ID_CTE_DOCUMENTO \"Código\", NFE_CHAVE_ACESSO \"Chave Acesso\", "
                             "SUBSTR(NFE_CHAVE_ACESSO, 26, 9) \"Número NFe\", NFE_PIN \"PIN\" FROM ZORVA_FIS.CTE_DOCUMENTO "
                             "WHERE ID_CTE = %1 AND NFE_CHAVE_ACESSO IS NOT NULL")
                  .arg(id);
    else if (g == QLatin1String("Documentos"))
        sql = QStringLiteral("SELECT ID_CTE_DOCUMENTO \"Código\", SERIE \"Série\", NUMERO \"Número\", DATA_EMISSAO \"Data Emissão\", "
                             "VALOR_ICMS \"Valor ICMS\", VALOR_ICMS_ST \"Valor ICMS ST\", VALOR_TOTAL \"Valor Nota\" "
                             "FROM ZORVA_FIS.CTE_DOCUMENTO WHERE ID_CTE = %1 AND NFE_CHAVE_ACESSO IS NULL")
                  .arg(id);
    else if (grupoLocal())
        sql = kSqlCidades;
    btnPesquisa(sql, edtValorAtual, true);
}

void TF_CartaCorrecaoEletronicaDetalheCTeItem::btnPesquisaNovoValorClick(QObject*)
{
    if (!btnPesquisaNovoValor->isEnabled())
        return;
    const QString g = grupo();
    QString sql;
    if (g == QStringLiteral("Veículo"))
        sql = QStringLiteral("SELECT DISTINCT E.CODIGO_EQUIPAMENTO \"Código\", SUBSTR(E.DESCRICAO, 1, 30) \"Descrição\", "
                             "REPLACE(E.NUMERO_PLACA, '-', ' ') \"Placa\", NVL(R.DESCRICAO, 'Não Aplicável') \"Tipo Rodado\", "
                             "NVL(C.DESCRICAO, 'Não Aplicável') \"Tipo Carroceria\", "
                             "DECODE(E.SITUACAO_BLOQUEIO, 'D', 'Desbloqueado', 'Bloqueado') \"Situação\" "
                             "FROM ZORVA_FRO.EQUIPAMENTO E "
                             "LEFT JOIN ZORVA_FIS.V_CTE_TIPO_RODADO R ON R.CODIGO = LPAD(E.TIPO_RODADO, 2, '0') "
                             "LEFT JOIN ZORVA_FIS.V_CTE_TIPO_CARROCERIA C ON C.CODIGO = LPAD(E.TIPO_CARROCERIA, 2, '0')");
    else if (g == QLatin1String("Motorista"))
        sql = QStringLiteral("SELECT F.CODIGO_FUNCIONARIO \"Código\", E.CPF_CNPJ \"CPF\", NVL(E.NOME, F.NOME) \"Nome\", "
                             "F.SITUACAO_BLOQUEIO \"Situação\" FROM ZORVA_RH.FUNCIONARIO F "
                             "LEFT JOIN ZORVA_VEN.ENTIDADE E ON E.ID_ENTIDADE = F.ID_ENTIDADE "
                             "WHERE F.CODIGO_FUNCAO = (SELECT CODIGO_FUNCAO_MOTORISTA FROM ZORVA.CONFIG_ZORVA) "
                             "ORDER BY F.CODIGO_FUNCIONARIO");
    else if (grupoLocal())
        sql = kSqlCidades;
    btnPesquisa(sql, edtNovoValor, true);
}

void TF_CartaCorrecaoEletronicaDetalheCTeItem::limparLocalAtual()
{
    rLocalAtual = {};
    for (const auto& [nome, titulo] : rotulosLocal(QStringLiteral("Atual")))
        rotulo(nome)->setCaption({});
}

void TF_CartaCorrecaoEletronicaDetalheCTeItem::limparLocalNovo()
{
    rNovoLocal = {};
    for (const auto& [nome, titulo] : rotulosLocal(QStringLiteral("Novo")))
        rotulo(nome)->setCaption({});
}

namespace {

TLocal localDaLinha(const cce_item::Linha& l, double codigo)
{
    return {l.value(QStringLiteral("ID_CIDADE")).toDouble(), codigo, l.value(QStringLiteral("DESCRICAO")).toString(),
            l.value(QStringLiteral("CODIGO_MUNICIPIO_IBGE")).toDouble(), l.value(QStringLiteral("UF")).toString(), 1};
}

} // namespace

void TF_CartaCorrecaoEletronicaDetalheCTeItem::atualLocal(double codigo)
{
    const cce_item::Linha l = cce_item::umaLinha(kSqlCidade, {{QStringLiteral("codigo"), qint64(codigo)}});
    if (l.isEmpty()) {
        limparLocalNovo();
        aviso(QStringLiteral("ATENÇÃO: Cidade não cadastrado!"), ui::mtInformation);
    }
    rLocalAtual = localDaLinha(l, codigo);
    rotulo(QStringLiteral("lblLocalAtualCidade"))->setCaption(rLocalAtual.descricaoCidade);
    rotulo(QStringLiteral("lblLocalAtualIBGE"))->setCaption(cce_item::textoNumero(rLocalAtual.codigoIBGE));
    rotulo(QStringLiteral("lblLocalAtualUF"))->setCaption(rLocalAtual.uf);
}

void TF_CartaCorrecaoEletronicaDetalheCTeItem::novoLocal(double codigo)
{
    const cce_item::Linha l = cce_item::umaLinha(kSqlCidade, {{QStringLiteral("codigo"), qint64(codigo)}});
    if (l.isEmpty()) {
        limparLocalNovo();
        aviso(QStringLiteral("ATENÇÃO: Cidade não cadastrado!"), ui::mtInformation);
    }
    rNovoLocal = localDaLinha(l, codigo);
    rotulo(QStringLiteral("lblLocalNovoCidade"))->setCaption(rNovoLocal.descricaoCidade);
    rotulo(QStringLiteral("lblLocalNovoIBGE"))->setCaption(cce_item::textoNumero(rNovoLocal.codigoIBGE));
    rotulo(QStringLiteral("lblLocalNovoUF"))->setCaption(rNovoLocal.uf);
}

void TF_CartaCorrecaoEletronicaDetalheCTeItem::itensLocal()
{
    if (edtValorAtual->Value() <= 0)
        aviso(QStringLiteral("ATENÇÃO!. É necessário informar o Código da Cidade Atual. Por favor verifique."), ui::mtWarning);
    if (edtNovoValor->Value() <= 0)
        aviso(QStringLiteral("ATENÇÃO!. É necessário informar o Código da Cidade Veículo. Por favor verifique."), ui::mtWarning);
    const QString g = grupo();
    const QStringList campos = g == QStringLiteral("Local Emissão")
                                   ? QStringList{"EMITENTE_CIDADE_CODIGO_IBGE", "EMITENTE_CIDADE", "EMITENTE_UF"}
                               : g == QStringLiteral("Local Início da Prestação")
                                   ? QStringList{"CIDADE_INI_CMUN", "CIDADE_INI_XMUN", "CIDADE_INI_UF"}
                                   : QStringList{"CIDADE_FIM_CMUN", "CIDADE_FIM_XMUN", "CIDADE_FIM_UF"};
    const double id = rNovoLocal.idCidade;
    itemNumero(campos[0], rLocalAtual.codigoIBGE, rNovoLocal.codigoIBGE, rLocalAtual.numeroItemAlterado, id);
    itemCampo(campos[1], rLocalAtual.descricaoCidade, rNovoLocal.descricaoCidade, Comparacao::Maiuscula,
              rNovoLocal.numeroItemAlterado, id);
    itemCampo(campos[2], rLocalAtual.uf, rNovoLocal.uf, Comparacao::Maiuscula, rNovoLocal.numeroItemAlterado, id);
}

void TF_CartaCorrecaoEletronicaDetalheCTeItem::carregarTipoServicoAtual()
{
    rTipoServicoAtual.idServico = campoCTe(QStringLiteral("TIPO_SERVICO")).toDouble();
}

void TF_CartaCorrecaoEletronicaDetalheCTeItem::carregarTipoServicoNovo()
{
    rTipoServicoNovo.idServico = dblkcbb_tiposerviconovo->ItemIndex();
}

void TF_CartaCorrecaoEletronicaDetalheCTeItem::dblkcbb_tiposerviconovoExit(QObject*)
{
    carregarTipoServicoNovo();
}

void TF_CartaCorrecaoEletronicaDetalheCTeItem::itensTipoServico()
{
    carregarTipoServicoNovo();
    if (rTipoServicoNovo.idServico < 0)
        return;
    itemNumero(QStringLiteral("TIPO_SERVICO"), rTipoServicoAtual.idServico, rTipoServicoNovo.idServico, 1, 0);
}

} // namespace zorva
