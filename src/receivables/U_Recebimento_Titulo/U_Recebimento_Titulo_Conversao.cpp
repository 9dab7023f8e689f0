#include "U_Recebimento_Titulo_Conversao.h"

#include "U_RRelatorioNotaPromissoria.h"
#include "U_Recebimento_Titulo.h"
#include "U_Recebimento_Titulo_Conversao_Detalhe.h"

#include "shell/U_FuncoesBD.h"
#include "shell/U_Preview.h"
#include "platform/db/Query.h"
#include "platform/db/TransactionGuard.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

#include <QCloseEvent>
#include <QGridLayout>

namespace zorva {

TF_Recebimento_Titulo_Conversao* F_Recebimento_Titulo_Conversao = nullptr;

namespace {

// The new titles with the names their editor shows. Keyed on -1: it opens empty and holds the
// titles made in this dialog.
const QString kSqlTitulosDestino = QStringLiteral(
    "SELECT /*PRG# 8003*/ T.*, ES.CODIGO_ESPECIE,\n"
    "       SUBSTR(ZORVA_FIN.DESCRICAO_REPRESENTANTE(NVL(T.CODIGO_REPRESENTANTE, 0)), 1, 40) RAZAO_SOCIAL_REPRESENTANTE,\n"
    "       EM.DESCRICAO DESCRICAO_EMPENHO, E.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA_ORIGEM, ES.DESCRICAO DESCRICAO_ESPECIE_TITULO,\n"
    "       I.DESCRICAO DESCRICAO_INDICE, C.RAZAO_SOCIAL RAZAO_SOCIAL_CLIENTE, EC.DESCRICAO DESCRICAO_ESPECIE_COBRANCA\n"
    "  FROM ZORVA_FIN.TITULO_RECEBER T\n"
    "  JOIN ZORVA_GER.EMPENHO EM ON EM.CODIGO_EMPENHO = T.CODIGO_EMPENHO\n"
    "  JOIN ZORVA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = T.CODIGO_EMPRESA\n"
    "  JOIN ZORVA_FIN.ESPECIE_TITULO ES ON ES.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO\n"
    "  LEFT JOIN ZORVA_FIN.INDICE I ON I.CODIGO_INDICE = T.CODIGO_INDICE\n"
    "  JOIN ZORVA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = T.CODIGO_CLIENTE\n"
    "  LEFT JOIN ZORVA_FIN.ESPECIE_COBRANCA EC ON EC.CODIGO_ESPECIE = T.ID_ESPECIE_COBRANCA\n"
    " WHERE T.SEQUENCIAL_TITULO_RECEBER = -1");

const QString kColunasTitulo = QStringLiteral(
    "CODIGO_EMPENHO, CODIGO_CLIENTE, DATA_EMISSAO, DATA_VENCIMENTO_ORIGINAL, DATA_VENCIMENTO, VALOR, NUMERO_TITULO, MULTA,\n"
    " MORA_DIARIA, DESCONTO, DATA_DESCONTO, SEQUENCIAL_ESPECIE_TITULO, ORIGEM, CODIGO_REPRESENTANTE, CODIGO_EMPRESA,\n"
    " NUMERO_TITULO_BANCO, ABATIMENTO, DESPESAS, CODIGO_EMPRESA_ORIGEM, CODIGO_INDICE, CODIGO_BANCO, OBSERVACAO,\n"
    " CODIGO_EMPRESA_LOCAL, ID_ESPECIE_COBRANCA");

QString parametros(const QString& colunas)
{
    QStringList nomes;
    for (const QString& coluna : colunas.split(u','))
        nomes << u':' + coluna.trimmed();
    return nomes.join(QStringLiteral(", "));
}

QString atribuicoes(const QString& colunas)
{
    QStringList pares;
    for (const QString& coluna : colunas.split(u','))
        pares << coluna.trimmed() + QStringLiteral(" = :") + coluna.trimmed();
    return pares.join(QStringLiteral(", "));
}

// The converted titles' settlement rows are of the conversion's type: the gross value of each
// work row, received whole by the new titles.
QVariant valorDaOrigem(db::Dataset& trabalho, const QString& nome)
{
    if (nome == QLatin1String("VALOR_LIQUIDO"))
        return trabalho.FieldByName(QStringLiteral("VALOR_BRUTO")).Value();
    if (nome.startsWith(QLatin1String("ACRESCIMO")) || nome.startsWith(QLatin1String("DESCONTO")))
        return 0.0;
    if (nome.startsWith(QLatin1String("CONTA_")) || nome == QLatin1String("OBSERVACAO"))
        return {};
    return trabalho.FieldByName(nome).Value();
}

} // namespace

TF_Recebimento_Titulo_Conversao::TF_Recebimento_Titulo_Conversao(TF_Recebimento_Titulo& tela, QWidget* owner)
    : TFilter(owner, QStringLiteral("F_Recebimento_Titulo_Conversao")), tela_(tela)
{
    setCaption(QStringLiteral("Detalhes Recebimento"));
    db::Connection* base = &tela_.Conexao();
    Q_Total = new db::Dataset(this);
    Q_Total->setObjectName(QStringLiteral("Q_Total"));
    Q_Total->SetConnection(base);
    Q_Total->SQL.SetText(QStringLiteral("SELECT /*PRG# 8003*/ SUM(VALOR_BRUTO) VALOR FROM ZORVA.WORK_RECEBIMENTO"));
    Q_Total->AfterOpen = [this](db::Dataset& d) { Q_TotalAfterOpen(d); };

    Q_Titulo_Destino = new db::Dataset(this);
    Q_Titulo_Destino->setObjectName(QStringLiteral("Q_Titulo_Destino"));
    Q_Titulo_Destino->SetConnection(base);
    Q_Titulo_Destino->SQL.SetText(kSqlTitulosDestino);
    Q_Titulo_Destino->SetCachedUpdates(true);
    Upd_Titulo_Destino = new db::UpdateSql(this);
    Upd_Titulo_Destino->setObjectName(QStringLiteral("Upd_Titulo_Destino"));
    Upd_Titulo_Destino->InsertSQL.SetText(QStringLiteral("INSERT /*PRG# 8003*/ INTO ZORVA_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, ")
                                          + kColunasTitulo + QStringLiteral(")\nVALUES (:SEQUENCIAL_TITULO_RECEBER, ")
                                          + parametros(kColunasTitulo) + u')');
    Upd_Titulo_Destino->ModifySQL.SetText(QStringLiteral("UPDATE /*PRG# 8003*/ ZORVA_FIN.TITULO_RECEBER SET ") + atribuicoes(kColunasTitulo)
                                          + QStringLiteral("\n WHERE SEQUENCIAL_TITULO_RECEBER = :OLD_SEQUENCIAL_TITULO_RECEBER"));
    Upd_Titulo_Destino->DeleteSQL.SetText(QStringLiteral(
        "DELETE /*PRG# 8003*/ FROM ZORVA_FIN.TITULO_RECEBER WHERE SEQUENCIAL_TITULO_RECEBER = :OLD_SEQUENCIAL_TITULO_RECEBER"));
    Q_Titulo_Destino->SetUpdateObject(Upd_Titulo_Destino);
    DS_Titulo_Destino = new db::DataSource(this);
    DS_Titulo_Destino->setObjectName(QStringLiteral("DS_Titulo_Destino"));
    DS_Titulo_Destino->SetDataSet(Q_Titulo_Destino);
    Q_Titulo_Destino->AfterOpen = [this](db::Dataset& d) { Q_Titulo_DestinoAfterOpen(d); };
    Q_Titulo_Destino->BeforeInsert = [this](db::Dataset& d) { Q_Titulo_DestinoBeforeInsert(d); };
    Q_Titulo_Destino->AfterInsert = [this](db::Dataset& d) { Q_Titulo_DestinoAfterInsert(d); };
    Q_Titulo_Destino->BeforePost = [this](db::Dataset& d) { Q_Titulo_DestinoBeforePost(d); };

    auto* corpo = new QWidget(this);
    // Wide enough for both grids' columns and the totals beneath them.
    corpo->setMinimumWidth(760);
    auto* coluna = new QVBoxLayout(corpo);
    lbCliente = new ui::TLabel(corpo, QStringLiteral("lbCliente"));
    auto* linhaCliente = new QHBoxLayout;
    linhaCliente->addWidget(new ui::TLabel(corpo, {}, QStringLiteral("Cliente")));
    linhaCliente->addWidget(lbCliente, 1);
    coluna->addLayout(linhaCliente);
    const auto botao = [](QWidget* pai, const char* nome, const char* texto, const char* dica) {
        auto* b = new ui::TSpeedButton(pai, QLatin1String(nome));
        b->setText(QString::fromUtf8(texto));
        b->setToolTip(QString::fromUtf8(dica));
        return b;
    };
    const auto colunas = [](ui::TDBGrid* grade, std::initializer_list<std::pair<const char*, const char*>> lista) {
        for (const auto& [campo, titulo] : lista)
            grade->AddColumn(QLatin1String(campo), QString::fromUtf8(titulo));
    };

    auto* origem = new ui::TGroupBox(corpo, QStringLiteral("GroupBox1"), QStringLiteral("Origem"));
    auto* gradeOrigem = new QGridLayout(origem);
    DBGrid1 = new ui::TDBGrid(origem, QStringLiteral("DBGrid1"));
    DBGrid1->setDataSource(tela_.DS_Recebimento_Titulo);
    DBGrid1->setReadOnly(true);
    DBGrid1->setFitColumnsToContent(true);
    colunas(DBGrid1, {{"CODIGO_EMPRESA", "Empresa"}, {"SEQUENCIAL_TITULO_RECEBER", "Chave"}, {"CODIGO_ESPECIE", "Espécie"},
                      {"NUMERO_TITULO", "Número Titulo"}, {"DATA_VENCIMENTO", "Vencimento"}, {"VALOR_BRUTO", "Valor"}});
    b_exclui_origem = botao(origem, "b_exclui_origem", "E&xclui", "Exclui o registro corrente");
    lbTotalOrigem = new ui::TLabel(origem, QStringLiteral("lbTotalOrigem"));
    gradeOrigem->addWidget(DBGrid1, 0, 0, 1, 3);
    gradeOrigem->addWidget(b_exclui_origem, 1, 0);
    gradeOrigem->addWidget(new ui::TLabel(origem, {}, QStringLiteral("Total")), 1, 1, Qt::AlignRight);
    gradeOrigem->addWidget(lbTotalOrigem, 1, 2);
    coluna->addWidget(origem);

    auto* destino = new ui::TGroupBox(corpo, QStringLiteral("GroupBox2"), QStringLiteral("Destino"));
    auto* gradeDestino = new QGridLayout(destino);
    DBGrid2 = new ui::TDBGrid(destino, QStringLiteral("DBGrid2"));
    DBGrid2->setDataSource(DS_Titulo_Destino);
    DBGrid2->setReadOnly(true);
    DBGrid2->setFitColumnsToContent(true);
    colunas(DBGrid2, {{"CODIGO_EMPRESA", "Empresa"}, {"SEQUENCIAL_TITULO_RECEBER", "Chave"}, {"CODIGO_ESPECIE", "Espécie"},
                      {"NUMERO_TITULO", "Número Título"}, {"DATA_VENCIMENTO", "Vencimento"}, {"VALOR", "Valor"}});
    b_adiciona = botao(destino, "b_adiciona", "&Adiciona", "Adiciona registros");
    b_modifica = botao(destino, "b_modifica", "&Modifica", "Modifica o registro corrente");
    b_exclui = botao(destino, "b_exclui", "&Exclui", "Exclui o registro corrente");
    B_Imprime = botao(destino, "B_Imprime", "Im&prime", "Imprime os titulos");
    lbTotalTitulo = new ui::TLabel(destino, QStringLiteral("lbTotalTitulo"), QStringLiteral("0.00"));
    gradeDestino->addWidget(DBGrid2, 0, 0, 1, 6);
    int posicao = 0;
    for (QWidget* w : std::initializer_list<QWidget*>{b_adiciona, b_modifica, b_exclui, B_Imprime})
        gradeDestino->addWidget(w, 1, posicao++);
    gradeDestino->addWidget(new ui::TLabel(destino, {}, QStringLiteral("Total")), 1, posicao++, Qt::AlignRight);
    gradeDestino->addWidget(lbTotalTitulo, 1, posicao);
    coluna->addWidget(destino);
    FormColumn(*this).addWidget(corpo);

    PopupMenu1 = MenuDosBotoes(this, QStringLiteral("PopupMenu1"), DBGrid1,
                               {{"Exclui1", "E&xclui", QKeySequence(Qt::CTRL | Qt::Key_Delete), b_exclui_origem, &Exclui1}});
    PopupMenu2 = MenuDosBotoes(this, QStringLiteral("PopupMenu2"), DBGrid2,
                               {{"Adiciona1", "&Adiciona", QKeySequence(Qt::Key_Insert), b_adiciona, &Adiciona1},
                                {"Modifica1", "&Modifica", QKeySequence(Qt::Key_Return), b_modifica, &Modifica1},
                                {"Exclui2", "&Exclui", QKeySequence(Qt::CTRL | Qt::Key_Delete), b_exclui, &Exclui2}});

    OnShow = ui::handler(this, &TF_Recebimento_Titulo_Conversao::FormShow);
    B_OK->OnClick = ui::handler(this, &TF_Recebimento_Titulo_Conversao::B_OKClick);
    B_Cancela->OnClick = ui::handler(this, &TF_Recebimento_Titulo_Conversao::B_CancelaClick);
    b_exclui_origem->OnClick = ui::handler(this, &TF_Recebimento_Titulo_Conversao::b_exclui_origemClick);
    b_adiciona->OnClick = ui::handler(this, &TF_Recebimento_Titulo_Conversao::b_adicionaClick);
    b_modifica->OnClick = ui::handler(this, &TF_Recebimento_Titulo_Conversao::b_modificaClick);
    b_exclui->OnClick = ui::handler(this, &TF_Recebimento_Titulo_Conversao::b_excluiClick);
    B_Imprime->OnClick = ui::handler(this, &TF_Recebimento_Titulo_Conversao::B_ImprimeClick);
    DBGrid2->OnDblClick = ui::handler(this, &TF_Recebimento_Titulo_Conversao::b_modificaClick);

    editor_ = new TF_Recebimento_Titulo_Conversao_Detalhe(*this, this);
    F_Recebimento_Titulo_Conversao_Detalhe = editor_;
}

TF_Recebimento_Titulo_Conversao::~TF_Recebimento_Titulo_Conversao()
{
    // Whatever the dialog wrote and did not confirm goes with it.
    if (unidade_)
        ui::guarded([this] { desfazUnidade(); });
    if (editor_)
        std::exchange(editor_, nullptr)->Free();
    if (F_Recebimento_Titulo_Conversao == this)
        F_Recebimento_Titulo_Conversao = nullptr;
}

void TF_Recebimento_Titulo_Conversao::iniciaUnidade()
{
    if (!unidade_)
        unidade_ = std::make_unique<db::TransactionGuard>(tela_.Conexao());
}

void TF_Recebimento_Titulo_Conversao::desfazUnidade()
{
    unidade_.reset();
    tela_.Q_Recebimento_Titulo->CancelUpdates();
    tela_.Q_Recebimento_Titulo->Refresh();
    AbreTitulosDestino();
    Q_Total->Close();
    Q_Total->Open();
}

void TF_Recebimento_Titulo_Conversao::closeEvent(QCloseEvent* event)
{
    ui::guarded([this] {
        if (unidade_)
            desfazUnidade();
    });
    TFilter::closeEvent(event);
}

void TF_Recebimento_Titulo_Conversao::AbreTitulosDestino()
{
    Q_Titulo_Destino->CancelUpdates();
    Q_Titulo_Destino->Close();
    Q_Titulo_Destino->SQL.SetText(kSqlTitulosDestino);
    Q_Titulo_Destino->Open();
    Total_Titulo();
}

void TF_Recebimento_Titulo_Conversao::FormShow(QObject*)
{
    iniciaUnidade();
    db::Dataset& w = *tela_.Q_Recebimento_Titulo;
    const QVariant cliente = w.FieldByName(QStringLiteral("CODIGO_CLIENTE")).Value();
    lbCliente->setCaption(cliente.toString() + QStringLiteral(" - ")
                          + db::Query::scalar(tela_.Conexao(),
                                              QStringLiteral("SELECT razao_social FROM zorva_fin.cliente WHERE codigo_cliente = :cliente"),
                                              {{QStringLiteral("cliente"), cliente}})
                                .toString());
    Q_Total->Close();
    Q_Total->Open();
    Total_Titulo();
}

qint64 TF_Recebimento_Titulo_Conversao::centavosOrigem() const
{
    return Q_Total->Active() ? qint64(std::llround(Centavos(Q_Total->FieldByName(QStringLiteral("VALOR")).AsFloat()) * 100)) : 0;
}

qint64 TF_Recebimento_Titulo_Conversao::centavosDestino() const
{
    return SomaCentavos(*Q_Titulo_Destino, "VALOR");
}

void TF_Recebimento_Titulo_Conversao::Q_TotalAfterOpen(db::Dataset& DataSet)
{
    DataSet.FieldByName(QStringLiteral("VALOR")).SetDisplayFormat(QStringLiteral(",0.00"));
    lbTotalOrigem->setCaption(FormataCentavos(centavosOrigem()));
}

void TF_Recebimento_Titulo_Conversao::Total_Titulo()
{
    lbTotalTitulo->setCaption(FormataCentavos(centavosDestino()));
}

void TF_Recebimento_Titulo_Conversao::b_exclui_origemClick(QObject*)
{
    db::Dataset& w = *tela_.Q_Recebimento_Titulo;
    if (!w.Active() || w.IsEmpty())
        return;
    if (ui::MessageDlg(QStringLiteral("Deseja excluir registro?"), ui::mtConfirmation, ui::mbYes | ui::mbNo) != ui::mrYes)
        return;
    iniciaUnidade();
    try {
        db::TransactionGuard exclusao(tela_.Conexao());
        w.Delete();
        w.ApplyUpdates();
        exclusao.commit();
    } catch (...) {
        // The row stays, as the work table kept it.
        w.CancelUpdates();
        w.Refresh();
        throw;
    }
    w.CommitUpdates();
    Q_Total->Close();
    Q_Total->Open();
}

void TF_Recebimento_Titulo_Conversao::b_adicionaClick(QObject*)
{
    iniciaUnidade();
    editor_->NovoRegistro(*Q_Titulo_Destino);
    Total_Titulo();
}

void TF_Recebimento_Titulo_Conversao::b_modificaClick(QObject*)
{
    if (Q_Titulo_Destino->IsEmpty())
        return;
    iniciaUnidade();
    editor_->AlteraRegistro(*Q_Titulo_Destino);
    Total_Titulo();
}

void TF_Recebimento_Titulo_Conversao::b_excluiClick(QObject*)
{
    if (Q_Titulo_Destino->IsEmpty())
        return;
    iniciaUnidade();
    editor_->ExcluiRegistro(*Q_Titulo_Destino);
    Total_Titulo();
}

void TF_Recebimento_Titulo_Conversao::B_ImprimeClick(QObject*)
{
    if (Q_Titulo_Destino->IsEmpty())
        return;
    LimpaClausulaIn(0);
    GravaClausulaIn(0, Q_Titulo_Destino->FieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).AsFloat());
    TTemporario<TF_RRelatorioNotaPromissoria> nota(F_RRelatorioNotaPromissoria, new TF_RRelatorioNotaPromissoria);
    nota->Q_Relatorio->Close();
    nota->Q_Relatorio->Open();
    nota->Preview();
}

void TF_Recebimento_Titulo_Conversao::Q_Titulo_DestinoAfterOpen(db::Dataset& DataSet)
{
    for (const char* campo : {"VALOR", "DESPESAS", "ABATIMENTO", "DESCONTO", "MULTA"})
        DataSet.FieldByName(QLatin1String(campo)).SetDisplayFormat(QStringLiteral(",0.00"));
    DataSet.FieldByName(QStringLiteral("MORA_DIARIA")).SetDisplayFormat(QStringLiteral(",0.0000"));
}

void TF_Recebimento_Titulo_Conversao::Q_Titulo_DestinoBeforeInsert(db::Dataset& DataSet)
{
    Q_Total->Close();
    Q_Total->Open();
    valor_novo_titulo = double(centavosOrigem() - SomaCentavos(DataSet, "VALOR")) / 100;
}

void TF_Recebimento_Titulo_Conversao::Q_Titulo_DestinoAfterInsert(db::Dataset& DataSet)
{
    db::Connection& c = tela_.Conexao();
    db::Dataset& w = *tela_.Q_Recebimento_Titulo;
    const auto poe = [&](const char* nome, const QVariant& v) { DataSet.FieldByName(QLatin1String(nome)).SetValue(v); };
    const auto daOrigem = [&](const char* nome) { return w.FieldByName(QLatin1String(nome)).Value(); };
    const QVariant chave = db::Query::scalar(c, QStringLiteral("SELECT zorva_fin.sq_titulo_receber.NEXTVAL FROM DUAL"));
    poe("SEQUENCIAL_TITULO_RECEBER", chave);
    poe("NUMERO_TITULO", chave.toString());
    for (const char* empresa : {"CODIGO_EMPRESA", "CODIGO_EMPRESA_LOCAL", "CODIGO_EMPRESA_ORIGEM"})
        poe(empresa, daOrigem("CODIGO_EMPRESA"));
    poe("ORIGEM", QStringLiteral("D"));
    for (const char* campo : {"CODIGO_INDICE", "CODIGO_CLIENTE", "CODIGO_EMPENHO", "CODIGO_REPRESENTANTE", "ID_ESPECIE_COBRANCA"})
        poe(campo, daOrigem(campo));
    poe("DATA_EMISSAO", daOrigem("DATA"));
    for (const char* zero : {"MULTA", "MORA_DIARIA", "DESCONTO", "ABATIMENTO", "DESPESAS"})
        poe(zero, 0.0);
    poe("NUMERO_TITULO_BANCO", QStringLiteral("."));
    db::Query especie(c, QStringLiteral("SELECT descricao FROM zorva_fin.especie_titulo WHERE codigo_especie = 'NPR'"));
    especie.exec();
    if (especie.next()) {
        poe("CODIGO_ESPECIE", QStringLiteral("NPR"));
        poe("DESCRICAO_ESPECIE_TITULO", especie.value(0));
    }
    poe("VALOR", valor_novo_titulo > 0 ? valor_novo_titulo : 0.0);
}

void TF_Recebimento_Titulo_Conversao::Q_Titulo_DestinoBeforePost(db::Dataset& DataSet)
{
    db::Connection& c = tela_.Conexao();
    const auto campo = [&](const char* nome) { return DataSet.FieldByName(QLatin1String(nome)).Value(); };
    DataSet.FieldByName(QStringLiteral("SEQUENCIAL_ESPECIE_TITULO"))
        .SetValue(db::Query::scalar(c, QStringLiteral("SELECT sequencial_especie_titulo FROM ZORVA_FIN.ESPECIE_TITULO WHERE Codigo_Especie = :especie"),
                                    {{QStringLiteral("especie"), campo("CODIGO_ESPECIE")}}));
    const bool unificado = editor_->plano_contas_unificado != 0;
    const int grupo = db::Query::scalar(c, QStringLiteral("SELECT COUNT(*) FROM zorva_ger.empenho E\n"
                                                          "  JOIN zorva_ger.grupo_empenho G ON G.codigo_grupo_empenho = E.codigo_grupo_empenho\n"
                                                          " WHERE E.codigo_empenho = :empenho AND G.tipo IN ('R', 'I')"),
                                        {{QStringLiteral("empenho"), campo("CODIGO_EMPENHO")}})
                          .toInt();
    if (grupo == 0) {
        ui::MessageDlg(unificado ? QStringLiteral("A conta Contábil deve pertencer a um grupo do tipo 'Receitas' ou 'Não Operacionais' !")
                                 : QStringLiteral("O empenho deve pertencer a um grupo de empenho do tipo 'Receitas' ou 'Não Operacionais' !"),
                       ui::mtError, ui::mbOK);
        throw ui::Abort();
    }
    if (editor_->plano_contas_unificado != 1 || campo("CODIGO_EMPENHO").isNull())
        return;
    const int valida = db::Query::scalar(
                           c, QStringLiteral("SELECT COUNT(*) FROM ZORVA_GER.EMPENHO E JOIN ZORVA_FIS.CONTA_CONTABIL C ON C.CONTA = E.CODIGO_EMPENHO\n"
                                             " WHERE E.CODIGO_EMPENHO = :empenho AND E.ATIVO = 1 AND E.TIPO_EMPENHO_FINANCEIRO = 1\n"
                                             "   AND (C.CODIGO_EMPRESA = :empresa OR C.CODIGO_EMPRESA IN\n"
                                             "        (SELECT F.CODIGO_EMPRESA FROM ZORVA_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = :empresa))\n"
                                             "   AND ZORVA_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(C.CONTA, C.CODIGO_EMPRESA) = 0"),
                           {{QStringLiteral("empenho"), campo("CODIGO_EMPENHO")}, {QStringLiteral("empresa"), campo("CODIGO_EMPRESA")}})
                           .toInt();
    if (valida == 0) {
        ui::MessageDlg(QStringLiteral("Conta Contábil inválida, não pertencente á empresa ou não visível no Módulo Financeiro! "
                                      "É necessário configurá-la no cadastro de Plano de Contas! "),
                       ui::mtError, ui::mbOK);
        throw ui::Abort();
    }
}

void TF_Recebimento_Titulo_Conversao::gravaConversao()
{
    db::Connection& c = tela_.Conexao();
    db::Dataset& w = *tela_.Q_Recebimento_Titulo;
    // The conversion, its items and the converted titles' settlement rows go together, or none.
    db::TransactionGuard conversao(c);
    w.First();
    const QVariant chave = db::Query::scalar(c, QStringLiteral("SELECT zorva_fin.sq_conversao_titulo_receber.NEXTVAL FROM DUAL"));
    db::Query::run(c,
                   QStringLiteral("INSERT /*PRG# 8003*/ INTO zorva_fin.conversao_titulo_receber (sequencial_conversao, data,\n"
                                  "  codigo_tipo_baixa, codigo_cliente)\n"
                                  "VALUES (:conversao, TRUNC(:data), :tipo, :cliente)"),
                   {{QStringLiteral("conversao"), chave},
                    {QStringLiteral("data"), w.FieldByName(QStringLiteral("DATA")).Value()},
                    {QStringLiteral("tipo"), w.FieldByName(QStringLiteral("CODIGO_TIPO_BAIXA")).Value()},
                    {QStringLiteral("cliente"), w.FieldByName(QStringLiteral("CODIGO_CLIENTE")).Value()}});
    // One item per converted title (its origin column filled) and one per new title (its destination).
    const auto item = [&](const QVariant& origem, const QVariant& destino) {
        db::Query::run(c,
                       QStringLiteral("INSERT /*PRG# 8003*/ INTO zorva_fin.item_conversao_receber (sequencial_conversao,\n"
                                      "  sequencial_titulo_origem, sequencial_titulo_destino)\n"
                                      "VALUES (:conversao, :origem, :destino)"),
                       {{QStringLiteral("conversao"), chave}, {QStringLiteral("origem"), origem}, {QStringLiteral("destino"), destino}});
    };
    for (w.First(); !w.Eof(); w.Next()) {
        const QVariant titulo = w.FieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).Value();
        VerificaTituloAberto(c, titulo);
        item(titulo, QVariant());
        InsereRecebimentoFatura(c, [&w](const QString& nome) { return valorDaOrigem(w, nome); });
    }
    db::Dataset& novos = *Q_Titulo_Destino;
    for (novos.First(); !novos.Eof(); novos.Next())
        item(QVariant(), novos.FieldByName(QStringLiteral("SEQUENCIAL_TITULO_RECEBER")).Value());
    conversao.commit();
}

void TF_Recebimento_Titulo_Conversao::B_OKClick(QObject*)
{
    db::Dataset& w = *tela_.Q_Recebimento_Titulo;
    if (Q_Titulo_Destino->IsEmpty() && w.IsEmpty()) {
        ui::MessageDlg(QStringLiteral("Dados inválidos ! Processo Cancelado."), ui::mtError, ui::mbOK);
        throw ui::Abort();
    }
    Q_Total->Close();
    Q_Total->Open();
    if (centavosOrigem() != centavosDestino()) {
        ui::MessageDlg(QStringLiteral("Valores do(s) Recebimento(s) e do(s) Títulos(s) não podem ser diferentes !\n"
                                      "Processamento Cancelado."),
                       ui::mtWarning, ui::mbOK);
        throw ui::Abort();
    }
    iniciaUnidade();
    gravaConversao();
    std::exchange(unidade_, nullptr)->commit();
    tela_.Reativa_Sql();
    setModalResult(ui::mrOk);
    Close();
}

void TF_Recebimento_Titulo_Conversao::B_CancelaClick(QObject* Sender)
{
    Cancelar_Operacao();
    TFilter::B_CancelaClick(Sender);
}

void TF_Recebimento_Titulo_Conversao::Cancelar_Operacao()
{
    if (unidade_)
        desfazUnidade();
}

} // namespace zorva
