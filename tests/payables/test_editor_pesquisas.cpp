// The search buttons of the editor's header (F3 in the field clicks them): what each lists and
// what a chosen row fills in.
#include "FixturePagar.h"
#include "main/CaseName.h"

#include "shell/C_PesquisaGlobal.h"
#include "shell/C_PesquisaGlobal5.h"
#include "platform/ui/DBGrids.h"

namespace zorva::pagar_test {
namespace {

using test::FormDriver;

struct Pesquisa {
    const char* nome;
    const char* campo;      // the edit F3 is pressed in; empty: the button is clicked
    const char* botao;
    const char* formulario; // the look-up dialog
    int coluna;             // the column listed (0-based)
    // Written in text order, because the values read from the dialog are sorted before the
    // comparison; the dialog's own order is not tested.
    QStringList lista;
    QString escolha;        // the row chosen, by that column
    // The column name Locate searches for escolha. It must name the same column as coluna, or the
    // row chosen would not be one of the values compared.
    const char* coluna_titulo;
    QString preenchido;     // what the field shows afterwards
    const char* descricao;  // the display that describes it, and its text
    QString textoDescricao;
    friend void PrintTo(const Pesquisa& caso, std::ostream* os) { *os << caso.nome; }
};

class PesquisasCabecalho : public FixturePagar, public ::testing::WithParamInterface<Pesquisa> {};

TEST_P(PesquisasCabecalho, ListsWhatTheUserMayChooseAndFillsTheChoice)
{
    const Pesquisa& caso = GetParam();
    // A contract without a supplier of its own is listed when its kind names the titles' supplier.
    db.insert(QStringLiteral("ZORVA_FIN.TIPO_CONTRATO"),
              {{"ID_TIPO_CONTRATO", 1}, {"TIPO", "FO"}, {"CODIGO_FORNECEDOR_TIT", kOutroFornecedor}});
    // Contract 31 belongs to the supplier typed below and is listed; 32 belongs to another and
    // must be missing. 33 has no supplier of its own and is expected through its kind.
    db.insert(QStringLiteral("ZORVA_FIN.CONTRATO"), {{"ID_CONTRATO", 31}, {"ID_TIPO_CONTRATO", 1}, {"CODIGO_FORNECEDOR", kFornecedor}});
    db.insert(QStringLiteral("ZORVA_FIN.CONTRATO"), {{"ID_CONTRATO", 32}, {"ID_TIPO_CONTRATO", 1}, {"CODIGO_FORNECEDOR", kOutroFornecedor}});
    db.insert(QStringLiteral("ZORVA_FIN.CONTRATO"), {{"ID_CONTRATO", 33}, {"ID_TIPO_CONTRATO", 1}});
    listaOculta();
    script.onModal(QStringLiteral("F_Titulo_Pagar_Detalhe"), [&](FormDriver& f) {
        auto& editor = static_cast<TF_Titulo_Pagar_Detalhe&>(f.form());
        // The supplier goes in before the search, since the contract look-up depends on it: with
        // kFornecedor typed, contract 32 stays out of the list.
        f.type(QStringLiteral("DBEdit2"), QString::number(kFornecedor));
        // Only a contract title shows its contract; it also closes the company to changes.
        if (QLatin1String(caso.campo) == QLatin1String("DBEdit18"))
            f.choose(QStringLiteral("RG_Origem"), QStringLiteral("Contratos"));
        QStringList listados;
        // The look-up opens inside the editor, so its handler is registered from within the
        // editor's handler and before the key press. It can fill listados by reference because the
        // press returns after the dialog has closed.
        script.onModal(QString::fromLatin1(caso.formulario), [&](FormDriver& p) {
            // The two look-up forms are separate globals, each with its own query, so the form's
            // name decides which one is read.
            db::Dataset& consulta = QLatin1String(caso.formulario) == QLatin1String("F_PesquisaGlobal")
                                        ? *F_PesquisaGlobal->Query
                                        : *F_PesquisaGlobal5->Query;
            // The walk ends past the last row, so Locate has to move the query to the chosen row
            // before B_OK takes it.
            for (consulta.First(); !consulta.Eof(); consulta.Next())
                listados << consulta.Fields(caso.coluna).AsString();
            // A failed ASSERT leaves just this inner handler, before B_OK is clicked; the editor's
            // handler goes on.
            ASSERT_TRUE(consulta.Locate(QString::fromUtf8(caso.coluna_titulo), caso.escolha));
            p.click(QStringLiteral("B_OK"));
        });
        // An empty campo means the button is clicked instead of pressing F3. The pointer is
        // dereferenced here, so a row must give an empty string and never null.
        if (*caso.campo) {
            f.focus(QString::fromLatin1(caso.campo));
            f.pressKey(Qt::Key_F3);
        } else {
            f.click(QString::fromLatin1(caso.botao));
        }
        listados.sort();
        EXPECT_EQ(listados, caso.lista);
        EXPECT_EQ(f.find<ui::TDBEdit>(QString::fromLatin1(caso.campo[0] ? caso.campo : "edtFavorecido")).text(),
                  caso.preenchido);
        // A null descricao skips this check, as for the contract, which has no describing display
        // in the table.
        if (caso.descricao) {
            EXPECT_EQ(f.find<ui::TDBText>(QString::fromLatin1(caso.descricao)).Caption(), caso.textoDescricao);
        }
        (void)editor;
        script.answer(ui::mrNo, QStringLiteral("Dados alterados. Deseja gravar o registro?"));
        f.close();
    });
    lista->B_NovoClick(nullptr);
    EXPECT_TRUE(script.scriptDone());
}

// The row chosen is never the first one listed, so accepting the dialog without moving to the
// choice would fail. The column index differs by look-up: companies are read from column 0, the
// others from column 1.
const Pesquisa kPesquisas[] = {
    {"empresa", "DBEdit20", "b_Empresa", "F_PesquisaGlobal5", 0, {"1", "2"}, QStringLiteral("2"), "Código Empresa",
     QStringLiteral("2"), "DBText2", QStringLiteral("TRANSPORTES DOIS")},
    {"local", "DBEdit13", "B_Local", "F_PesquisaGlobal5", 0, {"1", "2"}, QStringLiteral("2"), "Código Empresa",
     QStringLiteral("2"), "DBText6", QStringLiteral("TRANSPORTES DOIS")},
    {"especie", "DBEdit15", "B_Especie", "F_PesquisaGlobal", 1, {"DUP", "TIT"}, QStringLiteral("TIT"), "Código",
     QStringLiteral("TIT"), "DBText3", QStringLiteral("TITULO")},
    {"fornecedor", "DBEdit2", "b_Fornecedor", "F_PesquisaGlobal5", 1, {"10", "11", "13", "14"}, QStringLiteral("14"),
     "Código", QStringLiteral("14"), "DBText4", QStringLiteral("FORNECEDOR DELTA")},
    {"contrato", "DBEdit18", "B_Contrato", "F_PesquisaGlobal5", 1, {"31", "33"}, QStringLiteral("33"), "Contrato",
     QStringLiteral("33"), nullptr, {}},
};

INSTANTIATE_TEST_SUITE_P(Cabecalho, PesquisasCabecalho, ::testing::ValuesIn(kPesquisas), test::CaseName());

// The supplier look-up shows which suppliers are blocked before one is chosen, in a column of its own.
TEST_F(FixturePagar, TheSupplierSearchMarksABlockedSupplier)
{
    listaOculta();
    script.onModal(QStringLiteral("F_Titulo_Pagar_Detalhe"), [&](FormDriver& f) {
        QStringList mostrados;
        script.onModal(QStringLiteral("F_PesquisaGlobal5"), [&](FormDriver& p) {
            auto& grade = p.find<ui::TDBGrid>(QStringLiteral("DBGrid1"));
            // An ASSERT, so that the handler stops before reading column 4 of a grid that has
            // fewer columns.
            ASSERT_EQ(grade.ColumnCount(), 5);
            EXPECT_EQ(grade.Columns(4).Title(), QStringLiteral("Situação"));
            // Code and situation are joined by a space, so a supplier that is not blocked ends in
            // a blank, as in "10 ", while supplier 11 reads "11 Bloqueado".
            for (int linha = 0; linha < grade.RowCount(); ++linha)
                mostrados << grade.CellText(linha, 1) + QStringLiteral(" ") + grade.CellText(linha, 4);
            p.click(QStringLiteral("B_Cancela"));
        });
        f.focus(QStringLiteral("DBEdit2"));
        f.pressKey(Qt::Key_F3);
        mostrados.sort();
        EXPECT_EQ(mostrados, (QStringList{QStringLiteral("10 "), QStringLiteral("11 Bloqueado"), QStringLiteral("13 "),
                                          QStringLiteral("14 ")}));
        // The look-up was cancelled, yet the question still comes: a new row already holds default
        // values.
        script.answer(ui::mrNo, QStringLiteral("Dados alterados. Deseja gravar o registro?"));
        f.close();
    });
    lista->B_NovoClick(nullptr);
    EXPECT_TRUE(script.scriptDone());
}

TEST_F(FixturePagar, TheFavouredSearchListsTheFavouredOfTheSuppliersAccounts)
{
    // An existing title gives the editor its supplier, 10, so the test opens it through B_Altera
    // and types nothing.
    titulo(1, 10);
    mostraLista();
    posiciona(1);
    script.onModal(QStringLiteral("F_Titulo_Pagar_Detalhe"), [&](FormDriver& f) {
        auto& editor = static_cast<TF_Titulo_Pagar_Detalhe&>(f.form());
        editor.PageControl1->setActivePage(editor.tbFavorecido);
        QStringList listados;
        script.onModal(QStringLiteral("F_PesquisaGlobal5"), [&](FormDriver& p) {
            for (F_PesquisaGlobal5->Query->First(); !F_PesquisaGlobal5->Query->Eof(); F_PesquisaGlobal5->Query->Next())
                listados << F_PesquisaGlobal5->Query->Fields(1).AsString() + QStringLiteral(" ")
                                + F_PesquisaGlobal5->Query->Fields(2).AsString();
            // One row is expected, so B_OK can take it without a Locate after the walk.
            p.click(QStringLiteral("B_OK"));
        });
        f.click(QStringLiteral("btnFavorecido"));
        // Comparing the whole list also shows that no account of another supplier is offered. The
        // bank display is then filled from the chosen account.
        EXPECT_EQ(listados, QStringList{QStringLiteral("FAVORECIDO GAMA 98765-0")});
        EXPECT_EQ(editor.DBText_BancoFav->Caption(), QStringLiteral("341-ITAU"));
        script.answer(ui::mrNo, QStringLiteral("Dados alterados. Deseja gravar o registro?"));
        f.close();
    });
    lista->B_Altera->Click();
    EXPECT_TRUE(script.scriptDone());
}

} // namespace
} // namespace zorva::pagar_test
