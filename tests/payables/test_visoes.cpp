// The read-only views around a title: the due dates of its inbound invoice, the conversion it
// took part in, its exchange rate and the advance titles that paid it.
#include "FixturePagar.h"

#include "platform/ui/Control.h"

#include <QFile>

namespace zorva::pagar_test {
namespace {

using test::FormDriver;

class Visoes : public FixturePagar {
protected:
    // The editor on `chave`, on the tab `aba`.
    void abre(qint64 chave, ui::TTabSheet* TF_Titulo_Pagar_Detalhe::*aba,
              const std::function<void(FormDriver&, TF_Titulo_Pagar_Detalhe&)>& age)
    {
        listaOculta();
        posiciona(chave);
        script.onModal(QStringLiteral("F_Titulo_Pagar_Detalhe"), [&](FormDriver& f) {
            auto& editor = static_cast<TF_Titulo_Pagar_Detalhe&>(f.form());
            editor.PageControl1->setActivePage(editor.*aba);
            age(f, editor);
            lista->Q_TituloPagar->Cancel();
            f.close();
        });
        lista->B_AlteraClick(nullptr);
        EXPECT_TRUE(script.scriptDone());
    }
    static QStringList coluna(const ui::TDBGrid& grade, const char* campo)
    {
        QStringList valores;
        for (int i = 0; i < grade.RowCount(); ++i)
            valores << grade.Row(i).DisplayText(QString::fromLatin1(campo));
        return valores;
    }
};

TEST_F(Visoes, TheInvoiceListsEachOfItsTitlesOnce)
{
    db.insert(QStringLiteral("ZORVA_MAT.NOTA_ENTRADA"), {{"SEQUENCIAL_NOTA_ENTRADA", 77}, {"NOTA_ENTRADA", 4512}});
    titulo(1, 10, {{"ORIGEM", "M"}, {"SEQUENCIAL_NOTA_ENTRADA", 77}, {"VALOR", 1000.0}, {"DATA_EMISSAO", hoje(-3)}});
    titulo(2, 20, {{"ORIGEM", "D"}, {"VALOR", 250.5}, {"DATA_EMISSAO", hoje(-2)}});
    titulo(3, 30, {{"ORIGEM", "M"}, {"SEQUENCIAL_NOTA_ENTRADA", 77}, {"VALOR", 80.0}, {"DATA_EMISSAO", hoje(-1)},
                   {"VALOR_PAGO", 30.0}});
    titulo(4, 30, {{"ORIGEM", "M"}, {"SEQUENCIAL_NOTA_ENTRADA", 78}});
    // Title 1 is on the invoice's list through its own due date.
    for (qint64 chave : {1, 2, 3})
        db.insert(QStringLiteral("ZORVA_MAT.VENCIMENTOS_NOTA"), {{"SEQUENCIAL_NOTA_ENTRADA", 77}, {"SEQUENCIAL_TITULO_PAGAR", chave}});
    abre(1, &TF_Titulo_Pagar_Detalhe::TabSheet6, [&](FormDriver& f, TF_Titulo_Pagar_Detalhe&) {
        script.onModal(QStringLiteral("F_Titulo_Pagar_Vencimentos_Notas_Entrada"), [&](FormDriver& v) {
            EXPECT_EQ(v.form().windowTitle(), QStringLiteral("Vencimentos da Nota de Entrada"));
            const auto& grade = v.find<ui::TDBGrid>(QStringLiteral("DBGrid1"));
            EXPECT_EQ(coluna(grade, "SEQUENCIAL_TITULO_PAGAR"), (QStringList{"1", "2", "3"}));
            EXPECT_EQ(coluna(grade, "ORIGEM"),
                      (QStringList{QStringLiteral("Notas de Entradas"), QStringLiteral("Outras Despesas"),
                                   QStringLiteral("Notas de Entradas")}));
            EXPECT_EQ(coluna(grade, "VALOR"), (QStringList{"1.000,00", "250,50", "80,00"}));
            EXPECT_EQ(coluna(grade, "VALOR_ABERTO"), (QStringList{"1.000,00", "250,50", "50,00"}));
            EXPECT_EQ(coluna(grade, "VALOR_LIQUIDADO"), (QStringList{"0,00", "0,00", "30,00"}));
            v.close();
        });
        f.click(QStringLiteral("b_Vencimentos"));
    });
}

TEST_F(Visoes, TheConversionShowsBothSidesWithTheTitleStandingOut)
{
    db.insert(QStringLiteral("ZORVA_FIN.CONVERSAO_TITULO_PAGAR"),
              {{"SEQUENCIAL_CONVERSAO", 5}, {"CODIGO_EMPRESA", 1}, {"DATA_CONVERSAO", hoje(-1)}});
    titulo(1, 10, {{"VALOR", 100.0}});
    titulo(2, 10, {{"VALOR", 200.0}});
    titulo(3, 40, {{"VALOR", 260.0}, {"ORIGEM", "O"}});
    db.insert(QStringLiteral("ZORVA_FIN.ITEM_CONVERSAO_PAGAR"),
              {{"SEQUENCIAL_CONVERSAO", 5}, {"SEQUENCIAL_TITULO_ORIGEM", 1}, {"SEQUENCIAL_TITULO_DESTINO", 3},
               {"VALOR_CONVERTIDO", 60.0}});
    db.insert(QStringLiteral("ZORVA_FIN.ITEM_CONVERSAO_PAGAR"),
              {{"SEQUENCIAL_CONVERSAO", 5}, {"SEQUENCIAL_TITULO_ORIGEM", 2}, {"SEQUENCIAL_TITULO_DESTINO", 3},
               {"VALOR_CONVERTIDO", 200.0}});
    abre(3, &TF_Titulo_Pagar_Detalhe::tbs_Conversao, [&](FormDriver&, TF_Titulo_Pagar_Detalhe& editor) {
        EXPECT_TRUE(editor.tbs_Conversao->TabVisible());
        EXPECT_EQ(coluna(*editor.dbg_Origem, "SEQUENCIAL_TITULO_PAGAR"), (QStringList{"1", "2"}));
        EXPECT_EQ(coluna(*editor.dbg_Origem, "VALOR"), (QStringList{"60,00", "200,00"})) << "the part converted";
        EXPECT_EQ(coluna(*editor.dbg_Destino, "SEQUENCIAL_TITULO_PAGAR"), QStringList{"3"});
        EXPECT_EQ(coluna(*editor.dbg_Destino, "VALOR"), QStringList{"260,00"});
        EXPECT_EQ(editor.dbg_Destino->CellStyle(0, 0).FontColor, ui::clNavy);
        EXPECT_TRUE(editor.dbg_Destino->CellStyle(0, 0).Bold);
        EXPECT_EQ(editor.dbg_Origem->CellStyle(0, 0).FontColor, ui::clBlack);
        EXPECT_FALSE(editor.dbg_Origem->CellStyle(0, 0).Bold);
    });
}

TEST_F(Visoes, TheAdvancesThatPaidTheTitle)
{
    titulo(1, 10, {{"VALOR", 500.0}});
    titulo(8, -30, {{"ORIGEM", "A"}, {"NUMERO_TITULO", "AD-8"}, {"VALOR", 300.0}, {"DATA_BAIXA", hoje(-5)}});
    titulo(9, -20, {{"ORIGEM", "A"}, {"NUMERO_TITULO", "AD-9"}, {"VALOR", 150.0}});
    db.insert(QStringLiteral("ZORVA_FIN.PAGAMENTO_TIT_COM_ADIANTAMENTO"),
              {{"ID_PAGAMENTO_TIT_ADIANTAMENTO", 1}, {"SEQUENCIAL_TITULO_PAGAR", 1}, {"SEQUENCIAL_TITULO_ADIANTAMENTO", 8},
               {"VALOR_PAGO", 300.0}});
    db.insert(QStringLiteral("ZORVA_FIN.PAGAMENTO_TIT_COM_ADIANTAMENTO"),
              {{"ID_PAGAMENTO_TIT_ADIANTAMENTO", 2}, {"SEQUENCIAL_TITULO_PAGAR", 1}, {"SEQUENCIAL_TITULO_ADIANTAMENTO", 9},
               {"VALOR_PAGO", 120.5}});
    abre(1, &TF_Titulo_Pagar_Detalhe::tabTitulosAdiantamento, [&](FormDriver&, TF_Titulo_Pagar_Detalhe& editor) {
        EXPECT_TRUE(editor.tabTitulosAdiantamento->TabVisible());
        EXPECT_FALSE(editor.tbs_Conversao->TabVisible());
        EXPECT_EQ(coluna(*editor.dbgTitulosAdiantamento, "NUMERO_TITULO"), (QStringList{"AD-8", "AD-9"}));
        EXPECT_EQ(coluna(*editor.dbgTitulosAdiantamento, "RAZAO_SOCIAL"),
                  (QStringList{"FORNECEDOR ALFA", "FORNECEDOR ALFA"}));
        EXPECT_EQ(coluna(*editor.dbgTitulosAdiantamento, "TOTAL_PAGO"), (QStringList{"420,50", "420,50"}));
    });
}

TEST_F(Visoes, TheExchangeRateOfAContractTitleIsItsOwn)
{
    db.insert(QStringLiteral("ZORVA_FIN.COTACAO_INDICE"), {{"CODIGO_INDICE", 2}, {"DATA", hoje(-10)}, {"VALOR", 5.25}});
    db.insert(QStringLiteral("ZORVA_FIN.COTACAO_INDICE"), {{"CODIGO_INDICE", 2}, {"DATA", hoje(-1)}, {"VALOR", 5.5}});
    titulo(1, 10, {{"CODIGO_INDICE", 2}});
    titulo(2, 10, {{"CODIGO_INDICE", 2}, {"ORIGEM", "T"}});
    db.insert(QStringLiteral("ZORVA_FIN.CONTRATO_CAMBIO"),
              {{"ID_CONTRATO_CAMBIO", 1}, {"SEQUENCIAL_TITULO_PAGAR", 2}, {"VALOR_CAMBIO", 4.8}});
    for (const auto& [chave, cambio] : {std::pair<qint64, double>{1, 5.25}, std::pair<qint64, double>{2, 4.8}})
        abre(chave, &TF_Titulo_Pagar_Detalhe::TabSheet1, [&, chave = chave, cambio = cambio](FormDriver&, TF_Titulo_Pagar_Detalhe& editor) {
            editor.Q_Cotacao->Close();
            editor.Q_Cotacao->Open();
            EXPECT_DOUBLE_EQ(editor.Q_Cotacao->FieldByName(QStringLiteral("VALOR_CAMBIO")).AsFloat(), cambio) << chave;
            EXPECT_DOUBLE_EQ(editor.Q_Cotacao->FieldByName(QStringLiteral("COTACAO_HOJE")).AsFloat(), 5.25)
                << "the rate of the emission date";
        });
}

TEST_F(Visoes, TheInvoiceAttachmentsIncludeThoseOfItsTitles)
{
    db.insert(QStringLiteral("ZORVA_MAT.NOTA_ENTRADA"), {{"SEQUENCIAL_NOTA_ENTRADA", 77}, {"NOTA_ENTRADA", 4512}});
    titulo(1, 10, {{"ORIGEM", "M"}, {"SEQUENCIAL_NOTA_ENTRADA", 77}});
    db.insert(QStringLiteral("ZORVA_MAT.NOTA_ENTRADA_ANEXOS"),
              {{"ID_NOTA_ENTRADA_ANEXOS", 5}, {"SEQUENCIAL_NOTA_ENTRADA", 77}, {"DESCRICAO", "DANFE"},
               {"NOME_ARQUIVO", "danfe.txt"}, {"ARQUIVO", QByteArray("nota 4512")}});
    db.insert(QStringLiteral("ZORVA_FIN.TITULO_PAGAR_ANEXOS"),
              {{"ID_TITULO_PAGAR_ANEXOS", 6}, {"SEQUENCIAL_TITULO_PAGAR", 1}, {"DESCRICAO", "BOLETO"},
               {"NOME_ARQUIVO", "boleto.txt"}, {"ARQUIVO", QByteArray("boleto NF-1")}});
    // Title 2 pays a livestock settlement of which the invoice is one.
    titulo(2, 20);
    db.insert(QStringLiteral("ZORVA_PEC.ACERTO_NOTA_FISCAL"), {{"ID_ACERTO_NOTA_FISCAL", 1}, {"ID_ACERTO", 9}, {"SEQUENCIAL_NOTA_ENTRADA", 77}});
    db.insert(QStringLiteral("ZORVA_PEC.ACERTO_FORMA_PAGAMENTO"), {{"ID_ACERTO_FORMA_PAGAMENTO", 1}, {"ID_ACERTO", 9}, {"SEQUENCIAL_TITULO_PAGAR", 2}});
    db.insert(QStringLiteral("ZORVA_FIN.TITULO_PAGAR_ANEXOS"),
              {{"ID_TITULO_PAGAR_ANEXOS", 7}, {"SEQUENCIAL_TITULO_PAGAR", 2}, {"DESCRICAO", "GTA"},
               {"NOME_ARQUIVO", "gta.txt"}, {"ARQUIVO", QByteArray("gta do acerto")}});
    abre(1, &TF_Titulo_Pagar_Detalhe::TabSheet6, [&](FormDriver& f, TF_Titulo_Pagar_Detalhe&) {
        script.onModal(QStringLiteral("F_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada"), [&](FormDriver& v) {
            auto& grade = v.find<ui::TDBGrid>(QStringLiteral("grdAnexosNota"));
            EXPECT_EQ(coluna(grade, "DESCRICAO"), (QStringList{"DANFE", "BOLETO", "GTA"}));
            EXPECT_EQ(coluna(grade, "ORIGEM"), (QStringList{"Nota Entrada", "Título NF-1", "Título NF-2"}));
            QStringList conteudos;
            for (int linha = 0; linha < 3; ++linha) {
                grade.ClickCellButton(linha, 2);
                QFile arquivo(script.opened().last());
                EXPECT_TRUE(arquivo.open(QIODevice::ReadOnly));
                conteudos << QString::fromLatin1(arquivo.readAll());
            }
            EXPECT_EQ(conteudos, (QStringList{"nota 4512", "boleto NF-1", "gta do acerto"}));
            v.close();
        });
        f.click(QStringLiteral("b_AnexosNota"));
    });
}

TEST_F(Visoes, AnInvoiceWithoutAttachmentsIsSaid)
{
    db.insert(QStringLiteral("ZORVA_MAT.NOTA_ENTRADA"), {{"SEQUENCIAL_NOTA_ENTRADA", 77}, {"NOTA_ENTRADA", 4512}});
    titulo(1, 10, {{"ORIGEM", "M"}, {"SEQUENCIAL_NOTA_ENTRADA", 77}});
    abre(1, &TF_Titulo_Pagar_Detalhe::TabSheet6, [&](FormDriver& f, TF_Titulo_Pagar_Detalhe&) {
        script.acknowledge(QStringLiteral("ATENÇÃO! A Nota Fiscal selecionada não possue anexos."));
        f.click(QStringLiteral("b_AnexosNota"));
    });
}

} // namespace
} // namespace zorva::pagar_test
