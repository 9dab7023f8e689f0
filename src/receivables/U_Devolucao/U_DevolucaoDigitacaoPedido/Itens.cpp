// The page "&Produtos": the order's items start as a copy of the returned products, a composed
// product can be replaced by its components, and every edited item is checked against the item
// limit and the order's price table before it is written, at once, inside the return's
// transaction.
#include "receivables/U_Devolucao/U_DevolucaoDigitacaoPedido/U_DevolucaoDigitacaoPedido.h"

#include "receivables/U_Devolucao/ConsultasDevolucao.h"
#include "receivables/U_Devolucao/U_DevolucaoMercadoriaAssistente/U_DevolucaoMercadoriaAssistente.h"
#include "receivables/U_Titulo_Receber_Novo.h"

#include "cte/DialogosCte.h"
#include "shell/C_PesquisaGlobal.h"
#include "shell/U_FuncoesBD.h"
#include "platform/db/DbError.h"
#include "platform/db/TransactionGuard.h"
#include "platform/text/Format.h"
#include "platform/ui/Guard.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>

namespace zorva {

using devolucao::base;
using devolucao::existe;
using devolucao::Parametros;
using devolucao::recusa;
using devolucao::valor;

namespace {

const QString kItens = QStringLiteral(
    "SELECT /*PRG #5122*/ I.SEQUENCIAL_ITEM_PEDIDO, I.SEQUENCIAL_PRODUTO, I.NUMERO_PEDIDO SEQUENCIAL_PEDIDO, I.QUANTIDADE,\n"
    "       I.VALOR_UNITARIO, I.VALOR_UNITARIO_TABELA, I.ACRESCIMO_FINANCEIRO, I.DESCONTO, I.DATA_VALIDADE, I.MODO_EMBARQUE,\n"
    "       I.PRECO_CUSTO, I.ROTULO, I.QUANTIDADE_FATURAMENTO, I.UNIDADE_MEDIDA_FATURAMENTO, I.VALOR_UNITARIO_FATURAMENTO,\n"
    "       I.PESO_MINIMO_NEGOCIADO, I.VALOR_UNITARIO_MINIMO, I.EXPEDIDO EXPEDIDO_ITEM,\n"
    "       DECODE(I.TIPO_UNIDADE_MEDIDA, 'U', 'UN', 'P', 'KG', I.TIPO_UNIDADE_MEDIDA) TIPO_UNIDADE_MEDIDA,\n"
    "       DECODE(I.TIPO_UNIDADE_MEDIDA, 'U', 'UNIDADE', 'QUILOS') DESC_UNIDADE,\n"
    "       P.CODIGO_PRODUTO, P.DESCRICAO NOME, P.SEQUENCIAL_LINHA, P.PESO_BRUTO,\n"
    "       ROUND(DECODE(I.TIPO_UNIDADE_MEDIDA, 'U', I.QUANTIDADE * NVL(P.PESO_LIQUIDO, 0) * I.VALOR_UNITARIO,\n"
    "                    I.QUANTIDADE * I.VALOR_UNITARIO), 2) VALOR_TOTAL,\n"
    "       ROUND(DECODE(I.TIPO_UNIDADE_MEDIDA, 'U',\n"
    "                    (SELECT SUM(X.QUANTIDADE * NVL(XP.PESO_LIQUIDO, 0) * X.VALOR_UNITARIO) FROM ZORVA_VEN.ITEM_PEDIDO X\n"
    "                       LEFT JOIN ZORVA_VEN.PRODUTO XP ON XP.SEQUENCIAL_PRODUTO = X.SEQUENCIAL_PRODUTO\n"
    "                      WHERE X.NUMERO_PEDIDO = I.NUMERO_PEDIDO),\n"
    "                    (SELECT SUM(X.QUANTIDADE * X.VALOR_UNITARIO) FROM ZORVA_VEN.ITEM_PEDIDO X\n"
    "                      WHERE X.NUMERO_PEDIDO = I.NUMERO_PEDIDO)), 2) VALOR_TOTAL_GERAL,\n"
    "       NVL(I.VALOR_UNITARIO_US, 0) - NVL(I.ACRESCIMO_FINANCEIRO, 0) * I.QUANTIDADE VALOR_TOTAL_US,\n"
    "       (SELECT COUNT(*) FROM ZORVA_VEN.ITEM_PEDIDO_LOTE L\n"
    "         WHERE L.SEQUENCIAL_ITEM_PEDIDO = I.SEQUENCIAL_ITEM_PEDIDO AND L.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO) EXPEDIDO\n"
    "  FROM ZORVA_VEN.ITEM_PEDIDO I\n"
    "  JOIN ZORVA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO\n"
    " WHERE I.NUMERO_PEDIDO = :SEQUENCIAL_PEDIDO AND I.SEQUENCIAL_ITEM_PEDIDO > 0\n"
    " ORDER BY I.SEQUENCIAL_ITEM_PEDIDO");

// The item limit, the price table's presence and its prices: what an item must meet before it is
// stored. R2 is the money rounding of two decimals, halves to the even cent.
double R2(double valor)
{
    return Arredonda(2, valor);
}

[[noreturn]] void recusaPreco(double limite)
{
    recusa(QStringLiteral("Valor unitário não pode ser menor que ") + text::FormatFloat(QStringLiteral("0.00"), limite)
               + QStringLiteral(" !"),
           ui::mtWarning);
}

bool usaTabelaPreco()
{
    try {
        return ValorConfiguracao(QStringLiteral("UTILIZA_TABELA_PRECO")).toInt() == 1;
    } catch (const db::DbError&) {
        return false;
    }
}

} // namespace

void TF_DevolucaoDigitacaoPedido::criaItens(QWidget* pagina)
{
    using D = TF_DevolucaoDigitacaoPedido;
    Q_Item_Pedido = new db::Dataset(this);
    Q_Item_Pedido->setObjectName(QStringLiteral("Q_Item_Pedido"));
    Q_Item_Pedido->SetDatabaseName(QStringLiteral("Data_Base"));
    Q_Item_Pedido->SQL.SetText(kItens);
    // Totals are money whatever the first rows hold: a recomputed total keeps its cents.
    for (const char* total : {"VALOR_TOTAL", "VALOR_TOTAL_GERAL"})
        Q_Item_Pedido->AddField(QString::fromLatin1(total), db::FieldType::Float);
    UpdQ_Item_Pedido = new db::UpdateSql(this);
    UpdQ_Item_Pedido->setObjectName(QStringLiteral("UpdQ_Item_Pedido"));
    UpdQ_Item_Pedido->ModifySQL.SetText(QStringLiteral(
        "UPDATE /*PRG #5122*/ ZORVA_VEN.ITEM_PEDIDO SET QUANTIDADE = :QUANTIDADE, VALOR_UNITARIO = :VALOR_UNITARIO,\n"
        "  VALOR_UNITARIO_TABELA = :VALOR_UNITARIO_TABELA, PRECO_CUSTO = :PRECO_CUSTO, TIPO_UNIDADE_MEDIDA = :TIPO_UNIDADE_MEDIDA,\n"
        "  VALOR_UNITARIO_FATURAMENTO = :VALOR_UNITARIO_FATURAMENTO, UNIDADE_MEDIDA_FATURAMENTO = :UNIDADE_MEDIDA_FATURAMENTO,\n"
        "  QUANTIDADE_FATURAMENTO = :QUANTIDADE_FATURAMENTO, PESO_MINIMO_NEGOCIADO = :PESO_MINIMO_NEGOCIADO,\n"
        "  VALOR_UNITARIO_MINIMO = :VALOR_UNITARIO_MINIMO\n"
        " WHERE SEQUENCIAL_ITEM_PEDIDO = :OLD_SEQUENCIAL_ITEM_PEDIDO"));
    UpdQ_Item_Pedido->DeleteSQL.SetText(QStringLiteral(
        "DELETE FROM /*PRG #5122*/ ZORVA_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_ITEM_PEDIDO = :OLD_SEQUENCIAL_ITEM_PEDIDO"));
    Q_Item_Pedido->SetCachedUpdates(true);
    Q_Item_Pedido->SetUpdateObject(UpdQ_Item_Pedido);
    Q_Item_Pedido->AfterOpen = [this](db::Dataset& ds) { Q_Item_PedidoAfterOpen(ds); };
    Q_Item_Pedido->AfterInsert = [this](db::Dataset& ds) { Q_Item_PedidoAfterInsert(ds); };
    Q_Item_Pedido->BeforePost = [this](db::Dataset& ds) { Q_Item_PedidoBeforePost(ds); };
    Q_Item_Pedido->AfterPost = [this](db::Dataset& ds) { Q_Item_PedidoAfterPost(ds); };
    Q_Item_Pedido->AfterDelete = [this](db::Dataset& ds) { Q_Item_PedidoAfterDelete(ds); };
    DS_Item_Pedido = new db::DataSource(this);
    DS_Item_Pedido->SetDataSet(Q_Item_Pedido);

    Q_Peso = new db::Dataset(this);
    Q_Peso->setObjectName(QStringLiteral("Q_Peso"));
    Q_Peso->SetDatabaseName(QStringLiteral("Data_Base"));
    Q_Peso->SQL.SetText(QStringLiteral(
        "SELECT /*PRG #5122*/ NVL(SUM(DECODE(I.TIPO_UNIDADE_MEDIDA, 'P', I.QUANTIDADE, NVL(P.PESO_LIQUIDO, 0) * I.QUANTIDADE)), 0)\n"
        "       PESO_BRUTO\n"
        "  FROM ZORVA_VEN.ITEM_PEDIDO I LEFT JOIN ZORVA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO\n"
        " WHERE I.NUMERO_PEDIDO = :SEQUENCIAL_PEDIDO"));
    Q_Peso->AfterOpen = [](db::Dataset& ds) { ds.FieldByName(QStringLiteral("PESO_BRUTO")).SetDisplayFormat(QStringLiteral("###,##0.00")); };
    DS_Peso = new db::DataSource(this);
    DS_Peso->SetDataSet(Q_Peso);

    Q_PPL_TABELA_PRECO = new db::Dataset(this);
    Q_PPL_TABELA_PRECO->setObjectName(QStringLiteral("Q_PPL_TABELA_PRECO"));
    Q_PPL_TABELA_PRECO->SetDatabaseName(QStringLiteral("Data_Base"));
    Q_PPL_TABELA_PRECO->SQL.SetText(QStringLiteral(
        "SELECT /*PRG #5122*/ * FROM TABLE(ZORVA_VEN.PKG_TABELA_PRECO.PPL_TABELA_PRECO(:TABELA, :PRODUTO, :EMPRESA, :CLIENTE,\n"
        "  :CONDICAO, :DATA, :LINHA, :REGIAO, :REPRESENTANTE, :ESPECIE, :SECAO, :PESO))"));

    DBGrid1 = new ui::TDBGrid(pagina, QStringLiteral("DBGrid1"));
    DBGrid1->setDataSource(DS_Item_Pedido);
    const auto coluna = [this](const char* campo, const char* titulo, int largura, bool somenteLeitura) {
        DBGrid1->AddColumn(QString::fromLatin1(campo), QString::fromUtf8(titulo), largura).setReadOnly(somenteLeitura);
    };
    coluna("CODIGO_PRODUTO", "Produto", 70, true);
    coluna("NOME", "Descrição", 220, true);
    coluna("DATA_VALIDADE", "Validade", 80, true);
    coluna("QUANTIDADE", "Quantidade", 80, false);
    coluna("TIPO_UNIDADE_MEDIDA", "Und", 40, true);
    coluna("VALOR_UNITARIO", "Unitário", 80, false);
    coluna("VALOR_TOTAL", "Total", 90, true);
    coluna("UNIDADE_MEDIDA_FATURAMENTO", "Unidade Faturamento", 130, false);
    coluna("QUANTIDADE_FATURAMENTO", "Quantidade Faturamento", 150, false);
    coluna("VALOR_UNITARIO_FATURAMENTO", "Vr. Unitário Faturamento", 160, false);
    DBGrid1->OnColEnter = [this](ui::TColumn&) { DBGrid1ColEnter(DBGrid1); };
    DBGrid1->OnColExit = [this](ui::TColumn& c) {
        // The column left is the grid's current one while its exit runs.
        if (c.FieldName() == QLatin1String("VALOR_UNITARIO") || c.FieldName() == QLatin1String("QUANTIDADE"))
            DBGrid1ColExit(DBGrid1);
    };
    DBGrid1->OnKeyDown = [this](QObject* s, int& k, Qt::KeyboardModifiers m) { DBGrid1KeyDown(s, k, m); };
    DBGrid1->OnTitleClick = [this](ui::TColumn& c) { ui::guarded([&] { DBGrid1TitleClick(c); }); };

    b_adiciona = new ui::TSpeedButton(pagina, QStringLiteral("b_adiciona"), QStringLiteral("&Adiciona Itens"));
    b_Composicao = new ui::TSpeedButton(pagina, QStringLiteral("b_Composicao"), QStringLiteral("&Composição"));
    b_Composicao->setToolTip(QStringLiteral("Inclui Produto Composição"));
    b_Composicao->setEnabled(false);
    SpeedButton4 = new ui::TSpeedButton(pagina, QStringLiteral("SpeedButton4"));
    SpeedButton4->setIcon(QApplication::style()->standardIcon(QStyle::SP_TrashIcon));
    b_adiciona->OnClick = ui::handler(this, &D::b_adicionaClick);
    b_Composicao->OnClick = ui::handler(this, &D::b_ComposicaoClick);
    SpeedButton4->OnClick = ui::handler(this, &D::SpeedButton4Click);
    dbValorTotalPedido = TextoDados(pagina, QStringLiteral("dbValorTotalPedido"), DS_Item_Pedido, QStringLiteral("VALOR_TOTAL_GERAL"));
    dbPesoTotalPedido = TextoDados(pagina, QStringLiteral("dbPesoTotalPedido"), DS_Peso, QStringLiteral("PESO_BRUTO"));

    auto* coluna1 = new QVBoxLayout(pagina);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(b_adiciona);
    botoes->addWidget(b_Composicao);
    botoes->addStretch(1);
    coluna1->addLayout(botoes);
    auto* grade = new QHBoxLayout;
    grade->addWidget(DBGrid1, 1);
    grade->addWidget(SpeedButton4, 0, Qt::AlignTop);
    coluna1->addLayout(grade, 1);
    auto* totais = new QHBoxLayout;
    totais->addStretch(1);
    totais->addWidget(new ui::TLabel(pagina, QString(), QStringLiteral("Valor Total Pedido")));
    totais->addWidget(dbValorTotalPedido);
    totais->addSpacing(24);
    totais->addWidget(new ui::TLabel(pagina, QString(), QStringLiteral("Peso Total Pedido")));
    totais->addWidget(dbPesoTotalPedido);
    coluna1->addLayout(totais);
}

db::Field& TF_DevolucaoDigitacaoPedido::item(const char* nome) const
{
    return Q_Item_Pedido->FieldByName(QString::fromLatin1(nome));
}

QVariant TF_DevolucaoDigitacaoPedido::sequencialPedido() const
{
    return campo("SEQUENCIAL_PEDIDO").Value();
}

void TF_DevolucaoDigitacaoPedido::Q_Item_PedidoAfterOpen(db::Dataset& ds)
{
    for (const char* nome : {"VALOR_TOTAL", "DESCONTO"})
        ds.FieldByName(QString::fromLatin1(nome)).SetDisplayFormat(QStringLiteral("#,###,###,##0.00"));
    for (const char* nome : {"VALOR_UNITARIO", "VALOR_TOTAL_GERAL", "PRECO_CUSTO", "QUANTIDADE", "VALOR_UNITARIO_FATURAMENTO",
                             "QUANTIDADE_FATURAMENTO"})
        ds.FieldByName(QString::fromLatin1(nome)).SetDisplayFormat(QStringLiteral("###,##0.00"));
}

void TF_DevolucaoDigitacaoPedido::reabreItens(const QVariant& chave)
{
    Q_Item_Pedido->Close();
    Q_Item_Pedido->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO")).SetValue(sequencialPedido());
    Q_Item_Pedido->Open();
    if (!chave.isNull())
        Q_Item_Pedido->Locate(QStringLiteral("SEQUENCIAL_ITEM_PEDIDO"), chave);
    Q_Peso->Close();
    Q_Peso->ParamByName(QStringLiteral("SEQUENCIAL_PEDIDO")).SetValue(sequencialPedido());
    Q_Peso->Open();
}

void TF_DevolucaoDigitacaoPedido::focaQuantidade()
{
    if (ui::CanFocus(DBGrid1))
        DBGrid1->setFocus();
    const ui::TColumn* quantidade = DBGrid1->ColumnByField(QStringLiteral("QUANTIDADE"));
    if (quantidade)
        DBGrid1->setSelectedIndex(quantidade->Index());
    if (!Q_Item_Pedido->IsEmpty() && !db::IsEditState(Q_Item_Pedido->State()))
        Q_Item_Pedido->Edit();
}

void TF_DevolucaoDigitacaoPedido::aplicaItens()
{
    db::TransactionGuard guarda(base());
    Q_Item_Pedido->ApplyUpdates();
    guarda.commit();
    Q_Item_Pedido->CommitUpdates();
}

void TF_DevolucaoDigitacaoPedido::gravaPedido(bool volta)
{
    if (!db::IsEditState(pedido().State()))
        pedido().Edit();
    gravaNaTransacao();
    if (volta)
        pedido().Edit();
}

void TF_DevolucaoDigitacaoPedido::copiaItensDevolvidos()
{
    const bool refaturamento = assistente_.Tela().operacao == 1;
    db::Dataset& devolvidos = assistente_.Tela().Q_WorkItemPedido();
    for (devolvidos.First(); !devolvidos.Eof(); devolvidos.Next()) {
        const auto d = [&devolvidos](const char* nome) { return devolvidos.FieldByName(QString::fromLatin1(nome)).Value(); };
        const QVariant produto = d("SEQUENCIAL_PRODUTO");
        const QVariant permite = valor(QStringLiteral(
            "SELECT PERMITE_CARREGAR_PRODUCAO_DIA FROM ZORVA_VEN.PRODUTO WHERE SEQUENCIAL_PRODUTO = :produto"),
            {{QStringLiteral("produto"), produto}});
        bool jaNoPedido = false;
        try {
            jaNoPedido = existe(QStringLiteral("SELECT SEQUENCIAL_ITEM_PEDIDO FROM ZORVA_VEN.ITEM_PEDIDO\n"
                                               " WHERE SEQUENCIAL_PRODUTO = :produto AND NUMERO_PEDIDO = :pedido"),
                                {{QStringLiteral("produto"), produto}, {QStringLiteral("pedido"), sequencialPedido()}});
        } catch (const db::DbError&) {
        }
        if (jaNoPedido)
            continue;
        const QString unidade = d("TIPO_UNIDADE_MEDIDA").toString();
        Parametros campos = {
            {QStringLiteral("SEQUENCIAL_ITEM_PEDIDO"), ProximoValorSequencia(QStringLiteral("ZORVA_VEN.SQ_ITEM_PEDIDO"))},
            {QStringLiteral("SEQUENCIAL_PEDIDO"), sequencialPedido()},
            {QStringLiteral("SEQUENCIAL_PRODUTO"), produto},
            {QStringLiteral("QUANTIDADE"), unidade == QLatin1String("U") ? d("QUANTIDADE_CAIXAS") : d("QUANTIDADE")},
            {QStringLiteral("VALOR_UNITARIO"), d("UNIDADE_MEDIDA_FATURAMENTO").isNull() ? QVariant(0) : d("VALOR_UNITARIO")},
            {QStringLiteral("TIPO_UNIDADE_MEDIDA"), unidade},
            {QStringLiteral("PERMITE_CARREGAR_PRODUCAO_DIA"), permite},
            {QStringLiteral("UNIDADE_MEDIDA_FATURAMENTO"), d("UNIDADE_MEDIDA_FATURAMENTO")},
            {QStringLiteral("VALOR_UNITARIO_FATURAMENTO"), d("VALOR_UNITARIO_FATURAMENTO")},
            {QStringLiteral("QUANTIDADE_FATURAMENTO"), d("QUANTIDADE_FATURAMENTO")}};
        if (refaturamento)
            campos.push_back({QStringLiteral("VALOR_UNITARIO_TABELA"), d("VALOR_UNITARIO_TABELA")});
        db::Query::run(base(), QStringLiteral(
            "INSERT INTO /*PRG #5122*/ ZORVA_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, NUMERO_PEDIDO, SEQUENCIAL_PRODUTO,\n"
            "  QUANTIDADE, VALOR_UNITARIO, TIPO_UNIDADE_MEDIDA, MODO_EMBARQUE, PERMITE_CARREGAR_PRODUCAO_DIA, EXPEDIDO,\n"
            "  UNIDADE_MEDIDA_FATURAMENTO, VALOR_UNITARIO_FATURAMENTO, QUANTIDADE_FATURAMENTO%1)\n"
            "VALUES (:SEQUENCIAL_ITEM_PEDIDO, :SEQUENCIAL_PEDIDO, :SEQUENCIAL_PRODUTO, :QUANTIDADE, :VALOR_UNITARIO,\n"
            "  :TIPO_UNIDADE_MEDIDA, 'B', :PERMITE_CARREGAR_PRODUCAO_DIA, 1, :UNIDADE_MEDIDA_FATURAMENTO,\n"
            "  :VALOR_UNITARIO_FATURAMENTO, :QUANTIDADE_FATURAMENTO%2)")
                                   .arg(refaturamento ? QStringLiteral(", VALOR_UNITARIO_TABELA") : QString(),
                                        refaturamento ? QStringLiteral(", :VALOR_UNITARIO_TABELA") : QString()),
                       campos);
    }
}

void TF_DevolucaoDigitacaoPedido::b_adicionaClick(QObject*)
{
    if (!b_adiciona->isEnabled() || !b_adiciona->isVisible())
        return;
    // The order, its link to the return and the copied items together, or none of them: the
    // order's cache is let go only once all of it is written.
    try {
        db::TransactionGuard guarda(base());
        if (db::IsEditState(pedido().State())) {
            ExecutaOnExit();
            pedido().Post();
            pedido().ApplyUpdates();
            const Parametros vinculo = {{QStringLiteral("pedido"), sequencialPedido()},
                                        {QStringLiteral("devolucao"), assistente_.Tela().v_IdDevolucaoPedido}};
            // One link per order and return, however often the items are added.
            if (!existe(QStringLiteral("SELECT 1 FROM ZORVA_VEN.DEVOLUCAO_PEDIDO_REFATURADO\n"
                                       " WHERE SEQUENCIAL_PEDIDO = :pedido AND ID_DEVOLUCAO_PEDIDO = :devolucao"),
                        vinculo))
                db::Query::run(base(), QStringLiteral(
                    "INSERT INTO /*PRG #5122*/ ZORVA_VEN.DEVOLUCAO_PEDIDO_REFATURADO (ID_DEVOLUCAO_PEDIDO_REFATURADO,\n"
                    "  ID_DEVOLUCAO_PEDIDO, SEQUENCIAL_PEDIDO)\n"
                    "VALUES (:id, :devolucao, :pedido)"),
                    {{QStringLiteral("id"), ProximoValorSequencia(QStringLiteral("zorva_ven.sq_devolucao_pedido_refaturado"))},
                     vinculo[0], vinculo[1]});
        }
        copiaItensDevolvidos();
        guarda.commit();
    } catch (...) {
        // The typed order back in edit for the retry, its cached changes kept.
        if (!db::IsEditState(pedido().State()))
            pedido().Edit();
        throw;
    }
    if (pedido().UpdatesPending())
        pedido().CommitUpdates();
    if (!db::IsEditState(pedido().State()))
        pedido().Edit();
    reabreItens();
    focaQuantidade();
    b_adiciona->setEnabled(false);
    b_Composicao->setEnabled(true);
}

void TF_DevolucaoDigitacaoPedido::b_ComposicaoClick(QObject*)
{
    if (!Q_Item_Pedido->Active() || Q_Item_Pedido->IsEmpty() || Q_Item_Pedido->State() == db::DatasetState::Insert)
        return;
    if (db::IsEditState(Q_Item_Pedido->State()))
        Q_Item_Pedido->Cancel();
    if (db::IsEditState(pedido().State()))
        gravaPedido(true);
    db::Query componentes(base(), QStringLiteral(
        "SELECT /*PRG #5122*/ C.SEQUENCIAL_PRODUTO_FILHO, C.QUANTIDADE, P.PERMITE_CARREGAR_PRODUCAO_DIA\n"
        "  FROM ZORVA_VEN.COMPOSICAO C LEFT JOIN ZORVA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = C.SEQUENCIAL_PRODUTO_FILHO\n"
        " WHERE C.SEQUENCIAL_PRODUTO = :produto ORDER BY C.ID_COMPOSICAO"));
    componentes.bind(QStringLiteral("produto"), item("SEQUENCIAL_PRODUTO").Value());
    componentes.exec();
    std::vector<std::pair<QVariant, QVariant>> filhos;
    while (componentes.next())
        filhos.push_back({componentes.value(0), componentes.value(2)});
    if (filhos.empty())
        recusa(QStringLiteral("Este produto não possui composição!"), ui::mtInformation);
    // The unit of the host's current returned item.
    const QVariant unidade = assistente_.Tela().Q_WorkItemPedido().FieldByName(QStringLiteral("TIPO_UNIDADE_MEDIDA")).Value();
    try {
        db::TransactionGuard guarda(base());
        Q_Item_Pedido->Delete();
        for (const auto& [filho, permite] : filhos)
            db::Query::run(base(), QStringLiteral(
                "INSERT INTO /*PRG #5122*/ ZORVA_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, NUMERO_PEDIDO, SEQUENCIAL_PRODUTO,\n"
                "  QUANTIDADE, VALOR_UNITARIO, TIPO_UNIDADE_MEDIDA, MODO_EMBARQUE, PERMITE_CARREGAR_PRODUCAO_DIA)\n"
                "VALUES (ZORVA_VEN.SQ_ITEM_PEDIDO.NEXTVAL, :pedido, :produto, 0, 0, :unidade, 'B', :permite)"),
                {{QStringLiteral("pedido"), sequencialPedido()}, {QStringLiteral("produto"), filho},
                 {QStringLiteral("unidade"), unidade}, {QStringLiteral("permite"), permite}});
        guarda.commit();
    } catch (...) {
        // The items as the database keeps them.
        reabreItens();
        throw;
    }
    reabreItens();
    focaQuantidade();
}

void TF_DevolucaoDigitacaoPedido::SpeedButton4Click(QObject*)
{
    if (!Q_Item_Pedido->Active() || Q_Item_Pedido->IsEmpty())
        return;
    if (db::IsEditState(Q_Item_Pedido->State()))
        Q_Item_Pedido->Cancel();
    Q_Item_Pedido->Delete();
}

void TF_DevolucaoDigitacaoPedido::Q_Item_PedidoAfterDelete(db::Dataset&)
{
    try {
        aplicaItens();
    } catch (...) {
        Q_Item_Pedido->CancelUpdates();
        throw;
    }
    b_adiciona->setEnabled(true);
}

void TF_DevolucaoDigitacaoPedido::Q_Item_PedidoAfterInsert(db::Dataset& DataSet)
{
    // Items come from the returned products only.
    DataSet.Cancel();
    throw ui::Abort();
}

void TF_DevolucaoDigitacaoPedido::Q_Item_PedidoBeforePost(db::Dataset& DataSet)
{
    const auto f = [&DataSet](const char* nome) -> db::Field& { return DataSet.FieldByName(QString::fromLatin1(nome)); };
    // 1. The unit as it is stored.
    const QString unidade = f("TIPO_UNIDADE_MEDIDA").AsString();
    if (unidade == QLatin1String("KG"))
        f("TIPO_UNIDADE_MEDIDA").SetValue(QStringLiteral("P"));
    else if (unidade == QLatin1String("UN"))
        f("TIPO_UNIDADE_MEDIDA").SetValue(QStringLiteral("U"));

    // 2. The item limit: an order at or above it takes no further change.
    const int itens = valor(QStringLiteral("SELECT /*PRG#4189*/ COUNT(*) FROM ZORVA_VEN.ITEM_PEDIDO WHERE NUMERO_PEDIDO = :pedido"),
                            {{QStringLiteral("pedido"), sequencialPedido()}})
                          .toInt();
    if (LimiteItensPedido > 0 && itens >= LimiteItensPedido)
        recusa(QStringLiteral("Quantidade de itens maior que a quantidade permitida."), ui::mtWarning);

    // 3. The product must be in the order's price table.
    const QVariant tabela = campo("SEQUENCIAL_TABELA_PRECO").Value();
    if (!existe(QStringLiteral("SELECT 1 FROM ZORVA_VEN.ITEM_PRECO WHERE SEQUENCIAL_PRODUTO = :produto AND SEQUENCIAL_TABELA_PRECO = :tabela"),
                {{QStringLiteral("produto"), f("SEQUENCIAL_PRODUTO").Value()}, {QStringLiteral("tabela"), tabela}}))
        recusa(QStringLiteral("Este produto não pertence à esta tabela! "), ui::mtError);

    // 4. and 5. The price against the table's limits.
    const QVariant valorTabela = f("VALOR_UNITARIO_TABELA").Value();
    QVariant precoMinimo = 0;
    if (usaTabelaPreco()) {
        const QString tipoPreco = valor(QStringLiteral("SELECT TIPO_PRECO FROM ZORVA_VEN.TABELA_PRECO WHERE SEQUENCIAL_TABELA_PRECO = :tabela"),
                                        {{QStringLiteral("tabela"), tabela}})
                                      .toString();
        const QVariant vista = ValorConfiguracao(QStringLiteral("condicao_pagamento_vista"));
        const bool aVista = (tipoPreco == QLatin1String("CA") || tipoPreco == QLatin1String("CO")) && !vista.isNull()
                            && vista.toDouble() != 0;
        const double quantidade = f("QUANTIDADE").AsFloat();
        db::Dataset& precos = *Q_PPL_TABELA_PRECO;
        precos.Close();
        const std::pair<const char*, QVariant> argumentos[] = {
            {"TABELA", tabela},
            {"PRODUTO", f("SEQUENCIAL_PRODUTO").Value()},
            {"EMPRESA", campo("CODIGO_EMPRESA").Value()},
            {"CLIENTE", campo("CODIGO_CLIENTE").Value()},
            {"CONDICAO", aVista ? vista : campo("SEQUENCIAL_CONDICAO_PAGAMENTO").Value()},
            {"DATA", campo("DATA_EMISSAO").Value()},
            {"LINHA", sequencial_linha},
            {"REGIAO", campo("SEQUENCIAL_REGIAO_VENDA").Value()},
            {"REPRESENTANTE", campo("CODIGO_REPRESENTANTE").Value()},
            {"ESPECIE", campo("ID_ESPECIE_COBRANCA").Value()},
            {"SECAO", campo("ID_SECAO_COMERCIAL").Value()},
            {"PESO", f("TIPO_UNIDADE_MEDIDA").AsString() == QLatin1String("P") ? quantidade : quantidade * f("PESO_BRUTO").AsFloat()}};
        for (const auto& [nome, v] : argumentos)
            precos.ParamByName(QString::fromLatin1(nome)).SetValue(v);
        precos.Open();
        const auto p = [&precos](const char* nome) { return precos.FieldByName(QString::fromLatin1(nome)).AsFloat(); };
        const double unitario = R2(f("VALOR_UNITARIO").AsFloat());
        if (p("TABELA_PRECO_BASE") != 0) {
            if (precos.FieldByName(QStringLiteral("SEQUENCIAL_PRODUTO_BASE")).IsNull())
                recusa(QStringLiteral("O Produto ") + f("CODIGO_PRODUTO").AsString() + QStringLiteral(" não está informado na Tabela Base ")
                           + precos.FieldByName(QStringLiteral("NUMERO_TABELA_BASE")).AsString() + QStringLiteral(" .Verifique!"),
                       ui::mtWarning);
            if (R2(p("PRECO_BASE")) > unitario) {
                if (p("PRECO_LIBERADO") > 0) {
                    if (R2(p("PRECO_LIBERADO")) > unitario)
                        recusaPreco(p("PRECO_LIBERADO"));
                } else {
                    const double promocao = R2(p("PRECO_PROMOCAO"));
                    if (promocao <= 0)
                        recusaPreco(p("PRECO_BASE"));
                    if (unitario < promocao)
                        recusaPreco(promocao);
                }
            }
        } else if (R2(p("PRECO_MINIMO")) > unitario) {
            recusaPreco(p("PRECO_MINIMO"));
        }
        precoMinimo = precos.FieldByName(QStringLiteral("PRECO_MINIMO")).Value();
        f("VALOR_UNITARIO_TABELA").SetValue(precoMinimo);
        f("PESO_MINIMO_NEGOCIADO").SetValue(precos.FieldByName(QStringLiteral("PESO_MINIMO_NEGOCIADO")).Value());
        f("VALOR_UNITARIO_MINIMO").SetValue(precoMinimo);
    }

    // 6. A re-invoicing keeps the returned order's table value.
    if (assistente_.Tela().operacao == 1) {
        f("VALOR_UNITARIO_TABELA").SetValue(valorTabela);
        return;
    }
    // 7. An agent paid on the overprice takes the table's value.
    const QVariant composicao = valor(QStringLiteral(
        "SELECT /*PRG #5122*/ T.COMPOSICAO FROM ZORVA_FIN.TIPO_COMISSAO T, ZORVA_FIN.REPRESENTANTE R\n"
        " WHERE T.ID_TIPO_COMISSAO = R.ID_TIPO_COMISSAO AND R.CODIGO_REPRESENTANTE = :representante"),
        {{QStringLiteral("representante"), campo("CODIGO_REPRESENTANTE").Value()}});
    if (composicao.toString() != QLatin1String("O"))
        return;
    if (ValorConfiguracao(QStringLiteral("valor_unitario_tabela_preco")).toString() == QLatin1String("T"))
        f("VALOR_UNITARIO_TABELA").SetValue(valor(QStringLiteral(
            "SELECT ZORVA_VEN.PKG_TABELA_PRECO.VALOR_UNITARIO_TABELA(:tabela, :produto, :linha, :condicao, :cliente, :regiao)\n"
            "       valor_tabela FROM DUAL"),
            {{QStringLiteral("tabela"), tabela},
             {QStringLiteral("produto"), f("SEQUENCIAL_PRODUTO").Value()},
             {QStringLiteral("linha"), sequencial_linha},
             {QStringLiteral("condicao"), campo("SEQUENCIAL_CONDICAO_PAGAMENTO").Value()},
             {QStringLiteral("cliente"), campo("CODIGO_CLIENTE").Value()},
             {QStringLiteral("regiao"), campo("SEQUENCIAL_REGIAO_VENDA").Value()}}));
    else
        f("VALOR_UNITARIO_TABELA").SetValue(precoMinimo);
}

void TF_DevolucaoDigitacaoPedido::Q_Item_PedidoAfterPost(db::Dataset& DataSet)
{
    const QVariant chave = DataSet.FieldByName(QStringLiteral("SEQUENCIAL_ITEM_PEDIDO")).Value();
    aplicaItens();
    // A post inside a move to another row: the move goes on over the reopened items.
    reabreItens(chave);
}

void TF_DevolucaoDigitacaoPedido::DBGrid1ColEnter(QObject*)
{
    if (Q_Item_Pedido->Active() && !Q_Item_Pedido->IsEmpty() && !db::IsEditState(Q_Item_Pedido->State()))
        Q_Item_Pedido->Edit();
}

void TF_DevolucaoDigitacaoPedido::DBGrid1ColExit(QObject*)
{
    if (!Q_Item_Pedido->Active() || Q_Item_Pedido->IsEmpty())
        return;
    if (!db::IsEditState(Q_Item_Pedido->State()))
        Q_Item_Pedido->Edit();
    const double quantidade = item("QUANTIDADE").AsFloat();
    const double unitario = item("VALOR_UNITARIO").AsFloat();
    // Loaded rows show their unit as "UN" or "KG": they take the second formula.
    item("VALOR_TOTAL").SetValue(item("TIPO_UNIDADE_MEDIDA").AsString() == QLatin1String("U")
                                     ? R2(quantidade * item("PESO_BRUTO").AsFloat() * unitario)
                                     : R2(quantidade * unitario));
}

void TF_DevolucaoDigitacaoPedido::DBGrid1KeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    const ui::TColumn* und = DBGrid1->ColumnByField(QStringLiteral("TIPO_UNIDADE_MEDIDA"));
    if (!und || DBGrid1->SelectedIndex() != und->Index() || !db::IsEditState(Q_Item_Pedido->State()))
        return;
    if (Key == Qt::Key_G || Key == Qt::Key_K || Key == Qt::Key_P)
        item("TIPO_UNIDADE_MEDIDA").SetValue(QStringLiteral("KG"));
    else if (Key == Qt::Key_N || Key == Qt::Key_U)
        item("TIPO_UNIDADE_MEDIDA").SetValue(QStringLiteral("UN"));
    ui::ProcessMessages();
}

void TF_DevolucaoDigitacaoPedido::DBGrid1TitleClick(ui::TColumn& Column)
{
    AlternaOrdemGrid(*DBGrid1, Column);
}

} // namespace zorva
