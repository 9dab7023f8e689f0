#include "U_Designer.h"

#include "U_Preview.h"

#include "platform/report/Report.h"
#include "platform/text/Format.h"
#include "platform/ui/Abort.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Interaction.h"

#include <QVBoxLayout>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>

namespace zorva {

namespace {

const QString kFiltroLayout = QStringLiteral("Layout de relatório (*.json)|*.json|Todos os arquivos (*.*)|*.*");

QString tipoItem(report::ItemType tipo)
{
    switch (tipo) {
    case report::ItemType::Label: return QStringLiteral("Texto");
    case report::ItemType::Field: return QStringLiteral("Campo");
    case report::ItemType::Memo: return QStringLiteral("Memo");
    case report::ItemType::System: return QStringLiteral("Sistema");
    case report::ItemType::Image: return QStringLiteral("Imagem");
    case report::ItemType::Line: return QStringLiteral("Linha");
    case report::ItemType::Rect: return QStringLiteral("Retângulo");
    case report::ItemType::Barcode: return QStringLiteral("Código de Barras");
    }
    return {};
}

// The data field of an item: "DATASET.FIELD", or "FIELD" for the band's own data.
struct Campo {
    QString* dataset = nullptr;
    QString* field = nullptr;
};

Campo campoDe(report::Item& item)
{
    if (auto* f = dynamic_cast<report::FieldItem*>(&item))
        return {&f->dataset, &f->field};
    if (auto* b = dynamic_cast<report::BarcodeItem*>(&item))
        return {&b->dataset, &b->field};
    if (auto* i = dynamic_cast<report::ImageItem*>(&item))
        return {&i->dataset, &i->field};
    if (auto* m = dynamic_cast<report::MemoItem*>(&item))
        return {&m->dataset, &m->field};
    return {};
}

QString* textoDe(report::Item& item)
{
    if (auto* l = dynamic_cast<report::LabelItem*>(&item))
        return &l->text;
    if (auto* b = dynamic_cast<report::BarcodeItem*>(&item))
        return &b->text;
    if (auto* i = dynamic_cast<report::ImageItem*>(&item))
        return &i->fileName;
    return nullptr;
}

// A length typed in millimetres; anything else is refused and the field keeps the focus.
double milimetros(ui::TEdit* campo)
{
    const double valor = text::StrToFloatDef(campo->text(), -1);
    if (valor < 0) {
        campo->setFocus();
        ui::MessageDlg(QStringLiteral("Informe uma medida válida em milímetros!"), ui::mtError, ui::mbOK);
        throw ui::Abort();
    }
    return valor;
}

QString medida(double valor)
{
    return text::FormatFloat(QStringLiteral("0.##"), valor);
}

} // namespace

TppDesigner::TppDesigner(QWidget* owner, const QString& name)
    : ui::TForm(owner, name), ToolBarFrame(BuildFormFrame(*this, QStringLiteral("Gerador de Relatórios")))
{
    setCaption(QStringLiteral("Gerador de Relatórios"));
    resize(1100, 700);
    btnTexto = AddToolButton(*ToolBar1, QStringLiteral("btnTexto"), QStringLiteral("Texto"));
    btnCampo = AddToolButton(*ToolBar1, QStringLiteral("btnCampo"), QStringLiteral("Campo"));
    btnLinha = AddToolButton(*ToolBar1, QStringLiteral("btnLinha"), QStringLiteral("Linha"));
    btnImagem = AddToolButton(*ToolBar1, QStringLiteral("btnImagem"), QStringLiteral("Imagem"));
    btnCodigoBarras = AddToolButton(*ToolBar1, QStringLiteral("btnCodigoBarras"), QStringLiteral("Cód. Barras"));
    btnExcluir = AddToolButton(*ToolBar1, QStringLiteral("btnExcluir"), QStringLiteral("Excluir"));
    btnAbrirArquivo = AddToolButton(*ToolBar1, QStringLiteral("btnAbrirArquivo"), QStringLiteral("Abrir"));
    btnSalvarArquivo = AddToolButton(*ToolBar1, QStringLiteral("btnSalvarArquivo"), QStringLiteral("Salvar"));
    B_Sair = AddToolButton(*ToolBar1, QStringLiteral("B_Sair"), QStringLiteral("&Sair"));
    for (ui::TSpeedButton* b : {btnTexto, btnCampo, btnLinha, btnImagem, btnCodigoBarras})
        b->OnClick = ui::handler(this, &TppDesigner::btnNovoItemClick);
    btnExcluir->OnClick = ui::handler(this, &TppDesigner::btnExcluirClick);
    btnAbrirArquivo->OnClick = ui::handler(this, &TppDesigner::btnAbrirArquivoClick);
    btnSalvarArquivo->OnClick = ui::handler(this, &TppDesigner::btnSalvarArquivoClick);
    B_Sair->OnClick = ui::handler(this, &TppDesigner::B_SairClick);

    auto* corpo = new QHBoxLayout;
    auto* painel = new ui::TPanel(this, QStringLiteral("pnlPropriedades"));
    auto* campos = new QFormLayout(painel);
    cbBanda = new ui::TComboBox(painel, QStringLiteral("cbBanda"));
    cbItem = new ui::TComboBox(painel, QStringLiteral("cbItem"));
    cbBanda->OnChange = ui::handler(this, &TppDesigner::cbBandaChange);
    cbItem->OnChange = ui::handler(this, &TppDesigner::cbItemChange);
    campos->addRow(QStringLiteral("Banda"), cbBanda);
    edAlturaBanda = new ui::TEdit(painel, QStringLiteral("edAlturaBanda"));
    edAlturaBanda->OnExit = ui::handler(this, &TppDesigner::AlturaBandaExit);
    campos->addRow(QStringLiteral("Altura da banda (mm)"), edAlturaBanda);
    campos->addRow(QStringLiteral("Item"), cbItem);
    const auto propriedade = [&](ui::TEdit*& edit, const QString& nome, const QString& rotulo) {
        edit = new ui::TEdit(painel, nome);
        edit->OnExit = ui::handler(this, &TppDesigner::PropriedadeExit);
        campos->addRow(rotulo, edit);
    };
    propriedade(edNome, QStringLiteral("edNome"), QStringLiteral("Nome"));
    propriedade(edEsquerda, QStringLiteral("edEsquerda"), QStringLiteral("Esquerda (mm)"));
    propriedade(edTopo, QStringLiteral("edTopo"), QStringLiteral("Topo (mm)"));
    propriedade(edLargura, QStringLiteral("edLargura"), QStringLiteral("Largura (mm)"));
    propriedade(edAltura, QStringLiteral("edAltura"), QStringLiteral("Altura (mm)"));
    propriedade(edTexto, QStringLiteral("edTexto"), QStringLiteral("Texto"));
    propriedade(edCampo, QStringLiteral("edCampo"), QStringLiteral("Campo"));
    propriedade(edFonte, QStringLiteral("edFonte"), QStringLiteral("Fonte"));
    propriedade(edTamanhoFonte, QStringLiteral("edTamanhoFonte"), QStringLiteral("Tamanho"));
    chkNegrito = new ui::TCheckBox(painel, QStringLiteral("chkNegrito"), QStringLiteral("Negrito"));
    chkNegrito->OnClick = ui::handler(this, &TppDesigner::PropriedadeExit);
    campos->addRow(QString(), chkNegrito);
    lblStatus = new ui::TLabel(painel, QStringLiteral("lblStatus"));
    lblStatus->setWordWrap(true);
    campos->addRow(lblStatus);
    corpo->addWidget(painel);
    ppViewer1 = new TppViewer(this, QStringLiteral("ppViewer1"));
    corpo->addWidget(ppViewer1, 1);
    FormColumn(*this).addLayout(corpo, 1);
}

void TppDesigner::setReport(report::Report* report)
{
    report_ = report;
    modified_ = false;
    listaBandas();
    atualizaPreview();
}

void TppDesigner::listaBandas()
{
    bandas_.clear();
    QStringList nomes;
    if (report_)
        for (report::Band* banda : report_->bands()) {
            bandas_.push_back(banda);
            nomes << banda->name;
        }
    mostrando_ = true;
    cbBanda->setItems(nomes);
    cbBanda->setItemIndex(nomes.isEmpty() ? -1 : 0);
    mostrando_ = false;
    listaItens();
}

void TppDesigner::listaItens(int escolhido)
{
    QStringList nomes;
    report::Band* banda = BandaAtual();
    if (banda)
        for (const auto& item : banda->items())
            nomes << item->name + QStringLiteral(" (") + tipoItem(item->type()) + QLatin1Char(')');
    mostrando_ = true;
    edAlturaBanda->setEnabled(banda != nullptr);
    edAlturaBanda->setText(banda ? medida(banda->height) : QString());
    cbItem->setItems(nomes);
    cbItem->setItemIndex(escolhido >= 0 ? escolhido : (nomes.isEmpty() ? -1 : 0));
    mostrando_ = false;
    mostraPropriedades();
}

report::Band* TppDesigner::BandaAtual() const
{
    const int i = cbBanda->ItemIndex();
    return i >= 0 && i < int(bandas_.size()) ? bandas_[i] : nullptr;
}

report::Item* TppDesigner::ItemAtual() const
{
    report::Band* banda = BandaAtual();
    const int i = cbItem->ItemIndex();
    return banda && i >= 0 && i < int(banda->items().size()) ? banda->items()[i].get() : nullptr;
}

void TppDesigner::mostraPropriedades()
{
    report::Item* item = ItemAtual();
    mostrando_ = true;
    for (ui::TEdit* e : {edNome, edEsquerda, edTopo, edLargura, edAltura, edTexto, edCampo, edFonte, edTamanhoFonte}) {
        e->clear();
        e->setEnabled(item != nullptr);
    }
    chkNegrito->setChecked(false);
    if (item) {
        edNome->setText(item->name);
        edEsquerda->setText(medida(item->left));
        edTopo->setText(medida(item->top));
        edLargura->setText(medida(item->width));
        edAltura->setText(medida(item->height));
        QString* texto = textoDe(*item);
        edTexto->setEnabled(texto != nullptr);
        if (texto)
            edTexto->setText(*texto);
        const Campo campo = campoDe(*item);
        edCampo->setEnabled(campo.field != nullptr);
        if (campo.field)
            edCampo->setText(campo.dataset->isEmpty() ? *campo.field : *campo.dataset + QLatin1Char('.') + *campo.field);
        auto* textual = dynamic_cast<report::TextItem*>(item);
        for (ui::TEdit* e : {edFonte, edTamanhoFonte})
            e->setEnabled(textual != nullptr);
        chkNegrito->setEnabled(textual != nullptr);
        if (textual) {
            edFonte->setText(textual->font.family);
            edTamanhoFonte->setText(medida(textual->font.size));
            chkNegrito->setChecked(textual->font.bold);
        }
    }
    mostrando_ = false;
}

void TppDesigner::cbBandaChange(QObject*)
{
    if (!mostrando_)
        listaItens();
}

void TppDesigner::cbItemChange(QObject*)
{
    if (!mostrando_)
        mostraPropriedades();
}

void TppDesigner::AlturaBandaExit(QObject*)
{
    report::Band* banda = BandaAtual();
    if (mostrando_ || !banda)
        return;
    const double altura = milimetros(edAlturaBanda);
    if (altura == banda->height)
        return;
    banda->height = altura;
    alterado();
}

void TppDesigner::PropriedadeExit(QObject*)
{
    if (!mostrando_)
        aplica();
}

void TppDesigner::aplica()
{
    report::Item* item = ItemAtual();
    if (!item)
        return;
    const double esquerda = milimetros(edEsquerda);
    const double topo = milimetros(edTopo);
    const double largura = milimetros(edLargura);
    const double altura = milimetros(edAltura);
    bool mudou = item->name != edNome->text() || item->left != esquerda || item->top != topo || item->width != largura
                 || item->height != altura;
    item->name = edNome->text();
    item->setGeometry(esquerda, topo, largura, altura);
    if (QString* texto = textoDe(*item); texto && *texto != edTexto->text()) {
        *texto = edTexto->text();
        mudou = true;
    }
    if (const Campo campo = campoDe(*item); campo.field) {
        const QString digitado = edCampo->text().trimmed();
        const int ponto = digitado.indexOf(QLatin1Char('.'));
        const QString dataset = ponto < 0 ? QString() : digitado.left(ponto);
        const QString field = ponto < 0 ? digitado : digitado.mid(ponto + 1);
        mudou = mudou || *campo.dataset != dataset || *campo.field != field;
        *campo.dataset = dataset;
        *campo.field = field;
    }
    if (auto* textual = dynamic_cast<report::TextItem*>(item)) {
        const double tamanho = milimetros(edTamanhoFonte);
        report::Font fonte = textual->font;
        fonte.family = edFonte->text().trimmed().isEmpty() ? report::kDefaultFontFamily : edFonte->text().trimmed();
        fonte.size = tamanho > 0 ? tamanho : textual->font.size;
        fonte.bold = chkNegrito->isChecked();
        mudou = mudou || !(fonte == textual->font);
        textual->font = fonte;
    }
    if (!mudou)
        return;
    // The item's entry shows its name.
    listaItens(cbItem->ItemIndex());
    alterado();
}

void TppDesigner::btnNovoItemClick(QObject* Sender)
{
    report::Band* banda = BandaAtual();
    if (!banda)
        return;
    if (banda->height <= 0) {
        banda->height = 10;
        edAlturaBanda->setText(medida(banda->height));
    }
    const int numero = int(banda->items().size()) + 1;
    report::Item* item = nullptr;
    if (Sender == btnTexto) {
        auto& l = banda->add<report::LabelItem>(QStringLiteral("Texto%1").arg(numero));
        l.text = QStringLiteral("Texto");
        item = &l;
    } else if (Sender == btnCampo) {
        item = &banda->add<report::FieldItem>(QStringLiteral("Campo%1").arg(numero));
    } else if (Sender == btnLinha) {
        item = &banda->add<report::LineItem>(QStringLiteral("Linha%1").arg(numero));
    } else if (Sender == btnImagem) {
        item = &banda->add<report::ImageItem>(QStringLiteral("Imagem%1").arg(numero));
    } else {
        item = &banda->add<report::BarcodeItem>(QStringLiteral("CodigoBarras%1").arg(numero));
    }
    item->setGeometry(0, 0, Sender == btnLinha ? 50 : 40, Sender == btnCodigoBarras ? 10 : 5);
    listaItens(int(banda->items().size()) - 1);
    alterado();
}

void TppDesigner::btnExcluirClick(QObject*)
{
    report::Item* item = ItemAtual();
    if (!item)
        return;
    BandaAtual()->remove(*item);
    listaItens();
    alterado();
}

void TppDesigner::btnAbrirArquivoClick(QObject*)
{
    if (!report_)
        return;
    ui::FileDialogRequest pedido;
    pedido.title = QStringLiteral("Abrir");
    pedido.filter = kFiltroLayout;
    pedido.defaultExt = QStringLiteral("json");
    const QString arquivo = ui::Interaction::instance().openFile(pedido);
    if (arquivo.isEmpty())
        return;
    QFile leitura(arquivo);
    if (!leitura.open(QIODevice::ReadOnly)) {
        ui::MessageDlg(QStringLiteral("Não foi possível ler o arquivo %1.").arg(arquivo), ui::mtError, ui::mbOK);
        throw ui::Abort();
    }
    try {
        report_->loadTemplate(leitura.readAll());
    } catch (const report::ReportError& e) {
        ui::MessageDlg(e.message(), ui::mtError, ui::mbOK);
        throw ui::Abort();
    }
    listaBandas();
    alterado();
}

void TppDesigner::btnSalvarArquivoClick(QObject*)
{
    if (!report_ || !AllowSaveToFile)
        return;
    ui::FileDialogRequest pedido;
    pedido.title = QStringLiteral("Salvar como");
    pedido.filter = kFiltroLayout;
    pedido.defaultExt = QStringLiteral("json");
    pedido.fileName = report_->name;
    pedido.overwritePrompt = true;
    const QString arquivo = ui::Interaction::instance().saveFile(pedido);
    if (arquivo.isEmpty())
        return;
    QFile escrita(arquivo);
    if (!escrita.open(QIODevice::WriteOnly | QIODevice::Truncate) || escrita.write(report_->saveTemplate()) < 0) {
        ui::MessageDlg(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(arquivo), ui::mtError, ui::mbOK);
        throw ui::Abort();
    }
}

void TppDesigner::B_SairClick(QObject*)
{
    Close();
}

void TppDesigner::alterado()
{
    modified_ = true;
    atualizaPreview();
}

void TppDesigner::atualizaPreview()
{
    ppViewer1->setReport(report_);
    if (!report_)
        return;
    try {
        ppViewer1->PrintToDevices();
        lblStatus->setText(QString());
    } catch (const std::exception& e) {
        // A layout half made (a bar code without data, a field of data not bound) is normal
        // while designing: the reason is shown instead of the pages.
        lblStatus->setText(QString::fromUtf8(e.what()));
    }
}

} // namespace zorva
