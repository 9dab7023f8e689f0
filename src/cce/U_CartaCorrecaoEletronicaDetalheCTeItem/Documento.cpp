// The document group: one document the CT-e carries, an NF-e (its key and PIN) or another
// document (series, number, date, taxes, totals, CFOP).
#include "Apoio.h"
#include "U_CartaCorrecaoEletronicaDetalheCTeItem.h"

#include "cte/U_CteApoio.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "platform/ui/Colors.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/StdCtrls.h"
#include "shell/NumEdit.h"

#include <QGridLayout>
#include <QHBoxLayout>

namespace zorva {

namespace {

const QList<std::pair<QString, QString>> kRotulosDocumento = {
    {QStringLiteral("lblDocumentoAtualSerie"), QStringLiteral("Série")},
    {QStringLiteral("lblDocumentoAtualNumero"), QStringLiteral("Número")},
    {QStringLiteral("lblDocumentoAtualData"), QStringLiteral("Data Emissão")},
    {QStringLiteral("lblDocumentoAtualCFOP"), QStringLiteral("CFOP")},
    {QStringLiteral("lblDocumentoAtualBCICMS"), QStringLiteral("Base ICMS")},
    {QStringLiteral("lblDocumentoAtualValorICMS"), QStringLiteral("Valor ICMS")},
    {QStringLiteral("lblDocumentoAtualBCICMSST"), QStringLiteral("Base ICMS ST")},
    {QStringLiteral("lblDocumentoAtualValorICMSST"), QStringLiteral("Valor ICMS ST")},
    {QStringLiteral("lblDocumentoAtualTotalProdutos"), QStringLiteral("Total Produtos")},
    {QStringLiteral("lblDocumentoAtualTotalNota"), QStringLiteral("Total Nota")},
};
const QList<std::pair<QString, QString>> kRotulosNFe = {
    {QStringLiteral("lblDocumentoAtualNFeChave"), QStringLiteral("Chave Acesso")},
    {QStringLiteral("lblDocumentoAtualNFeNumero"), QStringLiteral("Número NFe")},
    {QStringLiteral("lblDocumentoAtualNFePIN"), QStringLiteral("PIN")},
};

QString dinheiro(double valor)
{
    return text::FormatFloat(QStringLiteral("0.00"), valor);
}

} // namespace

void TF_CartaCorrecaoEletronicaDetalheCTeItem::montaDocumento()
{
    QHBoxLayout* l = cce_item::lados(pnlCampoComposto);
    pnlDocumentoAtual = cce_item::painelDados(pnlCampoComposto, l, QStringLiteral("pnlDocumentoAtual"), rotulos_, kRotulosDocumento);
    pnlDocumentoNovo = new ui::TPanel(pnlCampoComposto, QStringLiteral("pnlDocumentoNovo"));
    auto* g = new QGridLayout(pnlDocumentoNovo);
    int linha = 0;
    const auto campo = [&](const QString& titulo, QWidget* controle, QWidget* extra = nullptr, QWidget* mais = nullptr) {
        g->addWidget(new ui::TLabel(pnlDocumentoNovo, {}, titulo), linha, 0);
        g->addWidget(controle, linha, 1);
        if (extra)
            g->addWidget(extra, linha, 2);
        if (mais)
            g->addWidget(mais, linha, 3);
        ++linha;
    };
    const auto valor = [this](const char* nome) { return new ui::TcxCalcEdit(pnlDocumentoNovo, QString::fromLatin1(nome)); };
    edtNovoDocumentoSerie = new ui::TEdit(pnlDocumentoNovo, QStringLiteral("edtNovoDocumentoSerie"));
    edtNovoDocumentoNumero = valor("edtNovoDocumentoNumero");
    edtNovoDocumentoDataEmissao = new ui::TcxDateEdit(pnlDocumentoNovo, QStringLiteral("edtNovoDocumentoDataEmissao"));
    edtNovoDocumentoCFOP = new TNumEdit(pnlDocumentoNovo, QStringLiteral("edtNovoDocumentoCFOP"));
    edtNovoDocumentoCFOP->setDecimals(0);
    edtNovoDocumentoCFOP->setShowSeparator(false);
    btnNovoDocumentoCFOP = new ui::TSpeedButton(pnlDocumentoNovo, QStringLiteral("btnNovoDocumentoCFOP"), QStringLiteral("..."));
    lblNovoDocumentoCFOP = new ui::TLabel(pnlDocumentoNovo, QStringLiteral("lblNovoDocumentoCFOP"));
    edtNovoDocumentoBCICMS = valor("edtNovoDocumentoBCICMS");
    edtNovoDocumentoValorICMS = valor("edtNovoDocumentoValorICMS");
    edtNovoDocumentoBCICMSST = valor("edtNovoDocumentoBCICMSST");
    edtNovoDocumentoValorICMSST = valor("edtNovoDocumentoValorICMSST");
    edtNovoDocumentoTotalProdutos = valor("edtNovoDocumentoTotalProdutos");
    edtNovoDocumentoTotalNota = valor("edtNovoDocumentoTotalNota");
    campo(QStringLiteral("Série"), edtNovoDocumentoSerie);
    campo(QStringLiteral("Número"), edtNovoDocumentoNumero);
    campo(QStringLiteral("Data Emissão"), edtNovoDocumentoDataEmissao);
    campo(QStringLiteral("CFOP"), edtNovoDocumentoCFOP, btnNovoDocumentoCFOP, lblNovoDocumentoCFOP);
    campo(QStringLiteral("Base ICMS"), edtNovoDocumentoBCICMS);
    campo(QStringLiteral("Valor ICMS"), edtNovoDocumentoValorICMS);
    campo(QStringLiteral("Base ICMS ST"), edtNovoDocumentoBCICMSST);
    campo(QStringLiteral("Valor ICMS ST"), edtNovoDocumentoValorICMSST);
    campo(QStringLiteral("Total Produtos"), edtNovoDocumentoTotalProdutos);
    campo(QStringLiteral("Total Nota"), edtNovoDocumentoTotalNota);
    l->addWidget(pnlDocumentoNovo);

    QHBoxLayout* n = cce_item::lados(pnlCampoComposto);
    pnlDocumentoNFeAtual = cce_item::painelDados(pnlCampoComposto, n, QStringLiteral("pnlDocumentoNFeAtual"), rotulos_, kRotulosNFe);
    pnlDocumentoNFeNovo = new ui::TPanel(pnlCampoComposto, QStringLiteral("pnlDocumentoNFeNovo"));
    auto* gn = new QGridLayout(pnlDocumentoNFeNovo);
    edtNovoDocumentoNFeChave = new ui::TEdit(pnlDocumentoNFeNovo, QStringLiteral("edtNovoDocumentoNFeChave"));
    edtNovoDocumentoNFeChave->setMaxLength(44);
    edtNovoDocumentoNFePIN = new ui::TEdit(pnlDocumentoNFeNovo, QStringLiteral("edtNovoDocumentoNFePIN"));
    edtNovoDocumentoNFePIN->setMaxLength(9);
    lblNovoDocumentoNFeNumero = new ui::TLabel(pnlDocumentoNFeNovo, QStringLiteral("lblNovoDocumentoNFeNumero"));
    gn->addWidget(new ui::TLabel(pnlDocumentoNFeNovo, {}, QStringLiteral("Chave Acesso")), 0, 0);
    gn->addWidget(edtNovoDocumentoNFeChave, 0, 1);
    gn->addWidget(new ui::TLabel(pnlDocumentoNFeNovo, {}, QStringLiteral("Número NFe")), 1, 0);
    gn->addWidget(lblNovoDocumentoNFeNumero, 1, 1);
    gn->addWidget(new ui::TLabel(pnlDocumentoNFeNovo, {}, QStringLiteral("PIN")), 2, 0);
    gn->addWidget(edtNovoDocumentoNFePIN, 2, 1);
    n->addWidget(pnlDocumentoNFeNovo);

    edtNovoDocumentoCFOP->OnExit = ui::handler(this, &TF_CartaCorrecaoEletronicaDetalheCTeItem::edtNovoDocumentoCFOPExit);
    btnNovoDocumentoCFOP->OnClick = ui::handler(this, &TF_CartaCorrecaoEletronicaDetalheCTeItem::btnNovoDocumentoCFOPClick);
    edtNovoDocumentoNFeChave->OnExit = ui::handler(this, &TF_CartaCorrecaoEletronicaDetalheCTeItem::edtNovoDocumentoNFeChaveExit);
    cce_item::ligaF3(edtNovoDocumentoCFOP, btnNovoDocumentoCFOP);
}

void TF_CartaCorrecaoEletronicaDetalheCTeItem::limparDocumentoAtual()
{
    rDocumentoAtual = {};
    for (const auto& [nome, titulo] : kRotulosDocumento + kRotulosNFe)
        rotulo(nome)->setCaption({});
}

void TF_CartaCorrecaoEletronicaDetalheCTeItem::limparDocumentoNovo(bool editavel)
{
    edtNovoDocumentoNFeChave->clear();
    edtNovoDocumentoNFePIN->clear();
    lblNovoDocumentoNFeNumero->setCaption({});
    edtNovoDocumentoSerie->clear();
    edtNovoDocumentoNumero->clear();
    edtNovoDocumentoDataEmissao->setDate({});
    lblNovoDocumentoCFOP->setCaption({});
    for (ui::TcxCalcEdit* e : {edtNovoDocumentoBCICMS, edtNovoDocumentoValorICMS, edtNovoDocumentoBCICMSST,
                               edtNovoDocumentoValorICMSST, edtNovoDocumentoTotalProdutos, edtNovoDocumentoTotalNota})
        e->clear();
    carregarDocumentoNovo();
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{
             edtNovoDocumentoSerie, edtNovoDocumentoNumero, edtNovoDocumentoDataEmissao, edtNovoDocumentoCFOP,
             edtNovoDocumentoBCICMS, edtNovoDocumentoValorICMS, edtNovoDocumentoBCICMSST, edtNovoDocumentoValorICMSST,
             edtNovoDocumentoTotalProdutos, edtNovoDocumentoTotalNota, edtNovoDocumentoNFeChave, edtNovoDocumentoNFePIN}) {
        c->setReadOnly(!editavel);
        c->setColor(editavel ? ui::clWindow : ui::clBtnFace);
    }
    btnNovoDocumentoCFOP->setEnabled(editavel);
}

void TF_CartaCorrecaoEletronicaDetalheCTeItem::carregarDocumentoNovo()
{
    TDocumento& d = rNovoDocumento;
    d.idCteDocumento = rDocumentoAtual.idCteDocumento;
    d.numeroItemAlterado = rDocumentoAtual.numeroItemAlterado;
    d.serie = edtNovoDocumentoSerie->text().left(3);
    d.numero = edtNovoDocumentoNumero->Value();
    d.dataEmissao = QDateTime(edtNovoDocumentoDataEmissao->Date(), {});
    d.baseCalculoIcms = edtNovoDocumentoBCICMS->Value();
    d.valorIcms = edtNovoDocumentoValorICMS->Value();
    d.baseCalculoIcmsSt = edtNovoDocumentoBCICMSST->Value();
    d.valorIcmsSt = edtNovoDocumentoValorICMSST->Value();
    d.valorTotalProdutos = edtNovoDocumentoTotalProdutos->Value();
    d.valorTotal = edtNovoDocumentoTotalNota->Value();
    d.codigoNaturezaOperacao = edtNovoDocumentoCFOP->Value();
    d.nfeChaveAcesso = edtNovoDocumentoNFeChave->text().left(44);
    d.nfePin = edtNovoDocumentoNFePIN->text().left(9);
}

void TF_CartaCorrecaoEletronicaDetalheCTeItem::atualDocumento(double codigo)
{
    const cce_item::Linha l = cce_item::umaLinha(
        QStringLiteral("SELECT D.*, N.NOME NOME_CFOP,\n"
                       "       (SELECT COUNT(*) FROM ZORVA_FIS.CTE_DOCUMENTO X\n"
                       "         WHERE X.ID_CTE = D.ID_CTE AND X.ID_CTE_DOCUMENTO <= D.ID_CTE_DOCUMENTO) ITEM\n"
                       "  FROM ZORVA_FIS.CTE_DOCUMENTO D\n"
                       "  LEFT JOIN ZORVA_MAT.NATUREZA_OPERACAO N ON N.CODIGO_NATUREZA_OPERACAO = D.CODIGO_NATUREZA_OPERACAO\n"
                       " WHERE D.ID_CTE = :id AND D.ID_CTE_DOCUMENTO = :codigo"),
        {{QStringLiteral("id"), qint64(vIdCTe)}, {QStringLiteral("codigo"), qint64(codigo)}});
    if (l.isEmpty()) {
        limparDocumentoAtual();
        limparDocumentoNovo(false);
        aviso(QStringLiteral("ATENÇÃO: Documento não cadastrado!"), ui::mtInformation);
    }
    const auto numero = [&l](const char* c) { return l.value(QString::fromLatin1(c)).toDouble(); };
    TDocumento& d = rDocumentoAtual;
    d.idCteDocumento = codigo;
    d.serie = l.value(QStringLiteral("SERIE")).toString();
    d.numero = numero("NUMERO");
    d.dataEmissao = l.value(QStringLiteral("DATA_EMISSAO")).toDateTime();
    d.baseCalculoIcms = numero("BASE_CALCULO_ICMS");
    d.valorIcms = numero("VALOR_ICMS");
    d.baseCalculoIcmsSt = numero("BASE_CALCULO_ICMS_ST");
    d.valorIcmsSt = numero("VALOR_ICMS_ST");
    d.valorTotalProdutos = numero("VALOR_TOTAL_PRODUTOS");
    d.valorTotal = numero("VALOR_TOTAL");
    d.codigoNaturezaOperacao = numero("CODIGO_NATUREZA_OPERACAO");
    d.nfeChaveAcesso = l.value(QStringLiteral("NFE_CHAVE_ACESSO")).toString();
    d.nfePin = l.value(QStringLiteral("NFE_PIN")).toString();
    d.cnpj = l.value(QStringLiteral("CNPJ")).toString();
    d.inscricaoEstadual = l.value(QStringLiteral("INSCRICAO_ESTADUAL")).toString();
    d.numeroItemAlterado = l.value(QStringLiteral("ITEM")).toInt();
    const auto mostra = [this](const char* nome, const QString& texto) { rotulo(QString::fromLatin1(nome))->setCaption(texto); };
    mostra("lblDocumentoAtualNFeChave", d.nfeChaveAcesso);
    mostra("lblDocumentoAtualNFeNumero", d.nfeChaveAcesso.mid(25, 9));
    mostra("lblDocumentoAtualNFePIN", d.nfePin);
    mostra("lblDocumentoAtualSerie", d.serie);
    mostra("lblDocumentoAtualNumero", cce_item::textoNumero(d.numero));
    mostra("lblDocumentoAtualData", text::FormatDateTime(QStringLiteral("dd/mm/yyyy"), d.dataEmissao));
    mostra("lblDocumentoAtualCFOP", cce_item::textoNumero(d.codigoNaturezaOperacao) + QStringLiteral(" - ")
                                        + l.value(QStringLiteral("NOME_CFOP")).toString());
    mostra("lblDocumentoAtualBCICMS", dinheiro(d.baseCalculoIcms));
    mostra("lblDocumentoAtualValorICMS", dinheiro(d.valorIcms));
    mostra("lblDocumentoAtualBCICMSST", dinheiro(d.baseCalculoIcmsSt));
    mostra("lblDocumentoAtualValorICMSST", dinheiro(d.valorIcmsSt));
    mostra("lblDocumentoAtualTotalProdutos", dinheiro(d.valorTotalProdutos));
    mostra("lblDocumentoAtualTotalNota", dinheiro(d.valorTotal));
}

void TF_CartaCorrecaoEletronicaDetalheCTeItem::edtNovoDocumentoCFOPExit(QObject*)
{
    if (edtNovoDocumentoCFOP->Value() <= 0) {
        lblNovoDocumentoCFOP->setCaption({});
        return;
    }
    lblNovoDocumentoCFOP->setCaption(
        db::Query::scalar(BaseDados(),
                          QStringLiteral("SELECT NOME FROM ZORVA_MAT.NATUREZA_OPERACAO WHERE CODIGO_NATUREZA_OPERACAO = :codigo"),
                          {{QStringLiteral("codigo"), qint64(edtNovoDocumentoCFOP->Value())}})
            .toString());
}

void TF_CartaCorrecaoEletronicaDetalheCTeItem::btnNovoDocumentoCFOPClick(QObject*)
{
    if (btnNovoDocumentoCFOP->isEnabled())
        btnPesquisa(QStringLiteral("SELECT CODIGO_NATUREZA_OPERACAO \"Código\", NOME \"Descrição\" "
                                   "FROM ZORVA_MAT.NATUREZA_OPERACAO ORDER BY CODIGO_NATUREZA_OPERACAO"),
                    edtNovoDocumentoCFOP, true);
}

void TF_CartaCorrecaoEletronicaDetalheCTeItem::edtNovoDocumentoNFeChaveExit(QObject*)
{
    const QString chave = edtNovoDocumentoNFeChave->text();
    if (!chave.isEmpty())
        lblNovoDocumentoNFeNumero->setCaption(chave.mid(25, 9));
}

void TF_CartaCorrecaoEletronicaDetalheCTeItem::itensDocumento()
{
    if (edtValorAtual->Value() <= 0)
        aviso(QStringLiteral("ATENÇÃO! É necessário informar o Documento Atual. Por favor verifique."), ui::mtWarning);
    carregarDocumentoNovo();
    const TDocumento& a = rDocumentoAtual;
    const TDocumento& n = rNovoDocumento;
    const int item = a.numeroItemAlterado;
    const double id = a.idCteDocumento;
    if (campoCTe(QStringLiteral("REMETENTE_MODELO_DOCUMENTO")).toInt() == 55) {
        if (n.nfeChaveAcesso != a.nfeChaveAcesso && !cce_item::chaveAcessoValida(n.nfeChaveAcesso))
            aviso(QStringLiteral("ATENÇÃO! A Chave de Acesso (") + n.nfeChaveAcesso
                      + QStringLiteral(") da NFe é inválida. Por favor verifique."),
                  ui::mtWarning);
        itemCampo(QStringLiteral("NFE_CHAVE_ACESSO"), a.nfeChaveAcesso, n.nfeChaveAcesso, Comparacao::Exata, item, id);
        itemCampo(QStringLiteral("NFE_PIN"), a.nfePin, n.nfePin, Comparacao::Exata, item, id);
        return;
    }
    itemCampo(QStringLiteral("SERIE"), a.serie, n.serie, Comparacao::Maiuscula, item, id);
    itemNumero(QStringLiteral("NUMERO"), a.numero, n.numero, item, id);
    if (a.dataEmissao != n.dataEmissao)
        itemCampo(QStringLiteral("DATA_EMISSAO"), cce_item::textoData(a.dataEmissao), cce_item::textoData(n.dataEmissao),
                  Comparacao::Exata, item, id, true, true);
    itemNumero(QStringLiteral("BASE_CALCULO_ICMS"), a.baseCalculoIcms, n.baseCalculoIcms, item, id);
    itemNumero(QStringLiteral("VALOR_ICMS"), a.valorIcms, n.valorIcms, item, id);
    itemNumero(QStringLiteral("BASE_CALCULO_ICMS_ST"), a.baseCalculoIcmsSt, n.baseCalculoIcmsSt, item, id);
    itemNumero(QStringLiteral("VALOR_ICMS_ST"), a.valorIcmsSt, n.valorIcmsSt, item, id);
    itemNumero(QStringLiteral("VALOR_TOTAL_PRODUTOS"), a.valorTotalProdutos, n.valorTotalProdutos, item, id);
    itemNumero(QStringLiteral("VALOR_TOTAL"), a.valorTotal, n.valorTotal, item, id);
    itemNumero(QStringLiteral("CODIGO_NATUREZA_OPERACAO"), a.codigoNaturezaOperacao, n.codigoNaturezaOperacao, item, id);
}

} // namespace zorva
