#include "U_GerarParcelasContasReceber.h"

#include "cte/U_CteApoio.h"
#include "shell/U_FuncoesBD.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/TransactionGuard.h"
#include "platform/text/Format.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

#include <QGridLayout>

namespace zorva {

namespace {

// A copy of the title under a new key, number and due date. The copy is born open: no
// settlement date, amount received or settling user, and no bank number yet.
const QString kSqlCopia = QStringLiteral(
    "INSERT INTO ZORVA_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, NUMERO_TITULO, DATA_VENCIMENTO_ORIGINAL, DATA_VENCIMENTO,\n"
    "  SEQUENCIAL_COBRANCA, SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_TRANSPORTADORA, CODIGO_EMPENHO, CODIGO_CLIENTE,\n"
    "  SEQUENCIAL_ESPECIE_TITULO, CODIGO_TIPO_BAIXA, CODIGO_REPRESENTANTE, CODIGO_EMPRESA, SEQUENCIAL_TITULO_ANTERIOR,\n"
    "  SEQUENCIAL_BORDERO, DATA_EMISSAO, VALOR, MULTA, MORA_DIARIA, DESCONTO, DATA_DESCONTO, DATA_BAIXA, VALOR_RECEBIDO,\n"
    "  ORIGEM, JUSTIFICATIVA, USUARIO_BAIXA, COMISSAO, TERMO_RESPONSABILIDADE, USUARIO_REABERTURA, DATA_REABERTURA,\n"
    "  NUMERO_TITULO_BANCO, DATA_COMISSAO, ABATIMENTO, DESPESAS, NUMERO_COBRANCA, NUMERO_RECNO_DATAFLEX,\n"
    "  CODIGO_REPRESENTANTE_BAIXA, SEQUENCIAL_AD, CODIGO_INDICE, CODIGO_BANCO, SEQUENCIAL_CONTA_CORRENTE,\n"
    "  BANCO_CORRESPONDENTE, OBSERVACAO, DATA_LUCRO_PERDA, CODIGO_INDICE_LUCRO_PERDA, VALOR_LUCRO_PERDA, ID_CONTRATO,\n"
    "  ID_ESPECIE_COBRANCA, CODIGO_EMPRESA_LOCAL, CODIGO_CLIENTE_EMITENTE, CODIGO_OBJETO_CUSTO)\n"
    "SELECT /*PRG #6085*/ :chave, :numero, TRUNC(:vencimento), TRUNC(:vencimento),\n"
    "  SEQUENCIAL_COBRANCA, SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_TRANSPORTADORA, CODIGO_EMPENHO, CODIGO_CLIENTE,\n"
    "  SEQUENCIAL_ESPECIE_TITULO, CODIGO_TIPO_BAIXA, CODIGO_REPRESENTANTE, CODIGO_EMPRESA, SEQUENCIAL_TITULO_ANTERIOR,\n"
    "  SEQUENCIAL_BORDERO, DATA_EMISSAO, VALOR, MULTA, MORA_DIARIA, DESCONTO, DATA_DESCONTO, NULL, 0,\n"
    "  ORIGEM, JUSTIFICATIVA, NULL, COMISSAO, TERMO_RESPONSABILIDADE, USUARIO_REABERTURA, DATA_REABERTURA,\n"
    "  '.', DATA_COMISSAO, ABATIMENTO, DESPESAS, NUMERO_COBRANCA, NUMERO_RECNO_DATAFLEX,\n"
    "  CODIGO_REPRESENTANTE_BAIXA, SEQUENCIAL_AD, CODIGO_INDICE, CODIGO_BANCO, SEQUENCIAL_CONTA_CORRENTE,\n"
    "  BANCO_CORRESPONDENTE, OBSERVACAO, DATA_LUCRO_PERDA, CODIGO_INDICE_LUCRO_PERDA, VALOR_LUCRO_PERDA, ID_CONTRATO,\n"
    "  ID_ESPECIE_COBRANCA, CODIGO_EMPRESA_LOCAL, CODIGO_CLIENTE_EMITENTE, CODIGO_OBJETO_CUSTO\n"
    "  FROM ZORVA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :origem");

const QString kFormatoValor = QStringLiteral("##,###,##0.00");

[[noreturn]] void erro(const QString& texto, QWidget* foco)
{
    ui::MessageDlg(texto, ui::mtError, ui::mbOK);
    if (foco->isEnabled() && foco->isVisible())
        foco->setFocus();
    throw ui::Abort();
}

} // namespace

NumeracaoParcela::NumeracaoParcela(const QString& numeroTitulo)
{
    const QString numero = QString(numeroTitulo).replace(QLatin1Char('/'), QLatin1Char('-'));
    const QStringList partes = numero.split(QLatin1Char('-'));
    QString parcela;
    separador_ = partes.size() > 1;
    if (!separador_) {
        parcela = numero.trimmed();
    } else {
        prefixo_ = partes.at(0).trimmed();
        parcela = partes.at(1).trimmed();
        if (partes.size() > 2)
            sufixo_ = partes.mid(2).join(QLatin1Char('-')).trimmed();
    }
    if (parcela.isEmpty())
        parcela = QStringLiteral("1");
    bool inteiro = false;
    const qint64 atual = parcela.toLongLong(&inteiro);
    primeira_ = inteiro ? atual + 1 : 1;
}

QString NumeracaoParcela::numero(int copia) const
{
    const QString parcela = QString::number(primeira_ + copia - 1);
    // A number without separator counts on itself rather than gaining a leading dash.
    QString texto = separador_ ? prefixo_ + QLatin1Char('-') + parcela : parcela;
    if (!sufixo_.isEmpty())
        texto += QLatin1Char('/') + sufixo_;
    return texto;
}

TF_GerarParcelasContasReceber::TF_GerarParcelasContasReceber(QWidget* owner, db::Dataset& titulo, std::function<void()> grava)
    : TF_Single_Form(owner, QStringLiteral("F_GerarParcelasContasReceber")), titulo_(titulo), grava_(std::move(grava))
{
    setCaption(QStringLiteral("Gerar Parcelas Contas Receber"));
    OnShow = ui::handler(this, &TF_GerarParcelasContasReceber::FormShow);
    B_OK = AddToolButton(*ToolBar1, QStringLiteral("B_OK"), QStringLiteral("&OK"), QStringLiteral("Grava e fecha a tela"));
    B_OK->OnClick = ui::handler(this, &TF_GerarParcelasContasReceber::B_OKClick);

    auto* corpo = new QWidget(this);
    auto* g = new QGridLayout(corpo);
    Edit1 = new ui::TEdit(corpo, QStringLiteral("Edit1"));
    RadioGroup1 = new ui::TRadioGroup(corpo, QStringLiteral("RadioGroup1"));
    RadioGroup1->setItems({QStringLiteral("Fixo"), QStringLiteral("Projeção Dias")});
    Edit2 = new ui::TEdit(corpo, QStringLiteral("Edit2"));
    Edit2->setText(QStringLiteral("30"));
    Label3 = new ui::TLabel(corpo, QStringLiteral("Label3"));
    Label7 = new ui::TLabel(corpo, QStringLiteral("Label7"));
    Label4 = new ui::TLabel(corpo, QStringLiteral("Label4"), QStringLiteral("Valor Parcela"));
    Label5 = new ui::TLabel(corpo, QStringLiteral("Label5"), QStringLiteral("Valor Total Parcela"));
    Label8 = new ui::TLabel(corpo, QStringLiteral("Label8"));
    Label6 = new ui::TLabel(corpo, QStringLiteral("Label6"), QStringLiteral("Valor Contrato"));
    DBText1 = new ui::TLabel(corpo, QStringLiteral("DBText1"));
    g->addWidget(new ui::TLabel(corpo, {}, QStringLiteral("Parcelas")), 0, 0);
    g->addWidget(Edit1, 0, 1);
    g->addWidget(RadioGroup1, 1, 0, 1, 2);
    g->addWidget(new ui::TLabel(corpo, {}, QStringLiteral("Prazo")), 2, 0);
    g->addWidget(Edit2, 2, 1);
    g->addWidget(Label3, 3, 1);
    g->addWidget(Label4, 4, 0);
    g->addWidget(Label7, 4, 1);
    g->addWidget(Label5, 5, 0);
    g->addWidget(Label8, 5, 1);
    g->addWidget(Label6, 6, 0);
    g->addWidget(DBText1, 6, 1);
    FormColumn(*this).addWidget(corpo, 1);
    resize(360, 280);

    RadioGroup1->OnClick = ui::handler(this, &TF_GerarParcelasContasReceber::RadioGroup1Click);
    Edit1->OnExit = ui::handler(this, &TF_GerarParcelasContasReceber::Edit1Exit);
}

bool TF_GerarParcelasContasReceber::modoContrato() const
{
    return Label6->isVisibleTo(const_cast<TF_GerarParcelasContasReceber*>(this));
}

void TF_GerarParcelasContasReceber::FormShow(QObject*)
{
    v_new_sequencial = 0;
    Label4->setVisible(false);
    RadioGroup1Click(RadioGroup1);
}

void TF_GerarParcelasContasReceber::RadioGroup1Click(QObject*)
{
    const bool fixo = RadioGroup1->ItemIndex() == 0;
    Label3->setVisible(fixo);
    Edit2->setVisible(!fixo);
}

int TF_GerarParcelasContasReceber::quantidade()
{
    const QString texto = Edit1->text().trimmed();
    // No instalment at all is no series: the count is asked for again.
    if (texto.isEmpty() || (text::StrToInt(texto) < 1))
        erro(QStringLiteral("Digite a quantidade de parcelas !"), Edit1);
    return text::StrToInt(texto);
}

void TF_GerarParcelasContasReceber::Edit1Exit(QObject*)
{
    const int n = quantidade();
    Label4->setVisible(true);
    const double total = n * titulo_.FieldByName(QStringLiteral("VALOR")).AsFloat();
    if (Label8->isVisibleTo(this))
        Label8->setCaption(text::FormatFloat(kFormatoValor, total));
    if (modoContrato() && text::FormatFloat(kFormatoValor, total) != DBText1->Caption())
        erro(QStringLiteral("Valor total parcelas diferente do valor do contrato !"), Edit1);
}

void TF_GerarParcelasContasReceber::B_OKClick(QObject*)
{
    const int n = quantidade();
    if (ui::MessageDlg(QStringLiteral("Confirma a criação das parcelas?"), ui::mtConfirmation, ui::mbYes | ui::mbNo) != ui::mrYes)
        return;
    if (db::IsEditState(titulo_.State()) && grava_)
        grava_();
    const double valor = titulo_.FieldByName(QStringLiteral("VALOR")).AsFloat();
    if (modoContrato() && text::FormatFloat(kFormatoValor, n * valor) != DBText1->Caption())
        erro(QStringLiteral("Valor total parcelas diferente do valor do contrato !"), Edit1);
    const int copias = modoContrato() ? n - 1 : n;
    const int prazo = RadioGroup1->ItemIndex() == 1 ? text::StrToInt(Edit2->text().trimmed()) : 0;

    const QVariant origem = titulo_.FieldByName(QStringLiteral("CHAVE")).Value();
    db::Connection& base = BaseDados();
    db::Query fonte(base, QStringLiteral(
        "SELECT /*PRG #6085*/ NUMERO_TITULO, CODIGO_EMPRESA, SEQUENCIAL_ESPECIE_TITULO, DATA_EMISSAO, CODIGO_CLIENTE\n"
        "  FROM ZORVA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :origem"));
    fonte.bind(QStringLiteral("origem"), origem);
    fonte.exec();
    if (!fonte.next())
        return;
    const NumeracaoParcela numeracao(fonte.value(0).toString());
    QDateTime vencimento = titulo_.FieldByName(QStringLiteral("DATA_VENCIMENTO_ORIGINAL")).AsDateTime();

    v_new_sequencial = 0;
    double ultima = 0;
    {
        db::TransactionGuard serie(base);
        for (int k = 1; k <= copias; ++k) {
            vencimento = vencimento.addDays(prazo);
            const qint64 chave = ProximoValorSequencia(base, QStringLiteral("zorva_fin.sq_titulo_receber"));
            v_numero_titulo = numeracao.numero(k);
            const int iguais = db::Query::scalar(
                base,
                QStringLiteral("SELECT /*PRG #6085*/ COUNT(*) FROM ZORVA_FIN.TITULO_RECEBER WHERE NUMERO_TITULO = :numero\n"
                               "   AND CODIGO_EMPRESA = :empresa AND SEQUENCIAL_ESPECIE_TITULO = :especie\n"
                               "   AND DATA_EMISSAO = :emissao AND CODIGO_CLIENTE = :cliente"),
                {{QStringLiteral("numero"), v_numero_titulo}, {QStringLiteral("empresa"), fonte.value(1)},
                 {QStringLiteral("especie"), fonte.value(2)}, {QStringLiteral("emissao"), fonte.value(3)},
                 {QStringLiteral("cliente"), fonte.value(4)}}).toInt();
            if (iguais > 0) {
                ui::MessageDlg(QStringLiteral("Operação não permitida! Já existe um título a receber com este mesmo número, "
                                              "cliente, data emissão, espécie e empresa!"),
                               ui::mtWarning, ui::mbOK);
                throw ui::Abort();
            }
            db::Query::run(base, kSqlCopia,
                           {{QStringLiteral("chave"), chave}, {QStringLiteral("numero"), v_numero_titulo},
                            {QStringLiteral("vencimento"), vencimento}, {QStringLiteral("origem"), origem}});
            ultima = double(chave);
        }
        serie.commit();
    }
    v_new_sequencial = ultima;
    ui::MessageDlg(QStringLiteral("Parcelas geradas com sucesso !"), ui::mtWarning, ui::mbOK);
    if (Edit1->isEnabled())
        Edit1->setFocus();
}

} // namespace zorva
