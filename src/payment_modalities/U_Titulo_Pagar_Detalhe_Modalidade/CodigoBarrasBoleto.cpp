// The boleto sub-pages: the code edit with its layout radio, the layout type of the row, the
// split of the code into the modality columns and the field grid.
#include "U_Titulo_Pagar_Detalhe_Modalidade.h"

#include "payment_modalities/CodigoBarrasArrecadacao.h"
#include "payment_modalities/TabelasModalidade.h"
#include "cte/DialogosCte.h"
#include "cte/U_CteApoio.h"
#include "shell/C_PesquisaGlobal.h"
#include "shell/CodigosBoleto.h"
#include "shell/U_FuncoesBD.h"
#include "shell/U_Rotinas.h"
#include "platform/text/Format.h"
#include "platform/ui/Interaction.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

namespace zorva {

// The controls of a bank's boleto sub-page and what its code edit checks.
struct TF_Titulo_Pagar_Detalhe_Modalidade::PaginaBoleto {
    // Key compared with ChavePaginaAtual() to find the row of the page on screen. Bank 237 has two
    // rows, "237-PAGFOR" and "237-CNAB240", so the bank number alone does not identify a page.
    const char* chave;
    // Object name of the tab; criaBoleto compares it with the name of the tab it is asked to fill.
    // The other names in the row are given to the controls built there and used later to find them
    // again.
    const char* aba;
    const char* codigo;
    const char* layout;
    const char* rotulo;
    const char* tipo;
    const char* tipoRotulo;
    const char* pesquisa;
    const char* bancoFornecedor;
    const char* valorGrade;
    // Modalities whose code is checked when the edit is left. On the confereBanco pages the list
    // is joined into one text and searched; on the others the modality must equal an entry.
    QStringList checadas;
    bool confereBanco = false; // the newer pages: the supplier bank first, the modality found in the list
    // Name of the button that empties the code edit. A row that leaves it null gets no such
    // button.
    const char* limpa = nullptr;
};

namespace {

using PaginaBoleto = TF_Titulo_Pagar_Detalhe_Modalidade::PaginaBoleto;

// One row per boleto sub-page. The handlers are shared by all the pages and reach their controls
// through these names, so a new page needs a row here with names that no other page uses.
const PaginaBoleto kPaginasBoleto[] = {
    {"1", "TabDupBancariaBB", "edtCodBarBB", "rgTipoLayoutBB", "lblCodBarBB", "dbtTipoCodBarBB", "lblTipoCodBarBB",
     "psqTipoCodBarBB", "dbtCodBancoFornBB", "dbeCampoBoletoBB", {"30", "31"}, false, "btnApagaCodBarBB"},
    {"33", "TabDupBancariaSantander", "edtCodBarSantander", "rgTipoLayoutSantander", "lblCodBarSantander",
     "dbtTipoCodBarSantander", "lblTipoCodBarSantander", "psqTipoCodBarSantander", "dbtCodBancoFornSantander",
     "dbeCampoBoletoSantander", {"11", "30", "31"}, false, "SpeedButton23"},
    {"41", "tabBanrisulTT", "edtBanrisulCodBarraTT", "rgpBanrisulTipoLayout", "lblBanrisulCodBarras",
     "edtBanrisulTipoCodBarraTT", "LblTipoCodigoBarraBanrisul", "btnBanrisulTipoCodigoBarra",
     "edtBanrisulBancoFornecedorTT", "edtBanrisulCampoCodBarraTT", {"30", "31"}, true, "btnBanrisulCodBarraLimpa"},
    {"237-PAGFOR", "TabSheet_terceiro", "ed_Codigo_Barra", "rg_Linha_Barra", "lb_Linha_Barra", "dbtTipoCodBar",
     "lblTipoCodBar", "psqTipoCodBar", "edBanco", "dbeCampoBoletoBrd", {"31"}, false, "SpeedButton1"},
    {"237-CNAB240", "TabDupBancariaBradesco", "edtCodBarBradesco", "rgTipoLayoutBradesco", "Label230",
     "dbtTipoCodBarBradesco", "lblTipoCodBarBradesco", "psqTipoCodBarbradesco", "dbtCodBancoFornBradesco", "DBEdit157",
     {"19", "30", "31"}, false, "SpeedButton26"},
    {"341", "TabDupBancariaItau", "edtCodBarItau", "rgTipoLayoutItau", "lblCodBarItau", "dbtTipoCodBarItau",
     "lblTipoCodBarItau", "psqTipoCodBarItau", "dbtCodBancoFornItau", "dbeCampoBoletoItau", {"13", "19", "28", "30", "31"}, false, "SpeedButton22"},
    {"356", "TabDupBancariaReal", "edtCodBarReal", "rgTipoLayoutReal", "lblCodBarReal", "dbtTipoCodBarReal",
     "lblTipoCodBarReal", "psqTipoCodBarReal", "dbtCodBancoFornReal", "dbeCampoBoletoReal", {"30", "31"}, false, "SpeedButton16"},
    {"399", "TabSheet2", "edtCodBarHSBC", "rgTipoLayoutHSBC", "Label20", "dbtTipoCodBarHSBC", "lblTipoCodBarHSBC",
     "psqTipoCodBarHSBC", "DBEdit13", "dbeCampoBoletoHSBC", {"31"}, false, "SpeedButton12"},
    {"409", "TabDupBancariaUnb", "edtCodBarUnb", "rgTipoLayoutUnb", "lblCodBarUnb", "dbtTipoCodBarUnb", "lblTipoCodBarUnb",
     "psqTipoCodBarUnb", "dbtCodBancoFornUnb", "dbeCampoBoletoUnb", {"30", "31"}, false, "SpeedButton18"},
    {"422", "tabSafraTitulo", "edtSafraCodBarraTT", "rgpSafraTipoLayout", "lblSafraCodBarras", "edtSafraTipoCodBarraTT",
     "LblTipoCodigoBarraSafra", "btnSafraTipoCodigoBarra", "edtSafraBancoFornecedorTT", "edtSafraCampoCodBarraTT",
     {"CAB", "COB"}, true, "btnSafraCodBarraLimpa"},
    {"637", "tabSofisaTT", "edtSofisaCodBarraTT", "rgpSofisaTipoLayout", "lblSofisaCodBarras", "edtSofisaTipoCodBarraTT",
     "LblTipoCodigoBarraSofisa", "btnSofisaTipoCodigoBarra", "edtSofisaBancoFornecedorTT", "edtSofisaCampoCodBarraTT",
     {"30", "31"}, true, "btnSofisaCodBarraLimpa"},
    {"745", "TabDupBancariaCtb", "edtCodBarCtb", "rgTipoLayoutCtb", "lblCodBarCtb", "dbtTipoCodBarCtb", "lblTipoCodBarCtb",
     "psqTipoCodBarCtb", "dbtCodBancoFornCtb", "dbeCampoBoletouCtb", {"081"}, false, "SpeedButton20"},
    {"756", "TbSDupBancariaSicoob", "EdtCodBarraSicoob", "RdGTipoLayoutSicoob", "Label296", "DBEdTipoCodBarSicoob",
     "LblTipoCodigoBarraSicoob", "SpBTipoCodigoBarraSicoob", "DBEdtCodBancoFornSicoob", "DBEdit184", {"30", "31"}, true,
     "SpBCodigoBarraSicoob"},
};

// Columns a layout row may never fill: the row's keys.
const QStringList kChaves = {QStringLiteral("ID_TITULO_PAGAR_MODALIDADE"), QStringLiteral("SEQUENCIAL_TITULO_PAGAR")};

// A configuration row with a null type counts as type 0. TIPO is the index of the layout radio: 0
// for the bar code, 1 for the typeable line. DISTINCT gives one grid row for a column that the
// layout cuts in several pieces under the same description.
const QString kSqlCamposGrade = QStringLiteral(
    "SELECT DISTINCT DESCRICAO, NOME_CAMPO FROM ZORVA_FIN.V_CONFIG_BOLETO"
    " WHERE NVL(ID_TIPO_CODBAR, 0) = :ID_TIPO_CODBAR AND TIPO = :TIPO");
// POSICAO_MAXIMA is the last position that a piece of this layout reaches: a piece at 34 with size
// 14 ends at 34 + 14 - 1 = 47. It has the same value on every row. The order by ORDEM matters
// because pieces of one column are joined in the order they are read.
const QString kSqlLayout = QStringLiteral(
    "SELECT C.ORDEM, C.NOME_CAMPO, C.POSICAO, C.TAMANHO,"
    "       (SELECT MAX(M.POSICAO + M.TAMANHO - 1) FROM ZORVA_FIN.V_CONFIG_BOLETO M"
    "         WHERE NVL(M.ID_TIPO_CODBAR, 0) = :ID_TIPO_CODBAR AND M.TIPO = :TIPO) POSICAO_MAXIMA"
    "  FROM ZORVA_FIN.V_CONFIG_BOLETO C"
    " WHERE NVL(C.ID_TIPO_CODBAR, 0) = :ID_TIPO_CODBAR AND C.TIPO = :TIPO"
    " ORDER BY C.ORDEM");

// Marks the grid as being filled or walked by the editor itself for as long as it lives: its
// scroll and insert guards then stand aside.
struct MontandoGrade {
    // The destructor writes false and does not put back an earlier value, so two of these must not
    // be nested on the same flag: the inner one would end the protection of the outer one.
    explicit MontandoGrade(bool& flag) : flag_(flag) { flag_ = true; }
    ~MontandoGrade() { flag_ = false; }
    bool& flag_;
};

// The 44-digit bar code of a 47-digit typeable line: bank and currency, general digit, due factor
// and value, and the free field from the first three fields without their digits.
QString LinhaDigitavelParaCodBarra(const QString& linha)
{
    // The pieces add up to 4 + 1 + 14 + 5 + 10 + 10 = 44 digits; indexes 9, 20 and 31 are the
    // field digits left out. A line that begins 3419109123 and ends 5 16920000123456 gives 3419,
    // 5, 16920000123456, then 10912 and the rest of the free field. The caller must have checked
    // the 47 digits first, since mid() on a shorter text just returns less.
    return linha.left(4) + linha.mid(32, 1) + linha.mid(33, 14) + linha.mid(4, 5) + linha.mid(10, 10)
           + linha.mid(21, 10);
}

// Shows the message and then leaves by exception, so callers need no return after it and the steps
// that follow a failed check do not run.
[[noreturn]] void Erro(const QString& mensagem)
{
    ui::MessageDlg(mensagem, ui::mtError, ui::mbOK);
    throw ui::Abort();
}

// Shared by both layouts: a typeable line is also turned into its bar code and tested by the
// general digit.
QString MensagemCodigoBarraIncorreto()
{
    return QStringLiteral("Atenção! Código de Barra Incorreto!\rDígito verificador do Código de Barras não confere!");
}

// A typeable line as the boleto prints it ("34191.09123 34567.812341 ... 5 16920000123456")
// has dots and blanks between its fields; the line is their digits.
QString SemPontosEEspacos(QString texto)
{
    // Dots and blanks are the characters removed here. Letters, hyphens or tabs stay in the text
    // and are caught by the digit test when the edit is left.
    texto.remove(u'.');
    texto.remove(u' ');
    return texto;
}

// The printed line: 47 digits, four dots and four blanks.
constexpr int kTamanhoLinhaImpressa = 55;

// The due-factor column: the grid shows the date the factor stands for, and a date typed there
// goes back as its factor.
bool ColunaFator(const QString& nome)
{
    // The name comes from the layout configuration in the database, so its case is not relied on.
    return nome.compare(QStringLiteral("FATOR_VENCIMENTO"), Qt::CaseInsensitive) == 0;
}

// Text for the grid; FatorDoMostrado does the reverse when the value goes back to the row.
QString VencimentoMostrado(const QString& fator)
{
    // A value that is not exactly four digits cannot be read as a factor and is shown as it is
    // stored.
    if (fator.size() != 4 || !SoDigitos(fator))
        return fator;
    // The same four digits can stand for more than one date since the count restarted, so today's
    // date is passed along to choose between them. A factor with no valid date is shown as its
    // digits.
    const QDate vencimento = VencimentoDoFator(fator.toInt(), ui::Now().date());
    return vencimento.isValid() ? vencimento.toString(QStringLiteral("dd/MM/yyyy")) : fator;
}

QString FatorDoMostrado(const QString& texto)
{
    // The format must be the one VencimentoMostrado writes, otherwise a value that was merely
    // shown would not turn back into its factor.
    const QDate data = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    // Text that is no date, or a date before the factor's base, is returned untouched. A user can
    // therefore type the four digits of the factor directly.
    if (!data.isValid() || data < BaseFatorVencimento())
        return texto;
    // The column holds four characters, so a small factor is filled with zeros on the left: 7
    // becomes "0007".
    return QStringLiteral("%1").arg(FatorVencimento(data), 4, 10, QLatin1Char('0'));
}

} // namespace

// Finds the row of the current page in kPaginasBoleto. The result is null on a page without a
// boleto sub-page, and callers test for it. The pointer refers to the constant table, so it must
// not be deleted.
const TF_Titulo_Pagar_Detalhe_Modalidade::PaginaBoleto* TF_Titulo_Pagar_Detalhe_Modalidade::paginaBoleto() const
{
    const QString chave = ChavePaginaAtual();
    for (const PaginaBoleto& pagina : kPaginasBoleto)
        if (chave == QLatin1String(pagina.chave))
            return &pagina;
    return nullptr;
}

// Builds the boleto controls inside the tab given, when its name is in the table. For another tab
// it creates nothing and returns false, which lets the caller know that the tab is not a boleto
// page.
bool TF_Titulo_Pagar_Detalhe_Modalidade::criaBoleto(QWidget* aba)
{
    const PaginaBoleto* pagina = nullptr;
    for (const PaginaBoleto& p : kPaginasBoleto)
        if (aba->objectName() == QLatin1String(p.aba))
            pagina = &p;
    if (!pagina)
        return false;
    // Two data sources are used below: this one binds edits to the modality row, while DS_Grid
    // binds the grid and its value edit to the list of columns that MontaGridCamposBoleto fills.
    db::DataSource* fonte = contexto_.DS_Titulo_Modalidade;
    auto* linhaBanco = new QHBoxLayout;
    linhaBanco->addWidget(new ui::TLabel(aba, {}, QStringLiteral("Banco")));
    auto* bancoFornecedor = CampoDados(aba, QLatin1String(pagina->bancoFornecedor), fonte,
                                       QStringLiteral("CODIGO_BANCO_FORNECEDOR"));
    bancoFornecedor->setMaximumWidth(120);
    linhaBanco->addWidget(bancoFornecedor);
    criaBancoBoleto(aba, linhaBanco, bancoFornecedor);
    linhaBanco->addStretch(1);
    // The tab must already have a vertical box layout when it arrives here: addLayout belongs to
    // the box layouts, and the cast does not check the type.
    static_cast<QVBoxLayout*>(aba->layout())->addLayout(linhaBanco);

    auto* layout = new ui::TRadioGroup(aba, QLatin1String(pagina->layout));
    // The order of the two items is part of the logic: their index goes to the layout queries as
    // TIPO, and index 1 is tested elsewhere as the typeable line.
    layout->setItems({QStringLiteral("Código de Barra"), QStringLiteral("Linha Digitável")});
    // Chosen before OnClick is assigned, so the first selection cannot reach rgTipoLayoutClick
    // while the page is still being built.
    layout->setItemIndex(0);
    layout->OnClick = ui::handler(this, &TF_Titulo_Pagar_Detalhe_Modalidade::rgTipoLayoutClick);
    aba->layout()->addWidget(layout);

    auto* linhaCodigo = new QHBoxLayout;
    linhaCodigo->addWidget(new ui::TLabel(aba, QLatin1String(pagina->rotulo), QStringLiteral("Código de Barra")));
    auto* codigo = new ui::TEdit(aba, QLatin1String(pagina->codigo));
    // Room for a typeable line pasted as printed, with its dots and blanks.
    codigo->setMaxLength(kTamanhoLinhaImpressa);
    // Leaving the edit and pressing a key do different work: the exit validates the code, and
    // Enter splits it into the columns of the row.
    codigo->OnExit = ui::handler(this, &TF_Titulo_Pagar_Detalhe_Modalidade::edtCodBarExit);
    codigo->OnKeyDown = [this](QObject* sender, int& key, Qt::KeyboardModifiers shift) { edtCodBarKeyDown(sender, key, shift); };
    linhaCodigo->addWidget(codigo, 1);
    if (pagina->limpa) {
        auto* limpa = botaoLimpa(aba, QLatin1String(pagina->limpa));
        limpa->OnClick = ui::handler(this, &TF_Titulo_Pagar_Detalhe_Modalidade::btnApagaCodBarClick);
        linhaCodigo->addWidget(limpa);
    }
    static_cast<QVBoxLayout*>(aba->layout())->addLayout(linhaCodigo);
    criaLedLeitor(aba, QLatin1String(pagina->codigo));

    auto* linhaTipo = new QHBoxLayout;
    linhaTipo->addWidget(new ui::TLabel(aba, {}, QStringLiteral("Tipo Código de Barras")));
    auto* tipo = CampoDados(aba, QLatin1String(pagina->tipo), fonte, QStringLiteral("ID_TIPO_CODBAR"));
    tipo->OnExit = ui::handler(this, &TF_Titulo_Pagar_Detalhe_Modalidade::dbtTipoCodBarExit);
    // Page 756 gets no F3 shortcut on the type edit; there the search is reached through its
    // button.
    if (QLatin1String(pagina->chave) != QLatin1String("756"))
        tipo->OnKeyDown = [this](QObject* sender, int& key, Qt::KeyboardModifiers shift) {
            dbtTipoCodBarKeyDown(sender, key, shift);
        };
    tipo->setMaximumWidth(120);
    linhaTipo->addWidget(tipo);
    auto* pesquisa = BotaoPesquisa(aba, QLatin1String(pagina->pesquisa));
    pesquisa->OnClick = ui::handler(this, &TF_Titulo_Pagar_Detalhe_Modalidade::psqTipoCodBarClick);
    linhaTipo->addWidget(pesquisa);
    linhaTipo->addWidget(new ui::TLabel(aba, QLatin1String(pagina->tipoRotulo)), 1);
    static_cast<QVBoxLayout*>(aba->layout())->addLayout(linhaTipo);

    // The grid's name comes from the code edit, for example "grdedtCodBarBB", so it needs no entry
    // in the table.
    auto* grade = new ui::TDBGrid(aba, QStringLiteral("grd") + QLatin1String(pagina->codigo));
    grade->setDataSource(DS_Grid);
    grade->AddColumn(QStringLiteral("DESCRICAO_CAMPO"), QStringLiteral("Campo"), 220);
    grade->AddColumn(QStringLiteral("VALOR_CAMPO"), QStringLiteral("Valor"), 360);
    // The default layouts' six fields show without scrolling.
    grade->setMinimumHeight(6 * grade->verticalHeader()->defaultSectionSize() + grade->horizontalHeader()->sizeHint().height()
                            + 2 * grade->frameWidth() + 2);
    aba->layout()->addWidget(grade);
    // This edit shows the value of the grid row that is current. Leaving it copies that one row to
    // the modality column named by it, not the whole grid.
    auto* valorGrade = CampoDados(aba, QLatin1String(pagina->valorGrade), DS_Grid, QStringLiteral("VALOR_CAMPO"));
    valorGrade->OnExit = [this](QObject*) { SetaValorCampoBoleto(false); };
    aba->layout()->addWidget(valorGrade);
    return true;
}

// The code edits and layout radios are not bound to the data, so they keep their content when the
// row changes and must be reset by hand. It covers the pages of all banks, and the controls of
// each must exist because the lookups are not tested.
void TF_Titulo_Pagar_Detalhe_Modalidade::limpaEntradasBoleto()
{
    for (const PaginaBoleto& pagina : kPaginasBoleto) {
        controle<ui::TEdit>(QLatin1String(pagina.codigo))->clear();
        controle<ui::TRadioGroup>(QLatin1String(pagina.layout))->setItemIndex(0);
    }
}

// Lists the columns that the layout fills for this type and radio choice, each with its present
// value in the modality row. It reads the row and does not write to it.
void TF_Titulo_Pagar_Detalhe_Modalidade::MontaGridCamposBoleto()
{
    const PaginaBoleto* pagina = paginaBoleto();
    // With no type chosen there is no layout to list, and the grid is left as it was.
    if (!pagina || !MainTable || !MainTable->Active() || F("ID_TIPO_CODBAR").IsNull())
        return;
    const int tipo = controle<ui::TRadioGroup>(QLatin1String(pagina->layout))->ItemIndex();
    const auto campos = AbreConsultaParametros(kSqlCamposGrade, {{QStringLiteral("ID_TIPO_CODBAR"), F("ID_TIPO_CODBAR").Value()},
                                                                 {QStringLiteral("TIPO"), tipo}});
    // Raised before the close and held until the method returns, so that appending the records and
    // going back to the first one are not taken for actions of the user.
    const MontandoGrade montando(montandoGrade_);
    Q_Grid->Close();
    // A type without configured fields leaves the grid dataset closed; SetaValorCampoBoleto tests
    // for that.
    if (campos->IsEmpty())
        return;
    Q_Grid->CreateDataSet();
    for (campos->First(); !campos->Eof(); campos->Next()) {
        const QString nome = campos->FieldByName(QStringLiteral("NOME_CAMPO")).AsString();
        // The configuration names the column, so each NOME_CAMPO must be a column of the modality
        // row.
        const db::Field& coluna = F(nome.toLatin1().constData());
        QString valor;
        // Amounts are shown with thousands separators, which SetaValorCampoBoleto takes out again.
        // An empty text is shown as one blank, which it trims and stores as null.
        if (coluna.DataType() == db::FieldType::Float)
            valor = text::FormatFloat(QStringLiteral("#,##0.##"), coluna.AsFloat());
        else if (ColunaFator(nome) && !coluna.AsString().isEmpty())
            valor = VencimentoMostrado(coluna.AsString());
        else
            valor = coluna.AsString().isEmpty() ? QStringLiteral(" ") : coluna.AsString();
        // The order must match the fields of Q_Grid. The column name is not displayed, but it
        // travels with each record because it tells SetaValorCampoBoleto where the value goes.
        Q_Grid->AppendRecord({campos->FieldByName(QStringLiteral("DESCRICAO")).AsString(), valor, nome});
    }
    Q_Grid->First();
}

// A column the grid shows blank goes back empty: an empty text column stays null.
void TF_Titulo_Pagar_Detalhe_Modalidade::SetaValorCampoBoleto(bool todosCampos)
{
    // Nothing is copied unless the modality row is being edited and the grid has records.
    if (!editando() || !Q_Grid->Active() || Q_Grid->IsEmpty())
        return;
    // Copies the current grid record to its column. The same step serves the single row and the
    // full walk.
    const auto copia = [this] {
        const QString nome = Q_Grid->FieldByName(QStringLiteral("NOME_CAMPO")).AsString();
        // The grid's names come from configuration, so the key columns are refused here too, as
        // they are in SetarCodBarraBoleto.
        if (nome.isEmpty() || kChaves.contains(nome, Qt::CaseInsensitive))
            return;
        QString valor = Q_Grid->FieldByName(QStringLiteral("VALOR_CAMPO")).AsString();
        db::Field& coluna = F(nome.toLatin1().constData());
        // An amount shown with its thousands separators ("1.234,56") goes back as the amount.
        if (coluna.DataType() == db::FieldType::Float && valor.contains(u','))
            valor.remove(u'.');
        // Done before the blank test, since a text that is not a date passes through unchanged and
        // can still be blank.
        if (ColunaFator(nome))
            valor = FatorDoMostrado(valor);
        if (valor.trimmed().isEmpty())
            coluna.Clear();
        else
            coluna.SetAsString(valor);
    };
    // One row needs no walk: the dataset stays where the user is and the guard flag is not
    // touched.
    if (!todosCampos) {
        copia();
        return;
    }
    // The walk moves the grid's current record, so the flag is raised for its duration. Afterwards
    // the dataset stands at its end.
    const MontandoGrade montando(montandoGrade_);
    for (Q_Grid->First(); !Q_Grid->Eof(); Q_Grid->Next())
        copia();
}

namespace {

// A date column cut from the code's four due-factor digits takes the date the factor stands for
// now (the factor restarted at 1000 after 9999 in February 2025); factor 0, no due date, leaves
// it empty.
void DefineVencimentoDoFator(db::Field& coluna, int fator)
{
    const QDate vencimento = VencimentoDoFator(fator, ui::Now().date());
    if (vencimento.isValid())
        coluna.SetValue(QDateTime(vencimento, QTime(0, 0)));
    else
        coluna.Clear();
}

} // namespace

// Cuts the code into the modality columns as the layout of the type says. It checks the length and
// the column names first, then clears the columns, then fills them, so that a refused code leaves
// the row's values untouched.
void TF_Titulo_Pagar_Detalhe_Modalidade::SetarCodBarraBoleto()
{
    const PaginaBoleto* pagina = paginaBoleto();
    if (!pagina)
        return;
    const QString texto = textoCodigo(*pagina);
    // A lone "!" counts as no code, here as in the handlers of the edit.
    if (texto.isEmpty() || texto == QStringLiteral("!"))
        return;
    // Without a layout type the code would be taken and nothing filled: the user is told.
    if (F("ID_TIPO_CODBAR").IsNull()) {
        ui::MessageBox(QStringLiteral("Informe o tipo de código de barras para continuar!"),
                       QStringLiteral(".:: Advertência ::."), ui::mbOK, ui::mtWarning);
        FocaDepois(controle(QLatin1String(pagina->tipo)));
        throw ui::Abort();
    }
    // Rebuilds the grid on whatever way the method is left from here on: normal end, empty layout
    // or an error thrown by Erro. The grid then shows what the row really holds.
    struct Reconstroi {
        TF_Titulo_Pagar_Detalhe_Modalidade* tela;
        ~Reconstroi()
        {
            // The destructor may run while ui::Abort is already being thrown, and a second
            // exception leaving it would end the program. A failure to rebuild the grid is
            // therefore dropped.
            try {
                tela->MontaGridCamposBoleto();
            } catch (...) {
            }
        }
    } reconstroi{this};
    const int tipo = controle<ui::TRadioGroup>(QLatin1String(pagina->layout))->ItemIndex();
    const auto layout = AbreConsultaParametros(
        kSqlLayout, {{QStringLiteral("ID_TIPO_CODBAR"), F("ID_TIPO_CODBAR").IsNull() ? QVariant(0) : F("ID_TIPO_CODBAR").Value()},
                     {QStringLiteral("TIPO"), tipo}});
    // A type with no layout for this radio choice changes nothing in the row.
    if (layout->IsEmpty())
        return;
    // Read from the first record, since the value is repeated on each one.
    const qint64 maxima = layout->FieldByName(QStringLiteral("POSICAO_MAXIMA")).AsInteger();
    // A layout that reaches position 47 refuses a bar code of 44 digits, as would happen with a
    // line layout and a short text. A text longer than the layout is accepted.
    if (texto.size() < maxima)
        Erro(QStringLiteral("Atenção! Quantidade de dígitos do Código de Barra é insuficiente para a parametrização "
                            "desse banco!\rExistem campos parametrizados que vão até a posição %1 e o código de barras "
                            "informado possui apenas %2 posições.")
                 .arg(maxima)
                 .arg(texto.size()));
    // All the names are checked before anything is cleared, so a bad configuration cannot leave
    // the row half changed.
    for (layout->First(); !layout->Eof(); layout->Next()) {
        const QString nome = layout->FieldByName(QStringLiteral("NOME_CAMPO")).AsString();
        if (kChaves.contains(nome, Qt::CaseInsensitive))
            Erro(QStringLiteral("Atenção! A parametrização do código de barras deste banco não pode alterar a coluna %1!")
                     .arg(nome));
    }
    // Clearing first is what lets the next loop tell a column's first piece from the later ones.
    // Without it, splitting a second time would append the new digits to the old value.
    for (layout->First(); !layout->Eof(); layout->Next())
        F(layout->FieldByName(QStringLiteral("NOME_CAMPO")).AsString().toLatin1().constData()).Clear();
    for (layout->First(); !layout->Eof(); layout->Next()) {
        const QString nome = layout->FieldByName(QStringLiteral("NOME_CAMPO")).AsString();
        db::Field& coluna = F(nome.toLatin1().constData());
        // POSICAO counts from 1 and mid() from 0: position 20 with size 5 reads mid(19, 5), the
        // 20th to the 24th digit.
        const QString pedaco = texto.mid(int(layout->FieldByName(QStringLiteral("POSICAO")).AsInteger()) - 1,
                                         int(layout->FieldByName(QStringLiteral("TAMANHO")).AsInteger()));
        // A null column is receiving its first piece, and a filled one gets the piece appended
        // after what it already has.
        if (coluna.IsNull()) {
            // The code carries the amount in cents: "0000123456" becomes 123456 / 100 = 1234.56.
            if (nome.compare(QStringLiteral("VALOR_DOCUMENTO"), Qt::CaseInsensitive) == 0)
                coluna.SetAsFloat(text::StrToFloat(pedaco) / 100);
            else if (coluna.DataType() == db::FieldType::DateTime && pedaco.size() == 4 && SoDigitos(pedaco))
                DefineVencimentoDoFator(coluna, pedaco.toInt());
            else
                coluna.SetAsString(pedaco);
        } else if (coluna.DataType() == db::FieldType::Float) {
            // The number is written without thousands separators before the piece is joined to it:
            // 1234 followed by "56" gives 123456.
            coluna.SetAsString(text::FormatFloat(QStringLiteral("0.##"), coluna.AsFloat()) + pedaco);
        } else {
            coluna.SetAsString(coluna.AsString() + pedaco);
        }
    }
}

// Returns the text that the checks and the layout work on. For a typeable line it also rewrites
// the edit, so the user sees the digits that are counted.
QString TF_Titulo_Pagar_Detalhe_Modalidade::textoCodigo(const PaginaBoleto& pagina)
{
    auto* edit = controle<ui::TEdit>(QLatin1String(pagina.codigo));
    // A bar code is returned exactly as typed, blanks included.
    if (controle<ui::TRadioGroup>(QLatin1String(pagina.layout))->ItemIndex() != 1)
        return edit->text();
    // Layout positions count digits, so a dot left in the text would shift every piece after it.
    const QString digitos = SemPontosEEspacos(edit->text());
    if (digitos != edit->text())
        edit->setText(digitos);
    return digitos;
}

// Validates the code for the modalities that ask for it and stops with a message at the first
// failure. A typeable line is then split into the columns.
void TF_Titulo_Pagar_Detalhe_Modalidade::edtCodBarExit(QObject*)
{
    const PaginaBoleto* pagina = paginaBoleto();
    if (!pagina)
        return;
    const QString texto = textoCodigo(*pagina);
    // These pages want the supplier bank before the code, but leaving an empty code edit is
    // allowed.
    if (pagina->confereBanco && controle<ui::TDBEdit>(QLatin1String(pagina->bancoFornecedor))->text().trimmed().isEmpty()
        && !texto.trimmed().isEmpty()) {
        ui::MessageBox(QStringLiteral("Informe o banco do fornecedor/pagamento para continuar!"),
                       QStringLiteral(".:: Advertência ::."), ui::mbOK, ui::mtWarning);
        FocaDepois(controle(QLatin1String(pagina->bancoFornecedor)));
        throw ui::Abort();
    }
    const QString modalidade = S("MODALIDADE_PAGAMENTO");
    // The empty modality is excluded because a search for an empty text succeeds in any string.
    const bool checada = pagina->confereBanco ? !modalidade.isEmpty() && pagina->checadas.join(QStringLiteral(", ")).contains(modalidade)
                                              : pagina->checadas.contains(modalidade);
    const bool linha = controle<ui::TRadioGroup>(QLatin1String(pagina->layout))->ItemIndex() == 1;
    // For other modalities the code is not validated, and a typeable line still goes on to be
    // split below.
    if (checada && !texto.isEmpty()) {
        if (linha) {
            // The order of the tests matters: the digit checks and the conversion to a bar code
            // work by position and need exactly 47 digits.
            if (texto.size() != 47)
                Erro(QStringLiteral("Atenção! Quantidade de dígitos da Linha Digitável Incorreta!"));
            if (!SoDigitos(texto))
                Erro(QStringLiteral("Atenção! A Linha Digitável deve conter somente dígitos!"));
            if (!ValidaLinhaDigitavel(texto))
                Erro(QStringLiteral("Atenção! Linha Digitável Incorreta!\rDac´s da Linha Digitável não conferem!"));
            // The field digits leave the due factor and the value unchecked: the bar code the line
            // stands for carries the general digit over them.
            if (!ValidaCodigoBarrasBoleto(LinhaDigitavelParaCodBarra(texto)))
                Erro(MensagemCodigoBarraIncorreto());
        } else {
            // Same order for the bar code: length, digits, then the general digit, each with its
            // own message.
            if (texto.size() != 44)
                Erro(QStringLiteral("Atenção! Quantidade de dígitos do Código de Barra Incorreta!"));
            if (!SoDigitos(texto))
                Erro(MensagemFalhaCodBar(FalhaCodBarFEBRABAN::NaoNumerico));
            if (!ValidaCodigoBarrasBoleto(texto))
                Erro(MensagemCodigoBarraIncorreto());
        }
        // This page also keeps the full bar code in the row. A typeable line is stored in its
        // 44-digit form, so the column has one format whichever layout was used.
        if (QLatin1String(pagina->chave) == QLatin1String("33"))
            F("CODIGO_BARRA_BOLETO").SetAsString(linha ? LinhaDigitavelParaCodBarra(texto) : texto);
    }
    // Here just the line is split; for a bar code edtCodBarKeyDown does it when Enter is pressed.
    if (linha && !texto.isEmpty() && texto != QStringLiteral("!"))
        SetarCodBarraBoleto();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::edtCodBarKeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    // Qt reports the main Enter key and the keypad one as different keys, and both are accepted.
    if (Key != Qt::Key_Return && Key != Qt::Key_Enter)
        return;
    const PaginaBoleto* pagina = paginaBoleto();
    if (!pagina)
        return;
    QString texto = controle<ui::TEdit>(QLatin1String(pagina->codigo))->text();
    // On this page a text of blanks counts as empty. The trimmed text serves the test below;
    // SetarCodBarraBoleto reads the edit again.
    if (QLatin1String(pagina->chave) == QLatin1String("745"))
        texto = texto.trimmed();
    if (!texto.isEmpty() && texto != QStringLiteral("!"))
        SetarCodBarraBoleto();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::rgTipoLayoutClick(QObject* Sender)
{
    auto* radio = qobject_cast<ui::TRadioGroup*>(Sender);
    const PaginaBoleto* pagina = paginaBoleto();
    // A click from the radio of another page is ignored, since the caption and the grid changed
    // below belong to the current page.
    if (!radio || !pagina || radio->objectName() != QLatin1String(pagina->layout))
        return;
    controle<ui::TLabel>(QLatin1String(pagina->rotulo))->setCaption(radio->Items().value(radio->ItemIndex()));
    if (QLatin1String(pagina->chave) == QLatin1String("237-PAGFOR") && !F("CODIGO_BANCO_FORNECEDOR").IsNull())
        nomeBancoCredito();
    // The radio is a parameter of the grid query, so the list of columns can differ between the
    // two layouts.
    MontaGridCamposBoleto();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::dbtTipoCodBarExit(QObject*)
{
    const PaginaBoleto* pagina = paginaBoleto();
    if (!pagina)
        return;
    // A type is looked up together with its bank, so the bank must be known first. The focus goes
    // to the bank edit and the handler stops.
    if (F("CODIGO_BANCO_FORNECEDOR").IsNull()) {
        ui::MessageBox(QStringLiteral("Informe o banco do fornecedor/pagamento para continuar!"),
                       QStringLiteral(".:: Advertência ::."), ui::mbOK, ui::mtWarning);
        FocaDepois(controle(QLatin1String(pagina->bancoFornecedor)));
        throw ui::Abort();
    }
    // A type that is unknown, or belongs to another bank, is not refused: its description is just
    // left blank.
    const auto tipos = AbreConsultaParametros(
        QStringLiteral("SELECT DESCRICAO FROM ZORVA_FIN.TIPO_CODBAR"
                       " WHERE ID_TIPO_CODBAR = :ID_TIPO_CODBAR AND CODIGO_BANCO = :CODIGO_BANCO"),
        {{QStringLiteral("ID_TIPO_CODBAR"), F("ID_TIPO_CODBAR").IsNull() ? QVariant(0) : F("ID_TIPO_CODBAR").Value()},
         {QStringLiteral("CODIGO_BANCO"), F("CODIGO_BANCO_FORNECEDOR").Value()}});
    controle<ui::TLabel>(QLatin1String(pagina->tipoRotulo))
        ->setCaption(tipos->IsEmpty() ? QString() : tipos->FieldByName(QStringLiteral("DESCRICAO")).AsString());
    // The type decides which columns are listed, so the grid is rebuilt each time the edit is
    // left.
    MontaGridCamposBoleto();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::psqTipoCodBarClick(QObject*)
{
    const PaginaBoleto* pagina = paginaBoleto();
    if (!pagina)
        return;
    FocaControle(*this, controle(QLatin1String(pagina->tipo)));
    // Page 1 stops here without a message when the bank is missing and sends the user to the bank
    // edit.
    if (QLatin1String(pagina->chave) == QLatin1String("1") && F("CODIGO_BANCO_FORNECEDOR").IsNull()) {
        FocaDepois(controle(QLatin1String(pagina->bancoFornecedor)));
        throw ui::Abort();
    }
    db::Dataset& consulta = *F_PesquisaGlobal->Query;
    consulta.Close();
    // The order of the two columns matters: the code comes second, and ResultField = 2 below makes
    // it the value returned. The bank is bound here, while :WordSearch is left to the search
    // window.
    consulta.SQL.SetText(QStringLiteral("SELECT DESCRICAO \"Descrição\", ID_TIPO_CODBAR \"Código\""
                                        "  FROM ZORVA_FIN.TIPO_CODBAR"
                                        " WHERE CODIGO_BANCO = :CODIGO_BANCO AND UPPER(DESCRICAO) LIKE :WordSearch"));
    consulta.ParamByName(QStringLiteral("CODIGO_BANCO")).SetValue(F("CODIGO_BANCO_FORNECEDOR").Value());
    F_PesquisaGlobal->ResultField = 2;
    F_PesquisaGlobal->WordSearch = true;
    const QVariant escolhido = F_PesquisaGlobal->Open();
    // Closing the search without a choice leaves the type as it was.
    if (escolhido.isNull())
        return;
    DefineSeEditando(F("ID_TIPO_CODBAR"), escolhido);
    // Setting the field from code does not pass through the edit's exit, so the handler is called
    // by hand to refresh the description and the grid.
    dbtTipoCodBarExit(nullptr);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::dbtTipoCodBarKeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    const PaginaBoleto* pagina = paginaBoleto();
    if (Key != Qt::Key_F3 || !pagina)
        return;
    auto* botao = controle<ui::TSpeedButton>(QLatin1String(pagina->pesquisa));
    const bool novos = QLatin1String(pagina->chave) == QLatin1String("41") || QLatin1String(pagina->chave) == QLatin1String("422")
                       || QLatin1String(pagina->chave) == QLatin1String("637");
    // What allows the shortcut differs by page: on page 1 the type edit must be enabled, on 41,
    // 422 and 637 the button must not be hidden, and on the others the button must be enabled.
    const bool pode = QLatin1String(pagina->chave) == QLatin1String("1") ? controle(QLatin1String(pagina->tipo))->isEnabled()
                      : novos ? !botao->isHidden()
                              : botao->isEnabled();
    // Runs the button's own handler, so F3 and a click follow the same path.
    if (pode)
        ui::notify(botao->OnClick, botao);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::btnApagaCodBarClick(QObject*)
{
    const PaginaBoleto* pagina = paginaBoleto();
    if (!pagina)
        return;
    auto* edit = controle<ui::TEdit>(QLatin1String(pagina->codigo));
    // Empties the typed text alone; the columns already filled from the code stay in the row until
    // another code is split.
    edit->clear();
    FocaDepois(edit);
}

} // namespace zorva
