#pragma once
// Paper invoices on a small installation: one invoice in typing of an order whose category
// prints with a stored layout on a 180 x 180 mm page, the workstation's printers faked, and the
// manager screen that prints them.
#include "edoc/printing/NotaFiscalFormulario.h"
#include "edoc/eDoc/U_eDoc.h"
#include "fakes/FakeSpooler.h"

#include "PdfProbe.h"
#include "database/TestDatabase.h"
#include "interaction/FormDriver.h"
#include "interaction/ScriptedInteraction.h"
#include "platform/db/Dataset.h"
#include "platform/report/Report.h"

#include <gtest/gtest.h>
#include <memory>

namespace zorva::edoc_test {

class ImpressaoFormularioFixture : public testing::Test {
public:
    static constexpr qint64 kNota = 9001;
    static constexpr qint64 kLayout = 71;

    ImpressaoFormularioFixture()
    {
        db.loadDemoData();
        db.insert(QStringLiteral("ZORVA_FIS.LAYOUT_NOTA_FISCAL"),
                  {{"ID_LAYOUT_NOTA_FISCAL", kLayout}, {"DESCRICAO", "NOTA PAPEL"}, {"LAYOUT", QString::fromUtf8(layout())}});
        db.insert(QStringLiteral("ZORVA_VEN.CATEGORIA_PEDIDO"),
                  {{"SEQUENCIAL_CATEGORIA_PEDIDO", 801}, {"DESCRICAO", "VENDA MERCADO INTERNO"}, {"ID_LAYOUT_NOTA_FISCAL", kLayout}});
        db.insert(QStringLiteral("ZORVA_VEN.CATEGORIA_PEDIDO"),
                  {{"SEQUENCIAL_CATEGORIA_PEDIDO", 802}, {"DESCRICAO", "BONIFICACAO"}});
        nota(kNota, 125, 801);
    }

    // An outgoing invoice in typing of an order of the category, with its items (two unless told).
    void nota(qint64 id, int numero, int categoria, int itens = 2)
    {
        db.insert(QStringLiteral("ZORVA_NFE.NOTA_FISCAL"),
                  {{"ID_NOTA_FISCAL", id}, {"CODIGO_EMPRESA", 1}, {"SITUACAO", "D"}, {"TIPO_DOCUMENTO", 1},
                   {"NUMERO_DOCUMENTO", numero}, {"SERIE", "1"}, {"NOME_DEST", "FRIGORIFICO BOA CARNE LTDA"},
                   {"CNPJ_CPF_DEST", "12345678000195"}, {"LOGRADOURO_DEST", "RUA DAS FLORES"}, {"NUMERO_DEST", "100"},
                   {"NATUREZA_OPERACAO", "5101 VENDA DE PRODUCAO"}, {"VALOR_TOTAL", 1500.5}, {"ESPECIE", "NFe"},
                   {"FORMA_EMISSAO", 1}, {"CHAVE_ACESSO", QStringLiteral("5024011234567800019555001%1").arg(numero, 19, 10, QLatin1Char('0'))}});
        db.insert(QStringLiteral("ZORVA_MAT.NOTA_SAIDA"),
                  {{"SEQUENCIAL_NOTA", id}, {"ID_NOTA_FISCAL", id}, {"NUMERO_PEDIDO", id}, {"SEQUENCIAL_ROMANEIO", 44}});
        db.insert(QStringLiteral("ZORVA_VEN.PEDIDO"), {{"NUMERO_PEDIDO", id}, {"SEQUENCIAL_CATEGORIA_PEDIDO", categoria}});
        for (int i = 1; i <= itens; ++i)
            db.insert(QStringLiteral("ZORVA_NFE.ITEM_NOTA"),
                      {{"ID_ITEM_NOTA", id * 100 + i}, {"ID_NOTA_FISCAL", id}, {"CODIGO_PRODUTO", QString::number(i)},
                       {"DESCRICAO", QStringLiteral("PRODUTO %1 DA NOTA %2").arg(i).arg(numero)}, {"QUANTIDADE", 10 * i},
                       {"TOTAL_ITEM", 100 * i}, {"UNIDADE_MEDIDA", "KG"}, {"VALOR_UNITARIO", 10}, {"QUANTIDADE_COMERCIAL", i}});
    }

    // The stored layout: a title, the invoice's number and recipient, one line per item.
    static QByteArray layout()
    {
        report::Report r;
        r.name = QStringLiteral("NOTA PAPEL");
        r.page = report::PageSetup::custom(180, 180);
        r.dataset = kPipelineNotaFiscal;
        report::Band& d = r.detail();
        d.height = 30;
        auto& titulo = d.add<report::LabelItem>(QStringLiteral("Titulo"));
        titulo.text = QStringLiteral("NOTA FISCAL MODELO PAPEL");
        titulo.setGeometry(0, 0, 100, 6);
        auto& numero = d.add<report::FieldItem>(QStringLiteral("Numero"));
        numero.field = QStringLiteral("NUMERO_DOCUMENTO");
        numero.setGeometry(120, 0, 40, 6);
        auto& dest = d.add<report::FieldItem>(QStringLiteral("Destinatario"));
        dest.field = QStringLiteral("NOME_DEST");
        dest.setGeometry(0, 10, 120, 6);
        auto& extenso = d.add<report::FieldItem>(QStringLiteral("Extenso"));
        extenso.field = QStringLiteral("VALOR_TOTAL_EXTENSO");
        extenso.setGeometry(0, 18, 170, 6);
        auto& itens = r.addSubDetail(QStringLiteral("Itens"), kPipelineItemNota);
        itens.detail.height = 6;
        auto& descricao = itens.detail.add<report::FieldItem>(QStringLiteral("Descricao"));
        descricao.field = QStringLiteral("DESCRICAO");
        descricao.setGeometry(0, 0, 120, 6);
        return r.saveTemplate();
    }

    // The selection as the NF-e page hands it over.
    db::Dataset& selecao(const QList<qint64>& ids)
    {
        QStringList lista;
        for (qint64 id : ids)
            lista << QString::number(id);
        sel = std::make_unique<db::Dataset>();
        sel->SetDatabaseName(QStringLiteral("Data_Base"));
        sel->SQL.SetText(QStringLiteral("SELECT ID_NOTA_FISCAL, NUMERO_DOCUMENTO, SITUACAO FROM ZORVA_NFE.NOTA_FISCAL "
                                        "WHERE ID_NOTA_FISCAL IN (%1) ORDER BY NUMERO_DOCUMENTO")
                             .arg(lista.join(QLatin1Char(','))));
        sel->Open();
        return *sel;
    }

    TF_eDoc& tela()
    {
        if (!tela_) {
            tela_ = std::make_unique<TF_eDoc>();
            F_eDoc = tela_.get();
        }
        return *tela_;
    }

    // Prints the invoices; the number dialog gets the number typed and OK unless the test drives
    // it otherwise, and the message the test expects is acknowledged.
    void imprimir(const QList<qint64>& ids)
    {
        interacao.onModal(QStringLiteral("F_eDocValidaNumeroNota"), dialogoNumero ? dialogoNumero : [](test::FormDriver& f) {
            f.type(QStringLiteral("Edit1"), QStringLiteral("125"));
            f.click(QStringLiteral("SpeedButton2"));
        });
        if (!mensagemEsperada.isEmpty())
            interacao.acknowledge(mensagemEsperada);
        try {
            tela().imprimirNotasFormulario(selecao(ids));
        } catch (const ui::Abort&) {
        }
    }

    std::function<void(test::FormDriver&)> dialogoNumero;
    QString mensagemEsperada;

    QString situacao(qint64 id)
    {
        return db.scalar(QStringLiteral("SELECT SITUACAO FROM ZORVA_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :id"), {{"id", id}})
            .toString();
    }

    ~ImpressaoFormularioFixture() override
    {
        if (F_eDoc == tela_.get())
            F_eDoc = nullptr;
    }

    test::TestDatabase db;
    test::ScriptedInteraction interacao;
    fakes::FakeSpooler impressoras;
    std::unique_ptr<db::Dataset> sel;
    std::unique_ptr<TF_eDoc> tela_;
};

} // namespace zorva::edoc_test
