/*
 * Shows a report one page at a time in a modal window with zoom, paging and printing. Execute
 * hands the report to the viewer; showing the window moves the focus to NumEdit1, and that focus
 * makes the viewer generate the pages. Buttons, keys and the edit change page through GotoPage and
 * showPage, which answer through OnPageChange and OnStatusChange to the edit and the status label.
 * Zoom, dead space and window size meet in applyZoom. The report is held by pointer, so it must
 * outlive the showing.
 */
#include "U_Preview.h"

#include "NumEdit.h"
#include "platform/report/Report.h"
#include "platform/ui/Interaction.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace zorva {

TF_Preview* F_Preview = nullptr;

namespace {

// These texts are both items of cbZoom and the values cbZoomChange compares with; an item matching
// none of them is read as a percentage.
const QString kLarguraPagina = QStringLiteral("Largura da Página");
const QString kPaginaInteira = QStringLiteral("Página Inteira");
const QString kTamanhoNormal = QStringLiteral("Tamanho Normal");
// Page Up and Page Down scroll by this many of the scroll bar's own steps.
constexpr int kPassosPagina = 10;

// Negative steps go up or left. QScrollBar keeps the value within its range, so callers need no
// limit check.
void rola(QScrollBar& barra, int passos)
{
    barra.setValue(barra.value() + passos * barra.singleStep());
}

// When the page fits the viewport, the bar's minimum equals its maximum, so noTopo and noFim are
// both true and the page keys turn the page at once.
bool noTopo(const QScrollBar& barra)
{
    return barra.value() == barra.minimum();
}

bool noFim(const QScrollBar& barra)
{
    return barra.value() == barra.maximum();
}

} // namespace

// ---- the page viewer ----

class TppViewer::PageView : public QWidget {
public:
    explicit PageView(TppViewer& viewer) : QWidget(&viewer), viewer_(viewer) {}

    // Size of the desk: the page at the viewer's scale with the dead space around it.
    QSize deskSize() const
    {
        // The empty size also tells paintEvent to stop after the grey background.
        if (!viewer_.generated_ || viewer_.PageCount() == 0)
            return {0, 0};
        const QSizeF page = viewer_.document_.pageSize() * viewer_.Scale();
        const int margem = 2 * viewer_.deadSpace_;
        // Rounded up so that a fraction of a pixel is not cut off. A 210 x 297 mm page at 4 pixels
        // per mm with 30 pixels of dead space gives 900 x 1248.
        return {int(std::ceil(page.width())) + margem, int(std::ceil(page.height())) + margem};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0x80, 0x80, 0x80));
        if (deskSize().isEmpty())
            return;
        const double mm = logicalDpiX() / report::kMmPerInch;
        const QSizeF page = viewer_.document_.pageSize() * viewer_.Scale();
        // Moved before scaling, so the dead space keeps its pixels at every zoom; the white sheet
        // is drawn unscaled because `page` is already in pixels.
        painter.translate(viewer_.deadSpace_, viewer_.deadSpace_);
        painter.fillRect(QRectF(QPointF(0, 0), page), Qt::white);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // The zoom relative to normal size: at 96 dpi `mm` is about 3.78, so a Scale of 7.56 draws
        // the document twice as large.
        painter.scale(viewer_.Scale() / mm, viewer_.Scale() / mm);
        viewer_.document_.paint(painter, viewer_.page_);
    }

private:
    TppViewer& viewer_;
};

TppViewer::TppViewer(QWidget* parent, const QString& name) : QScrollArea(parent), view_(new PageView(*this))
{
    initControl(name);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setWidget(view_);
}

TppViewer::~TppViewer() = default;

// Drops the old pages but generates nothing; until PrintToDevices runs, Scale takes the page size
// from the report itself.
void TppViewer::setReport(report::Report* report)
{
    report_ = report;
    document_ = report::Document();
    generated_ = false;
    page_ = 0;
    applyZoom();
}

void TppViewer::PrintToDevices()
{
    if (!report_)
        return;
    setStatus(QStringLiteral("Gerando o relatório..."));
    document_ = report_->generate();
    // Set after generate returns, so a failure on a new report leaves it ungenerated, and before
    // applyZoom, because deskSize is empty while the flag is false.
    generated_ = true;
    applyZoom();
    showPage(0);
}

void TppViewer::FirstPage()
{
    GotoPage(1);
}

void TppViewer::PriorPage()
{
    GotoPage(AbsolutePageNo() - 1);
}

void TppViewer::NextPage()
{
    GotoPage(AbsolutePageNo() + 1);
}

void TppViewer::LastPage()
{
    GotoPage(PageCount());
}

// Turns a 1-based number into showPage's 0-based index: in a report of 5 pages, 9 becomes 5 and
// then index 4, while 0 becomes index 0. The early return matters because std::clamp needs a lower
// bound no greater than the upper.
void TppViewer::GotoPage(int page)
{
    if (!generated_ || PageCount() == 0)
        return;
    showPage(std::clamp(page, 1, PageCount()) - 1);
}

// Expects an index in range. It notifies even when the page stays the same, which puts the
// corrected number back into the edit.
void TppViewer::showPage(int page)
{
    page_ = page;
    view_->update();
    ui::notify(OnPageChange, this);
    setStatus(PageCount() == 0 ? QStringLiteral("O relatório não tem páginas")
                               : QStringLiteral("Página %1 de %2").arg(page_ + 1).arg(PageCount()));
}

void TppViewer::setStatus(const QString& status)
{
    // Stored before notifying, because the handler reads it back through Status().
    status_ = status;
    ui::notify(OnStatusChange, this);
}

void TppViewer::setZoomSetting(TppZoomSetting setting)
{
    zoomSetting_ = setting;
    applyZoom();
}

void TppViewer::setZoomPercentage(int percentage)
{
    // Stored first, since setZoomSetting applies the zoom at once.
    zoomPercentage_ = percentage;
    setZoomSetting(zsPercentage);
}

void TppViewer::setDeadSpace(int pixels)
{
    deadSpace_ = pixels;
    applyZoom();
}

// With a 900 x 654 viewport, 30 pixels of dead space and a 210 x 297 mm page, the width gives 840
// / 210 = 4 and the height 594 / 297 = 2: zsPageWidth takes 4, zsWholePage the smaller 2. A
// percentage ignores the viewport. The minimum of 1 pixel keeps the scale positive in a tiny
// window.
double TppViewer::Scale() const
{
    const double normal = logicalDpiX() / report::kMmPerInch;
    const QSizeF page = report_ && !generated_ ? report_->page.size() : document_.pageSize();
    const double largura = std::max(1, viewport()->width() - 2 * deadSpace_) / page.width();
    const double altura = std::max(1, viewport()->height() - 2 * deadSpace_) / page.height();
    switch (zoomSetting_) {
    case zsPageWidth: return largura;
    case zsWholePage: return std::min(largura, altura);
    default: return normal * zoomPercentage_ / 100.0;
    }
}

void TppViewer::applyZoom()
{
    view_->resize(view_->deskSize());
    view_->update();
}

// The fitted zooms depend on the viewport, so the page is sized again whenever that changes.
void TppViewer::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    applyZoom();
}

void TppViewer::Print()
{
    if (!generated_)
        PrintToDevices();
    ui::PrintSetup setup;
    setup.printer = printer_.printerName();
    setup.copies = printer_.copyCount();
    if (!ui::Interaction::instance().printDialog(setup))
        return;
    // An empty answer keeps the current printer; cancelling has already returned with printer_
    // untouched.
    if (!setup.printer.isEmpty() && setup.printer != printer_.printerName())
        printer_.setPrinterName(setup.printer);
    printer_.setCopyCount(std::max(1, setup.copies));
    document_.print(printer_);
}

// ---- the window ----

TF_Preview::TF_Preview(QWidget* owner, const QString& name) : ui::TForm(owner, name)
{
    setCaption(QStringLiteral("Visualização"));
    setWindowState(Qt::WindowMaximized);
    auto* coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->setSpacing(0);
    criaBarra();
    ppViewer1 = new TppViewer(this, QStringLiteral("ppViewer1"));
    ppViewer1->setDeadSpace(30);
    ppViewer1->setZoomSetting(zsPageWidth);
    Panel1 = new ui::TPanel(this, QStringLiteral("Panel1"));
    L_Status = new ui::TLabel(Panel1, QStringLiteral("L_Status"), QStringLiteral("..."));
    (new QHBoxLayout(Panel1))->addWidget(L_Status);
    coluna->addWidget(ToolBar1);
    coluna->addWidget(ppViewer1, 1);
    coluna->addWidget(Panel1);
    criaMenu();

    ppViewer1->OnPageChange = ui::handler(this, &TF_Preview::ppViewer1PageChange);
    ppViewer1->OnStatusChange = ui::handler(this, &TF_Preview::ppViewer1StatusChange);
    OnShow = ui::handler(this, &TF_Preview::FormShow);
}

void TF_Preview::criaBarra()
{
    ToolBar1 = new ui::TToolBar(this, QStringLiteral("ToolBar1"));
    // Binds the button to a method of this window and appends it, so call order is the order on
    // the bar.
    const auto botao = [this](const QString& nome, const QString& texto, const QString& dica, auto metodo) {
        auto* b = new ui::TSpeedButton(ToolBar1, nome, texto);
        b->setToolTip(dica);
        b->OnClick = ui::handler(this, metodo);
        ToolBar1->add(b);
        return b;
    };
    B_Sair = botao(QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Fechar a janela"),
                   &TF_Preview::B_SairClick);
    B_Imprime = botao(QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"), QStringLiteral("Imprimir o relatório"),
                      &TF_Preview::B_ImprimeClick);
    ToolButton1 = ToolBar1->addDivider(QStringLiteral("ToolButton1"));
    SpeedButton3 = botao(QStringLiteral("SpeedButton3"), QStringLiteral("|<"), QStringLiteral("Primeira página"),
                         &TF_Preview::SpeedButton3Click);
    SpeedButton4 = botao(QStringLiteral("SpeedButton4"), QStringLiteral("<"), QStringLiteral("Página anterior"),
                         &TF_Preview::SpeedButton4Click);
    Label1 = new ui::TLabel(ToolBar1, QStringLiteral("Label1"), QStringLiteral("Paginação"));
    ToolBar1->add(Label1);
    NumEdit1 = new TNumEdit(ToolBar1, QStringLiteral("NumEdit1"));
    NumEdit1->setToolTip(QStringLiteral("Ir para a página ..."));
    NumEdit1->setDecimals(0);
    NumEdit1->setShowSeparator(true);
    NumEdit1->setAlignment(Qt::AlignCenter);
    NumEdit1->setValue(1);
    NumEdit1->OnEnter = ui::handler(this, &TF_Preview::NumEdit1Enter);
    NumEdit1->OnExit = ui::handler(this, &TF_Preview::NumEdit1Exit);
    NumEdit1->OnKeyDown = [this](QObject* sender, int& key, Qt::KeyboardModifiers shift) {
        NumEdit1KeyDown(sender, key, shift);
    };
    ToolBar1->add(NumEdit1);
    SpeedButton5 = botao(QStringLiteral("SpeedButton5"), QStringLiteral(">"), QStringLiteral("Próxima página"),
                         &TF_Preview::SpeedButton5Click);
    SpeedButton6 = botao(QStringLiteral("SpeedButton6"), QStringLiteral(">|"), QStringLiteral("Última página"),
                         &TF_Preview::SpeedButton6Click);
    Label2 = new ui::TLabel(ToolBar1, QStringLiteral("Label2"), QStringLiteral("Zoom"));
    ToolBar1->add(Label2);
    cbZoom = new ui::TComboBox(ToolBar1, QStringLiteral("cbZoom"));
    cbZoom->setToolTip(QStringLiteral("Zoom"));
    cbZoom->setItems({kLarguraPagina, kPaginaInteira, kTamanhoNormal, QStringLiteral("10%"), QStringLiteral("25%"),
                      QStringLiteral("50%"), QStringLiteral("75%"), QStringLiteral("100%"), QStringLiteral("150%")});
    // Bound after the items are filled, because cbZoomChange uses ppViewer1, which the constructor
    // creates after this method.
    cbZoom->OnChange = ui::handler(this, &TF_Preview::cbZoomChange);
    ToolBar1->add(cbZoom);
}

// Imprime and Sair share the toolbar buttons' handlers; the other two items just move the focus to
// the page edit or the zoom box.
void TF_Preview::criaMenu()
{
    PopupMenu1 = new ui::TPopupMenu(this, QStringLiteral("PopupMenu1"));
    Imprime1 = PopupMenu1->addItem(QStringLiteral("Imprime1"), QStringLiteral("Imprime"), QKeySequence(Qt::CTRL | Qt::Key_P));
    Irparapgina1 = PopupMenu1->addItem(QStringLiteral("Irparapgina1"), QStringLiteral("Ir para página ..."),
                                       QKeySequence(Qt::CTRL | Qt::Key_G));
    Zoom1 = PopupMenu1->addItem(QStringLiteral("Zoom1"), QStringLiteral("Zoom"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    Sair1 = PopupMenu1->addItem(QStringLiteral("Sair1"), QStringLiteral("Sair"), Qt::Key_Escape);
    PopupMenu1->attachTo(this);
    Imprime1->OnClick = ui::handler(this, &TF_Preview::B_ImprimeClick);
    Irparapgina1->OnClick = ui::handler(this, &TF_Preview::Irparapgina1Click);
    Zoom1->OnClick = ui::handler(this, &TF_Preview::Zoom1Click);
    Sair1->OnClick = ui::handler(this, &TF_Preview::B_SairClick);
}

void TF_Preview::Execute(report::Report& Report)
{
    // Attached first, because ShowModal leads through FormShow to the generation.
    ppViewer1->setReport(&Report);
    ShowModal();
}

void TF_Preview::FormShow(QObject*)
{
    // Cleared before the focus moves; otherwise NumEdit1Enter would skip generating on a second
    // showing.
    Executed = false;
    cbZoom->setText(kLarguraPagina);
    setActiveControl(NumEdit1);
}

// The focus returns here after a zoom choice or from the menu; Executed keeps those returns from
// generating again and jumping to page 1.
void TF_Preview::NumEdit1Enter(QObject*)
{
    if (Executed)
        return;
    ppViewer1->PrintToDevices();
    // Set last, so a generation that throws is tried again at the next focus.
    Executed = true;
}

// Also called for the Enter key, which changes page without leaving the edit.
void TF_Preview::NumEdit1Exit(QObject*)
{
    ppViewer1->GotoPage(int(NumEdit1->Value()));
}

void TF_Preview::NumEdit1KeyDown(QObject*, int& Key, Qt::KeyboardModifiers Shift)
{
    QScrollBar& vertical = *ppViewer1->verticalScrollBar();
    QScrollBar& horizontal = *ppViewer1->horizontalScrollBar();
    const bool ctrl = Shift & Qt::ControlModifier;
    switch (Key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        NumEdit1Exit(NumEdit1);
        break;
    case Qt::Key_PageUp:
        // Scrolls until the top, then turns back and lands at the bottom: from the top of page 3
        // to the end of page 2. Page Down mirrors this.
        if (!noTopo(vertical)) {
            rola(vertical, -kPassosPagina);
        } else {
            ppViewer1->PriorPage();
            vertical.setValue(vertical.maximum());
        }
        break;
    case Qt::Key_PageDown:
        if (!noFim(vertical)) {
            rola(vertical, kPassosPagina);
        } else {
            ppViewer1->NextPage();
            vertical.setValue(vertical.minimum());
        }
        break;
    case Qt::Key_Home:
        // With Ctrl, Home and End change page; without it they move within the current one.
        ctrl ? ppViewer1->FirstPage() : vertical.setValue(vertical.minimum());
        break;
    case Qt::Key_End:
        ctrl ? ppViewer1->LastPage() : vertical.setValue(vertical.maximum());
        break;
    case Qt::Key_Left: rola(horizontal, -1); break;
    case Qt::Key_Right: rola(horizontal, 1); break;
    case Qt::Key_Up: rola(vertical, -1); break;
    case Qt::Key_Down: rola(vertical, 1); break;
    default: break;
    }
}

void TF_Preview::SpeedButton3Click(QObject*)
{
    ppViewer1->FirstPage();
}

void TF_Preview::SpeedButton4Click(QObject*)
{
    ppViewer1->PriorPage();
}

void TF_Preview::SpeedButton5Click(QObject*)
{
    ppViewer1->NextPage();
}

void TF_Preview::SpeedButton6Click(QObject*)
{
    ppViewer1->LastPage();
}

void TF_Preview::ppViewer1PageChange(QObject*)
{
    NumEdit1->setValue(ppViewer1->AbsolutePageNo());
}

void TF_Preview::ppViewer1StatusChange(QObject*)
{
    L_Status->setCaption(ppViewer1->Status());
}

void TF_Preview::cbZoomChange(QObject*)
{
    // Whatever is not one of the three names loses its % sign, so "75%" becomes 75.
    const QString escolha = cbZoom->Text();
    if (escolha == kLarguraPagina)
        ppViewer1->setZoomSetting(zsPageWidth);
    else if (escolha == kPaginaInteira)
        ppViewer1->setZoomSetting(zsWholePage);
    else if (escolha == kTamanhoNormal)
        ppViewer1->setZoomPercentage(100);
    else
        ppViewer1->setZoomPercentage(QString(escolha).remove(u'%').toInt());
    // Gives the focus back, so the page keys work right after a zoom choice.
    setActiveControl(NumEdit1);
}

void TF_Preview::B_ImprimeClick(QObject*)
{
    ppViewer1->Print();
}

void TF_Preview::B_SairClick(QObject*)
{
    Close();
}

void TF_Preview::Irparapgina1Click(QObject*)
{
    setActiveControl(NumEdit1);
}

void TF_Preview::Zoom1Click(QObject*)
{
    setActiveControl(cbZoom);
}

void MostraRelatorio(report::Report& report, QWidget* owner)
{
    // A named local, so the window is freed after Execute returns or throws; an unnamed temporary
    // would free it before Execute ran.
    TTemporario<TF_Preview> preview(F_Preview, new TF_Preview(owner));
    preview->Execute(report);
}

} // namespace zorva
