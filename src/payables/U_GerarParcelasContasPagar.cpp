#include "U_GerarParcelasContasPagar.h"

#include "ConsultasPagar.h"
#include "SateliteTitulo.h"
#include "U_Titulo_Pagar.h"
#include "U_Titulo_Pagar_Detalhe/U_Titulo_Pagar_Detalhe.h"

#include "cte/DialogosCte.h"
#include "shell/C_PesquisaGlobal2.h"
#include "shell/U_FuncoesBD.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/TransactionGuard.h"
#include "platform/text/Format.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Interaction.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <cmath>

namespace zorva {

namespace {

using titulo_pagar::campo;
using titulo_pagar::Valor;

double emCentavos(double valor)
{
    return std::round(valor * 100.0) / 100.0;
}

db::Connection& conexao()
{
    return *db::Connection::byName(QStringLiteral("Data_Base"));
}

// An error message that ends the action.
[[noreturn]] void recusa(const QString& texto, ui::TMsgDlgType tipo = ui::mtError)
{
    ui::MessageDlg(texto, tipo, ui::mbOK);
    throw ui::Abort();
}

class ParcelasTitulo : public ParcelasTituloPagar {
public:
    explicit ParcelasTitulo(TF_Titulo_Pagar_Detalhe& editor) : gerador_(new TF_GerarParcelasContasPagar(editor)) {}
    bool GeraParcelas(db::Dataset&) override { return gerador_->Abre(); }

private:
    TF_GerarParcelasContasPagar* gerador_; // owned by the editor
};

const QString kCopiaTitulo = QStringLiteral(
    "INSERT INTO ZORVA_FIN.TITULO_PAGAR (SEQUENCIAL_TITULO_PAGAR, DATA_VENCIMENTO_ORIGINAL, DATA_VENCIMENTO, VALOR,\n"
    "  NUMERO_TITULO, ORIGEM, DATA_EMISSAO, CODIGO_EMPRESA_LOCAL, CODIGO_USUARIO, USUARIO_CRIACAO,\n"
    "  CODIGO_EMPENHO, CODIGO_FORNECEDOR, MULTA, MORA_DIARIA, DESCONTO, TIPO_DESCONTO, DATA_DESCONTO,\n"
    "  SEQUENCIAL_ESPECIE_TITULO, ABATIMENTO, DESPESAS, CODIGO_EMPRESA, CODIGO_INDICE, NUMERO_TITULO_BANCO,\n"
    "  CODIGO_OBJETO_CUSTO, CODIGO_BANCO, DESCONTO_DIARIO, SEQUENCIAL_NOTA_ENTRADA, JUROS_MULTA, JUROS_MORA,\n"
    "  ID_CONTRATO, VALOR_JUROS, OBSERVACAO, MODALIDADE_PAGAMENTO, CAMPO_LIVRE, CODIGO_AGENCIA_FORNECEDOR,\n"
    "  DIGITO_AGENCIA_FORNECEDOR, CODIGO_BANCO_FORNECEDOR, CONTA_CORRENTE_FORNECEDOR, DIGITO_CONTA_FORNECEDOR,\n"
    "  TIPO_DOCUMENTO, FINALIDADE_DOC, TIPO_CONTA, INSTRUCAO, CARTEIRA, FATOR_VENCIMENTO, DIGITO_CODIGO_BARRA,\n"
    "  NOSSO_NUMERO)\n"
    "SELECT /*PRG #4044*/ :novo, :vencimento, :vencimento, :valor, :numero, :origem, NVL(:emissao, T.DATA_EMISSAO),\n"
    "  NVL(:empresa_local, T.CODIGO_EMPRESA_LOCAL), :codigo_usuario, USER,\n"
    "  T.CODIGO_EMPENHO, T.CODIGO_FORNECEDOR, T.MULTA, T.MORA_DIARIA, T.DESCONTO, T.TIPO_DESCONTO, T.DATA_DESCONTO,\n"
    "  T.SEQUENCIAL_ESPECIE_TITULO, T.ABATIMENTO, T.DESPESAS, T.CODIGO_EMPRESA, T.CODIGO_INDICE, T.NUMERO_TITULO_BANCO,\n"
    "  T.CODIGO_OBJETO_CUSTO, T.CODIGO_BANCO, T.DESCONTO_DIARIO, T.SEQUENCIAL_NOTA_ENTRADA, T.JUROS_MULTA, T.JUROS_MORA,\n"
    "  T.ID_CONTRATO, T.VALOR_JUROS, T.OBSERVACAO, T.MODALIDADE_PAGAMENTO, T.CAMPO_LIVRE, T.CODIGO_AGENCIA_FORNECEDOR,\n"
    "  T.DIGITO_AGENCIA_FORNECEDOR, T.CODIGO_BANCO_FORNECEDOR, T.CONTA_CORRENTE_FORNECEDOR, T.DIGITO_CONTA_FORNECEDOR,\n"
    "  T.TIPO_DOCUMENTO, T.FINALIDADE_DOC, T.TIPO_CONTA, T.INSTRUCAO, T.CARTEIRA, T.FATOR_VENCIMENTO,\n"
    "  T.DIGITO_CODIGO_BARRA, T.NOSSO_NUMERO\n"
    "  FROM ZORVA_FIN.TITULO_PAGAR T WHERE T.SEQUENCIAL_TITULO_PAGAR = :titulo");

} // namespace

NumeroParcela NumeroParcela::Separa(const QString& numero)
{
    NumeroParcela partes;
    QString texto = numero;
    texto.replace(QLatin1Char('/'), QLatin1Char('-'));
    QString parcela = texto;
    const int primeiro = texto.indexOf(QLatin1Char('-'));
    if (primeiro >= 0) {
        partes.temSeparador = true;
        partes.prefixo = texto.left(primeiro);
        parcela = texto.mid(primeiro + 1);
        const int segundo = parcela.indexOf(QLatin1Char('-'));
        if (segundo >= 0) {
            partes.temSufixo = true;
            partes.sufixo = parcela.mid(segundo + 1);
            parcela = parcela.left(segundo);
        }
    }
    if (parcela.isEmpty())
        parcela = QStringLiteral("1");
    partes.parcelaInteira = text::TryStrToInt(parcela, partes.parcela);
    return partes;
}

QString NumeroParcela::Parcela(int base, int k) const
{
    // A number without separator keeps being a plain number: 2001 is followed by 2002.
    QString numero = temSeparador ? prefixo + QLatin1Char('-') : QString();
    numero += QString::number(base + k);
    if (temSufixo)
        numero += QLatin1Char('/') + sufixo;
    return numero;
}

void RegistraGerarParcelasContasPagar()
{
    RegistraSateliteTitulo<ParcelasTituloPagar, ParcelasTitulo>();
}

TF_GerarParcelasContasPagar::TF_GerarParcelasContasPagar(TF_Titulo_Pagar_Detalhe& editor)
    : TF_Single_Form(&editor, QStringLiteral("F_GerarParcelasContasPagar")), editor_(editor)
{
    setCaption(QStringLiteral("Gerar Parcelas Contas Pagar"));
    OnShow = ui::handler(this, &TF_GerarParcelasContasPagar::FormShow);
    auto* corpo = new QWidget(this);
    auto* grade = new QGridLayout(corpo);
    Edit1 = new ui::TEdit(corpo, QStringLiteral("Edit1"));
    Edit1->OnExit = ui::handler(this, &TF_GerarParcelasContasPagar::Edit1Exit);
    rgPrazo = new ui::TRadioGroup(corpo, QStringLiteral("rgPrazo"), QStringLiteral("Prazo"));
    rgPrazo->setItems({QStringLiteral("Data Fixa"), QStringLiteral("Dia Fixo"), QStringLiteral("Projeção Dias")});
    rgPrazo->OnClick = ui::handler(this, &TF_GerarParcelasContasPagar::rgPrazoClick);
    cxDateEdit1 = new ui::TcxDateEdit(corpo, QStringLiteral("cxDateEdit1"));
    Edit2 = new ui::TEdit(corpo, QStringLiteral("Edit2"));
    Edit2->setText(QStringLiteral("30"));
    edtDiaFixo = new ui::TEdit(corpo, QStringLiteral("edtDiaFixo"));
    cxRadioGroup1 = new ui::TRadioGroup(corpo, QStringLiteral("cxRadioGroup1"), QStringLiteral("Origem"));
    cxRadioGroup1->setItems({QStringLiteral("Manter  Origem"), QStringLiteral("Previsão")});
    cxRadioGroup1->OnClick = ui::handler(this, &TF_GerarParcelasContasPagar::cxRadioGroup1Click);
    Panel2 = new ui::TPanel(corpo, QStringLiteral("Panel2"));
    auto* previsao = new QHBoxLayout(Panel2);
    EditEmpresaLocal = new ui::TEdit(Panel2, QStringLiteral("EditEmpresaLocal"));
    EditEmpresaLocal->OnExit = ui::handler(this, &TF_GerarParcelasContasPagar::EditEmpresaLocalExit);
    EditEmpresaLocal->OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_F3)
            B_Local->Click();
    };
    B_Local = BotaoPesquisa(Panel2, QStringLiteral("B_Local"));
    B_Local->OnClick = ui::handler(this, &TF_GerarParcelasContasPagar::B_LocalClick);
    lblEmpresaLocal = new ui::TLabel(Panel2, QStringLiteral("lblEmpresaLocal"));
    cxDateEdit2 = new ui::TcxDateEdit(Panel2, QStringLiteral("cxDateEdit2"));
    previsao->addWidget(new ui::TLabel(Panel2, {}, QStringLiteral("Local")));
    previsao->addWidget(EditEmpresaLocal);
    previsao->addWidget(B_Local);
    previsao->addWidget(lblEmpresaLocal, 1);
    previsao->addWidget(new ui::TLabel(Panel2, {}, QStringLiteral("Emissão")));
    previsao->addWidget(cxDateEdit2);
    lblValorParcela = new ui::TLabel(corpo, QStringLiteral("lblValorParcela"));
    lblTotalParcela = new ui::TLabel(corpo, QStringLiteral("lblTotalParcela"), QStringLiteral("Valor Total Parcela"));
    lblValorTotalParcela = new ui::TLabel(corpo, QStringLiteral("lblValorTotalParcela"));
    lblContrato = new ui::TLabel(corpo, QStringLiteral("lblContrato"), QStringLiteral("Valor Contrato"));
    lblValorContrato = new ui::TLabel(corpo, QStringLiteral("lblValorContrato"));
    B_OK = new ui::TButton(corpo, QStringLiteral("B_OK"), QStringLiteral("&OK"));
    B_OK->setToolTip(QStringLiteral("Grava e fecha a tela"));
    B_OK->OnClick = ui::handler(this, &TF_GerarParcelasContasPagar::B_OKClick);

    grade->addWidget(new ui::TLabel(corpo, {}, QStringLiteral("Parcelas")), 0, 0);
    grade->addWidget(Edit1, 0, 1);
    grade->addWidget(rgPrazo, 1, 0, 1, 2);
    grade->addWidget(cxDateEdit1, 2, 0);
    grade->addWidget(Edit2, 2, 1);
    grade->addWidget(edtDiaFixo, 2, 2);
    grade->addWidget(cxRadioGroup1, 3, 0, 1, 2);
    grade->addWidget(Panel2, 4, 0, 1, 3);
    grade->addWidget(new ui::TLabel(corpo, {}, QStringLiteral("Valor Parcela")), 5, 0);
    grade->addWidget(lblValorParcela, 5, 1);
    grade->addWidget(lblTotalParcela, 6, 0);
    grade->addWidget(lblValorTotalParcela, 6, 1);
    grade->addWidget(lblContrato, 7, 0);
    grade->addWidget(lblValorContrato, 7, 1);
    grade->addWidget(B_OK, 8, 2);
    FormColumn(*this).addWidget(corpo, 1);
}

TF_Titulo_Pagar& TF_GerarParcelasContasPagar::lista() const
{
    return editor_.Lista();
}

bool TF_GerarParcelasContasPagar::Abre()
{
    TF_Titulo_Pagar& browse = lista();
    db::Dataset& ds = *browse.Q_TituloPagar;
    if (campo(ds, "VALOR").IsNull())
        recusa(QStringLiteral("Valor deve ser digitado !"));
    editor_.F_Titulo_Pagar_Detalhe_Custo->GeraCustoTituloPagar();
    if (editor_.AtivaOuDesativa && campo(ds, "DATA_BAIXA").IsNull() && db::IsEditState(ds.State())) {
        if (browse.utiliza_devolucao == 1)
            editor_.Gravar(ds);
        else
            editor_.Grava();
    }
    const double valor = campo(ds, "VALOR").AsFloat();
    const QString formato = QStringLiteral("##,###,##0.00");
    cxDateEdit1->setDate(campo(ds, "DATA_VENCIMENTO_ORIGINAL").AsDateTime().date());
    if (browse.v_CadastroContrato) {
        Edit1->setText(text::FormatFloat(QStringLiteral("####"), valor != 0 ? browse.v_ValorContrato / valor : 0));
        lblValorParcela->setCaption(text::FormatFloat(formato, valor));
        lblValorContrato->setCaption(text::FormatFloat(formato, browse.v_ValorContrato));
        for (QWidget* c : std::initializer_list<QWidget*>{lblTotalParcela, lblValorTotalParcela, lblContrato, lblValorContrato})
            c->setVisible(true);
        rgPrazo->setItemIndex(DataFixa);
        rgPrazoClick(rgPrazo);
        ShowModal();
        editor_.Close();
        return false;
    }
    Edit1->setText(QStringLiteral("1"));
    lblValorParcela->setCaption(text::FormatFloat(formato, valor));
    for (QWidget* c : std::initializer_list<QWidget*>{lblTotalParcela, lblValorTotalParcela, lblContrato, lblValorContrato})
        c->setVisible(false);
    rgPrazo->setItemIndex(ProjecaoDias);
    rgPrazoClick(rgPrazo);
    ShowModal();

    // The editor goes on with the last instalment written.
    const QVariant chave = v_new_sequencial != 0 ? QVariant(static_cast<qint64>(v_new_sequencial))
                                                 : campo(ds, "SEQUENCIAL_TITULO_PAGAR").Value();
    if (db::IsEditState(ds.State()))
        ds.Cancel();
    ds.Close();
    ds.SQL.SetText(browse.sql_titulo_pagar);
    ds.ParamByName(QStringLiteral("EMPRESA")).SetValue(0);
    ds.ParamByName(QStringLiteral("USUARIO")).SetValue(UsuarioBanco());
    ds.ParamByName(QStringLiteral("CHAVE")).SetValue(chave);
    for (const char* criterio : {"ABERTO", "LIQUIDADO", "VENCIDO"})
        ds.ParamByName(QLatin1String(criterio)).SetValue(QStringLiteral("S"));
    ds.Open();
    if (!ds.IsEmpty())
        ds.Edit();
    return true;
}

void TF_GerarParcelasContasPagar::FormShow(QObject* Sender)
{
    TF_Single_Form::FormShow(Sender);
    double contagem = 0;
    if (text::TryStrToFloat(Edit1->text().trimmed(), contagem))
        Edit1->setText(text::FormatFloat(QStringLiteral("####"), contagem));
    v_new_sequencial = 0;
    cxRadioGroup1->setItemIndex(0);
    Panel2->setVisible(false);
}

void TF_GerarParcelasContasPagar::rgPrazoClick(QObject*)
{
    const int prazo = rgPrazo->ItemIndex();
    cxDateEdit1->setVisible(prazo == DataFixa);
    Edit2->setVisible(prazo == ProjecaoDias);
    edtDiaFixo->setVisible(prazo == DiaFixo);
    if (prazo == DataFixa)
        cxDateEdit1->setDate(campo(*lista().Q_TituloPagar, "DATA_VENCIMENTO_ORIGINAL").AsDateTime().date());
}

void TF_GerarParcelasContasPagar::Edit1Exit(QObject*)
{
    if (Edit1->text().trimmed().isEmpty()) {
        ui::MessageDlg(QStringLiteral("Digite a quantidade de parcelas !"), ui::mtError, ui::mbOK);
        FocaDepois(Edit1);
        return;
    }
    TF_Titulo_Pagar& browse = lista();
    lblValorParcela->setCaption(
        text::FormatFloat(QStringLiteral("##,###,##0.00"), campo(*browse.Q_TituloPagar, "VALOR").AsFloat()));
    if (browse.v_CadastroContrato)
        lblValorTotalParcela->setCaption(text::FormatFloat(QStringLiteral("##,###,##0.00"), browse.v_ValorContrato));
}

void TF_GerarParcelasContasPagar::cxRadioGroup1Click(QObject*)
{
    const bool previsao = cxRadioGroup1->ItemIndex() == 1;
    Panel2->setVisible(previsao);
    if (!previsao)
        return;
    db::Dataset& ds = *lista().Q_TituloPagar;
    EditEmpresaLocal->setText(campo(ds, "CODIGO_EMPRESA_LOCAL").AsString());
    lblEmpresaLocal->setCaption(campo(ds, "RAZAO_SOCIAL_LOCAL").AsString());
    cxDateEdit2->setDate(campo(ds, "DATA_EMISSAO").AsDateTime().date());
}

void TF_GerarParcelasContasPagar::B_LocalClick(QObject*)
{
    const QVariant codigo = F_PesquisaGlobal2->Open(
        QStringLiteral("SELECT CODIGO_EMPRESA \"Código Empresa\", RAZAO_SOCIAL \"Razão Social\" FROM ZORVA_FIS.EMPRESA\n"
                       " WHERE CODIGO_EMPRESA IN (SELECT CODIGO_EMPRESA FROM ZORVA.EMPRESAS_PERMITIDAS)"),
        1, 2, 3, pgWordSearch);
    if (codigo.isNull())
        return;
    EditEmpresaLocal->setText(codigo.toString());
    EditEmpresaLocalExit(EditEmpresaLocal);
}

void TF_GerarParcelasContasPagar::EditEmpresaLocalExit(QObject*)
{
    if (EditEmpresaLocal->text().trimmed().isEmpty())
        return;
    lblEmpresaLocal->setCaption(
        BuscaValorCampo(QStringLiteral("ZORVA_FIS.EMPRESA"), QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("CODIGO_EMPRESA"),
                        QString(), EditEmpresaLocal->text().trimmed())
            .toString());
}

void TF_GerarParcelasContasPagar::B_OKClick(QObject*)
{
    const int n = text::StrToInt(Edit1->text().trimmed());
    if (ui::MessageDlg(QStringLiteral("Confirma a criação das parcelas?"), ui::mtConfirmation, ui::mbYes | ui::mbNo)
        != ui::mrYes) {
        FocaDepois(Edit1);
        return;
    }
    db::Dataset& ds = *lista().Q_TituloPagar;
    if (editor_.AtivaOuDesativa && campo(ds, "DATA_BAIXA").IsNull() && db::IsEditState(ds.State()))
        editor_.Grava();
    try {
        geraSerie(n);
    } catch (...) {
        v_new_sequencial = 0;
        throw;
    }
    ui::MessageDlg(QStringLiteral("Parcelas geradas com sucesso !"), ui::mtInformation, ui::mbOK);
    FocaDepois(Edit1);
}

void TF_GerarParcelasContasPagar::geraSerie(int n)
{
    TF_Titulo_Pagar& browse = lista();
    db::Dataset& ds = *browse.Q_TituloPagar;
    const bool contrato = browse.v_CadastroContrato;
    const int m = contrato ? 1 : 0;
    const double valor = campo(ds, "VALOR").AsFloat();
    const double resto = browse.v_ValorContrato - n * valor;
    const QVariant chave = campo(ds, "SEQUENCIAL_TITULO_PAGAR").Value();
    // The stored title, as the instalments copy it.
    const QVariant notaEntrada = Valor(QStringLiteral("SELECT SEQUENCIAL_NOTA_ENTRADA FROM ZORVA_FIN.TITULO_PAGAR"
                                                      " WHERE SEQUENCIAL_TITULO_PAGAR = :chave"),
                                       {{QStringLiteral("chave"), chave}});
    const bool previsao = cxRadioGroup1->ItemIndex() == 1;
    const QString origem = previsao ? QStringLiteral("P") : campo(ds, "ORIGEM").AsString();
    const QDate base = cxDateEdit1->Date();
    const int dias = rgPrazo->ItemIndex() == ProjecaoDias ? text::StrToInt(Edit2->text().trimmed()) : 0;
    NumeroParcela numero;
    int parcelaBase = 1;

    db::Connection& c = conexao();
    db::TransactionGuard guarda(c);
    QDate vencimento = base;
    for (int k = 1; k <= n - m; ++k) {
        switch (rgPrazo->ItemIndex()) {
        case ProjecaoDias:
            vencimento = vencimento.addDays(dias);
            break;
        case DiaFixo:
            vencimento = Valor(QStringLiteral("SELECT ADD_MONTHS(:base, :meses) FROM DUAL"),
                               {{QStringLiteral("base"), QDateTime(base, QTime(0, 0))}, {QStringLiteral("meses"), k}})
                             .toDateTime()
                             .date();
            break;
        default:
            vencimento = base;
        }
        editor_.F_Titulo_Pagar_Detalhe_Custo->Verifica_Rateio();
        if (previsao) {
            if (EditEmpresaLocal->text().trimmed().isEmpty())
                recusa(QStringLiteral("É necessário informar a Empresa Local!  "));
            if (!cxDateEdit2->Date().isValid())
                recusa(QStringLiteral("É necessário informar data de Emissão!  "));
        }
        v_new_sequencial = static_cast<double>(ProximoValorSequencia(c, QStringLiteral("ZORVA_FIN.SQ_TITULO_PAGAR")));

        double valorParcela = valor;
        if (origem != QLatin1String("P")) {
            if (!contrato && k == n && !notaEntrada.isNull()) {
                const double restoNota = Valor(QStringLiteral(
                    "SELECT NVL(MAX(N.VALOR_TOTAL), 0) - (SELECT NVL(SUM(T.VALOR), 0) FROM ZORVA_FIN.TITULO_PAGAR T\n"
                    "        WHERE T.SEQUENCIAL_NOTA_ENTRADA = :nota)\n"
                    "  FROM ZORVA_MAT.NOTA_ENTRADA N WHERE N.SEQUENCIAL_NOTA_ENTRADA = :nota"),
                                                {{QStringLiteral("nota"), notaEntrada}})
                                              .toDouble();
                if (emCentavos(restoNota) > 0) {
                    valorParcela = emCentavos(restoNota);
                    lblValorParcela->setCaption(text::FormatFloat(QStringLiteral(",0.00"), valorParcela));
                }
            } else if (contrato && k == n - 1) {
                valorParcela = emCentavos(valor + resto);
            }
        }

        if (k == 1) {
            numero = NumeroParcela::Separa(campo(ds, "NUMERO_TITULO").AsString());
            parcelaBase = numero.parcelaInteira ? numero.parcela : (contrato ? 2 : 1);
        }
        v_numero_titulo = numero.Parcela(parcelaBase, k);
        if (Valor(QStringLiteral("SELECT COUNT(*) FROM ZORVA_FIN.TITULO_PAGAR WHERE NUMERO_TITULO = :numero"
                                 " AND CODIGO_EMPRESA = :empresa AND SEQUENCIAL_ESPECIE_TITULO = :especie"
                                 " AND CODIGO_FORNECEDOR = :fornecedor"),
                  {{QStringLiteral("numero"), v_numero_titulo},
                   {QStringLiteral("empresa"), campo(ds, "CODIGO_EMPRESA").Value()},
                   {QStringLiteral("especie"), campo(ds, "SEQUENCIAL_ESPECIE_TITULO").Value()},
                   {QStringLiteral("fornecedor"), campo(ds, "CODIGO_FORNECEDOR").Value()}})
                .toInt()
            > 0)
            recusa(QStringLiteral("Operação não permitida! Já existe um título a pagar com este mesmo número, fornecedor, "
                                  "espécie e empresa!"),
                   ui::mtWarning);

        const bool doPainel = previsao && Panel2->isVisibleTo(this);
        db::Query::run(c, kCopiaTitulo,
                       {{QStringLiteral("novo"), static_cast<qint64>(v_new_sequencial)},
                        {QStringLiteral("vencimento"), QDateTime(vencimento, QTime(0, 0))},
                        {QStringLiteral("valor"), valorParcela},
                        {QStringLiteral("numero"), v_numero_titulo},
                        {QStringLiteral("origem"), origem},
                        {QStringLiteral("emissao"), doPainel ? QVariant(QDateTime(cxDateEdit2->Date(), QTime(0, 0))) : QVariant()},
                        {QStringLiteral("empresa_local"),
                         doPainel ? QVariant(text::StrToInt(EditEmpresaLocal->text().trimmed())) : QVariant()},
                        {QStringLiteral("codigo_usuario"), CodigoUsuarioBanco()},
                        {QStringLiteral("titulo"), chave}});
        CopiaCustoTituloPagar(valorParcela, v_new_sequencial, chave.toDouble());
    }
    guarda.commit();
}

void TF_GerarParcelasContasPagar::CopiaCustoTituloPagar(double valor, double novo, double origem)
{
    db::Connection& c = conexao();
    const qint64 chaveNova = static_cast<qint64>(novo);
    if (Valor(QStringLiteral("SELECT COUNT(*) FROM ZORVA_FIN.CUSTO_TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :novo"),
              {{QStringLiteral("novo"), chaveNova}})
            .toInt()
        > 0)
        return;
    db::Dataset linhas;
    linhas.SetDatabaseName(QStringLiteral("Data_Base"));
    linhas.SQL.SetText(QStringLiteral(
        "SELECT CODIGO_OBJETO_CUSTO, CODIGO_EMPENHO, VALOR, ORIGEM, ID_HISTORICO FROM ZORVA_FIN.CUSTO_TITULO_PAGAR\n"
        " WHERE SEQUENCIAL_TITULO_PAGAR = :origem ORDER BY ID_CUSTO_TITULO_PAGAR"));
    linhas.ParamByName(QStringLiteral("origem")).SetValue(static_cast<qint64>(origem));
    linhas.Open();
    if (linhas.IsEmpty())
        return;
    double soma = 0;
    for (linhas.First(); !linhas.Eof(); linhas.Next())
        soma += campo(linhas, "VALOR").AsFloat();
    const int ultima = linhas.RecordCount();
    int n = 0;
    for (linhas.First(); !linhas.Eof(); linhas.Next()) {
        double parte = campo(linhas, "VALOR").AsFloat();
        // The last row takes the difference, so that the split adds up to the new value.
        if (++n == ultima)
            parte = emCentavos(parte - (soma - valor));
        if (parte < 0)
            recusa(QStringLiteral("A distribuição financeira copiada para a parcela ") + v_numero_titulo
                       + QStringLiteral(" ficaria com valor negativo! Nenhuma parcela foi gerada."),
                   ui::mtWarning);
        db::Query::run(c, QStringLiteral(
            "INSERT INTO ZORVA_FIN.CUSTO_TITULO_PAGAR (ID_CUSTO_TITULO_PAGAR, SEQUENCIAL_TITULO_PAGAR, CODIGO_OBJETO_CUSTO,\n"
            "  CODIGO_EMPENHO, VALOR, ORIGEM, ID_HISTORICO)\n"
            "VALUES (ZORVA_FIN.SQ_CUSTO_TITULO_PAGAR.NEXTVAL, :novo, :objeto, :empenho, :valor, :origem, :historico)"),
                       {{QStringLiteral("novo"), chaveNova},
                        {QStringLiteral("objeto"), campo(linhas, "CODIGO_OBJETO_CUSTO").Value()},
                        {QStringLiteral("empenho"), campo(linhas, "CODIGO_EMPENHO").Value()},
                        {QStringLiteral("valor"), parte},
                        {QStringLiteral("origem"), campo(linhas, "ORIGEM").Value()},
                        {QStringLiteral("historico"), campo(linhas, "ID_HISTORICO").Value()}});
    }
}

} // namespace zorva
