// A bank's bar-code layout types and their field rows: one default type per bank, the field
// rows' order and column checks (never a key of the modality row), the deletion that asks before
// anything goes, the copy to another bank, and the type save, copy and deletion failing at each
// of their writes.
#include "FixtureBanco.h"
#include "main/CaseName.h"

#include "database/FaultInjector.h"
#include "payment_modalities/U_Copia_Config_Boleto.h"
#include "payment_modalities/U_TipoCodBar.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/StdCtrls.h"

#include <QRegularExpression>

namespace zorva::banco_test {
namespace {

// Shared ground of the bar-code type tests: abaTipos drives the bank editor to the type tab, while
// tipos, campos and foto read the stored result back from the database, independently of what the
// editor's datasets hold. The expected texts assume the starting rows that volta writes further
// down: types 5 and 6 of bank 237, with two field rows under type 5.
class TiposCodBar : public Bancos {
protected:
    // The type tab of bank 237 with type `tipo` current; `conduz` drives the bank editor.
    void abaTipos(int tipo, const std::function<void(test::FormDriver&)>& conduz, int bancoEditado = 237)
    {
        editaBanco(bancoEditado, [&](test::FormDriver& d) {
            d.find<ui::TPageControl>(QStringLiteral("PageControl1"))
                .setActivePage(&d.find<ui::TTabSheet>(QStringLiteral("TabTipoCodBar")));
            // Zero leaves the list on whatever row it opened with, for tests that add a type or
            // use a bank without any.
            if (tipo) {
                EXPECT_TRUE(d.find<TF_Banco_Detalhe>(QStringLiteral("F_Banco_Detalhe"))
                                .Q_TipoCodBar->Locate(QStringLiteral("ID_TIPO_CODBAR"), tipo));
            }
            conduz(d);
            // The steps in conduz may have closed the editor already, and it must not be closed
            // twice.
            if (d.isOpen())
                d.close();
        });
    }
    // One text for the whole table, ordered by key, so a single comparison also catches an extra
    // or missing type. Type 5 as the default reads "5:237:PADRÃO FEBRABAN:1".
    QString tipos()
    {
        db::Dataset q;
        q.SetDatabaseName(QStringLiteral("Data_Base"));
        // The dash keeps a null default flag apart from a stored 0. TO_CHAR is needed because NVL
        // would otherwise try to turn the dash into a number.
        q.SQL.SetText(QStringLiteral("SELECT ID_TIPO_CODBAR || ':' || CODIGO_BANCO || ':' || DESCRICAO || ':' ||"
                                     " NVL(TO_CHAR(CODIGO_BARRA_PADRAO), '-') L FROM ZORVA_FIN.TIPO_CODBAR ORDER BY ID_TIPO_CODBAR"));
        q.Open();
        QStringList r;
        for (q.First(); !q.Eof(); q.Next())
            r << q.Fields(0).AsString();
        return r.join(QStringLiteral(" | "));
    }
    // Field rows of one type, bar code (TIPO 0) before typeable line (TIPO 1) and by ORDEM within
    // each. A type without rows gives an empty text, which is how the tests check that they are
    // gone.
    QString campos(int tipo)
    {
        db::Dataset q;
        q.SetDatabaseName(QStringLiteral("Data_Base"));
        q.SQL.SetText(QStringLiteral("SELECT TIPO || ':' || ORDEM || ':' || NOME_CAMPO || ':' || POSICAO || ':' || TAMANHO ||"
                                     " ':' || NVL(TO_CHAR(CODIGO_BANCO), '-') L FROM ZORVA_FIN.CONFIG_BOLETO"
                                     " WHERE ID_TIPO_CODBAR = :T ORDER BY TIPO, ORDEM"));
        q.ParamByName(QStringLiteral("T")).SetValue(tipo);
        q.Open();
        QStringList r;
        for (q.First(); !q.Eof(); q.Next())
            r << q.Fields(0).AsString();
        return r.join(QStringLiteral(" | "));
    }
    // Stored data with the keys the sequences draw left out: a retry draws new ones.
    test::Snapshot foto()
    {
        // Masks only four-digit keys that start with 1, the range the sequences draw from here:
        // ID_TIPO_CODBAR=1003 becomes ID_TIPO_CODBAR=#, while the fixed keys 5, 6, 50 and 51 stay
        // readable and are still compared.
        static const QRegularExpression chave(QStringLiteral("(ID_TIPO_CODBAR|ID_CONFIG_BOLETO|SEQUENCIAL_CONFIG_BOLETO)=1\\d{3}"));
        test::Snapshot f = test::snapshot(db);
        for (auto& [tabela, linhas] : f) {
            for (QString& linha : linhas)
                linha.replace(chave, QStringLiteral("\\1=#"));
            // Sorted again after the masking, so that rows whose original keys differed between
            // two runs still line up.
            linhas.sort();
        }
        return f;
    }
};

// Type 5 is the default at the start. Ticking type 6 as well must be refused with the form left
// open; moving the default takes two saves.
TEST_F(TiposCodBar, UmSoTipoPadraoPorBanco)
{
    abaTipos(6, [&](test::FormDriver& d) {
        auto& grade = d.find<ui::TcxGrid>(QStringLiteral("grdTipoCodBar"));
        ASSERT_EQ(grade.RowCount(), 2);
        // Row 0 is type 5, not selected, so the colour of a default type shows; row 1 is type 6,
        // current through abaTipos, and has the colour of the selection.
        EXPECT_EQ(grade.CellStyle(0, 1).FontColor, ui::clBlue) << "the default type";
        EXPECT_EQ(grade.CellStyle(1, 1).FontColor, ui::clWhite) << "the selected row";
        script.onModal(QStringLiteral("F_TipoCodBar"), [&](test::FormDriver& t) {
            t.click(QStringLiteral("DBCheckBox1"));
            script.acknowledge(QStringLiteral("Operação não permitida! Já existe um Tipo de Codigo de Barras Padrão para este Banco."));
            t.click(QStringLiteral("B_Grava"));
            EXPECT_EQ(script.prompts().back().title, QStringLiteral(".:: Informação ::."));
            EXPECT_TRUE(t.isOpen());
            // The refused tick is still pending, so closing the form asks about it; No discards it
            // and type 6 stays as it was.
            script.answer(ui::mrNo);
            t.close();
        });
        d.click(QStringLiteral("B_ModificaTipo"));
        // Unticked on the default first, then ticked on the other one: accepted.
        auto& lista = *d.find<TF_Banco_Detalhe>(QStringLiteral("F_Banco_Detalhe")).Q_TipoCodBar;
        // The order matters: while type 5 is still the default, saving type 6 as default would be
        // refused as above. The same click on the check box clears it for 5 and sets it for 6.
        for (const auto& [tipo, clique] : {std::pair{5, "desmarca"}, std::pair{6, "marca"}}) {
            SCOPED_TRACE(clique);
            ASSERT_TRUE(lista.Locate(QStringLiteral("ID_TIPO_CODBAR"), tipo));
            script.onModal(QStringLiteral("F_TipoCodBar"), [&](test::FormDriver& t) {
                t.click(QStringLiteral("DBCheckBox1"));
                t.click(QStringLiteral("B_Grava"));
            });
            d.click(QStringLiteral("B_ModificaTipo"));
        }
    });
    // Clearing the box stores 0 and not null, hence the 0 after type 5 instead of a dash.
    EXPECT_EQ(tipos(), QStringLiteral("5:237:PADRÃO FEBRABAN:0 | 6:237:CONVÊNIO:1"));
}

// Builds a new type with three field rows through nested forms. It checks which column names are
// accepted, how the order is numbered for each kind of row, and that nothing typed is lost when
// the type is saved.
TEST_F(TiposCodBar, CamposDoTipoAceitamSoColunasDeDadosDaModalidade)
{
    abaTipos(0, [&](test::FormDriver& d) {
        script.onModal(QStringLiteral("F_TipoCodBar"), [&](test::FormDriver& t) {
            t.type(QStringLiteral("DBEdit1"), QStringLiteral("CONCESSIONÁRIA"));
            // The first row: order 1 and the bar code; a name in lower case, a key and then a data
            // column.
            script.onModal(QStringLiteral("F_Config_Boleto"), [&](test::FormDriver& c) {
                EXPECT_EQ(c.find<ui::TDBEdit>(QStringLiteral("edtOrdem")).text(), QStringLiteral("1"));
                EXPECT_EQ(c.find<ui::TDBRadioGroup>(QStringLiteral("rgTipo")).Value(), QStringLiteral("0"));
                // The first name is a real data column refused only for its lower case, as the
                // same name in capitals is accepted below; the other two are keys of the modality
                // row.
                for (const char* recusado : {"valor_documento", "SEQUENCIAL_TITULO_PAGAR", "ID_TITULO_PAGAR_MODALIDADE"}) {
                    SCOPED_TRACE(recusado);
                    ASSERT_TRUE(c.focus(QStringLiteral("edtCampo")));
                    c.pressKey(Qt::Key_A, Qt::ControlModifier);
                    c.type(QStringLiteral("edtCampo"), QLatin1String(recusado));
                    // Leaving the field triggers the check, so the answer has to be ready before
                    // the focus moves.
                    script.acknowledge(QStringLiteral("Nome de Campo Inválido!"));
                    EXPECT_TRUE(c.focus(QStringLiteral("edtPosicao"))) << "the focus moves on";
                    // A refused name must not be copied into the description, as an accepted one
                    // is.
                    EXPECT_EQ(c.find<ui::TDBEdit>(QStringLiteral("edtDescricao")).text(), QString());
                    // Needed a second time: leaving the field does not hold the user back, so the
                    // save checks the name again and keeps the form open.
                    script.acknowledge(QStringLiteral("Nome de Campo Inválido!"));
                    c.click(QStringLiteral("B_Grava"));
                    EXPECT_TRUE(c.isOpen());
                }
                ASSERT_TRUE(c.focus(QStringLiteral("edtCampo")));
                c.pressKey(Qt::Key_A, Qt::ControlModifier);
                c.type(QStringLiteral("edtCampo"), QStringLiteral("VALOR_DOCUMENTO"));
                ASSERT_TRUE(c.focus(QStringLiteral("edtPosicao")));
                EXPECT_EQ(c.find<ui::TDBEdit>(QStringLiteral("edtDescricao")).text(), QStringLiteral("VALOR_DOCUMENTO"))
                    << "a new row's empty description takes the column's name";
                c.type(QStringLiteral("edtPosicao"), QStringLiteral("38"));
                c.type(QStringLiteral("edtTamanho"), QStringLiteral("10"));
                // Moves this row from the default kind 0 to kind 1, which leaves the bar code
                // without rows and its order free to start at 1.
                c.choose(QStringLiteral("rgTipo"), QStringLiteral("Linha Digitável"));
                c.click(QStringLiteral("B_Grava"));
            });
            t.click(QStringLiteral("B_Adiciona"));
            // The typeable line's row does not count for the bar code's order.
            for (const char* coluna : {"MOEDA", "CODIGO_BANCO"}) {
                script.onModal(QStringLiteral("F_Config_Boleto"), [&](test::FormDriver& c) {
                    c.type(QStringLiteral("edtCampo"), QLatin1String(coluna));
                    c.type(QStringLiteral("edtPosicao"), QStringLiteral("4"));
                    c.type(QStringLiteral("edtTamanho"), QStringLiteral("1"));
                    c.click(QStringLiteral("B_Grava"));
                });
                t.click(QStringLiteral("B_Adiciona"));
            }
            auto& grade = t.find<ui::TcxGrid>(QStringLiteral("cxGrid1"));
            ASSERT_EQ(grade.RowCount(), 3);
            // The grid groups by kind and not by entry: the typeable line's row was added first
            // and is shown last.
            EXPECT_EQ(grade.CellText(0, 0), QStringLiteral("Código Barra"));
            EXPECT_EQ(grade.CellText(2, 0), QStringLiteral("Linha Digitável"));
            t.click(QStringLiteral("B_Grava"));
        });
        d.click(QStringLiteral("B_AdicionaTipo"));
    });
    // The key comes from a sequence that runs above the fixed 5 and 6, so the highest one is the
    // type just saved.
    const int novo = db.scalar(QStringLiteral("SELECT MAX(ID_TIPO_CODBAR) FROM ZORVA_FIN.TIPO_CODBAR")).toInt();
    // section with start 2 skips types 5 and 6 and leaves the new one. Its untouched check box is
    // stored as 0.
    EXPECT_EQ(tipos().section(QStringLiteral(" | "), 2), QStringLiteral("%1:237:CONCESSIONÁRIA:0").arg(novo));
    EXPECT_EQ(campos(novo), QStringLiteral("0:1:MOEDA:4:1:- | 0:2:CODIGO_BANCO:4:1:- | 1:1:VALOR_DOCUMENTO:38:10:-"));
}

// Two questions precede the deletion, first about the field rows and then about the type. Three
// attempts go through No to the second, No to the first and Yes to both; only the last may delete
// anything.
TEST_F(TiposCodBar, ExclusaoPerguntaAntesEApagaTipoECamposJuntos)
{
    abaTipos(5, [&](test::FormDriver& d) {
        script.answer(ui::mrYes, QStringLiteral("Existem registros de campos para esse tipo de CodBar.\nDeseja excluir eles para poder continuar?"));
        script.answer(ui::mrNo, QStringLiteral("Deseja excluir registro?"));
        d.click(QStringLiteral("B_ExcluiTipo"));
        EXPECT_EQ(campos(5), QStringLiteral("0:1:CODIGO_BANCO:1:3:- | 0:2:VALOR_DOCUMENTO:10:10:-"))
            << "a No to the second question keeps the field rows too";
        // A No here ends the attempt, so no answer is scripted for the second question.
        script.answer(ui::mrNo, QStringLiteral("Existem registros de campos"));
        d.click(QStringLiteral("B_ExcluiTipo"));
        script.answer(ui::mrYes, QStringLiteral("Existem registros de campos"));
        script.answer(ui::mrYes, QStringLiteral("Deseja excluir registro?"));
        d.click(QStringLiteral("B_ExcluiTipo"));
    });
    EXPECT_EQ(tipos(), QStringLiteral("6:237:CONVÊNIO:-"));
    EXPECT_EQ(campos(5), QString());
    // Bank 341 has no types, so both deleting and copying must stop at a message instead of
    // working on an empty list.
    abaTipos(0, [&](test::FormDriver& d) {
        script.acknowledge(QStringLiteral("Não foi encontrado nenhum \"Tipo de CodBar\" para ser excluído!"));
        d.click(QStringLiteral("B_ExcluiTipo"));
        EXPECT_EQ(script.prompts().back().title, QStringLiteral(".:: Advertência ::."));
        script.acknowledge(QStringLiteral("Não foi encontrado nenhum \"Tipo de CodBar\" para ser copiado!"));
        d.click(QStringLiteral("B_CopiaTipo"));
    }, 341);
}

// Copies type 5, the default of bank 237, to bank 341, first with an unknown bank and then with
// one picked in the search form. The copy function is then called directly for the cases the
// screen does not reach.
TEST_F(TiposCodBar, CopiaParaOutroBancoNuncaComoPadrao)
{
    abaTipos(5, [&](test::FormDriver& d) {
        script.onModal(QStringLiteral("F_Copia_Config_Boleto"), [&](test::FormDriver& c) {
            EXPECT_EQ(c.find<ui::TLabel>(QStringLiteral("lblBancoOrigem")).Caption(), QStringLiteral("237 - BANCO BRADESCO S.A."));
            EXPECT_EQ(c.find<ui::TLabel>(QStringLiteral("lblTipoCodBar")).Caption(), QStringLiteral("5 - PADRÃO FEBRABAN"));
            c.type(QStringLiteral("edtBancoDestino"), QStringLiteral("777"));
            script.acknowledge(QStringLiteral("Banco Destino informado (777) não encontrado !\nInforme um Banco válido!"));
            c.click(QStringLiteral("B_OK"));
            EXPECT_TRUE(c.isOpen());
            // A third form on top of the copy form; its handler has to be registered before the
            // button that opens it is clicked.
            script.onModal(QStringLiteral("F_PesquisaGlobal"), [](test::FormDriver& p) {
                p.type(QStringLiteral("Word_Search"), QStringLiteral("ITA"));
                p.click(QStringLiteral("B_Pesquisa"));
                p.click(QStringLiteral("B_OK"));
            });
            c.click(QStringLiteral("btnBancoDestino"));
            EXPECT_EQ(c.find<ui::TEdit>(QStringLiteral("edtBancoDestino")).text(), QStringLiteral("341"));
            EXPECT_EQ(c.find<ui::TLabel>(QStringLiteral("lblNomeBancoDestino")).Caption(), QStringLiteral("ITAÚ UNIBANCO S.A."));
            c.click(QStringLiteral("B_OK"));
        });
        d.click(QStringLiteral("B_CopiaTipo"));
        // The copy belongs to another bank, so the list must return to the type the user had
        // selected.
        EXPECT_EQ(d.find<TF_Banco_Detalhe>(QStringLiteral("F_Banco_Detalhe"))
                      .Q_TipoCodBar->FieldByName(QStringLiteral("ID_TIPO_CODBAR")).AsInteger(),
                  5)
            << "back on the copied type";
    });
    // The source has default flag 1 and the copy has none: carrying it over could give the target
    // bank a second default type.
    EXPECT_EQ(tipos(), QStringLiteral("5:237:PADRÃO FEBRABAN:1 | 6:237:CONVÊNIO:- | 1000:341:PADRÃO FEBRABAN:-"));
    // The copied field rows carry the target bank 341, whereas the originals under type 5 have no
    // bank stored.
    EXPECT_EQ(campos(1000), QStringLiteral("0:1:CODIGO_BANCO:1:3:341 | 0:2:VALOR_DOCUMENTO:10:10:341"));
    // A type without field rows, to its own bank.
    EXPECT_EQ(CopiaTipoCodBar(6, 237).toInt(), 1001);
    EXPECT_EQ(campos(1001), QString());
    // A null result tells the caller that the source type does not exist. The count of 4 below
    // covers types 5, 6, 1000 and 1001, so this call added none.
    EXPECT_TRUE(CopiaTipoCodBar(99, 237).isNull()) << "no source type: nothing written";
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_FIN.TIPO_CODBAR")), 4);
}

// Each of the three paths with a write failing at each point: the database as before, one
// message, and a retry that stores what an undisturbed run stores.
struct Caminho {
    const char* nome;
    // Empty where the user sees the error text of the failed write itself; the test then expects
    // the injector's message.
    const char* mensagem; // what the user is told of the failure
    bool repeteNaTela;    // the retry is the editor's save again; otherwise the whole action again
};

// The names are compared in faz, where the last branch takes whatever is neither of the first two,
// so a new path needs its own branch there or it would run the deletion.
const Caminho kCaminhos[] = {
    {"GravacaoDoTipo", "", true},
    {"Copia", "Problemas ao Copiar Tipo. Processo Cancelado!", false},
    {"Exclusao", "", false},
};

// Runs each of the three actions through the screen with hooks around the write, so the same steps
// serve to count the writes, to make one fail and to repeat the action.
class FalhasTipoCodBar : public TiposCodBar, public ::testing::WithParamInterface<Caminho> {
protected:
    // The path on bank 237's type 5: `antes` just before the write, `depois` just after it, then
    // (for the type's save) the save once more.
    void faz(test::FormDriver& d, const std::function<void()>& antes, const std::function<void()>& depois)
    {
        const std::string nome = GetParam().nome;
        if (nome == "GravacaoDoTipo") {
            script.onModal(QStringLiteral("F_TipoCodBar"), [&](test::FormDriver& t) {
                t.type(QStringLiteral("DBEdit1"), QStringLiteral("NOVO TIPO"));
                // Called after the typing and right before the save, so that only the writes of
                // the save itself are counted or made to fail.
                antes();
                t.click(QStringLiteral("B_Grava"));
                depois();
                // A successful save has closed the form, so the second click happens only after a
                // failure and is then the retry.
                if (t.isOpen())
                    t.click(QStringLiteral("B_Grava"));
            });
            d.click(QStringLiteral("B_AdicionaTipo"));
        } else if (nome == "Copia") {
            script.onModal(QStringLiteral("F_Copia_Config_Boleto"), [&](test::FormDriver& c) {
                c.type(QStringLiteral("edtBancoDestino"), QStringLiteral("341"));
                antes();
                c.click(QStringLiteral("B_OK"));
            });
            d.click(QStringLiteral("B_CopiaTipo"));
            // Runs after the click has returned, when the copy form is gone and the editor has
            // finished its own handling of the failure.
            depois();
        } else {
            // A failed deletion leaves the list on another row: the user goes back to the type.
            d.find<TF_Banco_Detalhe>(QStringLiteral("F_Banco_Detalhe")).Q_TipoCodBar->Locate(QStringLiteral("ID_TIPO_CODBAR"), 5);
            // Both answers are scripted on each call, because a repeated deletion asks the two
            // questions again.
            script.answer(ui::mrYes, QStringLiteral("Existem registros de campos"));
            script.answer(ui::mrYes, QStringLiteral("Deseja excluir registro?"));
            antes();
            d.click(QStringLiteral("B_ExcluiTipo"));
            depois();
        }
    }
    // Puts the two tables back to the starting data between failure points. Field rows go before
    // the types they refer to, and on the way back the types come first. The values must equal
    // those of the fixture; the comparison with inicial after each call fails if the two drift
    // apart.
    void volta()
    {
        db.exec(QStringLiteral("DELETE FROM ZORVA_FIN.CONFIG_BOLETO"));
        db.exec(QStringLiteral("DELETE FROM ZORVA_FIN.TIPO_CODBAR"));
        db.insert(QStringLiteral("ZORVA_FIN.TIPO_CODBAR"),
                  {{"ID_TIPO_CODBAR", 5}, {"CODIGO_BANCO", 237}, {"DESCRICAO", "PADRÃO FEBRABAN"}, {"CODIGO_BARRA_PADRAO", 1}});
        // The default flag is left out, so it is null for type 6 and reads as a dash in tipos.
        db.insert(QStringLiteral("ZORVA_FIN.TIPO_CODBAR"), {{"ID_TIPO_CODBAR", 6}, {"CODIGO_BANCO", 237}, {"DESCRICAO", "CONVÊNIO"}});
        for (const auto& [id, ordem, campo, posicao, tamanho] :
             {std::tuple{50, 1, "CODIGO_BANCO", 1, 3}, {51, 2, "VALOR_DOCUMENTO", 10, 10}})
            db.insert(QStringLiteral("ZORVA_FIN.CONFIG_BOLETO"),
                      {{"ID_CONFIG_BOLETO", id}, {"ID_TIPO_CODBAR", 5}, {"TIPO", 0}, {"ORDEM", ordem}, {"NOME_CAMPO", campo},
                       {"POSICAO", posicao}, {"TAMANHO", tamanho}, {"DESCRICAO", campo}});
    }
};

// A first undisturbed run counts the writes of the action and records the result to aim for. The
// action is then run once for each write, with that write failing, and afterwards repeated without
// a fault. With three writes counted, the loop makes the first, the second and the third fail in
// turn.
TEST_P(FalhasTipoCodBar, CadaEscritaQueFalhaNaoDeixaNadaEARepeticaoFazOMesmo)
{
    const Caminho& caminho = GetParam();
    const test::Snapshot inicial = foto();
    int pontos = 0;
    {
        // Kept in its own block so that the counting injector is gone before the loop creates the
        // failing ones.
        test::FaultInjector contagem(db);
        // clear drops the writes made while the editor was being opened, and the count is read as
        // soon as the action ends.
        abaTipos(5, [&](test::FormDriver& d) { faz(d, [&] { contagem.clear(); }, [&] { pontos = contagem.writes(); }); });
    }
    const test::Snapshot esperado = foto();
    // If the action changed nothing, or made no write, the comparisons below would pass without
    // proving anything.
    ASSERT_NE(test::diff(inicial, esperado), QString());
    ASSERT_GT(pontos, 0);
    for (int ponto = 1; ponto <= pontos; ++ponto) {
        SCOPED_TRACE(ponto);
        // The retry of the previous point has stored its result, and the undisturbed run did so
        // before the first.
        volta();
        ASSERT_EQ(test::diff(inicial, foto()), QString());
        test::FaultInjector falhas(db);
        abaTipos(5, [&](test::FormDriver& d) {
            auto antes = [&] {
                falhas.failAt(ponto);
                // An empty mensagem points at its terminating zero, which selects the injector's
                // text.
                script.acknowledge(*caminho.mensagem ? QString::fromUtf8(caminho.mensagem) : test::FaultInjector::message());
            };
            auto depois = [&] {
                // Without this, a fault that never struck would look like an action that coped
                // with it.
                EXPECT_TRUE(falhas.fired());
                // The failed action must have ended its transaction; one left open would hide
                // partial writes or take the retry in with them.
                EXPECT_FALSE(db.connection().inTransaction());
                EXPECT_EQ(test::diff(inicial, foto()), QString());
                // Disarms the injector before the retry, which for the type's save follows at once
                // inside faz.
                falhas.clear();
            };
            faz(d, antes, depois);
            // Copy and deletion have left their form or question behind, so the user starts the
            // whole action again, this time with empty hooks.
            if (!caminho.repeteNaTela)
                faz(d, [] {}, [] {});
        });
        // The retry draws new sequence keys, so the comparison relies on the masking in foto.
        EXPECT_EQ(test::diff(esperado, foto()), QString());
    }
}

INSTANTIATE_TEST_SUITE_P(TiposCodBar, FalhasTipoCodBar, ::testing::ValuesIn(kCaminhos), zorva::test::CaseName());

} // namespace
} // namespace zorva::banco_test
