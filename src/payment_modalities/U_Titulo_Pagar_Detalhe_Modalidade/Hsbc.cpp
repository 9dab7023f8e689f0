// The HSBC page: the account-credit sub-page's controls, the sub-page and caption of the modality
// chosen, which account edits it opens, and the purpose its exits preset.
#include "U_Titulo_Pagar_Detalhe_Modalidade.h"

#include "payment_modalities/TabelasModalidade.h"
#include "cte/DialogosCte.h"
#include "cte/LinhasCte.h"
#include "platform/ui/Colors.h"

#include <QHBoxLayout>

namespace zorva {

void TF_Titulo_Pagar_Detalhe_Modalidade::criaDetalhesHsbc(ui::TTabSheet* aba)
{
    db::DataSource* fonte = contexto_.DS_Titulo_Modalidade;
    auto* favorecido = CampoDados(aba, QStringLiteral("DBEdit4"), fonte, QStringLiteral("RAZAO_SOCIAL_FAVORECIDO"));
    favorecido->OnExit = ui::handler(this, &TF_Titulo_Pagar_Detalhe_Modalidade::DBEdit5Exit);
    aba->layout()->addWidget(favorecido);
    auto* documento = CampoDados(aba, QStringLiteral("dbCnpjCpfFavHSBC"), fonte, QStringLiteral("CNPJ_CPF_FAVORECIDO"));
    documento->OnExit = ui::handler(this, &TF_Titulo_Pagar_Detalhe_Modalidade::rgTipoContaHSBCExit);
    aba->layout()->addWidget(documento);
    radio(aba, QStringLiteral("rgFinalidadeHSBC"), QStringLiteral("FINALIDADE_DOC"),
          {QStringLiteral("Pagamento de Dividendos"), QStringLiteral("Pagamento de Fornecedores"),
           QStringLiteral("Paramento de Tributos de Impostos"), QStringLiteral("Pagamento de Empréstimos"),
           QStringLiteral("Pagamento de Comissões"), QStringLiteral("Pagamento de Lojistas "),
           QStringLiteral("Pagamento Despesas Viajante em Trânsito"), QStringLiteral("Pag. Adiantamento/Acerto despesa de Viagens"),
           QStringLiteral("Reembolso de Despesas"), QStringLiteral("Reembolso Autorizado"),
           QStringLiteral("Pagamento de Benefícios (Complementação Aposentaria/Pensão)"),
           QStringLiteral("Pagamento Assistência Médica/Odontológica"), QStringLiteral("Pagamento PIS/PASEP"),
           QStringLiteral("Pagamento da Guia da Previdência Social"), QStringLiteral("Pagamento Salário"),
           QStringLiteral("Pagamento Adiantamento Salário"), QStringLiteral("Pagamento Décimo Terceiro"),
           QStringLiteral("Pagamento de Férias"), QStringLiteral("Pagamento Aposentadoria/Outras")},
          {QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("22"), QStringLiteral("34"), QStringLiteral("36"),
           QStringLiteral("40"), QStringLiteral("60"), QStringLiteral("61"), QStringLiteral("62"), QStringLiteral("70"),
           QStringLiteral("90"), QStringLiteral("91"), QStringLiteral("92"), QStringLiteral("95"), QStringLiteral("30"),
           QStringLiteral("31"), QStringLiteral("32"), QStringLiteral("33"), QStringLiteral("39")});
    auto* conta = radio(aba, QStringLiteral("rgTipoContaHSBC"), QStringLiteral("TIPO_CONTA"),
                        {QStringLiteral("1 - Conta Corrente"), QStringLiteral("2 - Poupança")},
                        {QStringLiteral("1"), QStringLiteral("2")});
    conta->OnExit = ui::handler(this, &TF_Titulo_Pagar_Detalhe_Modalidade::rgTipoContaHSBCExit);
    auto* linha = new ui::TPanel(aba, QStringLiteral("pnlContaFornecedorHSBC"));
    auto* campos = new QHBoxLayout(linha);
    campos->addWidget(new ui::TLabel(linha, {}, QStringLiteral("Banco")));
    auto* banco = CampoDados(linha, {}, fonte, QStringLiteral("CODIGO_BANCO_FORNECEDOR"));
    campos->addWidget(banco);
    auto* pesquisa = BotaoPesquisa(linha, {});
    campos->addWidget(pesquisa);
    campos->addWidget(criaBancoConta(QStringLiteral("HSBC"), banco, pesquisa));
    campos->addWidget(TextoDados(linha, {}, fonte, QStringLiteral("BANCO_CREDITO")));
    for (const auto& [nome, campo] : {std::pair{"DBEdit7", "CODIGO_AGENCIA_FORNECEDOR"}, {"DBEdit9", "DIGITO_AGENCIA_FORNECEDOR"},
                                      {"DBEdit8", "CONTA_CORRENTE_FORNECEDOR"}, {"DBEdit10", "DIGITO_CONTA_FORNECEDOR"}})
        campos->addWidget(CampoDados(linha, QLatin1String(nome), fonte, QLatin1String(campo)));
    aba->layout()->addWidget(linha);
    aba->layout()->addWidget(new ui::TLabel(aba, QStringLiteral("Label17"), QStringLiteral("Código Pagamento INSS")));
    aba->layout()->addWidget(CampoDados(aba, QStringLiteral("DBEdit11"), fonte, QStringLiteral("CODIGO_PARAMETRO_PAG_INSS")));
    aba->layout()->addWidget(TextoDados(aba, QStringLiteral("DBText4"), fonte, QStringLiteral("DESCRICAO_PARAMETRO_PAG_INSS")));
    aba->layout()->addWidget(BotaoPesquisa(aba, QStringLiteral("SpeedButton9")));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::mostraSubpaginaHsbc(int item)
{
    const Pagina& pagina = *paginaDaChave(QStringLiteral("399"));
    if (item > 7)
        return;
    static const char* const legendas[] = {"Crédito em Conta Corrente", "Crédito Administrativo",
                                           "DOC - Documento de Ordem de Crédito", "Crédito em Conta Poupança",
                                           "Emissão de Cheque Salário", "Arrecadação de Tributos Federeais",
                                           "Liquidação de Títulos em Carteira de Cobrança no HSBC",
                                           "Liquidação de Títulos em Carteira de Cobrança em outros Bancos"};
    const QString aba = item <= 5 ? QStringLiteral("TabSheet1") : QStringLiteral("TabSheet2");
    mostraSubpagina(pagina, aba, true);
    controle<ui::TTabSheet>(aba)->setCaption(QString::fromUtf8(legendas[item]));
    configuraHsbc(ItensModalidade(QStringLiteral("DBComboBox2"))[item].codigo);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::configuraHsbc(const QString& m)
{
    const auto editavel = [this](const char* nome, bool sim) {
        if (QWidget* campo = controle(QLatin1String(nome)))
            CampoEditavel(campo, sim, ui::clWindow);
    };
    const auto inssVisivel = [this](bool sim) {
        for (const char* nome : {"Label17", "DBEdit11", "DBText4", "SpeedButton9"})
            visivel(QLatin1String(nome), sim);
    };
    const bool agencia = m == QStringLiteral("01") || m == QStringLiteral("02") || m == QStringLiteral("03");
    const bool conta = m == QStringLiteral("01") || m == QStringLiteral("03") || m == QStringLiteral("05");
    if (m == QStringLiteral("30") || m == QStringLiteral("31")) {
        nomeBancoCredito();
        return;
    }
    if (!QStringList{"01", "02", "03", "05", "07", "34"}.contains(m))
        return;
    controle<ui::TRadioGroup>(QStringLiteral("rgFinalidadeHSBC"))->setReadOnly(m == QStringLiteral("34"));
    editavel("DBEdit7", agencia);
    editavel("DBEdit9", agencia);
    editavel("DBEdit8", conta);
    editavel("DBEdit10", conta);
    if (m != QStringLiteral("07") && m != QStringLiteral("34"))
        editavel("DBEdit3", true);
    inssVisivel(m == QStringLiteral("34"));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::rgTipoContaHSBCExit(QObject*)
{
    if (S("FINALIDADE_DOC").isEmpty())
        DefineSeEditando(F("FINALIDADE_DOC"), QStringLiteral("20"));
}

} // namespace zorva
