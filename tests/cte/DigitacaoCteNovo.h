#pragma once
// What a clerk types into the editor for a new CT-e of the demo carrier, shared by the editor's
// tests and the road of a CT-e: category 1, emitted and started in CHAPECO (city 1) and ending in
// CURITIBA (4), from the cooperative (200) to the market (201), whose cities bring route 1.
#include "cte/CteDetalhe/U_CteDetalhe.h"
#include "interaction/FormDriver.h"
#include "interaction/ScriptedInteraction.h"

#include <QTabBar>
#include <gtest/gtest.h>

namespace zorva::cte_test {

// Chooses a page by its tab, as a click does.
inline void escolheAba(ui::TPageControl* controle, ui::TTabSheet* pagina)
{
    auto* abas = controle->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly);
    for (int i = 0; i < abas->count(); ++i)
        if (abas->tabText(i) == pagina->Caption()) {
            abas->setCurrentIndex(i);
            return;
        }
    ADD_FAILURE() << "no tab shows " << pagina->objectName().toStdString();
}

inline void digitaCteDeChapecoACuritiba(test::FormDriver& f, TF_CteDetalhe& e)
{
    f.type(QStringLiteral("edtCodigoCategoria"), QStringLiteral("1"));
    f.type(QStringLiteral("dbeLocalEmissaoCidade"), QStringLiteral("1"));
    f.type(QStringLiteral("dbeLocalInicioPrestacaoCidade"), QStringLiteral("1"));
    f.type(QStringLiteral("dbeLocalFinalPrestacaoCidFINade"), QStringLiteral("4"));
    f.focus(QStringLiteral("edtDataSaida"));
    escolheAba(e.pcPrincipal, e.tbsRementente);
    f.type(QStringLiteral("edtRemetenteEntidade"), QStringLiteral("200"));
    f.focus(QStringLiteral("edtRemetenteCep"));
    escolheAba(e.pcPrincipal, e.tbsDestinatario);
    f.type(QStringLiteral("edtDestinatarioEntidade"), QStringLiteral("201"));
    f.focus(QStringLiteral("edtDestinatarioCep"));
    escolheAba(e.pcPrincipal, e.tbsDados);
}

// A cargo row of 12,500 kg, which saves a new CT-e first.
inline void incluiCarga(test::ScriptedInteraction& script, test::FormDriver& f, TF_CteDetalhe& e)
{
    escolheAba(e.pcPrincipal, e.tbsDados);
    escolheAba(e.pcDados, e.tbsCteNormal);
    script.onModal(QStringLiteral("F_CteDetalheCarga"), [](test::FormDriver& carga) {
        carga.type(QStringLiteral("edtUnidadeMedida"), QStringLiteral("1"));
        carga.type(QStringLiteral("edtQuantidade"), QStringLiteral("12500"));
        carga.click(QStringLiteral("B_Grava"));
    });
    f.click(QStringLiteral("btnInserirCarga"));
}

} // namespace zorva::cte_test
