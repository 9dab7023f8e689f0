// The demo installation's payable title opened in the modality editor: each of its two
// modalities shows its bank's page with its forma de lançamento chosen, and looking at them
// stores nothing.
#include "FixtureModalidade.h"

#include "database/FaultInjector.h"
#include "dbside/demo/DemoCte.h"
#include "dbside/demo/DemoModalidades.h"
#include "interaction/FormDriver.h"

namespace zorva::modalidade_test {
namespace {

TEST(DemoModalidades, TituloDaDemonstracaoAbreNasPaginasDosSeusBancos)
{
    test::TestDatabase db;
    test::ScriptedInteraction script;
    db.loadDemoData();
    dbside::loadCteDemoData(db);
    dbside::loadModalidadesDemoData(db);

    db::Dataset titulo;
    titulo.SetDatabaseName(QStringLiteral("Data_Base"));
    titulo.SQL.SetText(kSqlTitulo);
    titulo.ParamByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).SetValue(dbside::kDemoTituloModalidades);
    titulo.Open();
    db::Dataset modalidades;
    db::UpdateSql atualizacao;
    ConfiguraConsultaModalidades(modalidades, atualizacao);
    EditorTituloModalidades editor;
    editor.titulo = &titulo;
    editor.ValorLiquidoCalculado = [&titulo] { return titulo.FieldByName(QStringLiteral("VALOR_LIQUIDO")).AsFloat(); };
    editor.TotalPagoSemModalidade = [] { return 0.0; };
    RegrasModalidade regras(editor, modalidades);
    db::DataSource fonte;
    fonte.SetDataSet(&modalidades);
    auto* tela = new TF_Titulo_Pagar_Detalhe_Modalidade(
        ContextoModalidade{editor, &modalidades, &fonte, &regras, [] { return false; }});

    const test::Snapshot antes = test::snapshot(db);
    modalidades.ParamByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).SetValue(dbside::kDemoTituloModalidades);
    modalidades.Open();
    EXPECT_EQ(regras.ValorCarteira(), 0.0) << "the two modalities cover the title";

    struct Esperado {
        const char* pagina;
        const char* lista;
        int item;
    };
    for (const Esperado& esperado : {Esperado{"TabItau", "dbFormaLancamentoItau", 18},
                                     Esperado{"TabBradescoCNAB240", "DBCBFormaLancamentoBradesco", 8}}) {
        SCOPED_TRACE(esperado.pagina);
        script.onModal(QStringLiteral("F_Titulo_Pagar_Detalhe_Modalidade"), [&](test::FormDriver& f) {
            EXPECT_TRUE(f.find<ui::TTabSheet>(QLatin1String(esperado.pagina)).TabVisible());
            EXPECT_EQ(f.find<ui::TComboBox>(QLatin1String(esperado.lista)).ItemIndex(), esperado.item);
            f.close();
        });
        tela->ConsultaRegistro(modalidades);
        modalidades.Next();
    }
    EXPECT_EQ(test::diff(antes, test::snapshot(db)), QString());
    EXPECT_TRUE(script.scriptDone());
    tela->Free();
}

} // namespace
} // namespace zorva::modalidade_test
