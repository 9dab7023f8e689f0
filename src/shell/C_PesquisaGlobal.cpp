#include "C_PesquisaGlobal.h"

#include "C_FiltroGlobal2.h"
#include "C_PesquisaGlobal2.h"
#include "C_PesquisaGlobal5.h"
#include "platform/db/MemDataset.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <algorithm>
#include <utility>

namespace zorva {

TF_PesquisaGlobal* F_PesquisaGlobal = nullptr;

TF_PesquisaBase::TF_PesquisaBase(const QString& name, const QString& pesquisar1) : ui::TForm(nullptr, name)
{
    setCaption(QStringLiteral("Pesquisa "));
    SetFormFrame(*this, FormBorder::Sizeable, false, false);
    KeyPreview = true;
    barra = BuildToolBar(*this);
    B_OK = AddToolButton(*barra.ToolBar1, QStringLiteral("B_OK"), QStringLiteral("&OK"));
    B_Cancela = AddToolButton(*barra.ToolBar1, QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"));
    B_Tabela = AddToolButton(*barra.ToolBar1, QStringLiteral("B_Tabela"), QStringLiteral("&Tabela"));
    B_Tabela->hide();
    B_OK->OnClick = ui::handler(this, &TF_PesquisaBase::B_OKClick);
    B_Cancela->OnClick = ui::handler(this, &TF_PesquisaBase::B_CancelaClick);

    Panel1 = new ui::TPanel(this, QStringLiteral("Panel1"));
    new QHBoxLayout(Panel1);
    Word_Search = new ui::TEdit(Panel1, QStringLiteral("Word_Search"));
    Panel1->layout()->addWidget(Word_Search);
    FormColumn(*this).addWidget(Panel1);

    Query = new db::Dataset(this);
    Query->setObjectName(QStringLiteral("Query"));
    Query->SetDatabaseName(QStringLiteral("Data_Base"));
    DataSource1 = new db::DataSource(this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    DataSource1->SetDataSet(Query);
    DBGrid1 = new ui::TDBGrid(this, QStringLiteral("DBGrid1"));
    DBGrid1->setDataSource(DataSource1);
    DBGrid1->setReadOnly(true);
    // The columns are whatever the caller's query brings: each as wide as what it shows.
    DBGrid1->setFitColumnsToContent(true);
    DBGrid1->OnDblClick = ui::handler(this, &TF_PesquisaBase::B_OKClick);
    FormColumn(*this).addWidget(DBGrid1);

    // Enter is the key handler's: in the search area it searches, elsewhere it confirms.
    PopupMenu1 = new ui::TPopupMenu(this, QStringLiteral("PopupMenu1"));
    Pesquisar1 = PopupMenu1->addItem(QStringLiteral("Pesquisar1"), pesquisar1, Qt::Key_F3);
    PopupMenu1->addLine(QStringLiteral("N1"));
    OK1 = PopupMenu1->addItem(QStringLiteral("OK1"), QStringLiteral("OK"));
    Cancela1 = PopupMenu1->addItem(QStringLiteral("Cancela1"), QStringLiteral("Cancela"), Qt::Key_Escape);
    PopupMenu1->attachTo(this);
    Pesquisar1->OnClick = ui::handler(this, &TF_PesquisaBase::Pesquisar1Click);
    OK1->OnClick = ui::handler(this, &TF_PesquisaBase::B_OKClick);
    Cancela1->OnClick = ui::handler(this, &TF_PesquisaBase::B_CancelaClick);
    OnKeyPress = [this](QObject*, QChar& key) { FormKeyPress(key); };
}

void TF_PesquisaBase::setAreaPesquisa(QWidget* area, ui::TSpeedButton* botao)
{
    areaPesquisa_ = area;
    botaoPesquisa_ = botao;
}

ui::TMenuItem* TF_PesquisaBase::criaMenuPesquisa(const QString& item, const QString& legenda, QWidget* dono)
{
    PopupMenu2 = new ui::TPopupMenu(this, QStringLiteral("PopupMenu2"));
    ui::TMenuItem* pesquisa = PopupMenu2->addItem(item, legenda);
    PopupMenu2->attachTo(dono);
    pesquisa->OnClick = [this](QObject*) {
        botaoPesquisa_->Click();
        setActiveControl(DBGrid1);
    };
    return pesquisa;
}

void TF_PesquisaBase::FormKeyPress(QChar& Key)
{
    if (Key != u'\r')
        return;
    Key = QChar();
    QWidget* ativo = ActiveControl();
    if (areaPesquisa_ && ativo && (ativo == areaPesquisa_ || areaPesquisa_->isAncestorOf(ativo))) {
        botaoPesquisa_->Click();
        setActiveControl(DBGrid1);
    } else {
        OK1->Click();
    }
}

void TF_PesquisaBase::B_OKClick()
{
    setModalResult(ui::mrOk);
}

void TF_PesquisaBase::B_CancelaClick()
{
    setModalResult(ui::mrCancel);
}

void TF_PesquisaBase::Pesquisar1Click()
{
    botaoPesquisa_->Click();
}

void TF_PesquisaBase::ajustaAoConteudo()
{
    int colunas = 2 * DBGrid1->frameWidth() + DBGrid1->verticalScrollBar()->sizeHint().width();
    if (!DBGrid1->verticalHeader()->isHidden())
        colunas += DBGrid1->verticalHeader()->sizeHint().width();
    for (int i = 0; DBGrid1->model() && i < DBGrid1->model()->columnCount(); ++i)
        if (!DBGrid1->isColumnHidden(i))
            colunas += DBGrid1->columnWidth(i);
    // The form's own margins and those of the frame around the grid.
    constexpr int kMargens = 32;
    const QRect tela = screen() ? screen()->availableGeometry() : QRect(0, 0, 1280, 1024);
    const int largura = std::min(std::max({colunas + kMargens, sizeHint().width(), 360}), tela.width() * 9 / 10);
    const int altura = std::min(std::max(sizeHint().height(), 420), tela.height() * 8 / 10);
    resize(largura, altura);
}

QVariant TF_PesquisaBase::escolhe(const std::function<void()>& aoConfirmar)
{
    struct Fecha {
        db::Dataset& consulta;
        ~Fecha() { consulta.Close(); }
    } fecha{*Query};
    if (ShowModal() != ui::mrOk || !Query->Active() || Query->IsEmpty())
        return {};
    if (aoConfirmar)
        aoConfirmar();
    if (ResultField < 1 || ResultField > Query->FieldCount())
        return {};
    return Query->Fields(ResultField - 1).Value();
}

TF_PesquisaGlobal::TF_PesquisaGlobal() : TF_PesquisaBase(QStringLiteral("F_PesquisaGlobal"), QStringLiteral("&Pesquisar"))
{
    Word_Search->setText(QStringLiteral("%"));
    B_Pesquisa = new ui::TSpeedButton(Panel1, QStringLiteral("B_Pesquisa"), QStringLiteral("&Pesquisar"));
    auto* modo = new ui::TLabel(Panel1, QStringLiteral("Label1"), QStringLiteral("Modo de Pesquisa:"));
    RadioButton1 = new ui::TRadioButton(Panel1, QStringLiteral("RadioButton1"), QStringLiteral("Conteúdo"));
    RadioButton2 = new ui::TRadioButton(Panel1, QStringLiteral("RadioButton2"), QStringLiteral("Iniciado por"));
    RadioButton3 = new ui::TRadioButton(Panel1, QStringLiteral("RadioButton3"), QStringLiteral("Finalizado por"));
    RadioButton1->setToolTip(QStringLiteral("Considera o conteúdo do campo para executar a pesquisa"));
    RadioButton2->setToolTip(QStringLiteral("Considera o início do campo para executar a pesquisa"));
    RadioButton3->setToolTip(QStringLiteral("Considera o final do campo para executar a pesquisa"));
    RadioButton1->setChecked(true);
    auto* linha = static_cast<QHBoxLayout*>(Panel1->layout());
    linha->insertWidget(0, B_Pesquisa);
    for (QWidget* controle : std::initializer_list<QWidget*>{modo, RadioButton1, RadioButton2, RadioButton3})
        linha->addWidget(controle);
    B_Pesquisa->OnClick = ui::handler(this, &TF_PesquisaGlobal::B_PesquisaClick);
    setAreaPesquisa(Word_Search, B_Pesquisa);
    Pesquisar2 = criaMenuPesquisa(QStringLiteral("Pesquisar2"), QStringLiteral("&Localizar"), Word_Search);
    DBGrid1->OnTitleClick = [this](ui::TColumn& column) { DBGrid1TitleClick(column); };
    OnShow = ui::handler(this, &TF_PesquisaGlobal::FormShow);
}

void TF_PesquisaGlobal::FormShow()
{
    Pesquisar1->setEnabled(WordSearch);
    Word_Search->setText(QString());
    Panel1->setVisible(WordSearch);
    if (WordSearch) {
        setActiveControl(Word_Search);
        atribuiParametro();
    }
    Query->Close();
    Query->Open();
    ajustaAoConteudo();
}

void TF_PesquisaGlobal::atribuiParametro()
{
    const QString texto = Word_Search->text().trimmed().toUpper();
    QString valor = texto + QLatin1Char('%');
    if (RadioButton1->Checked())
        valor = QLatin1Char('%') + texto + QLatin1Char('%');
    else if (RadioButton3->Checked())
        valor = QLatin1Char('%') + texto;
    Query->ParamByName(QStringLiteral("WordSearch")).SetAsString(valor);
}

void TF_PesquisaGlobal::B_PesquisaClick()
{
    atribuiParametro();
    Query->Close();
    Query->Open();
}

QVariant TF_PesquisaGlobal::Open()
{
    return escolhe([this] {
        Results.clear();
        for (int i = 0; i < Query->FieldCount(); ++i)
            Results << Query->Fields(i).Value();
    });
}

QVariant TF_PesquisaGlobal::GetResults(int index) const
{
    return Results.value(index - 1);
}

void TF_PesquisaGlobal::DBGrid1TitleClick(ui::TColumn& Column)
{
    AlternaOrdemGrid(*DBGrid1, Column);
}

void AlternaOrdemGrid(ui::TCustomDBGrid& Grid, ui::TColumn& Column)
{
    ui::WaitCursor espera;
    db::Dataset* consulta = Grid.DataSet();
    if (!consulta || qobject_cast<db::MemDataset*>(consulta))
        return;
    const QString texto = consulta->SQL.Text();
    const db::Params parametros = consulta->GetParams();
    const QString minusculo = texto.toLower();
    const int where = int(minusculo.indexOf(QLatin1String("where")));
    const int orderBy = int(minusculo.indexOf(QLatin1String("order by")));
    const int fim = int(texto.size()) - (texto.endsWith(QLatin1Char('\n')) ? 1 : 0);
    const auto trecho = [&texto](int de, int ate) { return de < ate ? texto.mid(de, ate - de) : QString(); };
    QString base = texto;
    QString condicao;
    QString ordem;
    if (where >= 0) {
        base = texto.left(where);
        condicao = trecho(where + 6, orderBy >= 0 ? orderBy : fim);
    } else if (orderBy >= 0) {
        base = texto.left(orderBy);
    }
    if (orderBy >= 0)
        ordem = trecho(orderBy + 9, fim);

    QString novo = base;
    if (!condicao.trimmed().isEmpty())
        novo += QStringLiteral(" where ") + condicao.trimmed();
    const QString coluna = IdentificadorSQL(Column.FieldName());
    const QString crescente = QStringLiteral(" ASC /* ORDER ASC */");
    const QString direcao = texto.contains(QStringLiteral(" order by ") + coluna + crescente)
                                ? QStringLiteral(" DESC /* ORDER DESC */")
                                : crescente;
    if (ordem != coluna)
        novo += QStringLiteral(" order by ") + coluna + direcao;

    const auto reabre = [&](const QString& sql) {
        consulta->SQL.SetText(sql);
        consulta->GetParams().AssignValues(parametros);
        consulta->Close();
        consulta->Open();
    };
    try {
        reabre(novo);
    } catch (const std::exception&) {
        ui::MessageDlg(QStringLiteral("Erro no filtro!"), ui::mtError, ui::mbOK);
        reabre(texto);
        throw ui::Abort();
    }
}

void CriaPesquisasGlobais()
{
    F_PesquisaGlobal5 = new TF_PesquisaGlobal5();
    F_PesquisaGlobal2 = new TF_PesquisaGlobal2();
    F_PesquisaGlobal = new TF_PesquisaGlobal();
}

void LiberaPesquisasGlobais()
{
    delete std::exchange(F_PesquisaGlobal5, nullptr);
    delete std::exchange(F_PesquisaGlobal2, nullptr);
    delete std::exchange(F_PesquisaGlobal, nullptr);
}

} // namespace zorva
