// The NF-e page of the manager screen: its one NF-e in data-aware labels, the entry point for the
// host (gerenciarNFe), the selection every command of the invoice pages works on (key list 1 read
// back through Q_NFeSelecionada), and the refresh of the page's list after a command.
#include "edoc/eDoc/U_eDoc.h"

#include "cte/U_CteApoio.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"
#include "shell/U_FuncoesBD.h"

#include <QCursor>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QScopeGuard>

namespace zorva {

namespace {

// The columns an invoice row shows and the commands read.
const char* const kColunasNota =
    "SELECT n.id_nota_fiscal, n.serie, n.especie, n.numero_documento, n.situacao, n.chave_acesso,\n"
    "       substr(zorva_nfe.descricao_situacao(n.situacao), 1, 100) Situacao_nota,\n"
    "       substr(zorva_nfe.descricao_forma_emissao(n.forma_emissao), 1, 100) Modo,\n"
    "       n.id_entidade_dest, n.nome_dest, n.sequencial_nota, n.tipo_documento, n.forma_emissao,\n"
    "       e.razao_social nome_empresa, e.cidade || ' - ' || e.uf cidade_empresa, n.codigo_empresa,\n"
    "       NVL(vp.nfe_tarja_cancelada, 0) NFE_TARJA_CANCELADA, NVL(vp.imprime_documento_pdf, 0) imprime_documento_pdf,\n"
    "       n.data_emissao, n.data_saida_entrada, n.valor_total, n.origem\n";

const char* const kOrigemNota =
    "  FROM ZORVA_NFE.NOTA_FISCAL n\n"
    "  JOIN ZORVA_FIS.EMPRESA e ON e.codigo_empresa = n.codigo_empresa\n"
    "  LEFT JOIN ZORVA_VEN.PARAMETROS vp ON vp.codigo_empresa = n.codigo_empresa\n";

const QString kSqlNFe = QString::fromUtf8(kColunasNota)
                        + QStringLiteral("     , 1 SEL\n") + QString::fromUtf8(kOrigemNota)
                        + QStringLiteral(" WHERE n.id_nota_fiscal = :id_nota_fiscal");

// The cancellation dialog edits the reception and destination order per row (cache only).
const QString kSqlNFeSelecionada =
    QString::fromUtf8(kColunasNota)
    + QStringLiteral("     , zorva_nfe.pkg_nota_fiscal.linha_digitavel_nota(n.id_nota_fiscal) linha_digitavel, 0 cte_importado_terceiro,\n"
                     // Filled in the cache only, by the cancellation dialog.
                     "       CAST(NULL AS NUMBER(10)) id_recepcao_produto, CAST(NULL AS NUMBER(10)) sequencial_pedido_destino,\n"
                     "       CAST(NULL AS NUMBER(1)) finalizada_tranferencia_pedido, CAST(NULL AS NUMBER(1)) botao_tranferencia_pedido,\n"
                     "       (SELECT COUNT(DISTINCT ip.numero_pedido) FROM ZORVA_VEN.ITEM_PEDIDO ip\n"
                     "         WHERE ip.numero_pedido = ns.numero_pedido AND ip.modo_embarque = 'L') qtd_itens_leitor,\n"
                     "       CASE WHEN NVL(p.reentrega, 0) = 1 THEN 'Sim' ELSE 'Não' END Reentrega,\n"
                     "       ns.numero_pedido sequencial_pedido\n")
    + QString::fromUtf8(kOrigemNota)
    + QStringLiteral("  LEFT JOIN ZORVA_MAT.NOTA_SAIDA ns ON ns.sequencial_nota = (SELECT MIN(x.sequencial_nota)\n"
                     "                                      FROM ZORVA_MAT.NOTA_SAIDA x WHERE x.id_nota_fiscal = n.id_nota_fiscal)\n"
                     "  LEFT JOIN ZORVA_VEN.PEDIDO p ON p.numero_pedido = ns.numero_pedido\n"
                     " WHERE n.id_nota_fiscal IN (SELECT numero FROM ZORVA.CLAUSULA_IN WHERE chave = 1)\n"
                     " ORDER BY n.data_criacao, n.serie, n.especie, n.numero_documento");

// A company without a row in the sales parameters issues NF-e.
const char* const kSqlParametrosVendas =
    "SELECT NVL(vp.utiliza_nfe, 1) UTILIZA_NFE,\n"
    "       CASE WHEN vp.utiliza_monitoramento_viagem = 1 AND vp.layout_integracao = 'R' THEN 1 ELSE 0 END\n"
    "           UTILIZA_MONITORAMENTO_VIAGEM,\n"
    "       NVL(vp.integra_safe_trace, 0) INTEGRA_SAFE_TRACE, NVL(vp.nfe_tarja_cancelada, 0) NFE_TARJA_CANCELADA,\n"
    "       vp.id_documento_termo_compromisso ID_DOCUMENTO_TERMO_COMPROMISSO\n"
    "  FROM ZORVA_FIS.EMPRESA e\n"
    "  LEFT JOIN ZORVA_VEN.PARAMETROS vp ON vp.codigo_empresa = e.codigo_empresa\n"
    " WHERE e.codigo_empresa = :codigo_empresa";

const char* const kSqlCancelamento =
    "SELECT n.chave_acesso, n.id_nota_fiscal, n.numero_documento, n.serie, n.situacao, n.justificativa_cancelamento,\n"
    "       n.data_emissao, NVL(n.data_cancelamento, SYSDATE) data_cancelamento_nfe\n"
    "  FROM ZORVA_NFE.NOTA_FISCAL n\n"
    " WHERE n.id_nota_fiscal = :id_nota_fiscal";

// A label's left click runs its handler.
class CliqueRotulo : public QObject {
public:
    CliqueRotulo(QWidget* rotulo, ui::TNotifyEvent aoClicar) : QObject(rotulo), aoClicar_(std::move(aoClicar))
    {
        rotulo->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override
    {
        if (evento->type() == QEvent::MouseButtonRelease)
            ui::guarded([&] { ui::notify(aoClicar_, alvo); });
        return false;
    }

private:
    ui::TNotifyEvent aoClicar_;
};

} // namespace

void TF_eDoc::CriaPaginaNFe()
{
    Q_NFe->SQL.SetText(kSqlNFe);
    Q_NFe->SetCachedUpdates(true);
    Q_NFe->AfterOpen = [](db::Dataset& q) {
        if (db::Field* f = q.FindField(QStringLiteral("VALOR_TOTAL")))
            f->SetDisplayFormat(QStringLiteral("#,0.00"));
    };
    Q_NFeSelecionada = CriaConsultaTela(this, QStringLiteral("Q_NFeSelecionada"), kSqlNFeSelecionada);
    Q_NFeSelecionada->SetCachedUpdates(true);
    Q_ParametrosVendas = CriaConsultaTela(this, QStringLiteral("Q_ParametrosVendas"), QString::fromUtf8(kSqlParametrosVendas));
    Q_cancelamento = CriaConsultaTela(this, QStringLiteral("Q_cancelamento"), QString::fromUtf8(kSqlCancelamento));

    // The one NF-e of the page in labels.
    DS_NFe = new db::DataSource(this);
    DS_NFe->SetDataSet(Q_NFe);
    auto* grade = new QGridLayout(TabSheetNFe);
    int linha = 0;
    auto campo = [&](const char* nome, const char* titulo, const char* coluna) {
        auto* rotulo = new ui::TDBText(TabSheetNFe, QString::fromLatin1(nome));
        rotulo->setDataSource(DS_NFe);
        rotulo->setDataField(QString::fromLatin1(coluna));
        grade->addWidget(new ui::TLabel(TabSheetNFe, QString::fromLatin1(nome) + QStringLiteral("_Titulo"),
                                        QString::fromUtf8(titulo)),
                         linha, 0);
        grade->addWidget(rotulo, linha++, 1);
        return rotulo;
    };
    campo("DBText1", "Número:", "NUMERO_DOCUMENTO");
    campo("DBText2", "Série:", "SERIE");
    campo("DBText3", "Situação:", "SITUACAO_NOTA");
    DBText4 = campo("DBText4", "Chave de Acesso:", "CHAVE_ACESSO");
    ppChaveAcesso = new ui::TPopupMenu(this, QStringLiteral("ppChaveAcesso"));
    CopiarChaveAcesso1 = ppChaveAcesso->addItem(QStringLiteral("CopiarChaveAcesso1"), QStringLiteral("Copiar Chave Acesso"));
    CopiarChaveAcesso1->OnClick = ui::handler(this, &TF_eDoc::CopiarChaveAcesso1Click);
    ppChaveAcesso->attachTo(DBText4);
    new CliqueRotulo(DBText4, ui::handler(this, &TF_eDoc::DBText4Click));
    campo("DBText5", "Destinatário:", "NOME_DEST");
    campo("DBText6", "Valor Total:", "VALOR_TOTAL");
    GroupCancelamento = new ui::TGroupBox(TabSheetNFe, QStringLiteral("GroupCancelamento"), QStringLiteral("Cancelamento"));
    GroupCancelamento->setVisible(false);
    grade->addWidget(GroupCancelamento, linha, 0, 1, 2);
    grade->setRowStretch(linha + 1, 1);
    grade->setColumnStretch(1, 1);

    // The command buttons' panel and the paper-invoice panel.
    Pnl_Impressao = new ui::TPanel(this, QStringLiteral("Pnl_Impressao"));
    auto* papel = new QHBoxLayout(Pnl_Impressao);
    BtnCancelaFormulario = new ui::TSpeedButton(Pnl_Impressao, QStringLiteral("BtnCancelaFormulario"),
                                                QStringLiteral("Cancela Formulário"));
    papel->addWidget(BtnCancelaFormulario);
    Pnl_Impressao->setVisible(false);
    FormColumn(*this).addWidget(Pnl_Impressao);
    btnDesfazer = AddToolButton(*ToolBar1, QStringLiteral("btnDesfazer"), QStringLiteral("Desfazer Faturamento"));
    btnDesfazer->setVisible(false);
    btnDesfazer->OnClick = ui::handler(this, &TF_eDoc::btnDesfazerClick);
}

bool TF_eDoc::paginaRomaneioVisivel() const
{
    return TabSheetRomaneio->TabVisible() && PageControl1->ActivePage() == TabSheetRomaneio;
}

bool TF_eDoc::paginaOrdemCompraVisivel() const
{
    return TabSheetOrdemCompra->TabVisible() && PageControl1->ActivePage() == TabSheetOrdemCompra;
}

void TF_eDoc::gerenciarNFe(int idNota, TNFe& nfe)
{
    const auto semGuia = qScopeGuard([this] { V_ExistGuiaRecolhimento = false; });
    for (ui::TTabSheet* aba : {TabSheetMDFe, TabSheetCTe, TabSheetNFSe, TabSheetOrdemCompra, TabSheetViagem, TabSheetRomaneio})
        aba->setTabVisible(false);
    TabSheetNFe->setTabVisible(true);
    PageControl1->setActivePage(TabSheetNFe);
    Panel4->setVisible(false);
    btnComprovante->setVisible(true);

    Q_NFe->Close();
    Q_NFe->ParamByName(QStringLiteral("id_nota_fiscal")).SetAsInteger(idNota);
    Q_NFe->Open();
    const QVariant empresa = Q_NFe->IsEmpty() ? QVariant() : Q_NFe->FieldByName(QStringLiteral("codigo_empresa")).Value();
    Q_ParametrosVendas->Close();
    Q_ParametrosVendas->ParamByName(QStringLiteral("codigo_empresa")).SetValue(empresa);
    Q_ParametrosVendas->Open();
    utilizaSistemaMonitoramento = Q_ParametrosVendas->FieldByName(QStringLiteral("UTILIZA_MONITORAMENTO_VIAGEM")).AsInteger() == 1;
    utilizaIntegracaoSafeTrace = Q_ParametrosVendas->FieldByName(QStringLiteral("INTEGRA_SAFE_TRACE")).AsInteger() == 1;

    if (Q_NFe->IsEmpty()) {
        ui::MessageDlg(QStringLiteral("Nenhum documento eletrônico (Próprio) a ser gerenciado"), ui::mtWarning, ui::mbOK);
        return;
    }
    GroupCancelamento->setVisible(Q_NFe->FieldByName(QStringLiteral("situacao")).AsString() == QLatin1String("C"));
    if (Q_ParametrosVendas->FieldByName(QStringLiteral("UTILIZA_NFE")).AsInteger() == 1) {
        configurarParametrosEDoc();
        VerificaVencimentoCertificado(QStringLiteral("nfe"));
        pnlVerificaCertificado->setVisible(true);
        if (Q_Parametros->Active())
            carregarMotivosContingencia(Q_Parametros->FieldByName(QStringLiteral("edoc_motivos_contingencia")).AsString());
        carregarModosNFe();
        Panel1->setVisible(true);
        Pnl_Impressao->setVisible(false);
        resize(width(), 605);
    } else {
        Panel1->setVisible(false);
        pnlVerificaCertificado->setVisible(false);
        Pnl_Impressao->setVisible(true);
        resize(width(), 607 - Panel1->height());
        BtnCancelaFormulario->setEnabled(false);
    }
    // An entry NF-e of a cattle settlement: whether its purchase order needs and has ICMS
    // collection guides.
    V_ExistGuiaRecolhimento = false;
    if (Q_NFe->FieldByName(QStringLiteral("origem")).AsString() == QLatin1String("FE")) {
        const QVariant ordem = db::Query::scalar(
            BaseDados(),
            QStringLiteral("SELECT MIN(a.id_ordem_compra_gado) FROM ZORVA_PEC.ACERTO_NOTA_FISCAL an\n"
                           "  JOIN ZORVA_PEC.ACERTO a ON a.id_acerto = an.id_acerto\n"
                           "  JOIN ZORVA_NFE.NOTA_FISCAL n ON n.sequencial_nota = an.sequencial_nota_entrada\n"
                           " WHERE n.id_nota_fiscal = :id"),
            {{QStringLiteral("id"), idNota}});
        if (!ordem.isNull())
            V_ExistGuiaRecolhimento = existeGuiaRecolhimento(ordem.toDouble(), empresa.toDouble());
    }
    ShowModal();
    Q_NFe->Close();
    Q_NFe->Open();
    if (!Q_NFe->IsEmpty()) {
        nfe.id_nota = int(Q_NFe->FieldByName(QStringLiteral("id_nota_fiscal")).AsInteger());
        nfe.situacao = Q_NFe->FieldByName(QStringLiteral("situacao")).AsString();
        nfe.descricao_situacao = Q_NFe->FieldByName(QStringLiteral("SITUACAO_NOTA")).AsString();
    }
}

// ---- Selection ----

db::Dataset* TF_eDoc::selecionarNFe()
{
    LimpaClausulaIn(1);
    LimpaClausulaIn(10);
    const ui::TTabSheet* ativa = PageControl1->ActivePage();
    if (ativa == TabSheetNFe && TabSheetNFe->TabVisible() && Q_NFe->Active() && !Q_NFe->IsEmpty()) {
        GravaClausulaIn(1, Q_NFe->FieldByName(QStringLiteral("id_nota_fiscal")).AsFloat());
    } else if (verificaPaginaNFSe() && Q_NFSe->Active() && !Q_NFSe->IsEmpty()) {
        GravaClausulaIn(1, Q_NFSe->FieldByName(QStringLiteral("id_nota_fiscal")).AsFloat());
        GravaClausulaIn(10, Q_NFSe->FieldByName(QStringLiteral("sequencial_titulo_receber")).AsFloat());
    } else if (paginaOrdemCompraVisivel()) {
        selecionarNotasOrdemCompra();
    } else if (paginaRomaneioVisivel()) {
        selecionarNotasRomaneio();
    }
    Q_NFeSelecionada->Close();
    Q_NFeSelecionada->Open();
    return Q_NFeSelecionada;
}

namespace {

// The ids of the ticked rows of a page's list, in list order.
void gravarMarcadas(db::Dataset& lista, const std::function<void(db::Dataset&)>& porLinha)
{
    if (!lista.Active())
        return;
    const db::Bookmark onde = lista.GetBookmark();
    lista.DisableControls();
    const auto volta = qScopeGuard([&] {
        lista.GotoBookmark(onde);
        lista.EnableControls();
    });
    for (lista.First(); !lista.Eof(); lista.Next())
        if (lista.FieldByName(QStringLiteral("SEL")).AsString() == QLatin1String("1")) {
            GravaClausulaIn(1, lista.FieldByName(QStringLiteral("ID_NOTA_FISCAL")).AsFloat());
            porLinha(lista);
        }
}

} // namespace

void TF_eDoc::DBText4Click(QObject*)
{
    ppChaveAcesso->popup(QCursor::pos());
}

void TF_eDoc::CopiarChaveAcesso1Click(QObject*)
{
    ui::Interaction::instance().setClipboardText(Q_NFe->FieldByName(QStringLiteral("CHAVE_ACESSO")).AsString());
}

void TF_eDoc::selecionarNotasOrdemCompra()
{
    gravarMarcadas(*Q_OrdemCompra, [](db::Dataset&) {});
}

void TF_eDoc::selecionarNotasRomaneio()
{
    V_QtdeReentradaSelecionado = 0;
    gravarMarcadas(*Q_Romaneio, [this](db::Dataset& lista) {
        if (lista.FieldByName(QStringLiteral("REENTREGA")).AsString() == QLatin1String("Sim"))
            ++V_QtdeReentradaSelecionado;
    });
}

// ---- The page's list after a command ----

void TF_eDoc::atualizarListaNFe(db::Dataset& linhas)
{
    try {
        db::Dataset* lista = retornarQueryAtiva();
        if (!lista)
            return;
        QVariantList ids;
        if (linhas.Active())
            for (linhas.First(); !linhas.Eof(); linhas.Next())
                ids << linhas.FieldByName(QStringLiteral("id_nota_fiscal")).Value();
        lista->Close();
        lista->Open();
        for (const QVariant& id : ids) {
            if (!lista->Locate(QStringLiteral("id_nota_fiscal"), id))
                continue;
            lista->Edit();
            lista->FieldByName(QStringLiteral("SEL")).SetAsInteger(1);
            lista->Post();
            if (lista == Q_NFe)
                GroupCancelamento->setVisible(lista->FieldByName(QStringLiteral("situacao")).AsString() == QLatin1String("C"));
        }
    } catch (const std::exception& e) {
        exibirLog(QString::fromUtf8(e.what()));
    }
}

void TF_eDoc::atualizarNumeracaoNFe(db::Dataset& selecao)
{
    const QVariant id = selecao.FieldByName(QStringLiteral("id_nota_fiscal")).Value();
    db::Query q(BaseDados(), QStringLiteral("SELECT numero_documento, serie, chave_acesso FROM ZORVA_NFE.NOTA_FISCAL "
                                            "WHERE id_nota_fiscal = :id"));
    q.bind(QStringLiteral("id"), id);
    q.exec();
    if (!q.next())
        return;
    auto copiar = [&](db::Dataset& destino) {
        destino.Edit();
        for (const char* coluna : {"numero_documento", "serie", "chave_acesso"})
            destino.FieldByName(QString::fromLatin1(coluna)).SetValue(q.value(QString::fromLatin1(coluna)));
        destino.Post();
    };
    db::Dataset* lista = retornarQueryAtiva();
    if (lista && lista != &selecao && lista->Active()) {
        const db::Bookmark onde = lista->GetBookmark();
        if (lista->Locate(QStringLiteral("id_nota_fiscal"), id))
            copiar(*lista);
        lista->GotoBookmark(onde);
    }
    copiar(selecao);
    ui::Interaction::instance().processEvents();
}

} // namespace zorva
