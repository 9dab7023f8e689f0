// Read-only views around the title: the due dates of its inbound invoice, the titles before and
// after a conversion it took part in, its exchange rate, and the advance titles that paid it.
#include "U_Titulo_Pagar_Detalhe.h"

#include "payables/ConsultasPagar.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada.h"
#include "payables/U_Titulo_Pagar_Vencimentos_Notas_Entrada.h"

#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zorva {

namespace {

using titulo_pagar::campo;
using titulo_pagar::Valor;

const QString kFormatoValor = QStringLiteral(",0.00;-,0.00");

db::Dataset* consultaVisao(QObject* dono, const QString& nome, const QString& sql)
{
    auto* q = new db::Dataset(dono);
    q->setObjectName(nome);
    q->SetDatabaseName(QStringLiteral("Data_Base"));
    q->SQL.SetText(sql);
    return q;
}

ui::TDBGrid* grade(QWidget* pai, const QString& nome, db::Dataset* dados,
                   std::initializer_list<std::pair<const char*, const char*>> colunas)
{
    auto* fonte = new db::DataSource(pai);
    fonte->SetDataSet(dados);
    auto* g = new ui::TDBGrid(pai, nome);
    g->setDataSource(fonte);
    g->setReadOnly(true);
    for (const auto& [campo, titulo] : colunas)
        g->AddColumn(QString::fromLatin1(campo), QString::fromUtf8(titulo));
    return g;
}

// The titles of a conversion on one side: origins with the part converted, destinations once each.
QString sqlConversao(bool origem)
{
    const QString lado = origem ? QStringLiteral("I.SEQUENCIAL_TITULO_ORIGEM") : QStringLiteral("I.SEQUENCIAL_TITULO_DESTINO");
    return QStringLiteral("SELECT ") + QString(origem ? QString() : QStringLiteral("DISTINCT "))
           + QStringLiteral("/*PRG #4044*/ T.SEQUENCIAL_TITULO_PAGAR, F.RAZAO_SOCIAL, T.DATA_EMISSAO, T.DATA_VENCIMENTO,\n       ")
           + (origem ? QStringLiteral("I.VALOR_CONVERTIDO") : QStringLiteral("T.VALOR"))
           + QStringLiteral(" VALOR, T.CODIGO_EMPRESA_LOCAL, T.CODIGO_EMPRESA, T.NUMERO_TITULO, C.SEQUENCIAL_CONVERSAO,\n"
                            "       C.DATA_CONVERSAO, E.CODIGO_ESPECIE\n"
                            "  FROM ZORVA_FIN.ITEM_CONVERSAO_PAGAR I\n"
                            "  JOIN ZORVA_FIN.CONVERSAO_TITULO_PAGAR C ON C.SEQUENCIAL_CONVERSAO = I.SEQUENCIAL_CONVERSAO\n"
                            "  JOIN ZORVA_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = ")
           + lado
           + QStringLiteral(" AND T.CODIGO_EMPRESA = C.CODIGO_EMPRESA\n"
                            "  LEFT JOIN ZORVA_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR\n"
                            "  LEFT JOIN ZORVA_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO\n"
                            " WHERE I.SEQUENCIAL_CONVERSAO = :SEQUENCIAL_CONVERSAO\n"
                            " ORDER BY T.SEQUENCIAL_TITULO_PAGAR");
}

} // namespace

void TF_Titulo_Pagar_Detalhe::criaVisoes()
{
    b_Vencimentos = new ui::TButton(gbNotaEntrada, QStringLiteral("b_Vencimentos"), QStringLiteral("&Vencimentos"));
    b_Vencimentos->OnClick = ui::handler(this, &TF_Titulo_Pagar_Detalhe::b_VencimentosClick);
    b_AnexosNota = new ui::TButton(gbNotaEntrada, QStringLiteral("b_AnexosNota"), QStringLiteral(" &Anexos"));
    b_AnexosNota->OnClick = ui::handler(this, &TF_Titulo_Pagar_Detalhe::b_AnexosNotaClick);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(b_Vencimentos);
    botoes->addWidget(b_AnexosNota);
    static_cast<QVBoxLayout*>(gbNotaEntrada->layout())->addLayout(botoes);
    auto* menu = new ui::TPopupMenu(DBGridNotas, QStringLiteral("PopupNotas"));
    Vencimentos1 = menu->addItem(QStringLiteral("Vencimentos1"), QStringLiteral("&Vencimentos"));
    Vencimentos1->OnClick = [this](QObject* sender) {
        if (b_Vencimentos->isEnabled())
            b_VencimentosClick(sender);
    };
    menu->attachTo(DBGridNotas);

    const auto colunasConversao = {std::pair{"SEQUENCIAL_TITULO_PAGAR", "Chave"}, std::pair{"RAZAO_SOCIAL", "Fornecedor"},
                                   std::pair{"DATA_EMISSAO", "Emissão"},          std::pair{"DATA_VENCIMENTO", "Vencimento"},
                                   std::pair{"VALOR", "Valor"},                   std::pair{"CODIGO_EMPRESA_LOCAL", "Local"},
                                   std::pair{"CODIGO_EMPRESA", "Empresa"},        std::pair{"NUMERO_TITULO", "Número Título"},
                                   std::pair{"SEQUENCIAL_CONVERSAO", "Conversão"}, std::pair{"DATA_CONVERSAO", "Data"},
                                   std::pair{"CODIGO_ESPECIE", "Esp"}};
    Q_ConversaoOrigem = consultaVisao(this, QStringLiteral("Q_ConversaoOrigem"), sqlConversao(true));
    Q_ConversaoDestino = consultaVisao(this, QStringLiteral("Q_ConversaoDestino"), sqlConversao(false));
    for (db::Dataset* q : {Q_ConversaoOrigem, Q_ConversaoDestino})
        q->AfterOpen = [](db::Dataset& ds) { campo(ds, "VALOR").SetDisplayFormat(kFormatoValor); };
    auto* conversao = new QVBoxLayout(tbs_Conversao);
    conversao->addWidget(new ui::TLabel(tbs_Conversao, {}, QStringLiteral("Origem")));
    dbg_Origem = grade(tbs_Conversao, QStringLiteral("dbg_Origem"), Q_ConversaoOrigem, colunasConversao);
    conversao->addWidget(dbg_Origem, 1);
    conversao->addWidget(new ui::TLabel(tbs_Conversao, {}, QStringLiteral("Destino")));
    dbg_Destino = grade(tbs_Conversao, QStringLiteral("dbg_Destino"), Q_ConversaoDestino, colunasConversao);
    conversao->addWidget(dbg_Destino, 1);
    // The title being edited stands out among the others.
    const auto destaca = [this](const ui::GridRow& Row, ui::TColumn&, ui::TCellStyle& Style) {
        const bool atual = Row.Value(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).toLongLong()
                           == campo(titulo(), "SEQUENCIAL_TITULO_PAGAR").AsInteger();
        Style.FontColor = atual ? ui::clNavy : ui::clBlack;
        Style.Bold = atual;
    };
    dbg_Origem->OnCellStyle = destaca;
    dbg_Destino->OnCellStyle = destaca;

    Q_Cotacao = consultaVisao(this, QStringLiteral("Q_Cotacao"), QStringLiteral(
        "SELECT /*PRG #4044*/ DECODE(:ORIGEM, 'T', :VALOR, ZORVA_FIN.VALOR_INDICE(:CODIGO_INDICE, :HOJE)) VALOR_CAMBIO,\n"
        "       ZORVA_FIN.VALOR_INDICE(:CODIGO_INDICE, :HOJE) COTACAO_HOJE\n"
        "  FROM DUAL"));
    Q_Cotacao->BeforeOpen = [this](db::Dataset& ds) {
        db::Dataset& t = titulo();
        ds.ParamByName(QStringLiteral("ORIGEM")).SetValue(RG_Origem->Value());
        ds.ParamByName(QStringLiteral("VALOR")).SetValue(campo(t, "VALOR_CAMBIO").Value());
        ds.ParamByName(QStringLiteral("HOJE")).SetValue(campo(t, "DATA_EMISSAO").Value());
        ds.ParamByName(QStringLiteral("CODIGO_INDICE")).SetValue(campo(t, "CODIGO_INDICE").Value());
    };
    Q_Cotacao->AfterOpen = [](db::Dataset& ds) {
        for (const char* nome : {"VALOR_CAMBIO", "COTACAO_HOJE"})
            campo(ds, nome).SetDisplayFormat(QStringLiteral(",0.00"));
    };

    Q_TitulosAdiantamento = consultaVisao(this, QStringLiteral("Q_TitulosAdiantamento"), QStringLiteral(
        "SELECT /*PRG #4044*/ A.SEQUENCIAL_TITULO_PAGAR, A.NUMERO_TITULO, A.VALOR, A.DATA_BAIXA, A.CODIGO_FORNECEDOR,\n"
        "       F.RAZAO_SOCIAL, P.VALOR_PAGO, SUM(P.VALOR_PAGO) OVER () TOTAL_PAGO\n"
        "  FROM ZORVA_FIN.PAGAMENTO_TIT_COM_ADIANTAMENTO P\n"
        "  JOIN ZORVA_FIN.TITULO_PAGAR A ON A.SEQUENCIAL_TITULO_PAGAR = P.SEQUENCIAL_TITULO_ADIANTAMENTO\n"
        "  LEFT JOIN ZORVA_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = A.CODIGO_FORNECEDOR\n"
        " WHERE P.SEQUENCIAL_TITULO_PAGAR = :sequencial_titulo_pagar\n"
        " ORDER BY A.SEQUENCIAL_TITULO_PAGAR"));
    Q_TitulosAdiantamento->AfterOpen = [](db::Dataset& ds) {
        for (const char* nome : {"VALOR", "VALOR_PAGO", "TOTAL_PAGO"})
            campo(ds, nome).SetDisplayFormat(kFormatoValor);
    };
    auto* adiantamentos = new QVBoxLayout(tabTitulosAdiantamento);
    dbgTitulosAdiantamento =
        grade(tabTitulosAdiantamento, QStringLiteral("dbgTitulosAdiantamento"), Q_TitulosAdiantamento,
              {{"SEQUENCIAL_TITULO_PAGAR", "Chave"}, {"NUMERO_TITULO", "Número"}, {"VALOR", "Valor"},
               {"DATA_BAIXA", "Data Baixa"}, {"CODIGO_FORNECEDOR", "Fornecedor"}, {"RAZAO_SOCIAL", "Razão Social"},
               {"VALOR_PAGO", "Valor Pago"}, {"TOTAL_PAGO", "Total Pago"}});
    adiantamentos->addWidget(dbgTitulosAdiantamento);
}

void TF_Titulo_Pagar_Detalhe::reabreVisoes()
{
    const QVariant chave = campo(titulo(), "SEQUENCIAL_TITULO_PAGAR").Value();
    const QVariant conversao = Valor(QStringLiteral(
        "SELECT MAX(SEQUENCIAL_CONVERSAO) FROM ZORVA_FIN.ITEM_CONVERSAO_PAGAR"
        " WHERE SEQUENCIAL_TITULO_ORIGEM = :chave OR SEQUENCIAL_TITULO_DESTINO = :chave"),
                                     {{QStringLiteral("chave"), chave}});
    for (db::Dataset* q : {Q_ConversaoOrigem, Q_ConversaoDestino}) {
        q->Close();
        q->ParamByName(QStringLiteral("SEQUENCIAL_CONVERSAO")).SetValue(conversao);
        q->Open();
    }
    tbs_Conversao->setTabVisible(!conversao.isNull());
    Q_TitulosAdiantamento->Close();
    Q_TitulosAdiantamento->ParamByName(QStringLiteral("sequencial_titulo_pagar")).SetValue(chave);
    Q_TitulosAdiantamento->Open();
    tabTitulosAdiantamento->setTabVisible(!Q_TitulosAdiantamento->IsEmpty());
    b_Vencimentos->setEnabled(!Q_NotaEntrada->IsEmpty());
    b_AnexosNota->setEnabled(!Q_NotaEntrada->IsEmpty());
}

void TF_Titulo_Pagar_Detalhe::b_AnexosNotaClick(QObject*)
{
    if (!b_AnexosNota->isEnabled() || Q_NotaEntrada->IsEmpty())
        return;
    TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada anexos(this, *F_Titulo_Pagar_Detalhe_Anexos);
    if (!anexos.AbreNota(campo(*Q_NotaEntrada, "SEQUENCIAL_NOTA_ENTRADA").AsInteger())) {
        ui::MessageDlg(QStringLiteral("ATENÇÃO! A Nota Fiscal selecionada não possue anexos."), ui::mtWarning, ui::mbOK);
        return;
    }
    anexos.ShowModal();
}

void TF_Titulo_Pagar_Detalhe::b_VencimentosClick(QObject*)
{
    if (!Q_NotaEntrada->Active() || Q_NotaEntrada->IsEmpty())
        return;
    const qint64 nota = campo(*Q_NotaEntrada, "SEQUENCIAL_NOTA_ENTRADA").AsInteger();
    if (nota < 1)
        return;
    TF_Titulo_Pagar_Vencimentos_Notas_Entrada vencimentos(this);
    vencimentos.pb_Sequencial_Nota_Entrada = static_cast<int>(nota);
    vencimentos.ShowModal();
}

} // namespace zorva
