#pragma once
// The review form's fixture: the registers of the test files, a trip being planned, the dialog
// and the review registered as the load step registers them, and the steps of a review.
#include "FixtureImportacao.h"

#include "cte/ServicoTela.h"
#include "cte_import/U_CteImportarArquivoXMLDetalhe/U_CteImportarArquivoXMLDetalhe.h"
#include "database/FaultInjector.h"
#include "interaction/FormDriver.h"
#include "interaction/ScriptedInteraction.h"
#include "main/CaseName.h"
#include "platform/db/Query.h"
#include "shell/C_PesquisaGlobal.h"

#include <QFile>
#include <QTabBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zorva::cte_import_test {

inline constexpr qint64 kViagem = 700;

class RevisaoImportacao : public ::testing::Test {
protected:
    RevisaoImportacao()
    {
        registros(db);
        db.insert(QStringLiteral("ZORVA_FIS.CTE_VIAGEM"), {{"ID_CTE_VIAGEM", kViagem}, {"SITUACAO", "P"}});
        db.insert(QStringLiteral("ZORVA_FIS.CTE_VIAGEM"), {{"ID_CTE_VIAGEM", 701}, {"SITUACAO", "F"}});
        registraImportacaoCTe();
        completaRegistros();
        CriaPesquisasGlobais();
    }
    ~RevisaoImportacao() override
    {
        LiberaPesquisasGlobais();
        ServicoTela<TelaCteImportarArquivoXML>::Registra({});
        ServicoTela<TelaCteImportarArquivoXMLDetalhe>::Registra({});
    }

    // Opens the dialog as the console does, picks the file through the open dialog and imports
    // it; `revisa` drives the review form.
    void importa(const QString& nome, std::function<void(test::FormDriver&)> revisa)
    {
        importaCaminho(caminhoArquivo(nome), std::move(revisa));
    }

    // The same for a file of the bytes given, written by the test.
    void importaConteudo(const QByteArray& conteudo, std::function<void(test::FormDriver&)> revisa)
    {
        QTemporaryDir pasta;
        const QString caminho = pasta.filePath(QStringLiteral("cte.xml"));
        QFile arquivoCte(caminho);
        ASSERT_TRUE(arquivoCte.open(QIODevice::WriteOnly));
        arquivoCte.write(conteudo);
        arquivoCte.close();
        importaCaminho(caminho, std::move(revisa));
    }

    // The same for a file of the path given.
    void importaCaminho(const QString& caminho, std::function<void(test::FormDriver&)> revisa)
    {
        const auto dialogo = ServicoTela<TelaCteImportarArquivoXML>::Cria(nullptr);
        dialogo->v_codigo_empresa = 1;
        script.onModal(QStringLiteral("F_CteImportarArquivoXML"), [](test::FormDriver& f) {
            f.click(QStringLiteral("B_Arquivo"));
            f.click(QStringLiteral("B_Importar"));
            if (f.isOpen())
                f.click(QStringLiteral("B_Sair"));
        });
        script.chooseOpenFile(caminho);
        script.onModal(QStringLiteral("F_CteImportarArquivoXMLDetalhe"), std::move(revisa));
        dialogo->ShowModal();
    }

    // The registers the file's CFOP, tax situation and postal codes are found in, and a category.
    void completaRegistros()
    {
        db.insert(QStringLiteral("ZORVA_MAT.NATUREZA_OPERACAO"),
                  {{"CODIGO_NATUREZA_OPERACAO", 6353}, {"NOME", "TRANSPORTE"}, {"OPERACAO", "S"}});
        db.insert(QStringLiteral("ZORVA_MAT.NATUREZA_OPERACAO"),
                  {{"CODIGO_NATUREZA_OPERACAO", 1353}, {"NOME", "AQUISICAO DE TRANSPORTE"}, {"OPERACAO", "E"}});
        for (const auto& [cst, descricao, tipo] : {std::tuple{"000", "TRIBUTADA INTEGRALMENTE", 1}, {"040", "ISENTA", 2},
                                                   {"090", "OUTROS (SIMPLES NACIONAL)", 9}})
            db.insert(QStringLiteral("ZORVA_FIS.SITUACAO_TRIBUTARIA"), {{"CODIGO_SITUACAO_TRIBUTARIA", cst}, {"DESCRICAO", descricao},
                                                                        {"CODIGO_TIPO_TRIBUTACAO", tipo}, {"CODIGO_TIPO_REDUCAO", 0}});
        for (const auto& [cst, descricao, tipo] : {std::tuple{"01", "TRIBUTAVEL", 1}, {"06", "ALIQUOTA ZERO", 2}})
            db.insert(QStringLiteral("ZORVA_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS"),
                      {{"CODIGO_SITUACAO_PIS_COFINS", cst}, {"DESCRICAO", descricao}, {"OPERACAO", "S"},
                       {"CODIGO_TIPO_TRIBUTACAO", tipo}});
        for (const char* cep : {"89809-000", "89801-970", "89802-000", "89240-000", "01301-100"})
            db.insert(QStringLiteral("ZORVA_FIN.CEP"), {{"CEP", cep}});
        db.insert(QStringLiteral("ZORVA_FIS.CATEGORIA_CTE"), {{"ID_CATEGORIA_CTE", 1}, {"DESCRICAO", "CARGA GERAL"}});
    }

    // Fills what the file leaves open: the category picked through F3, payment form, departure
    // date and the trip.
    void completaRevisao(test::FormDriver& f, const QString& viagem = QStringLiteral("700"))
    {
        script.onModal(QStringLiteral("F_PesquisaGlobal5"), [](test::FormDriver& pesquisa) {
            pesquisa.type(QStringLiteral("Word_Search"), QStringLiteral("CARGA"));
            pesquisa.pressKey(Qt::Key_F3);
            if (pesquisa.isOpen())
                pesquisa.click(QStringLiteral("B_OK"));
        });
        ASSERT_TRUE(f.focus(QStringLiteral("edtCodigoCategoria")));
        f.pressKey(Qt::Key_F3);
        EXPECT_EQ(f.find<ui::TDBEdit>(QStringLiteral("edtDescCategoria")).text(), QStringLiteral("CARGA GERAL"));
        f.choose(QStringLiteral("dbeFormaPagamento"), QStringLiteral("Pago"));
        EXPECT_TRUE(f.focus(QStringLiteral("edtDataSaida")));
        f.type(QStringLiteral("edtDataSaida"), QStringLiteral("16032017"));
        if (!viagem.isEmpty())
            f.type(QStringLiteral("edtViagem"), viagem);
        EXPECT_TRUE(f.focus(QStringLiteral("edtChaveAcesso")));
    }

    // Chooses, by their tabs as a click does, the pages that hold the control (outer page first).
    static void abrePaginaDe(test::FormDriver& f, const char* controle)
    {
        QList<ui::TTabSheet*> paginas;
        for (QWidget* w = &f.find<QWidget>(QLatin1String(controle)); w; w = w->parentWidget())
            if (auto* pagina = qobject_cast<ui::TTabSheet*>(w))
                paginas.prepend(pagina);
        for (ui::TTabSheet* pagina : paginas) {
            auto* abas = pagina->PageControl()->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly);
            for (int i = 0; i < abas->count(); ++i)
                if (abas->tabText(i) == pagina->Caption())
                    abas->setCurrentIndex(i);
        }
    }

    // Types over the field's text and leaves it for the access key; false when the exit refused.
    static bool digita(test::FormDriver& f, const char* campo, const QString& texto)
    {
        abrePaginaDe(f, campo);
        if (!f.focus(QLatin1String(campo)))
            return false;
        apaga(f);
        f.type(QLatin1String(campo), texto);
        return f.focus(QStringLiteral("edtChaveAcesso"));
    }

    static QString texto(test::FormDriver& f, const char* campo) { return f.find<ui::TDBEdit>(QLatin1String(campo)).text(); }
    static bool travado(test::FormDriver& f, const char* campo)
    {
        return f.find<ui::TDBEdit>(QLatin1String(campo)).ReadOnly();
    }

    QVariant gravado(const char* coluna)
    {
        return db.scalar(QStringLiteral("SELECT %1 FROM ZORVA_FIS.TEMP_CTE").arg(QLatin1String(coluna)));
    }

    // Empties the focused field as the user does.
    static void apaga(test::FormDriver& f)
    {
        f.pressKey(Qt::Key_A, Qt::ControlModifier);
        f.pressKey(Qt::Key_Backspace);
    }

    static bool habilitado(test::FormDriver& f, const char* botao)
    {
        return f.find<ui::TSpeedButton>(QLatin1String(botao)).isEnabled();
    }

    test::TestDatabase db;
    test::ScriptedInteraction script;
};

} // namespace zorva::cte_import_test
