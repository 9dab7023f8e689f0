// The trip page: the closed CT-es of the trips handed over under key 14, in the grid with the
// check column, sent and followed up with the CT-e commands; the trip entry point, the switch to
// the trip page, and the scrolls of the loading-list and trip lists that offer the tabs beside them.
#include "edoc/eDoc/U_eDoc.h"

#include "platform/db/DataSource.h"
#include "platform/db/Dataset.h"
#include "platform/db/Field.h"
#include "platform/ui/Interaction.h"
#include "shell/U_Rotinas.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <stdexcept>

namespace zorva {

namespace {

// The CT-e list's key-list condition and order, which the trip list replaces.
const char* const kCondicaoListaCTe = "c.id_cte IN (SELECT numero FROM ZORVA.CLAUSULA_IN WHERE chave = :chave)";
const char* const kOrdemListaCTe = "ORDER BY c.numero_documento";

// The CT-es a trip generated, and those its orders name while they belong to no trip, each
// issued under the trip issuer's CNPJ.
const char* const kCondicaoViagem =
    "c.id_cte IN (SELECT x.id_cte FROM ZORVA_FIS.CTE_VIAGEM v\n"
    "               JOIN ZORVA_VEN.ENTIDADE e ON e.id_entidade = v.id_emitente\n"
    "               JOIN ZORVA_FIS.CTE x ON x.id_cte_viagem = v.id_cte_viagem\n"
    "                                  OR (x.id_cte_viagem IS NULL\n"
    "                                      AND x.id_cte IN (SELECT p.id_cte FROM ZORVA_FIS.CTE_VIAGEM_PEDIDO p\n"
    "                                                        WHERE p.id_cte_viagem = v.id_cte_viagem))\n"
    "              WHERE v.id_cte_viagem IN (SELECT numero FROM ZORVA.CLAUSULA_IN WHERE chave = 14)\n"
    "                AND zorva.so_numero(x.emitente_cnpj) = zorva.so_numero(e.cpf_cnpj))";
const char* const kOrdemViagem = "ORDER BY c.especie, c.serie, c.numero_documento";

// The trip list has the CT-e list's shape: its text with the trips' condition and order.
QString textoViagem(const QString& textoCTe)
{
    QString texto = textoCTe;
    const QString condicao = QString::fromUtf8(kCondicaoListaCTe);
    const QString ordem = QString::fromUtf8(kOrdemListaCTe);
    if (!texto.contains(condicao) || !texto.contains(ordem))
        throw std::logic_error("the CT-e list has lost its key-list condition or its order");
    return texto.replace(condicao, QString::fromUtf8(kCondicaoViagem)).replace(ordem, QString::fromUtf8(kOrdemViagem));
}

void formatoViagem(db::Dataset& q)
{
    for (const char* campo : {"VALOR_TOTAL_CARGA", "VALOR_PRESTACAO_SERVICO_TOTAL"})
        if (db::Field* f = q.FindField(QString::fromLatin1(campo)))
            f->SetDisplayFormat(QStringLiteral("#,0.00"));
}

} // namespace

void TF_eDoc::CriaPaginaViagem()
{
    // The list's text is set by the entry point: a loading list's linking gives it its own
    // (ViagemRomaneio.cpp), from the CT-e list's text as this page does.
    Q_Viagem->SetCachedUpdates(true);
    Q_Viagem->AfterOpen = formatoViagem;
    db::Dataset::Chain(Q_Viagem->AfterScroll, [this](db::Dataset& ds) { Q_ViagemAfterScroll(ds); });
    db::Dataset::Chain(Q_Romaneio->AfterScroll, [this](db::Dataset& ds) { Q_RomaneioAfterScroll(ds); });
    DS_Viagem = new db::DataSource(this);
    DS_Viagem->SetDataSet(Q_Viagem);

    cxGridDBTViagem = criaGradeCTe(TabSheetViagem, QStringLiteral("cxGridDBTViagem"), DS_Viagem,
                                   {{"VALOR_TOTAL_CARGA", "Valor Carga"},
                                    {"VALOR_PRESTACAO_SERVICO_TOTAL", "Valor Total"},
                                    {"ID_CTE_VIAGEM", "Viagem"}});
    // The page's own commands (undo of the trip's invoicing, observations), in a row under its grid.
    btnDesfazerFaturamentoCTe = new ui::TSpeedButton(TabSheetViagem, QStringLiteral("btnDesfazerFaturamentoCTe"),
                                                     QStringLiteral("Desfazer Manifestação"));
    btnObservacoesViagem = new ui::TSpeedButton(TabSheetViagem, QStringLiteral("btnObservacoesViagem"), QStringLiteral("Observações"));
    btnDesfazerFaturamentoCTe->OnClick = ui::handler(this, &TF_eDoc::btnDesfazerFaturamentoCTeClick);
    btnObservacoesViagem->OnClick = ui::handler(this, &TF_eDoc::btnObservacoesViagemClick);
    auto* botoes = new QHBoxLayout();
    botoes->addWidget(btnDesfazerFaturamentoCTe);
    botoes->addWidget(btnObservacoesViagem);
    botoes->addStretch(1);
    qobject_cast<QVBoxLayout*>(TabSheetViagem->layout())->addLayout(botoes);
    // A tick posts at once; the buttons follow the ticked rows.
    Q_Viagem->AfterPost = [this](db::Dataset&) {
        if (!Q_Viagem->ControlsDisabled())
            cxGridDBTViagemSelPropertiesEditValueChanged(cxGridDBTViagem);
    };

    PageControl1->OnChange = ui::handler(this, &TF_eDoc::PageControl1Change);
}

void TF_eDoc::gerenciarViagem()
{
    for (ui::TTabSheet* aba : {TabSheetMDFe, TabSheetNFe, TabSheetNFSe, TabSheetOrdemCompra, TabSheetRomaneio, TabSheetCTe})
        aba->setTabVisible(false);
    TabSheetViagem->setTabVisible(true);
    // The only tab left; a hidden page would otherwise stay the active one.
    PageControl1->setActivePage(TabSheetViagem);
    btnExportaRomaneioExcel->setVisible(false);
    BtnCertificados->setVisible(false);
    btnTermoCompromisso->setVisible(false);
    btnComprovante->setVisible(false);
    Panel4->setVisible(true);
    btnDocumentos->setVisible(true);
    LblDanfeDacte->setCaption(QStringLiteral("DACTE"));

    Q_Viagem->Close();
    Q_Viagem->SQL.SetText(textoViagem(Q_Cte->SQL.Text()));
    Q_Viagem->Open();
    if (Q_Viagem->IsEmpty()) {
        ui::MessageDlg(QStringLiteral("Nenhum documento eletrônico a ser gerenciado"), ui::mtWarning, ui::mbOK);
        return;
    }
    configurarPaginaCTe(*Q_Viagem);
    verificarMDFeViagem(Q_Viagem->FieldByName(QStringLiteral("id_cte_viagem")).AsFloat());
    ShowModal();
}

void TF_eDoc::PageControl1Change(QObject*)
{
    // The undo of invoicing acts on the loading list's rows: its button shows with that page only.
    btnDesfazer->setVisible(PageControl1->ActivePage() == TabSheetRomaneio);
    if (PageControl1->ActivePage() == TabSheetRomaneio) {
        for (ui::TSpeedButton* b : {btnComprovante, btnDocumentos, btnTermoCompromisso, btnPreview, btnExporta, btnInutiliza})
            b->setVisible(true);
        for (ui::TSpeedButton* b : {btnEncerra, BtnCertificados})
            b->setVisible(false);
        LblDanfeDacte->setCaption(QStringLiteral("DAMDFE"));
        configurarParametrosEDoc(QVariant());
        carregarModosNFe();
        atualizarStatusNFe();
        return;
    }
    if (PageControl1->ActivePage() == TabSheetMDFe) {
        Q_MDFe->Close();
        Q_MDFe->Open();
        for (ui::TSpeedButton* b : {btnInserirCondutor, btnComprovante, btnDocumentos, btnTermoCompromisso, btnPreview, btnInutiliza,
                                    BtnCertificados})
            if (b)
                b->setVisible(false);
        for (ui::TSpeedButton* b : {btnEncerra, btnExporta})
            b->setVisible(true);
        LblDanfeDacte->setCaption(QStringLiteral("DAMDFE"));
        if (Q_MDFe->IsEmpty())
            return;
        configurarParametrosEDoc(SomenteNumeros(Q_MDFe->FieldByName(QStringLiteral("EMITENTE_CNPJ")).AsString()));
        if (Q_Parametros->Active())
            carregarMotivosContingencia(Q_Parametros->FieldByName(QStringLiteral("edoc_motivos_contingencia")).AsString());
        configurarModosMDFe();
        consultarStatusMDFe();
        return;
    }
    if (PageControl1->ActivePage() != TabSheetViagem)
        return;
    if (v_sequencial_romaneio_viagem != 0) {
        Q_Viagem->Close();
        Q_Viagem->ParamByName(QStringLiteral("sequencial_romaneio")).SetValue(qint64(v_sequencial_romaneio_viagem));
        Q_Viagem->Open();
    }
    if (!Q_Viagem->Active() || Q_Viagem->IsEmpty())
        return;
    for (ui::TSpeedButton* b : {btnComprovante, btnTermoCompromisso, btnEncerra, BtnCertificados})
        b->setVisible(false);
    for (ui::TSpeedButton* b : {btnDocumentos, btnPreview, btnExporta, btnInutiliza})
        b->setVisible(true);
    LblDanfeDacte->setCaption(QStringLiteral("DACTE"));
    configurarParametrosEDoc(Q_Viagem->FieldByName(QStringLiteral("CNPJ")).Value());
    carregarModosCTe();
    atualizarStatusCTe();
}

void TF_eDoc::Q_RomaneioAfterScroll(db::Dataset& DataSet)
{
    // A list of invoices without their loading lists links nothing.
    const db::Field* campo = DataSet.FindField(QStringLiteral("sequencial_romaneio"));
    if (!campo || DataSet.IsEmpty())
        return;
    const double romaneio = campo->AsFloat();
    if (int(romaneio) == v_sequencial_romaneio_selecionado)
        return;
    v_sequencial_romaneio_selecionado = int(romaneio);
    // The tabs of the list left behind go; this list's documents bring them back.
    v_sequencial_romaneio_viagem = 0;
    v_id_viagem_romaneio = 0;
    TabSheetViagem->setTabVisible(false);
    TabSheetMDFe->setTabVisible(false);
    verificarViagemRomaneio(romaneio);
    verificarMDFeViagem(0);
}

void TF_eDoc::Q_ViagemAfterScroll(db::Dataset& DataSet)
{
    if (TabSheetRomaneio->TabVisible() || DataSet.IsEmpty())
        return;
    const double viagem = DataSet.FieldByName(QStringLiteral("id_cte_viagem")).AsFloat();
    if (int(viagem) == v_sequencial_viagem_selecionada)
        return;
    v_sequencial_viagem_selecionada = int(viagem);
    // The MDF-e tab of the trip left behind goes; this trip's MDF-es bring it back.
    TabSheetMDFe->setTabVisible(false);
    verificarMDFeViagem(viagem);
}

} // namespace zorva
