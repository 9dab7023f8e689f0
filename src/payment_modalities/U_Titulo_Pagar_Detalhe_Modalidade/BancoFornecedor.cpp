// The favoured party's bank on the account sub-pages and the bank that issued the boleto on the
// boleto sub-pages: their look-ups, the bank's name, and on the boleto sub-pages the bank's
// default bar-code layout type when another bank is entered.
#include "U_Titulo_Pagar_Detalhe_Modalidade.h"

#include "cte/DialogosCte.h"
#include "cte/U_CteApoio.h"
#include "shell/C_PesquisaGlobal.h"
#include "shell/U_FuncoesBD.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/StdCtrls.h"

#include <QBoxLayout>

namespace zorva {

namespace {

struct BancoBoleto {
    const char* edit;
    const char* botao;
    const char* rotulo;
    bool avisaNaoEncontrado; // Bradesco CNAB 240
};

const BancoBoleto kBancosBoleto[] = {
    {"edBanco", "B_Banco_Pagfor", "lbbanco", false},
    {"DBEdit13", "SpeedButton10", "Label21", false},
    {"dbtCodBancoFornBB", "psqBancoBB", "lblBancoForn", false},
    {"dbtCodBancoFornReal", "psqBancoReal", "lblBancoFornReal", false},
    {"dbtCodBancoFornUnb", "psqBancoUnb", "lblBancoFornUnb", false},
    {"dbtCodBancoFornCtb", "psqBancoCtb", "lblBancoFornCtb", false},
    {"dbtCodBancoFornItau", "psqBancoItau", "lblBancoFornItau", false},
    {"dbtCodBancoFornSantander", "psqBancoSantander", "lblBancoFornSantander", false},
    {"dbtCodBancoFornBradesco", "psqBancoBradesco1", "lblBancoFornBradesco", true},
    {"DBEdtCodBancoFornSicoob", "SpBBancoFornSicoob", "LblBancoFornSicoob", false},
    {"edtBanrisulBancoFornecedorTT", "btnBanrisulBancoTT", "LblBancoFornBanrisul", false},
    {"edtSafraBancoFornecedorTT", "btnSafraBancoTT", "LblBancoFornSafra", false},
    {"edtSofisaBancoFornecedorTT", "btnSofisaBancoTT", "LblBancoFornSofisa", false},
};

// How leaving a favoured party's bank edit names the bank.
// Nenhuma: the Pagfor DOC edit, whose look-up runs the Pagfor credit edit's rule instead.
enum class FormaNome { Nome, NomeOuVazio, BancoDoBrasil, Bradesco, Estrito, Nenhuma };

struct BancoConta {
    const char* sufixo;
    const char* edit;
    const char* botao;
    FormaNome forma;
    const char* cadastro; // its "Cadastrar Bancos" button, where the page has one
};

const BancoConta kBancosConta[] = {
    {"Pagfor", "DBEdit19", "SpeedButton2", FormaNome::Nome, "SpeedButton5"},
    {"PagforDOC", "DBEdit26", "SpeedButton3", FormaNome::Nenhuma, "SpeedButton11"},
    {"PagforDDA", "DBEdit115", "SpeedButton4", FormaNome::Nome, "SpeedButton14"},
    {"HSBC", "DBEdit6", "SpeedButton8", FormaNome::Nome, "SpeedButton15"},
    {"BB", "dbeCodBancoForn", "psqBancoBB1", FormaNome::BancoDoBrasil, "cadBanco"},
    {"Real", "dbeCodBancoFornReal", "psqBancoReal1", FormaNome::NomeOuVazio, "SpeedButton17"},
    {"Unb", "dbeCodBancoFornUnb", "psqBancoUnb1", FormaNome::NomeOuVazio, "SpeedButton19"},
    {"Ctb", "dbeCodBancoFornCtb", "psqBancoCtb1", FormaNome::NomeOuVazio, "SpeedButton21"},
    {"Itau", "dbeCodBancoFornItau", "psqBancoItau1", FormaNome::NomeOuVazio, "SpeedButton25"},
    {"Santander", "dbeCodBancoFornSantander", "psqBancoSantander1", FormaNome::NomeOuVazio, "SpeedButton31"},
    {"Bradesco", "dbeCodBancoFornBradesco", "psqBancoBradesco", FormaNome::Bradesco, "SpeedButton35"},
    {"Sicoob", "DBEdit156", "SpeedButton29", FormaNome::Estrito, "SpeedButton36"},
    {"Banrisul", "edtBanrisulBancoFornecedor", "btnBanrisulBancoFornecedor", FormaNome::Estrito, nullptr},
    {"Safra", "edtSafraBancoFornecedor", "btnSafraBancoFornecedor", FormaNome::Estrito, "btnCadastraBancoSafra"},
    {"Sofisa", "edtSofisaBancoFornecedor", "btnSofisaBancoFornecedor", FormaNome::Estrito, nullptr},
};

const BancoConta* ContaDoNome(const QString& nome)
{
    for (const BancoConta& b : kBancosConta)
        if (nome == QLatin1String(b.edit) || nome == QLatin1String(b.botao))
            return &b;
    return nullptr;
}

QVariant NomeDoBanco(const QVariant& banco)
{
    return BuscaValorCampo(QStringLiteral("ZORVA_FIN.BANCO"), QStringLiteral("NOME"), QStringLiteral("CODIGO_BANCO"),
                           QString(), banco);
}

// A word search over the banks (only those meeting the condition, when given); the code
// chosen, or Null.
QVariant PesquisaBanco(const QString& condicao = {})
{
    db::Dataset& consulta = *F_PesquisaGlobal->Query;
    consulta.Close();
    consulta.SQL.SetText(QStringLiteral("SELECT NOME \"Nome\", CODIGO_BANCO \"Código\" FROM ZORVA_FIN.BANCO"
                                        " WHERE UPPER(NOME) LIKE :WordSearch")
                         + (condicao.isEmpty() ? QString() : QStringLiteral(" AND ") + condicao));
    F_PesquisaGlobal->ResultField = 2;
    F_PesquisaGlobal->WordSearch = true;
    return F_PesquisaGlobal->Open();
}

const BancoBoleto* BancoDoEdit(const QString& nome)
{
    for (const BancoBoleto& b : kBancosBoleto)
        if (nome == QLatin1String(b.edit) || nome == QLatin1String(b.botao))
            return &b;
    return nullptr;
}

} // namespace

// Beside the bank edit of a boleto sub-page (built by criaBoleto): the look-up button and the
// label with the bank's name.
void TF_Titulo_Pagar_Detalhe_Modalidade::criaBancoBoleto(QWidget* aba, QBoxLayout* linha, ui::TDBEdit* edit)
{
    const BancoBoleto* b = BancoDoEdit(edit->objectName());
    if (!b)
        return;
    auto* botao = BotaoPesquisa(aba, QLatin1String(b->botao));
    linha->addWidget(botao);
    linha->addWidget(new ui::TLabel(aba, QLatin1String(b->rotulo), QString()));
    edit->OnExit = ui::handler(this, &TF_Titulo_Pagar_Detalhe_Modalidade::BancoBoletoExit);
    botao->OnClick = ui::handler(this, &TF_Titulo_Pagar_Detalhe_Modalidade::BancoBoletoClick);
    edit->OnKeyDown = [botao](QObject*, int& Key, Qt::KeyboardModifiers) {
        if (Key == Qt::Key_F3 && botao->isEnabled())
            botao->Click();
    };
}

void TF_Titulo_Pagar_Detalhe_Modalidade::SpeedButton6Click(QObject*)
{
    FocaControle(*this, DBEdit2);
    const QVariant escolhido = PesquisaBanco(QStringLiteral("REMESSA_PAGAMENTO_ELETRONICO IS NOT NULL"));
    if (escolhido.isNull())
        return;
    DefineSeEditando(F("CODIGO_BANCO_MODALIDADE"), escolhido);
    DBEdit2Exit(DBEdit2);
}

// A word search over the banks; the chosen code into the row, then the edit's exit rule.
void TF_Titulo_Pagar_Detalhe_Modalidade::BancoBoletoClick(QObject* Sender)
{
    const BancoBoleto* b = Sender ? BancoDoEdit(Sender->objectName()) : nullptr;
    if (!b)
        return;
    auto* edit = controle<ui::TDBEdit>(QLatin1String(b->edit));
    FocaControle(*this, edit);
    const QVariant escolhido = PesquisaBanco();
    if (escolhido.isNull())
        return;
    DefineSeEditando(F("CODIGO_BANCO_FORNECEDOR"), escolhido);
    BancoBoletoExit(edit);
}

// Another bank than the one whose layout type was last applied takes its default type; the same
// bank keeps a type chosen by hand.
void TF_Titulo_Pagar_Detalhe_Modalidade::BancoBoletoExit(QObject* Sender)
{
    const BancoBoleto* b = Sender ? BancoDoEdit(Sender->objectName()) : nullptr;
    if (!b)
        return;
    auto* edit = controle<ui::TDBEdit>(QLatin1String(b->edit));
    auto* rotulo = controle<ui::TLabel>(QLatin1String(b->rotulo));
    const QString texto = edit->text().trimmed();
    QString nome;
    try {
        if (!texto.isEmpty())
            nome = NomeDoBanco(F("CODIGO_BANCO_FORNECEDOR").Value()).toString();
    } catch (const std::exception&) {
    }
    rotulo->setCaption(nome);
    if (b->avisaNaoEncontrado && nome.isEmpty() && !texto.isEmpty()) {
        ui::MessageDlg(QStringLiteral("Banco não encontrado. Verifique!"), ui::mtError, ui::mbOK);
        FocaDepois(edit);
    }
    const bool outroBanco = !texto.isEmpty() && F("CODIGO_BANCO_FORNECEDOR").AsFloat() != NovoCodBanco;
    if (!outroBanco && !F("ID_TIPO_CODBAR").IsNull()) {
        dbtTipoCodBarExit(nullptr);
        return;
    }
    const double padrao = TipoCodBarPadrao(F("CODIGO_BANCO_FORNECEDOR").AsFloat());
    NovoCodBanco = F("CODIGO_BANCO_FORNECEDOR").AsFloat();
    if (padrao > 0)
        DefineSeEditando(F("ID_TIPO_CODBAR"), padrao);
    dbtTipoCodBarExit(nullptr);
}

// The bank edit and look-up button of an account sub-page get the names of their page; its
// "Cadastrar Bancos" button comes beside them.
ui::TSpeedButton* TF_Titulo_Pagar_Detalhe_Modalidade::criaBancoConta(const QString& sufixo, ui::TDBEdit* edit,
                                                                      ui::TSpeedButton* botao)
{
    for (const BancoConta& b : kBancosConta) {
        if (sufixo != QLatin1String(b.sufixo))
            continue;
        edit->setObjectName(QLatin1String(b.edit));
        botao->setObjectName(QLatin1String(b.botao));
        if (b.forma != FormaNome::Nenhuma)
            edit->OnExit = ui::handler(this, &TF_Titulo_Pagar_Detalhe_Modalidade::BancoContaExit);
        botao->OnClick = ui::handler(this, &TF_Titulo_Pagar_Detalhe_Modalidade::BancoContaClick);
        edit->OnKeyDown = [botao](QObject*, int& Key, Qt::KeyboardModifiers) {
            if (Key == Qt::Key_F3 && botao->isEnabled())
                botao->Click();
        };
        if (!b.cadastro)
            return nullptr;
        auto* cadastro = new ui::TSpeedButton(botao->parentWidget(), QLatin1String(b.cadastro), QStringLiteral("+"));
        ui::setHint(cadastro, QStringLiteral("Cadastrar Bancos"));
        cadastro->OnClick = ui::handler(this, &TF_Titulo_Pagar_Detalhe_Modalidade::cadBancoClick);
        return cadastro;
    }
    return nullptr;
}

// The favoured party's bank row of the Pagfor and HSBC sub-pages: the bank edit, its look-up, its
// "Cadastrar Bancos" button and the bank's name.
void TF_Titulo_Pagar_Detalhe_Modalidade::criaBancoFavorecido(QWidget* aba, const QString& sufixo)
{
    auto* linha = new ui::TPanel(aba, QStringLiteral("pnlBancoFornecedor") + sufixo);
    auto* campos = new QHBoxLayout(linha);
    campos->addWidget(new ui::TLabel(linha, {}, QStringLiteral("Banco")));
    auto* edit = CampoDados(linha, {}, contexto_.DS_Titulo_Modalidade, QStringLiteral("CODIGO_BANCO_FORNECEDOR"));
    campos->addWidget(edit);
    auto* pesquisa = BotaoPesquisa(linha, {});
    campos->addWidget(pesquisa);
    campos->addWidget(criaBancoConta(sufixo, edit, pesquisa));
    campos->addWidget(TextoDados(linha, {}, contexto_.DS_Titulo_Modalidade, QStringLiteral("BANCO_CREDITO")), 1);
    aba->layout()->addWidget(linha);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::BancoContaClick(QObject* Sender)
{
    const BancoConta* b = Sender ? ContaDoNome(Sender->objectName()) : nullptr;
    if (!b)
        return;
    auto* edit = controle<ui::TDBEdit>(QLatin1String(b->edit));
    FocaControle(*this, edit);
    const QVariant escolhido = PesquisaBanco();
    if (escolhido.isNull())
        return;
    DefineSeEditando(F("CODIGO_BANCO_FORNECEDOR"), escolhido);
    if (b->forma != FormaNome::Nenhuma) {
        BancoContaExit(edit);
        return;
    }
    // The DOC edit has no rule of its own: the credit sub-page's edit names the bank, when it
    // shows a code.
    auto* credito = controle<ui::TDBEdit>(QStringLiteral("DBEdit19"));
    if (credito && !credito->text().trimmed().isEmpty())
        BancoContaExit(credito);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::BancoContaExit(QObject* Sender)
{
    const BancoConta* b = Sender ? ContaDoNome(Sender->objectName()) : nullptr;
    if (!b || !editando())
        return;
    auto* edit = controle<ui::TDBEdit>(QLatin1String(b->edit));
    const QVariant banco = F("CODIGO_BANCO_FORNECEDOR").Value();
    switch (b->forma) {
    case FormaNome::Nenhuma:
        return;
    case FormaNome::Nome:
        // HSBC keeps the name while the code is empty.
        if (b->edit == QLatin1String("DBEdit6") && F("CODIGO_BANCO_FORNECEDOR").AsInteger() == 0)
            return;
        try {
            F("BANCO_CREDITO").SetValue(banco.isNull() ? QVariant() : NomeDoBanco(banco));
        } catch (const std::exception&) {
        }
        if (b->edit == QLatin1String("DBEdit115"))
            visivel(QStringLiteral("Panel14"), !banco.isNull() && F("CODIGO_BANCO_FORNECEDOR").AsInteger() != 237);
        return;
    case FormaNome::NomeOuVazio:
    case FormaNome::Bradesco:
    case FormaNome::BancoDoBrasil: {
        if (edit->text().trimmed().isEmpty()) {
            if (b->forma != FormaNome::BancoDoBrasil)
                F("BANCO_CREDITO").Clear();
            return;
        }
        const QVariant nome = NomeDoBanco(banco);
        F("BANCO_CREDITO").SetValue(nome);
        if (b->forma == FormaNome::BancoDoBrasil && F("CODIGO_BANCO_FORNECEDOR").AsInteger() == 1)
            F("CODIGO_COMPENSACAO").Clear();
        if (b->forma == FormaNome::Bradesco && nome.toString().isEmpty()) {
            ui::MessageDlg(QStringLiteral("Banco não encontrado. Verifique!"), ui::mtError, ui::mbOK);
            FocaDepois(edit);
        }
        return;
    }
    case FormaNome::Estrito: {
        if (edit->text().trimmed().isEmpty())
            return;
        const QVariant nome = NomeDoBanco(banco);
        if (nome.toString().isEmpty()) {
            ui::MessageDlg(QStringLiteral("Banco do Fornecedor não Localizado! Por favor, verifique!"), ui::mtError,
                           ui::mbOK);
            F("BANCO_CREDITO").Clear();
            throw ui::Abort();
        }
        F("BANCO_CREDITO").SetValue(nome);
        return;
    }
    }
}

} // namespace zorva
