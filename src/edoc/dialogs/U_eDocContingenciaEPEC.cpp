#include "U_eDocContingenciaEPEC.h"

#include "TelaGerenciador.h"
#include "cte/U_CteApoio.h"
#include "platform/db/Connection.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/TransactionGuard.h"
#include "shell/U_FuncoesBD.h"
#include "shell/U_FuncoesTela.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace zorva {

TF_eDocContingenciaEPEC* F_eDocContingenciaEPEC = nullptr;

namespace {

// The EPEC NF-es still processing or rejected, and those processed while the screen is open
// (key 2), of the companies the user may see; the three counts over the whole result.
const char* const kSqlNota =
    "/*9038*/ SELECT CASE WHEN n.situacao IN ('P', 'D', 'R') THEN 1 ELSE 0 END sel,\n"
    "       NVL(m.codigo, '55') modelo, n.especie, n.serie, n.numero_documento,\n"
    "       SUBSTR(zorva_nfe.descricao_situacao(n.situacao), 1, 100) Situacao_nota,\n"
    "       SUBSTR(zorva_nfe.descricao_forma_emissao(n.forma_emissao), 1, 100) Modo,\n"
    "       n.categoria, n.id_entidade_Dest, e.codigo_entidade codigo_entidade_dest, n.nome_dest,\n"
    "       n.data_emissao, n.Data_Saida_Entrada, n.valor_total,\n"
    "       n.usuario_criacao || ' ' || TO_CHAR(n.data_criacao, 'DD/MM/YYYY HH24:MI:SS') criacao,\n"
    "       n.id_nota_fiscal, n.chave_acesso, n.situacao, n.codigo_empresa, n.tipo_documento, n.forma_emissao,\n"
    "       n.peso_bruto, e.nome razao,\n"
    "       SUM(CASE WHEN n.situacao IN ('R', 'P') THEN 1 ELSE 0 END) OVER () qtd_erros,\n"
    "       SUM(CASE WHEN n.situacao = 'A' THEN 1 ELSE 0 END) OVER () qtd_autorizados,\n"
    "       COUNT(*) OVER () qtd_total\n"
    "  FROM zorva_nfe.nota_fiscal n\n"
    "  JOIN zorva_ven.entidade e ON e.id_entidade = n.id_entidade_Dest\n"
    "  LEFT JOIN zorva_fis.modelo_documento_efd m ON m.id_modelo_documento_efd = n.id_modelo_documento_efd\n"
    " WHERE n.forma_emissao = 4\n"
    "   AND (n.situacao IN ('P', 'R') OR n.id_nota_fiscal IN (SELECT numero FROM zorva.clausula_in WHERE chave = 2))\n"
    "   AND zorva.permissao_empresa(n.codigo_empresa) = 1\n"
    " ORDER BY n.numero_documento";

// The items of a note that are built again with it, by the note's origin. :seq is the note's
// sequencial_nota, :id its NF-e.
struct ItensPorOrigem {
    QStringList origens;
    const char* sql;
};

const ItensPorOrigem kItens[] = {
    {{QStringLiteral("F")},
     "SELECT id_item_saida_produto FROM zorva_ven.item_saida_produto WHERE sequencial_nota = :seq "
     "ORDER BY id_item_saida_produto"},
    {{QStringLiteral("A")},
     "SELECT id_item_nota_servico FROM zorva_mat.item_nota_servico WHERE sequencial_nota = :seq "
     "ORDER BY id_item_nota_servico"},
    {{QStringLiteral("ES")},
     "SELECT id_item_entrada FROM zorva_mat.item_entrada WHERE sequencial_nota_entrada = :seq ORDER BY id_item_entrada"},
    {{QStringLiteral("FEA"), QStringLiteral("FE")},
     "SELECT id_item_especie_nota FROM zorva_pec.item_especie_nota WHERE id_nota_fiscal = :id ORDER BY id_item_especie_nota"},
    {{QStringLiteral("FEM"), QStringLiteral("FE")},
     "SELECT id_item_descricao_nota FROM zorva_pec.item_descricao_nota WHERE sequencial_nota_entrada = :seq "
     "ORDER BY id_item_descricao_nota"},
    {{QStringLiteral("DS")},
     "SELECT i.id_devolucao_cliente_item FROM zorva_ven.devolucao_cliente_item i\n"
     "  JOIN zorva_ven.devolucao_cliente_nota dn ON dn.id_devolucao_cliente_nota = i.id_devolucao_cliente_nota\n"
     "  JOIN zorva_ven.devolucao_cliente d ON d.id_devolucao_cliente = dn.id_devolucao_cliente\n"
     " WHERE d.sequencial_nota_entrada = :seq ORDER BY i.id_devolucao_cliente_item"},
    {{QStringLiteral("DE")},
     "SELECT i.id_item_nota_devolucao FROM zorva_pec.item_nota_devolucao i\n"
     "  JOIN zorva_mat.entrada_nota_devolucao en ON en.id_entrada_nota_devolucao = i.id_entrada_nota_devolucao\n"
     "  JOIN zorva_mat.nota_devolucao nd ON nd.id_nota_devolucao = en.id_nota_devolucao\n"
     " WHERE nd.sequencial_nota_saida = :seq ORDER BY i.id_item_nota_devolucao"},
};

QVariantList itensDaNota(db::Connection& c, const QString& origem, const QVariant& sequencial, double idNota)
{
    QVariantList itens;
    for (const ItensPorOrigem& grupo : kItens) {
        if (!grupo.origens.contains(origem))
            continue;
        const QString sql = QString::fromLatin1(grupo.sql);
        db::Query q(c, sql);
        if (sql.contains(QLatin1String(":seq")))
            q.bind(QStringLiteral("seq"), sequencial);
        else
            q.bind(QStringLiteral("id"), idNota);
        q.exec();
        while (q.next())
            itens << q.value(0);
    }
    return itens;
}

} // namespace

TF_eDocContingenciaEPEC::TF_eDocContingenciaEPEC(QWidget* owner)
    : TF_DetailGrid5(owner, QStringLiteral("F_eDocContingenciaEPEC"))
{
    setCaption(QStringLiteral("Documentos em Contingência EPEC não Autorizados"));
    for (ui::TSpeedButton* b : {B_Novo, B_Sair}) {
        b->setVisible(false);
        b->setEnabled(false);
    }
    B_Grava->setCaption(QStringLiteral("&Transmitir"));
    B_Grava->setToolTip(QStringLiteral("Transmitir NFe"));
    B_Grava->OnClick = ui::handler(this, &TF_eDocContingenciaEPEC::B_GravaClick);
    OnShow = ui::handler(this, &TF_eDocContingenciaEPEC::FormShow);

    Q_Nota = CriaConsultaTela(this, QStringLiteral("Q_Nota"), QString::fromUtf8(kSqlNota));
    // Ticks stay in the cache: nothing is ever written back.
    Q_Nota->SetCachedUpdates(true);
    Q_Nota->AfterOpen = [this](db::Dataset& d) { Q_NotaAfterOpen(d); };
    Q_Nota->AfterScroll = [this](db::Dataset& d) { Q_NotaAfterScroll(d); };
    DS_Nota = new db::DataSource(this);
    DS_Nota->SetDataSet(Q_Nota);

    // Selection buttons above the grid.
    auto* selecao = new QWidget(this);
    auto* linhaSelecao = new QHBoxLayout(selecao);
    linhaSelecao->setContentsMargins(0, 0, 0, 0);
    auto botao = [](QWidget* pai, QHBoxLayout* linha, const char* nome, const char* titulo, const char* dica) {
        auto* b = new ui::TSpeedButton(pai, QString::fromLatin1(nome), QString::fromUtf8(titulo));
        b->setToolTip(QString::fromUtf8(dica));
        linha->addWidget(b);
        return b;
    };
    b_SelecionarTodos = botao(selecao, linhaSelecao, "b_SelecionarTodos", "Todos", "Selecionar Todos");
    b_DesmarcarTodos = botao(selecao, linhaSelecao, "b_DesmarcarTodos", "Nenhum", "Desmarcar Todos");
    b_InverterSelecao = botao(selecao, linhaSelecao, "b_InverterSelecao", "Inverter", "Inverter Seleção");
    btnExportaRomaneioExcel = botao(selecao, linhaSelecao, "btnExportaRomaneioExcel", "Excel", "Exportar para Excel");
    btnExportaRomaneioExcel->setVisible(false);
    linhaSelecao->addStretch(1);

    cxGrid1 = new ui::TcxGrid(this, QStringLiteral("cxGrid1"));
    cxGrid1->setDataSource(DS_Nota);
    cxGrid1->AddColumn(QStringLiteral("sel"), QStringLiteral(" "), 24).setCheckBox(true, QStringLiteral("1"), QStringLiteral("0"));
    const std::pair<const char*, const char*> colunas[] = {
        {"modelo", "Mod."},          {"especie", "Esp."},
        {"Serie", "Serie "},         {"numero_documento", "Documento"},
        {"id_nota_fiscal", "Chave"}, {"Modo", "Modo "},
        {"Situacao_nota", "Situação"}, {"codigo_entidade_dest", "Destinatário"},
        {"nome_dest", "Razão Social"}, {"DATA_EMISSAO", "Emissão"},
        {"Data_Saida_Entrada", "Saída/Entrada"}, {"valor_total", "Valor Total"},
        {"Categoria", "Categoria "}, {"CRIACAO", "Usuário Criação"},
        {"CHAVE_ACESSO", "Chave de Acesso"}};
    for (const auto& [campo, titulo] : colunas)
        cxGrid1->AddColumn(QString::fromLatin1(campo), QString::fromUtf8(titulo)).setReadOnly(true);
    cxGrid1->setFitColumnsToContent(true);

    // Counters.
    pnlContadores = new ui::TPanel(this, QStringLiteral("pnlContadores"));
    auto* contadores = new QHBoxLayout(pnlContadores);
    auto contador = [&](const char* rotulo, const char* nome) {
        contadores->addWidget(new ui::TLabel(pnlContadores, {}, QString::fromUtf8(rotulo)));
        auto* valor = new ui::TLabel(pnlContadores, QString::fromLatin1(nome));
        contadores->addWidget(valor);
        contadores->addSpacing(24);
        return valor;
    };
    lblTransmQTD = contador("Documentos Enviados:", "lblTransmQTD");
    lblAutorizadosQTD = contador("Autorizados:", "lblAutorizadosQTD");
    lblErrosQTD = contador("Com Erro:", "lblErrosQTD");
    contadores->addStretch(1);

    GroupBoxProgresso = new ui::TGroupBox(this, QStringLiteral("GroupBoxProgresso"), QStringLiteral("Progresso"));
    auto* progresso = new QVBoxLayout(GroupBoxProgresso);
    RichProgresso = new ui::TRichEdit(GroupBoxProgresso, QStringLiteral("RichProgresso"));
    RichProgresso->setReadOnly(true);
    progresso->addWidget(RichProgresso);

    // Commands.
    auto* comandos = new QWidget(this);
    auto* linhaComandos = new QHBoxLayout(comandos);
    linhaComandos->setContentsMargins(0, 0, 0, 0);
    linhaComandos->addStretch(1);
    SpeedButton1 = botao(comandos, linhaComandos, "SpeedButton1", "&Grava", "Gravar e fechar a tela");
    b_Resolver = botao(comandos, linhaComandos, "b_Resolver", "&Resolver", "Resolver NFe");
    b_localiza = botao(comandos, linhaComandos, "b_localiza", "&Localiza", "Localizar NFe");
    SpeedButton2 = botao(comandos, linhaComandos, "SpeedButton2", "&Sair", "Fechar a janela");

    SpeedButton1->OnClick = ui::handler(this, &TF_eDocContingenciaEPEC::B_GravaClick);
    b_Resolver->OnClick = ui::handler(this, &TF_eDocContingenciaEPEC::b_ResolverClick);
    b_localiza->OnClick = ui::handler(this, &TF_eDocContingenciaEPEC::b_localizaClick);
    SpeedButton2->OnClick = ui::handler(this, &TF_eDocContingenciaEPEC::B_SairClick);
    b_SelecionarTodos->OnClick = ui::handler(this, &TF_eDocContingenciaEPEC::b_SelecionarTodosClick);
    b_DesmarcarTodos->OnClick = ui::handler(this, &TF_eDocContingenciaEPEC::b_DesmarcarTodosClick);
    b_InverterSelecao->OnClick = ui::handler(this, &TF_eDocContingenciaEPEC::b_InverterSelecaoClick);
    btnExportaRomaneioExcel->OnClick = ui::handler(this, &TF_eDocContingenciaEPEC::btnExportaRomaneioExcelClick);

    QVBoxLayout& coluna = FormColumn(*this);
    coluna.addWidget(selecao);
    coluna.addWidget(cxGrid1, 1);
    coluna.addWidget(pnlContadores);
    coluna.addWidget(GroupBoxProgresso);
    coluna.addWidget(comandos);
    resize(1000, 620);
    FormCreate(this);
}

void TF_eDocContingenciaEPEC::FormCreate(QObject* Sender)
{
    TF_DetailGrid5::FormCreate(Sender);
    vEnviandoSefaz = false;
    qtdEnvio = 0;
    LimpaClausulaIn(2);
}

void TF_eDocContingenciaEPEC::FormShow(QObject* Sender)
{
    TF_DetailGrid5::FormShow(Sender);
    Q_Nota->Close();
    Q_Nota->Open();
}

void TF_eDocContingenciaEPEC::Q_NotaAfterOpen(db::Dataset& DataSet)
{
    if (db::Field* valor = DataSet.FindField(QStringLiteral("valor_total")))
        valor->SetDisplayFormat(QStringLiteral("#,0.00"));
    const auto contagem = [&](const char* campo) {
        return DataSet.IsEmpty() ? QStringLiteral("0") : DataSet.FieldByName(QString::fromLatin1(campo)).AsString();
    };
    lblTransmQTD->setCaption(QString::number(qtdEnvio) + QStringLiteral(" / ") + contagem("qtd_total"));
    lblAutorizadosQTD->setCaption(contagem("qtd_autorizados"));
    lblErrosQTD->setCaption(contagem("qtd_erros"));
}

void TF_eDocContingenciaEPEC::Q_NotaAfterScroll(db::Dataset&)
{
    if (vEnviandoSefaz)
        atualizaContador();
}

void TF_eDocContingenciaEPEC::atualizaContador()
{
    const int total = Q_Nota->IsEmpty() ? 0 : int(Q_Nota->FieldByName(QStringLiteral("qtd_total")).AsInteger());
    qtdEnvio = std::min(qtdEnvio + 1, total);
    lblTransmQTD->setCaption(QString::number(qtdEnvio) + QStringLiteral(" / ") + QString::number(total));
}

// ---- Ticks ----

void TF_eDocContingenciaEPEC::marcaSelecao(int modo)
{
    if (!Q_Nota->Active())
        Q_Nota->Open();
    Q_Nota->First();
    QVariantList chaves;
    for (int i = 0; i < cxGrid1->RowCount(); ++i)
        chaves << cxGrid1->Row(i).Value(QStringLiteral("id_nota_fiscal"));
    for (const QVariant& chave : chaves) {
        if (!Q_Nota->Locate(QStringLiteral("id_nota_fiscal"), chave))
            continue;
        db::Field& sel = Q_Nota->FieldByName(QStringLiteral("sel"));
        const int marca = modo == 2 ? (sel.AsInteger() == 1 ? 0 : 1) : modo;
        Q_Nota->Edit();
        sel.SetAsInteger(marca);
        Q_Nota->Post();
    }
}

void TF_eDocContingenciaEPEC::b_SelecionarTodosClick(QObject*)
{
    marcaSelecao(1);
}

void TF_eDocContingenciaEPEC::b_DesmarcarTodosClick(QObject*)
{
    marcaSelecao(0);
}

void TF_eDocContingenciaEPEC::b_InverterSelecaoClick(QObject*)
{
    marcaSelecao(2);
}

void TF_eDocContingenciaEPEC::b_localizaClick(QObject*)
{
    Q_Nota->Close();
    Q_Nota->Open();
}

void TF_eDocContingenciaEPEC::btnExportaRomaneioExcelClick(QObject*)
{
    if (Q_Nota->Active() && !Q_Nota->IsEmpty())
        ExportaGridExcel(cxGrid1);
}

// ---- Processing ----

void TF_eDocContingenciaEPEC::B_GravaClick(QObject*)
{
    processaSelecionados(false);
}

void TF_eDocContingenciaEPEC::b_ResolverClick(QObject*)
{
    processaSelecionados(true);
}

void TF_eDocContingenciaEPEC::habilitaControles(bool habilitar)
{
    // Every command that processes or reopens the list waits for the processing under way: the
    // manager's log lets pending clicks run while it writes.
    for (ui::TSpeedButton* b : {B_Grava, SpeedButton1, b_Resolver, b_localiza})
        b->setEnabled(habilitar);
}

void TF_eDocContingenciaEPEC::focaProgresso()
{
    if (RichProgresso->isVisible() && RichProgresso->isEnabled())
        RichProgresso->setFocus();
}

void TF_eDocContingenciaEPEC::adicionaProgresso(const QString& texto, ui::TColor cor)
{
    RichProgresso->AddLine(texto, cor, cor != ui::clBlack);
}

void TF_eDocContingenciaEPEC::copiaLogGerenciador()
{
    const ui::TRichEdit& gerenciador = TelaGerenciadorAberta()->progresso();
    const int atual = int(gerenciador.Lines().size()) - 1;
    const ui::TColor cor = atual >= 0 ? gerenciador.LineColor(atual) : ui::clBlack;
    const bool negrito = atual >= 0 && gerenciador.LineBold(atual);
    RichProgresso->Clear();
    for (const QString& linha : gerenciador.Lines())
        RichProgresso->AddLine(linha, cor, negrito);
    focaProgresso();
}

void TF_eDocContingenciaEPEC::processaSelecionados(bool regenerar)
{
    habilitaControles(false);
    vEnviandoSefaz = true;
    const auto fim = qScopeGuard([this] {
        habilitaControles(true);
        vEnviandoSefaz = false;
        focaProgresso();
    });
    if (!Q_Nota->Active())
        Q_Nota->Open();
    Q_Nota->First();
    LimpaClausulaIn(1);
    LimpaClausulaIn(10);
    for (Q_Nota->First(); !Q_Nota->Eof(); Q_Nota->Next()) {
        if (Q_Nota->FieldByName(QStringLiteral("sel")).AsInteger() != 1)
            continue;
        const double id = Q_Nota->FieldByName(QStringLiteral("id_nota_fiscal")).AsFloat();
        if (regenerar)
            gerarNFe(id);
        GravaClausulaIn(1, id);
        GravaClausulaIn(2, id);
    }
    qtdEnvio = 0;
    RichProgresso->Clear();
    adicionaProgresso(QStringLiteral("Aguarde o processamento em vermelho"), ui::clRed);
    focaProgresso();

    TelaGerenciador& tela = *TelaGerenciadorAberta();
    tela.notasSelecionadas()->Close();
    tela.notasSelecionadas()->Open();
    Q_Nota->First();
    tela.resolverNFeFacade(*Q_Nota);
    copiaLogGerenciador();
    adicionaProgresso(QStringLiteral("Processo Concluído"), ui::clBlack);
}

void TF_eDocContingenciaEPEC::gerarNFe(double idNotaFiscal)
{
    db::Connection& c = BaseDados();
    const auto replicacao = [&c](const char* modo) {
        db::Query::run(c, QStringLiteral("BEGIN zorva.pkg_rpl.%1_replication_mode; END;").arg(QLatin1String(modo)));
    };
    try {
        db::TransactionGuard transacao(c);
        replicacao("enable");
        db::Query nota(c, QStringLiteral("SELECT sequencial_nota, origem FROM zorva_nfe.nota_fiscal WHERE id_nota_fiscal = :p_id_nota_fiscal"));
        nota.bind(QStringLiteral("p_id_nota_fiscal"), qint64(idNotaFiscal));
        nota.exec();
        if (nota.next()) {
            const QVariant sequencial = nota.value(0);
            const QString origem = nota.value(1).toString();
            db::Query::run(c, QStringLiteral("BEGIN zorva_nfe.pkg_nota_fiscal.gerar_nfe(:sequencial, :origem, 1); END;"),
                           {{QStringLiteral("sequencial"), sequencial}, {QStringLiteral("origem"), origem}});
            for (const QVariant& item : itensDaNota(c, origem, sequencial, idNotaFiscal))
                db::Query::run(c, QStringLiteral("BEGIN zorva_nfe.pkg_item_nota.gerar_item_nfe(:item, :origem, 1); END;"),
                               {{QStringLiteral("item"), item}, {QStringLiteral("origem"), origem}});
        }
        transacao.commit();
        replicacao("disable");
    } catch (const std::exception& e) {
        const std::string mensagem = e.what();
        try {
            replicacao("disable");
        } catch (const std::exception&) {
            // The first error is the one the user needs to see.
        }
        throw std::runtime_error(mensagem);
    }
}

} // namespace zorva
