#include "C_PesquisaGlobal5.h"

#include "C_FiltroGlobal2.h"

namespace zorva {

TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;

namespace {

void escondeRowid(db::Dataset& consulta)
{
    for (int i = 0; i < consulta.FieldCount(); ++i)
        if (consulta.Fields(i).FieldName().compare(QLatin1String("ROWID"), Qt::CaseInsensitive) == 0)
            consulta.Fields(i).SetVisible(false);
}

} // namespace

TF_PesquisaGlobal5::TF_PesquisaGlobal5()
    : TF_PesquisaPorPalavra(QStringLiteral("F_PesquisaGlobal5"), QStringLiteral("&Localizar"),
                            {QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
                             QStringLiteral("="), QStringLiteral("<"), QStringLiteral("<="), QStringLiteral(">"),
                             QStringLiteral(">="), QStringLiteral("<>")})
{
    barra.ToolBar1->addDivider(QStringLiteral("ToolButton1"));
    B_Localiza = AddToolButton(*barra.ToolBar1, QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"),
                               QStringLiteral("Localiza um registro"));
    B_Localiza->setEnabled(false);
    B_Localiza->OnClick = ui::handler(this, &TF_PesquisaGlobal5::B_LocalizaClick);
    Word_Search->OnChange = ui::handler(this, &TF_PesquisaGlobal5::Word_SearchChange);
    setAreaPesquisa(Word_Search, B_Localiza);
    Localizar1 = criaMenuPesquisa(QStringLiteral("Localizar1"), QStringLiteral("Localizar"), Word_Search);
    Query->AfterOpen = escondeRowid;
    OnShow = ui::handler(this, &TF_PesquisaGlobal5::FormShow);
}

QVariant TF_PesquisaGlobal5::Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                  pgStyle Style, const QString& OrderField)
{
    this->ResultField = ResultField;
    const QString ordem = OrderField.trimmed();
    escreveSQL(SQL, ordem.isEmpty() ? QStringList() : QStringList{QStringLiteral("ORDER BY ") + IdentificadorSQL(ordem)});
    Query->Open();
    const bool palavra = preparaPesquisa(Style, DefaultField, DefaultOperator, false);
    mostraPainel(B_Localiza, palavra);
    Tag = palavra ? 1 : 0;
    return escolhe();
}

void TF_PesquisaGlobal5::FormShow()
{
    ajustaAoConteudo();
    if (Tag == 1) {
        setActiveControl(Word_Search);
        Word_Search->selectAll();
    } else {
        setActiveControl(DBGrid1);
    }
}

void TF_PesquisaGlobal5::Word_SearchChange()
{
    B_Localiza->setEnabled(!Word_Search->text().isEmpty());
}

void TF_PesquisaGlobal5::B_LocalizaClick()
{
    pesquisa();
    if (Query->RecordCount() == 1)
        B_OK->Click();
    else if (Query->RecordCount() > 1)
        Query->First();
}

} // namespace zorva
