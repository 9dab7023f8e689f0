// The cancellation dialog over an NF-e invoiced from a loading list with boxes shipped by
// bar-code reader: the reasons, the destination order's checks, the box transfer kept on OK and
// moved back on Sair, the closed reception of "Desistência da Venda"; and the CT-e's plain box.
#include "database/TestDatabase.h"
#include "edoc/eDoc/U_eDoc.h"
#include "edoc/dialogs/U_eDocCancelamento.h"
#include "interaction/FormDriver.h"
#include "platform/db/Dataset.h"
#include "platform/db/Field.h"
#include "interaction/ScriptedInteraction.h"
#include "main/CaseName.h"
#include "shell/U_FuncoesBD.h"
#include "platform/ui/DBGrids.h"
#include "shell/C_PesquisaGlobal.h"
#include "shell/C_PesquisaGlobal5.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace zorva::edoc_test {
namespace {

const QString kJustificativa = QStringLiteral("Cliente desistiu da compra hoje");

class DialogoCancelamentoNFe : public testing::Test {
protected:
    DialogoCancelamentoNFe()
    {
        db.loadDemoData();
        db.insert(QStringLiteral("ZORVA_VEN.PRODUTO"), {{"SEQUENCIAL_PRODUTO", 1}, {"CODIGO_PRODUTO", "123"}, {"DESCRICAO", "COXA"}});
        db.insert(QStringLiteral("ZORVA_VEN.PARAMETROS"), {{"CODIGO_EMPRESA", 1}, {"EXIGE_RECEPCAO_CANCELAMENTO", 1}});
        db.insert(QStringLiteral("ZORVA_VEN.ROMANEIO"), {{"SEQUENCIAL_ROMANEIO", 5}, {"EXPEDIDO", 0}});
        pedido(10, "F", 101, 2);
        pedido(20, "A", 201, 0);
        nota(9101, 10);
        tela = std::make_unique<TF_eDoc>();
        F_eDoc = tela.get();
        tela->TabSheetRomaneio->setTabVisible(true);
        tela->PageControl1->setActivePage(tela->TabSheetRomaneio);
    }
    ~DialogoCancelamentoNFe() override { F_eDoc = nullptr; }

    void pedido(int numero, const char* situacao, int item, int caixas)
    {
        db.insert(QStringLiteral("ZORVA_VEN.PEDIDO"), {{"NUMERO_PEDIDO", numero}, {"SITUACAO", situacao}, {"CODIGO_EMPRESA", 1},
                                                       {"SEQUENCIAL_ROMANEIO", 5}});
        db.insert(QStringLiteral("ZORVA_VEN.ITEM_PEDIDO"), {{"SEQUENCIAL_ITEM_PEDIDO", item}, {"NUMERO_PEDIDO", numero},
                                                            {"SEQUENCIAL_PRODUTO", 1}, {"MODO_EMBARQUE", "L"}});
        for (int i = 1; i <= caixas; ++i)
            db.insert(QStringLiteral("ZORVA_VEN.ITEM_PEDIDO_LOTE"),
                      {{"ID_ITEM_PEDIDO_LOTE", item * 10 + i}, {"SEQUENCIAL_ITEM_PEDIDO", item}, {"NUMERO_CAIXA", item * 100 + i},
                       {"SEQUENCIAL_PRODUTO", 1}, {"QUANTIDADE", 1}});
    }
    void nota(int id, int numeroPedido)
    {
        db.insert(QStringLiteral("ZORVA_NFE.NOTA_FISCAL"),
                  {{"ID_NOTA_FISCAL", id}, {"CODIGO_EMPRESA", 1}, {"SITUACAO", "A"}, {"NUMERO_DOCUMENTO", id - 9000},
                   {"SEQUENCIAL_NOTA", id}});
        db.insert(QStringLiteral("ZORVA_MAT.NOTA_SAIDA"), {{"SEQUENCIAL_NOTA", id}, {"ID_NOTA_FISCAL", id}, {"NUMERO_PEDIDO", numeroPedido},
                                                           {"SEQUENCIAL_ROMANEIO", 5}});
    }
    int caixas(int numeroPedido)
    {
        return db.count(QStringLiteral("ZORVA_VEN.ITEM_PEDIDO_LOTE"),
                        QStringLiteral("sequencial_item_pedido IN (SELECT sequencial_item_pedido FROM ZORVA_VEN.ITEM_PEDIDO "
                                       "WHERE numero_pedido = :p)"),
                        {{"p", numeroPedido}});
    }

    // Opens the dialog as the manager does, over its NF-e selection.
    void abrir(const std::function<void(test::FormDriver&)>& usar)
    {
        // The loading list's page with its notes ticked.
        LimpaClausulaIn(14);
        GravaClausulaIn(14, 5);
        db::Dataset& lista = *tela->Q_Romaneio;
        lista.Close();
        lista.Open();
        for (lista.First(); !lista.Eof(); lista.Next()) {
            lista.Edit();
            lista.FieldByName(QStringLiteral("SEL")).SetAsInteger(1);
            lista.Post();
        }
        tela->selecionarNFe();
        vCancelamentoNota = false;
        auto dialogo = std::make_unique<TF_eDocCancelamento>(tela.get());
        F_eDocCancelamento = dialogo.get();
        interacao.onModal(QStringLiteral("F_eDocCancelamento"), usar);
        dialogo->ShowModal();
        F_eDocCancelamento = nullptr;
    }

    // Novo Faturamento to order 20 with the transfer done.
    void transferirPara20(test::FormDriver& d)
    {
        d.type(QStringLiteral("MemoJustificativaCancelamento"), kJustificativa);
        d.click(QStringLiteral("rdbNovoFaturamento"));
        EXPECT_TRUE(d.find<ui::TEdit>(QStringLiteral("edtPedidoDestino")).isEnabled());
        d.type(QStringLiteral("edtPedidoDestino"), QStringLiteral("20"));
        interacao.onModal(QStringLiteral("F_ExportacaoProdutosExpedidos"), [](test::FormDriver& t) { t.close(); });
        interacao.acknowledge(QStringLiteral("Transferência Concluída"));
        d.click(QStringLiteral("btnTranferenciaExpedicao"));
        EXPECT_TRUE(d.find<ui::TCheckBox>(QStringLiteral("ckbRealizaTransferencia")).isChecked());
        EXPECT_EQ(caixas(20), 2);
    }

    test::TestDatabase db;
    test::ScriptedInteraction interacao;
    std::unique_ptr<TF_eDoc> tela;
};

TEST_F(DialogoCancelamentoNFe, TransferenciaFicaNoOK)
{
    abrir([&](test::FormDriver& d) {
        EXPECT_TRUE(d.find<ui::TPanel>(QStringLiteral("pnlMotivoCancelamento")).isVisibleTo(&d.form()));
        EXPECT_FALSE(d.find<ui::TPanel>(QStringLiteral("pnlDocumentosItensLeitor")).isVisibleTo(&d.form()));
        transferirPara20(d);
        d.click(QStringLiteral("B_Sair"));
    });
    EXPECT_EQ(caixas(10), 0);
    EXPECT_EQ(caixas(20), 2);
    EXPECT_TRUE(vCancelamentoNota);
    EXPECT_EQ(vMotivoCancelamento, QStringLiteral("N"));
    EXPECT_EQ(vSequencialPedidoDestino, 20);
    EXPECT_EQ(vJustificativaCancelamento, kJustificativa);
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_VEN.CONTROLE_ETIQUETA")), 2);
    EXPECT_TRUE(interacao.scriptDone());
}

TEST_F(DialogoCancelamentoNFe, TransferenciaDesfeitaNoSair)
{
    abrir([&](test::FormDriver& d) {
        transferirPara20(d);
        d.click(QStringLiteral("SpeedButton3"));
    });
    EXPECT_EQ(caixas(10), 2);
    EXPECT_EQ(caixas(20), 0);
    EXPECT_FALSE(vCancelamentoNota);
    EXPECT_EQ(db.count(QStringLiteral("ZORVA_VEN.CONTROLE_ETIQUETA")), 0);
    // The manager's selection is no longer filtered.
    EXPECT_FALSE(tela->findChild<db::Dataset*>(QStringLiteral("Q_NFeSelecionada"))->Filtered());
    EXPECT_TRUE(interacao.scriptDone());
}

TEST_F(DialogoCancelamentoNFe, NovoFaturamentoSemTransferenciaNaoPassa)
{
    abrir([&](test::FormDriver& d) {
        d.type(QStringLiteral("MemoJustificativaCancelamento"), kJustificativa);
        d.click(QStringLiteral("rdbNovoFaturamento"));
        interacao.acknowledge(QStringLiteral("ATENÇÃO! Para o motivo \"Novo Faturamento\" é obrigatório informar uma Pedido de Destino"));
        d.click(QStringLiteral("B_Sair"));
        d.type(QStringLiteral("edtPedidoDestino"), QStringLiteral("20"));
        interacao.acknowledge(QStringLiteral("ATENÇÃO!\nNão é possível prosseguir com o Cancelamento porque restaram itens"));
        d.click(QStringLiteral("B_Sair"));
        d.click(QStringLiteral("SpeedButton3"));
    });
    EXPECT_FALSE(vCancelamentoNota);
    EXPECT_TRUE(interacao.scriptDone());
}

// The destination order's checks when its field is left.
struct CasoDestino {
    const char* nome;
    const char* preparo;
    const char* pedido;
    const char* mensagem;
};

const CasoDestino kDestinos[] = {
    {"naoAprovado", "UPDATE ZORVA_VEN.PEDIDO SET situacao = 'F' WHERE numero_pedido = 20", "20",
     "Não é possível cancelar a Nota porque o Pedido informado não é valido, não possui Romaneio ou não está na situação de "
     "Aprovado! Por favor, verifique!"},
    {"mesmoQueOrigem", "UPDATE ZORVA_VEN.PEDIDO SET situacao = 'A' WHERE numero_pedido = 10", "10",
     "O Pedido de Destino informado não pode ser o mesmo que o Pedido Origem! "},
    {"romaneioExpedido", "UPDATE ZORVA_VEN.ROMANEIO SET expedido = 1", "20",
     "Não é possível cancelar a Nota porque o Pedido informado possui Romaneio Expedido! Por favor, verifique!"},
    {"similar", "INSERT INTO ZORVA_VEN.GRUPO_PRODUTO (id_grupo_produto, sequencial_produto) VALUES (1, 1)", "20",
     "O Pedido de Destino informado possui itens de Composição ou Similares e será obrigado a fazer a transferência de "
     "produtos Expedidos manualmente! "},
};

class DestinoRecusado : public DialogoCancelamentoNFe, public testing::WithParamInterface<CasoDestino> {};

TEST_P(DestinoRecusado, MensagemENadaMovido)
{
    db.exec(QString::fromUtf8(GetParam().preparo));
    abrir([&](test::FormDriver& d) {
        d.click(QStringLiteral("rdbNovoFaturamento"));
        d.type(QStringLiteral("edtPedidoDestino"), QString::fromLatin1(GetParam().pedido));
        interacao.acknowledge(QString::fromUtf8(GetParam().mensagem));
        d.focus(QStringLiteral("MemoJustificativaCancelamento"));
        d.click(QStringLiteral("SpeedButton3"));
    });
    EXPECT_EQ(caixas(10), 2);
    EXPECT_TRUE(interacao.scriptDone());
}

INSTANTIATE_TEST_SUITE_P(Destinos, DestinoRecusado, testing::ValuesIn(kDestinos), test::CaseName());

TEST_F(DialogoCancelamentoNFe, DesistenciaExigeRecepcaoEncerradaDaNota)
{
    db.insert(QStringLiteral("ZORVA_VEN.RECEPCAO_PRODUTO"),
              {{"ID_RECEPCAO_PRODUTO", 77}, {"CODIGO_EMPRESA", 1}, {"TIPO_RECEPCAO", "N"}, {"SEQUENCIAL_NOTA_SAIDA", 9101}});
    db.insert(QStringLiteral("ZORVA_VEN.ITEM_RECEPCAO_PRODUTO"), {{"ID_ITEM_RECEPCAO_PRODUTO", 1}, {"ID_RECEPCAO_PRODUTO", 77}});
    abrir([&](test::FormDriver& d) {
        d.type(QStringLiteral("MemoJustificativaCancelamento"), kJustificativa);
        d.type(QStringLiteral("edtRecepcaoFisica"), QStringLiteral("77"));
        interacao.acknowledge(QStringLiteral("Não é possível cancelar a Nota porque a Recepção Física informada não foi Encerrado! "
                                             "Por favor, verifique!"));
        d.focus(QStringLiteral("MemoJustificativaCancelamento"));
        db.exec(QStringLiteral("UPDATE ZORVA_VEN.RECEPCAO_PRODUTO SET data_encerramento = SYSDATE"));
        d.focus(QStringLiteral("edtRecepcaoFisica"));
        d.focus(QStringLiteral("MemoJustificativaCancelamento"));
        d.click(QStringLiteral("B_Sair"));
    });
    EXPECT_TRUE(vCancelamentoNota);
    EXPECT_EQ(vMotivoCancelamento, QStringLiteral("D"));
    EXPECT_EQ(vIdRecepcaoProduto, 77);
    EXPECT_TRUE(interacao.scriptDone());
}

// Two notes with reader-shipped boxes: the answers are per row of the grid.
class DialogoCancelamentoVariasNotas : public DialogoCancelamentoNFe {
protected:
    DialogoCancelamentoVariasNotas()
    {
        CriaPesquisasGlobais();
        pedido(30, "F", 301, 2);
        pedido(40, "A", 401, 0);
        nota(9102, 30);
    }

    ~DialogoCancelamentoVariasNotas() override { LiberaPesquisasGlobais(); }

    ui::TcxGrid& grade(test::FormDriver& d) { return d.find<ui::TcxGrid>(QStringLiteral("cxGrid2Level1NotasFat")); }
    int coluna(test::FormDriver& d, const char* campo) { return grade(d).ColumnByField(QString::fromLatin1(campo))->Index(); }

    // Types `texto` into the cell's editor and presses Enter there.
    void digitarComEnter(test::FormDriver& d, int linha, const char* campo, const QString& texto)
    {
        ui::TcxGrid& g = grade(d);
        const QModelIndex celula = g.model()->index(linha, coluna(d, campo));
        g.setFocus();
        g.setCurrentIndex(celula);
        g.edit(celula);
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, &g) << "the cell editor is open";
        if (auto* linhaTexto = qobject_cast<QLineEdit*>(editor))
            linhaTexto->selectAll();
        QTest::keyClicks(editor, texto);
        d.pressKey(Qt::Key_Return);
    }

    QVariant valor(test::FormDriver& d, int linha, const char* campo)
    {
        return grade(d).Row(linha).Value(QString::fromLatin1(campo));
    }
};

TEST_F(DialogoCancelamentoVariasNotas, EnterNaGradeConfereODestinoEDesceUmaLinha)
{
    abrir([&](test::FormDriver& d) {
        d.type(QStringLiteral("MemoJustificativaCancelamento"), kJustificativa);
        d.click(QStringLiteral("rdbNovoFaturamento"));
        ASSERT_TRUE(grade(d).isVisibleTo(&d.form()));
        ASSERT_EQ(grade(d).RowCount(), 2);
        digitarComEnter(d, 0, "SEQUENCIAL_PEDIDO_DESTINO", QStringLiteral("20"));
        EXPECT_EQ(valor(d, 0, "SEQUENCIAL_PEDIDO_DESTINO").toInt(), 20);
        EXPECT_EQ(grade(d).currentIndex().row(), 1) << "Enter goes to the next row";
        EXPECT_EQ(grade(d).currentIndex().column(), coluna(d, "SEQUENCIAL_PEDIDO_DESTINO"));
        // Order 10 is already invoiced: refused, and the row stays where it is.
        interacao.acknowledge(QStringLiteral("Não é possível cancelar a Nota porque o Pedido informado não é valido, não possui "
                                             "Romaneio ou não está na situação de Aprovado! Por favor, verifique!"));
        digitarComEnter(d, 1, "SEQUENCIAL_PEDIDO_DESTINO", QStringLiteral("10"));
        EXPECT_EQ(grade(d).currentIndex().row(), 1);
        d.click(QStringLiteral("SpeedButton3"));
    });
    EXPECT_TRUE(interacao.scriptDone());
}

TEST_F(DialogoCancelamentoVariasNotas, OutroDestinoComEnterDevolveAsCaixasJaTransferidas)
{
    abrir([&](test::FormDriver& d) {
        d.type(QStringLiteral("MemoJustificativaCancelamento"), kJustificativa);
        d.click(QStringLiteral("rdbNovoFaturamento"));
        ui::TcxGrid& g = grade(d);
        const int destino = coluna(d, "SEQUENCIAL_PEDIDO_DESTINO");
        ASSERT_TRUE(g.model()->setData(g.model()->index(0, destino), 20, Qt::EditRole));
        interacao.onModal(QStringLiteral("F_ExportacaoProdutosExpedidos"), [](test::FormDriver& t) { t.close(); });
        interacao.acknowledge(QStringLiteral("Transferência Concluída"));
        g.ClickCellButton(0, coluna(d, "BOTAO_TRANFERENCIA_PEDIDO"));
        ASSERT_EQ(caixas(20), 2);
        ASSERT_EQ(caixas(10), 0);
        // The row now names order 40: its boxes come back from 20 before the new order is checked.
        digitarComEnter(d, 0, "SEQUENCIAL_PEDIDO_DESTINO", QStringLiteral("40"));
        EXPECT_EQ(caixas(10), 2);
        EXPECT_EQ(caixas(20), 0);
        EXPECT_FALSE(g.CellChecked(0, coluna(d, "FINALIZADA_TRANFERENCIA_PEDIDO")));
        EXPECT_EQ(valor(d, 0, "SEQUENCIAL_PEDIDO_DESTINO").toInt(), 40);
        d.click(QStringLiteral("SpeedButton3"));
    });
    EXPECT_EQ(caixas(10), 2);
    EXPECT_EQ(caixas(40), 0);
    EXPECT_TRUE(interacao.scriptDone());
}

TEST_F(DialogoCancelamentoVariasNotas, RecepcaoDaLinhaConferidaAoMudarEPelaPesquisa)
{
    // 77 is still open; 78 is closed: only 78 is offered by the look-up.
    for (const auto& [id, encerrada] : {std::pair{77, false}, {78, true}}) {
        db.insert(QStringLiteral("ZORVA_VEN.RECEPCAO_PRODUTO"),
                  {{"ID_RECEPCAO_PRODUTO", id}, {"CODIGO_EMPRESA", 1}, {"TIPO_RECEPCAO", "N"}, {"SEQUENCIAL_NOTA_SAIDA", 9101},
                   {"DATA_ENCERRAMENTO", encerrada ? QVariant(QDateTime(QDate(2026, 3, 1), QTime(8, 0))) : QVariant()}});
        db.insert(QStringLiteral("ZORVA_VEN.ITEM_RECEPCAO_PRODUTO"), {{"ID_ITEM_RECEPCAO_PRODUTO", id}, {"ID_RECEPCAO_PRODUTO", id}});
    }
    abrir([&](test::FormDriver& d) {
        d.type(QStringLiteral("MemoJustificativaCancelamento"), kJustificativa);
        ui::TcxGrid& g = grade(d);
        ASSERT_TRUE(g.isVisibleTo(&d.form()));
        const int recepcao = coluna(d, "ID_RECEPCAO_PRODUTO");
        EXPECT_EQ(g.Columns(recepcao).ButtonStyle(), ui::cbsEllipsis);
        interacao.acknowledge(QStringLiteral("Documento Nº 101, não será possível cancelar a Nota porque a Recepção Física "
                                             "informada não foi Encerrado! Por favor, verifique!"));
        ASSERT_TRUE(g.model()->setData(g.model()->index(0, recepcao), 77, Qt::EditRole));
        QStringList oferecidas;
        interacao.onModal(QStringLiteral("F_PesquisaGlobal5"), [&oferecidas](test::FormDriver& f) {
            db::Dataset& q = *F_PesquisaGlobal5->Query;
            for (q.First(); !q.Eof(); q.Next())
                oferecidas << q.Fields(0).AsString();
            f.click(QStringLiteral("B_OK"));
        });
        g.ClickCellButton(0, recepcao);
        EXPECT_EQ(oferecidas, QStringList{QStringLiteral("78")});
        EXPECT_EQ(valor(d, 0, "ID_RECEPCAO_PRODUTO").toInt(), 78);
        d.click(QStringLiteral("SpeedButton3"));
    });
    EXPECT_TRUE(interacao.scriptDone());
}

TEST_F(DialogoCancelamentoNFe, SemSelecaoDeNFeEsoAJustificativa)
{
    tela->PageControl1->setActivePage(tela->TabSheetCTe);
    abrir([&](test::FormDriver& d) {
        for (const char* painel : {"pnlMotivoCancelamento", "pnlRecepcaoFisica", "pnlPedidoDestino", "pnlDocumentosItensLeitor",
                                   "pnlRealizouTransferencia"})
            EXPECT_FALSE(d.find<ui::TPanel>(QString::fromLatin1(painel)).isVisibleTo(&d.form())) << painel;
        d.type(QStringLiteral("MemoJustificativaCancelamento"), QStringLiteral("Quinze letras.."));
        d.click(QStringLiteral("B_Sair"));
    });
    EXPECT_TRUE(vCancelamentoNota);
    EXPECT_EQ(vMotivoCancelamento, QStringLiteral("D"));
    EXPECT_EQ(vIdRecepcaoProduto, 0);
    EXPECT_EQ(vSequencialPedidoDestino, 0);
}

} // namespace
} // namespace zorva::edoc_test
