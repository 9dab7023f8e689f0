#pragma once
// What a title editor opened only to show a title must keep: nothing that changes the title is
// enabled, neither on opening nor after the user moves through its tabs or presses the keys of
// its new and save commands (Insert, Ctrl+S), which must store nothing.
#include "receivables/U_Titulo_Receber_Novo.h"
#include "receivables/U_Titulo_Receber_Novo_Detalhe/U_Titulo_Receber_Novo_Detalhe.h"

#include "database/FaultInjector.h"
#include "database/TestDatabase.h"
#include "interaction/FormDriver.h"

#include <gtest/gtest.h>

namespace zorva::test {

inline void ConfereSomenteVisualizacao(FormDriver& t, TestDatabase& db)
{
    auto& e = dynamic_cast<TF_Titulo_Receber_Novo_Detalhe&>(t.form());
    const auto travado = [&](const std::string& depois) {
        SCOPED_TRACE(depois);
        for (QWidget* botao : std::initializer_list<QWidget*>{e.B_Novo, e.B_Grava, e.b_parcela, e.btBanco, e.btCliente,
                                                              e.btEmpresaLocal, e.btVisualizaBoleto, e.btAdicionaInstrucao})
            EXPECT_FALSE(botao->isEnabled()) << botao->objectName().toStdString();
        EXPECT_FALSE(e.Novo1->isEnabled());
        EXPECT_FALSE(e.Grava1->isEnabled());
        EXPECT_TRUE(e.dbeValor->ReadOnly());
        EXPECT_TRUE(e.dbeNumero->ReadOnly());
        EXPECT_TRUE(e.B_Sair->isEnabled());
    };
    travado("opened");
    for (int i = 0; i < e.PageControl1->PageCount(); ++i) {
        e.PageControl1->setActivePageIndex(i);
        ui::notify(e.PageControl1->OnChange, e.PageControl1);
        travado("tab " + e.PageControl1->ActivePage()->objectName().toStdString());
    }
    e.PageControl1->setActivePageIndex(0);
    ui::notify(e.PageControl1->OnChange, e.PageControl1);
    const Snapshot antes = snapshot(db);
    t.focus(QStringLiteral("dbeObservacao"));
    t.pressKey(Qt::Key_Insert);
    t.pressKey(Qt::Key_S, Qt::ControlModifier);
    travado("Insert and Ctrl+S");
    EXPECT_TRUE(t.isOpen());
    EXPECT_EQ(e.Lista().Q_Titulo_Receber->State(), db::DatasetState::Edit);
    const QString diferenca = diff(antes, snapshot(db));
    EXPECT_TRUE(diferenca.isEmpty()) << diferenca.toStdString();
}

} // namespace zorva::test
