#include "C_PesquisaGlobal2.h"

#include "C_Consult_Form5.h"
#include "C_FiltroGlobal2.h"
#include "platform/ui/Interaction.h"

#include <QHBoxLayout>

namespace zorva {

TF_PesquisaGlobal2* F_PesquisaGlobal2 = nullptr;

namespace {

const QString kParametroPesquisa = QStringLiteral("PESQUISA");

} // namespace

TF_PesquisaPorPalavra::TF_PesquisaPorPalavra(const QString& name, const QString& pesquisar1,
                                             const QStringList& operadores)
    : TF_PesquisaBase(name, pesquisar1)
{
    ComboBox1 = new ui::TComboBox(Panel1, QStringLiteral("ComboBox1"));
    ComboBox2 = new ui::TComboBox(Panel1, QStringLiteral("ComboBox2"));
    ComboBox2->setItems(operadores);
    RadioMaiuscula = new ui::TRadioButton(Panel1, QStringLiteral("RadioMaiuscula"), QStringLiteral("&Maiúsculas"));
    RadioMinuscula = new ui::TRadioButton(Panel1, QStringLiteral("RadioMinuscula"), QStringLiteral("Mi&núsculas"));
    RadioIdentico = new ui::TRadioButton(Panel1, QStringLiteral("RadioIdentico"), QStringLiteral("&Idêntico"));
    RadioMaiuscula->setChecked(true);
    for (QWidget* controle : std::initializer_list<QWidget*>{ComboBox1, ComboBox2, RadioMaiuscula, RadioMinuscula,
                                                            RadioIdentico})
        Panel1->layout()->addWidget(controle);
    DBGrid1->OnTitleClick = [this](ui::TColumn& column) { DBGrid1TitleClick(column); };
}

void TF_PesquisaPorPalavra::escreveSQL(const QString& sql, const QStringList& depois)
{
    Query->Close();
    Query->SQL.SetLines(QStringList{QStringLiteral("SELECT * FROM ("), sql, QStringLiteral(")"), kClausulaWhere,
                                    kClausulaOrderBy}
                        + depois);
}

bool TF_PesquisaPorPalavra::preparaPesquisa(pgStyle style, int defaultField, int defaultOperator, bool contaRowid)
{
    const bool palavra = style == pgWordSearch;
    Pesquisar1->setEnabled(palavra);
    if (!palavra)
        return false;
    ComboBox1->setItems(Query->FieldNames());
    ComboBox1->setItemIndex(defaultField - 1);
    if (!contaRowid)
        for (int i = ComboBox1->count() - 1; i >= 0; --i)
            if (ComboBox1->itemText(i).compare(QLatin1String("ROWID"), Qt::CaseInsensitive) == 0) {
                ComboBox1->removeItem(i);
                break;
            }
    ComboBox2->setItemIndex(defaultOperator - 1);
    return true;
}

void TF_PesquisaPorPalavra::mostraPainel(ui::TSpeedButton* botao, bool visivel)
{
    botao->setVisible(visivel);
    Panel1->setVisible(visivel);
}

void TF_PesquisaPorPalavra::pesquisa()
{
    ui::WaitCursor espera;
    QStringList linhas = Query->SQL.Lines();
    const int where = Query->SQL.LastIndexOfLineContaining(kClausulaWhere);
    const int orderBy = Query->SQL.LastIndexOfLineContaining(kClausulaOrderBy);
    if (where < 0 || orderBy < where)
        return;
    linhas.erase(linhas.begin() + where, linhas.begin() + orderBy);

    QString valor = Word_Search->text();
    QString coluna = IdentificadorSQL(ComboBox1->Text());
    if (RadioMaiuscula->Checked()) {
        valor = valor.toUpper();
        coluna = QStringLiteral("UPPER(%1)").arg(coluna);
    } else if (RadioMinuscula->Checked()) {
        valor = valor.toLower();
        coluna = QStringLiteral("LOWER(%1)").arg(coluna);
    }
    valor = valor.trimmed();
    const QString operador = ComboBox2->Text();
    QString comparacao = QStringLiteral(" LIKE ");
    if (operador == QLatin1String("Contendo"))
        valor = QLatin1Char('%') + valor + QLatin1Char('%');
    else if (operador == QLatin1String("Iniciado"))
        valor += QLatin1Char('%');
    else if (operador == QLatin1String("Finalizado"))
        valor.prepend(QLatin1Char('%'));
    else
        comparacao = QLatin1Char(' ') + operador + QLatin1Char(' ');
    linhas.insert(where, kClausulaWhere);
    linhas.insert(where + 1, QStringLiteral("WHERE ") + coluna + comparacao + QLatin1Char(':') + kParametroPesquisa);
    Query->SQL.SetLines(linhas);
    Query->ParamByName(kParametroPesquisa).SetAsString(valor);
    Query->Open();
}

void TF_PesquisaPorPalavra::DBGrid1TitleClick(ui::TColumn& Column)
{
    ui::WaitCursor espera;
    SortQueryByColumn(*Query, Column.FieldName(), WhereMarkerRule::WithoutOrderByMarker);
}

TF_PesquisaGlobal2::TF_PesquisaGlobal2()
    : TF_PesquisaPorPalavra(QStringLiteral("F_PesquisaGlobal2"), QStringLiteral("&Pesquisar"),
                            {QStringLiteral("Contendo"), QStringLiteral("Iniciado"), QStringLiteral("Finalizado"),
                             QStringLiteral("="), QStringLiteral("<"), QStringLiteral("<="), QStringLiteral(">"),
                             QStringLiteral(">="), QStringLiteral("<>")})
{
    B_Pesquisa = new ui::TSpeedButton(Panel1, QStringLiteral("B_Pesquisa"), QStringLiteral("&Pesquisar"));
    Panel1->layout()->addWidget(B_Pesquisa);
    B_Pesquisa->OnClick = ui::handler(this, &TF_PesquisaGlobal2::B_PesquisaClick);
    setAreaPesquisa(Panel1, B_Pesquisa);
    Localizar1 = criaMenuPesquisa(QStringLiteral("Localizar1"), QStringLiteral("&Localizar"), Panel1);
    OnShow = ui::handler(this, &TF_PesquisaGlobal2::FormShow);
}

QVariant TF_PesquisaGlobal2::Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                  pgStyle Style)
{
    this->ResultField = ResultField;
    escreveSQL(SQL, {});
    Query->Open();
    mostraPainel(B_Pesquisa, preparaPesquisa(Style, DefaultField, DefaultOperator, true));
    return escolhe();
}

void TF_PesquisaGlobal2::FormShow()
{
    ajustaAoConteudo();
    if (CanFocusOnForm(Word_Search))
        setActiveControl(Word_Search);
}

void TF_PesquisaGlobal2::B_PesquisaClick()
{
    pesquisa();
}

} // namespace zorva
