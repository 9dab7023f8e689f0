/*
 * Builds a dialog that wraps a base SELECT in an outer query carrying a free-text condition and a
 * sort order. Filtro loads the columns and parameters of the list query, the operator buttons
 * append fragments to the memo, and compoeETesta turns memo and order list into two commands, one
 * to try and one to hand back. Both come from the same routine, so they differ only in a condition
 * that matches no row. The order list also travels as comma text, written and read by the two free
 * functions. Filtro has to run first, because it sets the dataset pointer that field lookup and
 * trial use.
 */
#include "C_FiltroGlobal.h"

#include "C_Consult_Form5.h"
#include "C_FiltroGlobal2.h"
#include "C_Global_Form5.h"
#include "platform/db/DbError.h"
#include "platform/db/ReadOnlyScope.h"
#include "platform/text/Format.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <stdexcept>

namespace zorva {

TF_FiltroGlobal* F_FiltroGlobal = nullptr;

namespace {

const QString kSelecioneCampo = QStringLiteral("Selecione um campo disponível!");
// The leading blank is part of the suffix. The order list marks a descending column with it, and
// Filtro, comando and B_RemoveClick recognise the mark by this exact text, so all of them depend
// on the same spelling.
const QString kDesc = QStringLiteral(" desc");

// Doubles inner apostrophes so that the value cannot end the SQL literal early: D'Avila becomes
// 'D''Avila'.
QString literalTexto(const QString& valor)
{
    QString dobrado = valor;
    dobrado.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + dobrado + QLatin1Char('\'');
}

// These are the characters that FromCommaText treats as separators or quotes, so an item holding
// one must be quoted to come back as a single item.
bool precisaAspas(const QString& item)
{
    for (const QChar c : item)
        if (c <= QLatin1Char(' ') || c == QLatin1Char('"') || c == QLatin1Char(','))
            return true;
    return false;
}

bool espaco(const QString& text, int i)
{
    // The bounds test comes first, so the callers' loops can run up to the end of the text and
    // stop there.
    return i < text.size() && text[i] > QChar(0) && text[i] <= QLatin1Char(' ');
}

// A quoted item from its opening quote; `i` ends after the closing one.
QString itemEntreAspas(const QString& text, int& i)
{
    QString item;
    for (++i; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('"')) {
            item += text[i];
            continue;
        }
        // A doubled quote stands for one quote inside the item, a single one ends it. From
        // "a""b",c the item is a"b and i is left on the comma.
        if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
            item += text[++i];
        } else {
            ++i;
            return item;
        }
    }
    // Reached when the closing quote is absent: the rest of the text is the item, and i equals the
    // text's size, which ends the caller's loop.
    return item;
}

} // namespace

QString CommaText(const QStringList& items)
{
    QStringList written;
    for (const QString& item : items) {
        // The copy is needed because replace changes the string in place and the list is const.
        // The items NOME and DATA desc are written as NOME,"DATA desc".
        QString dobrado = item;
        written << (precisaAspas(item)
                        ? QLatin1Char('"') + dobrado.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"')
                        : item);
    }
    return written.join(QLatin1Char(','));
}

QStringList FromCommaText(const QString& text)
{
    QStringList items;
    int i = 0;
    while (espaco(text, i))
        ++i;
    while (i < text.size()) {
        if (text[i] == QLatin1Char('"')) {
            items << itemEntreAspas(text, i);
        } else {
            const int inicio = i;
            // A blank ends an unquoted item just as a comma does, so A B is read as two items.
            // This is why a name with the desc suffix has to be quoted when written.
            while (i < text.size() && text[i] > QLatin1Char(' ') && text[i] != QLatin1Char(','))
                ++i;
            items << text.mid(inicio, i - inicio);
        }
        while (espaco(text, i))
            ++i;
        if (i < text.size() && text[i] == QLatin1Char(',')) {
            // A comma as the very last character announces one more item, which the outer loop
            // would no longer reach: "A," gives A and an empty item.
            if (i + 1 == text.size())
                items << QString();
            // Steps over the comma itself and the blanks after it. A second comma is left for the
            // next turn, so A,,B gives an empty item between A and B.
            do
                ++i;
            while (espaco(text, i));
        }
    }
    return items;
}

TF_FiltroGlobal::TF_FiltroGlobal(QWidget* owner) : ui::TForm(owner, QStringLiteral("F_FiltroGlobal"))
{
    setCaption(QStringLiteral("Filtro"));
    SetFormFrame(*this, FormBorder::Single, false, false);
    const ToolBarFrame frame = BuildToolBar(*this);
    B_OK = AddToolButton(*frame.ToolBar1, QStringLiteral("B_OK"), QStringLiteral("&OK"));
    B_Cancela = AddToolButton(*frame.ToolBar1, QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"));
    B_OK->OnClick = ui::handler(this, &TF_FiltroGlobal::B_OKClick);
    B_Cancela->OnClick = ui::handler(this, &TF_FiltroGlobal::B_CancelaClick);

    PageControl1 = new ui::TPageControl(this, QStringLiteral("PageControl1"));
    FormColumn(*this).addWidget(PageControl1);
    buildCriterionPage();
    buildOrderPage();
    // Selected only after both pages are built, so the dialog starts on the criterion page.
    PageControl1->setActivePage(TabSheet1);

    // This query serves only to try the composed command; its rows are not read. compoeETesta
    // gives it the connection of the list query before each trial.
    Query1 = new db::Dataset(this);
    Query1->setObjectName(QStringLiteral("Query1"));
    Query1->SetDatabaseName(QStringLiteral("Data_Base"));
}

void TF_FiltroGlobal::buildCriterionPage()
{
    TabSheet1 = new ui::TTabSheet(PageControl1, QStringLiteral("TabSheet1"), QStringLiteral("Critério de Seleção"));
    auto* grade = new QGridLayout(TabSheet1);
    grade->addWidget(new ui::TLabel(TabSheet1, QStringLiteral("Label1"), QStringLiteral("Campos disponíveis")), 0, 0);
    grade->addWidget(new ui::TLabel(TabSheet1, QStringLiteral("Label2"), QStringLiteral("Critério")), 0, 1);
    ListFieldWhere = new ui::TListBox(TabSheet1, QStringLiteral("ListFieldWhere"), true);
    MemoWhere = new ui::TMemo(TabSheet1, QStringLiteral("MemoWhere"));
    grade->addWidget(ListFieldWhere, 1, 0);
    grade->addWidget(MemoWhere, 1, 1);

    auto* botoes = new QHBoxLayout;
    SpeedButton1 = new ui::TSpeedButton(TabSheet1, QStringLiteral("SpeedButton1"), QStringLiteral("&Limpar"));
    SpeedButton2 = new ui::TSpeedButton(TabSheet1, QStringLiteral("SpeedButton2"), QStringLiteral("&Restaurar"));
    botoes->addWidget(SpeedButton1);
    botoes->addWidget(SpeedButton2);
    grade->addLayout(botoes, 2, 1);
    SpeedButton1->OnClick = ui::handler(this, &TF_FiltroGlobal::SpeedButton1Click);
    SpeedButton2->OnClick = ui::handler(this, &TF_FiltroGlobal::SpeedButton2Click);

    GroupBox1 = new ui::TGroupBox(TabSheet1, QStringLiteral("GroupBox1"), QStringLiteral("Operadores"));
    grade->addWidget(GroupBox1, 3, 0, 1, 2);
    buildOperators(GroupBox1);
}

void TF_FiltroGlobal::buildOperators(QWidget* group)
{
    auto* linha = new QHBoxLayout(group);
    const auto botao = [&](const char* nome, const QString& legenda, const QString& dica) {
        auto* b = new ui::TSpeedButton(group, QString::fromLatin1(nome), legenda);
        b->setToolTip(dica);
        linha->addWidget(b);
        return b;
    };
    const auto comparacao = [&](const char* nome, const QString& operador, const QString& dica,
                                const QString& titulo) {
        // The title and operator are captured by value because the click comes after this function
        // has returned, when its references no longer exist.
        botao(nome, operador, dica)->OnClick = [this, titulo, operador](QObject*) { Expressao(titulo, operador); };
    };
    comparacao("SpeedButton3", QStringLiteral("="), QStringLiteral("Igual"), QStringLiteral("Valor igual a"));
    comparacao("SpeedButton6", QStringLiteral("<>"), QStringLiteral("Diferente"), QStringLiteral("Diferente de"));
    comparacao("SpeedButton14", QStringLiteral("<"), QStringLiteral("Menor"), QStringLiteral("Menor que"));
    comparacao("SpeedButton16", QStringLiteral(">"), QStringLiteral("Maior"), QStringLiteral("Maior que"));
    comparacao("SpeedButton13", QStringLiteral("<="), QStringLiteral("Menor ou Igual"), QStringLiteral("Menor ou igual a"));
    comparacao("SpeedButton15", QStringLiteral(">="), QStringLiteral("Maior ou Igual"), QStringLiteral("Maior ou igual a"));
    // The number passed here selects both the box title and the position of the % signs in
    // ExpressaoLike, so the two must be changed together.
    const auto padrao = [&](const char* nome, const QString& legenda, int opcao) {
        botao(nome, legenda, {})->OnClick = [this, opcao](QObject*) { ExpressaoLike(opcao); };
    };
    padrao("SpeedButton7", QStringLiteral("Iniciado por"), 1);
    padrao("SpeedButton11", QStringLiteral("Contendo"), 2);
    padrao("SpeedButton10", QStringLiteral("Finalizado por"), 3);
    botao("SpeedButton12", QStringLiteral("Período"), {})->OnClick = ui::handler(this, &TF_FiltroGlobal::SpeedButton12Click);
    // The fragments carry blanks on both sides, so the word stays apart from whatever already
    // stands in the memo or is appended next.
    const auto trecho = [&](const char* nome, const QString& legenda, const QString& dica, const QString& texto) {
        botao(nome, legenda, dica)->OnClick = [this, texto](QObject*) { append(texto); };
    };
    trecho("SpeedButton9", QStringLiteral("E"), {}, QStringLiteral(" AND "));
    trecho("SpeedButton8", QStringLiteral("OU"), {}, QStringLiteral(" OR "));
    trecho("SpeedButton4", QStringLiteral("("), QStringLiteral("Abre Parênteses"), QStringLiteral(" ( "));
    trecho("SpeedButton5", QStringLiteral(")"), QStringLiteral("Fecha Parênteses"), QStringLiteral(" ) "));
}

void TF_FiltroGlobal::buildOrderPage()
{
    TabSheet2 = new ui::TTabSheet(PageControl1, QStringLiteral("TabSheet2"), QStringLiteral("Classificação"));
    auto* grade = new QGridLayout(TabSheet2);
    grade->addWidget(new ui::TLabel(TabSheet2, QStringLiteral("Label3"), QStringLiteral("Campos disponíveis")), 0, 0);
    grade->addWidget(new ui::TLabel(TabSheet2, QStringLiteral("Label4"), QStringLiteral("Classificar por")), 0, 2);
    ListFieldOrder = new ui::TListBox(TabSheet2, QStringLiteral("ListFieldOrder"), true);
    ListFieldOrderSelect = new ui::TListBox(TabSheet2, QStringLiteral("ListFieldOrderSelect"), false);
    auto* botoes = new QVBoxLayout;
    B_adiciona = new ui::TSpeedButton(TabSheet2, QStringLiteral("B_adiciona"), QStringLiteral("&Adiciona >>"));
    B_Remove = new ui::TSpeedButton(TabSheet2, QStringLiteral("B_Remove"), QStringLiteral("<< &Remove"));
    ckDesc = new ui::TCheckBox(TabSheet2, QStringLiteral("ckDesc"), QStringLiteral("Decrescente"));
    botoes->addWidget(B_adiciona);
    botoes->addWidget(B_Remove);
    botoes->addWidget(ckDesc);
    grade->addWidget(ListFieldOrder, 1, 0);
    grade->addLayout(botoes, 1, 1);
    grade->addWidget(ListFieldOrderSelect, 1, 2);
    B_adiciona->OnClick = ui::handler(this, &TF_FiltroGlobal::B_adicionaClick);
    B_Remove->OnClick = ui::handler(this, &TF_FiltroGlobal::B_RemoveClick);
    // Double clicks share the handlers of the two buttons, so both ways of moving a column follow
    // the same rules.
    ListFieldOrder->OnDblClick = ui::handler(this, &TF_FiltroGlobal::B_adicionaClick);
    ListFieldOrderSelect->OnDblClick = ui::handler(this, &TF_FiltroGlobal::B_RemoveClick);
}

QString TF_FiltroGlobal::Filtro(db::Dataset& MainTable, bool Oculto)
{
    // Only the address is kept, and the handlers go on using it, so the dataset must live as long
    // as the dialog is in use.
    MTable = &MainTable;
    ParametersValues = MainTable.GetParams();
    ParametersCount = ParametersValues.Count();
    const QStringList colunas = MainTable.FieldNames();
    ListFieldWhere->setItems(colunas);
    const QStringList escolhidas = ListFieldOrderSelect->Items();
    QStringList livres;
    // A column already in the order list, plain or descending, is not offered again. With "NOME
    // desc" chosen, NOME is left out of the available ones.
    for (const QString& coluna : colunas)
        if (!escolhidas.contains(coluna) && !escolhidas.contains(coluna + kDesc))
            livres << coluna;
    ListFieldOrder->setItems(livres);
    // Snapshot for the restore button, which brings back the memo as it was when this call began,
    // whatever has been typed since.
    StrWhere = MemoWhere->Text();
    if (Oculto) {
        compoeETesta();
        return ResultCommand;
    }
    // ResultCommand is read only after mrOk, because a failed trial leaves the rejected command in
    // it.
    return ShowModal() == ui::mrOk ? ResultCommand : MainTable.SQL.Text();
}

QString TF_FiltroGlobal::OrdemCommaText() const
{
    return CommaText(ListFieldOrderSelect->Items());
}

void TF_FiltroGlobal::setOrdemCommaText(const QString& text)
{
    ListFieldOrderSelect->setItems(text.isEmpty() ? QStringList() : FromCommaText(text));
}

// Wrapping the base SQL as X lets the condition and the order name its result columns without
// touching its own text. The memo and the extra condition each get parentheses because AND binds
// tighter than OR: A = 1 OR B = 2 with the extra C = 3 becomes (A = 1 OR B = 2) AND (C = 3), and
// the trial's 1 = 0 then applies to the whole.
QString TF_FiltroGlobal::comando(bool teste) const
{
    const QString memo = MemoWhere->Text().trimmed();
    const QString extra = CONDICAO_EXTRA.trimmed();
    QString condicao;
    if (!memo.isEmpty() && !extra.isEmpty())
        condicao = QStringLiteral("(") + MemoWhere->Text() + QStringLiteral(") AND (") + CONDICAO_EXTRA + QStringLiteral(")");
    else if (!memo.isEmpty())
        condicao = QStringLiteral("(") + MemoWhere->Text() + QStringLiteral(")");
    else if (!extra.isEmpty())
        condicao = QStringLiteral("(") + CONDICAO_EXTRA + QStringLiteral(")");

    QString texto = QStringLiteral("SELECT * FROM ( ") + SQL_MAINTABLE + QStringLiteral(") X");
    if (!condicao.isEmpty())
        texto += QStringLiteral(" where ") + condicao.trimmed() + (teste ? QStringLiteral(" and 1 = 0") : QString());
    else if (teste)
        texto += QStringLiteral(" where 1 = 0");
    if (ListFieldOrderSelect->count() > 0) {
        // Comma text quotes an item with a blank: "COL desc" becomes "COL" desc.
        QString ordem = OrdemCommaText().trimmed();
        // Moves the closing quote in front of the suffix, since SQL would take the whole quoted
        // text as a column name. The list COD, NOME desc arrives as COD,"NOME desc" and leaves as
        // COD,"NOME" desc.
        ordem.replace(kDesc + QLatin1Char('"'), QLatin1Char('"') + kDesc);
        texto += kClausulaOrderBy + QStringLiteral(" order by ") + ordem;
    }
    return texto;
}

void TF_FiltroGlobal::compoeETesta()
{
    const QString teste = comando(true);
    ResultCommand = comando(false);
    db::Connection& conexao = MTable->GetConnection();
    // The criterion is free text: whatever it holds, the command may only read, and the trial
    // runs in the connection's read-only mode.
    const db::ReadOnlyScope somenteLeitura(conexao);
    // Both texts are checked because only the trial runs here, while the other one is handed back
    // for the caller to run.
    if (!somenteLeitura.allows(teste) || !somenteLeitura.allows(ResultCommand))
        throw db::DbError(QStringLiteral("O critério de seleção só pode filtrar os dados."), ResultCommand);
    Query1->SetConnection(&conexao);
    Query1->SQL.SetText(teste);
    // The trial contains the base SQL, so any parameters in it need the values the list query had
    // when Filtro was called.
    Query1->GetParams().AssignValues(ParametersValues);
    // Opening makes the database judge syntax and column names although no row can match. An error
    // leaves the function from here, to the message box of B_OKClick or, in the hidden mode, to
    // the caller of Filtro.
    Query1->Open();
    Query1->Close();
}

void TF_FiltroGlobal::B_OKClick()
{
    try {
        compoeETesta();
    } catch (const std::exception&) {
        ui::MessageDlg(QStringLiteral("Erro no filtro!\rVerifique se o CRITÉRIO DE SELEÇÃO não possui erros.\r")
                           + ui::exceptionMessage(std::current_exception()),
                       ui::mtError, ui::mbOK);
        // No modal result is set on this path, so the dialog stays open with the memo as typed and
        // the user can correct it.
        return;
    }
    setModalResult(ui::mrOk);
}

void TF_FiltroGlobal::B_CancelaClick()
{
    setModalResult(ui::mrCancel);
}

void TF_FiltroGlobal::SpeedButton1Click()
{
    MemoWhere->setText(QString());
}

void TF_FiltroGlobal::SpeedButton2Click()
{
    MemoWhere->setText(StrWhere);
}

void TF_FiltroGlobal::append(const QString& fragment)
{
    // The fragment goes to the end of the memo, wherever the caret stands.
    MemoWhere->setText(MemoWhere->Text() + fragment);
}

const db::Field* TF_FiltroGlobal::campoSelecionado() const
{
    const QString coluna = ListFieldWhere->Selected();
    // Also null before the first Filtro call, when there is no dataset to search. Callers must
    // test the result before using it.
    return coluna.isEmpty() || !MTable ? nullptr : MTable->FindField(coluna);
}

QString TF_FiltroGlobal::literal(const db::Field& campo, const QString& valor) const
{
    if (campo.DataType() == db::FieldType::String)
        return literalTexto(valor);
    // Types other than text and date are written as typed, without quotes: 10 stays 10. Whether
    // such a value fits the column shows only in the trial on OK.
    if (campo.DataType() != db::FieldType::DateTime)
        return valor;
    QDate data;
    if (!text::TryStrToDate(valor, data)) {
        ui::MessageDlg(QStringLiteral("Data Inválida!\n\rEstilo válido : DD/MM/AAAA"), ui::mtError, ui::mbOK);
        // The empty string tells the caller to append nothing; the user has already seen the
        // message.
        return {};
    }
    // The date is parsed and written again, so the literal has a fixed form however it was typed:
    // 5 March 2024 gives TO_DATE('05/03/2024', 'DD-MM-YYYY').
    return QStringLiteral("TO_DATE(%1, 'DD-MM-YYYY')").arg(literalTexto(text::FormatDateTime(QStringLiteral("dd/mm/yyyy"), data)));
}

void TF_FiltroGlobal::Expressao(const QString& titulo, const QString& operador)
{
    const QString valor = ui::InputBox(titulo, QString(), QString());
    const db::Field* campo = campoSelecionado();
    if (!campo) {
        ui::MessageDlg(kSelecioneCampo, ui::mtError, ui::mbOK);
        return;
    }
    if (valor.isEmpty())
        return;
    const QString escrito = literal(*campo, valor);
    // The leading blank separates this comparison from earlier memo text. A numeric column VALOR
    // with >= and 10 adds VALOR >= 10, the name being written as IdentificadorSQL returns it.
    if (!escrito.isEmpty())
        append(QLatin1Char(' ') + IdentificadorSQL(campo->FieldName()) + QLatin1Char(' ') + operador + QLatin1Char(' ') + escrito);
}

void TF_FiltroGlobal::ExpressaoLike(int opcao)
{
    const db::Field* campo = campoSelecionado();
    // A missing column throws here, whereas Expressao and the period button show a box and return.
    if (!campo)
        throw std::runtime_error("Nenhum campo foi selecionado !");
    static const QStringList titulos{QStringLiteral("Iniciado por"), QStringLiteral("Contendo"),
                                     QStringLiteral("Finalizado por")};
    // The options count from 1 and the list from 0, so option 2 takes index 1, "Contendo". The
    // value is trimmed, so blanks alone count as no input.
    const QString valor = ui::InputBox(titulos.value(opcao - 1), QString(), QString()).trimmed();
    if (valor.isEmpty())
        return;
    // For the text abc, option 1 gives abc%, option 2 %abc% and any other %abc.
    const QString padrao = opcao == 1 ? valor + QLatin1Char('%')
                           : opcao == 2 ? QLatin1Char('%') + valor + QLatin1Char('%')
                                        : QLatin1Char('%') + valor;
    // The pattern is quoted as text whatever the column's type, so literal() is not involved.
    append(QLatin1Char(' ') + IdentificadorSQL(campo->FieldName()) + QStringLiteral(" like ") + literalTexto(padrao));
}

void TF_FiltroGlobal::SpeedButton12Click()
{
    const db::Field* campo = campoSelecionado();
    if (!campo) {
        ui::MessageDlg(kSelecioneCampo, ui::mtError, ui::mbOK);
        return;
    }
    const QString inicial = ui::InputBox(QStringLiteral("Valor Inicial"), QString(), QString());
    const QString final_ = ui::InputBox(QStringLiteral("Valor Final"), QString(), QString());
    if (inicial.isEmpty() || final_.isEmpty())
        return;
    const QString de = literal(*campo, inicial);
    // The final value is converted only when the first one succeeded, so two bad dates bring up
    // one error box, not two. An empty result from either leaves the memo alone.
    const QString ate = de.isEmpty() ? QString() : literal(*campo, final_);
    // A numeric VALOR from 10 to 20 adds VALOR BETWEEN 10 AND 20, and BETWEEN includes both ends.
    if (!ate.isEmpty())
        append(QLatin1Char(' ') + IdentificadorSQL(campo->FieldName()) + QStringLiteral(" BETWEEN ") + de
               + QStringLiteral(" AND ") + ate);
}

void TF_FiltroGlobal::B_adicionaClick()
{
    const QString coluna = ListFieldOrder->Selected();
    if (coluna.isEmpty())
        return;
    ListFieldOrder->removeSelected();
    // The check box counts only at this moment; changing it later does not alter columns already
    // in the order list. To reverse one, remove it and add it again.
    ListFieldOrderSelect->addItem(ckDesc->Checked() ? coluna + kDesc : coluna);
}

void TF_FiltroGlobal::B_RemoveClick()
{
    QString coluna = ListFieldOrderSelect->Selected();
    if (coluna.isEmpty())
        return;
    ListFieldOrderSelect->removeSelected();
    // The suffix has to go before the name returns to the available columns, or adding it again as
    // descending would give NOME desc desc.
    if (coluna.endsWith(kDesc))
        coluna.chop(kDesc.size());
    ListFieldOrder->addItem(coluna);
}

} // namespace zorva
