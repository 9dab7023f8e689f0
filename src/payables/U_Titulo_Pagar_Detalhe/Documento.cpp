// The tab "Documento": dates, value, currency, discounts and charges, bank and observations.
#include "U_Titulo_Pagar_Detalhe.h"

#include "payables/U_Titulo_Pagar.h"

#include "cte/DialogosCte.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zorva {

void TF_Titulo_Pagar_Detalhe::criaDocumento(ui::TTabSheet* aba)
{
    db::DataSource* fonte = lista_.DS_TituloPagar;
    // The fields on the left; the users and the observations beside them, so that the tab keeps
    // within a workstation's screen.
    auto* lados = new QHBoxLayout(aba);
    auto* painel = new ui::TPanel(aba, QStringLiteral("pnlDocumento"));
    lados->addWidget(painel);
    auto* coluna = new QVBoxLayout;
    lados->addLayout(coluna, 1);
    FichaCampos campos(*painel);
    const auto data = [&](const QString& nome, const QString& campo) {
        return ControleDados<ui::TDBDateEdit>(painel, nome, fonte, campo);
    };
    DBDateEdit1 = data(QStringLiteral("DBDateEdit1"), QStringLiteral("DATA_EMISSAO"));
    DBDateEdit1->setEnabled(false);
    DBDateEdit2 = data(QStringLiteral("DBDateEdit2"), QStringLiteral("DATA_VENCIMENTO_ORIGINAL"));
    DBDateEdit3 = data(QStringLiteral("DBDateEdit3"), QStringLiteral("DATA_VENCIMENTO"));
    DBEdit7 = CampoDados(painel, QStringLiteral("DBEdit7"), fonte, QStringLiteral("VALOR"));
    DBEdit4 = CampoDados(painel, QStringLiteral("DBEdit4"), fonte, QStringLiteral("CODIGO_INDICE"));
    b_indice = BotaoPesquisa(painel, QStringLiteral("b_indice"));
    DBText7 = TextoDados(painel, QStringLiteral("DBText7"), fonte, QStringLiteral("DESCRICAO_INDICE"));
    cxDBCalcEdit1 = CampoDados(painel, QStringLiteral("cxDBCalcEdit1"), fonte, QStringLiteral("DESCONTO"));
    DBComboBox1 = ControleDados<ui::TDBComboBox>(painel, QStringLiteral("DBComboBox1"), fonte,
                                                 QStringLiteral("DESC_TIPO_DESCONTO"));
    DBComboBox1->setItems({QStringLiteral("%"), QStringLiteral("$")});
    DBDateEdit4 = data(QStringLiteral("DBDateEdit4"), QStringLiteral("DATA_DESCONTO"));
    DBEdit16 = CampoDados(painel, QStringLiteral("DBEdit16"), fonte, QStringLiteral("DESCONTO_DIARIO"));
    DBEdit8 = CampoDados(painel, QStringLiteral("DBEdit8"), fonte, QStringLiteral("MULTA"));
    dbMultaPerc = CampoDados(painel, QStringLiteral("dbMultaPerc"), fonte, QStringLiteral("JUROS_MULTA"));
    DBEdit9 = CampoDados(painel, QStringLiteral("DBEdit9"), fonte, QStringLiteral("MORA_DIARIA"));
    dbMoraPerc = CampoDados(painel, QStringLiteral("dbMoraPerc"), fonte, QStringLiteral("JUROS_MORA"));
    DBEdit12 = CampoDados(painel, QStringLiteral("DBEdit12"), fonte, QStringLiteral("VALOR_JUROS"));
    DBEdit14 = CampoDados(painel, QStringLiteral("DBEdit14"), fonte, QStringLiteral("DESPESAS"));
    DBText_Abatimento = TextoDados(painel, QStringLiteral("DBText_Abatimento"), fonte, QStringLiteral("ABATIMENTO"));
    DBText_ValorAtualizado =
        TextoDados(painel, QStringLiteral("DBText_ValorAtualizado"), fonte, QStringLiteral("VALOR_ATUALIZADO"));
    DBText_ValorLiquido = TextoDados(painel, QStringLiteral("DBText_ValorLiquido"), fonte, QStringLiteral("VALOR_LIQUIDO"));
    DBEdit10 = CampoDados(painel, QStringLiteral("DBEdit10"), fonte, QStringLiteral("CODIGO_BANCO"));
    b_Banco = BotaoPesquisa(painel, QStringLiteral("b_Banco"));
    DBText8 = TextoDados(painel, QStringLiteral("DBText8"), fonte, QStringLiteral("NOME_BANCO"));
    DBEdit11 = CampoDados(painel, QStringLiteral("DBEdit11"), fonte, QStringLiteral("NUMERO_TITULO_BANCO"));
    dbEdtTaxaBoleto = CampoDados(painel, QStringLiteral("dbEdtTaxaBoleto"), fonte, QStringLiteral("TAXA_BOLETO"));
    Label45 = new ui::TLabel(painel, QStringLiteral("Label45"), QStringLiteral("Cotação Dia"));
    DBText28 = TextoDados(painel, QStringLiteral("DBText28"), fonte, QStringLiteral("COTACAO_DIA"));
    pnlFechamentoCambio = new ui::TPanel(painel, QStringLiteral("pnlFechamentoCambio"));
    auto* cambio = new QHBoxLayout(pnlFechamentoCambio);
    cambio->addWidget(ControleDados<ui::TDBDateEdit>(pnlFechamentoCambio, QStringLiteral("cxDBDateEdit1"), fonte,
                                                     QStringLiteral("DATA_FECHAMENTO_CAMBIO")));
    DBEdit3 = CampoDados(pnlFechamentoCambio, QStringLiteral("DBEdit3"), fonte, QStringLiteral("VALOR_FECHAMENTO_CAMBIO"));
    cambio->addWidget(DBEdit3);

    Label6 = campos.linha(QStringLiteral("Emissão"), {DBDateEdit1});
    Label6->setObjectName(QStringLiteral("Label6"));
    campos.linha(QStringLiteral("Vencimento Original"), {DBDateEdit2});
    campos.linha(QStringLiteral("Vencimento"), {DBDateEdit3});
    campos.linha(QStringLiteral("Valor"), {DBEdit7});
    campos.linha(QStringLiteral("Moeda"), {DBEdit4, b_indice, DBText7});
    campos.linha(QStringLiteral("Desconto"), {cxDBCalcEdit1, DBComboBox1, new ui::TLabel(painel, {}, QStringLiteral("Até")),
                                              DBDateEdit4});
    campos.linha(QStringLiteral("Desconto Diário"), {DBEdit16, new ui::TLabel(painel, {}, QStringLiteral("Até Vencimento"))});
    campos.linha(QStringLiteral("Multa"), {DBEdit8, dbMultaPerc, new ui::TLabel(painel, {}, QStringLiteral("%"))});
    campos.linha(QStringLiteral("Mora Diária"), {DBEdit9, dbMoraPerc, new ui::TLabel(painel, {}, QStringLiteral("%"))});
    campos.linha(QStringLiteral("Valor Juros"), {DBEdit12});
    campos.linha(QStringLiteral("Despesas"), {DBEdit14});
    campos.linha(QStringLiteral("Abatimento"), {DBText_Abatimento});
    campos.linha(QStringLiteral("Valor Atualizado"), {DBText_ValorAtualizado});
    campos.linha(QStringLiteral("Valor Líquido"), {DBText_ValorLiquido});
    campos.linha(QStringLiteral("Banco Portador"), {DBEdit10, b_Banco, DBText8});
    campos.linha(QStringLiteral("Nº Título Banco"), {DBEdit11});
    campos.linha(QStringLiteral("Taxa de Boleto"), {dbEdtTaxaBoleto});
    campos.linha(QString(), {Label45, DBText28});
    lblFechamentoCambio = campos.linha(QStringLiteral("Fechamento Câmbio"), {pnlFechamentoCambio});

    auto* usuarios = new ui::TGroupBox(aba, QStringLiteral("gbUsuarios"), QStringLiteral("Usuários"));
    auto* grade = new QGridLayout(usuarios);
    const std::pair<const char*, std::pair<const char*, const char*>> linhas[] = {
        {"Criação", {"USUARIO_CRIACAO", "DATA_CRIACAO"}},
        {"Visto", {"USUARIO_VISTO", "DATA_VISTO"}},
        {"Aprovação", {"USUARIO_APROVACAO", "DATA_APROVACAO"}},
        {"Redirecionamento", {"USUARIO_REDIRECIONAMENTO", "DATA_HORA_REDIRECIONAMENTO"}},
    };
    int linha = 0;
    for (const auto& [rotulo, colunas] : linhas) {
        grade->addWidget(new ui::TLabel(usuarios, {}, QString::fromUtf8(rotulo)), linha, 0);
        grade->addWidget(TextoDados(usuarios, {}, fonte, QString::fromLatin1(colunas.first)), linha, 1);
        grade->addWidget(TextoDados(usuarios, {}, fonte, QString::fromLatin1(colunas.second)), linha, 2);
        ++linha;
    }
    coluna->addWidget(usuarios);

    PageControl2 = new ui::TPageControl(aba, QStringLiteral("PageControl2"));
    tbsObservacao = new ui::TTabSheet(PageControl2, QStringLiteral("tbsObservacao"), QStringLiteral("Observação"));
    tbsObservacaoPagEletronico = new ui::TTabSheet(PageControl2, QStringLiteral("tbsObservacaoPagEletronico"),
                                                   QStringLiteral("Observação Pagamento Eletrônico"));
    edmObservacao = ControleDados<ui::TDBMemo>(tbsObservacao, QStringLiteral("edmObservacao"), fonte,
                                               QStringLiteral("OBSERVACAO"));
    (new QVBoxLayout(tbsObservacao))->addWidget(edmObservacao);
    edmObservacaoPagEletronico = ControleDados<ui::TDBMemo>(tbsObservacaoPagEletronico,
                                                            QStringLiteral("edmObservacaoPagEletronico"), fonte,
                                                            QStringLiteral("OBSERVACAO_PAGFOR"));
    (new QVBoxLayout(tbsObservacaoPagEletronico))->addWidget(edmObservacaoPagEletronico);
    coluna->addWidget(PageControl2, 1);
    ligaValores();
}

void TF_Titulo_Pagar_Detalhe::mostraCotacaoDia(bool visivel)
{
    for (QWidget* controle : std::initializer_list<QWidget*>{Label45, DBText28, lblCotacaoDia, DBText_CotacaoDia})
        controle->setVisible(visivel);
}

void TF_Titulo_Pagar_Detalhe::mostraFechamentoCambio(bool visivel)
{
    pnlFechamentoCambio->setVisible(visivel);
    lblFechamentoCambio->setVisible(visivel);
}

} // namespace zorva
