// The reference codes of tax and bank-specific payments: the social-security payment code
// (ZORVA_RH.PARAMETRO_PAGAMENTO_INSS) with its look-up and exit rules, the GPS payment codes of
// the Unibanco GPS page and the Citibank branches, both fixed lists built when the editor is made.
#include "U_Titulo_Pagar_Detalhe_Modalidade.h"

#include "cte/DialogosCte.h"
#include "cte/U_CteApoio.h"
#include "shell/C_PesquisaGlobal.h"
#include "shell/U_FuncoesBD.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/StdCtrls.h"

#include <QLayout>

namespace zorva {

namespace {

// The social-security code edits of the pages and their look-up buttons.
struct CodigoInss {
    const char* sufixo;
    const char* edit;
    const char* botao;
};

const CodigoInss kCodigosInss[] = {
    {"Itau", "dbtCodigoPagamentoItau", "psqCodigoPagamentoItau"},
    {"Bradesco", "dbtCodigoPagamentoBradesco", "psqCodigoPagamentoBradesco"},
    {"Banrisul", "edtBanrisulTributoCodPagamento", "btnBanrisulTributoCodPagamento"},
    {"Sofisa", "edtSofisaTributoCodPagamento", "btnSofisaTributoCodPagamento"},
    {"Sicoob", "Edt_CodigoPagamentoSicoob", "SpBCodigoPagamentoSicoob"},
};

// The GPS payment codes by the kind of identifier the payment carries ("Tipo documento"):
// 1 DEBCAD, 2 reference, 3 CNPJ, 6 CEI, 7 NIT/PIS/PASEP, 8 benefit number, 9 collection title.
struct CodigoGps {
    int codigo;
    const char* descricao;
    int tipo;
};

const CodigoGps kCodigosGps[] = {
    {1201, "Parcelamento - DEBCAD", 1},
    {3204, "Reclamatória Trabalhista - DEBCAD", 1},
    {4006, "Pagamento de Débito - DEBCAD", 1},
    {6440, "Parcelamento de Débito - DEBCAD (Preenchimento exclusivo pelo INSS)", 1},
    {6009, "Pagamento de Dívida Ativa Débito - Referência (Preenchimento exclusivo pelo INSS)", 2},
    {6106, "Pagamento de Dívida Ativa Parcelamento - Referência (Preenchimento exclusivo pelo INSS)", 2},
    {6203, "Pagamento de Dívida Ativa Cobrança Judicial - Referência (Preenchimento exclusivo pelo INSS)", 2},
    {6300, "Pagamento de Dívida Ativa Débito - Referência (Preenchimento exclusivo pelo INSS)", 2},
    {8001, "Pagamento de Dívida Ativa - Referência (Preenchimento exclusivo pelo INSS)", 2},
    {8109, "Pagamento de Dívida Ativa - Parcelamento Simplificado - Referência", 2},
    {8133, "Pagamento de Dívida Ativa - Parcelamento Especial - Referência", 2},
    {8141, "Pagamento de Dívida Ativa - REFIS - Referência", 2},
    {8150, "Pagamento de Dívida Ativa - PAES - Referência", 2},
    {8168, "Pagamento de Dívida Ativa - PAEX - Referência", 2},
    {8176, "Pagamento de Dívida Ativa - Parcelamento Lei 11.941 - Referência", 2},
    {8206, "Pagamento de Dívida Ativa - Depósito Recursal - Referência", 2},
    {8257, "Pagamento de Dívida Ativa - Parcelamento Simplificado Lei 11.941 - Referência", 2},
    {2003, "Simples - CNPJ", 3},
    {2011, "Simples Recolhimento Exclusivo para Outras Entidades - CNPJ", 3},
    {2020, "Simples - Filantrópicas com Isenção Parcial - CNPJ", 3},
    {2100, "Empresas em Geral CNPJ", 3},
    {2119, "Empresas em Geral Recolhimento Exclusivo para Outras Entidades - CNPJ", 3},
    {2305, "Entidades Filantrópicas com Isenção Parcial - CNPJ", 3},
    {2402, "Órgãos do Poder Público - CNPJ", 3},
    {2437, "Órgãos do Poder Público - Contratação de Serviço de Transporte de Pessoa Física - CNPJ", 3},
    {2445, "Órgãos do Poder Público - Aquisição de Produção Rural do Produtor Rural Pessoa Física - CNPJ", 3},
    {2500, "Recolhimento sobre Receita Bruta de Espetáculos Desportivos e Patrocínio - CNPJ", 3},
    {2607, "Comercialização da Produção Rural - CNPJ", 3},
    {2615, "Comercialização da Produção Rural Recolhimento Exclusivo para Outras Entidades - CNPJ", 3},
    {2631, "Contribuição Retida sobre NF/Fatura da Empresa Prestadora de Serviço - CNPJ", 3},
    {2640, "Contribuição Retida sobre NF/Fatura da Prestadora de Serviço - Uso Exclusivo do Órgão do Poder Público "
           "- CNPJ",
     3},
    {2909, "Reclamatória Trabalhista - CNPJ", 3},
    {2917, "Reclamatória Trabalhista Recolhimento Exclusivo para Outras Entidades - CNPJ", 3},
    {3000, "ACAL - CNPJ", 3},
    {4103, "Pagamento de Débito de Empresa - CNPJ", 3},
    {4316, "Pagamento de Parcelamento Administrativo - CNPJ", 3},
    {5037, "Simples - Atividade Concomitante - CNPJ", 3},
    {5045, "Simples - Atividade Concomitante Recolhimento Exclusivo para Outras Entidades - CNPJ", 3},
    {5053, "Empresas em Geral - Parcelamento Simplificado - CNPJ", 3},
    {5061, "Empresas em Geral - Parcelamento Especial - CNPJ", 3},
    {5088, "Órgãos do Poder Público - Parcelamento - CNPJ", 3},
    {5096, "Parcelamento Lei 11.941 - CNPJ", 3},
    {5100, "Parcelamento Simplificado Lei 11.941 - CNPJ", 3},
    {5118, "Parcelamento de Débitos Previdenciários - CNPJ", 3},
    {5126, "Parcelamento de Débitos de Outras Entidades - CNPJ", 3},
    {5134, "Parcelamento de Débitos do Simples - CNPJ", 3},
    {6408, "Parcelamento de Débito - CNPJ (Preenchimento exclusivo pelo INSS)", 3},
    {2208, "Empresas em Geral CEI", 6},
    {2216, "Empresas em Geral Recolhimento Exclusivo para Outras Entidades - CEI", 6},
    {2321, "Entidades Filantrópicas com Isenção Parcial - CEI", 6},
    {2429, "Órgãos do Poder Público - CEI", 6},
    {2658, "Comercialização da Produção Rural - CEI", 6},
    {2682, "Comercialização da Produção Rural Recolhimento Exclusivo para Outras Entidades - CEI", 6},
    {2704, "Contribuição Retida sobre a Receita Bruta da Empresa Prestadora de Serviço - CEI", 6},
    {2712, "Contribuição Retida sobre NF/Fatura da Prestadora de Serviço - Uso Exclusivo do Órgão do Poder Público "
           "- CEI",
     6},
    {2801, "Reclamatória Trabalhista - CEI", 6},
    {2810, "Reclamatória Trabalhista Recolhimento Exclusivo para Outras Entidades - CEI", 6},
    {3107, "ACAL - CEI", 6},
    {6432, "Parcelamento de Débito - CEI (Preenchimento exclusivo pelo INSS)", 6},
    {1007, "Contribuinte Individual - Recolhimento Mensal - NIT/PIS/PASEP", 7},
    {1104, "Contribuinte Individual - Recolhimento Trimestral - NIT/PIS/PASEP", 7},
    {1120, "Contribuinte Individual - Recolhimento Mensal com dedução de 45% (Lei 9.876/99) - NIT/PIS/PASEP", 7},
    {1147, "Contribuinte Individual - Recolhimento Trimestral com dedução de 45% (Lei 9.876/99) - NIT/PIS/PASEP", 7},
    {1406, "Segurado Facultativo - Recolhimento Mensal - NIT/PIS/PASEP", 7},
    {1457, "Segurado Facultativo - Recolhimento Trimestral - NIT/PIS/PASEP", 7},
    {1503, "Segurado Especial - Recolhimento Mensal - NIT/PIS/PASEP", 7},
    {1554, "Segurado Especial - Recolhimento Trimestral - NIT/PIS/PASEP", 7},
    {1600, "Empregado Doméstico - Recolhimento Mensal - NIT/PIS/PASEP", 7},
    {1651, "Empregado Doméstico - Recolhimento Trimestral - NIT/PIS/PASEP", 7},
    {1708, "Recolhimento Complementação - NIT/PIS/PASEP", 7},
    {6467, "Parcelamento de Débito - NIT/PIS/PASEP (Preenchimento exclusivo pelo INSS)", 7},
    {6459, "Restituição de Benefício - NB", 8},
    {9008, "Devolução de Valores Recebidos Indevidamente - NB", 8},
    {9016, "Recolhimento Complementar de Benefício - NB", 8},
    {4200, "Pagamento de Título de Cobrança - Número do Título de Cobrança", 9},
    {4308, "Pagamento de Título de Cobrança - Parcelamento - Número do Título de Cobrança", 9},
};

const char* const kFiliaisCitiBank[][2] = {
    {"001", "SÃO PAULO"},     {"003", "RIO DE JANEIRO"}, {"004", "CAMPINAS"},     {"006", "RECIFE"},
    {"007", "SALVADOR"},      {"008", "BRASILIA"},       {"009", "BELO HORIZONTE"}, {"010", "CURITUBA"},
    {"011", "PORTO ALEGRE"},  {"016", "RIBEIRÃO PRETO"}, {"021", "CAMPO GRANDE"},
};

QString Texto(const QString& texto)
{
    return u'\'' + QString(texto).replace(u'\'', QStringLiteral("''")) + u'\'';
}

const QString kSqlPesquisaInss = QStringLiteral(
    "SELECT CODIGO \"Código\", SUBSTR(DESCRICAO, 1, 250) \"Descrição\" FROM ZORVA_RH.PARAMETRO_PAGAMENTO_INSS"
    " WHERE UPPER(DESCRICAO) LIKE :WordSearch");

} // namespace

QString ListaCodigosGps()
{
    QStringList linhas;
    for (const CodigoGps& c : kCodigosGps)
        linhas << QStringLiteral("SELECT %1 \"Código\", %2 \"Descrição\", %3 \"Tipo documento\" FROM DUAL")
                      .arg(c.codigo)
                      .arg(Texto(QString::fromUtf8(c.descricao)))
                      .arg(c.tipo);
    return QStringLiteral("SELECT * FROM (") + linhas.join(QStringLiteral(" UNION ALL "))
           + QStringLiteral(") ORDER BY \"Tipo documento\"");
}

QString ListaFiliaisCitiBank()
{
    QStringList linhas;
    for (const auto& filial : kFiliaisCitiBank)
        linhas << QStringLiteral("SELECT %1 \"Código\", %2 \"Filial\" FROM DUAL")
                      .arg(Texto(QLatin1String(filial[0])), Texto(QString::fromUtf8(filial[1])));
    return linhas.join(QStringLiteral(" UNION ALL "));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::criaCodigoPagamento(QWidget* painel, const QString& sufixo)
{
    for (const CodigoInss& c : kCodigosInss) {
        if (sufixo != QLatin1String(c.sufixo))
            continue;
        auto* edit = painel->findChild<ui::TDBEdit*>();
        edit->setObjectName(QLatin1String(c.edit));
        auto* botao = BotaoPesquisa(painel, QLatin1String(c.botao));
        painel->layout()->addWidget(botao);
        edit->OnExit = ui::handler(this, &TF_Titulo_Pagar_Detalhe_Modalidade::CodigoPagamentoExit);
        botao->OnClick = [this, edit](QObject*) {
            PesquisaCodigoPagamento(edit);
            CodigoPagamentoExit(edit);
        };
        edit->OnKeyDown = [botao](QObject*, int& Key, Qt::KeyboardModifiers) {
            if (Key == Qt::Key_F3 && botao->isEnabled() && botao->isVisible())
                botao->Click();
        };
    }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::ligaReferencias()
{
    SQL_TipoDocUnb = ListaCodigosGps();
    SQL_FilialCitiBank = ListaFiliaisCitiBank();
    if (auto* edit = controle<ui::TDBEdit>(QStringLiteral("DBEdit11"))) {
        auto* botao = controle<ui::TSpeedButton>(QStringLiteral("SpeedButton9"));
        edit->OnExit = ui::handler(this, &TF_Titulo_Pagar_Detalhe_Modalidade::DBEdit11Exit);
        botao->OnClick = [this, edit](QObject*) {
            PesquisaCodigoPagamento(edit);
            DBEdit11Exit(edit);
        };
        edit->OnKeyDown = [botao](QObject*, int& Key, Qt::KeyboardModifiers) {
            if (Key == Qt::Key_F3)
                botao->Click();
        };
    }
    ligaGps();
    if (auto* botao = controle<ui::TSpeedButton>(QStringLiteral("psqFilialCitiBank")))
        botao->OnClick = ui::handler(this, &TF_Titulo_Pagar_Detalhe_Modalidade::psqFilialCitiBankClick);
    if (auto* edit = controle<ui::TDBEdit>(QStringLiteral("dbeFilialCitiBank"))) {
        edit->OnExit = ui::handler(this, &TF_Titulo_Pagar_Detalhe_Modalidade::dbeFilialCitiBankExit);
        edit->OnKeyDown = [this](QObject*, int& Key, Qt::KeyboardModifiers) {
            if (Key == Qt::Key_F3)
                controle<ui::TSpeedButton>(QStringLiteral("psqFilialCitiBank"))->Click();
        };
    }
}

// The Unibanco GPS page: the GPS code and the identifier type, each picked from the GPS list.
void TF_Titulo_Pagar_Detalhe_Modalidade::ligaGps()
{
    auto* tipo = controle<QWidget>(QStringLiteral("pnlTipoDocumentoTribUnb"));
    if (!tipo)
        return;
    tipo->findChild<ui::TDBEdit*>()->setObjectName(QStringLiteral("dbeTipoDocUnb"));
    tipo->layout()->addWidget(BotaoPesquisa(tipo, QStringLiteral("psqTipoDocUnb")));
    const auto liga = [this](const char* botao, const char* edit, void (TF_Titulo_Pagar_Detalhe_Modalidade::*clique)(QObject*)) {
        auto* b = controle<ui::TSpeedButton>(QLatin1String(botao));
        b->OnClick = ui::handler(this, clique);
        controle<ui::TDBEdit>(QLatin1String(edit))->OnKeyDown = [b](QObject*, int& Key, Qt::KeyboardModifiers) {
            if (Key == Qt::Key_F3 && b->isVisible())
                b->Click();
        };
    };
    liga("psqCodPagGPSUnb", "dbeCodReceitaUnb", &TF_Titulo_Pagar_Detalhe_Modalidade::psqCodPagGPSUnbClick);
    liga("psqTipoDocUnb", "dbeTipoDocUnb", &TF_Titulo_Pagar_Detalhe_Modalidade::psqTipoDocUnbClick);
    controle<ui::TDBEdit>(QStringLiteral("dbeCodReceitaUnb"))->OnExit =
        ui::handler(this, &TF_Titulo_Pagar_Detalhe_Modalidade::dbeCodReceitaUnbExit);
}

// A GPS code typed by hand must be one of the GPS list: the bank refuses any other.
void TF_Titulo_Pagar_Detalhe_Modalidade::dbeCodReceitaUnbExit(QObject*)
{
    if (!editando() || S("MODALIDADE_PAGAMENTO") != QStringLiteral("07") || S("CODIGO_RECEITA_TRIBUTO").trimmed().isEmpty())
        return;
    bool numero = false;
    const qint64 codigo = S("CODIGO_RECEITA_TRIBUTO").trimmed().toLongLong(&numero);
    if (numero) {
        const auto achado = AbreConsultaParametros(QStringLiteral("SELECT COUNT(*) FROM (") + SQL_TipoDocUnb
                                                       + QStringLiteral(") WHERE \"Código\" = :CODIGO"),
                                                   {{QStringLiteral("CODIGO"), codigo}});
        if (achado->Fields(0).AsInteger() > 0)
            return;
    }
    ui::MessageDlg(QStringLiteral("Atenção! \r\nCódigo de Pagamento não localizado!"), ui::mtError, ui::mbOK);
    throw ui::Abort();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::pesquisaGps(const char* edit, int coluna, const char* campo)
{
    FocaControle(*this, controle(QLatin1String(edit)));
    db::Dataset& consulta = *F_PesquisaGlobal->Query;
    consulta.Close();
    consulta.SQL.SetText(SQL_TipoDocUnb);
    F_PesquisaGlobal->ResultField = coluna;
    F_PesquisaGlobal->WordSearch = false;
    const QVariant escolhido = F_PesquisaGlobal->Open();
    if (!escolhido.isNull())
        DefineSeEditando(F(campo), escolhido.toString());
}

void TF_Titulo_Pagar_Detalhe_Modalidade::psqCodPagGPSUnbClick(QObject*)
{
    pesquisaGps("dbeCodReceitaUnb", 1, "CODIGO_RECEITA_TRIBUTO");
}

void TF_Titulo_Pagar_Detalhe_Modalidade::psqTipoDocUnbClick(QObject*)
{
    pesquisaGps("dbeTipoDocUnb", 3, "TIPO_DOCUMENTO");
}

// A cancelled look-up changes nothing.
void TF_Titulo_Pagar_Detalhe_Modalidade::PesquisaCodigoPagamento(QWidget* edit)
{
    FocaControle(*this, edit);
    db::Dataset& consulta = *F_PesquisaGlobal->Query;
    consulta.Close();
    consulta.SQL.SetText(kSqlPesquisaInss);
    F_PesquisaGlobal->ResultField = 1;
    F_PesquisaGlobal->WordSearch = true;
    const QVariant escolhido = F_PesquisaGlobal->Open();
    if (!escolhido.isNull())
        DefineSeEditando(F("CODIGO_PARAMETRO_PAG_INSS"), escolhido);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::CodigoPagamentoExit(QObject*)
{
    if (!editando() || F("CODIGO_PARAMETRO_PAG_INSS").IsNull() || F("CODIGO_PARAMETRO_PAG_INSS").AsInteger() == 0)
        return;
    std::unique_ptr<db::Dataset> parametro;
    try {
        parametro = AbreConsultaParametros(
            QStringLiteral("SELECT ID_PARAMETRO_PAGAMENTO_INSS, DESCRICAO FROM ZORVA_RH.PARAMETRO_PAGAMENTO_INSS"
                           " WHERE CODIGO = :CODIGO"),
            {{QStringLiteral("CODIGO"), F("CODIGO_PARAMETRO_PAG_INSS").AsInteger()}});
    } catch (const std::exception&) {
        return;
    }
    if (parametro->IsEmpty()) {
        ui::MessageDlg(QStringLiteral("Atenção! \r\nCódigo de Pagamento não localizado!"), ui::mtError, ui::mbOK);
        vazio({"ID_PARAMETRO_PAGAMENTO_INSS", "DESCRICAO_PARAMETRO_PAG_INSS"});
        return;
    }
    F("ID_PARAMETRO_PAGAMENTO_INSS").SetValue(parametro->FieldByName(QStringLiteral("ID_PARAMETRO_PAGAMENTO_INSS")).Value());
    F("DESCRICAO_PARAMETRO_PAG_INSS").SetValue(parametro->FieldByName(QStringLiteral("DESCRICAO")).Value());
}

// HSBC: the description and key looked up one by one, no message; a code not found leaves the
// key as it was.
void TF_Titulo_Pagar_Detalhe_Modalidade::DBEdit11Exit(QObject*)
{
    if (!editando() || F("CODIGO_PARAMETRO_PAG_INSS").IsNull() || F("CODIGO_PARAMETRO_PAG_INSS").AsInteger() == 0)
        return;
    try {
        const QVariant codigo = F("CODIGO_PARAMETRO_PAG_INSS").AsInteger();
        const QString tabela = QStringLiteral("ZORVA_RH.PARAMETRO_PAGAMENTO_INSS");
        F("DESCRICAO_PARAMETRO_PAG_INSS")
            .SetValue(BuscaValorCampo(tabela, QStringLiteral("DESCRICAO"), QStringLiteral("CODIGO"), QString(), codigo));
        const QVariant id = BuscaValorCampo(tabela, QStringLiteral("ID_PARAMETRO_PAGAMENTO_INSS"), QStringLiteral("CODIGO"),
                                            QString(), codigo);
        if (!id.isNull())
            F("ID_PARAMETRO_PAGAMENTO_INSS").SetValue(id);
    } catch (const std::exception&) {
    }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::psqFilialCitiBankClick(QObject*)
{
    FocaControle(*this, controle(QStringLiteral("dbeFilialCitiBank")));
    db::Dataset& consulta = *F_PesquisaGlobal->Query;
    consulta.Close();
    consulta.SQL.SetText(SQL_FilialCitiBank);
    F_PesquisaGlobal->ResultField = 1;
    F_PesquisaGlobal->WordSearch = false;
    const QVariant escolhido = F_PesquisaGlobal->Open();
    if (!escolhido.isNull())
        DefineSeEditando(F("CODIGO_FILIAL"), escolhido);
    dbeFilialCitiBankExit(nullptr);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::dbeFilialCitiBankExit(QObject*)
{
    auto* rotulo = controle<ui::TLabel>(QStringLiteral("lblFilialCitiBank"));
    if (!rotulo)
        return;
    QString filial;
    if (MainTable && MainTable->Active() && !MainTable->IsEmpty() && !S("CODIGO_FILIAL").isEmpty()) {
        const auto achada = AbreConsultaParametros(QStringLiteral("SELECT \"Filial\" FROM (") + SQL_FilialCitiBank
                                                       + QStringLiteral(") WHERE \"Código\" = :CODIGO"),
                                                   {{QStringLiteral("CODIGO"), S("CODIGO_FILIAL")}});
        if (!achada->IsEmpty())
            filial = achada->Fields(0).AsString();
    }
    rotulo->setCaption(filial);
}

} // namespace zorva
