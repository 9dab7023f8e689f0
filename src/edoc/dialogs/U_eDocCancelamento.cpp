#include "U_eDocCancelamento.h"

#include "TransferenciaCaixas.h"
#include "U_ExportacaoProdutosExpedidos.h"
#include "TelaGerenciador.h"
#include "cte/U_CteApoio.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"
#include "shell/C_PesquisaGlobal5.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <memory>

namespace zorva {

TF_eDocCancelamento* F_eDocCancelamento = nullptr;

namespace {

const QString kRestaramItens = QStringLiteral(
    "Não é possível prosseguir com o Cancelamento porque restaram itens da expedição pra serem transferidos para o "
    "Pedido de Destino! Por favor, clique novamente em \"Transferência Expedição");

void aviso(const QString& texto)
{
    ui::MessageDlg(texto, ui::mtWarning, ui::mbOK);
    throw ui::Abort();
}

const char* const kSqlRecepcoes =
    "  FROM ZORVA_VEN.RECEPCAO_PRODUTO r\n"
    " WHERE r.tipo_recepcao = 'N' AND r.data_encerramento IS NOT NULL AND r.codigo_empresa = %2\n"
    "   AND EXISTS (SELECT 1 FROM ZORVA_VEN.ITEM_RECEPCAO_PRODUTO ir WHERE ir.id_recepcao_produto = r.id_recepcao_produto)\n"
    "   AND EXISTS (SELECT 1 FROM ZORVA_MAT.NOTA_SAIDA ns\n"
    "                 JOIN ZORVA_VEN.ITEM_PEDIDO ip ON ip.numero_pedido = ns.numero_pedido\n"
    "                WHERE ns.sequencial_nota = r.sequencial_nota_saida AND ns.sequencial_nota = %1\n"
    "                  AND ip.modo_embarque = 'L')";

struct Destino {
    int total = 0;
    int expedido = 0;
    int expedidoPedido = 0;
    int expedidoPedidoAtual = 0;
};

Destino lerDestino(double pedido, const QVariant& empresa)
{
    db::Query q(BaseDados(),
                QStringLiteral("SELECT NVL(ro.expedido, 0),\n"
                               "       (SELECT COUNT(*) FROM ZORVA_VEN.ITEM_PEDIDO_LOTE l\n"
                               "          JOIN ZORVA_VEN.ITEM_PEDIDO i ON i.sequencial_item_pedido = l.sequencial_item_pedido\n"
                               "          JOIN ZORVA_VEN.PEDIDO p2 ON p2.numero_pedido = i.numero_pedido\n"
                               "         WHERE p2.sequencial_romaneio = p.sequencial_romaneio AND p2.numero_pedido <> p.numero_pedido),\n"
                               "       (SELECT COUNT(*) FROM ZORVA_VEN.ITEM_PEDIDO_LOTE l\n"
                               "          JOIN ZORVA_VEN.ITEM_PEDIDO i ON i.sequencial_item_pedido = l.sequencial_item_pedido\n"
                               "         WHERE i.numero_pedido = p.numero_pedido)\n"
                               "  FROM ZORVA_VEN.PEDIDO p\n"
                               "  JOIN ZORVA_VEN.ROMANEIO ro ON ro.sequencial_romaneio = p.sequencial_romaneio\n"
                               " WHERE p.numero_pedido = :pedido AND p.codigo_empresa = :empresa AND p.situacao = 'A'"));
    q.bind(QStringLiteral("pedido"), pedido);
    q.bind(QStringLiteral("empresa"), empresa);
    q.exec();
    Destino d;
    if (q.next())
        d = {1, q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt()};
    return d;
}

} // namespace

TF_eDocCancelamento::TF_eDocCancelamento(QWidget* owner) : TF_Single_Form5(owner, QStringLiteral("F_eDocCancelamento"))
{
    setCaption(QStringLiteral("Cancelamento"));
    // The tool bar's first button confirms ("&OK"); the second leaves. Esc leaves too.
    B_Sair->setCaption(QStringLiteral("&OK"));
    B_Sair->setToolTip(QStringLiteral("Confirma os dados"));
    B_Sair->OnClick = ui::handler(this, &TF_eDocCancelamento::SpeedButton3Click);
    SpeedButton3 = AddToolButton(*ToolBar1, QStringLiteral("SpeedButton3"), QStringLiteral("&Sair"));
    SpeedButton3->setToolTip(QStringLiteral("Fecha a tela"));
    SpeedButton3->OnClick = ui::handler(this, &TF_eDocCancelamento::B_SairClick);
    Sair1->OnClick = ui::handler(this, &TF_eDocCancelamento::B_SairClick);
    OnShow = ui::handler(this, &TF_eDocCancelamento::FormShow);
    OnClose = [this](QObject* s, ui::TCloseAction& a) { FormClose(s, a); };

    auto* grupo = new ui::TGroupBox(this, QStringLiteral("GroupBox1"), QStringLiteral("Justificativa"));
    auto* layout = new QVBoxLayout(grupo);
    MemoJustificativaCancelamento = new ui::TMemo(grupo, QStringLiteral("MemoJustificativaCancelamento"));
    layout->addWidget(MemoJustificativaCancelamento);

    auto painel = [this](const char* nome) {
        auto* p = new ui::TPanel(this, QString::fromLatin1(nome));
        new QHBoxLayout(p);
        return p;
    };
    auto botao = [](QWidget* pai, const char* nome, const char* titulo) {
        auto* b = new ui::TSpeedButton(pai, QString::fromLatin1(nome));
        b->setCaption(QString::fromUtf8(titulo));
        pai->layout()->addWidget(b);
        return b;
    };
    auto edit = [](QWidget* pai, const char* nome, const char* rotulo) {
        pai->layout()->addWidget(new ui::TLabel(pai, {}, QString::fromUtf8(rotulo)));
        auto* e = new ui::TEdit(pai, QString::fromLatin1(nome));
        pai->layout()->addWidget(e);
        return e;
    };
    pnlMotivoCancelamento = painel("pnlMotivoCancelamento");
    rdbDesistenciaVenda = new ui::TRadioButton(pnlMotivoCancelamento, QStringLiteral("rdbDesistenciaVenda"),
                                               QStringLiteral("Desistência da Venda"));
    rdbNovoFaturamento = new ui::TRadioButton(pnlMotivoCancelamento, QStringLiteral("rdbNovoFaturamento"),
                                              QStringLiteral("Novo Faturamento"));
    pnlMotivoCancelamento->layout()->addWidget(rdbDesistenciaVenda);
    pnlMotivoCancelamento->layout()->addWidget(rdbNovoFaturamento);
    rdbDesistenciaVenda->setChecked(true);
    connect(rdbDesistenciaVenda, &QRadioButton::clicked, this, [this] { ui::guarded([this] { rdbDesistenciaVendaClick(); }); });
    connect(rdbNovoFaturamento, &QRadioButton::clicked, this, [this] { ui::guarded([this] { rdbNovoFaturamentoClick(); }); });

    pnlRecepcaoFisica = painel("pnlRecepcaoFisica");
    edtRecepcaoFisica = edit(pnlRecepcaoFisica, "edtRecepcaoFisica", "Recepção Física");
    spBtnPesquisaRecepFisica = botao(pnlRecepcaoFisica, "spBtnPesquisaRecepFisica", "...");
    pnlPedidoDestino = painel("pnlPedidoDestino");
    edtPedidoDestino = edit(pnlPedidoDestino, "edtPedidoDestino", "Pedido Destino");
    spBtnPesquisaPedidoDestino = botao(pnlPedidoDestino, "spBtnPesquisaPedidoDestino", "...");
    btnTranferenciaExpedicao = botao(pnlPedidoDestino, "btnTranferenciaExpedicao", "Transferir Expedição");
    pnlRealizouTransferencia = painel("pnlRealizouTransferencia");
    ckbRealizaTransferencia = new ui::TCheckBox(pnlRealizouTransferencia, QStringLiteral("ckbRealizaTransferencia"),
                                                QStringLiteral("Realizou Transferência dos Produtos Expedidos"));
    ckbRealizaTransferencia->setEnabled(false);
    pnlRealizouTransferencia->layout()->addWidget(ckbRealizaTransferencia);

    pnlDocumentosItensLeitor = new ui::TPanel(this, QStringLiteral("pnlDocumentosItensLeitor"));
    auto* grupoNotas = new ui::TGroupBox(pnlDocumentosItensLeitor, QStringLiteral("GroupBox2"),
                                         QStringLiteral(" Documentos com Leitor "));
    (new QVBoxLayout(pnlDocumentosItensLeitor))->addWidget(grupoNotas);
    dtsDocumentosComLeitor = new db::DataSource(this);
    cxGrid2Level1NotasFat = new ui::TcxGrid(grupoNotas, QStringLiteral("cxGrid2Level1NotasFat"));
    (new QVBoxLayout(grupoNotas))->addWidget(cxGrid2Level1NotasFat);
    cxGrid2Level1NotasFat->setDataSource(dtsDocumentosComLeitor);
    cxGrid2Level1NotasFat->AddColumn(QStringLiteral("NUMERO_DOCUMENTO"), QStringLiteral("Documento"), 80).setReadOnly(true);
    cxGrid2Level1NotasFat->AddColumn(QStringLiteral("ID_RECEPCAO_PRODUTO"), QStringLiteral("Recepção Física"), 100)
        .setButtonStyle(ui::cbsEllipsis);
    cxGrid2Level1NotasFat->AddColumn(QStringLiteral("SEQUENCIAL_PEDIDO_DESTINO"), QStringLiteral("Pedido Destino"), 100)
        .setButtonStyle(ui::cbsEllipsis);
    ui::TColumn& finalizada =
        cxGrid2Level1NotasFat->AddColumn(QStringLiteral("FINALIZADA_TRANFERENCIA_PEDIDO"), QStringLiteral("Transferência Expedição"), 120);
    finalizada.setCheckBox(true, QStringLiteral("1"), QStringLiteral("0"));
    finalizada.setReadOnly(true);
    // The row's own transfer starts from a button in its cell.
    cxGrid2Level1NotasFat->AddColumn(QStringLiteral("BOTAO_TRANFERENCIA_PEDIDO"), QString(), 40)
        .setButtonStyle(ui::cbsButton, QStringLiteral("Transferir"));
    cxGrid2Level1NotasFat->OnEditButtonClick = [this](ui::TColumn& coluna) {
        const auto e = [&coluna](const char* campo) {
            return coluna.FieldName().compare(QLatin1String(campo), Qt::CaseInsensitive) == 0;
        };
        if (e("BOTAO_TRANFERENCIA_PEDIDO"))
            transferirLinha();
        else if (e("ID_RECEPCAO_PRODUTO") && !coluna.ReadOnly())
            pesquisaRecepcaoLinha();
        else if (e("SEQUENCIAL_PEDIDO_DESTINO"))
            pesquisaPedidoDestinoLinha();
    };
    cxGrid2Level1NotasFat->OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers) {
        cxGrid2Level1NotasFatEditKeyDown(key);
    };
    // A reception typed or chosen in a row is checked at once while the reason is the sale given up.
    dtsDocumentosComLeitor->OnDataChange = [this](db::DataSource&, db::Field* campo) {
        if (campo && varias() && rdbDesistenciaVenda->isChecked()
            && campo->FieldName().compare(QLatin1String("id_recepcao_produto"), Qt::CaseInsensitive) == 0)
            ui::guarded([this] { ValidarRecepcaoFisica(); });
    };

    QVBoxLayout& coluna = FormColumn(*this);
    coluna.addWidget(grupo, 1);
    for (QWidget* w : std::initializer_list<QWidget*>{pnlMotivoCancelamento, pnlRecepcaoFisica, pnlPedidoDestino,
                                                      pnlRealizouTransferencia, pnlDocumentosItensLeitor})
        coluna.addWidget(w);
    edtRecepcaoFisica->OnExit = ui::handler(this, &TF_eDocCancelamento::edtRecepcaoFisicaExit);
    edtPedidoDestino->OnExit = ui::handler(this, &TF_eDocCancelamento::edtPedidoDestinoExit);
    spBtnPesquisaRecepFisica->OnClick = ui::handler(this, &TF_eDocCancelamento::spBtnPesquisaRecepFisicaClick);
    spBtnPesquisaPedidoDestino->OnClick = ui::handler(this, &TF_eDocCancelamento::spBtnPesquisaPedidoDestinoClick);
    btnTranferenciaExpedicao->OnClick = ui::handler(this, &TF_eDocCancelamento::btnTranferenciaExpedicaoClick);
    auto f3 = [](ui::TSpeedButton* alvo) {
        return [alvo](QObject*, int& k, Qt::KeyboardModifiers) {
            if (k == Qt::Key_F3 && alvo->isEnabled())
                alvo->Click();
        };
    };
    edtRecepcaoFisica->OnKeyDown = f3(spBtnPesquisaRecepFisica);
    edtPedidoDestino->OnKeyDown = f3(spBtnPesquisaPedidoDestino);
    resize(560, 260);
    FormCreate(this);
}

db::Dataset* TF_eDocCancelamento::notasSelecionadas() const
{
    const TelaGerenciador* tela = TelaGerenciadorAberta();
    if (!tela)
        return nullptr;
    db::Dataset* notas = tela->notasSelecionadas();
    return notas && notas->Active() ? notas : nullptr;
}

QVariant TF_eDocCancelamento::notaAtual(const char* campo) const
{
    db::Dataset* notas = notasSelecionadas();
    return notas ? notas->FieldByName(QString::fromLatin1(campo)).Value() : QVariant();
}

double TF_eDocCancelamento::valorCampo(const ui::TEdit* campo) const
{
    bool ok = false;
    const double v = campo->text().trimmed().toInt(&ok);
    return ok ? v : 0;
}

void TF_eDocCancelamento::validaReimpressao(const QString&) {}

void TF_eDocCancelamento::validaJustificativa(const QString& justificativa)
{
    const qsizetype tamanho = justificativa.trimmed().size();
    if (tamanho < 15) {
        ui::MessageDlg(QStringLiteral("A justificativa deve conter mais de 15 caracteres!"), ui::mtError, ui::mbOK);
        throw ui::Abort();
    }
    if (tamanho > 255) {
        ui::MessageDlg(QStringLiteral("A justificativa deve conter no máximo 255 caracteres!"), ui::mtError, ui::mbOK);
        throw ui::Abort();
    }
}

void TF_eDocCancelamento::FormShow(QObject*)
{
    oldPedido = 0;
    newPedido = 0;
    edtRecepcaoFisica->clear();
    edtPedidoDestino->clear();
    ckbRealizaTransferencia->setChecked(false);
    verificaPedidoItensLeitor();
    contaNotasComLeitor();
    carregaParametrosCancelamento();
    configuraMotivoCancelamento();
    if (db::Dataset* notas = notasSelecionadas()) {
        notas->SetFiltered(false);
        notas->SetOnFilterRecord([](db::Dataset& d) { return d.FieldByName(QStringLiteral("qtd_itens_leitor")).AsInteger() >= 1; });
        notas->SetFiltered(true);
        dtsDocumentosComLeitor->SetDataSet(notas);
    }
    configuraTransferenciaExpedicao();
}

void TF_eDocCancelamento::verificaPedidoItensLeitor()
{
    vExistePedidoItensLeitor = false;
    db::Dataset* notas = notasSelecionadas();
    if (!notas)
        return;
    for (notas->First(); !notas->Eof() && !vExistePedidoItensLeitor; notas->Next())
        vExistePedidoItensLeitor = notas->FieldByName(QStringLiteral("qtd_itens_leitor")).AsInteger() >= 1;
}

void TF_eDocCancelamento::contaNotasComLeitor()
{
    vQtdNfeSelecComLeitor = 0;
    db::Dataset* notas = notasSelecionadas();
    if (!notas)
        return;
    for (notas->First(); !notas->Eof(); notas->Next()) {
        notas->Edit();
        notas->FieldByName(QStringLiteral("id_recepcao_produto")).Clear();
        notas->FieldByName(QStringLiteral("sequencial_pedido_destino")).Clear();
        notas->Post();
        if (notas->FieldByName(QStringLiteral("qtd_itens_leitor")).AsInteger() > 0)
            ++vQtdNfeSelecComLeitor;
    }
    notas->First();
}

void TF_eDocCancelamento::carregaParametrosCancelamento()
{
    vExigeRecepcaoFisicaDesistencia = false;
    vNotaFaturamento = false;
    vRecepcaoAutomatica = false;
    vVariosDocumentosComLeitor = false;
    const auto painel = std::initializer_list<QWidget*>{pnlMotivoCancelamento, pnlRecepcaoFisica, pnlPedidoDestino,
                                                        pnlDocumentosItensLeitor};
    db::Dataset* notas = notasSelecionadas();
    if (!notas) {
        for (QWidget* w : painel)
            w->setVisible(false);
        pnlRealizouTransferencia->setVisible(false);
        return;
    }
    db::Query q(BaseDados(), QStringLiteral("SELECT NVL(exige_recepcao_cancelamento, 0), NVL(realiza_recepcao_auto, 0) "
                                            "FROM ZORVA_VEN.PARAMETROS WHERE codigo_empresa = :empresa"));
    q.bind(QStringLiteral("empresa"), notas->FieldByName(QStringLiteral("codigo_empresa")).Value());
    q.exec();
    if (q.next()) {
        vExigeRecepcaoFisicaDesistencia = q.value(0).toInt() == 1;
        vRecepcaoAutomatica = q.value(1).toInt() == 1;
    }
    vNotaFaturamento = TelaGerenciadorAberta()->abaRomaneioVisivel();
    const bool uma = vExistePedidoItensLeitor && vQtdNfeSelecComLeitor == 1;
    pnlRecepcaoFisica->setVisible(vExigeRecepcaoFisicaDesistencia && uma);
    pnlRecepcaoFisica->setEnabled(vExigeRecepcaoFisicaDesistencia && uma);
    edtRecepcaoFisica->setEnabled(vExigeRecepcaoFisicaDesistencia && uma);
    spBtnPesquisaRecepFisica->setEnabled(vExigeRecepcaoFisicaDesistencia && uma);
    pnlPedidoDestino->setVisible(uma);
    pnlMotivoCancelamento->setVisible(vExistePedidoItensLeitor);
    pnlDocumentosItensLeitor->setVisible(vExigeRecepcaoFisicaDesistencia && vQtdNfeSelecComLeitor > 1);
    vVariosDocumentosComLeitor = vExigeRecepcaoFisicaDesistencia && vQtdNfeSelecComLeitor > 1;
    if (!vNotaFaturamento)
        for (QWidget* w : painel)
            w->setVisible(false);
}

void TF_eDocCancelamento::configuraMotivoCancelamento()
{
    edtRecepcaoFisica->setEnabled(false);
    edtPedidoDestino->setEnabled(false);
    spBtnPesquisaRecepFisica->setEnabled(false);
    spBtnPesquisaPedidoDestino->setEnabled(false);
    if (!vNotaFaturamento || !vExistePedidoItensLeitor)
        return;
    const bool desistencia = rdbDesistenciaVenda->isChecked();
    if (vQtdNfeSelecComLeitor == 1) {
        if (desistencia) {
            if (!edtPedidoDestino->text().isEmpty()) {
                edtPedidoDestino->clear();
                ckbRealizaTransferencia->setChecked(false);
            }
            pnlRecepcaoFisica->setVisible(true);
            edtRecepcaoFisica->setEnabled(vExigeRecepcaoFisicaDesistencia);
            spBtnPesquisaRecepFisica->setEnabled(vExigeRecepcaoFisicaDesistencia);
        } else {
            edtRecepcaoFisica->clear();
            edtPedidoDestino->setEnabled(true);
            spBtnPesquisaPedidoDestino->setEnabled(true);
        }
        return;
    }
    pnlDocumentosItensLeitor->setVisible(!desistencia || vExigeRecepcaoFisicaDesistencia || vRecepcaoAutomatica);
    if (ui::TColumn* c = cxGrid2Level1NotasFat->ColumnByField(QStringLiteral("ID_RECEPCAO_PRODUTO"))) {
        c->setVisible(desistencia);
        c->setReadOnly(vRecepcaoAutomatica);
    }
    if (ui::TColumn* c = cxGrid2Level1NotasFat->ColumnByField(QStringLiteral("SEQUENCIAL_PEDIDO_DESTINO")))
        c->setVisible(!desistencia);
}

void TF_eDocCancelamento::configuraTransferenciaExpedicao()
{
    const bool novo = rdbNovoFaturamento->isChecked();
    btnTranferenciaExpedicao->setVisible(!varias() && novo);
    pnlRealizouTransferencia->setVisible(!varias() && novo && notasSelecionadas() && vNotaFaturamento
                                         && vExistePedidoItensLeitor);
    for (const char* campo : {"FINALIZADA_TRANFERENCIA_PEDIDO", "BOTAO_TRANFERENCIA_PEDIDO"})
        if (ui::TColumn* c = cxGrid2Level1NotasFat->ColumnByField(QString::fromLatin1(campo)))
            c->setVisible(varias() && novo);
}

void TF_eDocCancelamento::rdbDesistenciaVendaClick()
{
    if (!desfazerTransferencias()) {
        rdbNovoFaturamento->setChecked(true);
        throw ui::Abort();
    }
    configuraMotivoCancelamento();
    configuraTransferenciaExpedicao();
}

void TF_eDocCancelamento::rdbNovoFaturamentoClick()
{
    configuraMotivoCancelamento();
    configuraTransferenciaExpedicao();
}

void TF_eDocCancelamento::ValidarRecepcaoFisica()
{
    db::Dataset* notas = notasSelecionadas();
    if (!notas)
        return;
    const double recepcao = !vVariosDocumentosComLeitor && !edtRecepcaoFisica->text().isEmpty()
                                ? edtRecepcaoFisica->text().trimmed().toDouble()
                                : notas->FieldByName(QStringLiteral("id_recepcao_produto")).AsFloat();
    if (recepcao == 0)
        return;
    const int total = db::Query::scalar(BaseDados(),
                                        QStringLiteral("SELECT COUNT(*)")
                                            + QString::fromLatin1(kSqlRecepcoes).arg(QStringLiteral(":nota"), QStringLiteral(":empresa"))
                                            + QStringLiteral(" AND r.id_recepcao_produto = :recepcao"),
                                        {{QStringLiteral("nota"), notas->FieldByName(QStringLiteral("sequencial_nota")).Value()},
                                         {QStringLiteral("empresa"), notas->FieldByName(QStringLiteral("codigo_empresa")).Value()},
                                         {QStringLiteral("recepcao"), recepcao}})
                          .toInt();
    if (total == 0)
        aviso(vVariosDocumentosComLeitor
                  ? QStringLiteral("Documento Nº %1, não será possível cancelar a Nota porque a Recepção Física informada não "
                                   "foi Encerrado! Por favor, verifique!")
                        .arg(notas->FieldByName(QStringLiteral("numero_documento")).AsString())
                  : QStringLiteral("Não é possível cancelar a Nota porque a Recepção Física informada não foi Encerrado! Por "
                                   "favor, verifique!"));
}

void TF_eDocCancelamento::ValidaPedidoDestino()
{
    db::Dataset* notas = notasSelecionadas();
    if (!notas)
        return;
    const bool campo = !vVariosDocumentosComLeitor && !edtPedidoDestino->text().isEmpty();
    const double destino =
        campo ? valorCampo(edtPedidoDestino) : notas->FieldByName(QStringLiteral("sequencial_pedido_destino")).AsFloat();
    const bool novo = rdbNovoFaturamento->isChecked();
    if (destino == 0)
        return;
    if (novo && (campo ? ckbRealizaTransferencia->isChecked()
                       : notas->FieldByName(QStringLiteral("finalizada_tranferencia_pedido")).AsInteger() > 0))
        return;
    const Destino d = lerDestino(destino, notas->FieldByName(QStringLiteral("codigo_empresa")).Value());
    if (d.total == 0)
        aviso(QStringLiteral("Não é possível cancelar a Nota porque o Pedido informado não é valido, não possui Romaneio ou "
                             "não está na situação de Aprovado! Por favor, verifique!"));
    auto limpa = [&] {
        if (campo) {
            edtPedidoDestino->clear();
            ckbRealizaTransferencia->setChecked(false);
        } else {
            notas->Edit();
            notas->FieldByName(QStringLiteral("sequencial_pedido_destino")).Clear();
            notas->Post();
        }
    };
    if (d.expedido == 1 && d.expedidoPedido > 0) {
        limpa();
        aviso(QStringLiteral("Não é possível cancelar a Nota porque o Pedido informado possui Romaneio Expedido! Por favor, "
                             "verifique!"));
    }
    if (d.expedido == 1 && d.expedidoPedidoAtual > 0) {
        limpa();
        aviso(QStringLiteral("Não é possível cancelar a Nota porque o Pedido informado possui expedição! Por favor, verifique!"));
    }
    const QString composicao = QStringLiteral("O Pedido de Destino informado possui itens de Composição ou Similares e será "
                                              "obrigado a fazer a transferência de produtos Expedidos manualmente!");
    if (transferencia::pedidoSimilar(destino, transferencia::kLocal))
        aviso(composicao + QLatin1Char(' '));
    if (transferencia::pedidoComposto(destino, transferencia::kLocal))
        aviso(composicao);
}

bool TF_eDocCancelamento::ValidaPedido(double vOrigem, double vDestino, double vOldDestino)
{
    if (vDestino == vOrigem) {
        ui::MessageDlg(QStringLiteral("O Pedido de Destino informado não pode ser o mesmo que o Pedido Origem! "), ui::mtWarning,
                       ui::mbOK);
        return false;
    }
    if (vDestino != vOldDestino
        && lerDestino(vDestino, notaAtual("codigo_empresa")).expedidoPedidoAtual > 0) {
        ui::MessageDlg(QStringLiteral("Não é possível cancelar a Nota porque o Pedido informado já esta expedido! Por favor, "
                                      "verifique!"),
                       ui::mtWarning, ui::mbOK);
        return false;
    }
    return true;
}

void TF_eDocCancelamento::edtRecepcaoFisicaExit(QObject*)
{
    ValidarRecepcaoFisica();
}

void TF_eDocCancelamento::edtPedidoDestinoExit(QObject*)
{
    ValidaPedidoDestino();
    newPedido = valorCampo(edtPedidoDestino);
    auto volta = [this] {
        edtPedidoDestino->setText(oldPedido > 0 ? QString::number(qint64(oldPedido)) : QString());
        newPedido = oldPedido;
    };
    if (newPedido > 0 && !ValidaPedido(notaAtual("sequencial_pedido").toDouble(), newPedido, oldPedido))
        volta();
    if (vPedidoTransferido > 0 && vPedidoTransferido != newPedido) {
        // The boxes moved to the previous destination go back first.
        if (transferir(-notaAtual("sequencial_pedido").toDouble(), vPedidoTransferido)) {
            vPedidoTransferido = 0;
            ckbRealizaTransferencia->setChecked(false);
        } else {
            volta();
        }
    }
    oldPedido = newPedido;
}

QString TF_eDocCancelamento::sqlPesquisaRecepcaoFisica() const
{
    // Both numbers come from the manager's own selection row.
    return QStringLiteral("SELECT r.id_recepcao_produto \"Nº Recepção Física\", r.data_recepcao \"Data Recepção\"")
           + QString::fromLatin1(kSqlRecepcoes)
                 .arg(QString::number(notaAtual("sequencial_nota").toLongLong()),
                      QString::number(notaAtual("codigo_empresa").toLongLong()))
           + QStringLiteral(" ORDER BY 1 DESC");
}

QString TF_eDocCancelamento::sqlPesquisaPedidoDestino() const
{
    return QStringLiteral("SELECT p.numero_pedido \"Nº Pedido Destino\", p.codigo_cliente \"Cliente\", en.fantasia \"Nome Fantasia\", "
                          "p.data_emissao \"Data Emissao\" FROM ZORVA_VEN.PEDIDO p LEFT JOIN ZORVA_FIN.CLIENTE cl ON "
                          "cl.codigo_cliente = p.codigo_cliente LEFT JOIN ZORVA_VEN.ENTIDADE en ON en.id_entidade = cl.id_entidade "
                          "WHERE p.situacao = 'A' AND p.sequencial_romaneio IS NOT NULL AND p.codigo_empresa = ")
           + QString::number(notaAtual("codigo_empresa").toLongLong())
           + QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM ZORVA_VEN.ITEM_PEDIDO_LOTE l JOIN ZORVA_VEN.ITEM_PEDIDO i ON "
                            "i.sequencial_item_pedido = l.sequencial_item_pedido WHERE i.numero_pedido = p.numero_pedido) "
                            "ORDER BY 1 DESC");
}

void TF_eDocCancelamento::spBtnPesquisaRecepFisicaClick(QObject*)
{
    FocaControle(*this, edtRecepcaoFisica);
    const QVariant v = F_PesquisaGlobal5->Open(sqlPesquisaRecepcaoFisica(), 1, 1, kOperadorContendo, pgWordSearch, QString());
    if (v.isNull())
        return;
    edtRecepcaoFisica->setText(v.toString());
    edtRecepcaoFisicaExit(edtRecepcaoFisica);
}

void TF_eDocCancelamento::spBtnPesquisaPedidoDestinoClick(QObject*)
{
    FocaControle(*this, edtPedidoDestino);
    const QVariant v = F_PesquisaGlobal5->Open(sqlPesquisaPedidoDestino(), 1, 2, kOperadorContendo, pgWordSearch, QString());
    if (v.isNull())
        return;
    edtPedidoDestino->setText(v.toString());
    edtPedidoDestinoExit(edtPedidoDestino);
}

void TF_eDocCancelamento::pesquisaRecepcaoLinha()
{
    db::Dataset* notas = notasSelecionadas();
    if (!notas)
        return;
    const QVariant v = F_PesquisaGlobal5->Open(sqlPesquisaRecepcaoFisica(), 1, 1, kOperadorContendo, pgWordSearch, QString());
    if (v.isNull())
        return;
    notas->Edit();
    notas->FieldByName(QStringLiteral("id_recepcao_produto")).SetValue(v);
}

void TF_eDocCancelamento::pesquisaPedidoDestinoLinha()
{
    db::Dataset* notas = notasSelecionadas();
    if (!notas)
        return;
    const QVariant v = F_PesquisaGlobal5->Open(sqlPesquisaPedidoDestino(), 1, 1, kOperadorContendo, pgWordSearch, QString());
    if (v.isNull())
        return;
    if (!db::IsEditState(notas->State()))
        notas->Edit();
    notas->FieldByName(QStringLiteral("sequencial_pedido_destino")).SetValue(v);
}

void TF_eDocCancelamento::cxGrid2Level1NotasFatEditKeyDown(int& Key)
{
    db::Dataset* notas = notasSelecionadas();
    if ((Key != Qt::Key_Return && Key != Qt::Key_Enter) || !notas || !varias())
        return;
    ui::TcxGrid& grade = *cxGrid2Level1NotasFat;
    const QModelIndex atual = grade.currentIndex();
    if (!atual.isValid())
        return;
    const bool novo = rdbNovoFaturamento->isChecked();
    const QString campoAtivo = novo ? QStringLiteral("SEQUENCIAL_PEDIDO_DESTINO") : QStringLiteral("ID_RECEPCAO_PRODUTO");
    if (grade.Columns(atual.column()).FieldName().compare(campoAtivo, Qt::CaseInsensitive) != 0)
        return;
    Key = 0;
    // What is typed in the cell reaches the row first.
    grade.commitEditor();
    if (db::IsEditState(notas->State()))
        notas->Post();
    if (novo) {
        const qint64 nota = notas->FieldByName(QStringLiteral("sequencial_nota")).AsInteger();
        const auto anterior = destinoTransferidoLinha.find(nota);
        const double destino = notas->FieldByName(QStringLiteral("sequencial_pedido_destino")).AsFloat();
        if (anterior != destinoTransferidoLinha.end() && anterior->second > 0 && anterior->second != destino) {
            if (transferir(-notas->FieldByName(QStringLiteral("sequencial_pedido")).AsFloat(), anterior->second)) {
                destinoTransferidoLinha.erase(anterior);
                notas->Edit();
                notas->FieldByName(QStringLiteral("finalizada_tranferencia_pedido")).SetValue(0);
                notas->Post();
            } else {
                notas->Edit();
                notas->FieldByName(QStringLiteral("sequencial_pedido_destino")).SetValue(anterior->second);
                notas->Post();
            }
        }
    }
    ValidaPedidoDestino();
    if (atual.row() + 1 < grade.model()->rowCount())
        grade.setCurrentIndex(grade.model()->index(atual.row() + 1, atual.column()));
}

bool TF_eDocCancelamento::transferir(double origem, double destino)
{
    // A negative origin asks for the undo of the pair.
    auto form = std::make_unique<TF_ExportacaoProdutosExpedidos>(this);
    F_ExportacaoProdutosExpedidos = form.get();
    bool resultado = true;
    try {
        if (origem < 0) {
            resultado = form->DesfazerTransferenciaPedidoOrigemDestino(-origem, destino);
        } else {
            form->SetarPedidoOrigemDestino(origem, destino);
            resultado = form->vFinalizadaTransferencia;
        }
    } catch (...) {
        F_ExportacaoProdutosExpedidos = nullptr;
        throw;
    }
    F_ExportacaoProdutosExpedidos = nullptr;
    return resultado;
}

void TF_eDocCancelamento::btnTranferenciaExpedicaoClick(QObject*)
{
    carregaDadosCancelamento();
    if (vPedidoDestino < 1)
        return;
    vPedidoTransferido = vPedidoDestino;
    ckbRealizaTransferencia->setChecked(transferir(notaAtual("sequencial_pedido").toDouble(), vPedidoDestino));
    oldPedido = vPedidoDestino;
    if (ckbRealizaTransferencia->isChecked())
        ui::MessageDlg(QStringLiteral("Transferência Concluída"), ui::mtInformation, ui::mbOK);
    else
        ui::MessageDlg(kRestaramItens + QLatin1Char('"'), ui::mtWarning, ui::mbOK);
}

void TF_eDocCancelamento::transferirLinha()
{
    db::Dataset* notas = notasSelecionadas();
    if (!notas)
        return;
    const double destino =
        rdbNovoFaturamento->isChecked() ? notas->FieldByName(QStringLiteral("sequencial_pedido_destino")).AsFloat() : 0;
    if (destino <= 0)
        return;
    const bool finalizada = transferir(notas->FieldByName(QStringLiteral("sequencial_pedido")).AsFloat(), destino);
    destinoTransferidoLinha[notas->FieldByName(QStringLiteral("sequencial_nota")).AsInteger()] = destino;
    if (finalizada)
        ui::MessageDlg(QStringLiteral("Transferência Concluída"), ui::mtInformation, ui::mbOK);
    notas->Edit();
    notas->FieldByName(QStringLiteral("finalizada_tranferencia_pedido")).SetValue(finalizada ? 1 : 0);
    notas->Post();
}

bool TF_eDocCancelamento::desfazerTransferencias()
{
    db::Dataset* notas = notasSelecionadas();
    if (!vNotaFaturamento || !notas || vConfirma)
        return true;
    if (!varias()) {
        if (vPedidoTransferido <= 0)
            return true;
        if (!transferir(-notaAtual("sequencial_pedido").toDouble(), vPedidoTransferido))
            return false;
        vPedidoTransferido = 0;
        ckbRealizaTransferencia->setChecked(false);
        return true;
    }
    bool ok = true;
    for (notas->First(); !notas->Eof() && ok; notas->Next()) {
        // The boxes go back from where they were moved, even when the cell was changed since.
        const auto transferido =
            destinoTransferidoLinha.find(notas->FieldByName(QStringLiteral("sequencial_nota")).AsInteger());
        const double destino = !rdbNovoFaturamento->isChecked() ? 0
                               : transferido != destinoTransferidoLinha.end()
                                   ? transferido->second
                                   : notas->FieldByName(QStringLiteral("sequencial_pedido_destino")).AsFloat();
        if (destino <= 0 || notas->FieldByName(QStringLiteral("finalizada_tranferencia_pedido")).IsNull())
            continue;
        ok = transferir(-notas->FieldByName(QStringLiteral("sequencial_pedido")).AsFloat(), destino);
        if (ok) {
            if (transferido != destinoTransferidoLinha.end())
                destinoTransferidoLinha.erase(transferido);
            notas->Edit();
            notas->FieldByName(QStringLiteral("finalizada_tranferencia_pedido")).SetValue(0);
            notas->Post();
        }
    }
    return ok;
}

bool TF_eDocCancelamento::validaTransferenciaFinalizada()
{
    if (!varias())
        return !pnlRealizouTransferencia->isVisibleTo(this) || ckbRealizaTransferencia->isChecked();
    db::Dataset* notas = notasSelecionadas();
    for (notas->First(); !notas->Eof(); notas->Next())
        if (notas->FieldByName(QStringLiteral("finalizada_tranferencia_pedido")).AsInteger() != 1)
            return false;
    return true;
}

void TF_eDocCancelamento::carregaDadosCancelamento()
{
    const bool desistencia = rdbDesistenciaVenda->isChecked();
    vMotivoCancelamento = desistencia ? QStringLiteral("D") : QStringLiteral("N");
    vRecepcaoFisica = desistencia ? int(valorCampo(edtRecepcaoFisica)) : 0;
    vPedidoDestino = desistencia ? 0 : int(valorCampo(edtPedidoDestino));
}

void TF_eDocCancelamento::SpeedButton3Click(QObject*)
{
    validaJustificativa(MemoJustificativaCancelamento->Text());
    db::Dataset* notas = notasSelecionadas();
    if (vNotaFaturamento && notas) {
        const bool desistencia = rdbDesistenciaVenda->isChecked();
        if (!desistencia && !rdbNovoFaturamento->isChecked())
            aviso(QStringLiteral("ATENÇÃO! Informe o Motivo do Cancelamento. Por favor verifique!"));
        if (varias()) {
            for (notas->First(); !notas->Eof(); notas->Next()) {
                const QString numero = notas->FieldByName(QStringLiteral("numero_documento")).AsString();
                if (desistencia && vExigeRecepcaoFisicaDesistencia
                    && notas->FieldByName(QStringLiteral("id_recepcao_produto")).IsNull())
                    aviso(QStringLiteral("ATENÇÃO!\nPara o motivo \"Desistência da Venda\" é obrigatório informar uma Recepção "
                                         "Física encerrada para Documento Nº %1,\n e a mesma se encontra sem preenchimento! Por "
                                         "favor, verifique!")
                              .arg(numero));
                if (!desistencia && notas->FieldByName(QStringLiteral("sequencial_pedido_destino")).IsNull())
                    aviso(QStringLiteral("ATENÇÃO!\nPara o motivo \"Novo Faturamento\" é obrigatório informar um Pedido de "
                                         "Destino para Documento Nº %1,\n e o mesmo se encontra sem preenchimento! Por favor, "
                                         "verifique!")
                              .arg(numero));
            }
        } else if (vExistePedidoItensLeitor) {
            if (desistencia && vExigeRecepcaoFisicaDesistencia && edtRecepcaoFisica->text().trimmed().isEmpty()) {
                FocaControle(*this, edtRecepcaoFisica);
                aviso(QStringLiteral("ATENÇÃO! Para o motivo \"Desistência da Venda\" é obrigatório informar uma Recepção Física "
                                     "encerrada e a mesma se encontra sem preenchimento! Por favor, verifique!"));
            }
            if (!desistencia && edtPedidoDestino->text().trimmed().isEmpty()) {
                FocaControle(*this, edtPedidoDestino);
                aviso(QStringLiteral("ATENÇÃO! Para o motivo \"Novo Faturamento\" é obrigatório informar uma Pedido de Destino e "
                                     "o mesmo se encontra sem preenchimento! Por favor, verifique!"));
            }
        }
        if (!desistencia && !validaTransferenciaFinalizada())
            aviso(QStringLiteral("ATENÇÃO!\n") + kRestaramItens + QLatin1Char('.'));
    }
    if (notas)
        notas->SetFiltered(false);
    TelaGerenciador* tela = TelaGerenciadorAberta();
    if (tela) {
        if (db::Dataset* vendas = tela->parametrosVendas();
            vendas && vendas->Active() && vendas->FindField(QStringLiteral("utiliza_nfe"))
            && vendas->FieldByName(QStringLiteral("utiliza_nfe")).AsInteger() == 1)
            imprime = 0;
    }
    carregaDadosCancelamento();
    if (tela)
        tela->dadosCancelamento(MemoJustificativaCancelamento->Text().trimmed(), vMotivoCancelamento, imprime, vRecepcaoFisica,
                                vPedidoDestino, true);
    vConfirma = true;
    Close();
}

void TF_eDocCancelamento::B_SairClick(QObject*)
{
    carregaDadosCancelamento();
    if (TelaGerenciador* tela = TelaGerenciadorAberta())
        tela->dadosCancelamento(MemoJustificativaCancelamento->Text().trimmed(), vMotivoCancelamento, 0, vRecepcaoFisica,
                                vPedidoDestino, false);
    if (db::Dataset* notas = notasSelecionadas())
        notas->SetFiltered(false);
    Close();
}

void TF_eDocCancelamento::FormClose(QObject*, ui::TCloseAction& Action)
{
    bool desfeito = true;
    ui::guarded([&] { desfeito = desfazerTransferencias(); });
    if (!desfeito) {
        Action = ui::caNone;
        return;
    }
    if (db::Dataset* notas = notasSelecionadas())
        notas->SetFiltered(false);
}

bool desfazerTransferenciaCancelamento(double origem, double destino)
{
    TF_ExportacaoProdutosExpedidos form;
    return form.DesfazerTransferenciaPedidoOrigemDestino(origem, destino);
}

} // namespace zorva
