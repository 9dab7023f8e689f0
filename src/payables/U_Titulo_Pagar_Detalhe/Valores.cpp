// The money of the tab "Documento": the net value the title would cost today, the rules the
// value fields apply when left, the currency and bank look-ups and the exchange-closing panel.
#include "U_Titulo_Pagar_Detalhe.h"

#include "payables/ConsultasPagar.h"
#include "payables/U_Titulo_Pagar.h"

#include "cte/DialogosCte.h"
#include "shell/C_Global_Form5.h"
#include "shell/C_PesquisaGlobal.h"
#include "shell/U_FuncoesBD.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Interaction.h"

#include <cmath>

namespace zorva {

namespace {

using titulo_pagar::campo;
using titulo_pagar::Valor;

double emCentavos(double valor)
{
    return std::round(valor * 100.0) / 100.0;
}

QDate dia(const db::Field& f)
{
    return f.AsDateTime().date();
}

// A look-up that answers a value into the edit's field, then the edit's exit as if left.
void escolheCodigo(const QVariant& escolhido, ui::TDBEdit* edit)
{
    if (escolhido.isNull() || !edit->Field())
        return;
    edit->Field()->SetValue(escolhido);
    ui::notify(edit->OnExit, edit);
}

void focaSePuder(QWidget* controle)
{
    if (CanFocusOnForm(controle))
        FocaDepois(controle);
}

} // namespace

void TF_Titulo_Pagar_Detalhe::ligaValores()
{
    dbMultaPerc->OnExit = ui::handler(this, &TF_Titulo_Pagar_Detalhe::dbMultaPercExit);
    dbMoraPerc->OnExit = ui::handler(this, &TF_Titulo_Pagar_Detalhe::dbMoraPercExit);
    DBEdit12->OnExit = ui::handler(this, &TF_Titulo_Pagar_Detalhe::DBEdit12Exit);
    DBEdit9->OnExit = [this](QObject*) { Calcula_Valor_Liquido(); };
    DBEdit16->OnExit = ui::handler(this, &TF_Titulo_Pagar_Detalhe::DBEdit16Exit);
    cxDBCalcEdit1->OnExit = ui::handler(this, &TF_Titulo_Pagar_Detalhe::cxDBCalcEdit1Exit);
    DBComboBox1->OnExit = ui::handler(this, &TF_Titulo_Pagar_Detalhe::DBComboBox1Exit);
    dbEdtTaxaBoleto->OnExit = ui::handler(this, &TF_Titulo_Pagar_Detalhe::dbEdtTaxaBoletoExit);
    DBEdit8->OnExit = ui::handler(this, &TF_Titulo_Pagar_Detalhe::DataDescontoExit);
    DBDateEdit4->OnExit = ui::handler(this, &TF_Titulo_Pagar_Detalhe::DataDescontoExit);
    DBDateEdit2->OnExit = ui::handler(this, &TF_Titulo_Pagar_Detalhe::DBDateEdit2Exit);
    DBDateEdit3->OnExit = ui::handler(this, &TF_Titulo_Pagar_Detalhe::DBDateEdit3Exit);
    DBEdit7->OnExit = ui::handler(this, &TF_Titulo_Pagar_Detalhe::DBEdit7Exit);
    DBEdit3->OnExit = ui::handler(this, &TF_Titulo_Pagar_Detalhe::DBEdit7Exit);
    DBEdit4->OnExit = ui::handler(this, &TF_Titulo_Pagar_Detalhe::DBEdit4Exit);
    b_indice->OnClick = ui::handler(this, &TF_Titulo_Pagar_Detalhe::b_indiceClick);
    TeclaF3(DBEdit4, b_indice, false);
    DBEdit10->OnExit = ui::handler(this, &TF_Titulo_Pagar_Detalhe::DBEdit10Exit);
    b_Banco->OnClick = ui::handler(this, &TF_Titulo_Pagar_Detalhe::b_BancoClick);
    TeclaF3(DBEdit10, b_Banco, false);
}

double TF_Titulo_Pagar_Detalhe::ValorLiquidoCalculado()
{
    db::Dataset& ds = titulo();
    if (!campo(ds, "DATA_BAIXA").IsNull())
        return 0;
    const QDate hoje = ui::Now().date();
    const double valor = campo(ds, "VALOR").AsFloat();
    const double abatimento = campo(ds, "ABATIMENTO").AsFloat();
    const double base = abatimento > 0 ? valor - abatimento : valor;

    const db::Field& original = campo(ds, "DATA_VENCIMENTO_ORIGINAL");
    QDate referencia = original.IsNull() ? QDate(1899, 12, 30) : dia(original);
    // Seen on a Monday, a title due on the weekend is not late yet.
    if (!original.IsNull() && hoje.dayOfWeek() == Qt::Monday) {
        if (referencia.dayOfWeek() == Qt::Saturday)
            referencia = referencia.addDays(2);
        else if (referencia.dayOfWeek() == Qt::Sunday)
            referencia = referencia.addDays(1);
    }
    const qint64 atraso = referencia.daysTo(hoje);
    double multa = 0;
    double moraDiaria = 0;
    if (atraso > 0) {
        if (campo(ds, "MULTA").AsFloat() > 0)
            multa = campo(ds, "MULTA").AsFloat();
        if (campo(ds, "MORA_DIARIA").AsFloat() > 0)
            moraDiaria = atraso * campo(ds, "MORA_DIARIA").AsFloat();
    }
    const double juros = campo(ds, "VALOR_JUROS").AsFloat() > 0 ? campo(ds, "VALOR_JUROS").AsFloat() : 0;

    double desconto = 0;
    const db::Field& dataDesconto = campo(ds, "DATA_DESCONTO");
    if (!dataDesconto.IsNull() && hoje <= dia(dataDesconto) && campo(ds, "DESCONTO").AsFloat() > 0)
        desconto = campo(ds, "DESC_TIPO_DESCONTO").AsString() == QLatin1String("%")
                       ? campo(ds, "DESCONTO").AsFloat() / 100.0 * valor
                       : campo(ds, "DESCONTO").AsFloat();
    double descontoDiario = 0;
    if (!original.IsNull() && hoje < dia(original) && campo(ds, "DESCONTO_DIARIO").AsFloat() > 0)
        descontoDiario = campo(ds, "DESCONTO_DIARIO").AsFloat() * hoje.daysTo(dia(original));

    double soma = base + multa + moraDiaria + juros;
    if (abatimento <= 0)
        soma = soma - desconto - descontoDiario;
    else
        soma = desconto > 0 ? soma - desconto : soma - descontoDiario;
    return emCentavos(soma + campo(ds, "TAXA_BOLETO").AsFloat());
}

void TF_Titulo_Pagar_Detalhe::Calcula_Valor_Liquido()
{
    db::Dataset& ds = titulo();
    Q_ValorAtualizado->Close();
    Q_ValorAtualizado->ParamByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR"))
        .SetValue(campo(ds, "SEQUENCIAL_TITULO_PAGAR").Value());
    Q_ValorAtualizado->Open();
    if (!db::IsEditState(ds.State()))
        return;
    campo(ds, "VALOR_ATUALIZADO").SetValue(Q_ValorAtualizado->FieldByName(QStringLiteral("VALOR_ATUALIZADO")).Value());
    campo(ds, "VALOR_LIQUIDO").SetValue(ValorLiquidoCalculado());
}

void TF_Titulo_Pagar_Detalhe::dbMultaPercExit(QObject*)
{
    db::Dataset& ds = titulo();
    if (campo(ds, "JUROS_MULTA").AsFloat() > 0 && db::IsEditState(ds.State()))
        campo(ds, "MULTA").SetValue(emCentavos(campo(ds, "JUROS_MULTA").AsFloat() * campo(ds, "VALOR").AsFloat() / 100.0));
    Calcula_Valor_Liquido();
}

void TF_Titulo_Pagar_Detalhe::dbMoraPercExit(QObject*)
{
    db::Dataset& ds = titulo();
    if (db::IsEditState(ds.State())) {
        if (campo(ds, "JUROS_MORA").AsFloat() > 0)
            campo(ds, "MORA_DIARIA")
                .SetValue(emCentavos(campo(ds, "JUROS_MORA").AsFloat() * campo(ds, "VALOR").AsFloat() / 100.0));
        if (campo(ds, "MORA_DIARIA").AsFloat() != 0 && campo(ds, "VALOR_JUROS").AsFloat() != 0)
            campo(ds, "VALOR_JUROS").SetValue(0);
    }
    Calcula_Valor_Liquido();
}

void TF_Titulo_Pagar_Detalhe::DBEdit12Exit(QObject*)
{
    db::Dataset& ds = titulo();
    if (db::IsEditState(ds.State()) && campo(ds, "VALOR_JUROS").AsFloat() != 0 && campo(ds, "MORA_DIARIA").AsFloat() != 0) {
        campo(ds, "MORA_DIARIA").SetValue(0);
        campo(ds, "JUROS_MORA").SetValue(0);
    }
    Calcula_Valor_Liquido();
}

void TF_Titulo_Pagar_Detalhe::DBEdit16Exit(QObject*)
{
    db::Dataset& ds = titulo();
    if (db::IsEditState(ds.State()) && campo(ds, "DESCONTO_DIARIO").AsFloat() > 0 && campo(ds, "DESCONTO").AsFloat() > 0) {
        campo(ds, "DESCONTO").SetValue(0);
        campo(ds, "DATA_DESCONTO").Clear();
    }
    Calcula_Valor_Liquido();
}

void TF_Titulo_Pagar_Detalhe::habilitaDataDesconto(bool comDesconto, QWidget* foco)
{
    db::Dataset& ds = titulo();
    DBDateEdit4->setEnabled(comDesconto);
    if (comDesconto) {
        if (campo(ds, "DESCONTO_DIARIO").AsFloat() != 0)
            campo(ds, "DESCONTO_DIARIO").SetValue(0);
    } else {
        campo(ds, "DATA_DESCONTO").Clear();
    }
    FocaDepois(foco);
}

void TF_Titulo_Pagar_Detalhe::cxDBCalcEdit1Exit(QObject*)
{
    db::Dataset& ds = titulo();
    if (db::IsEditState(ds.State())) {
        const bool comDesconto = campo(ds, "DESCONTO").AsFloat() != 0;
        DBComboBox1->setEnabled(comDesconto);
        if (auto* c = ui::controlOf(DBComboBox1))
            c->setColor(comDesconto ? ui::clWindow : ui::clMenu);
        if (auto* c = ui::controlOf(DBDateEdit4))
            c->setColor(comDesconto ? ui::clWindow : ui::clMenu);
        habilitaDataDesconto(comDesconto, comDesconto ? static_cast<QWidget*>(DBComboBox1) : DBEdit16);
    }
    Calcula_Valor_Liquido();
}

void TF_Titulo_Pagar_Detalhe::DBComboBox1Exit(QObject*)
{
    db::Dataset& ds = titulo();
    if (db::IsEditState(ds.State())) {
        const bool comDesconto = campo(ds, "DESCONTO").AsFloat() != 0;
        habilitaDataDesconto(comDesconto, comDesconto ? static_cast<QWidget*>(DBDateEdit4) : DBEdit16);
    }
    Calcula_Valor_Liquido();
}

void TF_Titulo_Pagar_Detalhe::dbEdtTaxaBoletoExit(QObject*)
{
    db::Dataset& ds = titulo();
    if (db::IsEditState(ds.State()) && campo(ds, "TAXA_BOLETO").AsFloat() != 0)
        Calcula_Valor_Liquido();
}

bool TF_Titulo_Pagar_Detalhe::conflitoDataDesconto()
{
    db::Dataset& ds = titulo();
    const db::Field& vencimento = campo(ds, "DATA_VENCIMENTO");
    const db::Field& desconto = campo(ds, "DATA_DESCONTO");
    if (vencimento.IsNull() || desconto.IsNull() || dia(vencimento) >= dia(desconto))
        return false;
    ui::MessageDlg(QStringLiteral("ATENÇÃO: A Data Limite para o Desconto não pode ser maior que a Data de Vencimento do Título!"),
                   ui::mtInformation, ui::mbOK);
    campo(ds, "DATA_DESCONTO").Clear();
    focaSePuder(DBDateEdit4);
    return true;
}

void TF_Titulo_Pagar_Detalhe::DataDescontoExit(QObject*)
{
    conflitoDataDesconto();
    Calcula_Valor_Liquido();
}

void TF_Titulo_Pagar_Detalhe::DBDateEdit2Exit(QObject*)
{
    db::Dataset& ds = titulo();
    if (CanFocusOnForm(DBDateEdit3) && campo(ds, "DATA_VENCIMENTO").IsNull()
        && !campo(ds, "DATA_VENCIMENTO_ORIGINAL").IsNull())
        campo(ds, "DATA_VENCIMENTO").SetValue(campo(ds, "DATA_VENCIMENTO_ORIGINAL").Value());
    Calcula_Valor_Liquido();
}

void TF_Titulo_Pagar_Detalhe::DBDateEdit3Exit(QObject*)
{
    db::Dataset& ds = titulo();
    if (campo(ds, "DATA_VENCIMENTO").IsNull()) {
        ui::MessageDlg(QStringLiteral("Atenção! Informe a data de vencimento! "), ui::mtInformation, ui::mbOK);
        throw ui::Abort();
    }
    conflitoDataDesconto();
}

double TF_Titulo_Pagar_Detalhe::CotacaoIndice(const QVariant& indice)
{
    const QVariant taxa = Valor(QStringLiteral("SELECT ZORVA_FIN.VALOR_INDICE(:indice, TRUNC(SYSDATE)) FROM DUAL"),
                                {{QStringLiteral("indice"), indice}});
    return taxa.isNull() ? 1.0 : taxa.toDouble();
}

QString TF_Titulo_Pagar_Detalhe::CifraMoeda(const QVariant& indice)
{
    return Valor(QStringLiteral("SELECT CIFRA FROM ZORVA_FIN.INDICE WHERE CODIGO_INDICE = :indice"),
                 {{QStringLiteral("indice"), indice}})
        .toString();
}

void TF_Titulo_Pagar_Detalhe::DBEdit7Exit(QObject* Sender)
{
    db::Dataset& ds = titulo();
    F_Titulo_Pagar_Detalhe_Custo->GeraCustoTituloPagar();
    dbMultaPercExit(Sender);
    dbMoraPercExit(Sender);
    if (ds.State() != db::DatasetState::Insert)
        return;
    const QVariant indice = campo(ds, "CODIGO_INDICE").Value();
    Q_Cotacao->Close();
    Q_Cotacao->Open();
    const QVariant cambio = campo(*Q_Cotacao, "VALOR_CAMBIO").Value();
    const QVariant cotacaoHoje = campo(*Q_Cotacao, "COTACAO_HOJE").Value();
    const double taxa = CotacaoIndice(indice);
    const double valor = campo(ds, "VALOR").AsFloat();
    if (indice.toLongLong() != 1) {
        campo(ds, "VALOR_TOTAL").SetValue(valor);
        campo(ds, "VALOR_TITULO").SetValue(emCentavos(valor * taxa));
    } else {
        campo(ds, "VALOR_TOTAL").SetValue(emCentavos(valor * taxa));
        campo(ds, "VALOR_TITULO").SetValue(valor);
    }
    campo(ds, "VALOR_ATUALIZADO").SetValue(emCentavos(valor * taxa));
    campo(ds, "VALOR_ABERTO").SetValue(valor);
    campo(ds, "VALOR_CAMBIO").SetValue(cambio);
    campo(ds, "COTACAO_HOJE").SetValue(cotacaoHoje);
}

void TF_Titulo_Pagar_Detalhe::b_indiceClick(QObject*)
{
    F_PesquisaGlobal->Query->SQL.SetText(QStringLiteral(
        "SELECT DESCRICAO \"Descricao\", CODIGO_INDICE \"Código\" FROM ZORVA_FIN.INDICE ORDER BY DESCRICAO"));
    F_PesquisaGlobal->ResultField = 2;
    F_PesquisaGlobal->WordSearch = false;
    escolheCodigo(F_PesquisaGlobal->Open(), DBEdit4);
}

bool TF_Titulo_Pagar_Detalhe::MoedaEstrangeira()
{
    const QVariant nacional = Valor(QStringLiteral("SELECT MAX(MOEDA_NACIONAL) FROM ZORVA.CONFIG_ZORVA"));
    return !nacional.isNull() && campo(titulo(), "CODIGO_INDICE").AsInteger() != nacional.toLongLong();
}

void TF_Titulo_Pagar_Detalhe::DBEdit4Exit(QObject*)
{
    db::Dataset& ds = titulo();
    if (db::IsEditState(ds.State())) {
        if (!DBEdit4->text().trimmed().isEmpty()) {
            campo(ds, "DESCRICAO_INDICE").SetValue(BuscaValorCampo(QStringLiteral("ZORVA_FIN.INDICE"), QStringLiteral("DESCRICAO"),
                                                                   QStringLiteral("CODIGO_INDICE"), QString(),
                                                                   campo(ds, "CODIGO_INDICE").Value()));
        } else {
            ui::MessageDlg(QStringLiteral("Moeda Inválida"), ui::mtWarning, ui::mbOK);
            FocaDepois(DBEdit4);
        }
        const QString formato = campo(ds, "VALOR").DisplayFormat();
        for (const char* nome : {"MULTA", "MORA_DIARIA", "DESPESAS", "ABATIMENTO"})
            campo(ds, nome).SetDisplayFormat(formato);
    }
    const QVariant indice = campo(ds, "CODIGO_INDICE").Value();
    const bool cotacao =
        !indice.isNull()
        && Valor(QStringLiteral("SELECT COUNT(*) FROM ZORVA.CONFIG_ZORVA"
                                " WHERE :indice IN (NVL(MOEDA_NACIONAL, -1), NVL(MOEDA_ESTRANGEIRA1, -1))"),
                 {{QStringLiteral("indice"), indice}})
                   .toInt()
               == 0;
    if (cotacao && db::IsEditState(ds.State()))
        campo(ds, "COTACAO_DIA").SetValue(
            Valor(QStringLiteral("SELECT TO_CHAR(TRUNC(SYSDATE), 'DD/MM/YYYY') || ' - '"
                                 " || TO_CHAR(ZORVA_FIN.VALOR_INDICE(:indice, TRUNC(SYSDATE)), 'FM9990D000') FROM DUAL"),
                  {{QStringLiteral("indice"), indice}}));
    mostraCotacaoDia(cotacao);
    AjustaFechamentoCambio();
    MostraPaineisMoeda(MoedaEstrangeira());
}

void TF_Titulo_Pagar_Detalhe::b_BancoClick(QObject*)
{
    F_PesquisaGlobal->Query->SQL.SetText(QStringLiteral(
        "SELECT NOME \"Banco\", CODIGO_BANCO \"Código\" FROM ZORVA_FIN.BANCO WHERE NOME LIKE :PALAVRA ORDER BY NOME"));
    F_PesquisaGlobal->ResultField = 2;
    F_PesquisaGlobal->WordSearch = true;
    escolheCodigo(F_PesquisaGlobal->Open(), DBEdit10);
}

void TF_Titulo_Pagar_Detalhe::DBEdit10Exit(QObject*)
{
    db::Dataset& ds = titulo();
    if (DBEdit10->text().trimmed().isEmpty() || !db::IsEditState(ds.State()))
        return;
    campo(ds, "NOME_BANCO").SetValue(BuscaValorCampo(QStringLiteral("ZORVA_FIN.BANCO"), QStringLiteral("NOME"),
                                                     QStringLiteral("CODIGO_BANCO"), QString(),
                                                     campo(ds, "CODIGO_BANCO").Value()));
}

void TF_Titulo_Pagar_Detalhe::AjustaFechamentoCambio()
{
    db::Dataset& ds = titulo();
    bool visivel = false;
    try {
        const QVariant nacional = Valor(QStringLiteral("SELECT MAX(MOEDA_NACIONAL) FROM ZORVA.CONFIG_ZORVA"));
        visivel = !nacional.isNull() && campo(ds, "CODIGO_INDICE").Value().toLongLong() != nacional.toLongLong();
    } catch (const std::exception&) {
        visivel = false;
    }
    mostraFechamentoCambio(visivel);
    if (visivel)
        return;
    const bool limpo = campo(ds, "DATA_FECHAMENTO_CAMBIO").IsNull() && !campo(ds, "VALOR_FECHAMENTO_CAMBIO").IsNull()
                       && campo(ds, "VALOR_FECHAMENTO_CAMBIO").AsFloat() == 0;
    if (limpo)
        return;
    if (!db::IsEditState(ds.State()))
        ds.Edit();
    campo(ds, "DATA_FECHAMENTO_CAMBIO").Clear();
    campo(ds, "VALOR_FECHAMENTO_CAMBIO").SetValue(0);
}

} // namespace zorva
