// The editor's sub-list actions: a modality added to a title being entered finds the title
// stored, and the reload after an occurrence refreshes the row without writing it.
#include "FixturePagar.h"

#include "platform/text/Format.h"

namespace zorva::pagar_test {
namespace {

using test::FormDriver;

// The modality editor as the title editor sees it: records the title each command was given.
class ModalidadeGravada : public ModalidadeTituloPagar {
public:
    explicit ModalidadeGravada(QList<qint64>& chaves) : chaves_(chaves) {}
    void Adiciona(db::Dataset& titulo) override { chaves_ << titulo.FieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).AsInteger(); }
    void Modifica(db::Dataset& titulo) override { Adiciona(titulo); }
    void Exclui(db::Dataset& titulo) override { Adiciona(titulo); }

private:
    QList<qint64>& chaves_;
};

class Sublistas : public FixturePagar {
protected:
    Sublistas()
    {
        ServicoTela<ModalidadeTituloPagar>::Registra(
            [this](QWidget*) -> std::unique_ptr<ModalidadeTituloPagar> { return std::make_unique<ModalidadeGravada>(chaves); });
    }
    ~Sublistas() override
    {
        lista.reset();
        ServicoTela<ModalidadeTituloPagar>::Registra({});
    }
    QList<qint64> chaves;
};

TEST_F(Sublistas, AModalityOfANewTitleFindsTheTitleStored)
{
    TF_Titulo_Pagar& tela = mostraLista();
    script.onModal(QStringLiteral("F_Titulo_Pagar_Detalhe"), [&](FormDriver& f) {
        auto& editor = static_cast<TF_Titulo_Pagar_Detalhe&>(f.form());
        const QString vencimento = text::FormatDateTime(QStringLiteral("dd/mm/yyyy"), hoje(20));
        f.type(QStringLiteral("DBEdit1"), QStringLiteral("NF-77"));
        f.type(QStringLiteral("DBEdit2"), QString::number(kFornecedor));
        f.type(QStringLiteral("DBDateEdit2"), vencimento);
        f.type(QStringLiteral("DBDateEdit3"), vencimento);
        f.type(QStringLiteral("DBEdit7"), QStringLiteral("150"));
        editor.PageControl1->setActivePage(editor.TabSheet4);
        f.click(QStringLiteral("b_adicionaModalidade"));
        EXPECT_EQ(lista->Q_TituloPagar->State(), db::DatasetState::Edit);
        f.click(QStringLiteral("b_modificaModalidade"));
        lista->Q_TituloPagar->Cancel();
        f.close();
    });
    tela.B_Novo->Click();
    EXPECT_TRUE(script.scriptDone());
    ASSERT_EQ(db.count(QStringLiteral("ZORVA_FIN.TITULO_PAGAR"), QStringLiteral("NUMERO_TITULO = 'NF-77'")), 1);
    const qint64 chave = db.scalar(QStringLiteral("SELECT SEQUENCIAL_TITULO_PAGAR FROM ZORVA_FIN.TITULO_PAGAR")).toLongLong();
    EXPECT_EQ(chaves, (QList<qint64>{chave, chave}));
    EXPECT_EQ(db.count(QStringLiteral("ZORVA.CLAUSULA_IN")), 0);
}

TEST_F(Sublistas, TheReloadReadsTheRowWithoutWritingIt)
{
    titulo(1, 10, {{"VALOR", 300.0}});
    listaOculta();
    posiciona(1);
    script.onModal(QStringLiteral("F_Titulo_Pagar_Detalhe"), [&](FormDriver& f) {
        auto& editor = static_cast<TF_Titulo_Pagar_Detalhe&>(f.form());
        // What an occurrence's rules did to the stored title.
        db.exec(QStringLiteral("UPDATE ZORVA_FIN.TITULO_PAGAR SET DATA_VENCIMENTO = TRUNC(SYSDATE) + 40, ABATIMENTO = 25"));
        const test::Snapshot antes = test::snapshot(db);
        test::FaultInjector escritas(db);
        editor.RecarregaTitulo();
        EXPECT_EQ(escritas.writes(), 0);
        EXPECT_TRUE(test::diff(antes, test::snapshot(db)).isEmpty());
        db::Dataset& ds = *lista->Q_TituloPagar;
        EXPECT_EQ(ds.State(), db::DatasetState::Edit);
        EXPECT_EQ(ds.FieldByName(QStringLiteral("DATA_VENCIMENTO")).AsDateTime(), hoje(40));
        EXPECT_DOUBLE_EQ(ds.FieldByName(QStringLiteral("ABATIMENTO")).AsFloat(), 25.0);
        for (QWidget* travado : std::initializer_list<QWidget*>{editor.DBEdit1, editor.DBEdit7, editor.DBDateEdit3,
                                                               editor.DBEdit2, editor.b_Fornecedor, editor.RG_Origem})
            EXPECT_FALSE(travado->isEnabled()) << travado->objectName().toStdString();
        EXPECT_FALSE(editor.TabSheet6->TabVisible()) << "a loose title has no invoices";
        ds.Cancel();
        f.close();
    });
    lista->B_AlteraClick(nullptr);
    EXPECT_TRUE(script.scriptDone());
    EXPECT_EQ(db.count(QStringLiteral("ZORVA.CLAUSULA_IN")), 0);
}

} // namespace
} // namespace zorva::pagar_test
